#include "platform/FileSystem.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <mutex>
#include <random>
#include <set>
#include <system_error>

#include "platform/NoReplace.h"
#include "platform/Paths.h"
#include "platform/Services.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kBufferSize = 64 * 1024;

std::atomic<FileOps*> g_fileOps{nullptr};

FileOps& Ops() {
    static FileOps posix;
    FileOps* ops = g_fileOps.load();
    return ops ? *ops : posix;
}

std::string ErrnoText(int err) { return std::generic_category().message(err); }

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

bool SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

// Writes all of `size` bytes, going on after short writes and interrupted
// calls. Answers 0 or the errno of the failure.
int WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t written = Ops().Write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (written == 0) return EIO;  // no progress: give up rather than spin
        data += written;
        size -= static_cast<size_t>(written);
    }
    return 0;
}

int FsyncRetrying(int fd) {
    while (Ops().Fsync(fd) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

// Reads up to `size` bytes; -1 with errno on failure.
ssize_t ReadSome(int fd, char* data, size_t size) {
    for (;;) {
        ssize_t got = ::read(fd, data, size);
        if (got >= 0 || errno != EINTR) return got;
    }
}

// The rename is durable only once the folder itself is on disk. Some file
// systems refuse fsync on a folder; the new file is in place by now, so that
// is no reason to report failure.
void SyncFolder(const fs::path& file) {
    fs::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Temporary files of a save are named "." + the target's name (cut short
// of the name-length limit) + ".tmp-" + kSuffixLength of kSuffixChars.
constexpr char kSuffixChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t kSuffixLength = 8;

std::string TempPrefix(const fs::path& target) {
    std::string base = target.filename().string();
    if (base.size() > 200) base.resize(200);
    return "." + base + ".tmp-";
}

std::string RandomSuffix() {
    thread_local std::mt19937_64 generator{std::random_device{}() ^
                                           (static_cast<uint64_t>(::getpid()) << 32)};
    std::string suffix;
    for (size_t i = 0; i < kSuffixLength; ++i)
        suffix += kSuffixChars[generator() % (sizeof(kSuffixChars) - 1)];
    return suffix;
}

// 0 when files may be made in `folder`, else the errno of the refusal. The
// permission check goes through the seam, so tests can refuse a folder.
int FolderRefusesNewFiles(const fs::path& folder) {
    const fs::path checked = folder.empty() ? fs::path(".") : folder;
    if (Ops().Access(checked.c_str(), W_OK | X_OK) != 0) return errno != 0 ? errno : EACCES;
    return 0;
}

// Links followed before a save gives up: the limit the system itself uses.
constexpr int kMaxLinkHops = 40;

// The file a save replaces: the end of a chain of links, also when that
// end is missing (a dangling link makes its target, it is not replaced by a
// plain file). Empty after too many links (a loop).
fs::path ReplacedFile(const fs::path& target) {
    fs::path current = target;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat info;
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
        std::error_code ec;
        const fs::path next = fs::read_symlink(current, ec);
        if (ec) return current;
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    return {};
}

class FdCloser {
public:
    explicit FdCloser(int fd) : m_fd(fd) {}
    ~FdCloser() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;

private:
    int m_fd;
};

}  // namespace

ssize_t FileOps::Write(int fd, const void* data, size_t size) { return ::write(fd, data, size); }

int FileOps::Fsync(int fd) { return ::fsync(fd); }

int FileOps::Rename(const char* from, const char* to) { return ::rename(from, to); }

int FileOps::Access(const char* path, int mode) { return ::access(path, mode); }

int FileOps::Fchown(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }

int FileOps::Fallocate(int fd, int mode, off_t offset, off_t length) {
    return ::fallocate(fd, mode, offset, length);
}

int FileOps::MoveNoReplace(const char* from, const char* to) { return RenameNoReplace(from, to); }

int FileOps::Ftruncate(int fd, off_t length) { return ::ftruncate(fd, length); }

int FileOps::Unlink(const char* path) { return ::unlink(path); }

int FileOps::Fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }

int MoveNoReplace(const fs::path& from, const fs::path& to) {
    return Ops().MoveNoReplace(from.c_str(), to.c_str());
}

void FailingFileOps::Count() {
    ++calls;
    if (calls == killAtCall) ::raise(SIGKILL);
}

int FailingFileOps::Ftruncate(int fd, off_t length) {
    Count();
    return FileOps::Ftruncate(fd, length);
}

int FailingFileOps::Unlink(const char* path) {
    Count();
    return FileOps::Unlink(path);
}

int FailingFileOps::Fchmod(int fd, mode_t mode) {
    if (chmodErrno != 0) {
        errno = chmodErrno;
        return -1;
    }
    return FileOps::Fchmod(fd, mode);
}

int FailingFileOps::MoveNoReplace(const char* from, const char* to) {
    Count();
    if (noHardLinks) return EPERM;
    return FileOps::MoveNoReplace(from, to);
}

void SetFileOpsForTesting(FileOps* ops) { g_fileOps.store(ops); }

ssize_t FailingFileOps::Write(int fd, const void* data, size_t size) {
    Count();
    ++writeCalls;
    if (writeCalls == failWriteNumber || (failWritesFrom > 0 && writeCalls >= failWritesFrom)) {
        errno = failErrno;
        return -1;
    }
    if (writeCalls == killAtWriteNumber) ::raise(SIGKILL);
    if (writeCalls == interruptWriteNumber) {
        errno = EINTR;
        return -1;
    }
    if (maxWriteBytes > 0 && size > maxWriteBytes) size = maxWriteBytes;
    if (diskRoom >= 0) {
        const off_t at = ::lseek(fd, 0, SEEK_CUR);
        if (at < 0) return -1;
        if (!TakeRoom(fd, at + static_cast<off_t>(size), &size, at)) return -1;
    }
    return FileOps::Write(fd, data, size);
}

bool FailingFileOps::TakeRoom(int fd, off_t end, size_t* size, off_t from) {
    struct stat info;
    if (::fstat(fd, &info) != 0) return false;
    const off_t held = std::max(info.st_size, m_taken.count(info.st_ino) ? m_taken[info.st_ino] : 0);
    if (end <= held) return true;
    const long long needed = end - held;
    if (needed <= diskRoom) {
        diskRoom -= needed;
        m_taken[info.st_ino] = end;
        return true;
    }
    // A write takes what is left, and fails only when nothing is; room
    // taken ahead is all or nothing.
    if (size && diskRoom > 0 && held >= from) {
        *size = static_cast<size_t>(held - from + diskRoom);
        m_taken[info.st_ino] = held + static_cast<off_t>(diskRoom);
        diskRoom = 0;
        return true;
    }
    errno = ENOSPC;
    return false;
}

int FailingFileOps::Fallocate(int fd, int mode, off_t offset, off_t length) {
    Count();
    if (diskRoom >= 0 && !TakeRoom(fd, offset + length, nullptr, offset)) return -1;
    return FileOps::Fallocate(fd, mode, offset, length);
}

int FailingFileOps::Fsync(int fd) {
    Count();
    if (failFlush) {
        errno = EIO;
        return -1;
    }
    return FileOps::Fsync(fd);
}

int FailingFileOps::Rename(const char* from, const char* to) {
    Count();
    if (failRename) {
        errno = EIO;
        return -1;
    }
    return FileOps::Rename(from, to);
}

int FailingFileOps::Fchown(int fd, uid_t owner, gid_t group) {
    if (failChown) {
        errno = EPERM;
        return -1;
    }
    return FileOps::Fchown(fd, owner, group);
}

int FailingFileOps::Access(const char* path, int mode) {
    if (!ownerBitsOnly) return FileOps::Access(path, mode);
    struct stat info;
    if (::stat(path, &info) != 0) return -1;
    const bool refused = ((mode & R_OK) && !(info.st_mode & S_IRUSR)) ||
                         ((mode & W_OK) && !(info.st_mode & S_IWUSR)) ||
                         ((mode & X_OK) && !(info.st_mode & S_IXUSR));
    if (refused) {
        errno = EACCES;
        return -1;
    }
    return 0;
}

// --- AtomicFileWriter ---

namespace {

// The copy of the old bytes an in-place write keeps until it is done:
// named apart from the temporary files, so that the clean-up of those
// never removes the one copy of a file a crash left half written. It
// carries the letters of the temporary file that holds the new bytes, so
// that the two are found together after a crash.
std::string KeptCopyPrefix(const fs::path& target) {
    std::string base = target.filename().string();
    if (base.size() > 200) base.resize(200);
    return "." + base + ".old-";
}

// The record of a replace under way: "." + its first file's name +
// ".rec-" and eight letters. It is written under a temporary name and
// takes this one only when whole (WriteRecord).
std::string RecordPrefix(const fs::path& target) {
    std::string base = target.filename().string();
    if (base.size() > 200) base.resize(200);
    return "." + base + ".rec-";
}

// The letters after the prefix of a temporary or kept file's name.
std::string SuffixOf(const fs::path& made) {
    const std::string name = made.filename().string();
    return name.size() >= kSuffixLength ? name.substr(name.size() - kSuffixLength) : std::string();
}

bool IsSuffix(std::string_view letters) {
    return letters.size() == kSuffixLength &&
           letters.find_first_not_of(kSuffixChars) == std::string_view::npos;
}

int Unlink(const fs::path& path) { return Ops().Unlink(path.c_str()); }

// Makes a new private file beside `target`, named `prefix` and random
// letters; the descriptor (read and write), or -1 with `err` set. The file
// is locked while its descriptor is open: a clean-up of another process
// leaves a file in use alone.
// `beforeMaking` is told each name's letters before a file of that name
// is made.
int MakeTemporaryFile(const fs::path& target, const std::string& prefix, mode_t mode,
                      fs::path& made, int& err,
                      const std::function<void(const std::string&)>& beforeMaking = {}) {
    const fs::path folder = target.parent_path();
    err = EEXIST;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string letters = RandomSuffix();
        if (beforeMaking) beforeMaking(letters);
        fs::path candidate = folder / (prefix + letters);
        int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            (void)::flock(fd, LOCK_EX | LOCK_NB);
            made = candidate;
            return fd;
        }
        if (errno != EEXIST) {
            err = errno;
            return -1;
        }
    }
    return -1;
}

// Copies every byte of `from` (from its start) over `to` (from its start),
// then cuts `to` to that length and flushes it. 0 or the errno.
int CopyOver(int from, int to) {
    if (::lseek(from, 0, SEEK_SET) < 0 || ::lseek(to, 0, SEEK_SET) < 0) return errno;
    std::string chunk(kBufferSize, '\0');
    off_t total = 0;
    for (;;) {
        ssize_t got = ReadSome(from, chunk.data(), chunk.size());
        if (got < 0) return errno;
        if (got == 0) break;
        if (int err = WriteAll(to, chunk.data(), static_cast<size_t>(got)); err != 0) return err;
        total += got;
    }
    if (Ops().Ftruncate(to, total) != 0) return errno;
    return FsyncRetrying(to);
}

// Renames a whole, closed file over `target` and makes that lasting. 0 or
// the errno.
int RenameOver(const fs::path& from, const fs::path& target) {
    if (Ops().Rename(from.c_str(), target.c_str()) != 0) return errno;
    SyncFolder(target);
    return 0;
}

// Takes room on disk for `size` bytes of `fd` without changing its length
// or bytes. 0, or the errno when the disk has no such room; file systems
// that cannot tell are taken at their word.
int ReserveRoom(int fd, off_t size) {
    if (Ops().Fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) == 0) return 0;
    return errno == EOPNOTSUPP || errno == ENOSYS ? 0 : errno;
}

// Gives `fd` the permission bits `mode` unless it has them. A file system
// that cannot keep them (a FAT disk, a share that refuses chmod) is no
// reason to refuse the file: 0 then too.
int SetModeBits(int fd, mode_t mode) {
    struct stat info;
    if (::fstat(fd, &info) == 0 && (info.st_mode & 07777) == (mode & 07777)) return 0;
    if (Ops().Fchmod(fd, mode & 07777) == 0) return 0;
    const int err = errno;
    return err == EPERM || err == ENOTSUP || err == EOPNOTSUPP || err == ENOSYS ? 0 : err;
}

// ---- The record of a replace under way.

// One file of a replace: renamed over (the new file takes the old one's
// place) or written over in place.
struct RecordEntry {
    bool inPlace = false;
    dev_t dev = 0;
    ino_t oldIno = 0;  // the file replaced (0: there was none)
    ino_t newIno = 0;  // the file with the new bytes
    fs::path target;
    fs::path newBytes;
    fs::path kept;  // the old bytes of an in-place write; may be empty
};

constexpr std::string_view kRecordHead = "vlxwin32 replace 1\n";
constexpr std::string_view kRecordEnd = "end\n";

void PutField(std::string& out, const std::string& text) {
    out += std::to_string(text.size());
    out += ':';
    out += text;
    out += '\n';
}

bool TakeField(std::string_view& in, std::string& text) {
    const size_t colon = in.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 12) return false;
    size_t size = 0;
    for (char c : in.substr(0, colon)) {
        if (c < '0' || c > '9') return false;
        size = size * 10 + static_cast<size_t>(c - '0');
    }
    if (in.size() < colon + 1 + size + 1 || in[colon + 1 + size] != '\n') return false;
    text.assign(in.substr(colon + 1, size));
    in.remove_prefix(colon + 1 + size + 1);
    return true;
}

bool TakeNumber(std::string_view& in, unsigned long long& value) {
    std::string text;
    if (!TakeField(in, text) || text.empty()) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned long long>(c - '0');
    }
    return true;
}

// A path as the record holds it: its name alone when it lies in the
// record's folder (so a folder moved or reached by another path still
// finds it), else in full.
std::string RecordedPath(const fs::path& path, const fs::path& folder) {
    std::error_code ec;
    const fs::path full = fs::absolute(path, ec);
    if (!ec && full.parent_path() == folder) return full.filename().string();
    return ec ? path.string() : full.string();
}

fs::path PathFromRecord(const std::string& text, const fs::path& folder) {
    if (text.empty()) return {};
    const fs::path path(text);
    return path.is_absolute() ? path : folder / path;
}

std::string RecordText(const std::vector<RecordEntry>& entries, const fs::path& folder) {
    std::string out(kRecordHead);
    PutField(out, std::to_string(entries.size()));
    for (const RecordEntry& e : entries) {
        PutField(out, e.inPlace ? "1" : "0");
        PutField(out, std::to_string(static_cast<unsigned long long>(e.dev)));
        PutField(out, std::to_string(static_cast<unsigned long long>(e.oldIno)));
        PutField(out, std::to_string(static_cast<unsigned long long>(e.newIno)));
        PutField(out, RecordedPath(e.target, folder));
        PutField(out, RecordedPath(e.newBytes, folder));
        PutField(out, e.kept.empty() ? std::string() : RecordedPath(e.kept, folder));
    }
    out += kRecordEnd;
    return out;
}

std::optional<std::vector<RecordEntry>> ParseRecord(std::string_view in, const fs::path& folder) {
    if (in.substr(0, kRecordHead.size()) != kRecordHead) return std::nullopt;
    in.remove_prefix(kRecordHead.size());
    unsigned long long count = 0;
    if (!TakeNumber(in, count) || count > 1000000) return std::nullopt;
    std::vector<RecordEntry> entries;
    for (unsigned long long i = 0; i < count; ++i) {
        RecordEntry e;
        unsigned long long inPlace = 0, dev = 0, oldIno = 0, newIno = 0;
        std::string target, newBytes, kept;
        if (!TakeNumber(in, inPlace) || !TakeNumber(in, dev) || !TakeNumber(in, oldIno) ||
            !TakeNumber(in, newIno) || !TakeField(in, target) || !TakeField(in, newBytes) ||
            !TakeField(in, kept) || target.empty() || newBytes.empty())
            return std::nullopt;
        e.inPlace = inPlace != 0;
        e.dev = static_cast<dev_t>(dev);
        e.oldIno = static_cast<ino_t>(oldIno);
        e.newIno = static_cast<ino_t>(newIno);
        e.target = PathFromRecord(target, folder);
        e.newBytes = PathFromRecord(newBytes, folder);
        e.kept = PathFromRecord(kept, folder);
        entries.push_back(std::move(e));
    }
    if (in != kRecordEnd) return std::nullopt;
    return entries;
}

// Whether another descriptor holds `path` locked: a writer making it now.
bool InUse(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    const bool used = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return used;
}

// A file written over in place may have names in other folders, while its
// record lies beside the name that wrote it. The user's own folder keeps a
// small pointer to the record for each such file, named by its device and
// inode ("<dev>-<ino>-" and the record's letters), so that the next writer
// or open by any name finds the record. Every pointer is whole and on disk
// before its record takes its name, so a record found by its name is
// found by every name of its files. Once the files the record names are
// gone, each pointer is renamed to "<name>.done" and the record goes, then
// the pointer: one a crash leaves without its record is then known as done
// even after the record's folder has moved, and one with its record still
// tells every name to tidy it.
fs::path ReplaceIndexFolder() {
    const fs::path& config = ThePaths().ConfigDir();
    return config.empty() ? config : config / "replaces";
}

std::string IndexKey(dev_t dev, ino_t ino) {
    return std::to_string(static_cast<unsigned long long>(dev)) + "-" +
           std::to_string(static_cast<unsigned long long>(ino)) + "-";
}

// Whether `path` is a folder (links followed).
bool IsFolder(const fs::path& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Makes the index's folder, this user's alone; false where it cannot be.
bool MakeIndexFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !IsFolder(folder)) return false;
    fs::permissions(folder, fs::perms::owner_all, ec);
    return true;
}

// The one line of a pointer or mark of the index (a path): empty when it
// cannot be read or was cut off before it was whole.
fs::path ReadIndexLine(const fs::path& file) {
    std::string text;
    if (!ReadFile(file, text) || text.empty() || text.back() != '\n') return {};
    text.pop_back();
    return text;
}

// A pointer is written under this name after its own and renamed when
// whole.
constexpr std::string_view kPointerPartial = ".new";

std::vector<fs::path> IndexPointers(const std::vector<RecordEntry>& entries, const fs::path& record) {
    std::vector<fs::path> pointers;
    const fs::path folder = ReplaceIndexFolder();
    const std::string name = record.filename().string();
    if (folder.empty() || name.size() < kSuffixLength) return pointers;
    const std::string letters = name.substr(name.size() - kSuffixLength);
    for (const RecordEntry& e : entries)
        if (e.inPlace && e.oldIno != 0) pointers.push_back(folder / (IndexKey(e.dev, e.oldIno) + letters));
    return pointers;
}

// Puts a pointer to `record` in the index for each file it writes over in
// place, on disk before the record takes its name (and so before any file
// is touched). 0, or the error that stops the replace (a full disk:
// nothing is touched then). Where the user's own folder cannot be made or
// written at all the replace goes on without the pointers: only the finding
// by a name in another folder is lost.
int IndexRecord(const std::vector<RecordEntry>& entries, const fs::path& record) {
    const std::vector<fs::path> pointers = IndexPointers(entries, record);
    if (pointers.empty()) return 0;
    std::error_code ec;
    const fs::path full = fs::absolute(record, ec);
    const std::string text = (ec ? record : full).string() + "\n";
    if (!MakeIndexFolder(pointers.front().parent_path())) return 0;
    std::vector<fs::path> made;
    int err = 0;
    for (const fs::path& pointer : pointers) {
        // Locked while it is written: the tidying of another process
        // leaves it alone. It may have taken it in the moment between its
        // making and its lock: then it is written again.
        const fs::path partial = pointer.string() + std::string(kPointerPartial);
        for (int tries = 0; tries < 5; ++tries) {
            const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (fd < 0) {
                err = errno;
                break;
            }
            (void)::flock(fd, LOCK_EX | LOCK_NB);
            err = WriteAll(fd, text.data(), text.size());
            if (err == 0) err = FsyncRetrying(fd);
            // (Not through the seam: a renaming made to fail there is the
            // writer's own, and this one is atomic.)
            if (err == 0 && ::rename(partial.c_str(), pointer.c_str()) != 0) err = errno;
            ::close(fd);
            if (err != ENOENT) break;
        }
        if (err != 0) {
            Unlink(partial);
            break;
        }
        made.push_back(pointer);
    }
    if (err != 0) {
        for (const fs::path& pointer : made) Unlink(pointer);
        // A folder this user cannot write in (read-only, another account's,
        // on a disk mounted read-only) is one that cannot be used at all.
        return err == EACCES || err == EPERM || err == EROFS ? 0 : err;
    }
    SyncFolder(pointers.front());
    return 0;
}

// A pointer whose replace is done, its record about to go (see above).
constexpr std::string_view kPointerDone = ".done";

void UnindexRecord(const std::vector<RecordEntry>& entries, const fs::path& record) {
    for (const fs::path& pointer : IndexPointers(entries, record)) {
        Unlink(pointer);
        // (Not through the seam: a crash here is one at the next call.)
        ::unlink((pointer.string() + std::string(kPointerDone)).c_str());
    }
}

// Marks the pointers of `record` done: the files it names are gone, and it
// goes next (then UnindexRecord). Plain renames: the one that fails leaves
// its pointer as it was, which is then removed after the record.
void RetireIndexPointers(const std::vector<RecordEntry>& entries, const fs::path& record) {
    for (const fs::path& pointer : IndexPointers(entries, record))
        (void)::rename(pointer.c_str(), (pointer.string() + std::string(kPointerDone)).c_str());
}

// A writer over a file with names in other folders leaves a mark in the
// index before it makes its first file beside its target, naming that
// target ("<dev>-<ino>-" and its temporary file's letters, then ".w"):
// killed before its record was made, its files are then found and removed
// by the next open or writer through any name of the file, not only
// through the one that wrote them. The mark is locked while the temporary
// file is being made (and that file while its writer lives).
constexpr std::string_view kWriterMark = ".w";

// The mark for a writer of `target` (known by `dev` and `ino`) whose
// temporary file takes `letters`, locked: its descriptor, or -1 where the
// index cannot be written (nothing but the tidying by other names is
// lost).
int MarkWriter(dev_t dev, ino_t ino, const fs::path& target, const std::string& letters, fs::path& mark) {
    const fs::path folder = ReplaceIndexFolder();
    std::error_code ec;
    const fs::path full = fs::absolute(target, ec);
    if (folder.empty() || ec || !MakeIndexFolder(folder)) return -1;
    mark = folder / (IndexKey(dev, ino) + letters + std::string(kWriterMark));
    const int fd = ::open(mark.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        mark.clear();
        return -1;
    }
    (void)::flock(fd, LOCK_EX | LOCK_NB);
    // Not through the seam: the mark is no part of the replace.
    const std::string text = full.string() + "\n";
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        ::unlink(mark.c_str());
        ::close(fd);
        mark.clear();
        return -1;
    }
    return fd;
}

// A writer's mark met by the tidying: while the writer lives it is left;
// once it was killed, what it left beside its target goes (a replace it
// recorded keeps its files for its finishing) and so does the mark.
void TidyWriterMark(const fs::path& mark, const std::string& letters) {
    if (InUse(mark)) return;
    if (const fs::path target = ReadIndexLine(mark); target.is_absolute()) {
        if (InUse(target.parent_path() / (TempPrefix(target) + letters))) return;
        if (IsFolder(target.parent_path())) RemoveStaleTemporaryFiles(target);
    }
    Unlink(mark);
}

std::optional<std::vector<RecordEntry>> ReadRecord(const fs::path& path);

// Whether the record at `record` (a plain file on the device of `info`)
// lists a write in place over the file of `info` through a name that is
// still one of that file's. A copy of the moved folder holds a copy of the
// record beside a copy of the file, and a record someone put beside a file
// of his own may name the file's inode: neither is the file's.
bool RecordWritesOver(const fs::path& record, const struct stat& info) {
    struct stat found;
    if (::lstat(record.c_str(), &found) != 0 || !S_ISREG(found.st_mode) || found.st_dev != info.st_dev)
        return false;
    const std::optional<std::vector<RecordEntry>> entries = ReadRecord(record);
    return entries && std::any_of(entries->begin(), entries->end(), [&](const RecordEntry& e) {
               struct stat target;
               return e.inPlace && e.dev == info.st_dev && e.oldIno == info.st_ino &&
                      ::lstat(e.target.c_str(), &target) == 0 && S_ISREG(target.st_mode) &&
                      target.st_dev == info.st_dev && target.st_ino == info.st_ino;
           });
}

// A record a pointer names where it no longer is: the folder of the name
// that wrote it has been renamed or moved since (in place, or into a
// sibling folder), with the record in it. Looked for below the nearest
// folder of its old path that is still there, one level beside each
// missing folder: under that folder's other names, with the rest of the
// old path, or the whole missing part moved into one of them. Only plain
// folders on the file's own device, and a bounded number of them.
// `unnamed` is the name of the record's temporary file: found there (made
// by this user, its writer gone), the record never took its name, so its
// writer was killed before it touched any file; `neverNamed` is then set.
fs::path MovedRecord(const fs::path& record, const struct stat& info, const std::string& unnamed,
                     bool& neverNamed) {
    neverNamed = false;
    if (!record.is_absolute()) return {};
    const fs::path name = record.filename();
    // The missing part of the path, from the first folder not there.
    fs::path there = record.parent_path();
    std::vector<fs::path> missing;
    while (!IsFolder(there)) {
        if (there == there.root_path() || there.empty()) return {};
        missing.push_back(there.filename());
        there = there.parent_path();
    }
    // The folder is still there without the record: renamed and another
    // made in its place, or the record removed. Its siblings then.
    if (missing.empty()) {
        missing.push_back(there.filename());
        there = there.parent_path();
    }
    fs::path rest;  // below the first missing folder
    for (auto it = missing.rbegin() + 1; it != missing.rend(); ++it) rest /= *it;
    fs::path whole;  // the whole missing part
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) whole /= *it;
    constexpr int kMostFolders = 4096;
    int looked = 0;
    std::error_code ec;
    for (fs::directory_iterator it(there, ec), end; !ec && it != end && looked < kMostFolders;
         it.increment(ec)) {
        struct stat child;
        if (::lstat(it->path().c_str(), &child) != 0 || !S_ISDIR(child.st_mode) ||
            child.st_dev != info.st_dev)
            continue;
        ++looked;
        for (const fs::path& beside : {it->path() / rest, it->path() / whole}) {
            const fs::path candidate = beside / name;
            if (candidate != record && RecordWritesOver(candidate, info)) return candidate;
            struct stat partial;
            if (!unnamed.empty() && ::lstat((beside / unnamed).c_str(), &partial) == 0 &&
                S_ISREG(partial.st_mode) && partial.st_dev == info.st_dev &&
                partial.st_uid == ::geteuid() && !InUse(beside / unnamed))
                neverNamed = true;
        }
    }
    return {};
}

// The records the index knows for the file of `info`, by any of its names.
// Pointers whose record has gone, or never took its name, are tidied, and
// so are pointers cut off before they were whole; a writer's own, while it
// makes them, are left. A record whose folder has moved is followed where
// it can be found; where it cannot, its pointer is kept and named in
// `lost`: the write it records may have been cut off half-way.
std::vector<fs::path> IndexedRecordsOf(const struct stat& info, std::vector<LostReplace>* lost) {
    std::vector<fs::path> records;
    const fs::path folder = ReplaceIndexFolder();
    if (folder.empty()) return records;
    const std::string key = IndexKey(info.st_dev, info.st_ino);
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() < key.size() + kSuffixLength || name.compare(0, key.size(), key) != 0 ||
            !IsSuffix(std::string_view(name).substr(key.size(), kSuffixLength)))
            continue;
        const std::string_view rest = std::string_view(name).substr(key.size() + kSuffixLength);
        if (rest == kPointerPartial) {
            if (!InUse(it->path())) Unlink(it->path());
            continue;
        }
        if (rest == kWriterMark) {
            TidyWriterMark(it->path(), name.substr(key.size(), kSuffixLength));
            continue;
        }
        if (rest == kPointerDone) {
            // Its replace is done: its record, where it is still there,
            // only has to go (finishing it does that, and drops this).
            const fs::path record = ReadIndexLine(it->path());
            struct stat recordInfo;
            if (!record.empty() && ::lstat(record.c_str(), &recordInfo) == 0)
                records.push_back(record);
            else
                Unlink(it->path());
            continue;
        }
        if (!rest.empty()) continue;
        const fs::path record = ReadIndexLine(it->path());
        if (record.empty()) continue;
        struct stat recordInfo;
        if (::lstat(record.c_str(), &recordInfo) == 0) {
            records.push_back(record);
            continue;
        }
        if (errno != ENOENT) continue;
        // Its record is still being written under its temporary name.
        std::string partial = record.filename().string();
        constexpr std::string_view mark = ".rec-";
        if (partial.size() > mark.size() + kSuffixLength &&
            partial.compare(partial.size() - kSuffixLength - mark.size(), mark.size(), mark) == 0) {
            partial.replace(partial.size() - kSuffixLength - mark.size(), mark.size(), ".tmp-");
            if (InUse(record.parent_path() / partial)) continue;
        } else {
            partial.clear();
        }
        // Named meanwhile.
        if (::lstat(record.c_str(), &recordInfo) == 0) {
            records.push_back(record);
            continue;
        }
        bool neverNamed = false;
        if (const fs::path moved = MovedRecord(record, info, partial, neverNamed); !moved.empty()) {
            records.push_back(moved);
            continue;
        }
        // Its folder is still there: the record went once its replace was
        // done, or never took its name. Else it went with its folder out of
        // reach, unless it is seen there never named.
        if (neverNamed || IsFolder(record.parent_path())) {
            Unlink(it->path());
            continue;
        }
        if (lost) lost->push_back({{}, record, it->path()});
    }
    return records;
}

// Puts the record of `entries` beside `first` and on disk, with its
// pointers in the index, and keeps it open and locked (so no other process
// finishes it meanwhile). It is written under a temporary name (which the
// tidying of a later writer removes once no one holds it) and takes its own
// name only when whole, locked and indexed: a record found by its name is
// always whole, found by any name of its files, and never one whose writer
// has yet to lock it. The descriptor, or -1 with `err`.
int WriteRecord(const std::vector<RecordEntry>& entries, const fs::path& first, bool durable,
                fs::path& record, int& err) {
    fs::path folder = first.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    const fs::path full = fs::absolute(folder, ec);
    const std::string text = RecordText(entries, ec ? folder : full);
    fs::path partial;
    const int fd = MakeTemporaryFile(first, TempPrefix(first), 0600, partial, err);
    if (fd < 0) return -1;
    err = WriteAll(fd, text.data(), text.size());
    if (err == 0 && durable) err = FsyncRetrying(fd);
    record = first.parent_path() / (RecordPrefix(first) + SuffixOf(partial));
    const bool indexed = err == 0 && (err = IndexRecord(entries, record)) == 0;
    if (err == 0) err = MoveNoReplace(partial, record);
    if (err != 0) {
        ::close(fd);
        Unlink(partial);
        if (indexed) UnindexRecord(entries, record);
        record.clear();
        return -1;
    }
    if (durable) SyncFolder(record);
    return fd;
}

// A record is gone once its replace is done. That need not be on disk at
// once: a record found again whose new files are all gone is only tidied.
void DropRecord(int fd, const fs::path& record) {
    if (!record.empty()) Unlink(record);
    if (fd >= 0) ::close(fd);
}

}  // namespace

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

// The index's mark of this writer (see MarkWriter) goes once its files
// beside the target are gone or recorded.
void AtomicFileWriter::DropWriterMark(int markFd) {
    if (!m_mark.empty()) ::unlink(m_mark.c_str());
    m_mark.clear();
    if (markFd >= 0) ::close(markFd);
}

void AtomicFileWriter::Discard() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    DropWriterMark();
    // The copy of the old bytes first: a crash between the two leaves only
    // new bytes without their partner, which the clean-up removes.
    DropKeptCopy();
    if (!m_temp.empty()) Unlink(m_temp);
    m_temp.clear();
    m_buffer.clear();
    m_prepared = false;
}

// An in-place write given up before it touched the file: the copy of the
// old bytes goes, and so does the room taken beyond the file's end.
void AtomicFileWriter::DropKeptCopy() {
    if (!m_kept.empty()) Unlink(m_kept);
    m_kept.clear();
    if (m_reservedFrom < 0) return;
    const int target = ::open(m_target.c_str(), O_RDWR | O_CLOEXEC);
    if (target >= 0) {
        struct stat info;
        // The file's time stays: its bytes have not changed.
        if (::fstat(target, &info) == 0 && info.st_size == m_reservedFrom &&
            ::ftruncate(target, m_reservedFrom) == 0) {
            const struct timespec times[2] = {{0, UTIME_OMIT}, info.st_mtim};
            (void)::futimens(target, times);
        }
        ::close(target);
    }
    m_reservedFrom = -1;
}

void AtomicFileWriter::NoteFailure(const std::string& what, int err) {
    if (!m_error.empty()) return;
    m_reason = what;
    if (err != 0) m_reason += ": " + ErrnoText(err);
    m_error = "Cannot write " + Quoted(m_target) + ": " + m_reason;
}

bool AtomicFileWriter::Fail(const std::string& what, int err) {
    NoteFailure(what, err);
    Discard();
    return false;
}

bool AtomicFileWriter::Open(const fs::path& target, std::string* error) {
    Discard();
    m_error.clear();
    m_reason.clear();
    m_inPlace = false;
    m_prepared = false;
    m_dev = 0;
    m_oldIno = 0;
    m_newIno = 0;
    m_leftForRecovery = false;
    m_finished = {};

    // Replace the file a link points to, not the link.
    m_target = ReplacedFile(target);
    if (m_target.empty()) {
        m_target = target;
        Fail("cannot follow its links", ELOOP);
        return SetError(error, m_error);
    }

    // A replace of this file cut off before is finished first, and what
    // an earlier writer left of its own is tidied.
    m_finished = FinishCutOffReplacesAndTell(m_target);

    struct stat info;
    bool exists = false;
    if (::stat(m_target.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            Fail("not a file", 0);
            return SetError(error, m_error);
        }
        if (Ops().Access(m_target.c_str(), W_OK) != 0) {
            Fail("cannot replace it", errno);
            return SetError(error, m_error);
        }
        exists = true;
        m_dev = info.st_dev;
        m_oldIno = info.st_ino;
    }

    // The temporary file sits beside the target so the rename stays within
    // one file system.
    if (int err = FolderRefusesNewFiles(m_target.parent_path()); err != 0) {
        Fail("cannot make a temporary file", err);
        return SetError(error, m_error);
    }
    // A new file gets 0644 less the umask; an old file's owner and bits are
    // set below, after the file is ours alone.
    int err = 0;
    // A file with other names, maybe in other folders: the index is told
    // of this writer before its first file is made beside the target.
    int markFd = -1;
    const auto markFirst = [&](const std::string& letters) {
        DropWriterMark(markFd);
        markFd = MarkWriter(info.st_dev, info.st_ino, m_target, letters, m_mark);
    };
    m_fd = MakeTemporaryFile(m_target, TempPrefix(m_target), exists ? 0600 : 0644, m_temp, err,
                             exists && info.st_nlink > 1 ? std::function<void(const std::string&)>(markFirst)
                                                         : nullptr);
    // The temporary file, locked while it lives, now stands for the writer.
    if (markFd >= 0) ::close(markFd);
    if (m_fd < 0) {
        Fail("cannot make a temporary file", err);
        return SetError(error, m_error);
    }
    struct stat made;
    if (::fstat(m_fd, &made) != 0) {
        Fail("cannot make a temporary file", errno);
        return SetError(error, m_error);
    }
    m_newIno = made.st_ino;
    if (!exists) {
        m_dev = made.st_dev;
        return true;
    }

    // A renamed new file would take the old one's place under this name
    // only: its other names would keep the old bytes. And a new file that
    // cannot have the old one's owner and group would take away the access
    // colleagues had through them. Such a file is written over in place at
    // Commit; the temporary file then only holds the new bytes until all
    // are there.
    if (info.st_nlink > 1) {
        m_inPlace = true;
        return true;
    }
    if ((made.st_uid != info.st_uid || made.st_gid != info.st_gid) &&
        Ops().Fchown(m_fd, info.st_uid, info.st_gid) != 0) {
        m_inPlace = true;
        return true;
    }
    // After the owner: a change of owner clears the set-id bits.
    if (int refused = SetModeBits(m_fd, info.st_mode); refused != 0) {
        Fail("cannot set permissions", refused);
        return SetError(error, m_error);
    }
    return true;
}

bool AtomicFileWriter::FlushBuffer() {
    if (m_buffer.empty()) return true;
    int err = WriteAll(m_fd, m_buffer.data(), m_buffer.size());
    m_buffer.clear();
    if (err != 0) return Fail("write failed", err);
    return true;
}

bool AtomicFileWriter::Write(std::string_view bytes) {
    if (m_fd < 0) {
        NoteFailure("not open", 0);
        return false;
    }
    m_prepared = false;
    if (m_buffer.size() + bytes.size() < kBufferSize) {
        m_buffer.append(bytes);
        return true;
    }
    if (!FlushBuffer()) return false;
    if (bytes.size() >= kBufferSize) {
        int err = WriteAll(m_fd, bytes.data(), bytes.size());
        if (err != 0) return Fail("write failed", err);
        return true;
    }
    m_buffer.append(bytes);
    return true;
}

bool AtomicFileWriter::Prepare(std::string* error) {
    if (m_prepared) return true;
    if (m_fd < 0) {
        NoteFailure("not open", 0);
        return SetError(error, m_error);
    }
    if (!FlushBuffer()) return SetError(error, m_error);
    if (int err = FsyncRetrying(m_fd); err != 0) {
        Fail("flush failed", err);
        return SetError(error, m_error);
    }
    if (m_inPlace && !KeepOldBytes()) return SetError(error, m_error);
    // A temporary file that is renamed needs no descriptor until then, so
    // a writer of many files holds none per file while it waits. (One
    // written over in place copies from it at Commit.) Network file
    // systems may report write errors only at close; Linux closes the
    // descriptor even when close is interrupted.
    if (!m_inPlace) {
        int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0 && errno != EINTR) {
            Fail("close failed", errno);
            return SetError(error, m_error);
        }
    }
    m_prepared = true;
    return true;
}

// Before a file written in place is touched: its old bytes are copied
// whole beside it, and room for the new bytes is taken, so that neither
// can fail once the write over it has begun (nor once other files of a
// set were replaced). The copy is written under a temporary name and
// renamed only when whole.
bool AtomicFileWriter::KeepOldBytes() {
    const int target = ::open(m_target.c_str(), O_RDWR | O_CLOEXEC);
    if (target < 0) return Fail("cannot replace it", errno);
    FdCloser closeTarget(target);

    if (m_kept.empty()) {
        fs::path partial;
        int err = 0;
        const int kept = MakeTemporaryFile(m_target, TempPrefix(m_target), 0600, partial, err);
        if (kept < 0) return Fail("cannot keep a copy of the old file", err);
        err = CopyOver(target, kept);
        ::close(kept);
        const fs::path named = m_target.parent_path() / (KeptCopyPrefix(m_target) + SuffixOf(m_temp));
        if (err == 0) err = MoveNoReplace(partial, named);
        if (err != 0) {
            Unlink(partial);
            return Fail("cannot keep a copy of the old file", err);
        }
        m_kept = named;
        SyncFolder(m_target);
    }

    struct stat newInfo;
    struct stat oldInfo;
    if (::fstat(m_fd, &newInfo) != 0 || ::fstat(target, &oldInfo) != 0)
        return Fail("write failed", errno);
    if (newInfo.st_size > oldInfo.st_size) {
        if (int err = ReserveRoom(target, newInfo.st_size); err != 0) return Fail("write failed", err);
        if (m_reservedFrom < 0) m_reservedFrom = oldInfo.st_size;
        // Some file systems count room taken as a change: the file's bytes
        // have not changed, nor does its time.
        const struct timespec times[2] = {{0, UTIME_OMIT}, oldInfo.st_mtim};
        (void)::futimens(target, times);
    }
    return true;
}

bool AtomicFileWriter::Commit(std::string* error) {
    AtomicFileWriter* self[] = {this};
    return CommitAll(self, error);
}

bool AtomicFileWriter::CommitAll(std::span<AtomicFileWriter* const> writers, std::string* error,
                                 size_t* failedAt, bool* replacedBefore) {
    if (replacedBefore) *replacedBefore = false;
    const auto failed = [&](size_t at) {
        if (failedAt) *failedAt = at;
        return SetError(error, writers[at]->m_error);
    };
    for (size_t i = 0; i < writers.size(); ++i)
        if (!writers[i]->Prepare(error)) return failed(i);
    if (writers.empty()) return true;

    // Every new file is whole and on disk: the record says so before any
    // target is touched.
    std::vector<RecordEntry> entries;
    entries.reserve(writers.size());
    for (AtomicFileWriter* w : writers)
        entries.push_back({w->m_inPlace, w->m_dev, w->m_oldIno, w->m_newIno, w->m_target, w->m_temp,
                           w->m_kept});
    // A file written over in place, or one of several, needs the record on
    // disk before it is touched. One file renamed over does not: lost with
    // its record, the rename is either done or not, and the file whole.
    const bool durable = writers.size() > 1 || writers.front()->m_inPlace;
    fs::path record;
    int err = 0;
    const int recordFd = WriteRecord(entries, writers.front()->m_target, durable, record, err);
    // One file renamed over goes on without its record (a disk too full
    // for it took the new file whole): the rename is done or not.
    if (recordFd < 0 && durable) {
        writers.front()->Fail("cannot record the replace", err);
        return failed(0);
    }
    for (size_t i = 0; i < writers.size(); ++i) {
        if (writers[i]->CommitPrepared()) continue;
        if (replacedBefore) *replacedBefore = i > 0;
        // A write in place that could not even put the old bytes back
        // keeps its new bytes and the record: the next writer or open of
        // the file finishes it.
        if (writers[i]->m_leftForRecovery) {
            if (recordFd >= 0) ::close(recordFd);
        } else {
            DropRecord(recordFd, record);
            UnindexRecord(entries, record);
        }
        return failed(i);
    }
    // Done: the kept copies and the new bytes of in-place writes go before
    // the record, so that a record found always has what it needs.
    for (AtomicFileWriter* w : writers) w->DropNewBytes();
    RetireIndexPointers(entries, record);
    DropRecord(recordFd, record);
    UnindexRecord(entries, record);
    for (AtomicFileWriter* w : writers) w->DropWriterMark();
    // A write cut off whose record was lost is written over whole now.
    for (AtomicFileWriter* w : writers) ForgetLostReplaces(w->m_finished);
    return true;
}

void AtomicFileWriter::DropNewBytes() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    if (!m_kept.empty()) Unlink(m_kept);
    m_kept.clear();
    if (!m_temp.empty()) Unlink(m_temp);
    m_temp.clear();
    m_prepared = false;
}

bool AtomicFileWriter::CommitPrepared() {
    if (m_inPlace) return CommitInPlace();
    // Prepare closed the temporary file (and named a failure to close).
    if (int err = RenameOver(m_temp, m_target); err != 0) return Fail("cannot replace it", err);
    m_temp.clear();
    m_prepared = false;
    return true;
}

fs::path AtomicFileWriter::StagingPath() const {
    if (m_fd < 0) return {};
    return m_target.parent_path() / (TempPrefix(m_target) + RandomSuffix());
}

bool AtomicFileWriter::CommitFrom(const fs::path& written, std::string* error) {
    const auto removeWritten = [&written] { Unlink(written); };
    if (m_fd < 0) {
        NoteFailure("not open", 0);
        removeWritten();
        return SetError(error, m_error);
    }
    const int in = ::open(written.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        Fail("cannot read the new file", errno);
        removeWritten();
        return SetError(error, m_error);
    }
    FdCloser closeIn(in);
    // A file that is replaced whole: the written file takes the owner,
    // group and mode the temporary file was given and is renamed over it.
    struct stat want;
    struct stat have;
    if (!m_inPlace && m_buffer.empty() && ::fstat(m_fd, &want) == 0 && ::fstat(in, &have) == 0 &&
        S_ISREG(have.st_mode) && have.st_dev == want.st_dev &&
        ((have.st_uid == want.st_uid && have.st_gid == want.st_gid) ||
         Ops().Fchown(in, want.st_uid, want.st_gid) == 0) &&
        SetModeBits(in, want.st_mode) == 0) {
        if (int err = FsyncRetrying(in); err != 0) {
            Fail("flush failed", err);
            removeWritten();
            return SetError(error, m_error);
        }
        ::close(m_fd);
        m_fd = -1;
        Unlink(m_temp);
        m_temp = written;  // removed by Discard when the rename fails
        m_newIno = have.st_ino;
        m_prepared = true;
        return Commit(error);
    }
    // Written over in place, or the file cannot be given the old one's
    // owner: its bytes go through the temporary file.
    std::string chunk(kBufferSize, '\0');
    for (;;) {
        const ssize_t got = ReadSome(in, chunk.data(), chunk.size());
        if (got < 0) {
            Fail("cannot read the new file", errno);
            break;
        }
        if (got == 0) break;
        if (!Write(std::string_view(chunk.data(), static_cast<size_t>(got)))) break;
    }
    removeWritten();
    return Commit(error);
}

// The new bytes are whole and on disk in the temporary file, the old bytes
// in the kept copy, the room is taken, and the record of the replace is
// on disk. A write that fails half-way puts the old bytes back; when even
// that fails, the new bytes and the record stay, for the next writer or
// open to finish (and the kept copy is named).
bool AtomicFileWriter::CommitInPlace() {
    const int target = ::open(m_target.c_str(), O_RDWR | O_CLOEXEC);
    if (target < 0) return Fail("cannot replace it", errno);
    FdCloser closeTarget(target);

    struct stat newInfo;
    if (::fstat(m_fd, &newInfo) != 0) return Fail("write failed", errno);
    struct stat oldInfo;
    if (::fstat(target, &oldInfo) == 0 && newInfo.st_size > oldInfo.st_size &&
        Ops().Fallocate(target, 0, 0, newInfo.st_size) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS)
        return Fail("write failed", errno);
    // From here the file is no longer as it was: nothing undoes the room.
    m_reservedFrom = -1;

    if (int err = CopyOver(m_fd, target); err != 0) {
        const int kept = ::open(m_kept.c_str(), O_RDONLY | O_CLOEXEC);
        const bool putBack = kept >= 0 && CopyOver(kept, target) == 0;
        if (kept >= 0) ::close(kept);
        if (putBack) return Fail("write failed", err);
        const fs::path keptPath = m_kept;
        // Both stay: the only whole copies of the old and the new bytes.
        ::close(m_fd);
        m_fd = -1;
        m_temp.clear();
        m_kept.clear();
        m_leftForRecovery = true;
        NoteFailure("write failed: " + ErrnoText(err) + "; the old contents are kept in " +
                        Quoted(keptPath),
                    0);
        m_prepared = false;
        return false;
    }
    return true;
}

bool ReplaceFileContents(const fs::path& target, std::string_view bytes, std::string* error) {
    AtomicFileWriter writer;
    if (!writer.Open(target, error)) return false;
    writer.Write(bytes);
    return writer.Commit(error);
}

// --- Plain helpers ---

bool FileExists(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::optional<std::uintmax_t> FileSize(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::uintmax_t size = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    return size;
}

bool CopyFile(const fs::path& from, const fs::path& to, bool overwrite, std::string* error) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return SetError(error, "Cannot read " + Quoted(from) + ": " + ErrnoText(errno));
    FdCloser closeIn(in);
    struct stat info;
    if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode))
        return SetError(error, "Cannot read " + Quoted(from) + ": not a file");

    std::string chunk(kBufferSize, '\0');
    if (overwrite) {
        AtomicFileWriter writer;
        if (!writer.Open(to, error)) return false;
        for (;;) {
            ssize_t got = ReadSome(in, chunk.data(), chunk.size());
            if (got < 0)  // the writer's destructor removes the temporary file
                return SetError(error, "Cannot read " + Quoted(from) + ": " + ErrnoText(errno));
            if (got == 0) break;
            if (!writer.Write(std::string_view(chunk.data(), static_cast<size_t>(got)))) break;
        }
        return writer.Commit(error);
    }

    if (int err = FolderRefusesNewFiles(to.parent_path()); err != 0)
        return SetError(error, "Cannot write " + Quoted(to) + ": " + ErrnoText(err));
    // O_EXCL: never overwrite, even a file made a moment ago.
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) return SetError(error, "Cannot write " + Quoted(to) + ": " + ErrnoText(errno));
    std::string failure;
    for (;;) {
        ssize_t got = ReadSome(in, chunk.data(), chunk.size());
        if (got < 0) {
            failure = "Cannot read " + Quoted(from) + ": " + ErrnoText(errno);
            break;
        }
        if (got == 0) {
            if (int err = FsyncRetrying(out); err != 0)
                failure = "Cannot write " + Quoted(to) + ": flush failed: " + ErrnoText(err);
            break;
        }
        if (int err = WriteAll(out, chunk.data(), static_cast<size_t>(got)); err != 0) {
            failure = "Cannot write " + Quoted(to) + ": write failed: " + ErrnoText(err);
            break;
        }
    }
    if (::close(out) != 0 && errno != EINTR && failure.empty())
        failure = "Cannot write " + Quoted(to) + ": close failed: " + ErrnoText(errno);
    if (!failure.empty()) {
        ::unlink(to.c_str());  // ours: made above with O_EXCL
        return SetError(error, failure);
    }
    return true;
}

bool RemoveFile(const fs::path& path) { return ::unlink(path.c_str()) == 0; }

namespace {

// The plain files beside `replaced` named `prefix` and eight letters, by
// their letters. With `libraryNames`, also those a library made from such
// a name by its own temporary or lock file ("." and six more letters,
// ".lock").
std::vector<std::pair<std::string, fs::path>> FilesNamed(const fs::path& replaced,
                                                         const std::string& prefix,
                                                         bool libraryNames = false) {
    std::vector<std::pair<std::string, fs::path>> found;
    fs::path folder = replaced.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return found;
    for (const fs::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        if (name.size() < prefix.size() + kSuffixLength || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string letters = name.substr(prefix.size(), kSuffixLength);
        if (!IsSuffix(letters)) continue;
        const std::string rest = name.substr(prefix.size() + kSuffixLength);
        // A library's own temporary file (".Ab12Cd") or lock file (".lock").
        const bool library =
            libraryNames && ((rest.size() == 7 && rest[0] == '.' &&
                              std::all_of(rest.begin() + 1, rest.end(),
                                          [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; })) ||
                             rest == ".lock");
        if (!rest.empty() && !library) continue;
        // Only plain files: a folder or link of that name is not ours.
        struct stat info;
        if (::lstat(entry.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        found.emplace_back(letters, entry.path());
    }
    return found;
}

// The records of replaces in `folder` ("." + name + ".rec-" + letters).
std::vector<fs::path> RecordsIn(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
    if (ec) return found;
    for (const fs::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        constexpr std::string_view mark = ".rec-";
        if (name.size() < 1 + mark.size() + kSuffixLength || name[0] != '.') continue;
        const size_t at = name.size() - kSuffixLength - mark.size();
        if (name.compare(at, mark.size(), mark) != 0 || !IsSuffix(name.substr(at + mark.size())))
            continue;
        struct stat info;
        if (::lstat(entry.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// The entries of the record at `path`; nullopt when it cannot be read.
std::optional<std::vector<RecordEntry>> ReadRecord(const fs::path& path) {
    std::string text;
    if (!ReadFile(path, text)) return std::nullopt;
    std::error_code ec;
    fs::path folder = path.parent_path();
    const fs::path full = fs::absolute(folder.empty() ? fs::path(".") : folder, ec);
    return ParseRecord(text, ec ? folder : full);
}

bool Exists(const fs::path& path, struct stat* info = nullptr) {
    struct stat local;
    return ::stat(path.c_str(), info ? info : &local) == 0;
}

// Finishes the replace recorded at `record`: each file gets its new bytes
// unless it had them already or was changed since; then the kept copies,
// the new files, the record and last the index's pointers go. Only plain
// calls, never a writer's: a second cut-off here leaves the record, and
// finishing again does the same.
// Whether `made` is named `prefix` and eight letters, beside `target`.
bool NamedBeside(const fs::path& made, const fs::path& target, const std::string& prefix) {
    const std::string name = made.filename().string();
    return made.parent_path() == target.parent_path() &&
           name.size() == prefix.size() + kSuffixLength && name.compare(0, prefix.size(), prefix) == 0 &&
           IsSuffix(std::string_view(name).substr(prefix.size()));
}

// Whether the record (found as `info`) may be followed: it is read from a
// folder others may write to, so it names only files its own writer made
// or could change. Every file is a plain file (never a link); the new and
// kept files bear the names a writer gives them beside their target; a
// file outside the record's folder only in a record of this user's own;
// new bytes owned by the target's owner (a writer renames only such a
// file over it) or, written over in place, by this user. Else the reason.
std::string RecordRefused(const std::vector<RecordEntry>& entries, const fs::path& folder,
                          const struct stat& info) {
    const bool own = info.st_uid == ::geteuid() && info.st_nlink == 1 && (info.st_mode & 022) == 0;
    for (const RecordEntry& e : entries) {
        if (!own && e.target.parent_path() != folder) return "it names a file outside its folder";
        if (!NamedBeside(e.newBytes, e.target, TempPrefix(e.target)) ||
            (!e.kept.empty() && !NamedBeside(e.kept, e.target, KeptCopyPrefix(e.target))))
            return "it names a file no replace of it makes";
        struct stat target, made;
        const bool targetThere = ::lstat(e.target.c_str(), &target) == 0;
        if (targetThere && !S_ISREG(target.st_mode)) return "it names a link or a folder";
        if (::lstat(e.newBytes.c_str(), &made) != 0) continue;  // done already
        if (!S_ISREG(made.st_mode)) return "it names a link or a folder";
        if (!e.kept.empty() && ::lstat(e.kept.c_str(), &made) == 0 && !S_ISREG(made.st_mode))
            return "it names a link or a folder";
        ::lstat(e.newBytes.c_str(), &made);
        const uid_t owner = targetThere ? target.st_uid : info.st_uid;
        if (made.st_uid != owner && !(e.inPlace && made.st_uid == ::geteuid()))
            return "its new file belongs to someone else";
    }
    return {};
}

// Whether `now` (a file written over in place, read whole) is its old
// bytes `old` written over from the start by some of the new bytes
// `made`, as a write over it cut off leaves it.
bool WrittenPartlyOver(const std::string& now, const std::string& old, const std::string& made) {
    // It grows from the old length to the new one, or is cut to the new
    // one at its end.
    if (now.size() < std::min(old.size(), made.size()) || now.size() > std::max(old.size(), made.size()))
        return false;
    // Past the old end, a file made longer before it was written holds
    // zeros.
    for (size_t i = 0; i < now.size(); ++i)
        if (!(i < made.size() && now[i] == made[i]) && !(i < old.size() ? now[i] == old[i] : now[i] == '\0'))
            return false;
    return true;
}

bool ChangedAfter(const struct timespec& changed, const struct timespec& than) {
    return changed.tv_sec != than.tv_sec ? changed.tv_sec > than.tv_sec : changed.tv_nsec > than.tv_nsec;
}

// Whether the target of `e` is as the replace recorded at `recorded` left
// it: the same file, changed by nobody since the record was made (a
// restore from a backup copied over it keeps the file but changes it), or
// only by the write over it in place that was cut off. A folder copied
// (or moved to another disk, which copies it) after the write was cut off
// holds a copy of the file beside copies of the record and of its new
// bytes: the copy is taken as the file where it holds part of the new
// bytes over the old ones, never where it holds the old bytes whole (a
// file put back from a backup).
bool AsTheReplaceLeftIt(const RecordEntry& e, const struct stat& recorded) {
    struct stat now;
    if (::lstat(e.target.c_str(), &now) != 0) return e.oldIno == 0 && !e.inPlace;
    const bool same = now.st_dev == e.dev && now.st_ino == e.oldIno;
    if (same && !ChangedAfter(now.st_ctim, recorded.st_mtim)) return true;
    if (!e.inPlace) return false;
    std::string target, old, made;
    if (!ReadFile(e.target, target) || !ReadFile(e.newBytes, made)) return false;
    // The kept copy goes only once the file has its new bytes.
    if (!e.kept.empty() && !ReadFile(e.kept, old)) old.clear();
    return WrittenPartlyOver(target, old, made) && (same || target != old);
}

void FinishRecord(const fs::path& record, FinishedReplaces& done) {
    const int fd = ::open(record.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return;
    FdCloser closeRecord(fd);
    // Being written by its own writer now.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return;
    struct stat still;
    if (::lstat(record.c_str(), &still) != 0 || !S_ISREG(still.st_mode)) return;  // finished meanwhile
    const std::optional<std::vector<RecordEntry>> entries = ReadRecord(record);
    if (!entries) {
        // Cut off before it was whole: nothing was touched after it.
        if (still.st_uid == ::geteuid()) Unlink(record);
        return;
    }
    std::error_code ec;
    const fs::path folder =
        fs::absolute(record.parent_path().empty() ? fs::path(".") : record.parent_path(), ec);
    if (const std::string why = ec ? "its folder cannot be told" : RecordRefused(*entries, folder, still);
        !why.empty()) {
        if (!done.failure.empty()) done.failure += "\n";
        done.failure += "The replace recorded in " + Quoted(record) + " is not finished: " + why + ".";
        // A file it names written over in place since may be written only
        // in part.
        for (const RecordEntry& e : *entries) {
            struct stat now;
            if (e.inPlace && ::lstat(e.target.c_str(), &now) == 0 && S_ISREG(now.st_mode) &&
                now.st_dev == e.dev && now.st_ino == e.oldIno && ChangedAfter(now.st_ctim, still.st_mtim))
                done.notWhole.push_back(e.target);
        }
        return;
    }
    FinishedReplaces here;
    for (const RecordEntry& e : *entries) {
        if (!Exists(e.newBytes)) {
            here.completed.push_back(e.target);
            continue;
        }
        if (!AsTheReplaceLeftIt(e, still)) {
            here.unchanged.push_back(e.target);
            continue;
        }
        int err = 0;
        bool touched = false;  // written over in place, in part at least
        if (e.inPlace) {
            struct stat now;
            touched = ::lstat(e.target.c_str(), &now) == 0 && ChangedAfter(now.st_ctim, still.st_mtim);
            const int from = ::open(e.newBytes.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
            const int to = from < 0 ? -1 : ::open(e.target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
            err = from < 0 || to < 0 ? errno : CopyOver(from, to);
            touched = touched || to >= 0;
            if (from >= 0) ::close(from);
            if (to >= 0) ::close(to);
        } else {
            err = RenameOver(e.newBytes, e.target);
        }
        if (err != 0) {
            if (!done.failure.empty()) done.failure += "\n";
            done.failure += "Cannot write " + Quoted(e.target) + ": " + ErrnoText(err);
            if (touched) done.notWhole.push_back(e.target);
            done.finished.insert(done.finished.end(), here.finished.begin(), here.finished.end());
            return;
        }
        here.finished.push_back(e.target);
    }
    for (const RecordEntry& e : *entries) {
        if (!e.kept.empty()) Unlink(e.kept);
        if (Exists(e.newBytes)) Unlink(e.newBytes);
    }
    RetireIndexPointers(*entries, record);
    DropRecord(-1, record);
    UnindexRecord(*entries, record);
    done.Add(here);
}

// Whether a record of a replace in the folder of `file` lists `path`
// (new bytes or a kept copy): a replace under way or cut off holds it.
bool ListedInARecord(const fs::path& path) {
    for (const fs::path& record : RecordsIn(path.parent_path())) {
        const std::optional<std::vector<RecordEntry>> entries = ReadRecord(record);
        if (!entries) continue;  // one cut off before it was whole lists nothing
        for (const RecordEntry& e : *entries)
            if (e.newBytes == path || e.kept == path) return true;
    }
    return false;
}

bool SameFile(const fs::path& a, const struct stat& info) {
    struct stat other;
    return ::stat(a.c_str(), &other) == 0 && other.st_dev == info.st_dev && other.st_ino == info.st_ino;
}

std::string Listed(const std::vector<fs::path>& files) {
    std::string text;
    for (const fs::path& file : files) text += "\n" + file.string();
    return text;
}

}  // namespace

void FinishedReplaces::Add(const FinishedReplaces& other) {
    finished.insert(finished.end(), other.finished.begin(), other.finished.end());
    completed.insert(completed.end(), other.completed.begin(), other.completed.end());
    unchanged.insert(unchanged.end(), other.unchanged.begin(), other.unchanged.end());
    notWhole.insert(notWhole.end(), other.notWhole.begin(), other.notWhole.end());
    lost.insert(lost.end(), other.lost.begin(), other.lost.end());
    if (!other.failure.empty()) failure += (failure.empty() ? "" : "\n") + other.failure;
}

bool FinishedReplaces::Covers(const fs::path& file) const {
    struct stat info;
    if (::stat(file.c_str(), &info) != 0) return false;
    for (const auto* list : {&finished, &completed})
        for (const fs::path& done : *list)
            if (SameFile(done, info)) return true;
    return false;
}

bool FinishedReplaces::Lost(const fs::path& file) const {
    struct stat info;
    if (::stat(file.c_str(), &info) != 0) return false;
    return std::any_of(lost.begin(), lost.end(), [&](const LostReplace& gone) { return SameFile(gone.file, info); });
}

FinishedReplaces FinishCutOffReplaces(const fs::path& file) {
    FinishedReplaces done;
    const fs::path replaced = ReplacedFile(file);
    if (replaced.empty()) return done;
    std::vector<fs::path> records = RecordsIn(replaced.parent_path());
    // The file by any of its names: its device and inode, before or after
    // the replace; or its name when it did not exist. A record beside a
    // name in another folder is found through the index.
    struct stat info;
    const bool exists = ::stat(replaced.c_str(), &info) == 0;
    std::vector<LostReplace> lost;
    if (exists)
        for (const fs::path& record : IndexedRecordsOf(info, &lost))
            if (std::find(records.begin(), records.end(), record) == records.end())
                records.push_back(record);
    for (LostReplace& gone : lost) {
        // Found here, beside this name, where its folder went.
        if (std::any_of(records.begin(), records.end(),
                        [&](const fs::path& r) { return r.filename() == gone.record.filename(); }))
            continue;
        gone.file = replaced;
        done.lost.push_back(std::move(gone));
    }
    if (records.empty()) return done;
    std::error_code ec;
    const fs::path full = fs::absolute(replaced, ec);
    for (const fs::path& record : records) {
        const std::optional<std::vector<RecordEntry>> entries = ReadRecord(record);
        if (!entries) {
            FinishRecord(record, done);  // one never whole goes
            continue;
        }
        const bool concerns = std::any_of(entries->begin(), entries->end(), [&](const RecordEntry& e) {
            if (!ec && e.target == full) return true;
            return exists && e.dev == info.st_dev &&
                   (e.oldIno == info.st_ino || e.newIno == info.st_ino);
        });
        if (concerns) FinishRecord(record, done);
    }
    return done;
}

FinishedReplaces FinishCutOffReplacesIn(const fs::path& folder) {
    FinishedReplaces done;
    for (const fs::path& record : RecordsIn(folder)) FinishRecord(record, done);
    return done;
}

std::string FinishedReplacesText(const FinishedReplaces& done) {
    std::string text;
    if (!done.finished.empty())
        text += "The program stopped before it had finished replacing these files; they have "
                "now been given the contents it was writing:" +
                Listed(done.finished);
    if (!done.unchanged.empty())
        text += std::string(text.empty() ? "" : "\n") +
                "These files were changed after a replace of them was cut off and have been left "
                "as they are:" +
                Listed(done.unchanged);
    if (!done.failure.empty())
        text += std::string(text.empty() ? "" : "\n") + done.failure +
                "\nThe replace that was cut off is finished the next time.";
    for (const LostReplace& gone : done.lost)
        text += std::string(text.empty() ? "" : "\n") + "A save written over " + Quoted(gone.file) +
                " in place was cut off, and its record " + Quoted(gone.record) +
                " is no longer there: that folder has been renamed, moved or removed. The file may "
                "hold only part of that save. Opening it by its name in that folder, wherever it "
                "is now, finishes the save.";
    return text;
}

void ForgetLostReplaces(const FinishedReplaces& done) {
    for (const LostReplace& gone : done.lost) Unlink(gone.pointer);
}

FinishedReplaces FinishCutOffReplacesAndTell(const fs::path& file) {
    FinishedReplaces done = FinishCutOffReplaces(file);
    // What a writer killed before its record left beside it goes too, so
    // that a file only read from now on keeps nothing hidden.
    RemoveStaleTemporaryFiles(file);
    const std::string told = FinishedReplacesText(done);
    if (told.empty()) return done;
    // A replace that could not be finished is found again by every later
    // reader and writer of the file in this run (the profile is read
    // several times at the start): what stands still is said once.
    static std::mutex toldLock;
    static std::set<std::string> toldAlready;
    const bool onlyFailed = done.finished.empty() && done.unchanged.empty();
    {
        const std::lock_guard<std::mutex> hold(toldLock);
        if (onlyFailed && !toldAlready.insert(told).second) return done;
    }
    Messages().MessageBox(told, "Warning", MsgButtons::Ok, MsgIcon::Warning);
    return done;
}

std::vector<fs::path> OtherNamesInItsFolder(const fs::path& file) {
    std::vector<fs::path> names;
    const fs::path replaced = ReplacedFile(file);
    // Reached through a link, the file's own name is one of its others.
    const bool linked = replaced != file;
    struct stat info;
    if (replaced.empty() || ::stat(replaced.c_str(), &info) != 0 || (info.st_nlink < 2 && !linked))
        return names;
    std::error_code ec;
    const fs::path folder = replaced.parent_path().empty() ? fs::path(".") : replaced.parent_path();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        struct stat other;
        if ((!linked && it->path().filename() == replaced.filename()) ||
            ::lstat(it->path().c_str(), &other) != 0)
            continue;
        if (S_ISREG(other.st_mode) && other.st_dev == info.st_dev && other.st_ino == info.st_ino)
            names.push_back(it->path());
    }
    std::sort(names.begin(), names.end());
    return names;
}

int RemoveStaleTemporaryFiles(const fs::path& target) {
    const fs::path replaced = ReplacedFile(target);
    if (replaced.empty()) return 0;
    const fs::path folder = replaced.parent_path();
    const std::string keptPrefix = KeptCopyPrefix(replaced);
    int removed = 0;
    for (const auto& [letters, path] : FilesNamed(replaced, TempPrefix(replaced), true)) {
        if (InUse(path) || ListedInARecord(path)) continue;
        // The new bytes of a write in place cut off beside the copy of the
        // old ones: without a record the file was not touched yet when it
        // still holds the old bytes, and both go (the old copy first).
        // Else they are left for the open of the job to judge.
        if (const fs::path kept = folder / (keptPrefix + letters); FileExists(kept)) {
            std::string now, old;
            if (!ReadFile(replaced, now) || !ReadFile(kept, old) || now != old) continue;
            if (Unlink(kept) != 0) continue;
        }
        if (Unlink(path) == 0) ++removed;
    }
    return removed;
}

std::vector<CutOffWrite> CutOffWritesOf(const fs::path& target) {
    std::vector<CutOffWrite> writes;
    const fs::path replaced = ReplacedFile(target);
    if (replaced.empty()) return writes;
    const std::string tempPrefix = TempPrefix(replaced);
    for (auto& [letters, path] : FilesNamed(replaced, KeptCopyPrefix(replaced))) {
        // One a record holds is finished from it, not judged here.
        if (ListedInARecord(path)) continue;
        CutOffWrite write{path, replaced.parent_path() / (tempPrefix + letters)};
        if (!FileExists(write.newBytes)) write.newBytes.clear();
        writes.push_back(std::move(write));
    }
    std::sort(writes.begin(), writes.end(),
              [](const CutOffWrite& a, const CutOffWrite& b) { return a.oldBytes < b.oldBytes; });
    return writes;
}

bool IsWritable(const fs::path& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) return false;
    // Making files in a folder needs search permission too.
    int mode = S_ISDIR(info.st_mode) ? (W_OK | X_OK) : W_OK;
    return Ops().Access(path.c_str(), mode) == 0;
}

bool ReadFile(const fs::path& path, std::string& out, std::string* error) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return SetError(error, "Cannot read " + Quoted(path) + ": " + ErrnoText(errno));
    FdCloser closer(fd);
    std::string chunk(kBufferSize, '\0');
    for (;;) {
        ssize_t got = ReadSome(fd, chunk.data(), chunk.size());
        if (got < 0) {
            int err = errno;
            out.clear();
            return SetError(error, "Cannot read " + Quoted(path) + ": " + ErrnoText(err));
        }
        if (got == 0) return true;
        out.append(chunk.data(), static_cast<size_t>(got));
    }
}

ReadStatus ReadExistingFile(const fs::path& path, std::string& out, std::string* reason) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (reason) *reason = ErrnoText(err);
        return err == ENOENT || err == ENOTDIR ? ReadStatus::kMissing : ReadStatus::kUnreadable;
    }
    FdCloser closer(fd);
    std::string chunk(kBufferSize, '\0');
    for (;;) {
        ssize_t got = ReadSome(fd, chunk.data(), chunk.size());
        if (got < 0) {
            if (reason) *reason = ErrnoText(errno);
            out.clear();
            return ReadStatus::kUnreadable;
        }
        if (got == 0) return ReadStatus::kRead;
        out.append(chunk.data(), static_cast<size_t>(got));
    }
}
