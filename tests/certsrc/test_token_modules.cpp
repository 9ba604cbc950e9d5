// Which module files and libraries the token commands load: Check Token
// through every way the program reaches a module (signing.cfg by path and
// by bare name, p11-kit's registrations of the user and of the system), a
// module whose RUNPATH is its own folder and one whose RUNPATH is a folder
// elsewhere, with the files and folders on a table of owners and modes. A
// small module of one token and the library it needs (built with the
// tests) writes every PIN it is given, and its library's loading, to a log:
// a PIN reaches only a module that passes, and a library refused is never
// loaded. Each case runs in a child process, so that no case finds a
// library another one loaded.

#include <gtest/gtest.h>
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "certsrc/src/ElfDynamic.h"
#include "certsrc/src/P11KitModules.h"
#include "certsrc/src/SigningConfig.h"
#include "certsrc/src/TokenModule.h"
#include "certsrc/src/TokenOperations.h"
#include "platform/Fakes.h"
#include "support/SoftHsmToken.h"
#include "support/TempPaths.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

using Texts = std::vector<std::string>;
constexpr const char* kModuleName = "libvlxtestp11.so";
constexpr const char* kCompanionName = "libvlxcompanion.so.1";
// Another user: the owner the tests give a file or folder (as root).
constexpr uid_t kOther = 4242;

std::string Refused(const std::string& module, const std::string& where, const std::string& why) {
    return "The token module " + module + " (" + where + ") was not loaded: " + why +
           ". No token was chosen and no PIN was presented.";
}

// Where the file's dynamic entries are, in order.
std::vector<size_t> DynamicEntries(const std::string& bytes) {
    std::vector<size_t> entries;
    Elf64_Ehdr header;
    std::memcpy(&header, bytes.data(), sizeof header);
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment;
        std::memcpy(&segment, bytes.data() + header.e_phoff + size_t(i) * sizeof segment, sizeof segment);
        if (segment.p_type != PT_DYNAMIC) continue;
        for (size_t at = segment.p_offset; at + sizeof(Elf64_Dyn) <= segment.p_offset + segment.p_filesz;
             at += sizeof(Elf64_Dyn))
            entries.push_back(at);
    }
    return entries;
}

Elf64_Dyn EntryAt(const std::string& bytes, size_t at) {
    Elf64_Dyn entry;
    std::memcpy(&entry, bytes.data() + at, sizeof entry);
    return entry;
}

// Gives the file's dynamic entry `from` the tag `to`.
void Retag(std::string& bytes, int64_t from, int64_t to) {
    for (const size_t at : DynamicEntries(bytes)) {
        Elf64_Dyn entry = EntryAt(bytes, at);
        if (entry.d_tag != from) continue;
        entry.d_tag = to;
        std::memcpy(bytes.data() + at, &entry, sizeof entry);
        return;
    }
    ADD_FAILURE() << "no entry " << from;
}

// Makes the file's DT_RUNPATH a DT_RPATH (as older linkers write it).
void RunpathToRpath(std::string& bytes) { Retag(bytes, DT_RUNPATH, DT_RPATH); }

// The test module copied to `file`, its RUNPATH (or RPATH) written as `runpath`.
void PlaceModule(const fs::path& file, const std::string& runpath, bool rpath = false) {
    fs::create_directories(file.parent_path());
    std::string bytes = ReadFileBytes(VLX_TEST_P11_MODULE);
    const std::string placeholder = VLX_TEST_RUNPATH;
    const size_t at = bytes.find(placeholder);
    ASSERT_NE(at, std::string::npos);
    ASSERT_LE(runpath.size(), placeholder.size());
    bytes.replace(at, placeholder.size(), runpath + std::string(placeholder.size() - runpath.size(), '\0'));
    if (rpath) RunpathToRpath(bytes);
    WriteBytes(file, bytes);
    fs::permissions(file, fs::perms(0755));
}

void PlaceCompanion(const fs::path& folder, fs::perms mode = fs::perms(0755)) {
    fs::create_directories(folder);
    fs::copy_file(VLX_TEST_P11_COMPANION, folder / kCompanionName, fs::copy_options::overwrite_existing);
    fs::permissions(folder / kCompanionName, mode);
}

// The test module copied to `file`, needing its companion by the path
// `companion` (as a module linked against a library of no SONAME by its
// path needs it) and with no RUNPATH: the entry of the companion's name is
// pointed at the RUNPATH's text, written as the path, and the RUNPATH made
// an entry the loader passes over.
void PlaceModuleNeedingAPath(const fs::path& file, const std::string& companion) {
    PlaceModule(file, companion);
    std::string bytes = ReadFileBytes(file);
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    const ElfDynamic dynamic = ReadElfDynamic(fd);
    ::close(fd);
    const auto named = std::find(dynamic.needed.begin(), dynamic.needed.end(), kCompanionName);
    ASSERT_NE(named, dynamic.needed.end());
    const size_t which = size_t(named - dynamic.needed.begin());
    std::vector<size_t> needed;
    size_t runpath = 0;
    for (const size_t at : DynamicEntries(bytes)) {
        if (EntryAt(bytes, at).d_tag == DT_NEEDED) needed.push_back(at);
        if (EntryAt(bytes, at).d_tag == DT_RUNPATH) runpath = at;
    }
    ASSERT_TRUE(runpath != 0 && which < needed.size());
    Elf64_Dyn entry = EntryAt(bytes, needed[which]);
    entry.d_un.d_val = EntryAt(bytes, runpath).d_un.d_val;
    std::memcpy(bytes.data() + needed[which], &entry, sizeof entry);
    Retag(bytes, DT_RUNPATH, DT_CHECKSUM);
    WriteBytes(file, bytes);
}

// The companion with no SONAME (its entry made one the loader passes over).
void PlaceNamelessCompanion(const fs::path& folder) {
    PlaceCompanion(folder);
    std::string bytes = ReadFileBytes(folder / kCompanionName);
    Retag(bytes, DT_SONAME, DT_CHECKSUM);
    WriteBytes(folder / kCompanionName, bytes);
}

void Own(const fs::path& path, uid_t owner) { ASSERT_EQ(::lchown(path.c_str(), owner, owner), 0) << path; }

class TokenModuleLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "files of another user are made as root";
        m_base = fs::canonical(m_paths.path()) / "t";
        fs::create_directories(m_base);
        fs::permissions(m_base, fs::perms(0755));
        m_log = m_base / "p11.log";
        ::setenv("VLX_TEST_P11_LOG", m_log.c_str(), 1);
        // p11-kit's places, all of the test's own.
        m_places.systemConfig = m_base / "etc" / "pkcs11.conf";
        m_places.systemModules = m_base / "etc" / "modules";
        m_places.packageModules = m_base / "share" / "modules";
        m_places.userConfig = m_base / "home" / "pkcs11.conf";
        m_places.userModules = m_base / "home" / "modules";
        m_places.moduleFolder = m_base / "pkcs11";
        SetP11KitPlaces(m_places);
    }
    void TearDown() override {
        SetP11KitPlaces(std::nullopt);
        SetSigningConfig(SigningConfig{});
        ::unsetenv("VLX_TEST_P11_LOG");
    }

    void Configure(const std::string& lines) {
        fs::create_directories(ThePaths().ConfigDir());
        WriteBytes(SigningConfig::File(), "security_officer_pin = tulmab\n" + lines);
        fs::permissions(SigningConfig::File(), fs::perms(0600));
        LoadSigningConfig();
    }
    void Register(const fs::path& folder, const std::string& module) {
        fs::create_directories(folder);
        WriteBytes(folder / "vlx.module", "# the test's token\nmodule: " + module + "\n");
        Configure("");
    }

    // Check Token with the right PIN in a child process: what it said.
    Texts CheckTokenInAChild() { return CheckTokensInAChild({std::nullopt}); }
    // Check Token in one child process with each signing.cfg in turn (its
    // lines; none: as it is): what each said, and how often it asked.
    Texts CheckTokensInAChild(const std::vector<std::optional<std::string>>& configs) {
        return InAChild([&] {
            std::string said;
            for (const std::optional<std::string>& config : configs) {
                if (config) Configure(*config);
                FakeMessageService messages;
                FakeTokenDialogService dialogs;
                dialogs.m_pins = {std::string(kTokenUserPin)};
                SecretText pin;
                TokenOperations(pin).OnCheckToken();
                if (!said.empty()) said += '\x1f';
                for (const std::string& text : messages.Texts()) said += text + '\x1f';
                said += "asked " + std::to_string(dialogs.m_pinRequests);
            }
            return said;
        });
    }
    // What `run` gives in a child process, split at each '\x1f'.
    static Texts InAChild(const std::function<std::string()>& run) {
        int pipe[2];
        EXPECT_EQ(::pipe(pipe), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipe[0]);
            const std::string said = run();
            const bool written = ::write(pipe[1], said.data(), said.size()) == ssize_t(said.size());
            ::_exit(written ? 0 : 1);
        }
        ::close(pipe[1]);
        std::string said;
        char buffer[4096];
        for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;) said.append(buffer, size_t(got));
        ::close(pipe[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child ended with " << status;
        Texts texts;
        for (size_t at = 0, end; (end = said.find('\x1f', at)) != std::string::npos; at = end + 1)
            texts.push_back(said.substr(at, end - at));
        texts.push_back(said.substr(said.rfind('\x1f') == std::string::npos ? 0 : said.rfind('\x1f') + 1));
        return texts;
    }
    std::string Log() const {
        const std::string text = fs::exists(m_log) ? ReadFileBytes(m_log) : std::string();
        fs::remove(m_log);
        return text;
    }

    ScopedTempPaths m_paths;
    FakeMessageService m_messages;
    fs::path m_base;
    fs::path m_log;
    P11KitPlaces m_places;
};

TEST(ElfDynamicTest, TheModuleNeedsItsCompanionThroughItsRunpath) {
    const int fd = ::open(VLX_TEST_P11_MODULE, O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const ElfDynamic module = ReadElfDynamic(fd);
    ::close(fd);
    EXPECT_TRUE(module.usable);
    EXPECT_TRUE(module.hasRunpath);
    EXPECT_FALSE(module.hasRpath);
    EXPECT_EQ(module.runpath, Texts{VLX_TEST_RUNPATH});
    EXPECT_NE(std::find(module.needed.begin(), module.needed.end(), kCompanionName), module.needed.end());
    const int companion = ::open(VLX_TEST_P11_COMPANION, O_RDONLY | O_CLOEXEC);
    EXPECT_EQ(ReadElfDynamic(companion).soname, kCompanionName);
    ::close(companion);
    // Not a shared object of this machine (text; an ELF file cut short):
    // the loader would pass it over.
    ScopedTempPaths paths;
    const std::string whole = ReadFileBytes(VLX_TEST_P11_MODULE);
    for (const std::string& bytes : {std::string("module\n"), whole.substr(0, 200)}) {
        WriteBytes(paths.path() / "not.so", bytes);
        const int other = ::open((paths.path() / "not.so").c_str(), O_RDONLY | O_CLOEXEC);
        EXPECT_FALSE(ReadElfDynamic(other).usable) << bytes.size();
        ::close(other);
    }
    // The system's cache lists the C library.
    const Texts libc = LibraryCacheEntries("libc.so.6");
    ASSERT_FALSE(libc.empty());
    EXPECT_TRUE(fs::exists(libc.front())) << libc.front();
}

// Every way a module is reached, over the places its files and folders
// are in: a PIN reaches only a module that passes, with the library it
// needs; one that fails is named with the reason before any PIN is asked,
// and neither it nor its library is loaded.
TEST_F(TokenModuleLoadTest, APinReachesOnlyAModuleThatPassesWithEveryLibraryItBringsIn) {
    const std::string cfg = "pkcs11_module in " + SigningConfig::File().string();
    const fs::path own = m_base / "own";
    const fs::path shared = m_base / "shared";
    const fs::path ownModule = own / kModuleName;
    const std::string registered = "registered with p11-kit in ";
    const std::string userFile = (m_places.userModules / "vlx.module").string();
    const std::string systemFile = (m_places.systemModules / "vlx.module").string();
    struct Case {
        const char* name;
        std::function<void()> set;
        std::string refusal;  // empty: the token is found with the PIN
    };
    const std::vector<Case> cases = {
        // The vendor's layout: the library beside the module, RUNPATH $ORIGIN.
        {"by path, $ORIGIN", [&] { PlaceModule(ownModule, "$ORIGIN"); PlaceCompanion(own);
                                   Configure("pkcs11_module = " + ownModule.string() + "\n"); }, ""},
        {"by path, RUNPATH a folder of the user's elsewhere",
         [&] { PlaceModule(ownModule, shared.string()); PlaceCompanion(shared);
               Configure("pkcs11_module = " + ownModule.string() + "\n"); }, ""},
        {"by path, RUNPATH a sticky folder others may write, the library there the user's",
         [&] { PlaceModule(ownModule, shared.string()); PlaceCompanion(shared); fs::permissions(shared, fs::perms(01777));
               Configure("pkcs11_module = " + ownModule.string() + "\n"); }, ""},
        {"by bare name", [&] { PlaceModule(m_places.moduleFolder / kModuleName, "$ORIGIN");
                               PlaceCompanion(m_places.moduleFolder);
                               Configure(std::string("pkcs11_module = ") + kModuleName + "\n"); }, ""},
        {"registered by the user", [&] { PlaceModule(ownModule, "$ORIGIN"); PlaceCompanion(own);
                                         Register(m_places.userModules, ownModule.string()); }, ""},
        {"registered by the system, by a name in p11-kit's folder",
         [&] { PlaceModule(m_places.moduleFolder / kModuleName, "$ORIGIN"); PlaceCompanion(m_places.moduleFolder);
               Register(m_places.systemModules, kModuleName); }, ""},
        {"registered by the package", [&] { PlaceModule(ownModule, "$ORIGIN"); PlaceCompanion(own);
                                            Register(m_places.packageModules, ownModule.string()); }, ""},

        {"by path, the module in a folder others may write",
         [&] { PlaceModule(ownModule, "$ORIGIN"); PlaceCompanion(own); fs::permissions(own, fs::perms(0777));
               Configure("pkcs11_module = " + ownModule.string() + "\n"); },
         Refused(ownModule.string(), cfg, "the folder " + own.string() + " can be written by other users")},
        {"by path, the module another user's",
         [&] { PlaceModule(ownModule, "$ORIGIN"); PlaceCompanion(own); Own(ownModule, kOther);
               Configure("pkcs11_module = " + ownModule.string() + "\n"); },
         Refused(ownModule.string(), cfg, "the file " + ownModule.string() + " belongs to another user")},
        {"by path, $ORIGIN, the library beside it others may write",
         [&] { PlaceModule(ownModule, "$ORIGIN"); PlaceCompanion(own, fs::perms(0666));
               Configure("pkcs11_module = " + ownModule.string() + "\n"); },
         Refused(ownModule.string(), cfg, "the file " + (own / kCompanionName).string() +
                                              " can be written by other users (" + kCompanionName +
                                              " is looked for in " + own.string() + ", RUNPATH of " +
                                              ownModule.string() + ")")},
        {"by path, RUNPATH a folder others may write, another user's library there",
         [&] { PlaceModule(ownModule, shared.string()); PlaceCompanion(shared); fs::permissions(shared, fs::perms(0777));
               Own(shared / kCompanionName, kOther); Configure("pkcs11_module = " + ownModule.string() + "\n"); },
         Refused(ownModule.string(), cfg, "the folder " + shared.string() + " can be written by other users (" +
                                              kCompanionName + " is looked for in " + shared.string() +
                                              ", RUNPATH of " + ownModule.string() + ")")},
        {"by path, RUNPATH another user's folder",
         [&] { PlaceModule(ownModule, shared.string()); PlaceCompanion(shared); Own(shared, kOther);
               Configure("pkcs11_module = " + ownModule.string() + "\n"); },
         Refused(ownModule.string(), cfg, "the folder " + shared.string() + " belongs to another user (" +
                                              kCompanionName + " is looked for in " + shared.string() +
                                              ", RUNPATH of " + ownModule.string() + ")")},
        {"by path, RUNPATH first a folder not there, in one others may write",
         [&] { PlaceModule(ownModule, shared.string() + "/lib:$ORIGIN"); PlaceCompanion(own);
               fs::create_directories(shared); fs::permissions(shared, fs::perms(01777));
               Configure("pkcs11_module = " + ownModule.string() + "\n"); },
         Refused(ownModule.string(), cfg, "the folder " + shared.string() + " can be written by other users (" +
                                              kCompanionName + " is looked for there, RUNPATH of " +
                                              ownModule.string() + ")")},
        {"by path, RUNPATH a sticky folder where the library is not",
         [&] { PlaceModule(ownModule, shared.string() + ":$ORIGIN"); PlaceCompanion(own);
               fs::create_directories(shared); fs::permissions(shared, fs::perms(01777));
               Configure("pkcs11_module = " + ownModule.string() + "\n"); },
         Refused(ownModule.string(), cfg, "the folder " + shared.string() + " can be written by other users (" +
                                              kCompanionName + " is looked for there, RUNPATH of " +
                                              ownModule.string() + ")")},
        {"by path, the module needing its library by a path in a folder others may write",
         [&] { PlaceCompanion(shared); fs::permissions(shared, fs::perms(0777));
               PlaceModuleNeedingAPath(ownModule, (shared / kCompanionName).string());
               Configure("pkcs11_module = " + ownModule.string() + "\n"); },
         Refused(ownModule.string(), cfg, "the folder " + shared.string() + " can be written by other users (needed by " +
                                              ownModule.string() + ")")},
        {"by path, the library nowhere",
         [&] { PlaceModule(ownModule, "$ORIGIN"); Configure("pkcs11_module = " + ownModule.string() + "\n"); },
         Refused(ownModule.string(), cfg, ownModule.string() + " needs " + kCompanionName + ", which is not found")},
        {"by bare name, the library in a folder others may write",
         [&] { PlaceModule(m_places.moduleFolder / kModuleName, shared.string()); PlaceCompanion(shared);
               fs::permissions(shared, fs::perms(0777)); Configure(std::string("pkcs11_module = ") + kModuleName + "\n"); },
         Refused(kModuleName, cfg, "the folder " + shared.string() + " can be written by other users (" +
                                       kCompanionName + " is looked for in " + shared.string() + ", RUNPATH of " +
                                       (m_places.moduleFolder / kModuleName).string() + ")")},
        {"by path, RPATH $ORIGIN (no RUNPATH)",
         [&] { PlaceModule(ownModule, "$ORIGIN", true); PlaceCompanion(own);
               Configure("pkcs11_module = " + ownModule.string() + "\n"); }, ""},
        {"by path, RPATH a folder others may write",
         [&] { PlaceModule(ownModule, shared.string(), true); PlaceCompanion(shared);
               fs::permissions(shared, fs::perms(0777)); Configure("pkcs11_module = " + ownModule.string() + "\n"); },
         Refused(ownModule.string(), cfg, "the folder " + shared.string() + " can be written by other users (" +
                                              kCompanionName + " is looked for in " + shared.string() +
                                              ", RPATH of " + ownModule.string() + ")")},
        {"LD_LIBRARY_PATH naming a folder others may write",
         [&] { PlaceModule(ownModule, "$ORIGIN"); PlaceCompanion(own); fs::create_directories(shared);
               fs::permissions(shared, fs::perms(0777)); ::setenv("LD_LIBRARY_PATH", shared.c_str(), 1);
               Configure("pkcs11_module = " + ownModule.string() + "\n"); },
         Refused(ownModule.string(), cfg, "the folder " + shared.string() + " can be written by other users (" +
                                              kCompanionName + " is looked for there, LD_LIBRARY_PATH)")},
        {"$ORIGIN, a subfolder the loader tries first others may write",
         [&] { PlaceModule(ownModule, "$ORIGIN"); PlaceCompanion(own);
               fs::create_directories(own / "glibc-hwcaps" / "x86-64-v2");
               fs::permissions(own / "glibc-hwcaps" / "x86-64-v2", fs::perms(0777));
               Configure("pkcs11_module = " + ownModule.string() + "\n"); },
         Refused(ownModule.string(), cfg, "the folder " + (own / "glibc-hwcaps" / "x86-64-v2").string() +
                                              " can be written by other users (" + kCompanionName +
                                              " is looked for there, RUNPATH of " + ownModule.string() + ")")},
        {"registered by the user, the module another user's in a folder others may write",
         [&] { PlaceModule(shared / kModuleName, "$ORIGIN"); PlaceCompanion(shared);
               fs::permissions(shared, fs::perms(0777)); Own(shared / kModuleName, kOther);
               Register(m_places.userModules, (shared / kModuleName).string()); },
         Refused((shared / kModuleName).string(), registered + userFile,
                 "the folder " + shared.string() + " can be written by other users")},
        {"registered by the system, the library in a folder others may write",
         [&] { PlaceModule(ownModule, shared.string()); PlaceCompanion(shared); fs::permissions(shared, fs::perms(0777));
               Register(m_places.systemModules, ownModule.string()); },
         Refused(ownModule.string(), registered + systemFile,
                 "the folder " + shared.string() + " can be written by other users (" + kCompanionName +
                     " is looked for in " + shared.string() + ", RUNPATH of " + ownModule.string() + ")")},
        {"a registration file others may write",
         [&] { PlaceModule(ownModule, "$ORIGIN"); PlaceCompanion(own);
               Register(m_places.userModules, ownModule.string());
               fs::permissions(m_places.userModules / "vlx.module", fs::perms(0666)); },
         Refused("vlx", registered + userFile, "the file " + userFile + " can be written by other users")},
        {"a registration in a folder of another user",
         [&] { PlaceModule(ownModule, "$ORIGIN"); PlaceCompanion(own);
               Register(m_places.systemModules, ownModule.string()); Own(m_places.systemModules, kOther); },
         Refused("vlx", registered + systemFile,
                 "the folder " + m_places.systemModules.string() + " belongs to another user")},
    };
    const char* libraryPath = ::getenv("LD_LIBRARY_PATH");
    const std::string savedLibraryPath = libraryPath ? libraryPath : "";
    auto restore = [&] {
        if (libraryPath) ::setenv("LD_LIBRARY_PATH", savedLibraryPath.c_str(), 1);
        else ::unsetenv("LD_LIBRARY_PATH");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restore();
        for (const fs::path& folder : {own, shared, m_places.moduleFolder, m_places.userModules,
                                       m_places.systemModules, m_places.packageModules})
            fs::remove_all(folder);
        c.set();
        if (HasFatalFailure()) return;
        const Texts said = CheckTokenInAChild();
        const std::string log = Log();
        if (c.refusal.empty()) {
            EXPECT_EQ(said, (Texts{"Token Key Found !", "asked 1"}));
            EXPECT_EQ(log, std::string("companion loaded\npin ") + kTokenUserPin + "\n");
        } else {
            EXPECT_EQ(said, (Texts{c.refusal, "asked 0"}));
            EXPECT_EQ(log, "");
        }
    }
    restore();
}

// A library the loader finds again by a name other than its file's: its
// SONAME (libx.so.1, the file libx.so.1.0 behind a link), or, when it has
// none, the name it was looked for by. Check Token with one module, then
// with another that needs the same library: the library is loaded once, as
// the loader alone would load it, and never from the file on disk beside
// the copy the program made of it.
TEST_F(TokenModuleLoadTest, ALibraryIsLoadedOnceWhateverNameItIsFoundBy) {
    const fs::path own = m_base / "own";
    const fs::path shared = m_base / "shared";
    const fs::path first = own / kModuleName;
    const fs::path second = m_base / "second" / kModuleName;
    // The companion as libvlxcompanion.so.1.0, reached through the link libvlxcompanion.so.1.
    auto versioned = [](const fs::path& folder) {
        fs::create_directories(folder);
        fs::copy_file(VLX_TEST_P11_COMPANION, folder / "libvlxcompanion.so.1.0");
        fs::permissions(folder / "libvlxcompanion.so.1.0", fs::perms(0755));
        fs::create_symlink("libvlxcompanion.so.1.0", folder / kCompanionName);
    };
    auto nameless = PlaceNamelessCompanion;
    struct Case {
        const char* name;
        std::function<void()> set;
        Texts modules;  // Check Token with each in turn
    };
    const std::vector<Case> cases = {
        {"the library's file name is not its SONAME; two modules need it",
         [&] { versioned(own); PlaceModule(first, "$ORIGIN"); PlaceModule(second, own.string()); },
         {first.string(), second.string()}},
        {"the library has no SONAME, RUNPATH a folder elsewhere",
         [&] { nameless(shared); PlaceModule(first, shared.string()); }, {first.string()}},
        {"the library has no SONAME, RPATH a folder elsewhere",
         [&] { nameless(shared); PlaceModule(first, shared.string(), true); }, {first.string()}},
        {"the library has no SONAME, RUNPATH $ORIGIN",
         [&] { nameless(own); PlaceModule(first, "$ORIGIN"); }, {first.string()}},
        {"the module needs the library by its path",
         [&] { PlaceCompanion(own); PlaceModuleNeedingAPath(first, (own / kCompanionName).string()); },
         {first.string()}},
        {"the module needs the library by its path, the library with no SONAME",
         [&] { nameless(shared); PlaceModuleNeedingAPath(first, (shared / kCompanionName).string()); },
         {first.string()}},
        {"the library has no SONAME; two modules need it",
         [&] { nameless(shared); PlaceModule(first, shared.string()); PlaceModule(second, shared.string()); },
         {first.string(), second.string()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const fs::path& folder : {own, shared, second.parent_path()}) fs::remove_all(folder);
        c.set();
        if (HasFatalFailure()) return;
        std::vector<std::optional<std::string>> configs;
        for (const std::string& module : c.modules) configs.push_back("pkcs11_module = " + module + "\n");
        Texts expected;
        std::string log = "companion loaded\n";
        for (size_t i = 0; i < c.modules.size(); ++i) {
            expected.insert(expected.end(), {"Token Key Found !", "asked 1"});
            log += std::string("pin ") + kTokenUserPin + "\n";
        }
        EXPECT_EQ(CheckTokensInAChild(configs), expected);
        EXPECT_EQ(Log(), log);
    }
}

// With no temporary folder (its parent gone) there is nowhere private to
// copy the module to: it is not loaded, and nothing is written in the
// current folder instead.
TEST_F(TokenModuleLoadTest, WithNoTemporaryFolderNoModuleIsLoaded) {
    const fs::path module = m_base / "own" / kModuleName;
    PlaceModule(module, "$ORIGIN");
    PlaceCompanion(module.parent_path());
    Configure("pkcs11_module = " + module.string() + "\n");
    PathSettings settings = m_paths.Settings();
    settings.tempParent = m_base / "gone";
    SetPaths(Paths(settings));
    const fs::path work = m_base / "work";
    fs::create_directories(work);
    const fs::path saved = fs::current_path();
    fs::current_path(work);
    const Texts said = CheckTokenInAChild();
    fs::current_path(saved);
    SetPaths(Paths(m_paths.Settings()));
    EXPECT_EQ(said, (Texts{"Error in CreateContent\nThe token module " + module.string() + " (pkcs11_module in " +
                               SigningConfig::File().string() +
                               ") could not be loaded: no temporary folder could be made for a private copy of it.",
                           "Token Key Not Found !", "asked 1"}));
    EXPECT_TRUE(fs::is_empty(work));
    EXPECT_EQ(Log(), "");
}

// The module, or a library it brings in, written to in place between the
// check and the load (the same bytes, or the file cut short): nothing is
// loaded from a copy that could hold part of what was checked and part of
// what was written.
TEST_F(TokenModuleLoadTest, AFileWrittenToWhileItIsCheckedIsNotLoaded) {
    const fs::path own = m_base / "own";
    const fs::path shared = m_base / "shared";
    const fs::path module = own / kModuleName;
    auto same = [](const fs::path& file) { WriteBytes(file, ReadFileBytes(file)); };
    auto shorter = [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); };
    auto nameless = PlaceNamelessCompanion;
    struct Case {
        const char* name;
        std::function<void()> place;
        fs::path written;
        std::function<void(const fs::path&)> write;
    };
    const std::vector<Case> cases = {
        {"the module, the same bytes", [&] { PlaceModule(module, "$ORIGIN"); PlaceCompanion(own); }, module, same},
        {"the module, cut short", [&] { PlaceModule(module, "$ORIGIN"); PlaceCompanion(own); }, module, shorter},
        {"its library beside it, the same bytes", [&] { PlaceModule(module, "$ORIGIN"); PlaceCompanion(own); },
         own / kCompanionName, same},
        {"its library with no SONAME elsewhere, cut short",
         [&] { PlaceModule(module, shared.string()); nameless(shared); }, shared / kCompanionName, shorter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const fs::path& folder : {own, shared}) fs::remove_all(folder);
        c.place();
        if (HasFatalFailure()) return;
        const Texts said = InAChild([&] {
            const TokenModuleFile file = OpenTokenModule(module.string());
            if (!file.Ok()) return "refused: " + file.Refusal();
            c.write(c.written);
            std::string why;
            return LoadCheckedTokenModule(file, why) ? std::string("loaded") : why;
        });
        EXPECT_EQ(said, Texts{c.written.string() + " was changed while it was checked"});
        EXPECT_EQ(Log(), "");
    }
}

// The temporary folder on a file system no program may be loaded from
// (noexec, as /tmp often is): the copies are made in the user's runtime
// folder when it passes the rule, and otherwise the refusal says why.
TEST_F(TokenModuleLoadTest, ATemporaryFolderThatAllowsNoProgramsIsPassedOver) {
    const fs::path noexec = m_base / "noexec";
    fs::create_directories(noexec);
    if (::mount("tmpfs", noexec.c_str(), "tmpfs", MS_NOEXEC, "size=4m") != 0)
        GTEST_SKIP() << "no file system can be mounted here";
    struct Unmount {
        fs::path at;
        ~Unmount() { EXPECT_EQ(::umount2(at.c_str(), MNT_DETACH), 0); }
    } unmount{noexec};
    const fs::path module = m_base / "own" / kModuleName;
    PlaceModule(module, "$ORIGIN");
    PlaceCompanion(module.parent_path());
    Configure("pkcs11_module = " + module.string() + "\n");
    PathSettings settings = m_paths.Settings();
    settings.tempParent = noexec;
    SetPaths(Paths(settings));
    const fs::path runtime = m_base / "run";
    fs::create_directories(runtime);
    const char* saved = ::getenv("XDG_RUNTIME_DIR");
    const std::string savedRuntime = saved ? saved : "";
    const std::string refused = "Error in CreateContent\nThe token module " + module.string() + " (pkcs11_module in " +
                                SigningConfig::File().string() + ") could not be loaded: the temporary folder " +
                                ThePaths().TempDir().string() +
                                " is on a file system no program may be loaded from (noexec), and the user has no "
                                "runtime folder (XDG_RUNTIME_DIR) that may serve instead.";
    struct Case {
        const char* name;
        const char* runtime;  // null: none
        fs::perms mode;
        bool found;
    };
    const std::vector<Case> cases = {
        {"a runtime folder of the user's", runtime.c_str(), fs::perms(0700), true},
        {"no runtime folder", nullptr, fs::perms(0700), false},
        {"a runtime folder others may write", runtime.c_str(), fs::perms(01777), false},
        {"a runtime folder on the same file system", noexec.c_str(), fs::perms(0700), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.runtime) ::setenv("XDG_RUNTIME_DIR", c.runtime, 1);
        else ::unsetenv("XDG_RUNTIME_DIR");
        fs::permissions(runtime, c.mode);
        const Texts said = CheckTokenInAChild();
        if (c.found) {
            EXPECT_EQ(said, (Texts{"Token Key Found !", "asked 1"}));
            EXPECT_EQ(Log(), std::string("companion loaded\npin ") + kTokenUserPin + "\n");
        } else {
            EXPECT_EQ(said, (Texts{refused, "Token Key Not Found !", "asked 1"}));
            EXPECT_EQ(Log(), "");
        }
        EXPECT_TRUE(fs::is_empty(runtime));
    }
    if (saved) ::setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
    else ::unsetenv("XDG_RUNTIME_DIR");
    SetPaths(Paths(m_paths.Settings()));
}

// p11-kit's proxy named in signing.cfg loads the registered modules
// itself: they are judged as when no module is named.
TEST_F(TokenModuleLoadTest, ThroughP11KitsProxyTheRegisteredModulesAreJudged) {
    const fs::path proxy = "/usr/lib/x86_64-linux-gnu/p11-kit-proxy.so";
    if (!fs::exists(proxy)) GTEST_SKIP() << proxy << " is not installed";
    EXPECT_TRUE(OpenTokenModule(proxy.string()).reachesRegistrations);
    EXPECT_FALSE(OpenTokenModule(VLX_TEST_P11_MODULE).reachesRegistrations);
    const fs::path module = m_base / "open" / kModuleName;
    PlaceModule(module, "$ORIGIN");
    PlaceCompanion(module.parent_path());
    fs::permissions(module.parent_path(), fs::perms(0777));
    Register(m_places.systemModules, module.string());
    Configure("pkcs11_module = " + proxy.string() + "\n");
    EXPECT_EQ(CheckTokenInAChild(),
              (Texts{Refused(module.string(), "registered with p11-kit in " + (m_places.systemModules / "vlx.module").string(),
                             "the folder " + module.parent_path().string() + " can be written by other users"),
                     "asked 0"}));
    EXPECT_EQ(Log(), "");
}

// A registration the system's pkcs11.conf keeps from the user (user-config:
// none), or one not enabled for this program, is not loaded; the system's
// own is, and the user's of the same name stands before it.
TEST_F(TokenModuleLoadTest, RegistrationsAreReadAsP11KitReadsThem) {
    auto write = [](const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        WriteBytes(file, text);
    };
    write(m_places.packageModules / "a.module", "module: /pkg/a.so\n");
    write(m_places.systemModules / "a.module", "module: /sys/a.so\npriority: 3\n");
    write(m_places.userModules / "a.module", "disable-in: other-program\n");
    write(m_places.userModules / "b.module", "module: b.so\nenable-in: other-program\n");
    write(m_places.userModules / "c.module", "module: /user/c.so\n");
    write(m_places.systemModules / "d.module", "remote: |ssh host p11-kit remote x.so\n");
    write(m_places.systemModules / "e.txt", "module: /sys/e.so\n");
    write(m_places.systemModules / "f.module", "# options alone\ncritical: yes\n");
    auto shown = [](const std::vector<P11KitRegistration>& all) {
        Texts texts;
        for (const P11KitRegistration& r : all) texts.push_back(r.name + " " + r.module + " " + r.file + " " + r.refusal);
        return texts;
    };
    const std::string sys = m_places.systemModules.string(), user = m_places.userModules.string();
    const std::string remote = "it is reached through a command or socket (remote: |ssh host p11-kit remote x.so), "
                               "which the program cannot judge";
    EXPECT_EQ(shown(P11KitRegistrations(m_places)),
              (Texts{"a /sys/a.so " + sys + "/a.module ", "c /user/c.so " + user + "/c.module ",
                     "d  " + sys + "/d.module " + remote}));
    write(m_places.systemConfig, "# no user registrations\nuser-config: none\n");
    EXPECT_EQ(shown(P11KitRegistrations(m_places)),
              (Texts{"a /sys/a.so " + sys + "/a.module ", "d  " + sys + "/d.module " + remote}));
    write(m_places.systemConfig, "user-config: only\n");
    EXPECT_EQ(shown(P11KitRegistrations(m_places)), (Texts{"c /user/c.so " + user + "/c.module "}));
}

// A module file rewritten in place with the same bytes (cp) after it was
// loaded: the program goes on (loading other libraries, and at its end),
// and the token commands say the file changed rather than use it. The real
// token's module (SoftHSM2) from a folder of the user's.
TEST(TokenModuleRewrittenTest, AModuleRewrittenInPlaceNeverStopsTheProgram) {
    // Run alone in a program of its own, whose end is the one judged.
    if (!::getenv("VLX_TEST_REWRITTEN_ALONE")) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::setenv("VLX_TEST_REWRITTEN_ALONE", "1", 1);
            ::execl("/proc/self/exe", "test_certsrc", "--gtest_filter=TokenModuleRewrittenTest.*", nullptr);
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status)) << "the program was ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        return;
    }
    ScopedTempPaths paths;
    SoftHsmToken token(paths.path() / "softhsm");
    ASSERT_TRUE(token.Ready()) << token.Error();
    const fs::path own = fs::canonical(paths.path()) / "own" / "libsofthsm2.so";
    fs::create_directories(own.parent_path());
    fs::copy_file(fs::canonical(SoftHsmToken::Module()), own);
    fs::permissions(own, fs::perms(0755));
    fs::permissions(paths.path(), fs::perms(0755));
    token.WriteConfig("pkcs11_module = " + own.string() + "\n", false);
    FakeMessageService messages;
    FakeTokenDialogService dialogs;
    dialogs.m_pins = {std::string(kTokenUserPin), std::string(kTokenUserPin)};
    SecretText pin;
    TokenOperations(pin).OnCheckToken();
    EXPECT_EQ(messages.Texts(), (Texts{"Use the token \"vlxtoken\" ?", "Token Key Found !"}));
    // cp: the same bytes written over the file in place.
    fs::copy_file(fs::canonical(SoftHsmToken::Module()), own, fs::copy_options::overwrite_existing);
    // The loader looks through every library loaded for a name it does not
    // know yet (as OpenSSL's provider load does).
    EXPECT_EQ(::dlopen("libvlx-no-such-library.so.9", RTLD_NOW), nullptr);
    messages.m_calls.clear();
    TokenOperations(pin).OnCheckToken();
    EXPECT_EQ(messages.Texts(), Texts{"The token module " + own.string() +
                                      " was changed on disk after the program loaded it: restart the program to use "
                                      "the new file. No token was chosen and no PIN was presented."});
    EXPECT_EQ(dialogs.m_pinRequests, 1);
    // exit, not _exit: every library's end runs, the module's among them.
    std::exit(::testing::Test::HasFailure() ? 3 : 0);
}

}  // namespace
