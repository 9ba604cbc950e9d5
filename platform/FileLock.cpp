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

void WriteHolder(int fd) {
    const std::string text = std::to_string(static_cast<long>(::getpid())) + "\n" +
                             FileLock::HostName() + "\n";
    if (::ftruncate(fd, 0) != 0) return;
    ssize_t written;
    do {
        written = ::pwrite(fd, text.data(), text.size(), 0);
    } while (written < 0 && errno == EINTR);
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
      m_target(std::move(other.m_target)),
      m_lockPath(std::move(other.m_lockPath)) {
    other.m_target.clear();
    other.m_lockPath.clear();
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        Release();
        m_fd = std::exchange(other.m_fd, -1);
        m_target = std::move(other.m_target);
        m_lockPath = std::move(other.m_lockPath);
        other.m_target.clear();
        other.m_lockPath.clear();
    }
    return *this;
}

fs::path FileLock::LockPath(const fs::path& target) {
    return target.parent_path() / ("." + target.filename().string() + ".lock");
}

std::string FileLock::HostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return {};
    return PrintableHost(name);
}

FileLock::Outcome FileLock::Take(const fs::path& target, LockHolder* holder, std::string* reason) {
    if (Holds() && m_target == target) return Outcome::kTaken;
    Release();
    const fs::path lockPath = LockPath(target);
    for (int attempt = 0; attempt < kLockTakeTries; ++attempt) {
        // Never through a link: the lock file is truncated and written.
        bool writable = true;
        int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
            // A folder this process cannot write in: a lock file another
            // holder made there still tells whether the file is in use.
            writable = false;
            fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        }
        if (fd < 0) {
            if (reason) *reason = LockErrnoText(errno);
            return Outcome::kUnavailable;
        }
        if (FlockRetrying(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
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
        if (writable) WriteHolder(fd);
        m_fd = fd;
        m_target = target;
        m_lockPath = lockPath;
        return Outcome::kTaken;
    }
    if (reason) *reason = LockErrnoText(EAGAIN);
    return Outcome::kUnavailable;
}

void FileLock::Release() {
    if (m_fd < 0) return;
    // Removed while still held, so that no one takes it in between; a
    // taker that opened it before checks that its name is still there.
    if (StillNamed(m_fd, m_lockPath)) ::unlink(m_lockPath.c_str());
    ::close(m_fd);
    m_fd = -1;
    m_target.clear();
    m_lockPath.clear();
}
