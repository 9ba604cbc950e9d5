/*
 * Builds the certificate choice a signing call carries and sorts files by the end of their names.
 * The .p12 factories share one helper and differ in whether the path or the bytes get filled.
 */
#include "certsrc/src/SigningTypes.h"

CertificateSource::~CertificateSource() {
    if (p12Bytes) WipeBytes(*p12Bytes);
}

CertificateSource CertificateSource::Store(int kind) {
    CertificateSource source;
    source.kind = kind;
    return source;
}

namespace {

// The caller adds either the path or the bytes; both forms keep the same kind, so only an engaged
// p12Bytes tells them apart.
CertificateSource P12Source(std::string_view password) {
    CertificateSource source;
    source.kind = kCertificateP12File;
    source.password = SecretText(password);
    return source;
}

}  // namespace

CertificateSource CertificateSource::P12File(std::string path, std::string_view password) {
    CertificateSource source = P12Source(password);
    source.p12Path = std::move(path);
    return source;
}

CertificateSource CertificateSource::P12Bytes(std::string bytes, std::string_view password) {
    CertificateSource source = P12Source(password);
    source.p12Bytes = std::move(bytes);
    return source;
}

bool IsPdfFileName(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    constexpr std::string_view pdf = ".pdf";
    // The strict size test keeps a bare extension out: "dir/.pdf" leaves the name ".pdf", 4
    // characters against 4, and answers false.
    return name.size() > pdf.size() && name.substr(name.size() - pdf.size()) == pdf;
}

namespace {

bool SignatureNameEndsIn(std::string_view path, std::string_view suffix) {
    return path.size() > suffix.size() && path.substr(path.size() - suffix.size()) == suffix;
}

}  // namespace

bool IsSignatureFileName(std::string_view path) { return SignatureNameEndsIn(path, ".p7m") || SignatureNameEndsIn(path, ".p7s"); }

bool IsAttachedSignatureName(std::string_view path) { return SignatureNameEndsIn(path, ".p7m"); }
