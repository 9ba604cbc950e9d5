#pragma once
// Verifying a signed file as the verify commands do: an attached .p7m, a
// detached .p7s beside its content file, or a PDF signed in place. A file
// counts as verified only when its signature holds, its signer's
// certificate is trusted and not revoked. The signer's certificate stays in
// the record, in memory; nothing is written beside the file. No Qt here.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// One verified file: what VerifyFile found out.
struct VerifyRecord {
    std::string file;         // core path of the signed file
    std::string signerName;   // "C=..|O=..|CN=..|E=..|"
    std::string signingTime;
    std::string trust;        // "Trusted" or the reason it is not
    std::string revocation;   // the revocation check's text
    std::string status;       // "File Verified Successfully !!" or the failure
    std::string certificate;  // the signer's certificate (DER)
    bool signatureHolds = false;  // trust, revocation and signer were asked
    int result = 0;               // 1 verified
};

inline constexpr const char* kFileVerifiedText = "File Verified Successfully !!";
inline constexpr const char* kFileNotSignedText = "The File Is Not Signed";

// The content file of a .p7m or .p7s: the name less its last four
// characters.
std::string SignatureContentFile(std::string_view signedFile);

// Verifies record.file and fills the record as far as it got; every
// failure is told in a message box. 1 when verified.
int16_t VerifyFile(VerifyRecord& record);

// View File of an attached ".p7m": the content it carries, written out to
// the temporary folder under the content file's name, never a file beside
// it that merely shares the name. Its core path; nullopt when the
// signature does not hold or the file cannot be written (the user is told).
std::optional<std::string> SignedContentForViewing(const std::string& signedFile);

// The signer name as the verify dialogs show it: cut at "|" into up to
// four parts, each the text after its first "=" (the whole part without
// one). A part with no "|" after it stays empty. A backslash makes the
// character after it part of the value ("\\|" a bar inside a value).
struct SignerNameParts {
    std::string country;
    std::string organisation;
    std::string name;
    std::string email;
};
SignerNameParts SplitSignerName(std::string_view signerName);

// The description of a DER certificate for the certificate dialog
// (subject, issuer, validity, serial number, fingerprint); empty when the
// bytes are no certificate.
std::string DescribeCertificateDer(const std::string& der);
