#pragma once
// Signs files with a personal certificate: CMS SignedData (RFC 5652) with
// SHA-256, the signing time and the signer's certificate chain, readable by
// any CMS reader. Content is streamed from the file, never read whole, and
// every signature file is written whole or not at all.
//
// Each call leaves a status text for GetStatus: "Success" or a short
// English reason. Passwords and keys are never kept after a call, nor
// written anywhere.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "certsrc/src/SigningTypes.h"

// For each file listed, the index of the earlier one it is the same file
// as (the file itself under another name: a link to it, a hard link, a
// second spelling of its path), or -1 for a file first listed there.
std::vector<int> EarlierNamesOfSameFile(const std::vector<std::string>& files);

class FileSigner {
public:
    // Null when the crypto library cannot start.
    static std::unique_ptr<FileSigner> Create();

    // The description of the source's certificate: subject, issuer,
    // validity, serial number and SHA-256 fingerprint, one per line.
    // Empty on failure.
    std::string ShowCertificate(const CertificateSource& source);

    const std::string& GetStatus() const { return m_status; }

    // Signs each file (core paths): a PDF in place (an incremental update
    // holding an adbe.pkcs7.detached signature; a PDF that cannot be signed
    // is left byte for byte), any other file into a detached signature
    // "<file>.p7s". The certificate is read once. A file listed again
    // under another name (EarlierNamesOfSameFile) is signed once, under
    // its first name. Every file is tried; the status is "Success" when all
    // were signed, else each refusal, and the reason behind it once.
    bool SignFiles(const std::vector<std::string>& files, const CertificateSource& source);

    // Writes `signedFile` (the caller gives "<file>.p7m"): the content with
    // its signature, BER with indefinite lengths.
    bool SignAttached(const std::string& file, const std::string& signedFile,
                      const CertificateSource& source);

    // The detached signature of the file, for SignatureVerifier::SaveSignature.
    std::optional<DetachedSignature> SignDetached(const std::string& file,
                                                  const CertificateSource& source);

private:
    FileSigner() = default;
    bool Fail(std::string status);
    bool Succeed();

    std::string m_status = kStatusSuccess;
};

