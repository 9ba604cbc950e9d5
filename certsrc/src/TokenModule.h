#pragma once
// The PKCS#11 module signing.cfg names (pkcs11_module) receives every PIN
// and the certificate's bytes, so it is loaded only from a place no one but
// the user and the system administrator could have written: the file, and
// every folder on its real path, must belong to the user or to root and no
// other user may write them (a folder others may write is taken only with
// its sticky bit, as /tmp, where no one may replace what another made). A
// bare name is looked for in p11-kit's module folder alone; a relative path
// is refused. The check is made on the descriptors of the walk itself, and
// the module is then loaded through the descriptor of the file checked, so
// nothing can be swapped in between the check and the load.
//
// The configured module, once loaded, stays loaded for the rest of the run.
// A module file (the configured one or one registered with p11-kit) changed
// on disk after the program loaded it is refused, with a message, rather
// than called again through a copy that may still be mapped.

#include <sys/stat.h>
#include <sys/types.h>

#include <ctime>
#include <filesystem>
#include <string>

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
    // The name to load it by: /proc/self/fd/N of the file checked.
    std::string LoadName() const;
    // The file's real path, as checked.
    const std::string& RealPath() const { return m_realPath; }
    // Gives up the descriptor (the caller keeps it open while the module
    // is loaded).
    int Release();

    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

private:
    friend TokenModuleFile OpenTokenModule(const std::string&, const std::filesystem::path&);
    int m_fd = -1;
    std::string m_refusal;
    std::string m_realPath;
};

// p11-kit's module folder, where a bare module name is looked for.
std::filesystem::path TokenModuleFolder();

// Opens and judges the module `setting` names (pkcs11_module's value).
TokenModuleFile OpenTokenModule(const std::string& setting,
                                const std::filesystem::path& moduleFolder = TokenModuleFolder());

// Records that a module file was loaded (its real path, and what it was
// then): from then on the same path with other contents (a new inode,
// size or time) stops the token commands, since the copy the program has
// mapped may be the file changed under it.
void NoteTokenModuleLoaded(const TokenModuleFile& file);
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
