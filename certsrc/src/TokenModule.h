#pragma once
// The PKCS#11 module that receives every PIN and the certificate's bytes,
// and every library the dynamic loader would bring in with it, are loaded
// only from a place no one but the user and the system administrator could
// have written: each file, and every folder on its real path, must belong
// to the user or to root and no other user may write them (a folder others
// may write is taken only with its sticky bit, as /tmp, where no one may
// replace what another made). A folder the loader searches for a library
// that is not there must be one where no other user can add it. The
// libraries are found as the loader finds them: the names a library needs,
// looked for through its RPATH (and its loaders'), LD_LIBRARY_PATH, its
// RUNPATH ($ORIGIN its own folder), the system's library cache and
// folders; one the program has loaded already is taken as it is.
//
// A bare name in signing.cfg is looked for in p11-kit's module folder
// alone; a relative path is refused. The check is made on the descriptors
// of the walk itself, and what is loaded is a private copy of the bytes of
// the very files checked, so nothing can be swapped in between the check
// and the load, and a file rewritten in place later (which would change a
// mapping of it under the running program) never touches the copy loaded.
//
// A module, once loaded, stays loaded for the rest of the run. A module or
// library file changed on disk after the program loaded it is refused,
// with a message, rather than its old copy used without a word.

#include <p11-kit/pkcs11.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

// One file checked, held open: the descriptor the check was made on.
struct CheckedTokenFile {
    CheckedTokenFile() = default;
    ~CheckedTokenFile();
    CheckedTokenFile(CheckedTokenFile&& other) noexcept;
    CheckedTokenFile& operator=(CheckedTokenFile&& other) noexcept;
    CheckedTokenFile(const CheckedTokenFile&) = delete;
    CheckedTokenFile& operator=(const CheckedTokenFile&) = delete;

    int fd = -1;
    std::string realPath;
    struct stat info {};
    // Loaded from a private copy (the module and the libraries found
    // through its own folders); false for the system's libraries, which
    // the loader finds itself in the folders checked.
    bool privateCopy = true;
    // Loaded from the descriptor checked, not a copy: a library the loader
    // knows by its file alone (no SONAME, or named by a path), which it
    // would otherwise load again from the file when a module needs it.
    bool inPlace = false;
};

// Opens `path` (through its links) and judges the file and every folder on
// its real path; `refusal` says why it is not taken (fd -1 then).
CheckedTokenFile OpenCheckedTokenFile(const std::string& path, std::string& refusal);

// The module's file, open and checked, or the reason it is refused.
class TokenModuleFile {
public:
    TokenModuleFile() = default;
    ~TokenModuleFile();
    TokenModuleFile(TokenModuleFile&& other) noexcept;
    TokenModuleFile& operator=(TokenModuleFile&& other) noexcept;
    TokenModuleFile(const TokenModuleFile&) = delete;
    TokenModuleFile& operator=(const TokenModuleFile&) = delete;

    bool Ok() const { return m_fd >= 0; }
    // Why the module is not loaded ("the folder /opt/x can be written by
    // other users"); empty when Ok.
    const std::string& Refusal() const { return m_refusal; }
    // The open file (O_RDONLY); -1 when refused.
    int Fd() const { return m_fd; }
    // The file's real path, as checked.
    const std::string& RealPath() const { return m_realPath; }

    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    // The libraries the loader would bring in with the module that the
    // program has not loaded yet, each checked, a library before those
    // that need it.
    std::vector<CheckedTokenFile> libraries;
    // p11-kit's proxy module: it loads the modules registered with p11-kit
    // itself, so they are judged as the registry is.
    bool reachesRegistrations = false;

private:
    friend TokenModuleFile OpenTokenModule(const std::string&, const std::filesystem::path&);
    friend TokenModuleFile OpenTokenModuleAt(const std::string&);
    int m_fd = -1;
    std::string m_refusal;
    std::string m_realPath;
};

// p11-kit's module folder, where a bare module name is looked for.
std::filesystem::path TokenModuleFolder();

// Opens and judges the module `setting` names (pkcs11_module's value).
TokenModuleFile OpenTokenModule(const std::string& setting,
                                const std::filesystem::path& moduleFolder = TokenModuleFolder());

// Opens and judges the module at the full path `path` (a registration's).
TokenModuleFile OpenTokenModuleAt(const std::string& path);

// Loads the module checked: the libraries of private copies first, then
// the module through p11-kit from its private copy. Null, with `why`, when
// a library or the module cannot be loaded. Nothing is ever unloaded.
CK_FUNCTION_LIST* LoadCheckedTokenModule(const TokenModuleFile& file, std::string& why);

// Records that a module file was loaded (its real path, and what it was
// then): from then on the same path with other contents (a new inode,
// size or time) stops the token commands, since the program would go on
// with the copy it loaded, not the file the user now has.
void NoteTokenModuleLoaded(const TokenModuleFile& file);  // its libraries too
void NoteTokenModuleLoaded(const std::string& realPath, const struct stat& info);
// The first module file loaded in this run that changed on disk since, as
// a reason ("/x/y.so was changed on disk after ..."); empty when none did.
std::string ChangedTokenModule();
// Forgets every module noted (for tests that load none).
void ForgetLoadedTokenModules();

// The whole refusal for signing.cfg's pkcs11_module (empty when the module
// may be loaded): it names the setting, the file and the reason.
std::string TokenModuleRefusal(const std::string& setting, const std::string& configFile,
                               const std::string& why);
