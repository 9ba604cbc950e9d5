#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>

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

// The file a save replaces: a link's target, as AtomicFileWriter::Open
// takes it.
fs::path ReplacedFile(const fs::path& target) {
    struct stat info;
    if (::lstat(target.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        std::error_code ec;
        fs::path real = fs::canonical(target, ec);
        if (!ec) return real;
    }
    return target;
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

void SetFileOpsForTesting(FileOps* ops) { g_fileOps.store(ops); }

ssize_t FailingFileOps::Write(int fd, const void* data, size_t size) {
    ++writeCalls;
    if (writeCalls == failWriteNumber) {
        errno = EIO;
        return -1;
    }
    if (writeCalls == interruptWriteNumber) {
        errno = EINTR;
        return -1;
    }
    if (maxWriteBytes > 0 && size > maxWriteBytes) size = maxWriteBytes;
    return FileOps::Write(fd, data, size);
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

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

void AtomicFileWriter::Discard() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    if (!m_temp.empty()) ::unlink(m_temp.c_str());
    m_temp.clear();
    m_buffer.clear();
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
    m_target = target;

    // Replace the file a link points to, not the link.
    m_target = ReplacedFile(target);

    struct stat info;
    bool exists = false;
    mode_t mode = 0;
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
        mode = info.st_mode & 07777;
    }

    // The temporary file sits beside the target so the rename stays within
    // one file system.
    const fs::path folder = m_target.parent_path();
    if (int err = FolderRefusesNewFiles(folder); err != 0) {
        Fail("cannot make a temporary file", err);
        return SetError(error, m_error);
    }
    int err = EEXIST;
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        fs::path candidate = folder / (TempPrefix(m_target) + RandomSuffix());
        // A new file gets 0644 less the umask; an old file's bits are set
        // below, after the file is ours alone.
        int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                        exists ? 0600 : 0644);
        if (fd >= 0) {
            m_fd = fd;
            m_temp = candidate;
        } else if (errno != EEXIST) {
            err = errno;
            break;
        }
    }
    if (m_fd < 0) {
        Fail("cannot make a temporary file", err);
        return SetError(error, m_error);
    }
    if (exists && ::fchmod(m_fd, mode) != 0) {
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

bool AtomicFileWriter::Commit(std::string* error) {
    if (m_fd < 0) {
        NoteFailure("not open", 0);
        return SetError(error, m_error);
    }
    if (!FlushBuffer()) return SetError(error, m_error);
    if (int err = FsyncRetrying(m_fd); err != 0) {
        Fail("flush failed", err);
        return SetError(error, m_error);
    }
    // Network file systems may report write errors only at close. Linux
    // closes the descriptor even when close is interrupted.
    int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR) {
        Fail("close failed", errno);
        return SetError(error, m_error);
    }
    if (Ops().Rename(m_temp.c_str(), m_target.c_str()) != 0) {
        Fail("cannot replace it", errno);
        return SetError(error, m_error);
    }
    m_temp.clear();
    SyncFolder(m_target);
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

int RemoveStaleTemporaryFiles(const fs::path& target) {
    const fs::path replaced = ReplacedFile(target);
    const std::string prefix = TempPrefix(replaced);
    fs::path folder = replaced.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return 0;
    int removed = 0;
    for (const fs::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        if (name.size() != prefix.size() + kSuffixLength || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        if (name.find_first_not_of(kSuffixChars, prefix.size()) != std::string::npos) continue;
        // Only plain files: a folder or link of that name is not ours.
        struct stat info;
        if (::lstat(entry.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (RemoveFile(entry.path())) ++removed;
    }
    return removed;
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
