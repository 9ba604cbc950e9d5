#include "certsrc/src/OpenSsl.h"

#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/provider.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <set>
#include <string_view>

#include "certsrc/src/CertificateStore.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "platform/TextCodec.h"

namespace fs = std::filesystem;

namespace ossl {

namespace {

// The providers loaded, unloaded again at exit (before the library's own
// clean-up, which would not free them).
struct Providers {
    OSSL_PROVIDER* defaults = nullptr;
    OSSL_PROVIDER* legacy = nullptr;
    Providers() {
        // Loading a provider by name stops OpenSSL from loading the default
        // one by itself, so both are named.
        defaults = OSSL_PROVIDER_load(nullptr, "default");
        legacy = OSSL_PROVIDER_load(nullptr, "legacy");
        ERR_clear_error();
    }
    ~Providers() {
        if (legacy) OSSL_PROVIDER_unload(legacy);
        if (defaults) OSSL_PROVIDER_unload(defaults);
    }
};

}  // namespace

bool Start() {
    static const Providers providers;
    return providers.defaults != nullptr;
}

namespace {

bool ParseP12(const std::string& bytes, const SecretText& password, Credentials& out) {
    BioPtr in(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
    if (!in) return false;
    P12Ptr p12(d2i_PKCS12_bio(in.get(), nullptr));
    if (!p12) return false;
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    STACK_OF(X509)* chain = nullptr;
    if (PKCS12_parse(p12.get(), password.c_str(), &key, &cert, &chain) != 1) return false;
    out.key.reset(key);
    out.cert.reset(cert);
    out.chain.reset(chain ? chain : sk_X509_new_null());
    return out.key && out.cert && out.chain && X509_check_private_key(out.cert.get(), out.key.get()) == 1;
}

}  // namespace

bool LoadCredentials(const CertificateSource& source, Credentials& out, std::string& status) {
    std::string bytes;
    bool parsed = false;
    if (source.kind == kCertificateStore || source.kind == kCertificateStoreDetached) {
        certstore::Ensure();
        const fs::path installed = certstore::InstalledCertificate();
        if (!FileExists(installed)) {
            status = kStatusNoStoreCertificate;
            return false;
        }
        if (!ReadFile(installed, bytes)) {
            status = Format(kStatusCannotRead, PathText(installed).c_str());
            return false;
        }
        std::optional<SecretText> password = PasswordPrompts().AskPassword(
            {"Certificate Password", "Enter the password of the installed certificate:"});
        if (!password) {
            WipeBytes(bytes);
            status = kStatusCancelled;
            return false;
        }
        parsed = ParseP12(bytes, *password, out);
    } else if (source.kind == kCertificateP12File) {
        if (source.p12Bytes) {
            parsed = ParseP12(*source.p12Bytes, source.password, out);
        } else {
            if (!ReadFile(FsPath(source.p12Path), bytes)) {
                status = Format(kStatusCannotRead, source.p12Path.c_str());
                return false;
            }
            parsed = ParseP12(bytes, source.password, out);
        }
    }
    WipeBytes(bytes);
    ERR_clear_error();
    if (!parsed) {
        out = Credentials{};
        status = kStatusBadCertificate;
        return false;
    }
    return true;
}

const char* UnfitForSigning(X509* cert) {
    const uint32_t flags = X509_get_extension_flags(cert);
    if ((flags & EXFLAG_KUSAGE) != 0 &&
        (X509_get_key_usage(cert) & (KU_DIGITAL_SIGNATURE | KU_NON_REPUDIATION)) == 0)
        return kStatusNotForSigning;
    if ((flags & EXFLAG_XKUSAGE) != 0 && (X509_get_extended_key_usage(cert) & (XKU_SMIME | XKU_ANYEKU)) == 0)
        return kStatusNotForSigningExtended;
    return nullptr;
}

bool MeantForSigning(X509* cert) { return UnfitForSigning(cert) == nullptr; }

bool CheckSigningCertificate(X509* cert, std::string& status) {
    const std::string name = NameEntry(X509_get_subject_name(cert), NID_commonName);
    if (const char* unfit = UnfitForSigning(cert)) {
        status = Format(unfit, name.c_str());
        return false;
    }
    if (X509_cmp_current_time(X509_get0_notAfter(cert)) <= 0) {
        status = Format(kStatusCertificateExpired, name.c_str(), LocalTimeText(X509_get0_notAfter(cert)).c_str());
        return false;
    }
    if (X509_cmp_current_time(X509_get0_notBefore(cert)) >= 0) {
        status = Format(kStatusCertificateNotYetValid, name.c_str(),
                        LocalTimeText(X509_get0_notBefore(cert)).c_str());
        return false;
    }
    return true;
}

namespace {

// False once the list's next update is past: it may still revoke, but no
// longer tells the issuer's present view.
bool InForce(const X509_CRL* crl) {
    const ASN1_TIME* next = X509_CRL_get0_nextUpdate(crl);
    return !next || X509_cmp_current_time(next) > 0;
}

bool IsCurrent(const X509_CRL* crl) {
    const ASN1_TIME* last = X509_CRL_get0_lastUpdate(crl);
    const ASN1_TIME* next = X509_CRL_get0_nextUpdate(crl);
    return last && X509_cmp_current_time(last) < 0 && (!next || X509_cmp_current_time(next) > 0);
}

}  // namespace

std::string ReasonOf(const X509_REVOKED* entry) {
    static const char* const kReasons[] = {"unspecified", "keyCompromise", "cACompromise",
                                           "affiliationChanged", "superseded", "cessationOfOperation",
                                           "certificateHold", "", "removeFromCRL",
                                           "privilegeWithdrawn", "aACompromise"};
    int critical = 0;
    ASN1_ENUMERATED* reason =
        static_cast<ASN1_ENUMERATED*>(X509_REVOKED_get_ext_d2i(entry, NID_crl_reason, &critical, nullptr));
    if (!reason) return {};
    const long code = ASN1_ENUMERATED_get(reason);
    ASN1_ENUMERATED_free(reason);
    if (code < 0 || code >= long(std::size(kReasons))) return {};
    return kReasons[code];
}

namespace {

constexpr long kReasonCertificateHold = 6;
constexpr long kReasonRemoveFromCrl = 8;

// The reason code of a CRL entry; -1 without one.
long ReasonCode(const X509_REVOKED* entry) {
    int critical = 0;
    ASN1_ENUMERATED* reason =
        static_cast<ASN1_ENUMERATED*>(X509_REVOKED_get_ext_d2i(entry, NID_crl_reason, &critical, nullptr));
    if (!reason) return -1;
    const long code = ASN1_ENUMERATED_get(reason);
    ASN1_ENUMERATED_free(reason);
    return code;
}

// An integer extension of a CRL (its number, or a delta's base number);
// false when the list has none.
bool CrlInteger(X509_CRL* crl, int nid, BIGNUM*& out) {
    int critical = 0;
    ASN1_INTEGER* value = static_cast<ASN1_INTEGER*>(X509_CRL_get_ext_d2i(crl, nid, &critical, nullptr));
    if (!value) return false;
    out = ASN1_INTEGER_to_BN(value, nullptr);
    ASN1_INTEGER_free(value);
    return out != nullptr;
}

struct BnFree {
    void operator()(BIGNUM* bn) const { BN_free(bn); }
};
using BnPtr = std::unique_ptr<BIGNUM, BnFree>;

// One list of the issuer, its signature checked.
struct IssuerList {
    X509_CRL* crl;
    bool delta;
    BnPtr number;        // its CRL number, when it has one
    BnPtr base;          // a delta's base CRL number
    int64_t issued = 0;  // its thisUpdate, seconds since 1970 (UTC)
};

// Seconds since 1970 (UTC) of a time; nullopt when it is no date.
std::optional<int64_t> SecondsOf(const ASN1_TIME* time) {
    std::tm tm{};
    if (!time || ASN1_TIME_to_tm(time, &tm) != 1) return std::nullopt;
    return static_cast<int64_t>(timegm(&tm));
}

// The list's thisUpdate when it, and its nextUpdate when it has one, are
// dates; nullopt for a list that cannot be placed in time.
std::optional<int64_t> IssuedAt(const X509_CRL* crl) {
    const ASN1_TIME* next = X509_CRL_get0_nextUpdate(crl);
    if (next && !SecondsOf(next)) return std::nullopt;
    return SecondsOf(X509_CRL_get0_lastUpdate(crl));
}

// One order for the lists whatever order their files were read in: by
// date, then number (none first), then their bytes.
bool ReadBefore(const IssuerList& a, const IssuerList& b) {
    if (a.issued != b.issued) return a.issued < b.issued;
    if (bool(a.number) != bool(b.number)) return !a.number;
    if (a.number) {
        const int byNumber = BN_cmp(a.number.get(), b.number.get());
        if (byNumber != 0) return byNumber < 0;
    }
    return X509_CRL_match(a.crl, b.crl) < 0;
}

// Of lists in ReadBefore's order, those no other is newer than: the last
// moment's lists without a number and those with its highest number.
std::vector<const IssuerList*> NewestOf(const std::vector<const IssuerList*>& ordered) {
    std::vector<const IssuerList*> newest;
    if (ordered.empty()) return newest;
    const IssuerList& last = *ordered.back();
    for (auto list = ordered.rbegin(); list != ordered.rend() && (*list)->issued == last.issued; ++list)
        if (!(*list)->number || !last.number || BN_cmp((*list)->number.get(), last.number.get()) == 0)
            newest.push_back(*list);
    return newest;
}

// The reason a list names the certificate with; -1 when it does not.
// (A removeFromCRL entry is found with 2, any other with 1.)
long ListedReason(const IssuerList& list, X509* cert) {
    X509_REVOKED* entry = nullptr;
    return X509_CRL_get0_by_cert(list.crl, &entry, cert) != 0 ? ReasonCode(entry) : -1;
}

// True when two distribution point names name one point (as openssl
// matches them): a relative name, made whole with its issuer, against a
// directory name or another relative one; full names against full names.
bool SamePoint(const DIST_POINT_NAME* a, const DIST_POINT_NAME* b) {
    const X509_NAME* name = nullptr;
    const GENERAL_NAMES* names = nullptr;
    if (a->type == 1) {
        if (!a->dpname) return false;
        if (b->type == 1) return b->dpname && X509_NAME_cmp(a->dpname, b->dpname) == 0;
        name = a->dpname;
        names = b->name.fullname;
    } else if (b->type == 1) {
        if (!b->dpname) return false;
        name = b->dpname;
        names = a->name.fullname;
    }
    if (name) {
        for (int i = 0; i < sk_GENERAL_NAME_num(names); ++i) {
            const GENERAL_NAME* general = sk_GENERAL_NAME_value(names, i);
            if (general->type == GEN_DIRNAME && X509_NAME_cmp(name, general->d.directoryName) == 0) return true;
        }
        return false;
    }
    for (int i = 0; i < sk_GENERAL_NAME_num(a->name.fullname); ++i)
        for (int j = 0; j < sk_GENERAL_NAME_num(b->name.fullname); ++j)
            if (GENERAL_NAME_cmp(sk_GENERAL_NAME_value(a->name.fullname, i),
                                 sk_GENERAL_NAME_value(b->name.fullname, j)) == 0)
                return true;
    return false;
}

struct DistPointsFree {
    void operator()(STACK_OF(DIST_POINT) * points) const { sk_DIST_POINT_pop_free(points, DIST_POINT_free); }
};
using DistPointsPtr = std::unique_ptr<STACK_OF(DIST_POINT), DistPointsFree>;

// The certificate's CRL distribution points, their relative names made whole.
DistPointsPtr DistPointsOf(X509* cert) {
    DistPointsPtr points(
        static_cast<STACK_OF(DIST_POINT)*>(X509_get_ext_d2i(cert, NID_crl_distribution_points, nullptr, nullptr)));
    for (int i = 0; points && i < sk_DIST_POINT_num(points.get()); ++i)
        DIST_POINT_set_dpname(sk_DIST_POINT_value(points.get(), i)->distpoint, X509_get_issuer_name(cert));
    return points;
}

// True when the list speaks of `cert` for every reason: without an Issuing
// Distribution Point it does; with one, only when it takes in certificates
// of the kind `cert` is (end entity or CA), is not limited to some reasons
// or to attribute certificates, and names a distribution point of `cert`
// when it names one.
bool CoversWhole(X509_CRL* crl, X509* cert, const STACK_OF(DIST_POINT) * certPoints) {
    if (X509_CRL_get_ext_by_NID(crl, NID_issuing_distribution_point, -1) < 0) return true;
    ISSUING_DIST_POINT* idp = static_cast<ISSUING_DIST_POINT*>(
        X509_CRL_get_ext_d2i(crl, NID_issuing_distribution_point, nullptr, nullptr));
    if (!idp) return false;  // a scope that cannot be read takes in nothing for sure
    const bool ca = (X509_get_extension_flags(cert) & EXFLAG_CA) != 0;
    bool covers = idp->onlyattr <= 0 && !idp->onlysomereasons && !(ca ? idp->onlyuser > 0 : idp->onlyCA > 0);
    if (covers && idp->distpoint) {
        DIST_POINT_set_dpname(idp->distpoint, X509_CRL_get_issuer(crl));
        covers = false;
        for (int i = 0; !covers && i < sk_DIST_POINT_num(certPoints); ++i) {
            const DIST_POINT* point = sk_DIST_POINT_value(certPoints, i);
            bool issuerMatches = !point->CRLissuer;
            for (int j = 0; point->CRLissuer && j < sk_GENERAL_NAME_num(point->CRLissuer); ++j) {
                const GENERAL_NAME* general = sk_GENERAL_NAME_value(point->CRLissuer, j);
                if (general->type == GEN_DIRNAME &&
                    X509_NAME_cmp(general->d.directoryName, X509_CRL_get_issuer(crl)) == 0)
                    issuerMatches = true;
            }
            covers = issuerMatches && (!point->distpoint || SamePoint(point->distpoint, idp->distpoint));
        }
    }
    ISSUING_DIST_POINT_free(idp);
    return covers;
}

}  // namespace

bool HasUnknownCriticalExtension(X509_CRL* crl) {
    static const int kKnown[] = {NID_issuing_distribution_point, NID_delta_crl, NID_crl_number,
                                 NID_authority_key_identifier, NID_issuer_alt_name};
    for (int i = 0; i < X509_CRL_get_ext_count(crl); ++i) {
        X509_EXTENSION* extension = X509_CRL_get_ext(crl, i);
        if (X509_EXTENSION_get_critical(extension) <= 0) continue;
        const int nid = OBJ_obj2nid(X509_EXTENSION_get_object(extension));
        if (std::find(std::begin(kKnown), std::end(kKnown), nid) == std::end(kKnown)) return true;
    }
    return false;
}

namespace {

// Another certificate of `issuer`'s name among `known` (the store's
// trusted ones: the CA renewed under its old name with a new key, or a
// list signer it delegated to) whose key verifies `crl`; null when none.
X509* OtherKnownSigner(X509_CRL* crl, X509* issuer, const std::vector<X509*>* known) {
    if (!known) return nullptr;
    EVP_PKEY* issuerKey = X509_get0_pubkey(issuer);
    for (X509* other : *known) {
        if (!other || other == issuer ||
            X509_NAME_cmp(X509_get_subject_name(other), X509_get_subject_name(issuer)) != 0)
            continue;
        EVP_PKEY* key = X509_get0_pubkey(other);
        if (!key || (issuerKey && EVP_PKEY_eq(key, issuerKey) == 1)) continue;
        if (X509_CRL_verify(crl, key) == 1) {
            ERR_clear_error();
            return other;
        }
    }
    ERR_clear_error();
    return nullptr;
}

// True when the certificate may sign revocation lists: a key usage, where
// the extension is present, that includes cRLSign.
bool MaySignLists(X509* cert) {
    return !(X509_get_extension_flags(cert) & EXFLAG_KUSAGE) || (X509_get_key_usage(cert) & KU_CRL_SIGN);
}

// True when the list's authority key identifier, where it has one, names
// `signer`'s key (and its issuer and serial number, where it names them).
bool NamesSignerKey(X509_CRL* crl, X509* signer) {
    if (X509_CRL_get_ext_by_NID(crl, NID_authority_key_identifier, -1) < 0) return true;
    AUTHORITY_KEYID* akid =
        static_cast<AUTHORITY_KEYID*>(X509_CRL_get_ext_d2i(crl, NID_authority_key_identifier, nullptr, nullptr));
    if (!akid) return false;  // there, but unreadable: it names no key for sure
    const bool fits = X509_check_akid(signer, akid) == X509_V_OK;
    AUTHORITY_KEYID_free(akid);
    return fits;
}

}  // namespace

X509* IssuerOf(X509* cert, const std::vector<X509*>& candidates) {
    for (X509* candidate : candidates) {
        if (!candidate || X509_check_issued(candidate, cert) != X509_V_OK) continue;
        EVP_PKEY* key = X509_get0_pubkey(candidate);
        if (key && X509_verify(cert, key) == 1) return candidate;
    }
    ERR_clear_error();
    return nullptr;
}

IssuerPath PathToAnchor(X509* cert, const std::vector<X509*>& untrusted, const std::vector<X509*>& anchors) {
    IssuerPath path;
    path.certs.push_back(cert);
    auto isAnchor = [&](X509* candidate) {
        return std::any_of(anchors.begin(), anchors.end(),
                           [&](X509* anchor) { return anchor && X509_cmp(anchor, candidate) == 0; });
    };
    if (isAnchor(cert)) {
        path.anchored = true;
        return path;
    }
    // Of several issuers at a step, as openssl takes them: those valid
    // today first, in the order given, then the others, the one valid
    // latest first. An expired cross certificate listed before a valid one
    // would otherwise stand on the path in its place, and that one's
    // revocation would go unseen.
    auto byValidity = [](std::vector<X509*> certs) {
        auto validNow = [](X509* c) {
            return c && X509_cmp_current_time(X509_get0_notBefore(c)) < 0 &&
                   X509_cmp_current_time(X509_get0_notAfter(c)) > 0;
        };
        auto firstExpired = std::stable_partition(certs.begin(), certs.end(), validNow);
        std::stable_sort(firstExpired, certs.end(), [](X509* a, X509* b) {
            return a && b && ASN1_TIME_compare(X509_get0_notAfter(a), X509_get0_notAfter(b)) > 0;
        });
        return certs;
    };
    const std::vector<X509*> anchorsInTurn = byValidity(anchors);
    const std::vector<X509*> untrustedInTurn = byValidity(untrusted);
    // Depth first, an anchor before any other issuer at each step; a
    // certificate from which no anchor could be reached is not tried again.
    std::set<X509*> deadEnds;
    // No path is longer than openssl's own limit: the sent certificates
    // come with the file, and a crafted chain must not run the walk deep.
    constexpr size_t kMostIssuers = 100;
    std::function<bool(X509*)> climb = [&](X509* at) {
        if (X509* anchor = IssuerOf(at, anchorsInTurn)) {
            path.certs.push_back(anchor);
            return true;
        }
        for (X509* candidate : untrustedInTurn) {
            if (!candidate || deadEnds.count(candidate) > 0 || X509_self_signed(candidate, 0) == 1 ||
                std::find(path.certs.begin(), path.certs.end(), candidate) != path.certs.end() ||
                !IssuerOf(at, {candidate}))
                continue;
            if (path.certs.size() > kMostIssuers) return false;
            path.certs.push_back(candidate);
            if (climb(candidate)) return true;
            path.certs.pop_back();
            deadEnds.insert(candidate);
        }
        return false;
    };
    path.anchored = climb(cert);
    ERR_clear_error();
    if (path.anchored) return path;
    // No anchor above it: as far as its issuers are known.
    std::vector<X509*> pool = untrusted;
    pool.insert(pool.end(), anchors.begin(), anchors.end());
    for (X509* at = cert; X509_self_signed(at, 0) != 1;) {
        std::vector<X509*> left;
        for (X509* candidate : pool)
            if (std::find(path.certs.begin(), path.certs.end(), candidate) == path.certs.end())
                left.push_back(candidate);
        at = IssuerOf(at, left);
        if (!at) break;
        path.certs.push_back(at);
    }
    ERR_clear_error();
    return path;
}

Revocation RevocationOf(X509* cert, X509* issuer, const std::vector<CrlPtr>& crls, X509_REVOKED** listed,
                        std::vector<SetAsideList>* setAside, const std::vector<X509*>* known) {
    EVP_PKEY* issuerKey = X509_get0_pubkey(issuer);
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    // The issuer's lists that may tell its current view, and the odd ones:
    // a list whose dates do not parse, one not yet issued, a delta without
    // a base number, one whose scope does not take in the certificate
    // whole. An odd list still revokes what it names, but releases nothing.
    std::vector<IssuerList> lists;
    std::vector<IssuerList> odd;
    const DistPointsPtr certPoints = DistPointsOf(cert);
    for (size_t at = 0; at < crls.size(); ++at) {
        const CrlPtr& crl = crls[at];
        if (X509_NAME_cmp(X509_CRL_get_issuer(crl.get()), X509_get_subject_name(issuer)) != 0)
            continue;
        // A list that cannot be read whole, that no key of the issuer's
        // name verifies, whose signer may not sign lists, or whose key
        // identifier names another key may not revoke, release or vouch;
        // the answer built without it names it.
        if (HasUnknownCriticalExtension(crl.get())) {
            if (setAside) setAside->push_back({at, SetAsideReason::kUnknownCritical});
            continue;
        }
        if (!issuerKey) continue;
        const bool verifies = X509_CRL_verify(crl.get(), issuerKey) == 1;
        // A trusted certificate of the issuer's name with another key (the
        // CA renewed, or a list signer it delegated to) may revoke what it
        // names, but releases nothing and vouches for nothing.
        X509* signer = verifies ? issuer : OtherKnownSigner(crl.get(), issuer, known);
        SetAsideReason why = SetAsideReason::kSignature;
        if (signer && !MaySignLists(signer))
            why = SetAsideReason::kNoCrlSign;
        else if (signer && !NamesSignerKey(crl.get(), signer))
            why = SetAsideReason::kKeyIdentifier;
        else if (signer)
            why = SetAsideReason::kNone;
        if (why != SetAsideReason::kNone) {
            if (setAside) setAside->push_back({at, why});
            continue;
        }
        IssuerList list{crl.get(), false, nullptr, nullptr};
        BIGNUM* number = nullptr;
        if (CrlInteger(crl.get(), NID_crl_number, number)) list.number.reset(number);
        BIGNUM* base = nullptr;
        bool placed = true;
        if (CrlInteger(crl.get(), NID_delta_crl, base)) {
            list.delta = true;
            list.base.reset(base);
        } else if (X509_CRL_get_ext_by_NID(crl.get(), NID_delta_crl, -1) >= 0) {
            list.delta = true;
            placed = false;  // a delta whose base number cannot be read belongs to no base
        }
        const std::optional<int64_t> issued = IssuedAt(crl.get());
        list.issued = issued.value_or(0);
        if (verifies && placed && issued && *issued <= now && CoversWhole(crl.get(), cert, certPoints.get()))
            lists.push_back(std::move(list));
        else
            odd.push_back(std::move(list));
    }
    // Sorted once; every step below is one walk over them.
    std::sort(lists.begin(), lists.end(), ReadBefore);
    std::sort(odd.begin(), odd.end(),
              [](const IssuerList& a, const IssuerList& b) { return X509_CRL_match(a.crl, b.crl) < 0; });

    // A delta list tells only what changed since its base: it is read with
    // a complete list at least as new as that base, never alone.
    const BIGNUM* highestComplete = nullptr;
    for (const IssuerList& list : lists)
        if (!list.delta && list.number &&
            (!highestComplete || BN_cmp(list.number.get(), highestComplete) > 0))
            highestComplete = list.number.get();
    auto hasBase = [highestComplete](const IssuerList& delta) {
        return highestComplete && BN_cmp(highestComplete, delta.base.get()) >= 0;
    };
    // The issuer's current view: its newest complete list still in force
    // with the newest delta in force read on it. A list past its next
    // update may hold a certificate, but releases nothing.
    std::vector<const IssuerList*> orderedCompletes;
    for (const IssuerList& list : lists)
        if (!list.delta && InForce(list.crl)) orderedCompletes.push_back(&list);
    const std::vector<const IssuerList*> completes = NewestOf(orderedCompletes);
    std::vector<const IssuerList*> orderedDeltas;
    for (const IssuerList& list : lists)
        if (list.delta && InForce(list.crl) && !completes.empty() && hasBase(list) &&
            list.issued >= completes.front()->issued)
            orderedDeltas.push_back(&list);
    const std::vector<const IssuerList*> deltas = NewestOf(orderedDeltas);

    // A revocation is never undone: a list past its next update that names
    // the certificate still tells it was revoked, and so do a delta read
    // without its base and a list whose dates are odd. Only a hold can end:
    // one named only in lists older than the issuer's current view, which
    // no longer names it (or names it to be removed), is released. The
    // newest list naming it tells.
    std::vector<std::pair<const IssuerList*, X509_REVOKED*>> holds;
    X509_REVOKED* oddHold = nullptr;
    auto revokes = [&](const IssuerList& list, bool releasable) {
        X509_REVOKED* entry = nullptr;
        if (X509_CRL_get0_by_cert(list.crl, &entry, cert) != 1) return false;  // 2: removeFromCRL
        if (ReasonCode(entry) != kReasonCertificateHold) {
            if (listed) *listed = entry;
            return true;
        }
        if (releasable)
            holds.emplace_back(&list, entry);
        else if (!oddHold)
            oddHold = entry;
        return false;
    };
    for (auto list = lists.rbegin(); list != lists.rend(); ++list)
        if (revokes(*list, true)) return Revocation::kRevoked;
    for (const IssuerList& list : odd)
        if (revokes(list, false)) return Revocation::kRevoked;
    if (oddHold) {
        // A hold no view can be shown to be newer than.
        if (listed) *listed = holds.empty() ? oddHold : holds.front().second;
        return Revocation::kRevoked;
    }

    bool current = false;
    for (const IssuerList& list : lists)
        if (IsCurrent(list.crl) && (!list.delta || hasBase(list))) current = true;
    if (!holds.empty()) {
        // The newest hold (holds are walked newest first): a view it is
        // newer than cannot release it.
        const IssuerList& newestHold = *holds.front().first;
        const BIGNUM* newestHoldNumber = nullptr;
        for (const auto& [list, entry] : holds)
            if (list->issued == newestHold.issued && list->number &&
                (!newestHoldNumber || BN_cmp(list->number.get(), newestHoldNumber) > 0))
                newestHoldNumber = list->number.get();
        auto holdNewerThan = [&](const IssuerList& view) {
            if (newestHold.issued != view.issued) return newestHold.issued > view.issued;
            return newestHoldNumber && view.number && BN_cmp(newestHoldNumber, view.number.get()) > 0;
        };
        auto releasedIn = [](long reason) { return reason == -1 || reason == kReasonRemoveFromCrl; };
        // Released only when every view the issuer's lists may mean agrees:
        // each newest complete list, read with each newest delta (a delta
        // naming the certificate tells instead of the complete list).
        bool completesRelease = true;
        for (const IssuerList* complete : completes)
            completesRelease = completesRelease && releasedIn(ListedReason(*complete, cert));
        bool released = current && !completes.empty();
        if (deltas.empty()) {
            for (const IssuerList* complete : completes) released = released && !holdNewerThan(*complete);
            released = released && completesRelease;
        }
        for (const IssuerList* delta : deltas) {
            const long inDelta = ListedReason(*delta, cert);
            released = released && (inDelta != -1 ? releasedIn(inDelta) : completesRelease) &&
                       !holdNewerThan(*delta);
        }
        if (!released) {
            if (listed) *listed = holds.front().second;
            return Revocation::kRevoked;
        }
    }
    return current ? Revocation::kGood : Revocation::kUnknown;
}

bool CheckNotRevoked(const Credentials& credentials, std::string& status) {
    FolderReport lists;
    const std::vector<CrlPtr> crls = CrlsInFolder(certstore::CrlFolder(), &lists);
    if (crls.empty() && lists.unread.empty()) return true;
    std::vector<SetAsideList> setAside;
    // Issuers: the certificates that came with it and those the store trusts.
    std::vector<X509*> sent;
    for (int i = 0; i < sk_X509_num(credentials.chain.get()); ++i) sent.push_back(sk_X509_value(credentials.chain.get(), i));
    FolderReport certificates;
    const std::vector<X509Ptr> trusted = CertificatesInFolder(certstore::TrustedFolder(), &certificates);
    std::vector<X509*> known;  // a list made with another of their keys is that one's own
    for (const X509Ptr& cert : trusted) known.push_back(cert.get());
    const std::string signer = NameEntry(X509_get_subject_name(credentials.cert.get()), NID_commonName);
    // The path to a certificate the store trusts, every certificate on it
    // judged by its issuer's lists; the trusted root too by its own, as
    // openssl judges it (a root no list names stays trusted).
    const IssuerPath path = PathToAnchor(credentials.cert.get(), sent, known);
    for (size_t i = 0; i < path.certs.size(); ++i) {
        X509* cert = path.certs[i];
        const bool last = i + 1 == path.certs.size();
        if (last && (!path.anchored || X509_self_signed(cert, 0) != 1)) break;
        X509_REVOKED* entry = nullptr;
        std::vector<SetAsideList> rootSetAside;  // its lists are judged above, for what it issued
        if (RevocationOf(cert, last ? cert : path.certs[i + 1], crls, &entry, last ? &rootSetAside : &setAside,
                         &known) == Revocation::kRevoked) {
            const std::string reason = entry ? ReasonOf(entry) : std::string();
            status = Format(kStatusCertificateRevoked, signer.c_str(),
                            i == 0 ? ""
                                   : (" (its issuer " + NameEntry(X509_get_subject_name(cert), NID_commonName) + ")")
                                         .c_str(),
                            entry ? RevocationDateText(entry).c_str() : "",
                            reason.empty() ? "" : (" (" + reason + ")").c_str());
            ERR_clear_error();
            return false;
        }
    }
    ERR_clear_error();
    // A list that could not be read, or was set aside, may revoke it; an
    // issuer that could not be read leaves the lists of the chain above it
    // unread.
    if (!lists.unread.empty() || !setAside.empty()) {
        status = Format(kStatusRevocationListsUnused, signer.c_str(),
                        UnusedText(lists.unread, lists, setAside).c_str());
        return false;
    }
    if (!path.anchored && !certificates.unread.empty()) {
        status = Format(kStatusTrustedUnread, signer.c_str(), JoinedNames(certificates.unread).c_str());
        return false;
    }
    return true;
}

std::string RevocationDateText(const X509_REVOKED* entry) {
    const std::string when = LocalTimeText(X509_REVOKED_get0_revocationDate(entry));
    return when.empty() ? "a date that could not be read" : when;
}

namespace {

int WriterWrite(BIO* bio, const char* data, int size) {
    auto* writer = static_cast<AtomicFileWriter*>(BIO_get_data(bio));
    if (size <= 0) return 0;
    return writer->Write(std::string_view(data, static_cast<size_t>(size))) ? size : -1;
}

long WriterCtrl(BIO*, int cmd, long, void*) { return cmd == BIO_CTRL_FLUSH ? 1 : 0; }

int MarkStarted(BIO* bio) {
    BIO_set_init(bio, 1);
    return 1;
}

}  // namespace

BIO_METHOD* NewSourceSinkMethod(const char* name) {
    BIO_METHOD* method = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, name);
    BIO_meth_set_create(method, MarkStarted);
    return method;
}

BioPtr NewObjectBio(const BIO_METHOD* method, void* object) {
    BioPtr bio(BIO_new(method));
    if (bio) BIO_set_data(bio.get(), object);
    return bio;
}

BioPtr NewWriterBio(AtomicFileWriter& writer) {
    static BIO_METHOD* method = [] {
        BIO_METHOD* m = NewSourceSinkMethod("file writer");
        BIO_meth_set_write(m, WriterWrite);
        BIO_meth_set_ctrl(m, WriterCtrl);
        return m;
    }();
    return NewObjectBio(method, &writer);
}

BioPtr OpenReadBio(const std::string& corePath) {
    if (corePath.empty()) return nullptr;
    const fs::path path = FsPath(corePath);
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return nullptr;
    BioPtr bio(BIO_new_file(path.c_str(), "rb"));
    ERR_clear_error();
    // OpenSSL reads a content file in pieces of 4 KB: a larger buffer
    // spares a system call for each of them.
    std::FILE* file = nullptr;
    if (bio && BIO_get_fp(bio.get(), &file) == 1 && file) std::setvbuf(file, nullptr, _IOFBF, 1 << 16);
    return bio;
}

std::string LocalTimeText(const ASN1_TIME* time) {
    std::tm utc{};
    if (!time || ASN1_TIME_to_tm(time, &utc) != 1) return {};
    const std::time_t when = timegm(&utc);
    std::tm local{};
    if (!localtime_r(&when, &local)) return {};
    char text[64];
    const size_t n = std::strftime(text, sizeof text, "%d/%m/%Y %H:%M:%S", &local);
    return std::string(text, n);
}

namespace {

std::string Utf8Of(const ASN1_STRING* value) {
    unsigned char* utf8 = nullptr;
    const int n = ASN1_STRING_to_UTF8(&utf8, value);
    if (n < 0) return {};
    std::string text(reinterpret_cast<char*>(utf8), static_cast<size_t>(n));
    OPENSSL_free(utf8);
    return text;
}

}  // namespace

std::string NameEntry(const X509_NAME* name, int nid) {
    const int at = X509_NAME_get_index_by_NID(name, nid, -1);
    if (at < 0) return {};
    return Utf8ToCp1252(Utf8Of(X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, at))));
}

std::string NameLine(const X509_NAME* name) {
    BioPtr out(BIO_new(BIO_s_mem()));
    const unsigned long flags =
        XN_FLAG_SEP_CPLUS_SPC | XN_FLAG_FN_SN | (ASN1_STRFLGS_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
    X509_NAME_print_ex(out.get(), name, 0, flags);
    char* data = nullptr;
    const long n = BIO_get_mem_data(out.get(), &data);
    return Utf8ToCp1252(std::string_view(data, n > 0 ? static_cast<size_t>(n) : 0));
}

std::string CertificateDer(X509* cert) {
    unsigned char* der = nullptr;
    const int n = i2d_X509(cert, &der);
    if (n <= 0) return {};
    std::string bytes(reinterpret_cast<char*>(der), static_cast<size_t>(n));
    OPENSSL_free(der);
    return bytes;
}

namespace {

std::string HexBytes(const unsigned char* bytes, size_t size, const char* separator) {
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        if (i > 0) text += separator;
        text += Format("%02X", bytes[i]);
    }
    return text;
}

}  // namespace

std::string DescribeCertificate(X509* cert) {
    std::string serial;
    if (BIGNUM* bn = ASN1_INTEGER_to_BN(X509_get0_serialNumber(cert), nullptr)) {
        if (char* hex = BN_bn2hex(bn)) {
            serial = hex;
            OPENSSL_free(hex);
        }
        BN_free(bn);
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestSize = 0;
    X509_digest(cert, EVP_sha256(), digest, &digestSize);

    std::string text;
    text += "Subject: " + NameLine(X509_get_subject_name(cert)) + "\n";
    text += "Issuer: " + NameLine(X509_get_issuer_name(cert)) + "\n";
    text += "Valid from: " + LocalTimeText(X509_get0_notBefore(cert)) + "\n";
    text += "Valid to: " + LocalTimeText(X509_get0_notAfter(cert)) + "\n";
    text += "Serial number: " + serial + "\n";
    text += "SHA-256 fingerprint: " + HexBytes(digest, digestSize, ":") + "\n";
    return text;
}

int RefusePassPhrase(char*, int, int, void*) { return -1; }

namespace {

// The files of a store folder, by name. A folder that is there but cannot
// be opened, or a file in a folder's place, is named: counting it as empty
// would let an answer built without its lists pass for whole.
std::vector<fs::path> FilesOf(const fs::path& folder, FolderReport* report) {
    auto note = [&](const char* why) {
        if (report) report->unread.push_back(PathText(folder) + why);
    };
    std::vector<fs::path> files;
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    if (status.type() == fs::file_type::not_found) {
        // Missing because a folder above it is a file (the store's own
        // folder, copied over while it was missing): named as one.
        for (fs::path above = folder.parent_path(); !above.empty(); above = above.parent_path()) {
            std::error_code aboveError;
            const fs::file_type type = fs::status(above, aboveError).type();
            if (type == fs::file_type::not_found && above != above.parent_path()) continue;
            if (type != fs::file_type::directory && type != fs::file_type::not_found && report)
                report->unread.push_back(PathText(above) + " (not a folder)");
            break;
        }
        return files;
    }
    if (ec) {
        note(" (the folder cannot be examined)");
        return files;
    }
    if (status.type() != fs::file_type::directory) {
        note(" (not a folder)");
        return files;
    }
    fs::directory_iterator it(folder, ec);
    for (fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        const bool regular = it->is_regular_file(kind);
        if (regular)
            files.push_back(it->path());
        else if (kind && report)
            report->unread.push_back(PathText(it->path()));  // a link to nothing, say
    }
    if (ec) note(" (the folder cannot be opened)");
    std::sort(files.begin(), files.end());
    return files;
}

// Shows that a long read of the store goes on: the progress bar comes once
// the read has lasted half a second, or at once before a file so large that
// reading it will.
class ReadProgress {
public:
    explicit ReadProgress(const std::vector<fs::path>& files) : m_start(std::chrono::steady_clock::now()) {
        for (const fs::path& file : files) {
            std::error_code ignored;
            const std::uintmax_t size = fs::file_size(file, ignored);
            m_sizes.push_back(ignored ? 0 : size);
            m_total += ignored ? 0 : size;
        }
    }
    ~ReadProgress() {
        if (!m_shown) return;
        Frame().FinishProgress();
        Frame().SetCursorByCode(0);
    }
    ReadProgress(const ReadProgress&) = delete;
    ReadProgress& operator=(const ReadProgress&) = delete;

    void Before(size_t file) {
        if (!m_shown && (m_sizes[file] >= kLargeFile ||
                         std::chrono::steady_clock::now() - m_start >= std::chrono::milliseconds(500))) {
            m_shown = true;
            Frame().SetCursorByCode(kCursorWait);
            Step(1);
        }
    }
    void After(size_t file) {
        m_read += m_sizes[file];
        if (m_shown && m_total > 0) Step(static_cast<int>(m_read * kUnits / m_total) - m_stepped);
    }

private:
    // About half a second's read of one list.
    static constexpr std::uintmax_t kLargeFile = 8u << 20;
    static constexpr int kUnits = 4999;  // the bar's 5000, less one: FinishProgress ends it
    void Step(int count) {
        if (count <= 0) return;
        Frame().StepProgress(count);
        m_stepped += count;
    }
    std::chrono::steady_clock::time_point m_start;
    std::vector<std::uintmax_t> m_sizes;
    std::uintmax_t m_total = 0;
    std::uintmax_t m_read = 0;
    int m_stepped = 0;
    bool m_shown = false;
};

// Where, after `object` and before `failed` (where the next object
// should have begun), a whole DER SEQUENCE starts that runs past `failed`:
// the object read at `object` was cut short and took that one's first
// bytes. Null when none does.
const unsigned char* StartInside(const unsigned char* object, const unsigned char* failed, const unsigned char* end) {
    for (const unsigned char* q = object + 1; q < failed; ++q) {
        if (*q != (V_ASN1_SEQUENCE | V_ASN1_CONSTRUCTED)) continue;
        const unsigned char* body = q;
        long length = 0;
        int tag = 0;
        int objectClass = 0;
        const int header = ASN1_get_object(&body, &length, &tag, &objectClass, static_cast<long>(end - q));
        if ((header & 0x80) != 0 || header != V_ASN1_CONSTRUCTED || tag != V_ASN1_SEQUENCE ||
            objectClass != V_ASN1_UNIVERSAL || body + length <= failed)
            continue;
        const unsigned char* whole = q;
        ASN1_SEQUENCE_ANY* parsed = d2i_ASN1_SEQUENCE_ANY(nullptr, &whole, static_cast<long>(end - q));
        if (!parsed) continue;
        sk_ASN1_TYPE_pop_free(parsed, ASN1_TYPE_free);
        if (whole == body + length) return q;
    }
    ERR_clear_error();
    return nullptr;
}

bool IsBlankByte(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; }

// Every object of one store file, each of the kind `Ptr` holds: PEM blocks
// wherever a file has one, DER objects one after the other otherwise (two
// lists joined with cat are both read). Each block or object is tried on
// its own, so one that does not decode costs only itself and is named; so
// are bytes after the last DER object that are not blank.
//   readPem(label, der, length, out): false when the bytes of a block of
//                             one of our labels are not one object whole;
//                             labels not ours are passed over
//   ours(label):              whether a PEM label is one readPem reads
//   readDer(p, length, out):  reads one object at p, moving p past it
template <class Ptr, class Ours, class ReadPem, class ReadDer>
void ReadObjects(const fs::path& file, std::vector<Ptr>& out, Ours ours, ReadPem readPem, ReadDer readDer,
                 FolderReport* report) {
    auto note = [&](const std::string& what) {
        if (report) report->unread.push_back(what);
    };
    const size_t before = out.size();
    auto origins = [&](const std::string& origin) {
        if (report)
            while (report->origins.size() < out.size()) report->origins.push_back(origin);
    };
    if (report) report->origins.resize(before);
    std::string bytes;
    if (!ReadFile(file, bytes)) {
        note(PathText(file));
        return;
    }
    constexpr std::string_view kBegin = "-----BEGIN ";
    size_t at = bytes.find(kBegin);
    if (at == std::string::npos) {
        const auto* start = reinterpret_cast<const unsigned char*>(bytes.data());
        const unsigned char* p = start;
        const unsigned char* end = start + bytes.size();
        const unsigned char* last = nullptr;  // where the object read last began
        size_t lastCount = 0;                  // the objects answered before it
        auto objectName = [&](int object) { return PathText(file) + Format(" (object %d)", object); };
        for (int object = 1; p < end; ++object) {
            if (object > 1 && std::all_of(p, end, IsBlankByte)) break;
            const unsigned char* from = p;
            const size_t count = out.size();
            if (readDer(p, static_cast<long>(end - p), out) && p > from) {
                last = from;
                lastCount = count;
                origins(object == 1 && p == end ? PathText(file) : objectName(object));
                continue;
            }
            // An object cut short and joined with the next one reads the
            // next one's first bytes as its own, and the next then fails
            // where the borrowed bytes are missing. When a whole object
            // begins inside the one read last and runs past its end, that
            // one was cut short: it is named and the next read whole.
            const unsigned char* resumed = last ? StartInside(last, from, end) : nullptr;
            if (!resumed) {
                note(object == 1 ? PathText(file) : objectName(object));
                break;
            }
            out.erase(out.begin() + static_cast<std::ptrdiff_t>(lastCount), out.end());
            if (report) report->origins.resize(lastCount);
            note(objectName(object - 1));
            p = resumed;
            last = nullptr;
            --object;  // what starts at `resumed` is the object that failed, whole
        }
        ERR_clear_error();
        return;
    }
    // Text around the blocks (openssl's -text output, a comment) is passed
    // over; bytes no text holds there are a DER object joined with the
    // blocks (cat list.der list.pem), and are named. A zero byte or an old
    // editor's end-of-file mark (Ctrl-Z) counts as text.
    auto binaryBetween = [&](size_t from, size_t to) {
        return std::any_of(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                           bytes.begin() + static_cast<std::ptrdiff_t>(to), [](char c) {
                               const auto byte = static_cast<unsigned char>(c);
                               return (byte != 0 && byte != 0x1a && byte < 0x20 && !std::isspace(byte)) ||
                                      byte == 0x7f;
                           });
    };
    // A marker counts only on a line of its own (blanks may end it), as
    // openssl reads them: "-----END X" run into the next "-----BEGIN" is
    // neither, and the block it should end is named as cut short.
    constexpr std::string_view kEnd = "-----END ";
    constexpr std::string_view kDashes = "-----";
    auto beginLabel = [&](std::string_view line, std::string& label) {
        if (line.size() <= kBegin.size() + kDashes.size() || line.substr(0, kBegin.size()) != kBegin ||
            line.substr(line.size() - kDashes.size()) != kDashes)
            return false;
        label = std::string(line.substr(kBegin.size(), line.size() - kBegin.size() - kDashes.size()));
        return label.find(kDashes) == std::string::npos;
    };
    // A byte-order mark at the file's start (as Windows editors save text)
    // is passed over, as openssl passes it over.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    const size_t textStart = std::string_view(bytes).substr(0, kByteOrderMark.size()) == kByteOrderMark
                                 ? kByteOrderMark.size()
                                 : 0;
    auto lineOf = [&](size_t lineAt) {
        const size_t newline = bytes.find('\n', lineAt);
        std::string_view line(bytes.data() + lineAt, (newline == std::string::npos ? bytes.size() : newline) - lineAt);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        return line;
    };
    // Whether any block begins on a line of its own: in a file with none,
    // the file itself is named; in one with some, every other "-----BEGIN "
    // (inside a line, or on a line that is no marker) is named as a block
    // that could not be read.
    bool markerLines = false;
    for (size_t begin = bytes.find(kBegin, textStart); !markerLines && begin != std::string::npos;
         begin = bytes.find(kBegin, begin + 1)) {
        std::string ignored;
        markerLines = (begin == textStart || bytes[begin - 1] == '\n') && beginLabel(lineOf(begin), ignored);
    }
    size_t textFrom = textStart;
    int block = 1;
    bool inBlock = false;
    size_t blockAt = 0;
    std::string label;
    auto blockName = [&] { return PathText(file) + Format(" (block %d)", block); };
    for (size_t lineAt = textStart; lineAt < bytes.size();) {
        const size_t newline = bytes.find('\n', lineAt);
        const size_t next = newline == std::string::npos ? bytes.size() : newline + 1;
        const std::string_view line = lineOf(lineAt);
        std::string begun;
        const bool marker = beginLabel(line, begun);
        const bool strayBegin = !marker && line.find(kBegin) != std::string_view::npos;
        if (marker) {
            if (inBlock) {
                // Cut short: what it held cannot be told.
                note(blockName());
                ++block;
            } else if (binaryBetween(textFrom, lineAt)) {
                note(PathText(file) + Format(" (bytes before block %d)", block));
            }
            inBlock = true;
            blockAt = lineAt;
            label = std::move(begun);
        } else if (inBlock && line.substr(0, std::min(line.size(), kEnd.size())) == kEnd) {
            const bool ends = line.size() == kEnd.size() + label.size() + kDashes.size() &&
                              line.substr(kEnd.size(), label.size()) == label &&
                              line.substr(kEnd.size() + label.size()) == kDashes;
            if (!ends) {
                note(blockName());
            } else if (ours(label)) {
                // The block's bytes alone, decoded whole: one object, with
                // nothing after it inside the block.
                BioPtr in(BIO_new_mem_buf(bytes.data() + blockAt, static_cast<int>(next - blockAt)));
                char* name = nullptr;
                char* header = nullptr;
                unsigned char* data = nullptr;
                long length = 0;
                const bool decoded = in && PEM_read_bio(in.get(), &name, &header, &data, &length) == 1;
                // An encrypted block is named, never asked about.
                const bool plain = decoded && header && header[0] == '\0';
                if (plain && readPem(label, data, length, out))
                    origins(blockName());
                else
                    note(blockName());
                OPENSSL_free(name);
                OPENSSL_free(header);
                OPENSSL_free(data);
            }
            inBlock = false;
            ++block;
            textFrom = next;
        }
        if (strayBegin && markerLines && !inBlock) {
            note(blockName());
            ++block;
        }
        lineAt = next;
    }
    if (inBlock) {
        note(blockName());
        ++block;
    } else if (block == 1) {
        // "-----BEGIN " inside a line, never at a line's start: no block.
        note(PathText(file));
    }
    if (!inBlock && block > 1 && binaryBetween(textFrom, bytes.size()))
        note(PathText(file) + Format(" (bytes after block %d)", block - 1));
    ERR_clear_error();
}

bool IsPkcs7Label(std::string_view label) { return label == PEM_STRING_PKCS7 || label == PEM_STRING_PKCS7_SIGNED; }

// The certificates or lists a PKCS#7 bundle carries; false when it is no
// signed-data bundle.
template <class Take>
bool TakeFromPkcs7(PKCS7* p7, Take take) {
    if (!p7) return false;
    const bool bundle = PKCS7_type_is_signed(p7) && p7->d.sign;
    if (bundle) take(p7->d.sign);
    PKCS7_free(p7);
    return bundle;
}

// A PKCS#7 bundle in DER at p.
template <class Take>
bool ReadDerPkcs7(const unsigned char*& p, long length, Take take) {
    const unsigned char* at = p;
    PKCS7* p7 = d2i_PKCS7(nullptr, &at, length);
    if (!p7) return false;
    if (!TakeFromPkcs7(p7, take)) return false;
    p = at;
    return true;
}

// A PKCS#7 bundle that is the whole of `length` bytes at der.
template <class Take>
bool ReadWholePkcs7(const unsigned char* der, long length, Take take) {
    const unsigned char* p = der;
    PKCS7* p7 = d2i_PKCS7(nullptr, &p, length);
    if (p7 && p != der + length) {
        PKCS7_free(p7);
        return false;
    }
    return TakeFromPkcs7(p7, take);
}

}  // namespace

std::string JoinedNames(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
    return joined;
}

namespace {

const char* SetAsideText(SetAsideReason why) {
    switch (why) {
        case SetAsideReason::kSignature:
            return "its signature does not verify with its issuer's key";
        case SetAsideReason::kUnknownCritical:
            return "it carries a critical extension the program does not know";
        case SetAsideReason::kNoCrlSign:
            return "the certificate that signed it may not sign revocation lists";
        case SetAsideReason::kKeyIdentifier:
            return "its authority key identifier names another key than the one that signed it";
        case SetAsideReason::kNone:
            break;
    }
    return "";
}

}  // namespace

std::string UnusedText(const std::vector<std::string>& unread, const FolderReport& lists,
                       const std::vector<SetAsideList>& setAside) {
    std::string text;
    if (!unread.empty()) text = JoinedNames(unread) + " could not be read";
    std::set<size_t> told;
    for (const SetAsideList& list : setAside) {
        if (!told.insert(list.index).second) continue;
        const std::string name = list.index < lists.origins.size() ? lists.origins[list.index] : std::string("a list");
        text += (text.empty() ? "" : "; ") + name + " was set aside (" + SetAsideText(list.why) + ")";
    }
    return text;
}

std::vector<X509Ptr> CertificatesInFolder(const fs::path& folder, FolderReport* report) {
    std::vector<X509Ptr> certs;
    const std::vector<fs::path> files = FilesOf(folder, report);
    ReadProgress progress(files);
    auto ours = [](const std::string& label) {
        return label == PEM_STRING_X509 || label == PEM_STRING_X509_OLD || label == PEM_STRING_X509_TRUSTED ||
               IsPkcs7Label(label);
    };
    auto takeAll = [&](PKCS7_SIGNED* sign) {
        for (int i = 0; i < sk_X509_num(sign->cert); ++i) {
            X509* cert = sk_X509_value(sign->cert, i);
            if (X509_up_ref(cert) == 1) certs.emplace_back(cert);
        }
    };
    auto readPem = [&](const std::string& label, const unsigned char* der, long length, std::vector<X509Ptr>& out) {
        const unsigned char* p = der;
        if (IsPkcs7Label(label)) return ReadWholePkcs7(der, length, takeAll);
        // A TRUSTED CERTIFICATE carries openssl's trust settings after the
        // certificate; they go with it into the trust store.
        X509Ptr cert(label == PEM_STRING_X509_TRUSTED ? d2i_X509_AUX(nullptr, &p, length)
                                                      : d2i_X509(nullptr, &p, length));
        if (!cert || p != der + length) return false;
        out.push_back(std::move(cert));
        return true;
    };
    auto readDer = [&](const unsigned char*& p, long length, std::vector<X509Ptr>& out) {
        const unsigned char* at = p;
        if (X509* cert = d2i_X509(nullptr, &at, length)) {
            out.emplace_back(cert);
            p = at;
            return true;
        }
        return ReadDerPkcs7(p, length, takeAll);
    };
    for (size_t i = 0; i < files.size(); ++i) {
        progress.Before(i);
        ReadObjects(files[i], certs, ours, readPem, readDer, report);
        progress.After(i);
    }
    return certs;
}

std::vector<CrlPtr> CrlsInFolder(const fs::path& folder, FolderReport* report) {
    std::vector<CrlPtr> crls;
    const std::vector<fs::path> files = FilesOf(folder, report);
    ReadProgress progress(files);
    auto ours = [](const std::string& label) { return label == PEM_STRING_X509_CRL || IsPkcs7Label(label); };
    auto takeAll = [&](PKCS7_SIGNED* sign) {
        for (int i = 0; i < sk_X509_CRL_num(sign->crl); ++i) {
            X509_CRL* crl = sk_X509_CRL_value(sign->crl, i);
            if (X509_CRL_up_ref(crl) == 1) crls.emplace_back(crl);
        }
    };
    auto readPem = [&](const std::string& label, const unsigned char* der, long length, std::vector<CrlPtr>& out) {
        const unsigned char* p = der;
        if (IsPkcs7Label(label)) return ReadWholePkcs7(der, length, takeAll);
        CrlPtr crl(d2i_X509_CRL(nullptr, &p, length));
        if (!crl || p != der + length) return false;
        out.push_back(std::move(crl));
        return true;
    };
    auto readDer = [&](const unsigned char*& p, long length, std::vector<CrlPtr>& out) {
        const unsigned char* at = p;
        if (X509_CRL* crl = d2i_X509_CRL(nullptr, &at, length)) {
            out.emplace_back(crl);
            p = at;
            return true;
        }
        return ReadDerPkcs7(p, length, takeAll);
    };
    for (size_t i = 0; i < files.size(); ++i) {
        progress.Before(i);
        ReadObjects(files[i], crls, ours, readPem, readDer, report);
        progress.After(i);
    }
    return crls;
}

}  // namespace ossl
