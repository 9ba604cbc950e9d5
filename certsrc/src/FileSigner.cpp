#include "certsrc/src/FileSigner.h"

#include <openssl/err.h>

#include "certsrc/src/OpenSsl.h"
#include "certsrc/src/PdfSignature.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Paths.h"

namespace {

// Binary content (no line-end translation); the signer and its chain are
// added by hand so the digest is SHA-256 whatever the key's default.
ossl::CmsPtr NewSignedData(const ossl::Credentials& credentials, unsigned flags) {
    flags |= CMS_BINARY | CMS_PARTIAL;
    ossl::CmsPtr cms(CMS_sign(nullptr, nullptr, nullptr, nullptr, flags));
    if (!cms) return nullptr;
    if (!CMS_add1_signer(cms.get(), credentials.cert.get(), credentials.key.get(), EVP_sha256(),
                         flags))
        return nullptr;
    for (int i = 0; i < sk_X509_num(credentials.chain.get()); ++i) {
        X509* cert = sk_X509_value(credentials.chain.get(), i);
        if (X509_cmp(cert, credentials.cert.get()) == 0) continue;
        CMS_add1_cert(cms.get(), cert);  // a duplicate in the chain is refused, and harmless
    }
    ERR_clear_error();
    return cms;
}

// The credentials of a signing call: read, then refused when the
// certificate is not meant for signing, not valid now, or revoked.
bool LoadSigningCredentials(const CertificateSource& source, ossl::Credentials& credentials,
                            std::string& status) {
    if (!ossl::LoadCredentials(source, credentials, status)) return false;
    if (ossl::CheckSigningCertificate(credentials.cert.get(), status) &&
        ossl::CheckNotRevoked(credentials, status))
        return true;
    credentials = {};
    ERR_clear_error();
    return false;
}

std::string CannotRead(const std::string& file) { return Format(kStatusCannotRead, file.c_str()); }
std::string CannotWrite(const std::string& file) { return Format(kStatusCannotWrite, file.c_str()); }

}  // namespace

namespace ossl {

bool SignDetachedContent(const Credentials& credentials, BIO* content, std::string& der,
                         std::string& status) {
    CmsPtr cms = NewSignedData(credentials, CMS_DETACHED);
    BioPtr out(BIO_new(BIO_s_mem()));
    const bool done = cms && out && CMS_final(cms.get(), content, nullptr, CMS_BINARY | CMS_DETACHED) == 1 &&
                      i2d_CMS_bio(out.get(), cms.get()) == 1;
    ERR_clear_error();
    if (!done) {
        status = kStatusCryptoFailed;
        return false;
    }
    char* data = nullptr;
    const long n = BIO_get_mem_data(out.get(), &data);
    der.assign(data, static_cast<size_t>(n));
    return true;
}

}  // namespace ossl

std::unique_ptr<FileSigner> FileSigner::Create() {
    if (!ossl::Start()) return nullptr;
    return std::unique_ptr<FileSigner>(new FileSigner);
}

bool FileSigner::Fail(std::string status) {
    m_status = std::move(status);
    ERR_clear_error();
    return false;
}

bool FileSigner::Succeed() {
    m_status = kStatusSuccess;
    return true;
}

std::string FileSigner::ShowCertificate(const CertificateSource& source) {
    ossl::Credentials credentials;
    if (!ossl::LoadCredentials(source, credentials, m_status)) return {};
    std::string text = ossl::DescribeCertificate(credentials.cert.get());
    Succeed();
    return text;
}

bool FileSigner::SignAttached(const std::string& file, const std::string& signedFile,
                              const CertificateSource& source) {
    ossl::BioPtr content = ossl::OpenReadBio(file);
    if (!content) return Fail(CannotRead(file));
    ossl::Credentials credentials;
    if (!LoadSigningCredentials(source, credentials, m_status)) return false;

    // Streamed: the content is copied through in pieces and the lengths
    // around it are indefinite (BER). OpenSSL cannot stream empty content;
    // an empty file is signed whole, with definite lengths.
    const bool empty = FileSize(FsPath(file)).value_or(0) == 0;
    const unsigned flags = empty ? 0 : CMS_STREAM;
    ossl::CmsPtr cms = NewSignedData(credentials, flags);
    credentials = {};
    if (!cms) return Fail(kStatusCryptoFailed);
    if (empty && CMS_final(cms.get(), content.get(), nullptr, CMS_BINARY) != 1)
        return Fail(kStatusCryptoFailed);

    AtomicFileWriter writer;
    if (!writer.Open(FsPath(signedFile))) return Fail(CannotWrite(signedFile));
    ossl::BioPtr out = ossl::NewWriterBio(writer);
    const bool written = out && (empty ? i2d_CMS_bio(out.get(), cms.get())
                                       : i2d_CMS_bio_stream(out.get(), cms.get(), content.get(),
                                                            flags | CMS_BINARY)) == 1;
    if (!written) {
        if (!writer.Error().empty()) return Fail(CannotWrite(signedFile));
        return Fail(kStatusCryptoFailed);
    }
    if (!writer.Commit()) return Fail(CannotWrite(signedFile));
    return Succeed();
}

std::optional<DetachedSignature> FileSigner::SignDetached(const std::string& file,
                                                          const CertificateSource& source) {
    ossl::BioPtr content = ossl::OpenReadBio(file);
    if (!content) {
        Fail(CannotRead(file));
        return std::nullopt;
    }
    ossl::Credentials credentials;
    if (!LoadSigningCredentials(source, credentials, m_status)) return std::nullopt;
    DetachedSignature signature;
    if (!ossl::SignDetachedContent(credentials, content.get(), signature.der, m_status))
        return std::nullopt;
    Succeed();
    return signature;
}

bool FileSigner::SignFiles(const std::vector<std::string>& files, const CertificateSource& source) {
    ossl::Credentials credentials;
    if (!LoadSigningCredentials(source, credentials, m_status)) return false;
    std::string firstFailure;
    auto failed = [&](std::string status) {
        if (firstFailure.empty()) firstFailure = std::move(status);
    };
    for (const std::string& file : files) {
        if (IsPdfFileName(file)) {
            std::string status;
            if (!pdfsig::SignInPlace(credentials, file, status)) failed(status);
            continue;
        }
        ossl::BioPtr content = ossl::OpenReadBio(file);
        if (!content) {
            failed(CannotRead(file));
            continue;
        }
        std::string der;
        std::string status;
        if (!ossl::SignDetachedContent(credentials, content.get(), der, status)) {
            failed(status);
            continue;
        }
        const std::string signatureFile = file + ".p7s";
        if (!ReplaceFileContents(FsPath(signatureFile), der)) failed(CannotWrite(signatureFile));
    }
    if (!firstFailure.empty()) return Fail(firstFailure);
    return Succeed();
}
