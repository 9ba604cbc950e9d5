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

// The certificate among `candidates` that issued `cert`: its name (and key
// identifier, where `cert` names one) fits, and its key verifies `cert`'s
// signature. Of two CAs of one name only the one whose key signed it; null
// when none did.
X509* IssuerOf(X509* cert, const std::vector<X509*>& candidates);

// The certificates from `cert` up through its issuers: each issued by
// the next (IssuerOf). When some path leads to one of `anchors` (the
// store's trusted certificates), it is that path, ending with the anchor
// (an anchor found at a step is taken before any other issuer there, and
// of several, one valid today before an expired one, as openssl takes them); a
// self-signed certificate of `untrusted` never ends it nor stands on it,
// so the sender's own copy of a root cannot cut a path short. When none
// does, the walk as far as issuers of either kind are found, stopping at
// a self-signed one.
struct IssuerPath {
    std::vector<X509*> certs;  // `cert` first
    bool anchored = false;     // the last is one of `anchors`
};
IssuerPath PathToAnchor(X509* cert, const std::vector<X509*>& untrusted, const std::vector<X509*>& anchors);

enum class Revocation { kGood, kRevoked, kUnknown };
// Why a list of the issuer was set aside: it cannot vouch for anything,
// and an answer short of "revoked" built without it names it.
enum class SetAsideReason { kNone, kSignature, kUnknownCritical, kNoCrlSign, kKeyIdentifier };
struct SetAsideList {
    size_t index;  // in the lists given
    SetAsideReason why;
};
// What the CRLs of `issuer` among `crls` (their signature checked) say of
// `cert`: listed in any of them is revoked, whatever the list's dates, and
// *listed gets its entry; only a hold (certificateHold) named in lists
// older than the issuer's current one, which no longer names it or names
// it removeFromCRL, is released, and only by lists still in force (a list
// past its next update releases nothing). Otherwise good when a current
// list is there, unknown when none is. A delta list vouches for nothing
// without its base list. Of lists issued at one moment the higher CRL
// number is the newer. A list whose dates do not parse, or that is not
// issued yet, still revokes what it names but releases nothing and vouches
// for nothing. A list is read only for the certificates its Issuing
// Distribution Point takes in (end-entity or CA certificates, the
// certificate's own distribution point); one out of its scope, or that
// covers only some reasons, likewise revokes what it names but releases
// nothing and vouches for nothing. A list in the issuer's name whose
// signature does not verify with a key of that name, one with a critical
// extension the program does not know, one whose signer's key usage leaves
// out cRLSign and one whose authority key identifier names another key than
// its signer's are not read at all: they go to *setAside. A list in the
// issuer's name signed by another certificate of that name among `known`
// (the store's trusted certificates: the CA renewed under its old name
// with a new key, or a list signer it delegated to), with cRLSign, is read
// as the odd lists are: it revokes what it names, never releases or
// vouches. The
// answer does not depend on the order of `crls`; the lists are sorted
// once, so thousands of one issuer are judged in one walk.
Revocation RevocationOf(X509* cert, X509* issuer, const std::vector<CrlPtr>& crls,
                        X509_REVOKED** listed = nullptr, std::vector<SetAsideList>* setAside = nullptr,
                        const std::vector<X509*>* known = nullptr);
// The reason a CRL entry gives, in RFC 5280's words; empty without one.
std::string ReasonOf(const X509_REVOKED* entry);
// The date of a CRL entry as LocalTimeText gives it, or words saying it
// could not be read.
std::string RevocationDateText(const X509_REVOKED* entry);
// Before signing: false, with the status naming the certificate, the date
// and the reason, when a CRL of the store lists it or one of its issuers;
// false too, naming them, when a list of the store could not be read or
// was set aside (it may be the one revoking it), or a trusted certificate
// could not be read and the chain stops short of its root.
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

// What a folder of the store held that could not be read: each as its
// path, with " (block n)" for the n-th PEM block of a file,
// " (object n)" for the n-th DER object and " (bytes before block n)" or
// " (bytes after block n)" for binary bytes around PEM blocks; a folder
// that cannot be opened, or that is a file (or missing because a folder
// above it is a file), by its own path.
struct FolderReport {
    std::vector<std::string> unread;
    // Where each object answered came from, in the order answered.
    std::vector<std::string> origins;
};
// The names of a report's list joined with ", ".
std::string JoinedNames(const std::vector<std::string>& names);
// What could not be used, in words for a status: "a, b could not be read;
// c was set aside (its signature does not verify with its issuer's key)".
// Empty when everything was read and used.
std::string UnusedText(const std::vector<std::string>& unread, const FolderReport& lists,
                       const std::vector<SetAsideList>& setAside);

// Every certificate in the PEM or DER files of a folder (none when it is
// missing). Every PEM block and every DER object of every file is read: one
// that does not decode is passed over and named in the report, and so are
// bytes after the last DER object, binary bytes around PEM blocks (a DER
// object joined with them; text there is passed over), a file that is no
// certificate file at all, and a folder that cannot be opened or is a file. A PKCS#7 bundle
// gives its certificates, an openssl TRUSTED CERTIFICATE its certificate.
// Blocks of other kinds (a key, a list) are passed over unsaid. No read
// waits for a pass phrase: an encrypted block is named, never asked about.
// A read that lasts shows the program's progress bar.
std::vector<X509Ptr> CertificatesInFolder(const std::filesystem::path& folder, FolderReport* report = nullptr);
// The same for revocation lists (a PKCS#7 bundle gives its lists).
std::vector<CrlPtr> CrlsInFolder(const std::filesystem::path& folder, FolderReport* report = nullptr);

// True when a list carries a critical extension the program does not know:
// it cannot be read for anyone's status.
bool HasUnknownCriticalExtension(X509_CRL* crl);

// The pass-phrase callback of every PEM read: it refuses, so no read ever
// waits on a terminal.
int RefusePassPhrase(char* buffer, int size, int writing, void* data);

}  // namespace ossl

namespace ossl {

// The detached CMS signature (DER) of the bytes `content` gives, read
// through to its end. False with the status text on failure.
bool SignDetachedContent(const Credentials& credentials, BIO* content, std::string& der,
                         std::string& status);

}  // namespace ossl
