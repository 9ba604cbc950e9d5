#pragma once
// What the signing component's callers hand it and get back: where the
// certificate comes from, the detached signature value, and the status
// texts its calls leave.

#include <optional>
#include <string>
#include <string_view>

#include "certsrc/src/SecretText.h"

// The kind argument of the signing calls: where the certificate comes from.
enum CertificateKind : int {
    kCertificateStore = 0,          // SignAttached and SignFiles
    kCertificateStoreDetached = 2,  // SignDetached
    kCertificateP12File = 3,
};

// The certificate a signing call uses. For the certificate store the file
// and password are empty: the store's certificate is used and its password
// asked through the password prompt. For a .p12 either the file's path
// (core text) or, for the token's copy, its bytes in memory.
struct CertificateSource {
    int kind = kCertificateP12File;
    std::string p12Path;
    std::optional<std::string> p12Bytes;  // wiped when the source goes
    SecretText password;

    CertificateSource() = default;
    CertificateSource(CertificateSource&&) = default;
    CertificateSource& operator=(CertificateSource&&) = default;
    ~CertificateSource();

    static CertificateSource Store(int kind = kCertificateStore);
    static CertificateSource P12File(std::string path, std::string_view password);
    static CertificateSource P12Bytes(std::string bytes, std::string_view password);
};

// SignDetached's result, handed to SaveSignature: a DER CMS SignedData
// without its content.
struct DetachedSignature {
    std::string der;
};

// Status texts of the component's calls.
inline constexpr const char* kStatusSuccess = "Success";
inline constexpr const char* kStatusBadCertificate = "The certificate or its password is not valid.";
inline constexpr const char* kStatusNoStoreCertificate =
    "No certificate is installed in the certificate store.";
inline constexpr const char* kStatusCancelled = "Signing was cancelled.";
inline constexpr const char* kStatusCannotRead = "The file %s cannot be read.";
inline constexpr const char* kStatusCannotWrite = "The file %s cannot be written.";
inline constexpr const char* kStatusMismatch = "The signature does not match the file.";
inline constexpr const char* kStatusNoSignature = "The file holds no signature.";
inline constexpr const char* kStatusNoSigningTime = "The signature holds no signing time.";
inline constexpr const char* kStatusNotTrusted = "The signer's certificate is not trusted.";
inline constexpr const char* kStatusExpired = "The signer's certificate has expired.";
// The date from which it is valid.
inline constexpr const char* kStatusNotYetValid = "The signer's certificate is not valid before %s.";
inline constexpr const char* kStatusRevoked = "The signer's certificate is revoked.";
// The date and " (reason)" when the list gives one.
inline constexpr const char* kStatusSignerRevokedOn = "The signer's certificate was revoked on %s%s.";
// The issuer's name, the date and " (reason)".
inline constexpr const char* kStatusIssuerRevokedOn =
    "The certificate of %s, an issuer of the signer's certificate, was revoked on %s%s.";
inline constexpr const char* kStatusRevocationUnknown =
    "The revocation status of the signer's certificate is unknown.";
// The files (and blocks) of the store that could not be read.
inline constexpr const char* kStatusRevocationUnread =
    "The revocation status of the signer's certificate is unknown: %s could not be read.";
// What of the store could not be read or was set aside, in words.
inline constexpr const char* kStatusRevocationUnused =
    "The revocation status of the signer's certificate is unknown: %s.";
inline constexpr const char* kStatusNotTrustedUnread =
    "The signer's certificate is not trusted (%s could not be read).";
inline constexpr const char* kStatusPdfNotSigned = "The PDF file %s cannot be signed.";
inline constexpr const char* kStatusPdfChanged = "The PDF file was changed after it was signed.";
inline constexpr const char* kStatusCryptoFailed = "The signature could not be made.";
inline constexpr const char* kStatusNotForSigning =
    "The certificate of %s is not meant for signing (its key usage does not allow it): nothing was signed.";
inline constexpr const char* kStatusNotForSigningExtended =
    "The certificate of %s is not meant for signing (its extended key usage does not allow it): nothing was "
    "signed.";
// The name, " (its issuer ...)" when the issuer is the one revoked, the
// date and " (reason)" when the list gives one.
inline constexpr const char* kStatusCertificateRevoked = "The certificate of %s%s was revoked on %s%s: nothing was signed.";
// The name, and what of the store could not be read or was set aside.
inline constexpr const char* kStatusRevocationListsUnused =
    "The revocation lists of the store could not all be used, and one of them may revoke the certificate of %s "
    "(%s): nothing was signed.";
inline constexpr const char* kStatusTrustedUnread =
    "The issuers of the certificate of %s could not all be found, and a trusted certificate of the store could "
    "not be read (%s): nothing was signed.";
inline constexpr const char* kStatusCertificateExpired =
    "The certificate of %s expired on %s: nothing was signed.";
inline constexpr const char* kStatusCertificateNotYetValid =
    "The certificate of %s is not valid before %s: nothing was signed.";
inline constexpr const char* kStatusSignerNotForSigning = "The signer's certificate is not meant for signing.";
inline constexpr const char* kStatusPdfOutOfRange =
    "The PDF file %s cannot be signed: its object numbers are out of range.";
inline constexpr const char* kStatusPdfRangesOutOfRange = "The signature's byte ranges lie outside the file.";

// True when the callers take the file for a PDF, which is signed in place
// and verified as a PDF: its name ends in ".pdf" (letter case counting)
// after at least one character. "x.pdf.p7m" is a CMS signature, whatever
// comes before its end.
bool IsPdfFileName(std::string_view path);
// True when the name ends in ".p7m" or ".p7s" (a CMS signature).
bool IsSignatureFileName(std::string_view path);
// True for ".p7m": the signature carries the content it signs.
bool IsAttachedSignatureName(std::string_view path);
