#include "certsrc/src/SignatureVerifier.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "certsrc/src/CertificateStore.h"
#include "certsrc/src/PdfSignature.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Paths.h"

std::unique_ptr<SignatureVerifier> SignatureVerifier::Create() {
    if (!ossl::Start()) return nullptr;
    return std::unique_ptr<SignatureVerifier>(new SignatureVerifier);
}

bool SignatureVerifier::Fail(std::string status) {
    m_status = std::move(status);
    ERR_clear_error();
    return false;
}

bool SignatureVerifier::Succeed() {
    m_status = kStatusSuccess;
    ERR_clear_error();
    return true;
}

namespace {

// Compares what is written to it with a file, byte for byte.
struct FileComparison {
    std::FILE* file = nullptr;
    bool differs = false;
};

int CompareWrite(BIO* bio, const char* data, int size) {
    auto* comparison = static_cast<FileComparison*>(BIO_get_data(bio));
    if (size <= 0) return 0;
    std::string here(static_cast<size_t>(size), '\0');
    if (std::fread(here.data(), 1, here.size(), comparison->file) != here.size() ||
        std::memcmp(here.data(), data, here.size()) != 0)
        comparison->differs = true;
    return size;
}

long CompareCtrl(BIO*, int cmd, long, void*) { return cmd == BIO_CTRL_FLUSH ? 1 : 0; }

ossl::BioPtr NewComparisonBio(FileComparison& comparison) {
    static BIO_METHOD* method = [] {
        BIO_METHOD* m = ossl::NewSourceSinkMethod("file comparison");
        BIO_meth_set_write(m, CompareWrite);
        BIO_meth_set_ctrl(m, CompareCtrl);
        return m;
    }();
    return ossl::NewObjectBio(method, &comparison);
}

}  // namespace

bool SignatureVerifier::VerifySignature(const std::string& signedFile,
                                        const std::string& contentFile) {
    m_cms.reset();
    m_errorFlag = 1;
    ossl::BioPtr in = ossl::OpenReadBio(signedFile);
    if (!in) return Fail(Format(kStatusCannotRead, signedFile.c_str()));
    return VerifyCms(ossl::CmsPtr(d2i_CMS_bio(in.get(), nullptr)), signedFile, contentFile);
}

bool SignatureVerifier::VerifySignatureBytes(const std::string& signatureBytes, const std::string& signedFile,
                                             const std::string& contentFile) {
    m_cms.reset();
    m_errorFlag = 1;
    const auto* p = reinterpret_cast<const unsigned char*>(signatureBytes.data());
    return VerifyCms(ossl::CmsPtr(d2i_CMS_ContentInfo(nullptr, &p, static_cast<long>(signatureBytes.size()))),
                     signedFile, contentFile);
}

std::optional<SignedBytes> SignatureVerifier::GetSignedBytes() const {
    if (!m_cms) return std::nullopt;
    STACK_OF(CMS_SignerInfo)* infos = CMS_get0_SignerInfos(m_cms.get());
    if (sk_CMS_SignerInfo_num(infos) < 1) return std::nullopt;
    CMS_SignerInfo* info = sk_CMS_SignerInfo_value(infos, 0);
    X509_ALGOR* algorithm = nullptr;
    CMS_SignerInfo_get0_algs(info, nullptr, nullptr, &algorithm, nullptr);
    const ASN1_OBJECT* object = nullptr;
    if (algorithm) X509_ALGOR_get0(&object, nullptr, nullptr, algorithm);
    const EVP_MD* md = object ? EVP_get_digestbyobj(object) : nullptr;
    const ASN1_OCTET_STRING* digest = static_cast<const ASN1_OCTET_STRING*>(
        CMS_signed_get0_data_by_OBJ(info, OBJ_nid2obj(NID_pkcs9_messageDigest), -3, V_ASN1_OCTET_STRING));
    ERR_clear_error();
    if (!md || !digest) return std::nullopt;
    SignedBytes bytes;
    bytes.digestAlgorithm = md;
    bytes.digest.assign(reinterpret_cast<const char*>(ASN1_STRING_get0_data(digest)),
                        static_cast<size_t>(ASN1_STRING_length(digest)));
    bytes.ranges = m_pdfRanges;
    bytes.signature = m_pdfSignature;
    return bytes;
}

bool SignatureVerifier::VerifyCms(ossl::CmsPtr cms, const std::string& signedFile, const std::string& contentFile) {
    m_pdfRanges.clear();
    m_pdfSignature.clear();
    if (!cms || OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_signed ||
        sk_CMS_SignerInfo_num(CMS_get0_SignerInfos(cms.get())) < 1)
        return Fail(kStatusNoSignature);

    ossl::BioPtr content;
    bool verified = false;
    if (CMS_is_detached(cms.get())) {
        content = ossl::OpenReadBio(contentFile);
        if (!content) return Fail(Format(kStatusCannotRead, contentFile.c_str()));
        // The signature alone: whether its certificate is trusted or revoked
        // is asked apart.
        verified = CMS_verify(cms.get(), nullptr, nullptr, content.get(), nullptr,
                              CMS_BINARY | CMS_NO_SIGNER_CERT_VERIFY) == 1;
    } else if (IsSignatureFileName(signedFile) && !IsAttachedSignatureName(signedFile)) {
        // A ".p7s" signs the file beside it: one that carries content of its
        // own holds only when that content is the file beside it, byte for
        // byte.
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(FsPath(contentFile).c_str(), "rb"),
                                                             std::fclose);
        if (!file) return Fail(Format(kStatusCannotRead, contentFile.c_str()));
        FileComparison comparison;
        comparison.file = file.get();
        ossl::BioPtr out = NewComparisonBio(comparison);
        verified = out && CMS_verify(cms.get(), nullptr, nullptr, nullptr, out.get(),
                                     CMS_BINARY | CMS_NO_SIGNER_CERT_VERIFY) == 1;
        if (verified && (comparison.differs || std::fgetc(file.get()) != EOF)) verified = false;
    } else {
        verified = CMS_verify(cms.get(), nullptr, nullptr, nullptr, nullptr,
                              CMS_BINARY | CMS_NO_SIGNER_CERT_VERIFY) == 1;
    }
    if (!verified) return Fail(kStatusMismatch);
    m_cms = std::move(cms);
    m_errorFlag = 0;
    return Succeed();
}

bool SignatureVerifier::WriteSignedContent(const std::string& signedFile, const std::string& outFile) {
    ossl::BioPtr in = ossl::OpenReadBio(signedFile);
    if (!in) return Fail(Format(kStatusCannotRead, signedFile.c_str()));
    ossl::CmsPtr cms(d2i_CMS_bio(in.get(), nullptr));
    if (!cms || OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_signed || CMS_is_detached(cms.get()))
        return Fail(kStatusNoSignature);
    AtomicFileWriter writer;
    if (!writer.Open(FsPath(outFile))) return Fail(Format(kStatusCannotWrite, outFile.c_str()));
    ossl::BioPtr out = ossl::NewWriterBio(writer);
    if (!out || CMS_verify(cms.get(), nullptr, nullptr, nullptr, out.get(),
                           CMS_BINARY | CMS_NO_SIGNER_CERT_VERIFY) != 1)
        return Fail(kStatusMismatch);
    if (!writer.Commit()) return Fail(Format(kStatusCannotWrite, outFile.c_str()));
    return Succeed();
}

int SignatureVerifier::VerifySignedPdf(const std::string& pdfFile, int& isSigned) {
    m_cms.reset();
    m_errorFlag = 1;
    m_pdfRanges.clear();
    m_pdfSignature.clear();
    isSigned = 0;
    std::string der;
    std::vector<pdfsig::Range> ranges;
    switch (pdfsig::LastSignature(pdfFile, der, ranges)) {
        case pdfsig::Found::kUnreadable:
            Fail(Format(kStatusCannotRead, pdfFile.c_str()));
            return 1;
        case pdfsig::Found::kNotSigned:
            Fail(kStatusNoSignature);
            return 1;
        case pdfsig::Found::kMalformed:
            isSigned = 1;
            Fail(kStatusMismatch);
            return 1;
        case pdfsig::Found::kOutOfRange:
            isSigned = 1;
            Fail(kStatusPdfRangesOutOfRange);
            return 1;
        case pdfsig::Found::kChangedAfter:
            isSigned = 1;
            Fail(kStatusPdfChanged);
            return 1;
        case pdfsig::Found::kSigned:
            isSigned = 1;
            break;
    }
    ossl::BioPtr in(BIO_new_mem_buf(der.data(), static_cast<int>(der.size())));
    ossl::CmsPtr cms(in ? d2i_CMS_bio(in.get(), nullptr) : nullptr);
    if (!cms || OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_signed || !CMS_is_detached(cms.get()) ||
        sk_CMS_SignerInfo_num(CMS_get0_SignerInfos(cms.get())) < 1) {
        Fail(kStatusMismatch);
        return 1;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(FsPath(pdfFile).c_str(), "rb"), std::fclose);
    if (!file) {
        Fail(Format(kStatusCannotRead, pdfFile.c_str()));
        return 1;
    }
    pdfsig::RangeSource source;
    source.file = file.get();
    source.ranges = ranges;
    ossl::BioPtr content = pdfsig::NewRangeBio(source);
    const bool verified = content && CMS_verify(cms.get(), nullptr, nullptr, content.get(), nullptr,
                                                CMS_BINARY | CMS_NO_SIGNER_CERT_VERIFY) == 1;
    if (source.failed) {
        Fail(Format(kStatusCannotRead, pdfFile.c_str()));
        return 1;
    }
    if (!verified) {
        Fail(kStatusMismatch);
        return 1;
    }
    m_cms = std::move(cms);
    m_pdfRanges = ranges;
    m_pdfSignature = std::move(der);
    m_errorFlag = 0;
    Succeed();
    return 0;
}

CMS_SignerInfo* SignatureVerifier::SignerInfo(int index) {
    if (!m_cms) {
        Fail(kStatusNoSignature);
        return nullptr;
    }
    STACK_OF(CMS_SignerInfo)* infos = CMS_get0_SignerInfos(m_cms.get());
    if (index < 1 || index > sk_CMS_SignerInfo_num(infos)) {
        Fail(kStatusNoSignature);
        return nullptr;
    }
    return sk_CMS_SignerInfo_value(infos, index - 1);
}

X509* SignatureVerifier::Signer(int index) {
    CMS_SignerInfo* info = SignerInfo(index);
    if (!info) return nullptr;
    X509* signer = nullptr;
    CMS_SignerInfo_get0_algs(info, nullptr, &signer, nullptr, nullptr);
    if (!signer) Fail(kStatusNoSignature);
    return signer;
}

namespace {

// The e-mail of the subject, else the first of the subject's other names.
std::string EmailOf(X509* cert) {
    std::string email = ossl::NameEntry(X509_get_subject_name(cert), NID_pkcs9_emailAddress);
    if (!email.empty()) return email;
    STACK_OF(OPENSSL_STRING)* emails = X509_get1_email(cert);
    if (emails && sk_OPENSSL_STRING_num(emails) > 0) email = sk_OPENSSL_STRING_value(emails, 0);
    X509_email_free(emails);
    return email;
}

// A bar or backslash inside a value is escaped with a backslash, so the
// parts are cut where the certificate's fields end.
std::string Part(const char* key, const std::string& value) {
    if (value.empty()) return "|";
    std::string text = std::string(key) + "=";
    for (const char c : value) {
        if (c == '|' || c == '\\') text += '\\';
        text += c;
    }
    return text + "|";
}

}  // namespace

std::string SignatureVerifier::GetSignerName(int index) {
    X509* signer = Signer(index);
    if (!signer) return {};
    const X509_NAME* subject = X509_get_subject_name(signer);
    std::string name = Part("C", ossl::NameEntry(subject, NID_countryName)) +
                       Part("O", ossl::NameEntry(subject, NID_organizationName)) +
                       Part("CN", ossl::NameEntry(subject, NID_commonName)) +
                       Part("E", EmailOf(signer));
    Succeed();
    return name;
}

std::string SignatureVerifier::GetCertificate(int index) {
    X509* signer = Signer(index);
    if (!signer) return {};
    std::string der = ossl::CertificateDer(signer);
    Succeed();
    return der;
}

int SignatureVerifier::GetCertificateSize(int index) {
    return static_cast<int>(GetCertificate(index).size());
}

std::string SignatureVerifier::GetSigningTime(int index) {
    CMS_SignerInfo* info = SignerInfo(index);
    if (!info) return {};
    const int at = CMS_signed_get_attr_by_NID(info, NID_pkcs9_signingTime, -1);
    X509_ATTRIBUTE* attribute = at >= 0 ? CMS_signed_get_attr(info, at) : nullptr;
    ASN1_TYPE* value = attribute ? X509_ATTRIBUTE_get0_type(attribute, 0) : nullptr;
    std::string text;
    if (value && (value->type == V_ASN1_UTCTIME || value->type == V_ASN1_GENERALIZEDTIME))
        text = ossl::LocalTimeText(reinterpret_cast<const ASN1_TIME*>(value->value.asn1_string));
    if (text.empty()) {
        Fail(kStatusNoSigningTime);
        return {};
    }
    Succeed();
    return text;
}

namespace {

// The system's CA bundle, read once: parsing it again for every check
// would cost more than verifying the file itself.
const std::vector<ossl::X509Ptr>& SystemCaBundle() {
    static const std::vector<ossl::X509Ptr> bundle = [] {
        std::vector<ossl::X509Ptr> certs;
        const char* named = std::getenv(X509_get_default_cert_file_env());
        ossl::BioPtr in(BIO_new_file(named ? named : X509_get_default_cert_file(), "r"));
        while (in) {
            ossl::X509Ptr cert(PEM_read_bio_X509(in.get(), nullptr, ossl::RefusePassPhrase, nullptr));
            if (!cert) break;
            certs.push_back(std::move(cert));
        }
        ERR_clear_error();
        return certs;
    }();
    return bundle;
}

// The system's CAs and the store's trusted ones; `report` names the
// store's files that could not be read.
ossl::StorePtr TrustStore(ossl::FolderReport& report) {
    certstore::Ensure();
    ossl::StorePtr store(X509_STORE_new());
    if (!store) return nullptr;
    // The system's hashed CA folder is looked up only when needed.
    if (X509_LOOKUP* folder = X509_STORE_add_lookup(store.get(), X509_LOOKUP_hash_dir()))
        X509_LOOKUP_add_dir(folder, nullptr, X509_FILETYPE_DEFAULT);
    for (const ossl::X509Ptr& cert : SystemCaBundle()) X509_STORE_add_cert(store.get(), cert.get());
    for (const ossl::X509Ptr& cert : ossl::CertificatesInFolder(certstore::TrustedFolder(), &report))
        X509_STORE_add_cert(store.get(), cert.get());  // a duplicate is refused, and harmless
    ERR_clear_error();
    return store;
}

int AcceptEveryError(int, X509_STORE_CTX*) { return 1; }

}  // namespace

// The signer's chain as far as it can be built from the signature's
// certificates and the trust store; `error` gets the verification's result.
ossl::X509StackPtr SignatureVerifier::Chain(X509* signer, X509_STORE* store, bool acceptAll,
                                            int* error) {
    ossl::X509StackPtr sent(CMS_get1_certs(m_cms.get()));
    // openssl takes, at each step, the first issuer it meets among the
    // certificates the signature carries, and a self-signed one met there
    // ends its chain short of the store. So the chain is shown the way: the
    // path to a certificate of the store when there is one, else the
    // certificates sent with the self-signed ones last.
    std::vector<X509*> sentCerts;
    for (int i = 0; sent && i < sk_X509_num(sent.get()); ++i) sentCerts.push_back(sk_X509_value(sent.get(), i));
    ossl::X509StackPtr storeCerts(X509_STORE_get1_all_certs(store));
    std::vector<X509*> anchors;
    for (int i = 0; storeCerts && i < sk_X509_num(storeCerts.get()); ++i)
        anchors.push_back(sk_X509_value(storeCerts.get(), i));
    const ossl::IssuerPath path = ossl::PathToAnchor(signer, sentCerts, anchors);
    std::vector<X509*> shown;
    if (path.anchored) {
        shown.assign(path.certs.begin() + 1, path.certs.end() - (path.certs.size() > 1 ? 1 : 0));
    } else {
        shown = sentCerts;
        std::stable_partition(shown.begin(), shown.end(), [](X509* cert) { return X509_self_signed(cert, 0) != 1; });
    }
    ossl::X509StackPtr untrusted(sk_X509_new_null());
    for (X509* cert : shown)
        if (untrusted && X509_up_ref(cert) == 1 && !sk_X509_push(untrusted.get(), cert)) X509_free(cert);
    ossl::StoreCtxPtr context(X509_STORE_CTX_new());
    if (!context ||
        X509_STORE_CTX_init(context.get(), store, signer, untrusted.get()) != 1) {
        *error = X509_V_ERR_UNSPECIFIED;
        return nullptr;
    }
    // A root whose openssl trust settings (a TRUSTED CERTIFICATE) admit it
    // for e-mail protection, as signed documents ask, or that carries none.
    X509_STORE_CTX_set_trust(context.get(), X509_TRUST_EMAIL);
    if (acceptAll) X509_STORE_CTX_set_verify_cb(context.get(), AcceptEveryError);
    const int verified = X509_verify_cert(context.get());
    *error = verified == 1 ? X509_V_OK : X509_STORE_CTX_get_error(context.get());
    if (*error == X509_V_OK && verified != 1) *error = X509_V_ERR_UNSPECIFIED;
    ossl::X509StackPtr chain(X509_STORE_CTX_get1_chain(context.get()));
    ERR_clear_error();
    return chain;
}

bool SignatureVerifier::CheckTrust(int index) {
    X509* signer = Signer(index);
    if (!signer) return false;
    // A certificate not meant for signing (a web server's, say) signs
    // nothing, whoever issued it.
    if (!ossl::MeantForSigning(signer)) return Fail(kStatusSignerNotForSigning);
    ossl::FolderReport unread;
    ossl::StorePtr store = TrustStore(unread);
    if (!store) return Fail(kStatusNotTrusted);
    int error = X509_V_OK;
    Chain(signer, store.get(), false, &error);
    if (error == X509_V_OK) return Succeed();
    if (error == X509_V_ERR_CERT_HAS_EXPIRED) return Fail(kStatusExpired);
    // Named as Sign File names it: a certificate dated ahead is no
    // untrusted one.
    if (error == X509_V_ERR_CERT_NOT_YET_VALID && X509_cmp_current_time(X509_get0_notBefore(signer)) > 0)
        return Fail(Format(kStatusNotYetValid, ossl::LocalTimeText(X509_get0_notBefore(signer)).c_str()));
    if (!unread.unread.empty())
        return Fail(Format(kStatusNotTrustedUnread, ossl::JoinedNames(unread.unread).c_str()));
    return Fail(kStatusNotTrusted);
}


bool SignatureVerifier::CheckRevocation(int index) {
    m_revoked = false;
    m_unread = false;
    X509* signer = Signer(index);
    if (!signer) return false;
    ossl::FolderReport certificates;
    ossl::StorePtr store = TrustStore(certificates);
    int error = X509_V_OK;
    ossl::X509StackPtr chain = store ? Chain(signer, store.get(), true, &error) : nullptr;
    ossl::FolderReport lists;
    const std::vector<ossl::CrlPtr> crls = ossl::CrlsInFolder(certstore::CrlFolder(), &lists);
    std::vector<ossl::SetAsideList> setAside;
    // Built on a folder not read whole, or without a list set aside, an
    // answer that is not "revoked" could be wrong: it names what could not
    // be used instead.
    auto unknown = [&](const std::vector<std::string>& unread) {
        const std::string unused = ossl::UnusedText(unread, lists, setAside);
        if (unused.empty()) return Fail(kStatusRevocationUnknown);
        m_unread = true;
        return Fail(Format(kStatusRevocationUnused, unused.c_str()));
    };
    if (!chain || sk_X509_num(chain.get()) < 1) return unknown(lists.unread);
    // The certificates the store trusts: a list in an issuer's name made
    // with the key of another of them is that one's own. (Those the
    // signature carries are the sender's word, and vouch for no list.)
    ossl::X509StackPtr storeCerts(X509_STORE_get1_all_certs(store.get()));
    std::vector<X509*> known;
    for (int i = 0; storeCerts && i < sk_X509_num(storeCerts.get()); ++i)
        known.push_back(sk_X509_value(storeCerts.get(), i));
    // Where an issuer may be found: the chain's certificates and the store's.
    std::vector<X509*> candidates = known;
    for (int i = 0; i < sk_X509_num(chain.get()); ++i) candidates.push_back(sk_X509_value(chain.get(), i));
    bool issuerMissing = false;
    bool unlisted = false;
    const int count = sk_X509_num(chain.get());
    for (int i = 0; i < count; ++i) {
        X509* cert = sk_X509_value(chain.get(), i);
        // A self-signed root ends the chain: no one else vouches for it, and
        // only its own list can revoke it, as openssl judges it (a root no
        // list names stays trusted; its lists are judged below, for what it
        // issued).
        const bool root = i == count - 1 && X509_self_signed(cert, 0) == 1;
        X509* issuer = root ? cert : i + 1 < count ? sk_X509_value(chain.get(), i + 1) : nullptr;
        // The chain is built by name: of two CAs of one name (a certificate
        // without a key identifier) it may take the one whose key did not
        // sign it. Only the issuer whose key did judges it.
        if (issuer && !ossl::IssuerOf(cert, {issuer})) issuer = ossl::IssuerOf(cert, candidates);
        if (!issuer) {
            issuerMissing = true;
            continue;
        }
        X509_REVOKED* entry = nullptr;
        std::vector<ossl::SetAsideList> rootSetAside;
        const ossl::Revocation state =
            ossl::RevocationOf(cert, issuer, crls, &entry, root ? &rootSetAside : &setAside, &known);
        if (root && state != ossl::Revocation::kRevoked) break;
        if (state == ossl::Revocation::kRevoked) {
            m_revoked = true;
            if (!entry) return Fail(kStatusRevoked);
            // The one revoked, when and why, as the list tells it.
            const std::string reason = ossl::ReasonOf(entry);
            const std::string when = ossl::RevocationDateText(entry);
            const std::string why = reason.empty() ? std::string() : " (" + reason + ")";
            if (i == 0) return Fail(Format(kStatusSignerRevokedOn, when.c_str(), why.c_str()));
            return Fail(Format(kStatusIssuerRevokedOn,
                               ossl::NameEntry(X509_get_subject_name(cert), NID_commonName).c_str(), when.c_str(),
                               why.c_str()));
        }
        if (state == ossl::Revocation::kUnknown) unlisted = true;
    }
    std::vector<std::string> unread = lists.unread;
    if (issuerMissing) unread.insert(unread.end(), certificates.unread.begin(), certificates.unread.end());
    if (!unread.empty() || !setAside.empty() || issuerMissing || unlisted) return unknown(unread);
    return Succeed();
}

bool SignatureVerifier::SaveSignature(const DetachedSignature& signature,
                                      const std::string& signatureFile) {
    if (signature.der.empty()) return Fail(kStatusNoSignature);
    if (!ReplaceFileContents(FsPath(signatureFile), signature.der))
        return Fail(Format(kStatusCannotWrite, signatureFile.c_str()));
    return Succeed();
}
