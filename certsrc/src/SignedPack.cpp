#include "certsrc/src/SignedPack.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <cctype>
#include <memory>
#include <system_error>

#include "certsrc/src/PdfSignature.h"
#include "certsrc/src/SignatureVerifier.h"
#include "certsrc/src/SigningSequence.h"
#include "certsrc/src/SigningTypes.h"
#include "platform/BandPool.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Services.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kArchiveName = "signedfiles.zip";

void PackMessage(const std::string& text, const char* caption) {
    const std::string cap = caption;
    const MsgIcon icon = cap == "Info" ? MsgIcon::Information
                         : cap == "Error" ? MsgIcon::Error
                                          : MsgIcon::Warning;
    Messages().MessageBox(text, cap, MsgButtons::Ok, icon);
}

std::string PackNameOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name less its final ".p7s" only: a folder named "x.p7s" stays.
std::string WithoutSignatureSuffix(const std::string& path) {
    constexpr std::string_view suffix = ".p7s";
    if (path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
        return path.substr(0, path.size() - suffix.size());
    return path;
}

// The regular files directly in a folder, by name.
std::vector<fs::path> FilesIn(const fs::path& folder, std::error_code& error) {
    std::vector<fs::path> files;
    fs::directory_iterator it(folder, error);
    if (error) return files;
    for (const fs::directory_entry& entry : it) {
        std::error_code ignored;
        if (entry.is_regular_file(ignored) && !entry.is_symlink(ignored)) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// True when the file's first 64 KB shrink under deflate: already
// compressed files (most TIFFs and PDFs) are stored instead, since
// deflating them at the strongest level costs seconds and saves nothing.
bool WorthDeflating(const fs::path& file) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), std::fclose);
    if (!in) return true;
    std::string sample(64 * 1024, '\0');
    sample.resize(std::fread(sample.data(), 1, sample.size(), in.get()));
    if (sample.size() < 1024) return true;
    uLongf size = compressBound(static_cast<uLong>(sample.size()));
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(sample.data()),
                  static_cast<uLong>(sample.size()), 1) != Z_OK)
        return true;
    return size < sample.size() * 95 / 100;
}

struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

std::string ZipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

signpack::FileState StateOfOpen(const struct stat& info) {
    signpack::FileState state;
    state.device = static_cast<std::uint64_t>(info.st_dev);
    state.inode = static_cast<std::uint64_t>(info.st_ino);
    state.size = static_cast<std::uint64_t>(info.st_size);
    state.modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    state.changed = static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    return state;
}

// A file read into the archive only while it is the file that was checked:
// the one opened is that file (not one put in its place), and neither at
// the first byte nor after the last has anything written to it.
// When its signature's digest is known, the bytes read are also digested
// as they go (for a PDF, those of its signed ranges, the signature between
// them kept aside), and after the last byte they must be the bytes the
// signature vouches for: a file written through a shared memory map keeps
// its times, and only its bytes tell.
struct CheckedSource {
    CheckedSource(fs::path path, const signpack::FileState& state, const SignedBytes* vouched)
        : file(std::move(path)), checked(state), signedBytes(vouched) {
        zip_error_init(&error);
    }
    ~CheckedSource() {
        if (fd >= 0) ::close(fd);
        zip_error_fini(&error);
    }
    CheckedSource(const CheckedSource&) = delete;
    CheckedSource& operator=(const CheckedSource&) = delete;
    bool StillChecked() {
        struct stat info;
        if (fd < 0 || ::fstat(fd, &info) != 0 || StateOfOpen(info) != checked) differs = true;
        return !differs;
    }
    // From the first byte again.
    void Restart() {
        read = 0;
        judged = false;
        between.clear();
        digest.reset();
        if (!signedBytes) return;
        digest.reset(EVP_MD_CTX_new());
        if (digest && EVP_DigestInit_ex(digest.get(), signedBytes->digestAlgorithm, nullptr) != 1) digest.reset();
    }
    // The bytes at `read` (not yet counted).
    void Digest(const char* data, std::uint64_t size) {
        if (!signedBytes || size == 0) return;
        if (!digest) {
            differs = true;
            return;
        }
        if (signedBytes->ranges.empty()) {
            if (EVP_DigestUpdate(digest.get(), data, size) != 1) differs = true;
            return;
        }
        // The parts inside a signed range are digested, the rest kept.
        std::uint64_t at = read;
        const std::uint64_t end = read + size;
        while (at < end) {
            std::uint64_t next = end;
            bool inside = false;
            for (const pdfsig::Range& range : signedBytes->ranges) {
                if (at >= range.offset && at < range.offset + range.length) {
                    inside = true;
                    next = std::min(next, range.offset + range.length);
                } else if (range.offset > at) {
                    next = std::min(next, range.offset);
                }
            }
            const char* piece = data + (at - read);
            if (inside) {
                if (EVP_DigestUpdate(digest.get(), piece, next - at) != 1) differs = true;
            } else {
                between.append(piece, next - at);
            }
            at = next;
        }
    }
    // After the last byte: true when they were the bytes vouched for.
    bool Vouched() {
        if (!signedBytes) return true;
        unsigned char value[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        if (!digest || EVP_DigestFinal_ex(digest.get(), value, &length) != 1 ||
            std::string(reinterpret_cast<const char*>(value), length) != signedBytes->digest)
            differs = true;
        digest.reset();
        if (!signedBytes->ranges.empty() && !HoldsSignature()) differs = true;
        return !differs;
    }
    // A PDF's bytes between its ranges: "<", the signature in hex, ">".
    bool HoldsSignature() const {
        const std::string& der = signedBytes->signature;
        if (between.size() != 2 * der.size() + 2 || between.front() != '<' || between.back() != '>') return false;
        auto nibble = [](char c) {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        for (size_t i = 0; i < der.size(); ++i) {
            const int high = nibble(between[1 + 2 * i]);
            const int low = nibble(between[2 + 2 * i]);
            if (high < 0 || low < 0 || static_cast<unsigned char>(der[i]) != (high << 4 | low)) return false;
        }
        return true;
    }
    struct DigestFree {
        void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
    };
    fs::path file;
    signpack::FileState checked;
    const SignedBytes* signedBytes;
    std::unique_ptr<EVP_MD_CTX, DigestFree> digest;
    std::string between;
    int fd = -1;
    std::uint64_t read = 0;
    bool judged = false;  // the bytes read whole were judged
    bool differs = false;
    zip_error_t error;
};

zip_int64_t CheckedSourceCall(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto* source = static_cast<CheckedSource*>(state);
    auto fail = [&](int code, int system) {
        zip_error_set(&source->error, code, system);
        return zip_int64_t{-1};
    };
    switch (command) {
    case ZIP_SOURCE_OPEN:
        if (source->fd >= 0) ::close(source->fd);
        source->fd = ::open(source->file.c_str(), O_RDONLY | O_CLOEXEC);
        if (source->fd < 0) return fail(ZIP_ER_OPEN, errno);
        source->Restart();
        if (!source->StillChecked()) return fail(ZIP_ER_CHANGED, 0);
        return 0;
    case ZIP_SOURCE_READ: {
        if (source->fd < 0) return fail(ZIP_ER_INTERNAL, 0);
        std::uint64_t want = std::min<std::uint64_t>(length, source->checked.size - source->read);
        char* out = static_cast<char*>(data);
        zip_uint64_t done = 0;
        while (done < want) {
            const ssize_t n = ::read(source->fd, out + done, static_cast<size_t>(want - done));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return fail(ZIP_ER_READ, errno);
            if (n == 0) break;
            done += static_cast<zip_uint64_t>(n);
        }
        source->Digest(out, done);
        source->read += done;
        // The last byte read: the file must still be as it was checked, and
        // its bytes those its signature vouches for, or what was read is not
        // what was verified.
        if ((done < want || source->read == source->checked.size) && !source->StillChecked())
            return fail(ZIP_ER_CHANGED, 0);
        if (source->read == source->checked.size && !source->judged) {
            source->judged = true;
            if (!source->Vouched()) return fail(ZIP_ER_CHANGED, 0);
        }
        if (done < want) return fail(ZIP_ER_CHANGED, 0);  // shorter than it was
        return static_cast<zip_int64_t>(done);
    }
    case ZIP_SOURCE_CLOSE:
        if (source->fd >= 0) {
            const bool same = source->StillChecked();
            ::close(source->fd);
            source->fd = -1;
            if (!same) return fail(ZIP_ER_CHANGED, 0);
        }
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &source->error);
        if (!stat) return -1;
        zip_stat_init(stat);
        stat->size = source->checked.size;
        stat->mtime = static_cast<time_t>(source->checked.modified / 1000000000);
        stat->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&source->error, data, length);
    case ZIP_SOURCE_FREE:
        return 0;  // owned by WriteArchive
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        return fail(ZIP_ER_OPNOTSUPP, 0);
    }
}

// The progress bar of a long pack: shown at once for a pack of many bytes,
// moved as libzip writes, and taken away at the end.
class PackProgress {
public:
    explicit PackProgress(std::uint64_t bytes) : m_shown(bytes >= kLarge) {
        if (!m_shown) return;
        Frame().SetCursorByCode(kCursorWait);
        Frame().CreateProgressBar();
    }
    ~PackProgress() {
        if (!m_shown) return;
        Frame().FinishProgress();
        Frame().SetCursorByCode(0);
    }
    PackProgress(const PackProgress&) = delete;
    PackProgress& operator=(const PackProgress&) = delete;

    static void Call(zip_t*, double done, void* state) { static_cast<PackProgress*>(state)->Move(done); }

private:
    static constexpr std::uint64_t kLarge = 16u << 20;  // about a second's work
    static constexpr int kUnits = 4999;                  // FinishProgress ends the bar's 5000
    void Move(double done) {
        if (!m_shown) return;
        const int target = static_cast<int>(std::clamp(done, 0.0, 1.0) * kUnits);
        if (target <= m_stepped) return;
        Frame().StepProgress(target - m_stepped);
        m_stepped = target;
        Frame().PumpWaitingMessages();
    }
    bool m_shown;
    int m_stepped = 0;
};

}  // namespace

namespace signpack {

fs::path SignFolder() { return ThePaths().DataDir() / "sign"; }
fs::path VerifyFolder() { return ThePaths().DataDir() / "verify"; }
fs::path ArchivePath() { return ThePaths().DataDir() / kArchiveName; }

void RemoveFilesIn(const fs::path& folder) {
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) return;
    std::vector<fs::path> doomed;
    for (const fs::directory_entry& entry : it) {
        std::error_code ignored;
        if (!entry.is_directory(ignored) || entry.is_symlink(ignored)) doomed.push_back(entry.path());
    }
    for (const fs::path& path : doomed) {
        std::error_code ignored;
        fs::remove(path, ignored);
    }
}

std::optional<FileState> StateOf(const fs::path& file) {
    struct stat info;
    if (::stat(file.c_str(), &info) != 0) return std::nullopt;
    return StateOfOpen(info);
}

bool WriteArchive(const std::vector<ArchiveEntry>& entries, const fs::path& archive, std::string& error,
                  fs::path* changed) {
    // libzip writes a file of its own and renames it; the archive it makes
    // then replaces the old one as every file of the program is replaced
    // (a link followed, other names, owner, group and mode kept).
    AtomicFileWriter file;
    if (!file.Open(archive, &error)) return false;
    const fs::path staged = file.StagingPath();
    int code = 0;
    ZipPtr zip(zip_open(staged.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!zip) {
        error = ZipErrorText(code);
        return false;
    }
    // The sources live until the archive is closed; a checked one tells
    // whether its file stayed as it was checked while it was read.
    std::vector<std::unique_ptr<CheckedSource>> checkedSources;
    std::uint64_t total = 0;
    for (const ArchiveEntry& entry : entries) {
        zip_source_t* source = nullptr;
        if (entry.bytes) {
            source = zip_source_buffer(zip.get(), entry.bytes->data(), entry.bytes->size(), 0);
        } else if (entry.checked) {
            checkedSources.push_back(
                std::make_unique<CheckedSource>(entry.source, *entry.checked, entry.signedBytes.get()));
            source = zip_source_function(zip.get(), CheckedSourceCall, checkedSources.back().get());
            total += entry.checked->size;
        } else {
            source = zip_source_file(zip.get(), entry.source.c_str(), 0, -1);
        }
        if (!source) {
            error = zip_strerror(zip.get());
            return false;
        }
        const std::string& name = entry.name;
        const zip_int64_t index = zip_file_add(zip.get(), name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            error = zip_strerror(zip.get());
            return false;
        }
        // Bytes from memory keep the time of the file they were read from.
        if (entry.bytes && entry.checked &&
            zip_file_set_mtime(zip.get(), static_cast<zip_uint64_t>(index),
                               static_cast<time_t>(entry.checked->modified / 1000000000), 0) != 0) {
            error = zip_strerror(zip.get());
            return false;
        }
        if (entry.worthDeflating ? *entry.worthDeflating : WorthDeflating(entry.source))
            zip_set_file_compression(zip.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
        else
            zip_set_file_compression(zip.get(), static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    PackProgress progress(total);
    zip_register_progress_callback_with_state(zip.get(), 0.005, PackProgress::Call, nullptr, &progress);
    if (zip_close(zip.get()) != 0) {
        error = zip_strerror(zip.get());
        for (const auto& source : checkedSources)
            if (source->differs) {
                error = Format("%s changed while it was packed", PathText(source->file).c_str());
                if (changed) *changed = source->file;
                break;
            }
        return false;  // the ZipPtr discards it
    }
    (void)zip.release();
    return file.CommitFrom(staged, &error);
}

bool IsSafeEntryName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    if (name.find('\0') != std::string_view::npos) return false;
    // A folder entry ends in "/"; its parts are checked alike.
    if (name.back() == '/') name.remove_suffix(1);
    size_t from = 0;
    while (from <= name.size()) {
        const size_t slash = std::min(name.find('/', from), name.size());
        const std::string_view part = name.substr(from, slash - from);
        if (part.empty() || part == "." || part == "..") return false;
        from = slash + 1;
    }
    return true;
}

namespace {

// True when `path` lies inside `root` once links and ".." are resolved.
bool LiesUnder(const fs::path& path, const fs::path& root) {
    std::error_code error;
    const fs::path real = fs::weakly_canonical(path, error);
    if (error) return false;
    const fs::path realRoot = fs::weakly_canonical(root, error);
    if (error) return false;
    auto r = realRoot.begin();
    auto p = real.begin();
    for (; r != realRoot.end(); ++r, ++p)
        if (p == real.end() || *p != *r) return false;
    return p != real.end();
}

enum class EntryKind { kFile, kFolder, kOther };

EntryKind KindOfEntry(zip_t* zip, zip_uint64_t index, std::string_view name) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    const bool folderName = !name.empty() && name.back() == '/';
    if (zip_file_get_external_attributes(zip, index, 0, &system, &attributes) == 0 &&
        system == ZIP_OPSYS_UNIX) {
        const mode_t mode = static_cast<mode_t>(attributes >> 16);
        if ((mode & S_IFMT) != 0) {
            if (S_ISREG(mode)) return folderName ? EntryKind::kOther : EntryKind::kFile;
            if (S_ISDIR(mode)) return folderName ? EntryKind::kFolder : EntryKind::kOther;
            return EntryKind::kOther;
        }
    }
    return folderName ? EntryKind::kFolder : EntryKind::kFile;
}

// Streams the entry into `target` (written whole under a temporary name,
// then renamed), reading no more than its recorded size.
bool ExtractEntry(zip_t* zip, zip_uint64_t index, zip_uint64_t size, const fs::path& target) {
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen_index(zip, index, 0), zip_fclose);
    if (!file) return false;
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    if (error) return false;
    const fs::path temporary = target.parent_path() / ("." + target.filename().string() + ".part");
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(temporary.c_str(), "wb"), std::fclose);
    if (!out) return false;
    std::string buffer(1 << 16, '\0');
    zip_uint64_t done = 0;
    bool written = true;
    for (;;) {
        const zip_int64_t n = zip_fread(file.get(), buffer.data(), buffer.size());
        if (n < 0) {
            written = false;
            break;
        }
        if (n == 0) break;
        done += static_cast<zip_uint64_t>(n);
        if (done > size || std::fwrite(buffer.data(), 1, static_cast<size_t>(n), out.get()) != static_cast<size_t>(n)) {
            written = false;
            break;
        }
    }
    if (std::fclose(out.release()) != 0) written = false;
    if (written) fs::rename(temporary, target, error);
    if (!written || error) {
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

// Why an entry of `size` bytes, `compressed` in the archive, is not
// unpacked when `total` bytes were unpacked before it; empty when it is.
std::string UnpackRefusal(zip_uint64_t size, zip_uint64_t compressed, zip_uint64_t total) {
    if (size > kMaxUnpackedBytes || total > kMaxUnpackedBytes - size)
        return Format(" (%llu bytes: more than the %llu bytes an archive may unpack to)",
                      static_cast<unsigned long long>(size), static_cast<unsigned long long>(kMaxUnpackedBytes));
    if (size > kRatioCheckedFrom && size / kMaxCompressionRatio > compressed)
        return Format(" (%llu bytes packed in %llu: compressed more than %llu to 1)",
                      static_cast<unsigned long long>(size), static_cast<unsigned long long>(compressed),
                      static_cast<unsigned long long>(kMaxCompressionRatio));
    return {};
}

}  // namespace

Extraction ExtractArchive(const fs::path& archive, const fs::path& into) {
    Extraction result;
    int code = 0;
    ZipPtr zip(zip_open(archive.c_str(), ZIP_RDONLY, &code));
    if (!zip) {
        result.error = ZipErrorText(code);
        return result;
    }
    result.opened = true;
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    zip_uint64_t unpacked = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* raw = zip_get_name(zip.get(), index, 0);
        const std::string name = raw ? raw : "";
        const EntryKind kind = KindOfEntry(zip.get(), index, name);
        const fs::path target = into / fs::path(name);
        if (!IsSafeEntryName(name) || kind == EntryKind::kOther || !LiesUnder(target, into)) {
            result.refused.push_back(name);
            continue;
        }
        if (kind == EntryKind::kFolder) {
            std::error_code ignored;
            fs::create_directories(target, ignored);
            continue;
        }
        // The sizes the archive records are checked before anything is
        // written; the extraction reads no more than they say.
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(zip.get(), index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0 ||
            (stat.valid & ZIP_STAT_COMP_SIZE) == 0) {
            result.refused.push_back(name);
            continue;
        }
        const std::string refusal = UnpackRefusal(stat.size, stat.comp_size, unpacked);
        if (!refusal.empty()) {
            result.refused.push_back(name + refusal);
            continue;
        }
        unpacked += stat.size;
        if (!ExtractEntry(zip.get(), index, stat.size, target)) result.refused.push_back(name);
    }
    return result;
}

}  // namespace signpack

namespace {

// Earlier archives under another spelling of the name ("signedfiles.ZIP").
void RemoveOtherSpellingsOfArchive(const fs::path& data) {
    std::error_code ignored;
    std::error_code error;
    std::vector<fs::path> doomed;
    for (fs::directory_iterator it(data, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (name == kArchiveName && it->path().filename() != kArchiveName && !it->is_directory(ignored))
            doomed.push_back(it->path());
    }
    for (const fs::path& path : doomed) fs::remove(path, ignored);
}

}  // namespace

void PreparePackFolders() {
    const fs::path data = ThePaths().DataDir();
    std::error_code ignored;
    fs::create_directories(data, ignored);
    // The archive an earlier Pack And Go left stays until a new one has
    // been written in its place.
    fs::create_directories(signpack::SignFolder(), ignored);
    signpack::RemoveFilesIn(signpack::SignFolder());
}

namespace {

// One signed file as it goes into the pack: a PDF, or a signature with the
// file it signs, kept together under one folder of the archive.
struct PackUnit {
    fs::path folder;  // where the listed file is
    std::vector<std::pair<std::string, fs::path>> files;  // name in the pack, source
    std::string place;  // the folder in the archive under vlxdata/sign ("" for none)
};

// The last `depth` parts of a folder, "/"-separated; empty when it has
// fewer parts, or a part no archive name may hold.
std::string FolderTail(const fs::path& folder, size_t depth) {
    std::vector<std::string> parts;
    for (const fs::path& part : folder.relative_path()) parts.push_back(part.string());
    if (parts.size() < depth) return {};
    std::string tail;
    for (size_t i = parts.size() - depth; i < parts.size(); ++i) tail += (tail.empty() ? "" : "/") + parts[i];
    return signpack::IsSafeEntryName(tail) ? tail : std::string();
}

// Why a signed file no longer holds (its signature alone, as the receiver
// will check it first); empty when it does.
// A signature's bytes are read once and verified as read, so that the
// archive takes those very bytes; `vouched` gets what the signature vouches
// for, to check the bytes of the file it signs as they are packed.
std::string NoLongerVerifies(const std::string& path, const std::string& content, std::string& signature,
                             std::shared_ptr<const SignedBytes>& vouched) {
    std::unique_ptr<SignatureVerifier> verifier = SignatureVerifier::Create();
    if (!verifier) return "CoCreateInstance Failed.";
    bool verified = false;
    if (IsPdfFileName(path)) {
        int isSigned = 0;
        verified = verifier->VerifySignedPdf(path, isSigned) == 0;
    } else if (!ReadFile(FsPath(path), signature)) {
        return Format(kStatusCannotRead, path.c_str());
    } else {
        verified = verifier->VerifySignatureBytes(signature, path, content);
    }
    if (!verified) return verifier->GetStatus();
    if (std::optional<SignedBytes> bytes = verifier->GetSignedBytes())
        vouched = std::make_shared<const SignedBytes>(std::move(*bytes));
    return {};
}

}  // namespace

int16_t PackAndGo(const std::vector<std::string>& signedNames) {
    const fs::path sign = signpack::SignFolder();
    std::error_code ignored;
    fs::create_directories(sign, ignored);
    // Each file goes into the archive straight from where it is, under
    // "vlxdata/sign/" and its name. A signature goes only with the file it
    // signs, and a pair only while it still verifies: a name whose file,
    // or whose signed content, is missing or changed is left out and named.
    std::vector<PackUnit> units;
    std::vector<std::string> leftOut;
    std::set<fs::path> seen;
    // The listed files in order: each one found (with its content) waits
    // for its verification; the others carry why they are left out.
    struct Listed {
        std::string name;
        std::string path;
        std::string content;  // the file a signature signs ("" for a PDF)
        std::string why;      // why it is left out; empty while it may go
        bool check = false;   // its signature is to be verified
        std::vector<std::pair<fs::path, bool>> worthDeflating;  // of its files, once it verifies
        // Its files as they were verified: the archive takes their bytes
        // only while they stay so.
        std::vector<std::pair<fs::path, signpack::FileState>> states;
        std::shared_ptr<const std::string> signature;   // a .p7s's bytes, as verified
        std::shared_ptr<const SignedBytes> vouched;     // what its signature vouches for
    };
    std::vector<Listed> listed;
    for (const std::string& path : signedNames) {
        Listed item{PackNameOf(path), path, {}, {}, false, {}, {}, nullptr, nullptr};
        const fs::path source = FsPath(path);
        if (!seen.insert(source.lexically_normal()).second) continue;  // listed twice
        if (!FileExists(source)) {
            item.why = Format("%s (not found)", item.name.c_str());
        } else {
            item.content = IsPdfFileName(item.name) ? std::string() : WithoutSignatureSuffix(path);
            if (!IsPdfFileName(item.name) && !FileExists(FsPath(item.content)))
                item.why = Format("%s (the file it signs, %s, is not found)", item.name.c_str(),
                                  PackNameOf(item.content).c_str());
            else
                item.check = true;
        }
        listed.push_back(std::move(item));
    }
    // Verifying is hashing every byte of the files: the pairs are shared
    // out among a few threads, each pair checked whole by one of them,
    // which also judges whether its files are worth deflating. What is
    // left out is still named in the order it was listed.
    std::vector<std::string> verdicts(listed.size());
    band_pool::Run(static_cast<int>(listed.size()), [&](int i) {
        Listed& item = listed[static_cast<size_t>(i)];
        if (!item.check) return;
        std::string& why = verdicts[static_cast<size_t>(i)];
        // The files' states are taken before and after they are verified:
        // a file written to meanwhile is named, never packed as verified.
        std::vector<std::optional<signpack::FileState>> before;
        for (const std::string& file : {item.path, item.content})
            if (!file.empty()) before.push_back(signpack::StateOf(FsPath(file)));
        std::string signature;
        why = NoLongerVerifies(item.path, item.content, signature, item.vouched);
        if (!IsPdfFileName(item.name)) item.signature = std::make_shared<const std::string>(std::move(signature));
        if (!why.empty()) return;
        size_t at = 0;
        for (const std::string& file : {item.path, item.content}) {
            if (file.empty()) continue;
            const std::optional<signpack::FileState> after = signpack::StateOf(FsPath(file));
            if (!before[at] || !after || *before[at] != *after) {
                why = Format("%s changed while it was verified", PackNameOf(file).c_str());
                return;
            }
            item.states.emplace_back(FsPath(file), *after);
            ++at;
        }
        for (const std::string& file : {item.path, item.content})
            if (!file.empty()) item.worthDeflating.emplace_back(FsPath(file), WorthDeflating(FsPath(file)));
    });
    std::map<fs::path, bool> worthDeflating;
    std::map<fs::path, signpack::FileState> verifiedStates;
    std::map<fs::path, std::shared_ptr<const std::string>> verifiedBytes;
    std::map<fs::path, std::shared_ptr<const SignedBytes>> vouchedBytes;
    for (size_t i = 0; i < listed.size(); ++i) {
        const Listed& item = listed[i];
        worthDeflating.insert(item.worthDeflating.begin(), item.worthDeflating.end());
        verifiedStates.insert(item.states.begin(), item.states.end());
        if (!item.check || !verdicts[i].empty()) continue;
        if (item.signature) verifiedBytes.emplace(FsPath(item.path), item.signature);
        if (item.vouched) vouchedBytes.emplace(FsPath(item.content.empty() ? item.path : item.content), item.vouched);
    }
    for (size_t i = 0; i < listed.size(); ++i) {
        const Listed& item = listed[i];
        if (!item.check) {
            leftOut.push_back(item.why);
            continue;
        }
        const std::string& why = verdicts[i];
        const std::string& name = item.name;
        if (!why.empty()) {
            leftOut.push_back(IsPdfFileName(name)
                                  ? Format("%s (its signature no longer verifies: %s)", name.c_str(), why.c_str())
                                  : Format("%s (it no longer verifies with %s: %s)", name.c_str(),
                                           PackNameOf(item.content).c_str(), why.c_str()));
            continue;
        }
        const fs::path source = FsPath(item.path);
        PackUnit unit;
        unit.folder = source.parent_path();
        unit.files.emplace_back(FsPath(name).string(), source);
        if (!item.content.empty())
            unit.files.emplace_back(FsPath(WithoutSignatureSuffix(name)).string(), FsPath(item.content));
        units.push_back(std::move(unit));
    }
    // Files of one name from different folders each go under their
    // folder's name (as many of its parts as tell them apart); the others
    // lie in vlxdata/sign itself, as the receiver expects. Names are told
    // apart as a Windows receiver tells them, letter case aside: it
    // unpacks "Plan.tif" and "plan.tif" into one file.
    auto entryOf = [](const PackUnit& unit, const std::string& name) {
        return signpack::kEntryFolder + (unit.place.empty() ? std::string() : unit.place + "/") + name;
    };
    auto folded = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    };
    auto keyOf = [&](const PackUnit& unit, const std::string& name) { return folded(entryOf(unit, name)); };
    // The folders a unit's files lie in, each as a key: a file of another
    // unit may not take one's name (no archive holds "x" as a file and as
    // a folder).
    auto foldersOf = [&](const PackUnit& unit) {
        std::vector<std::string> folders;
        if (unit.place.empty()) return folders;
        const std::string path = folded(signpack::kEntryFolder + unit.place);
        const size_t from = std::string(signpack::kEntryFolder).size();
        for (size_t slash = path.find('/', from);; slash = path.find('/', slash + 1)) {
            folders.push_back(path.substr(0, slash));
            if (slash == std::string::npos) break;
        }
        return folders;
    };
    for (bool settled = false; !settled;) {
        settled = true;
        for (PackUnit& unit : units) unit.place.clear();
        for (size_t depth = 1;; ++depth) {
            std::map<std::string, int> count;
            std::set<std::string> folders;
            for (const PackUnit& unit : units) {
                for (const auto& file : unit.files) ++count[keyOf(unit, file.first)];
                for (const std::string& folder : foldersOf(unit)) folders.insert(folder);
            }
            auto clashes = [&](const PackUnit& unit) {
                const std::vector<std::string> own = foldersOf(unit);
                return std::any_of(unit.files.begin(), unit.files.end(),
                                   [&](const auto& file) {
                                       const std::string key = keyOf(unit, file.first);
                                       return count[key] > 1 || folders.count(key) > 0;
                                   }) ||
                       std::any_of(own.begin(), own.end(), [&](const std::string& folder) { return count.count(folder) > 0; });
            };
            bool clash = false;
            bool placed = false;
            for (PackUnit& unit : units) {
                if (!clashes(unit)) continue;
                clash = true;
                const std::string tail = FolderTail(unit.folder, depth);
                if (!tail.empty()) {
                    unit.place = tail;
                    placed = true;
                }
            }
            if (!clash) break;
            if (placed) continue;
            // Names no folder tells apart: the later ones are left out,
            // named, and the others placed again without them.
            std::set<std::string> takenFiles;
            std::set<std::string> takenFolders;
            std::vector<PackUnit> kept;
            for (PackUnit& unit : units) {
                const std::vector<std::string> own = foldersOf(unit);
                const bool taken =
                    std::any_of(unit.files.begin(), unit.files.end(),
                                [&](const auto& file) {
                                    const std::string key = keyOf(unit, file.first);
                                    return takenFiles.count(key) > 0 || takenFolders.count(key) > 0;
                                }) ||
                    std::any_of(own.begin(), own.end(), [&](const std::string& folder) { return takenFiles.count(folder) > 0; });
                if (taken) {
                    leftOut.push_back(Format("%s (another file of its name is in the pack)",
                                             PathText(unit.files.front().second).c_str()));
                    continue;
                }
                for (const auto& file : unit.files) takenFiles.insert(keyOf(unit, file.first));
                takenFolders.insert(own.begin(), own.end());
                kept.push_back(std::move(unit));
            }
            // Each pass leaves one out at least; were none left, the pack
            // stands as it is.
            settled = kept.size() == units.size();
            units = std::move(kept);
            break;
        }
    }
    std::vector<signpack::ArchiveEntry> entries;
    for (const PackUnit& unit : units)
        for (const auto& [name, source] : unit.files) {
            const auto judged = worthDeflating.find(source);
            const auto state = verifiedStates.find(source);
            const auto vouched = vouchedBytes.find(source);
            const auto bytes = verifiedBytes.find(source);
            entries.push_back({source, entryOf(unit, name),
                               judged == worthDeflating.end() ? std::nullopt : std::optional<bool>(judged->second),
                               state == verifiedStates.end() ? std::nullopt
                                                             : std::optional<signpack::FileState>(state->second),
                               vouched == vouchedBytes.end() ? nullptr : vouched->second,
                               bytes == verifiedBytes.end() ? nullptr : bytes->second});
        }
    std::sort(entries.begin(), entries.end(),
              [](const signpack::ArchiveEntry& a, const signpack::ArchiveEntry& b) { return a.name < b.name; });
    const fs::path archive = signpack::ArchivePath();
    const std::string base = PathText(archive.parent_path() / "signedfiles");
    // A file changed after it was verified stops the archive; its pair is
    // then left out, named, and the archive written again without it.
    std::string error;
    bool written = false;
    while (!entries.empty()) {
        fs::path changed;
        written = signpack::WriteArchive(entries, archive, error, &changed);
        if (written || changed.empty()) break;
        auto holds = [&](const PackUnit& unit) {
            return std::any_of(unit.files.begin(), unit.files.end(),
                               [&](const auto& file) { return file.second == changed; });
        };
        std::set<std::string> dropped;
        for (const PackUnit& unit : units)
            if (holds(unit)) {
                leftOut.push_back(Format("%s (%s changed after it was verified)",
                                         PathText(unit.files.front().second).c_str(), PackNameOf(PathText(changed)).c_str()));
                for (const auto& file : unit.files) dropped.insert(entryOf(unit, file.first));
            }
        units.erase(std::remove_if(units.begin(), units.end(), holds), units.end());
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [&](const signpack::ArchiveEntry& entry) {
                                         return entry.source == changed || dropped.count(entry.name) > 0;
                                     }),
                      entries.end());
    }
    std::string leftOutNames;
    for (const std::string& name : leftOut) leftOutNames += "\n" + name;
    if (entries.empty()) {
        signpack::RemoveFilesIn(sign);
        PackMessage(Format("No signed file was zip to %s.zip; these were left out:", base.c_str()) + leftOutNames,
                    "Warning");
        return 0;
    }
    signpack::RemoveFilesIn(sign);
    if (!written) {
        PackMessage(Format("The file %s.zip could not be written !", base.c_str()) + "\n" + error, "Warning");
        return 0;
    }
    RemoveOtherSpellingsOfArchive(archive.parent_path());
    if (!leftOut.empty()) {
        PackMessage(Format("The signed files have been zip to %s.zip, except these, which were left out:",
                           base.c_str()) +
                        leftOutNames,
                    "Warning");
        return 0;
    }
    PackMessage(Format("All the signed files have been zip to %s.zip", base.c_str()), "Info");
    return 1;
}

std::vector<std::string> UnpackForVerifying(const std::string& archive) {
    std::vector<std::string> listed;
    const fs::path verify = signpack::VerifyFolder();
    const fs::path sign = verify / "vlxdata" / "sign";
    signpack::RemoveFilesIn(sign);
    // The folders an earlier archive's files of one name came in.
    {
        std::error_code error;
        std::vector<fs::path> folders;
        for (fs::directory_iterator it(sign, error), end; !error && it != end; it.increment(error)) {
            std::error_code kind;
            if (it->is_directory(kind) && !it->is_symlink(kind)) folders.push_back(it->path());
        }
        for (const fs::path& folder : folders) fs::remove_all(folder, error);
    }
    signpack::RemoveFilesIn(verify / "vlxdata");
    signpack::RemoveFilesIn(verify);
    std::error_code ignored;
    fs::create_directories(verify, ignored);

    const signpack::Extraction extraction = signpack::ExtractArchive(FsPath(archive), verify);
    if (!extraction.opened) {
        PackMessage(Format(kStatusCannotRead, archive.c_str()) + "\n" + extraction.error, "Warning");
        return listed;
    }
    if (!extraction.refused.empty()) {
        std::string names;
        for (const std::string& name : extraction.refused) names += (names.empty() ? "" : ", ") + name;
        PackMessage(Format("Entries of %s were not extracted: %s", archive.c_str(), names.c_str()), "Warning");
    }
    if (Messages().AskYesNo("Extract the Zip File ? ", "Ask") != kYes) return listed;

    std::error_code error;
    const std::vector<fs::path> files = FilesIn(sign, error);
    if (error) {
        PackMessage(Format("error %d", error.value()), "Error");
        return listed;
    }
    auto list = [&](const fs::path& file) {
        const std::optional<std::string> core = CorePath(file);
        if (!core) return;
        const std::string name = PackNameOf(*core);
        for (const char* extension : {".pdf", ".p7m", ".p7s"})
            if (NameHolds(name, extension)) listed.push_back(*core);
    };
    for (const fs::path& file : files) {
        const fs::path copy = verify / file.filename();
        std::error_code copyError;
        fs::copy_file(file, copy, fs::copy_options::overwrite_existing, copyError);
        list(copy);
    }
    // Files of one name from different folders came under their folders'
    // names: they are verified where they lie, each beside its own content.
    std::vector<fs::path> nested;
    for (fs::recursive_directory_iterator it(sign, error), end; !error && it != end; it.increment(error)) {
        std::error_code kind;
        if (it.depth() > 0 && it->is_regular_file(kind) && !it->is_symlink(kind)) nested.push_back(it->path());
    }
    std::sort(nested.begin(), nested.end());
    for (const fs::path& file : nested) list(file);
    return listed;
}
