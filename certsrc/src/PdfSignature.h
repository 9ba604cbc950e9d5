#pragma once
// PDF signatures: an adbe.pkcs7.detached signature added to a PDF as an
// incremental update (every earlier byte stays as it was, earlier
// signatures stay valid), and the check of a PDF's last signature.
// Only the signing component includes this.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "certsrc/src/OpenSsl.h"
#include "platform/FileSystem.h"

namespace pdfsig {

// Signs the PDF in place with the credentials. The signed file replaces
// the original only when it is complete; on any failure the original is
// left byte for byte and the status is "The PDF file %s cannot be signed.".
bool SignInPlace(const ossl::Credentials& credentials, const std::string& file, std::string& status);
// Every step of SignInPlace short of replacing the PDF: the signed file is
// written whole into `writer`'s temporary file beside it and flushed, and
// the caller commits it (or drops the writer to leave the PDF as it was).
// A batch prepares every file this way before it replaces any, so that a
// file that cannot be signed (unreadable, damaged, encrypted, read-only,
// in a folder that takes no new file) stops the batch before it starts.
bool PrepareInPlace(const ossl::Credentials& credentials, const std::string& file, AtomicFileWriter& writer,
                    std::string& status);

// A byte range of a file.
struct Range {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

// The last signature of a PDF: its CMS bytes and the two ranges it signs.
enum class Found { kSigned, kNotSigned, kUnreadable, kMalformed, kOutOfRange, kChangedAfter };
Found LastSignature(const std::string& file, std::string& cms, std::vector<Range>& ranges);

// A BIO reading the ranges of a file one after the other, then `tail`.
// The source must outlive the BIO; `failed` tells a read error apart from
// the end.
struct RangeSource {
    std::FILE* file = nullptr;
    std::vector<Range> ranges;
    std::vector<std::string> pieces;  // read after the ranges, in order
    size_t index = 0;                 // over ranges, then pieces
    std::uint64_t done = 0;           // bytes read of the current one
    bool failed = false;
};
ossl::BioPtr NewRangeBio(RangeSource& source);

}  // namespace pdfsig
