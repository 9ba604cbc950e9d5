#include "certsrc/src/TokenModule.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <mutex>
#include <vector>

#include "platform/Format.h"

#ifndef VLX_P11_MODULE_PATH
#define VLX_P11_MODULE_PATH "/usr/lib/x86_64-linux-gnu/pkcs11"
#endif

namespace {

struct Noted {
    std::string realPath;
    dev_t device;
    ino_t inode;
    off_t size;
    timespec modified;
    timespec changed;
};

std::mutex g_notedMutex;
std::vector<Noted>& NotedModules() {
    static std::vector<Noted> noted;
    return noted;
}

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// Whose, and who else may write: empty when `info` passes.
std::string Unsafe(const struct stat& info, bool folder) {
    if (info.st_uid != ::geteuid() && info.st_uid != 0) return "belongs to another user";
    // A folder others may write, but where no one may rename or remove
    // what another made (the sticky bit of /tmp), keeps ours ours.
    if ((info.st_mode & 022) != 0 && !(folder && (info.st_mode & S_ISVTX)))
        return "can be written by other users";
    return {};
}

struct FdCloser {
    int fd = -1;
    ~FdCloser() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

TokenModuleFile::~TokenModuleFile() {
    if (m_fd >= 0) ::close(m_fd);
}

TokenModuleFile::TokenModuleFile(TokenModuleFile&& other) noexcept { *this = std::move(other); }

TokenModuleFile& TokenModuleFile::operator=(TokenModuleFile&& other) noexcept {
    if (this == &other) return *this;
    if (m_fd >= 0) ::close(m_fd);
    m_fd = other.m_fd;
    other.m_fd = -1;
    m_refusal = std::move(other.m_refusal);
    m_realPath = std::move(other.m_realPath);
    device = other.device;
    inode = other.inode;
    size = other.size;
    modified = other.modified;
    changed = other.changed;
    return *this;
}

std::string TokenModuleFile::LoadName() const { return m_fd < 0 ? std::string() : Format("/proc/self/fd/%d", m_fd); }

int TokenModuleFile::Release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

std::filesystem::path TokenModuleFolder() { return VLX_P11_MODULE_PATH; }

TokenModuleFile OpenTokenModule(const std::string& setting, const std::filesystem::path& moduleFolder) {
    TokenModuleFile file;
    auto refuse = [&](std::string why) {
        file.m_refusal = std::move(why);
        return std::move(file);
    };
    std::string path;
    if (setting.find('/') == std::string::npos) {
        if (setting.empty() || setting == "." || setting == "..")
            return refuse("it is no module name");
        // A bare name: p11-kit's module folder, and no other.
        path = (moduleFolder / setting).string();
    } else if (setting.front() != '/') {
        return refuse("a relative path is not taken: give the module's full path, or its bare name for "
                      "p11-kit's module folder (" +
                      moduleFolder.string() + ")");
    } else {
        path = setting;
    }
    std::unique_ptr<char, decltype(&::free)> real(::realpath(path.c_str(), nullptr), &::free);
    if (!real) {
        return refuse(errno == ENOENT || errno == ENOTDIR ? path + " is not there"
                      : errno == EACCES                   ? path + " cannot be reached (no permission)"
                                                          : path + " cannot be examined");
    }
    file.m_realPath = real.get();
    // Down the real path one component at a time, each opened beside the
    // folder checked before it and never through a link: a folder swapped
    // for a link after realpath() stops the walk.
    FdCloser folder;
    folder.fd = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder.fd < 0) return refuse("/ cannot be examined");
    std::string walked;
    const std::string& whole = file.m_realPath;
    size_t at = 1;
    for (;;) {
        struct stat info {};
        if (::fstat(folder.fd, &info) != 0) return refuse("the folder " + (walked.empty() ? "/" : walked) + " cannot be examined");
        if (const std::string why = Unsafe(info, true); !why.empty())
            return refuse("the folder " + (walked.empty() ? std::string("/") : walked) + " " + why);
        const size_t slash = whole.find('/', at);
        const std::string part = whole.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
        walked += "/" + part;
        if (slash == std::string::npos) {
            const int fd = ::openat(folder.fd, part.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
            if (fd < 0)
                return refuse(errno == ELOOP ? walked + " was changed while it was checked"
                              : errno == EACCES ? walked + " cannot be read (no permission)"
                                                : walked + " cannot be opened");
            FdCloser opened{fd};
            struct stat mine {};
            if (::fstat(fd, &mine) != 0 || !S_ISREG(mine.st_mode)) return refuse(walked + " is not a file");
            if (const std::string why = Unsafe(mine, false); !why.empty()) return refuse("the file " + walked + " " + why);
            file.device = mine.st_dev;
            file.inode = mine.st_ino;
            file.size = mine.st_size;
            file.modified = mine.st_mtim;
            file.changed = mine.st_ctim;
            file.m_fd = opened.fd;
            opened.fd = -1;
            return file;
        }
        const int next = ::openat(folder.fd, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0)
            return refuse(errno == ELOOP || errno == ENOTDIR ? walked + " was changed while it was checked"
                                                             : "the folder " + walked + " cannot be examined");
        ::close(folder.fd);
        folder.fd = next;
        at = slash + 1;
    }
}

void NoteTokenModuleLoaded(const std::string& path, const struct stat& info) {
    std::lock_guard<std::mutex> lock(g_notedMutex);
    for (Noted& noted : NotedModules())
        if (noted.realPath == path) {
            noted = {path, info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
            return;
        }
    NotedModules().push_back({path, info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim});
}

void NoteTokenModuleLoaded(const TokenModuleFile& file) {
    struct stat info {};
    info.st_dev = file.device;
    info.st_ino = file.inode;
    info.st_size = file.size;
    info.st_mtim = file.modified;
    info.st_ctim = file.changed;
    NoteTokenModuleLoaded(file.RealPath(), info);
}

std::string ChangedTokenModule() {
    std::lock_guard<std::mutex> lock(g_notedMutex);
    for (const Noted& noted : NotedModules()) {
        struct stat now {};
        if (::stat(noted.realPath.c_str(), &now) != 0) continue;  // gone: nothing will map it again
        if (now.st_dev != noted.device || now.st_ino != noted.inode || now.st_size != noted.size ||
            !SameTime(now.st_mtim, noted.modified) || !SameTime(now.st_ctim, noted.changed))
            return noted.realPath +
                   " was changed on disk after the program loaded it: restart the program to use the new file";
    }
    return {};
}

void ForgetLoadedTokenModules() {
    std::lock_guard<std::mutex> lock(g_notedMutex);
    NotedModules().clear();
}

std::string TokenModuleRefusal(const std::string& setting, const std::string& configFile, const std::string& why) {
    return Format("The token module %s (pkcs11_module in %s) was not loaded: %s. No token was chosen and no PIN "
                  "was presented.",
                  setting.c_str(), configFile.c_str(), why.c_str());
}
