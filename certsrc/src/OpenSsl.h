#pragma once
// The signing component's use of OpenSSL 3: owners for its objects, its
// start-up, reading the signer's certificate and key, and the small
// conversions both classes share. Only the signing component includes this.

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "certsrc/src/SigningTypes.h"

class AtomicFileWriter;

namespace ossl {

template <class T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};

inline void FreeX509Stack(STACK_OF(X509) * s) { sk_X509_pop_free(s, X509_free); }
inline void FreeCrlStack(STACK_OF(X509_CRL) * s) { sk_X509_CRL_pop_free(s, X509_CRL_free); }
inline void FreeBio(BIO* b) { BIO_free_all(b); }

using BioPtr = std::unique_ptr<BIO, Deleter<BIO, FreeBio>>;
using X509Ptr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using CrlPtr = std::unique_ptr<X509_CRL, Deleter<X509_CRL, X509_CRL_free>>;
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using CmsPtr = std::unique_ptr<CMS_ContentInfo, Deleter<CMS_ContentInfo, CMS_ContentInfo_free>>;
using X509StackPtr = std::unique_ptr<STACK_OF(X509), Deleter<STACK_OF(X509), FreeX509Stack>>;
using CrlStackPtr = std::unique_ptr<STACK_OF(X509_CRL), Deleter<STACK_OF(X509_CRL), FreeCrlStack>>;
using StorePtr = std::unique_ptr<X509_STORE, Deleter<X509_STORE, X509_STORE_free>>;
using StoreCtxPtr = std::unique_ptr<X509_STORE_CTX, Deleter<X509_STORE_CTX, X509_STORE_CTX_free>>;
using P12Ptr = std::unique_ptr<PKCS12, Deleter<PKCS12, PKCS12_free>>;

// Loads the default provider and the legacy one beside it (older .p12
// files are protected with RC2 or 3DES), once. False when the library
// cannot start; the legacy provider missing is no failure.
bool Start();

// The signer's key, certificate and the rest of its chain.
struct Credentials {
    KeyPtr key;
    X509Ptr cert;
    X509StackPtr chain;
};

// Reads the certificate the source names: a .p12 file or its bytes, or the
// store's certificate with its password asked. False with the status text.
bool LoadCredentials(const CertificateSource& source, Credentials& out, std::string& status);

// True when the certificate may sign documents: a key usage, where the
// extension is present, of digital signature or non-repudiation, and an
// extended key usage, where present, admitting e-mail protection or any
// purpose (as S/MIME signing asks).
bool MeantForSigning(X509* cert);
// The refusal text (with one %s for the name) of a certificate not meant
// for signing, naming the usage that refuses it; null when it may sign.
const char* UnfitForSigning(X509* cert);

enum class Revocation { kGood, kRevoked, kUnknown };
// What the CRLs of `issuer` among `crls` (their signature checked) say of
// `cert`: listed in any of them is revoked, whatever the list's dates, and
// *listed gets its entry; only a hold (certificateHold) named in lists
// older than the issuer's current one, which no longer names it or names
// it removeFromCRL, is released. Otherwise good when a current list is
// there, unknown when none is. A delta list vouches for nothing without
// its base list. Of lists issued at one moment the higher CRL number is
// the newer. A list whose dates do not parse, or that is not issued yet,
// still revokes what it names but releases nothing and vouches for
// nothing. A list is read only for the certificates its Issuing
// Distribution Point takes in (end-entity or CA certificates, the
// certificate's own distribution point); one out of its scope, or that
// covers only some reasons, likewise revokes what it names but releases
// nothing and vouches for nothing. A list with a critical extension the
// program does not know is not read at all. The answer does not depend on
// the order of `crls`; the lists are sorted once, so thousands of one
// issuer are judged in one walk.
Revocation RevocationOf(X509* cert, X509* issuer, const std::vector<CrlPtr>& crls,
                        X509_REVOKED** listed = nullptr);
// The reason a CRL entry gives, in RFC 5280's words; empty without one.
std::string ReasonOf(const X509_REVOKED* entry);
// The date of a CRL entry as LocalTimeText gives it, or words saying it
// could not be read.
std::string RevocationDateText(const X509_REVOKED* entry);
// Before signing: false, with the status naming the certificate, the date
// and the reason, when a CRL of the store lists it or one of its issuers;
// false too, naming them, when a list of the store could not be read (it
// may be the one revoking it), or a trusted certificate could not be read
// and the chain stops short of its root.
bool CheckNotRevoked(const Credentials& credentials, std::string& status);

// Before signing: the certificate must be meant for signing and valid now.
// False with the status text naming the certificate and what is wrong.
bool CheckSigningCertificate(X509* cert, std::string& status);

// A BIO method of our own (made once, never freed), and a BIO of it over
// `object`, which the BIO's callbacks get from BIO_get_data.
BIO_METHOD* NewSourceSinkMethod(const char* name);
BioPtr NewObjectBio(const BIO_METHOD* method, void* object);

// A BIO that writes through the writer (which the caller keeps and commits).
BioPtr NewWriterBio(AtomicFileWriter& writer);

// A file BIO reading the file at a core path; null when it cannot be opened.
BioPtr OpenReadBio(const std::string& corePath);

// "%d/%m/%Y %H:%M:%S" in local time; empty when the time cannot be read.
std::string LocalTimeText(const ASN1_TIME* time);

// The value of one name entry (by NID) as core text; empty when absent.
std::string NameEntry(const X509_NAME* name, int nid);
// The whole name on one line ("C=MY, O=..., CN=...") as core text.
std::string NameLine(const X509_NAME* name);

// The DER bytes of a certificate.
std::string CertificateDer(X509* cert);
// Subject, issuer, validity, serial number and SHA-256 fingerprint, one
// per line, as the certificate dialog shows them.
std::string DescribeCertificate(X509* cert);

// What a folder of the store held that could not be used, each as its
// path, with " (block n)" for the n-th PEM block of a file.
struct FolderReport {
    std::vector<std::string> unread;    // a file or block that does not decode, or is cut short
    std::vector<std::string> setAside;  // a list with a critical extension the program does not know
};
// The names of a report's list joined with ", ".
std::string JoinedNames(const std::vector<std::string>& names);

// Every certificate in the PEM or DER files of a folder (none when it is
// missing). Every block of every file is tried: one that does not decode
// is passed over and named in the report, and so is a file that is no
// certificate file at all. Blocks of other kinds (a key, a list) are
// passed over unsaid.
std::vector<X509Ptr> CertificatesInFolder(const std::filesystem::path& folder, FolderReport* report = nullptr);
// The same for revocation lists; a list set aside is still answered (and
// RevocationOf passes it over) but named in the report.
std::vector<CrlPtr> CrlsInFolder(const std::filesystem::path& folder, FolderReport* report = nullptr);

// True when a list carries a critical extension the program does not know:
// it cannot be read for anyone's status.
bool HasUnknownCriticalExtension(X509_CRL* crl);

// Tells the user, once a run for each, of the lists set aside.
void TellSetAside(const FolderReport& report);

}  // namespace ossl

namespace ossl {

// The detached CMS signature (DER) of the bytes `content` gives, read
// through to its end. False with the status text on failure.
bool SignDetachedContent(const Credentials& credentials, BIO* content, std::string& der,
                         std::string& status);

}  // namespace ossl
