/*
 * Signs a PDF by appending an incremental update whose signature covers every byte except its own
 * /Contents string, and finds a PDF's last signature for checking. The order of signing is fixed:
 * a trial signature sizes the placeholder, the update is built with blank /ByteRange and
 * /Contents, /ByteRange is filled in, the digest is taken around /Contents, and only then does the
 * CMS go in as hex. The original and the update are then copied to the caller's writer, which
 * alone replaces the PDF. The BIO over ranges and pieces feeds the digest without holding the
 * original in memory.
 */
#include "certsrc/src/PdfSignature.h"


// qpdf 11: std::shared_ptr throughout, without its old pointer class.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFFormFieldObjectHelper.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <openssl/err.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <map>
#include <set>

#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace pdfsig {

namespace {

// The highest object number a PDF may have.
constexpr long long kMaxObjectNumber = 8388607;
// The /ByteRange value is written into a placeholder of fixed width once the
// offsets are known.
constexpr size_t kByteRangeWidth = 48;

// unique_ptr calls its deleter only for a non-null pointer, so a failed fopen never reaches
// fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// A read cut short by the end of the file still succeeds, with `out` shrunk to the bytes found;
// false means a failed seek or a read error. A caller that needs all `size` bytes has to look at
// `out` as well.
bool ReadAt(std::FILE* file, std::uint64_t offset, size_t size, std::string& out) {
    out.assign(size, '\0');
    if (fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
    out.resize(std::fread(out.data(), 1, size, file));
    return !std::ferror(file);
}

// The offset after the file's last "startxref", checked against its size.
bool LastXrefOffset(std::FILE* file, std::uint64_t size, std::uint64_t& offset) {
    // The search covers the last 2048 bytes, or the whole of a smaller file. Each incremental
    // update appends its own startxref, so the last one found belongs to the newest section.
    const std::uint64_t tail = std::min<std::uint64_t>(size, 2048);
    std::string end;
    if (!ReadAt(file, size - tail, tail, end)) return false;
    const size_t at = end.rfind("startxref");
    if (at == std::string::npos) return false;
    size_t i = at + 9;
    while (i < end.size() && std::isspace(static_cast<unsigned char>(end[i]))) ++i;
    if (i >= end.size() || !std::isdigit(static_cast<unsigned char>(end[i]))) return false;
    offset = 0;
    for (; i < end.size() && std::isdigit(static_cast<unsigned char>(end[i])); ++i) {
        offset = offset * 10 + static_cast<std::uint64_t>(end[i] - '0');
        // Stopping here also keeps a long run of digits from overflowing: in a file of 5000 bytes,
        // "51234" grows through 5, 51 and 512 to 5123 and is refused before the last digit.
        if (offset >= size) return false;
    }
    return offset > 0 && offset < size;
}

// True when the cross-reference section at `offset` is a table ("xref"),
// false for a cross-reference stream.
bool IsXrefTable(std::FILE* file, std::uint64_t offset) {
    std::string head;
    if (!ReadAt(file, offset, 16, head)) return false;
    size_t i = 0;
    while (i < head.size() && std::isspace(static_cast<unsigned char>(head[i]))) ++i;
    return head.compare(i, 4, "xref") == 0;
}

std::string Ref(const QPDFObjGen& og) { return Format("%d %d R", og.getObj(), og.getGen()); }
std::string Ref(int number) { return Format("%d 0 R", number); }

// A dictionary written anew: its entries as they are, with `replaced`
// entries put in (or added).
std::string DictionaryText(QPDFObjectHandle dict, const std::map<std::string, std::string>& replaced) {
    // unparse() writes an indirect value as its reference ("12 0 R"), so the objects a dictionary
    // points to are not copied into the update. Anything that is not a dictionary counts as empty
    // and yields the replaced entries alone.
    std::string text = "<<";
    if (dict.isDictionary())
        for (const std::string& key : dict.getKeys())
            if (!replaced.count(key))
                text += " " + QPDFObjectHandle::newName(key).unparse() + " " + dict.getKey(key).unparse();
    for (const auto& [key, value] : replaced) text += " " + key + " " + value;
    return text + " >>";
}

// The items of an array (direct or not) with one reference added.
std::string ArrayWith(QPDFObjectHandle array, const std::string& added) {
    // A missing or null array counts as empty: adding "15 0 R" to it gives "[15 0 R]".
    std::string text = "[";
    if (array.isArray())
        for (QPDFObjectHandle& item : array.getArrayAsVector()) text += item.unparse() + " ";
    return text + added + "]";
}

// D:YYYYMMDDHHmmSS+HH'mm' in local time.
std::string PdfDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "D:%Y%m%d%H%M%S", &local);
    // tm_gmtoff is in seconds east of UTC. The sign is written apart from the magnitude: -12600
    // becomes -210 minutes, then 3 hours and 30 minutes, written -03'30'.
    const long offset = local.tm_gmtoff / 60;
    const long hours = (offset < 0 ? -offset : offset) / 60;
    const long minutes = (offset < 0 ? -offset : offset) % 60;
    return Format("%s%c%02ld'%02ld'", text, offset < 0 ? '-' : '+', hours, minutes);
}

// Collects the /T names of the entries directly in /Fields and returns the lowest-numbered free
// one: with Signature1 and Signature2 taken, it gives Signature3.
std::string UniqueFieldName(QPDFObjectHandle fields) {
    std::set<std::string> names;
    if (fields.isArray())
        for (QPDFObjectHandle& field : fields.getArrayAsVector())
            if (field.isDictionary() && field.getKey("/T").isString())
                names.insert(field.getKey("/T").getUTF8Value());
    for (int n = 1;; ++n) {
        const std::string name = Format("Signature%d", n);
        if (!names.count(name)) return name;
    }
}

// Returns the bytes to reserve for the CMS, or 0 when the credentials cannot sign. A trial result
// of 2000 bytes gives 3024, which takes 6048 hex digits in /Contents.
int SignatureCapacity(const ossl::Credentials& credentials) {
    // A trial signature over nothing: the real one differs only in a few
    // bytes, well within the margin.
    ossl::BioPtr empty(BIO_new_mem_buf("", 0));
    std::string der;
    std::string status;
    if (!empty || !ossl::SignDetachedContent(credentials, empty.get(), der, status)) return 0;
    return static_cast<int>(der.size()) + 1024;
}

// The BIO's read callback. `index` runs over the ranges and then the pieces, and `done` counts
// within the current one; a call returns bytes from one of them at most, so short reads are
// normal. It returns 0 at the end and -1 after setting `failed`.
int RangeRead(BIO* bio, char* data, int size) {
    auto* source = static_cast<RangeSource*>(BIO_get_data(bio));
    while (source->index < source->ranges.size() + source->pieces.size()) {
        if (source->index < source->ranges.size()) {
            const Range& range = source->ranges[source->index];
            if (source->done < range.length) {
                const std::uint64_t want = std::min<std::uint64_t>(static_cast<std::uint64_t>(size),
                                                                   range.length - source->done);
                // Seeking before each read makes the result independent of where the FILE was
                // left, as the same handle is also used for other reads.
                if (fseeko(source->file, static_cast<off_t>(range.offset + source->done), SEEK_SET) != 0) {
                    source->failed = true;
                    return -1;
                }
                const size_t got = std::fread(data, 1, static_cast<size_t>(want), source->file);
                if (got == 0) {  // the file ends early, or cannot be read
                    source->failed = true;
                    return -1;
                }
                source->done += got;
                return static_cast<int>(got);
            }
        } else {
            const std::string& piece = source->pieces[source->index - source->ranges.size()];
            if (source->done < piece.size()) {
                const size_t n = std::min(static_cast<size_t>(size), piece.size() - source->done);
                std::memcpy(data, piece.data() + source->done, n);
                source->done += n;
                return static_cast<int>(n);
            }
        }
        // The current range or piece is used up, or was empty; the loop goes on to the next one,
        // because returning 0 here would look like the end of the content.
        ++source->index;
        source->done = 0;
    }
    return 0;
}

// End of file is reported only once `index` has passed the last piece, which happens on the read
// after its final byte. Other control commands get 0.
long RangeCtrl(BIO* bio, int cmd, long, void*) {
    auto* source = static_cast<RangeSource*>(BIO_get_data(bio));
    if (cmd == BIO_CTRL_EOF) return source->index >= source->ranges.size() + source->pieces.size();
    return 0;
}

}  // namespace

// The method table is built on the first call and shared by the BIOs made later. Each BIO keeps a
// pointer to `source` and advances its counters, so a source serves for one pass.
ossl::BioPtr NewRangeBio(RangeSource& source) {
    static BIO_METHOD* method = [] {
        BIO_METHOD* m = ossl::NewSourceSinkMethod("file ranges");
        BIO_meth_set_read(m, RangeRead);
        BIO_meth_set_ctrl(m, RangeCtrl);
        return m;
    }();
    return ossl::NewObjectBio(method, &source);
}

namespace {

// The incremental update: the new and changed objects and their
// cross-reference section, with the signature's placeholders.
struct Update {
    // Appended directly after the original, so the three positions below count from the start of
    // this string and need the original's size added to become file offsets.
    std::string bytes;
    size_t byteRangeAt = 0;  // the /ByteRange placeholder
    size_t contentsAt = 0;   // the '<' of /Contents
    size_t contentsEnd = 0;  // after its '>'
};

// Fills `update` with everything but the signature itself. On false, `status` is changed only for
// object numbers out of range; otherwise it keeps the message the caller put there.
bool BuildUpdate(QPDF& pdf, std::FILE* file, std::uint64_t size, int capacity, Update& update,
                 const std::string& name, std::string& status) {
    std::uint64_t lastXref = 0;
    if (!LastXrefOffset(file, size, lastXref)) return false;
    // The new section takes the same form as the one it links to through /Prev: a table after a
    // table, a stream after a stream.
    const bool table = IsXrefTable(file, lastXref);

    QPDFObjectHandle trailer = pdf.getTrailer();
    QPDFObjectHandle root = pdf.getRoot();
    const std::vector<QPDFObjectHandle>& pages = pdf.getAllPages();
    if (!trailer.getKey("/Size").isInteger() || !root.isIndirect() || pages.empty() ||
        !pages.front().isIndirect())
        return false;
    // The new objects are numbered past the highest object the file holds,
    // whatever its /Size says: a /Size too small would have them replace
    // objects of the file.
    const long long declared = trailer.getKey("/Size").getIntValue();
    const auto highest = static_cast<unsigned long long>(pdf.getObjectCount());
    if (declared < 1 || declared > kMaxObjectNumber || highest >= static_cast<unsigned long long>(kMaxObjectNumber)) {
        status = Format(kStatusPdfOutOfRange, name.c_str());
        return false;
    }
    // With /Size 10 but a highest object of 12, this gives 13: the signature becomes object 13,
    // its field 14 and a cross-reference stream 15, with a new /Size of 15 for a table or 16 for a
    // stream.
    const long long objectCount = std::max(declared, static_cast<long long>(highest) + 1);
    // Leaves room for the three new numbers and for a /Size one past the last of them.
    if (objectCount > kMaxObjectNumber - 3) {
        status = Format(kStatusPdfOutOfRange, name.c_str());
        return false;
    }
    QPDFObjectHandle page = pages.front();
    if (root.getObjectID() >= objectCount || page.getObjectID() >= objectCount) return false;

    const int sigNumber = static_cast<int>(objectCount);
    const int fieldNumber = sigNumber + 1;
    const int xrefNumber = sigNumber + 2;  // a cross-reference stream's own number
    const int newSize = table ? sigNumber + 2 : sigNumber + 3;

    std::string lastByte;
    ReadAt(file, size - 1, 1, lastByte);
    std::string& out = update.bytes;
    // The first new object has to start on its own line, even when the original ends without a
    // line break.
    if (lastByte != "\n" && lastByte != "\r") out += "\n";

    std::map<int, std::pair<std::uint64_t, int>> offsets;  // number -> offset, generation
    // Records where the object will stand in the signed file before appending it. Reusing an
    // existing number and generation supersedes the old object, since readers take the newest
    // cross-reference entry, while its old bytes stay in place.
    auto object = [&](int number, int generation, const std::string& body) {
        offsets[number] = {size + out.size(), generation};
        out += Format("%d %d obj\n", number, generation) + body + "\nendobj\n";
    };

    // The signature dictionary with its two placeholders.
    offsets[sigNumber] = {size + out.size(), 0};
    out += Format("%d 0 obj\n<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /adbe.pkcs7.detached ", sigNumber);
    out += "/ByteRange ";
    update.byteRangeAt = out.size();
    // Blank for now, because the range lengths depend on the size of the finished update.
    // SignUpdate overwrites these characters in place, so no recorded offset moves.
    out += std::string(kByteRangeWidth, ' ');
    out += " /Contents ";
    update.contentsAt = out.size();
    out += "<" + std::string(static_cast<size_t>(capacity) * 2, '0') + ">";
    update.contentsEnd = out.size();
    out += " /M (" + PdfDate() + ") >>\nendobj\n";

    QPDFObjectHandle acroForm = root.getKey("/AcroForm");
    QPDFObjectHandle fields = acroForm.isDictionary() ? acroForm.getKey("/Fields") : QPDFObjectHandle::newNull();
    // An invisible widget on the first page, merged with its field.
    object(fieldNumber, 0,
           Format("<< /Type /Annot /Subtype /Widget /FT /Sig /T (%s) /V %d 0 R /Rect [0 0 0 0] /F 132 /P %s >>",
                  UniqueFieldName(fields).c_str(), sigNumber, Ref(page.getObjGen()).c_str()));
    // The page must list the widget in /Annots, so it is written again under its own number with
    // the other entries unchanged.
    object(page.getObjectID(), page.getGeneration(),
           DictionaryText(page, {{"/Annots", ArrayWith(page.getKey("/Annots"), Ref(fieldNumber))}}));
    const std::string form =
        DictionaryText(acroForm, {{"/Fields", ArrayWith(fields, Ref(fieldNumber))}, {"/SigFlags", "3"}});
    // A form that is an object of its own is replaced alone. A direct or missing one lives in the
    // catalog, so the catalog is written again with the form inside it.
    if (acroForm.isIndirect() && acroForm.isDictionary())
        object(acroForm.getObjectID(), acroForm.getGeneration(), form);
    else
        object(root.getObjectID(), root.getGeneration(), DictionaryText(root, {{"/AcroForm", form}}));

    std::map<std::string, std::string> trailerEntries = {
        {"/Size", Format("%d", newSize)},
        {"/Root", Ref(root.getObjGen())},
        {"/Prev", Format("%llu", static_cast<unsigned long long>(lastXref))}};
    for (const char* key : {"/Info", "/ID"})
        if (trailer.hasKey(key)) trailerEntries[key] = trailer.getKey(key).unparse();
    // Left without its closing ">>", as the stream branch still adds its own keys to this
    // dictionary.
    std::string trailerText = "<<";
    for (const auto& [key, value] : trailerEntries) trailerText += " " + key + " " + value;

    // Taken before the section is appended: startxref must point to its first byte, and in the
    // stream form it is also the offset of the stream object itself.
    const std::uint64_t xrefOffset = size + out.size();
    if (table) {
        // One subsection per object, as the entries need not be contiguous.
        out += "xref\n";
        // The format requires entries of exactly 20 bytes: 10 digits, a space, 5 digits, a space,
        // "n" and a two-byte line end.
        for (const auto& [number, entry] : offsets)
            out += Format("%d 1\n%010llu %05d n\r\n", number, static_cast<unsigned long long>(entry.first),
                          entry.second);
        out += "trailer\n" + trailerText + " >>\n";
    } else {
        // The stream is an object too and needs an entry for itself, added before the loop so that
        // /Index, /Length and the data include it.
        offsets[xrefNumber] = {xrefOffset, 0};
        std::string index;
        std::string data;
        for (const auto& [number, entry] : offsets) {
            index += Format("%d 1 ", number);
            data += '\x01';
            // Each entry is 11 bytes, matching /W [1 8 2]: the type, the offset with its highest
            // byte first, and the generation. Five objects make a /Length of 55.
            for (int shift = 56; shift >= 0; shift -= 8) data += static_cast<char>(entry.first >> shift);
            data += static_cast<char>(entry.second >> 8);
            data += static_cast<char>(entry.second);
        }
        index.pop_back();
        out += Format("%d 0 obj\n", xrefNumber) + trailerText +
               Format(" /Type /XRef /W [1 8 2] /Index [%s] /Length %zu >>\nstream\n", index.c_str(), data.size()) +
               data + "\nendstream\nendobj\n";
    }
    out += Format("startxref\n%llu\n%%%%EOF\n", static_cast<unsigned long long>(xrefOffset));
    return true;
}

const char kHex[] = "0123456789ABCDEF";

// Completes the placeholders in `update.bytes` and writes the whole signed file to `writer`.
// /ByteRange must be final before the digest, because the digest covers it.
bool SignUpdate(const ossl::Credentials& credentials, std::FILE* file, std::uint64_t size, Update& update,
                AtomicFileWriter& writer) {
    const std::uint64_t contentsAt = size + update.contentsAt;
    const std::uint64_t afterContents = size + update.contentsEnd;
    const std::uint64_t total = size + update.bytes.size();
    std::string byteRange = Format("[0 %llu %llu %llu]", static_cast<unsigned long long>(contentsAt),
                                   static_cast<unsigned long long>(afterContents),
                                   static_cast<unsigned long long>(total - afterContents));
    // The brackets, the leading 0 and the spaces take 6 of the 48 characters, leaving 42 digits,
    // or 14 for each of the three numbers. A shorter text is padded with spaces to keep the width.
    if (byteRange.size() > kByteRangeWidth) return false;
    byteRange.resize(kByteRangeWidth, ' ');
    update.bytes.replace(update.byteRangeAt, kByteRangeWidth, byteRange);

    // The digest over the original file and the update around /Contents,
    // taken before anything is written.
    RangeSource source;
    source.file = file;
    source.ranges = {{0, size}};
    // The digest skips both the hex digits and their brackets, just as /ByteRange states. The
    // pieces are copies, so writing the hex into `update.bytes` later does not touch them.
    source.pieces = {update.bytes.substr(0, update.contentsAt), update.bytes.substr(update.contentsEnd)};
    ossl::BioPtr content = NewRangeBio(source);
    std::string der;
    std::string status;
    if (!content || !ossl::SignDetachedContent(credentials, content.get(), der, status) || source.failed)
        return false;
    // The real signature must fit the reserved digits, the 2 being the brackets; growing the
    // placeholder now would invalidate the digest just signed.
    if (der.size() * 2 > update.contentsEnd - update.contentsAt - 2) return false;
    // Byte i takes the digits at 1 + 2i and 2 + 2i after the '<', so 0x3C becomes "3C". Unused
    // digits stay '0'; DER carries its own length, so a parser stops before them.
    for (size_t i = 0; i < der.size(); ++i) {
        const auto byte = static_cast<unsigned char>(der[i]);
        update.bytes[update.contentsAt + 1 + 2 * i] = kHex[byte >> 4];
        update.bytes[update.contentsAt + 2 + 2 * i] = kHex[byte & 15];
    }

    // The original is read a second time into the signed file, which
    // replaces it only when complete.
    if (fseeko(file, 0, SEEK_SET) != 0) return false;
    std::string chunk(1u << 20, '\0');
    std::uint64_t copied = 0;
    while (copied < size) {
        // Copies exactly the `size` bytes the offsets were computed from; a file that has become
        // shorter meanwhile ends in failure instead of a result with shifted offsets.
        const size_t got = std::fread(chunk.data(), 1, std::min<std::uint64_t>(chunk.size(), size - copied), file);
        if (got == 0) return false;
        if (!writer.Write(std::string_view(chunk.data(), got))) return false;
        copied += got;
    }
    return writer.Write(update.bytes) && writer.Prepare();
}

}  // namespace

// On success the caller still has to commit `writer`; until then the PDF is untouched.
bool PrepareInPlace(const ossl::Credentials& credentials, const std::string& file, AtomicFileWriter& writer,
                    std::string& status) {
    // The failure message is set first, so the early returns below need not set it. BuildUpdate
    // may put a more precise one in its place.
    status = Format(kStatusPdfNotSigned, file.c_str());
    const fs::path path = FsPath(file);
    const std::optional<std::uintmax_t> size = FileSize(path);
    if (!size || *size == 0) return false;
    FilePtr in(std::fopen(path.c_str(), "rb"));
    if (!in) return false;
    // The signed file is written beside the PDF, then takes its place: the
    // writer refuses here, before any work, a PDF it could not replace
    // (a read-only file, a folder that takes no new file).
    if (!writer.Open(path)) return false;
    const int capacity = SignatureCapacity(credentials);
    if (capacity <= 0) return false;
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        // A damaged file is refused rather than signed after repair: the
        // update would be appended to the damage.
        pdf.setAttemptRecovery(false);
        pdf.processFile(path.c_str());
        if (pdf.isEncrypted()) return false;
        Update update;
        // `*size` is measured once and passed to both steps, as the offsets from the first must
        // agree with the ranges and the copy in the second.
        if (!BuildUpdate(pdf, in.get(), *size, capacity, update, file, status)) return false;
        if (!SignUpdate(credentials, in.get(), *size, update, writer)) return false;
    } catch (const std::exception&) {
        return false;
    }
    ERR_clear_error();
    status = kStatusSuccess;
    return true;
}

// A failure before the commit leaves the status PrepareInPlace gave; a failed commit has to
// replace the success it had already set.
bool SignInPlace(const ossl::Credentials& credentials, const std::string& file, std::string& status) {
    AtomicFileWriter writer;
    if (!PrepareInPlace(credentials, file, writer, status)) return false;
    if (writer.Commit()) return true;
    status = Format(kStatusPdfNotSigned, file.c_str());
    return false;
}

// `cms` and `ranges` are complete for kSigned and also for kChangedAfter; with other results they
// may be untouched or partly set, so the result has to be tested first. Unlike signing, this
// leaves qpdf's recovery of damaged files on.
Found LastSignature(const std::string& file, std::string& cms, std::vector<Range>& ranges) {
    const fs::path path = FsPath(file);
    const std::optional<std::uintmax_t> size = FileSize(path);
    if (!size) return Found::kUnreadable;
    QPDFObjectHandle value;
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(path.c_str());
        QPDFAcroFormDocumentHelper form(pdf);
        // Each signed field overwrites the one before, so the last in the form's order wins.
        // Signature fields without a dictionary value are still unsigned and are passed over.
        for (QPDFFormFieldObjectHelper& field : form.getFormFields())
            if (field.getFieldType() == "/Sig" && field.getValue().isDictionary()) value = field.getValue();
        if (!value.isInitialized()) return Found::kNotSigned;
        QPDFObjectHandle byteRange = value.getKey("/ByteRange");
        QPDFObjectHandle contents = value.getKey("/Contents");
        if (!byteRange.isArray() || byteRange.getArrayNItems() != 4 || !contents.isString())
            return Found::kMalformed;
        long long numbers[4];
        for (int i = 0; i < 4; ++i) {
            QPDFObjectHandle item = byteRange.getArrayItem(i);
            if (!item.isInteger() || item.getIntValue() < 0) return Found::kMalformed;
            numbers[i] = item.getIntValue();
        }
        // qpdf has decoded the hex, zero padding included, so this is the full reserved size. For
        // a file of 9000 bytes, [0 1200 6202 2798] leaves 6202 - 1200 - 2 = 5000 digits, which
        // must match 2500 bytes here, and 6202 + 2798 reaches the end.
        cms = contents.getStringValue();
        const auto fileSize = static_cast<long long>(*size);
        // Each number within the file before any sum of them is taken.
        for (const long long number : numbers)
            if (number > fileSize) return Found::kOutOfRange;
        // The ranges start at 0 and leave out exactly the /Contents string,
        // written in hex between its brackets.
        if (numbers[0] != 0 || numbers[1] <= 0 || numbers[2] <= numbers[1] + 1 ||
            numbers[2] + numbers[3] > fileSize ||
            numbers[2] - numbers[1] - 2 != 2 * static_cast<long long>(cms.size()))
            return Found::kMalformed;
        // Equal lengths do not prove that the gap is a hex string, so the raw bytes at its two
        // edges are checked for the brackets.
        FilePtr in(std::fopen(path.c_str(), "rb"));
        std::string open, close;
        if (!in || !ReadAt(in.get(), static_cast<std::uint64_t>(numbers[1]), 1, open) ||
            !ReadAt(in.get(), static_cast<std::uint64_t>(numbers[2] - 1), 1, close) || open != "<" || close != ">")
            return Found::kMalformed;
        ranges = {{0, static_cast<std::uint64_t>(numbers[1])},
                  {static_cast<std::uint64_t>(numbers[2]), static_cast<std::uint64_t>(numbers[3])}};
        // Bytes after the signed ranges mean something was appended after signing, such as a later
        // update. This comes last, so it is reported only for a well-formed signature.
        if (numbers[2] + numbers[3] != fileSize) return Found::kChangedAfter;
    } catch (const std::exception&) {
        return Found::kUnreadable;
    }
    return Found::kSigned;
}

}  // namespace pdfsig
