#include "certsrc/src/SigningTypes.h"

CertificateSource::~CertificateSource() {
    if (p12Bytes) WipeBytes(*p12Bytes);
}

CertificateSource CertificateSource::Store(int kind) {
    CertificateSource source;
    source.kind = kind;
    return source;
}

CertificateSource CertificateSource::P12File(std::string path, std::string_view password) {
    CertificateSource source;
    source.kind = kCertificateP12File;
    source.p12Path = std::move(path);
    source.password = SecretText(password);
    return source;
}

CertificateSource CertificateSource::P12Bytes(std::string bytes, std::string_view password) {
    CertificateSource source;
    source.kind = kCertificateP12File;
    source.p12Bytes = std::move(bytes);
    source.password = SecretText(password);
    return source;
}

bool IsPdfFileName(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t at = name.find(".pdf");
    return at != std::string_view::npos && at > 0;
}
