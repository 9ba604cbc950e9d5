#include "platform/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Tries of a take that found its lock file replaced under it.
constexpr int kLockTakeTries = 8;
// How long a refused take waits for a holder that has just taken its lock
// to write who it is.
constexpr int kHolderReadTries = 20;
constexpr auto kHolderReadPause = std::chrono::milliseconds(10);
constexpr size_t kHolderTextMax = 256;
constexpr size_t kHostNameMax = 64;
// Links followed on the way to a real file, as the system allows.
constexpr int kLinkHopsMax = 40;

std::string LockErrnoText(int err) { return std::generic_category().message(err); }

// The printable part of a host name read from a file anyone may write.
std::string PrintableHost(std::string_view text) {
    std::string host;
    for (char c : text) {
        if (c == '\n' || c == '\r') break;
        if (c > ' ' && c < 0x7f && host.size() < kHostNameMax) host += c;
    }
    return host;
}

// "pid\nhost\n" as the holder wrote it.
LockHolder ParseHolder(const std::string& text) {
    LockHolder holder;
    char* end = nullptr;
    const long pid = std::strtol(text.c_str(), &end, 10);
    if (end != text.c_str() && pid > 0 && *end == '\n') {
        holder.pid = pid;
        holder.host = PrintableHost(std::string_view(text).substr(end + 1 - text.c_str()));
    }
    return holder;
}

std::string ReadHolderText(int fd) {
    char buffer[kHolderTextMax];
    ssize_t got;
    do {
        got = ::pread(fd, buffer, sizeof buffer, 0);
    } while (got < 0 && errno == EINTR);
    return got > 0 ? std::string(buffer, static_cast<size_t>(got)) : std::string();
}

// Who holds the lock on `fd`'s file. A holder writes itself just after it
// took the lock: an empty file is read again for a moment.
LockHolder ReadHolder(int fd) {
    LockHolder holder;
    for (int i = 0; i < kHolderReadTries; ++i) {
        holder = ParseHolder(ReadHolderText(fd));
        if (holder.pid != 0) break;
        std::this_thread::sleep_for(kHolderReadPause);
    }
    return holder;
}

int g_failHolderWrites = 0;

// Writes "pid\nhost\n"; 0, or the system's error number. A line that could
// not be written whole is taken out again: an empty file says "unknown".
int WriteHolder(int fd) {
    const std::string text = std::to_string(static_cast<long>(::getpid())) + "\n" +
                             FileLock::HostName() + "\n";
    if (::ftruncate(fd, 0) != 0) return errno;
    if (g_failHolderWrites != 0) return g_failHolderWrites;
    ssize_t written;
    do {
        written = ::pwrite(fd, text.data(), text.size(), 0);
    } while (written < 0 && errno == EINTR);
    if (written == static_cast<ssize_t>(text.size())) return 0;
    const int err = written < 0 ? errno : ENOSPC;
    (void)::ftruncate(fd, 0);
    return err;
}

// True while `path` still names the file open on `fd`: a release removes
// the lock file, and a lock taken on a removed one keeps nothing.
bool StillNamed(int fd, const fs::path& path) {
    struct stat open {}, named {};
    if (::fstat(fd, &open) != 0 || ::lstat(path.c_str(), &named) != 0) return false;
    return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

int FlockRetrying(int fd, int operation) {
    int result;
    do {
        result = ::flock(fd, operation);
    } while (result != 0 && errno == EINTR);
    return result;
}

}  // namespace

FileLock::~FileLock() { Release(); }

FileLock::FileLock(FileLock&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)),
      m_fileFd(std::exchange(other.m_fileFd, -1)),
      m_target(std::move(other.m_target)),
      m_lockPath(std::move(other.m_lockPath)),
      m_holderError(std::move(other.m_holderError)) {
    other.m_target.clear();
    other.m_lockPath.clear();
    other.m_holderError.clear();
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        Release();
        m_fd = std::exchange(other.m_fd, -1);
        m_fileFd = std::exchange(other.m_fileFd, -1);
        m_target = std::move(other.m_target);
        m_lockPath = std::move(other.m_lockPath);
        m_holderError = std::move(other.m_holderError);
        other.m_target.clear();
        other.m_lockPath.clear();
        other.m_holderError.clear();
    }
    return *this;
}

fs::path FileLock::RealFile(const fs::path& target) {
    fs::path path = target;
    for (int hop = 0; hop <= kLinkHopsMax; ++hop) {
        std::error_code ec;
        // The folder with its links resolved, as far as it exists.
        const fs::path folder = fs::weakly_canonical(path.parent_path().empty() ? fs::path(".")
                                                                                : path.parent_path(),
                                                     ec);
        if (!ec && !path.filename().empty()) path = folder / path.filename();
        if (!fs::is_symlink(fs::symlink_status(path, ec)) || ec) return path;
        const fs::path to = fs::read_symlink(path, ec);
        if (ec) return path;
        path = to.is_absolute() ? to : path.parent_path() / to;
    }
    return path;
}

fs::path FileLock::LockPath(const fs::path& target) {
    const fs::path real = RealFile(target);
    return real.parent_path() / ("." + real.filename().string() + ".lock");
}

std::string FileLock::HostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return {};
    return PrintableHost(name);
}

FileLock::Outcome FileLock::Take(const fs::path& target, LockHolder* holder, std::string* reason) {
    const fs::path real = RealFile(target);
    if (Holds() && m_target == real) return Outcome::kTaken;
    Release();
    const fs::path lockPath = LockPath(real);
    // Something under the lock file's name that is no regular file: no
    // lock can be told from it, and none may be taken beside it.
    const auto blocked = [&](int err) {
        if (reason) *reason = LockErrnoText(err);
        return Outcome::kBlocked;
    };
    const auto namedByNoFile = [&] {
        struct stat named {};
        return ::lstat(lockPath.c_str(), &named) == 0 && !S_ISREG(named.st_mode);
    };
    for (int attempt = 0; attempt < kLockTakeTries; ++attempt) {
        // Never through a link: the lock file is truncated and written.
        // Never waiting on a pipe put under its name either.
        bool writable = true;
        int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
        int err = fd < 0 ? errno : 0;
        if (fd < 0 && (err == EACCES || err == EROFS || err == EPERM)) {
            // A folder this process cannot write in: a lock file another
            // holder made there still tells whether the file is in use.
            writable = false;
            fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        }
        if (fd < 0) {
            // The first try's reason: the read-only one of a lock file that
            // is not there says only that.
            if (namedByNoFile()) return blocked(err);
            if (reason) *reason = LockErrnoText(err);
            return Outcome::kUnavailable;
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            return blocked(EINVAL);
        }
        if (FlockRetrying(fd, LOCK_EX | LOCK_NB) != 0) {
            err = errno;
            if (err == EWOULDBLOCK) {
                if (holder) *holder = ReadHolder(fd);
                ::close(fd);
                return Outcome::kHeld;
            }
            ::close(fd);
            if (reason) *reason = LockErrnoText(err);
            return Outcome::kUnavailable;
        }
        if (!StillNamed(fd, lockPath)) {
            // Taken on a lock file its holder removed as it let go.
            ::close(fd);
            continue;
        }
        // The file itself is locked too: a second hard link of it has a
        // lock file of its own, but the same file under it.
        const int fileFd = ::open(real.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fileFd >= 0) {
            struct stat file {};
            if (::fstat(fileFd, &file) != 0 || !S_ISREG(file.st_mode)) {
                ::close(fileFd);
            } else if (FlockRetrying(fileFd, LOCK_EX | LOCK_NB) != 0) {
                const int fileErr = errno;
                ::close(fileFd);
                if (fileErr == EWOULDBLOCK) {
                    // Held through another name: its holder wrote itself
                    // in that name's lock file, which this one cannot
                    // tell.
                    if (holder) *holder = LockHolder{};
                    if (StillNamed(fd, lockPath)) ::unlink(lockPath.c_str());
                    ::close(fd);
                    return Outcome::kHeld;
                }
            } else {
                m_fileFd = fileFd;
            }
        }
        m_holderError.clear();
        if (writable)
            if (const int written = WriteHolder(fd); written != 0)
                m_holderError = LockErrnoText(written);
        m_fd = fd;
        m_target = real;
        m_lockPath = lockPath;
        return Outcome::kTaken;
    }
    if (reason) *reason = LockErrnoText(EAGAIN);
    return Outcome::kUnavailable;
}

bool FileLock::OwnsLockFile() const { return m_fd >= 0 && StillNamed(m_fd, m_lockPath); }

bool FileLock::WriteHolderAgain() {
    if (m_fd < 0) return false;
    if (m_holderError.empty()) return true;
    if (WriteHolder(m_fd) != 0) return false;
    m_holderError.clear();
    return true;
}

void FileLock::FailHolderWritesForTesting(int err) { g_failHolderWrites = err; }

void FileLock::Release() {
    if (m_fd < 0) return;
    // Removed while still held, so that no one takes it in between; a
    // taker that opened it before checks that its name is still there.
    if (StillNamed(m_fd, m_lockPath)) ::unlink(m_lockPath.c_str());
    ::close(m_fd);
    m_fd = -1;
    if (m_fileFd >= 0) ::close(m_fileFd);
    m_fileFd = -1;
    m_target.clear();
    m_lockPath.clear();
    m_holderError.clear();
}
