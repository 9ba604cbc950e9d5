#include "certsrc/src/TokenModule.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <link.h>
#include <p11-kit/p11-kit.h>
#include <stdlib.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "certsrc/src/ElfDynamic.h"
#include "platform/Format.h"
#include "platform/Paths.h"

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

CheckedTokenFile::~CheckedTokenFile() {
    if (fd >= 0) ::close(fd);
}

CheckedTokenFile::CheckedTokenFile(CheckedTokenFile&& other) noexcept { *this = std::move(other); }

CheckedTokenFile& CheckedTokenFile::operator=(CheckedTokenFile&& other) noexcept {
    if (this == &other) return *this;
    if (fd >= 0) ::close(fd);
    fd = std::exchange(other.fd, -1);
    realPath = std::move(other.realPath);
    info = other.info;
    privateCopy = other.privateCopy;
    inPlace = other.inPlace;
    return *this;
}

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
    libraries = std::move(other.libraries);
    reachesRegistrations = other.reachesRegistrations;
    return *this;
}

std::filesystem::path TokenModuleFolder() { return VLX_P11_MODULE_PATH; }

namespace {

// Down the real path `folder` from / one component at a time, each opened
// beside the folder checked before it and never through a link: a folder
// swapped for a link after realpath() stops the walk. Each folder must
// pass the rule; the last one, when `noOneElseAdds`, may not be written by
// others even with its sticky bit (a name that is not there can be added
// by anyone who may write the folder). Gives the open last folder in
// `opened` (when asked), or the refusal.
std::string WalkFolders(const std::string& folder, bool noOneElseAdds, FdCloser* opened = nullptr) {
    FdCloser at;
    at.fd = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (at.fd < 0) return "/ cannot be examined";
    std::string walked;
    size_t from = 1;
    for (;;) {
        const std::string shown = walked.empty() ? std::string("/") : walked;
        struct stat info {};
        if (::fstat(at.fd, &info) != 0) return "the folder " + shown + " cannot be examined";
        const bool last = from >= folder.size();
        if (const std::string why = Unsafe(info, true); !why.empty()) return "the folder " + shown + " " + why;
        if (last && noOneElseAdds && (info.st_mode & 022) != 0)
            return "the folder " + shown + " can be written by other users";
        if (last) {
            if (opened) std::swap(opened->fd, at.fd);
            return {};
        }
        const size_t slash = folder.find('/', from);
        const std::string part = folder.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        walked += "/" + part;
        const int next = ::openat(at.fd, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0)
            return errno == ELOOP || errno == ENOTDIR ? walked + " was changed while it was checked"
                                                      : "the folder " + walked + " cannot be examined";
        ::close(at.fd);
        at.fd = next;
        from = slash == std::string::npos ? folder.size() : slash + 1;
    }
}

}  // namespace

CheckedTokenFile OpenCheckedTokenFile(const std::string& path, std::string& refusal) {
    CheckedTokenFile file;
    std::unique_ptr<char, decltype(&::free)> real(::realpath(path.c_str(), nullptr), &::free);
    if (!real) {
        refusal = errno == ENOENT || errno == ENOTDIR ? path + " is not there"
                  : errno == EACCES                   ? path + " cannot be reached (no permission)"
                                                      : path + " cannot be examined";
        return file;
    }
    file.realPath = real.get();
    const size_t slash = file.realPath.rfind('/');
    const std::string folder = slash == 0 ? std::string("/") : file.realPath.substr(0, slash);
    const std::string name = file.realPath.substr(slash + 1);
    FdCloser parent;
    if (file.realPath == "/") {
        refusal = "/ is not a file";
        return file;
    }
    if (refusal = WalkFolders(folder, false, &parent); !refusal.empty()) return file;
    const int fd = ::openat(parent.fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        refusal = errno == ELOOP    ? file.realPath + " was changed while it was checked"
                  : errno == EACCES ? file.realPath + " cannot be read (no permission)"
                                    : file.realPath + " cannot be opened";
        return file;
    }
    FdCloser opened{fd};
    if (::fstat(fd, &file.info) != 0 || !S_ISREG(file.info.st_mode)) {
        refusal = file.realPath + " is not a file";
        return file;
    }
    if (const std::string why = Unsafe(file.info, false); !why.empty()) {
        refusal = "the file " + file.realPath + " " + why;
        return file;
    }
    std::swap(file.fd, opened.fd);
    return file;
}

namespace {

CheckedTokenFile OpenChecked(const std::string& path, std::string& refusal) { return OpenCheckedTokenFile(path, refusal); }

std::string FolderOf(const std::string& realPath) {
    const size_t slash = realPath.rfind('/');
    return slash == 0 ? std::string("/") : realPath.substr(0, slash);
}

// The machine's name as the loader's legacy subfolders spell it.
std::string Platform() {
#if defined(__x86_64__)
    return "x86_64";
#elif defined(__aarch64__)
    return "aarch64";
#else
    return {};
#endif
}

// The name each library loaded is found again by (path -> name).
std::mutex g_namesMutex;
std::map<std::string, std::string>& LibraryNames() {
    static std::map<std::string, std::string> nameOf;
    return nameOf;
}

// Notes the name a library the program loaded by its path (a private
// copy, gone once loaded, or a descriptor) is found again by: its SONAME,
// or none, as the loader matches a name only with a SONAME or the name a
// library was asked for by.
void NoteLoadedName(const std::string& copy, int fd) {
    const std::string name = ReadElfDynamic(fd).soname;
    std::lock_guard<std::mutex> lock(g_namesMutex);
    LibraryNames()[copy] = name;
}

// The names under which the libraries this process has loaded are found
// again by the loader: their SONAMEs (their file names when they have
// none). Read from each file once a run.
std::set<std::string> LoadedLibraryNames() {
    std::map<std::string, std::string>& nameOf = LibraryNames();
    std::vector<std::string> paths;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &paths);
    std::lock_guard<std::mutex> lock(g_namesMutex);
    std::set<std::string> names;
    for (const std::string& path : paths) {
        auto known = nameOf.find(path);
        if (known == nameOf.end()) {
            std::string name;
            if (const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
                name = ReadElfDynamic(fd).soname;
                ::close(fd);
            }
            if (name.empty()) name = path.substr(path.rfind('/') + 1);
            known = nameOf.emplace(path, name).first;
        }
        if (!known->second.empty()) names.insert(known->second);
    }
    return names;
}

// The program's own RPATH, searched for every library when it has no RUNPATH.
const ElfDynamic& ProgramDynamic() {
    static const ElfDynamic program = [] {
        ElfDynamic dynamic;
        if (const int fd = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC); fd >= 0) {
            dynamic = ReadElfDynamic(fd);
            ::close(fd);
        }
        return dynamic;
    }();
    return program;
}

std::string ProgramFolder() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path().string();
}

// Finds, as the dynamic loader does, every library a module needs that
// the program has not loaded, and judges each and the folders searched.
class LibraryWalk {
public:
    // The module's own file and name are not looked for again.
    LibraryWalk(const struct stat& module, const std::string& soname) {
        m_seen.insert({module.st_dev, module.st_ino});
        if (!soname.empty()) m_found.insert(soname);
    }

    std::vector<CheckedTokenFile> libraries;
    std::string refusal;

    // The files that load the one being walked, nearest last.
    using Loaders = std::vector<std::pair<const std::string*, const ElfDynamic*>>;

    void Walk(const std::string& realPath, const ElfDynamic& object, Loaders& loaders) {
        for (const std::string& name : object.needed) {
            if (!refusal.empty()) return;
            if (m_loaded.count(name) || m_found.count(name)) continue;
            CheckedTokenFile library = Find(name, realPath, object, loaders);
            if (!refusal.empty()) return;
            m_found.insert(name);
            if (!m_seen.insert({library.info.st_dev, library.info.st_ino}).second) continue;
            const ElfDynamic needs = ReadElfDynamic(library.fd);
            if (!needs.soname.empty()) m_found.insert(needs.soname);
            loaders.push_back({&realPath, &object});
            Walk(library.realPath, needs, loaders);
            loaders.pop_back();
            libraries.push_back(std::move(library));
        }
    }

private:
    // A folder the loader searches, and why it does.
    struct Place {
        std::string folder;
        std::string source;
        bool system = false;
        // Named from the folder of a file the program copies ($ORIGIN):
        // the loader finds the copy there as it finds the file.
        bool origin = false;
    };

    CheckedTokenFile Find(const std::string& name, const std::string& by, const ElfDynamic& object,
                          const Loaders& loaders) {
        const std::string origin = FolderOf(by);
        if (name.find('/') != std::string::npos) {
            std::string why;
            CheckedTokenFile file = OpenChecked(name.front() == '/' ? name : Cwd() + "/" + name, why);
            if (!why.empty()) refusal = why + " (needed by " + by + ")";
            file.inPlace = true;  // the loader opens this path again, and knows the file by it
            return file;
        }
        std::vector<Place> places;
        auto add = [&](const std::vector<std::string>& folders, const std::string& source, const std::string& at) {
            for (const std::string& folder : folders)
                places.push_back({Expand(folder, at, source), source, false,
                                  folder.find("$ORIGIN") != std::string::npos ||
                                      folder.find("${ORIGIN}") != std::string::npos});
        };
        if (!object.hasRunpath) {
            add(object.rpath, "RPATH of " + by, origin);
            // Each loader's RPATH, nearest first (one with a RUNPATH has none in effect).
            for (auto loader = loaders.rbegin(); loader != loaders.rend(); ++loader)
                if (!loader->second->hasRunpath)
                    add(loader->second->rpath, "RPATH of " + *loader->first, FolderOf(*loader->first));
            const ElfDynamic& program = ProgramDynamic();
            if (!program.hasRunpath) add(program.rpath, "RPATH of the program", ProgramFolder());
        }
        if (const char* path = ::getenv("LD_LIBRARY_PATH"); path && *path && !::getauxval(AT_SECURE)) {
            std::vector<std::string> folders;
            for (size_t at = 0;;) {
                const size_t colon = std::string_view(path).find_first_of(":;", at);
                folders.push_back(std::string(path).substr(at, colon == std::string::npos ? colon : colon - at));
                if (colon == std::string::npos) break;
                at = colon + 1;
            }
            add(folders, "LD_LIBRARY_PATH", ProgramFolder());
        }
        add(object.runpath, "RUNPATH of " + by, origin);
        for (Place& place : places) {
            if (!refusal.empty()) return {};
            if (CheckedTokenFile file = Search(name, place); file.fd >= 0 || !refusal.empty()) {
                // With no SONAME the loader knows a library loaded only by
                // its file: it would look for the name again, find the file
                // here, not the copy, and load it a second time.
                if (file.fd >= 0 && !place.origin && ReadElfDynamic(file.fd).soname.empty()) file.inPlace = true;
                return file;
            }
        }
        if (!object.noDefaultLibraries) {
            for (const std::string& listed : LibraryCacheEntries(name)) {
                std::string why;
                CheckedTokenFile file = OpenChecked(listed, why);
                if (!why.empty()) {
                    refusal = why + " (" + name + " as the system's library cache lists it, needed by " + by + ")";
                    return {};
                }
                if (ReadElfDynamic(file.fd).usable) {
                    file.privateCopy = false;
                    return file;
                }
            }
            const std::string multiarch = Platform() + "-linux-gnu";
            for (const std::string& folder : {"/lib/" + multiarch, "/usr/lib/" + multiarch, std::string("/lib"),
                                              std::string("/usr/lib")}) {
                Place place{folder, "the system's library folders", true};
                if (CheckedTokenFile file = Search(name, place); file.fd >= 0 || !refusal.empty()) {
                    file.privateCopy = false;
                    return file;
                }
            }
        }
        refusal = by + " needs " + name + ", which is not found";
        return {};
    }

    // The library in one folder the loader searches (and in the subfolders
    // it tries first for this machine), judged; a folder searched where it
    // is not found must be one no other user can add it to.
    CheckedTokenFile Search(const std::string& name, const Place& place) {
        if (place.folder.empty()) return {};
        std::vector<std::string> folders;
        std::error_code error;
        const std::string hwcaps = place.folder + "/glibc-hwcaps";
        for (const auto& entry : std::filesystem::directory_iterator(hwcaps, error))
            folders.push_back(entry.path().string());
        std::sort(folders.begin(), folders.end());
        if (const std::string p = Platform(); !p.empty())
            for (const std::string& sub : {"tls/" + p + "/" + p, "tls/" + p, std::string("tls"), p + "/" + p, p})
                folders.push_back(place.folder + "/" + sub);
        folders.push_back(place.folder);
        CheckedTokenFile found;
        for (const std::string& folder : folders) {
            struct stat info {};
            const bool there = ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
            if (!there && folder != place.folder) continue;  // adding it takes writing the folder, judged last
            const std::string candidate = folder + "/" + name;
            struct stat file {};
            if (there && ::stat(candidate.c_str(), &file) == 0) {
                // Every copy the loader may take here must pass; the first
                // of this machine's kind is the one that serves.
                std::string why;
                CheckedTokenFile checked = OpenChecked(candidate, why);
                if (!why.empty()) {
                    refusal = why + " (" + name + " is looked for in " + folder + ", " + place.source + ")";
                    return {};
                }
                if (found.fd < 0 && ReadElfDynamic(checked.fd).usable) found = std::move(checked);
                continue;
            }
            if (found.fd >= 0) continue;
            // Not there: no one else may be able to put it there.
            if (const std::string why = SearchedFolder(folder); !why.empty()) {
                refusal = why + " (" + name + " is looked for there, " + place.source + ")";
                return {};
            }
        }
        return found;
    }

    // The rule for a folder the loader searches: it, or the nearest folder
    // above it that is there, may be written by no one else.
    static std::string SearchedFolder(const std::string& folder) {
        std::filesystem::path at = std::filesystem::path(folder).lexically_normal();
        for (;;) {
            std::unique_ptr<char, decltype(&::free)> real(::realpath(at.c_str(), nullptr), &::free);
            if (real) return WalkFolders(real.get(), true);
            if (errno != ENOENT && errno != ENOTDIR) return "the folder " + at.string() + " cannot be examined";
            if (!at.has_relative_path()) return "the folder " + at.string() + " cannot be examined";
            at = at.parent_path();
        }
    }

    static std::string Cwd() {
        std::error_code error;
        return std::filesystem::current_path(error).string();
    }

    // $ORIGIN is the folder of the file that names the folder; a relative
    // folder is taken from the current folder, as the loader takes it.
    std::string Expand(std::string folder, const std::string& origin, const std::string& source) {
        for (const char* token : {"${ORIGIN}", "$ORIGIN"})
            for (size_t at; (at = folder.find(token)) != std::string::npos;)
                folder.replace(at, std::strlen(token), origin);
        if (folder.find('$') != std::string::npos && refusal.empty())
            refusal = "the folder " + folder + " (" + source + ") names a part the program cannot judge";
        if (folder.empty() || folder.front() != '/') folder = Cwd() + (folder.empty() ? "" : "/" + folder);
        return folder;
    }

    std::set<std::string> m_loaded = LoadedLibraryNames();
    std::set<std::string> m_found;
    std::set<std::pair<dev_t, ino_t>> m_seen;
};

}  // namespace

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
    return OpenTokenModuleAt(path);
}

TokenModuleFile OpenTokenModuleAt(const std::string& path) {
    TokenModuleFile file;
    std::string why;
    CheckedTokenFile checked = OpenChecked(path, why);
    file.m_realPath = checked.realPath;
    if (!why.empty()) {
        file.m_refusal = why;
        return file;
    }
    const ElfDynamic dynamic = ReadElfDynamic(checked.fd);
    LibraryWalk walk(checked.info, dynamic.soname);
    LibraryWalk::Loaders loaders;
    walk.Walk(checked.realPath, dynamic, loaders);
    if (!walk.refusal.empty()) {
        file.m_refusal = walk.refusal;
        return file;
    }
    file.libraries = std::move(walk.libraries);
    file.reachesRegistrations = dynamic.soname.rfind("libp11-kit.so", 0) == 0;
    file.device = checked.info.st_dev;
    file.inode = checked.info.st_ino;
    file.size = checked.info.st_size;
    file.modified = checked.info.st_mtim;
    file.changed = checked.info.st_ctim;
    std::swap(file.m_fd, checked.fd);
    return file;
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
    for (const CheckedTokenFile& library : file.libraries)
        if (library.privateCopy) NoteTokenModuleLoaded(library.realPath, library.info);
}

namespace {

// A private folder of copies, gone once what was loaded from it is mapped.
struct CopyFolder {
    std::filesystem::path path;
    ~CopyFolder() {
        std::error_code error;
        if (!path.empty()) std::filesystem::remove_all(path, error);
    }
};

// Whether the file open at `fd` was written to since it was `checked`.
bool ChangedSince(int fd, const struct stat& checked) {
    struct stat now {};
    return ::fstat(fd, &now) != 0 || now.st_size != checked.st_size || !SameTime(now.st_mtim, checked.st_mtim) ||
           !SameTime(now.st_ctim, checked.st_ctim);
}

// Copies the bytes of the file checked to the same real path under
// `folder` (so that $ORIGIN-relative names between the copies hold). A
// file written to since it was checked (`checked`: what it was then) is
// not copied: the copy could hold part of the old and part of the new.
std::string CopyChecked(int fd, const std::string& realPath, const struct stat& checked,
                        const std::filesystem::path& folder, std::string& why) {
    const std::filesystem::path copy = folder.string() + realPath;
    std::error_code error;
    std::filesystem::create_directories(copy.parent_path(), error);
    const int out = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700);
    if (error || out < 0) {
        const int cause = error ? error.value() : errno;
        why = "no private copy of " + realPath + " could be made in " + folder.parent_path().string() + " (" +
              std::strerror(cause) + ")";
        if (out >= 0) ::close(out);
        return {};
    }
    FdCloser closer{out};
    char buffer[1 << 16];
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, at);
        if (got < 0) {
            why = realPath + " could not be read";
            return {};
        }
        if (got == 0) break;
        for (ssize_t put = 0; put < got;) {
            const ssize_t wrote = ::write(out, buffer + put, size_t(got - put));
            if (wrote <= 0) {
                why = "no private copy of " + realPath + " could be made in " + folder.parent_path().string() +
                      (wrote < 0 ? " (" + std::string(std::strerror(errno)) + ")" : "");
                return {};
            }
            put += wrote;
        }
        at += got;
        if (at > checked.st_size) break;
    }
    if (ChangedSince(fd, checked)) {
        why = realPath + " was changed while it was checked";
        return {};
    }
    return copy.string();
}

bool AllowsPrograms(const std::filesystem::path& folder) {
    struct statvfs system {};
    return ::statvfs(folder.c_str(), &system) == 0 && !(system.f_flag & ST_NOEXEC);
}

// The private folder of copies: in the run's temporary folder, or, where
// that is on a file system no program may be loaded from (noexec, as /tmp
// is often mounted), in the user's runtime folder when it passes the rule.
// Empty, with `why`, when there is none.
std::filesystem::path MakeCopyFolder(std::string& why) {
    // With no temporary folder the pattern would name the current folder.
    const std::filesystem::path temp = ThePaths().TempDir();
    if (temp.empty()) {
        why = "no temporary folder could be made for a private copy of it";
        return {};
    }
    std::string pattern = (temp / "token-modules-XXXXXX").string();
    if (!AllowsPrograms(temp)) {
        const char* runtime = ::getenv("XDG_RUNTIME_DIR");
        std::unique_ptr<char, decltype(&::free)> real(runtime && *runtime == '/' ? ::realpath(runtime, nullptr) : nullptr,
                                                      &::free);
        if (!real || !AllowsPrograms(real.get()) || !WalkFolders(real.get(), true).empty()) {
            why = "the temporary folder " + temp.string() +
                  " is on a file system no program may be loaded from (noexec), and the user has no runtime "
                  "folder (XDG_RUNTIME_DIR) that may serve instead";
            return {};
        }
        pattern = (std::filesystem::path(real.get()) / "vlxwin32-token-modules-XXXXXX").string();
    }
    if (!::mkdtemp(pattern.data())) {
        why = "no private folder could be made in " + std::filesystem::path(pattern).parent_path().string() + " (" +
              std::strerror(errno) + ")";
        return {};
    }
    return pattern;
}

}  // namespace

CK_FUNCTION_LIST* LoadCheckedTokenModule(const TokenModuleFile& file, std::string& why) {
    if (!file.Ok()) {
        why = file.Refusal();
        return nullptr;
    }
    // The loader maps what it loads: a file rewritten in place under a
    // mapping (cp over it) takes back even the pages the loader relocated,
    // and the next library loaded anywhere in the program, or its exit,
    // runs into them. So what is loaded is a copy only the program holds,
    // of the bytes checked.
    CopyFolder folder;
    folder.path = MakeCopyFolder(why);
    if (folder.path.empty()) return nullptr;
    // Every copy is made, and found to hold what was checked, before
    // anything is loaded.
    std::vector<std::pair<const CheckedTokenFile*, std::string>> copies;
    for (const CheckedTokenFile& library : file.libraries) {
        if (!library.privateCopy) continue;
        if (library.inPlace && ChangedSince(library.fd, library.info)) {
            why = library.realPath + " was changed while it was checked";
            return nullptr;
        }
        std::string copy = library.inPlace
                               ? "/proc/self/fd/" + std::to_string(library.fd)
                               : CopyChecked(library.fd, library.realPath, library.info, folder.path, why);
        if (copy.empty()) return nullptr;
        copies.emplace_back(&library, std::move(copy));
    }
    struct stat checked {};
    checked.st_size = file.size;
    checked.st_mtim = file.modified;
    checked.st_ctim = file.changed;
    const std::string copy = CopyChecked(file.Fd(), file.RealPath(), checked, folder.path, why);
    if (copy.empty()) return nullptr;
    for (const auto& [library, copy] : copies) {
        // Loaded before the module, so that the loader takes it by its
        // name instead of looking for it; never unloaded.
        if (!::dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            const char* error = ::dlerror();
            std::string reason = error ? error : "";
            for (size_t at; (at = reason.find(folder.path.string())) != std::string::npos;)
                reason.erase(at, folder.path.string().size());
            why = library->realPath + " could not be loaded" + (reason.empty() ? "" : " (" + reason + ")");
            return nullptr;
        }
        NoteLoadedName(copy, library->fd);
    }
    CK_FUNCTION_LIST* module = p11_kit_module_load(copy.c_str(), 0);
    if (module) NoteLoadedName(copy, file.Fd());
    if (!module) {
        // The loader's reason, naming the file as the user knows it.
        // ("couldn't load module: <copy>: <copy>: file too short")
        std::string error = p11_kit_message() ? p11_kit_message() : "";
        for (const std::string& said : {std::string("couldn't load module: "), copy + ": ", copy})
            for (size_t at; (at = error.find(said)) != std::string::npos;) error.erase(at, said.size());
        why = error.empty() ? "the loader gives no reason" : error;
    }
    return module;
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
