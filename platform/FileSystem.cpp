#include "platform/FileSystem.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>

#include "platform/NoReplace.h"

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

int MoveNoReplace(const fs::path& from, const fs::path& to) {
    return Ops().MoveNoReplace(from.c_str(), to.c_str());
}

int FailingFileOps::MoveNoReplace(const char* from, const char* to) {
    if (noHardLinks) return EPERM;
    return FileOps::MoveNoReplace(from, to);
}

void SetFileOpsForTesting(FileOps* ops) { g_fileOps.store(ops); }

ssize_t FailingFileOps::Write(int fd, const void* data, size_t size) {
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
    if (diskRoom >= 0 && !TakeRoom(fd, offset + length, nullptr, offset)) return -1;
    return FileOps::Fallocate(fd, mode, offset, length);
}

int FailingFileOps::Fsync(int fd) {
    if (failFlush) {
        errno = EIO;
        return -1;
    }
    return FileOps::Fsync(fd);
}

int FailingFileOps::Rename(const char* from, const char* to) {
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

// The letters after the prefix of a temporary or kept file's name.
std::string SuffixOf(const fs::path& made) {
    const std::string name = made.filename().string();
    return name.size() >= kSuffixLength ? name.substr(name.size() - kSuffixLength) : std::string();
}

bool IsSuffix(std::string_view letters) {
    return letters.size() == kSuffixLength &&
           letters.find_first_not_of(kSuffixChars) == std::string_view::npos;
}

// Makes a new private file beside `target`, named `prefix` and random
// letters; the descriptor (read and write), or -1 with `err` set.
int MakeTemporaryFile(const fs::path& target, const std::string& prefix, mode_t mode,
                      fs::path& made, int& err) {
    const fs::path folder = target.parent_path();
    err = EEXIST;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = folder / (prefix + RandomSuffix());
        int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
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
    if (::ftruncate(to, total) != 0) return errno;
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

}  // namespace

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

void AtomicFileWriter::Discard() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    if (!m_temp.empty()) ::unlink(m_temp.c_str());
    m_temp.clear();
    DropKeptCopy();
    m_buffer.clear();
    m_prepared = false;
}

// An in-place write given up before it touched the file: the copy of the
// old bytes goes, and so does the room taken beyond the file's end.
void AtomicFileWriter::DropKeptCopy() {
    if (!m_kept.empty()) ::unlink(m_kept.c_str());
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

    // Replace the file a link points to, not the link.
    m_target = ReplacedFile(target);
    if (m_target.empty()) {
        m_target = target;
        Fail("cannot follow its links", ELOOP);
        return SetError(error, m_error);
    }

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
    m_fd = MakeTemporaryFile(m_target, TempPrefix(m_target), exists ? 0600 : 0644, m_temp, err);
    if (m_fd < 0) {
        Fail("cannot make a temporary file", err);
        return SetError(error, m_error);
    }
    if (!exists) return true;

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
    struct stat made;
    if (::fstat(m_fd, &made) != 0) {
        Fail("cannot make a temporary file", errno);
        return SetError(error, m_error);
    }
    if ((made.st_uid != info.st_uid || made.st_gid != info.st_gid) &&
        Ops().Fchown(m_fd, info.st_uid, info.st_gid) != 0) {
        m_inPlace = true;
        return true;
    }
    // After the owner: a change of owner clears the set-id bits.
    if (::fchmod(m_fd, info.st_mode & 07777) != 0) {
        Fail("cannot set permissions", errno);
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
// renamed only when whole: a kept copy found after a crash is always
// whole, as is the temporary file of the same letters with the new bytes.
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
        if (err == 0) err = RenameNoReplace(partial, named);
        if (err != 0) {
            ::unlink(partial.c_str());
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
    if (!Prepare(error)) return false;
    if (m_inPlace) {
        if (!CommitInPlace()) return SetError(error, m_error);
        return true;
    }
    // Prepare closed the temporary file (and named a failure to close).
    if (int err = RenameOver(m_temp, m_target); err != 0) {
        Fail("cannot replace it", err);
        return SetError(error, m_error);
    }
    m_temp.clear();
    m_prepared = false;
    return true;
}

fs::path AtomicFileWriter::StagingPath() const {
    if (m_fd < 0) return {};
    return m_target.parent_path() / (TempPrefix(m_target) + RandomSuffix());
}

bool AtomicFileWriter::CommitFrom(const fs::path& written, std::string* error) {
    const auto removeWritten = [&written] { ::unlink(written.c_str()); };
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
        ::fchmod(in, want.st_mode & 07777) == 0) {
        if (int err = FsyncRetrying(in); err != 0) {
            Fail("flush failed", err);
            removeWritten();
            return SetError(error, m_error);
        }
        ::close(m_fd);
        m_fd = -1;
        ::unlink(m_temp.c_str());
        m_temp = written;  // removed by Discard when the rename fails
        if (int err = RenameOver(m_temp, m_target); err != 0) {
            Fail("cannot replace it", err);
            return SetError(error, m_error);
        }
        m_temp.clear();
        return true;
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
// in the kept copy, and the room is taken. A write that fails half-way
// puts the old bytes back; the copy is kept (and named) only when even
// that fails. The kept copy goes before the temporary file: a crash
// between the two leaves the file whole and only litter beside it.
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
        m_kept.clear();  // it stays: the only whole copy of the old bytes
        return Fail("write failed: " + ErrnoText(err) + "; the old contents are kept in " +
                        Quoted(keptPath),
                    0);
    }
    ::unlink(m_kept.c_str());
    m_kept.clear();
    Discard();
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
// their letters.
std::vector<std::pair<std::string, fs::path>> FilesNamed(const fs::path& replaced,
                                                         const std::string& prefix) {
    std::vector<std::pair<std::string, fs::path>> found;
    fs::path folder = replaced.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return found;
    for (const fs::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        if (name.size() != prefix.size() + kSuffixLength || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string letters = name.substr(prefix.size());
        if (!IsSuffix(letters)) continue;
        // Only plain files: a folder or link of that name is not ours.
        struct stat info;
        if (::lstat(entry.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        found.emplace_back(letters, entry.path());
    }
    return found;
}

}  // namespace

int RemoveStaleTemporaryFiles(const fs::path& target) {
    const fs::path replaced = ReplacedFile(target);
    if (replaced.empty()) return 0;
    const fs::path folder = replaced.parent_path();
    const std::string keptPrefix = KeptCopyPrefix(replaced);
    int removed = 0;
    for (const auto& [letters, path] : FilesNamed(replaced, TempPrefix(replaced))) {
        // The new bytes of a write in place cut off: whole, and maybe the
        // only whole copy of the file's new state.
        if (FileExists(folder / (keptPrefix + letters))) continue;
        if (RemoveFile(path)) ++removed;
    }
    return removed;
}

std::vector<CutOffWrite> CutOffWritesOf(const fs::path& target) {
    std::vector<CutOffWrite> writes;
    const fs::path replaced = ReplacedFile(target);
    if (replaced.empty()) return writes;
    const std::string tempPrefix = TempPrefix(replaced);
    for (auto& [letters, path] : FilesNamed(replaced, KeptCopyPrefix(replaced))) {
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
