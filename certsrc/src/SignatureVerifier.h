#pragma once
// Verifies CMS signatures (an attached .p7m, or a detached .p7s with its
// content file) and answers for the verified signature: its signer, signing
// time and certificate, and whether that certificate is trusted and not
// revoked. Trust and revocation are told apart from the signature itself.
//
// Each call leaves a status text for GetStatus: "Success" or a short
// English reason. Signers are counted from 1.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "certsrc/src/OpenSsl.h"
#include "certsrc/src/PdfSignature.h"
#include "certsrc/src/SigningTypes.h"

// What a verified signature vouches for, so that a copy can be checked to
// hold the very bytes verified: the digest of the content it signs, by
// the signer's algorithm, and for a PDF the ranges that digest covers and
// the signature its /Contents holds between them.
struct SignedBytes {
    const EVP_MD* digestAlgorithm = nullptr;
    std::string digest;
    std::vector<pdfsig::Range> ranges;  // empty: the whole content file
    std::string signature;              // a PDF's: the DER between its ranges
};

class SignatureVerifier {
public:
    // Null when the crypto library cannot start.
    static std::unique_ptr<SignatureVerifier> Create();

    // Verifies `signedFile` (core path). A detached signature is checked
    // against `contentFile`. An attached one is checked over the content it
    // carries; a ".p7s" signs the file beside it, so its carried content
    // must also be `contentFile` byte for byte. The content is streamed.
    bool VerifySignature(const std::string& signedFile, const std::string& contentFile);
    // The same for a signature whose bytes the caller has read.
    bool VerifySignatureBytes(const std::string& signatureBytes, const std::string& signedFile,
                              const std::string& contentFile);
    // What the signature last verified vouches for (its first signer's
    // digest); nullopt when none was verified, or its signer signed the
    // content without signed attributes.
    std::optional<SignedBytes> GetSignedBytes() const;
    // Writes the content an attached signature carries to `outFile` (core
    // path), when the signature over it holds.
    bool WriteSignedContent(const std::string& signedFile, const std::string& outFile);
    // Verifies the last signature of a PDF: its byte ranges must start at
    // 0, leave out exactly its /Contents and end at the end of the file.
    // Answers 0 when it holds; `isSigned` is 0 when the PDF holds no
    // signature.
    int VerifySignedPdf(const std::string& pdfFile, int& isSigned);
    // Non-zero when the last verification failed.
    int GetErrorFlag() const { return m_errorFlag; }
    const std::string& GetStatus() const { return m_status; }

    // "C=..|O=..|CN=..|E=..|": country, organisation, name and e-mail of the
    // signer; a part the certificate lacks is left empty ("C=MY||CN=..|E=..|").
    // A "|" or "\\" inside a value is preceded by a backslash.
    std::string GetSignerName(int index);
    // The signer's certificate in DER, and its size in bytes.
    std::string GetCertificate(int index);
    int GetCertificateSize(int index);
    // "%d/%m/%Y %H:%M:%S" in local time.
    std::string GetSigningTime(int index);

    // The status becomes "Success" when the signer's certificate is meant
    // for signing (key usage and extended key usage) and leads to a
    // CA of the system's or of the store's trusted/ folder and is valid now.
    bool CheckTrust(int index);
    // The status becomes "Success" only when a current CRL of each issuer
    // in the chain is in the store's crl/ folder and none lists the
    // certificate. A revoked one's status names it, with the date and the
    // reason its list gives.
    bool CheckRevocation(int index);
    // True when the last CheckRevocation found a certificate of the chain
    // revoked (not merely unknown).
    bool Revoked() const { return m_revoked; }
    // True when the last CheckRevocation could not read the whole of the
    // store: a list it could not read may revoke the signer.
    bool StoreUnread() const { return m_unread; }

    // Writes a signature from FileSigner::SignDetached to `signatureFile`.
    bool SaveSignature(const DetachedSignature& signature, const std::string& signatureFile);

private:
    SignatureVerifier() = default;
    bool Fail(std::string status);
    bool Succeed();
    // The signer's certificate of the last verified signature; null (and a
    // failure status) when there is none.
    X509* Signer(int index);
    CMS_SignerInfo* SignerInfo(int index);
    ossl::X509StackPtr Chain(X509* signer, X509_STORE* store, bool acceptAll, int* error);

    std::string m_status = kStatusSuccess;
    int m_errorFlag = 0;
    bool m_revoked = false;
    bool m_unread = false;
    bool VerifyCms(ossl::CmsPtr cms, const std::string& signedFile, const std::string& contentFile);

    ossl::CmsPtr m_cms;  // the last signature verified
    // A PDF's last verified signature: its ranges and DER.
    std::vector<pdfsig::Range> m_pdfRanges;
    std::string m_pdfSignature;
};
