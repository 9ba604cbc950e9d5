/*
 * Checks a signed file in a fixed order: its signature, its signer's trust, then revocation. Each
 * answer is the verifier's status text, read straight after the call it belongs to and kept in the
 * caller's VerifyRecord. A refusal shows a message box and leaves the result 0, while the fields
 * filled so far stay readable. The other functions write attached content out for viewing, cut a
 * signer name into its parts and describe a certificate held as DER bytes.
 */
#include "certsrc/src/FileVerification.h"

#include <openssl/err.h>

#include <filesystem>
#include <memory>

#include "certsrc/src/OpenSsl.h"
#include "certsrc/src/SignatureVerifier.h"
#include "certsrc/src/SigningSequence.h"
#include "certsrc/src/SigningTypes.h"
#include "model/Workspace.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Services.h"

namespace {

void VerifyWarning(const std::string& text, const char* caption = "Warning") {
    Messages().MessageBox(text, caption, MsgButtons::Ok, MsgIcon::Warning);
}

// Ends a failed verification: the status is shown and kept.
int16_t VerifyRefused(VerifyRecord& record, std::string status) {
    // The status comes by value because VerifyFile passes record.status itself; the separate copy
    // keeps the move from emptying its own target.
    record.status = std::move(status);
    record.result = 0;
    VerifyWarning(record.status);
    return 0;
}

}  // namespace

// The nine characters of "x.tif.p7s" keep five, "x.tif"; a name under four characters gives an
// empty string instead of a length that wraps round.
std::string SignatureContentFile(std::string_view signedFile) {
    return std::string(signedFile.substr(0, signedFile.size() >= 4 ? signedFile.size() - 4 : 0));
}

int16_t VerifyFile(VerifyRecord& record) {
    theWorkspace().SetAutoSave(0);
    // The name is taken out before the record is replaced, so no field of an earlier verification
    // survives into this one.
    const std::string file = std::move(record.file);
    record = VerifyRecord{};
    record.file = file;
    std::unique_ptr<SignatureVerifier> verifier = SignatureVerifier::Create();
    if (!verifier) {
        record.status = "CoCreateInstance Failed.";
        VerifyWarning(record.status);
        return 0;
    }
    // The PDF is read where it is: no copy is made beside it.
    if (IsPdfFileName(record.file)) {
        int isSigned = 0;
        const int failed = verifier->VerifySignedPdf(record.file, isSigned);
        // A nonzero return only warns here: isSigned decides whether to stop now, and the
        // verifier's status and error flag decide below.
        if (failed != 0) VerifyWarning("file verified failed");
        if (isSigned == 0) {
            record.status = kFileNotSignedText;
            VerifyWarning(record.status);
            return 0;
        }
    } else {
        verifier->VerifySignature(record.file, SignatureContentFile(record.file));
    }
    record.status = verifier->GetStatus();
    if (verifier->GetErrorFlag() != 0 || !IsSuccessStatus(record.status))
        return VerifyRefused(record, record.status);

    // Set before trust is asked, so a record refused for trust or revocation still says that the
    // signature held.
    record.signatureHolds = true;
    record.signerName = verifier->GetSignerName(1);
    if (!IsSuccessStatus(verifier->GetStatus())) VerifyWarning(record.signerName, "Name");
    verifier->CheckTrust(1);
    const std::string trustStatus = verifier->GetStatus();
    const bool trusted = IsSuccessStatus(trustStatus);
    record.trust = trusted ? "Trusted" : trustStatus;
    verifier->CheckRevocation(1);
    record.revocation = verifier->GetStatus();
    const bool revoked = verifier->Revoked() || verifier->StoreUnread();
    record.signingTime = verifier->GetSigningTime(1);
    record.certificate = verifier->GetCertificate(1);

    // The signature alone is not enough: its signer must be trusted and
    // not revoked. A revocation state that is only unknown lets it pass;
    // one unknown because a list could not be read does not.
    if (!trusted) return VerifyRefused(record, trustStatus);
    if (revoked) return VerifyRefused(record, record.revocation);
    record.status = kFileVerifiedText;
    record.result = 1;
    return 1;
}

std::optional<std::string> SignedContentForViewing(const std::string& signedFile) {
    std::unique_ptr<SignatureVerifier> verifier = SignatureVerifier::Create();
    if (!verifier) {
        VerifyWarning("CoCreateInstance Failed.");
        return std::nullopt;
    }
    const std::filesystem::path folder = ThePaths().TempDir() / "view";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::string content = SignatureContentFile(signedFile);
    // Only the last name component is kept, after either kind of slash, so "jobs/a.pdf.p7m" is
    // written as "a.pdf" in the view folder. Two signed files of the same name share that target.
    const size_t slash = content.find_last_of("/\\");
    const std::filesystem::path target =
        folder / FsPath(slash == std::string::npos ? content : content.substr(slash + 1)).filename();
    const std::optional<std::string> core = CorePath(target);
    if (!core || !verifier->WriteSignedContent(signedFile, *core)) {
        VerifyWarning(core ? verifier->GetStatus() : Format(kStatusCannotWrite, PathText(target).c_str()));
        return std::nullopt;
    }
    return core;
}

SignerNameParts SplitSignerName(std::string_view signerName) {
    std::string* parts[4];
    SignerNameParts shown;
    parts[0] = &shown.country;
    parts[1] = &shown.organisation;
    parts[2] = &shown.name;
    parts[3] = &shown.email;
    size_t from = 0;
    for (std::string* part : parts) {
        // The part up to the next bar that no backslash escapes; its text
        // after the first "=" of the part.
        std::string text;
        bool ended = false;
        size_t at = from;
        for (; at < signerName.size(); ++at) {
            const char c = signerName[at];
            if (c == '\\' && at + 1 < signerName.size()) {
                text += signerName[++at];
                continue;
            }
            if (c == '|') {
                ended = true;
                break;
            }
            text += c;
        }
        // A part that runs to the end without a bar is dropped: "C=MY|O=Lab" fills the country
        // with "MY" and leaves the organisation empty.
        if (!ended) break;
        const std::string_view raw = signerName.substr(from, at - from);
        // raw keeps the backslashes and text has lost them, so an index found in raw fits text
        // only when no backslash stands before it. For "O=A\|B|" raw is "O=A\|B", text is "O=A|B",
        // the index is 1 and the part becomes "A|B".
        const size_t equals = raw.find('=');
        // The "=" that ends the key comes before any escaped character.
        if (equals != std::string_view::npos && raw.substr(0, equals).find('\\') == std::string_view::npos)
            *part = text.substr(equals + 1);
        else
            *part = text;
        from = at + 1;
    }
    return shown;
}

std::string DescribeCertificateDer(const std::string& der) {
    if (!ossl::Start() || der.empty()) return {};
    // d2i_X509 moves the pointer it is given past what it read, so it gets this local one.
    const auto* bytes = reinterpret_cast<const unsigned char*>(der.data());
    ossl::X509Ptr cert(d2i_X509(nullptr, &bytes, static_cast<long>(der.size())));
    if (!cert) {
        ERR_clear_error();
        return {};
    }
    return ossl::DescribeCertificate(cert.get());
}
