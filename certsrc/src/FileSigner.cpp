#include "certsrc/src/FileSigner.h"

#include <openssl/err.h>

#include <sys/stat.h>

#include <cstddef>
#include <map>
#include <system_error>

#include "certsrc/src/OpenSsl.h"
#include "certsrc/src/PdfSignature.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Services.h"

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

std::vector<int> EarlierNamesOfSameFile(const std::vector<std::string>& files) {
    std::vector<int> earlier(files.size(), -1);
    std::map<std::pair<dev_t, ino_t>, int> byIdentity;
    std::map<std::filesystem::path, int> byPath;
    for (size_t i = 0; i < files.size(); ++i) {
        const int at = static_cast<int>(i);
        const std::filesystem::path path = FsPath(files[i]);
        struct stat info;
        // The file itself, however it is reached; a name that leads to no
        // file by its spelling.
        if (::stat(path.c_str(), &info) == 0) {
            earlier[i] = byIdentity.emplace(std::make_pair(info.st_dev, info.st_ino), at).first->second;
        } else {
            std::error_code error;
            std::filesystem::path same = std::filesystem::weakly_canonical(path, error);
            if (error) same = path.lexically_normal();
            earlier[i] = byPath.emplace(same, at).first->second;
        }
        if (earlier[i] == at) earlier[i] = -1;
    }
    return earlier;
}

namespace {

// One file the batch could not sign: the text naming it, and the reason
// behind it when the writer knows one ("write failed: No space left on
// device").
struct Refusal {
    std::string file;
    std::string text;
    std::string reason;
};

// The refusals, each reason given once: the first file refused for it with
// its text and the reason, the others refused for the same reason by name.
std::string RefusalsText(const std::vector<Refusal>& refusals) {
    std::string text;
    auto line = [&](const std::string& piece) { text += (text.empty() ? "" : "\n") + piece; };
    std::vector<bool> told(refusals.size(), false);
    for (size_t i = 0; i < refusals.size(); ++i) {
        if (told[i]) continue;
        const Refusal& refusal = refusals[i];
        line(refusal.text);
        if (refusal.reason.empty()) continue;
        line("Reason: " + refusal.reason);
        std::vector<size_t> same;
        for (size_t j = i + 1; j < refusals.size(); ++j)
            if (!told[j] && refusals[j].reason == refusal.reason) same.push_back(j);
        if (same.empty()) continue;
        line(same.size() == 1 ? std::string("The same reason stops this file:")
                              : Format("The same reason stops these %zu files:", same.size()));
        for (size_t j : same) {
            told[j] = true;
            line(refusals[j].file);
        }
    }
    return text;
}

// The file signing `file` writes: the PDF itself, or the signature beside
// any other file.
std::filesystem::path WrittenFile(const std::string& file) {
    return FsPath(IsPdfFileName(file) ? file : file + ".p7s");
}

// A batch cut off while its files took their places was recorded whole:
// it is finished now, and its files (signed by it) are not signed again.
// What was finished is told, in `done` too. False when no file is left to
// sign.
bool FinishCutOffBatch(std::vector<std::string>& files, FinishedReplaces& done) {
    for (const std::string& file : files) done.Add(FinishCutOffReplaces(WrittenFile(file)));
    if (const std::string told = FinishedReplacesText(done); !told.empty())
        Messages().MessageBox(told, "Warning", MsgButtons::Ok, MsgIcon::Warning);
    if (done.finished.empty() && done.completed.empty()) return true;
    std::erase_if(files, [&](const std::string& file) { return done.Covers(WrittenFile(file)); });
    return !files.empty();
}

}  // namespace

bool FileSigner::SignFiles(const std::vector<std::string>& listed, const CertificateSource& source) {
    // A file listed twice (browsed for again, reached through a link, or
    // spelt another way) is signed once: a PDF signed in place would
    // otherwise get two signatures.
    std::vector<std::string> files;
    {
        const std::vector<int> earlier = EarlierNamesOfSameFile(listed);
        for (size_t i = 0; i < listed.size(); ++i)
            if (earlier[i] < 0) files.push_back(listed[i]);
    }
    FinishedReplaces cutOff;
    if (!FinishCutOffBatch(files, cutOff)) return Succeed();
    ossl::Credentials credentials;
    if (!LoadSigningCredentials(source, credentials, m_status)) return false;
    // Every file is signed into a temporary file beside the one it replaces
    // or adds before any takes its place: a batch that stopped half-way
    // would leave some files signed unsaid, and signing it again would sign
    // those PDFs a second time. So a file that cannot be signed or written
    // (unreadable, damaged, read-only, its folder closed, the disk full)
    // stops the batch with every file as it was.
    auto lines = [](const std::vector<std::string>& texts) {
        std::string text;
        for (const std::string& line : texts) text += (text.empty() ? "" : "\n") + line;
        return text;
    };
    std::vector<std::unique_ptr<AtomicFileWriter>> prepared;
    std::vector<Refusal> refused;
    prepared.reserve(files.size());
    for (const std::string& file : files) {
        auto writer = std::make_unique<AtomicFileWriter>();
        std::string status;
        bool done = false;
        // A file that may hold only part of a save whose record is lost is
        // not signed as it stands.
        if (cutOff.Lost(WrittenFile(file))) {
            refused.push_back({file,
                               IsPdfFileName(file) ? Format(kStatusPdfNotSigned, file.c_str())
                                                   : CannotWrite(file + ".p7s"),
                               "a save written over it was cut off and its record is lost"});
            continue;
        }
        if (IsPdfFileName(file)) {
            done = pdfsig::PrepareInPlace(credentials, file, *writer, status);
        } else if (ossl::BioPtr content = ossl::OpenReadBio(file); !content) {
            status = CannotRead(file);
        } else {
            const std::string signatureFile = file + ".p7s";
            std::string der;
            if (ossl::SignDetachedContent(credentials, content.get(), der, status)) {
                done = writer->Open(FsPath(signatureFile)) && writer->Write(der) && writer->Prepare();
                if (!done) status = CannotWrite(signatureFile);
            }
        }
        if (done)
            prepared.push_back(std::move(writer));
        else
            refused.push_back({file, status, writer->Reason()});
    }
    credentials = {};
    if (!refused.empty()) {
        prepared.clear();  // the temporary files go; every file stays as it was
        std::string status = RefusalsText(refused);
        if (files.size() > 1) status += Format("\nNone of the %zu files was signed.", files.size());
        return Fail(status);
    }

    // Every file is ready: each now takes its place. Only a failure of the
    // last step itself (a rename refused at this very moment) can still
    // stop one, and what was done is said, so that it is not done twice.
    // They do so as one: a batch cut off here is finished whole from its
    // record by the next run (or the next writer of any of its files).
    std::vector<AtomicFileWriter*> writers;
    for (const auto& writer : prepared) writers.push_back(writer.get());
    size_t failedAt = 0;
    bool replacedBefore = false;
    if (AtomicFileWriter::CommitAll(writers, nullptr, &failedAt, &replacedBefore)) return Succeed();
    std::vector<std::string> signedFiles;
    if (replacedBefore) signedFiles.assign(files.begin(), files.begin() + static_cast<ptrdiff_t>(failedAt));
    // The set stopped at the file it could not replace: that file's reason
    // stands for every file left as it was.
    const std::string reason = failedAt < prepared.size() ? prepared[failedAt]->Reason() : std::string();
    std::vector<Refusal> failures;
    for (size_t i = signedFiles.size(); i < files.size(); ++i)
        failures.push_back({files[i],
                            IsPdfFileName(files[i]) ? Format(kStatusPdfNotSigned, files[i].c_str())
                                                    : CannotWrite(files[i] + ".p7s"),
                            reason});
    std::string status = RefusalsText(failures);
    if (signedFiles.empty()) {
        if (files.size() > 1) status += Format("\nNone of the %zu files was signed.", files.size());
    } else {
        status += "\nThese were signed:\n" + lines(signedFiles);
    }
    return Fail(status);
}
