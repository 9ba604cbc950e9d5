/*
 * Checks how Windows path text becomes a path on this system, where the root folders come from,
 * and how names are looked up and converted. The mapping tests build Paths straight from a
 * PathSettings, while the PathsEnvironment tests go through Paths::FromEnvironment with the
 * variables pinned first. The environment and the object behind ThePaths belong to the whole
 * process, so a test that changes either puts it back before the next one runs. The remaining
 * tests call free functions, on real files in a TempFolder where the lookup needs them, or on
 * plain strings.
 */
#include "platform/Paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder under the system's temporary folder, removed afterwards.
// Sets (or, with null, unsets) an environment variable for one scope.
class ScopedEnv {
public:
    // A null value removes the variable, while "" leaves it present but empty;
    // VariablesOverrideDefaults needs that difference for drive B.
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        // The old value is copied before the change, because setenv and unsetenv may invalidate
        // the pointer getenv returned.
        if (const char* old = std::getenv(name)) m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // Scopes on one name may nest, since locals are destroyed in reverse order and before the
    // fixture's members. VLXWIN32_DATA, for example, goes from unset to "/srv/data", back to
    // unset, and then to what the process started with.
    ~ScopedEnv() {
        if (m_old)
            ::setenv(m_name.c_str(), m_old->c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }

private:
    std::string m_name;
    // Empty means the variable did not exist, so the destructor unsets it instead of leaving an
    // empty string behind.
    std::optional<std::string> m_old;
};

// The unnamed stream is destroyed at the end of the statement, so the file is closed before the
// caller looks for it.
void Touch(const fs::path& path) { std::ofstream(path) << "x"; }

// Drive B and tempParent are left at their defaults: the mapping table expects "b:" to give an
// empty path, and the TempDir tests fill in their own parent.
PathSettings SampleSettings() {
    PathSettings settings;
    settings.installDir = "/opt/vlx";
    settings.dataDir = "/home/u/vlxdata";
    settings.configDir = "/home/u/.config/vlxwin32";
    settings.driveA = fs::path("/media/floppy");
    return settings;
}

}  // namespace

TEST(PathsMapWindowsPath, MapsFixedLocationsToRoots) {
    const Paths paths(SampleSettings());
    struct Case {
        const char* windows;
        const char* expected;
    };
    // A root is matched without regard to case and replaced, and the rest keeps its spelling:
    // "C:\Program Files\VLXWIN32\Font\Std.FNT" loses its first two folders and becomes "/opt/vlx"
    // plus "Font/Std.FNT". What matches no root on c: lands under the data folder with its folders
    // kept, as "c:\temp\out.pdf" does.
    const Case cases[] = {
        {"c:\\program files\\vlxwin32\\vlxwin32.cfg", "/opt/vlx/vlxwin32.cfg"},
        {"C:\\Program Files\\VLXWIN32\\Font\\Std.FNT", "/opt/vlx/Font/Std.FNT"},
        {"c:\\program files\\vlxwin32", "/opt/vlx"},
        {"c:\\vlxdata\\jobs\\J1.job", "/home/u/vlxdata/jobs/J1.job"},
        {"C:\\VlxData\\X.txt", "/home/u/vlxdata/X.txt"},
        {"c:\\vlxdata", "/home/u/vlxdata"},
        {"c:\\temp\\out.pdf", "/home/u/vlxdata/temp/out.pdf"},
        {"c:\\", "/home/u/vlxdata"},
        {"c:", "/home/u/vlxdata"},
        // Root folder names match only as whole names.
        {"c:\\vlxdata2\\x", "/home/u/vlxdata/vlxdata2/x"},
        {"c:\\program files\\vlxwin32x\\y", "/home/u/vlxdata/program files/vlxwin32x/y"},
        {"c:\\program files\\other\\y", "/home/u/vlxdata/program files/other/y"},
        // Both separators, repeated separators, a trailing separator.
        {"c:/vlxdata/jobs/a.job", "/home/u/vlxdata/jobs/a.job"},
        {"c:\\\\vlxdata\\\\jobs\\", "/home/u/vlxdata/jobs"},
        {"a:\\ABC.VLX", "/media/floppy/ABC.VLX"},
        {"A:\\sub\\f.txt", "/media/floppy/sub/f.txt"},
        // No drive b: configured, no other drives at all.
        {"b:\\x.txt", ""},
        {"d:\\x.txt", ""},
        // Relative paths and paths of this system pass unchanged.
        {"jobs\\a.job", "jobs\\a.job"},
        {"a.job", "a.job"},
        {"/home/u/x.txt", "/home/u/x.txt"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(paths.MapWindowsPath(c.windows), fs::path(c.expected)) << c.windows;
}

TEST(PathsMapWindowsPath, DriveBWhenConfigured) {
    PathSettings settings = SampleSettings();
    settings.driveB = fs::path("/media/b");
    EXPECT_EQ(Paths(settings).MapWindowsPath("b:\\x.txt"), fs::path("/media/b/x.txt"));
}

// The framework builds a new fixture for each test, so the variables are pinned before the body
// starts and restored after it ends, even when a check fails.
class PathsEnvironment : public ::testing::Test {
protected:
    // Declared first, so the folder is made before the environment changes and removed after it is
    // restored.
    TempFolder m_folder;
    // Keep every variable the paths read under the test's control.
    ScopedEnv m_home{"HOME", "/nonexistent/home-of-test"};
    ScopedEnv m_install{"VLXWIN32_HOME", nullptr};
    ScopedEnv m_data{"VLXWIN32_DATA", nullptr};
    ScopedEnv m_config{"XDG_CONFIG_HOME", nullptr};
    ScopedEnv m_driveA{"VLXWIN32_DRIVE_A", nullptr};
    ScopedEnv m_driveB{"VLXWIN32_DRIVE_B", nullptr};
};

TEST_F(PathsEnvironment, DefaultsFollowHome) {
    const Paths paths = Paths::FromEnvironment(m_folder.path() / "bin", "/src/data");
    EXPECT_EQ(paths.DataDir(), fs::path("/nonexistent/home-of-test/vlxdata"));
    EXPECT_EQ(paths.ConfigDir(), fs::path("/nonexistent/home-of-test/.config/vlxwin32"));
    EXPECT_FALSE(paths.DriveA().has_value());
    EXPECT_FALSE(paths.DriveB().has_value());
    EXPECT_EQ(paths.MapWindowsPath("a:\\x"), fs::path());
}

TEST_F(PathsEnvironment, VariablesOverrideDefaults) {
    ScopedEnv install("VLXWIN32_HOME", "/opt/vlx");
    ScopedEnv data("VLXWIN32_DATA", "/srv/data");
    ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
    ScopedEnv driveA("VLXWIN32_DRIVE_A", "/media/a");
    ScopedEnv driveB("VLXWIN32_DRIVE_B", "");  // empty counts as unset
    const Paths paths = Paths::FromEnvironment(m_folder.path() / "bin", "/src/data");
    EXPECT_EQ(paths.InstallDir(), fs::path("/opt/vlx"));
    EXPECT_EQ(paths.DataDir(), fs::path("/srv/data"));
    // XDG_CONFIG_HOME names the parent and "vlxwin32" is appended; without it the parent is
    // ".config" under HOME.
    EXPECT_EQ(paths.ConfigDir(), fs::path("/cfg/vlxwin32"));
    // Comparing the optional itself makes a missing drive a failed check rather than a read of an
    // empty optional.
    EXPECT_EQ(paths.DriveA(), fs::path("/media/a"));
    EXPECT_FALSE(paths.DriveB().has_value());
}

TEST_F(PathsEnvironment, RelativeConfigHomeIsIgnored) {
    ScopedEnv config("XDG_CONFIG_HOME", "relative/cfg");
    const Paths paths = Paths::FromEnvironment(m_folder.path() / "bin", "/src/data");
    EXPECT_EQ(paths.ConfigDir(), fs::path("/nonexistent/home-of-test/.config/vlxwin32"));
}

TEST_F(PathsEnvironment, InstallFolderBesideExecutableElseSourceData) {
    const fs::path bin = m_folder.path() / "bin";
    fs::create_directories(bin);
    // The share folder does not exist yet, so the second argument is the answer.
    EXPECT_EQ(Paths::FromEnvironment(bin, "/src/data").InstallDir(), fs::path("/src/data"));

    // "share/vlxwin32" is a sibling of bin, not inside it. The same call now answers differently,
    // so the choice depends on what is on disk when FromEnvironment runs.
    fs::create_directories(m_folder.path() / "share" / "vlxwin32");
    EXPECT_EQ(Paths::FromEnvironment(bin, "/src/data").InstallDir(),
              m_folder.path() / "share" / "vlxwin32");
}

TEST_F(PathsEnvironment, TempFolderMadeUnderTmpdir) {
    // The pointer need only last through the constructor: setenv copies the text and ScopedEnv
    // does not keep it.
    ScopedEnv tmp("TMPDIR", m_folder.path().c_str());
    const Paths paths = Paths::FromEnvironment(m_folder.path() / "bin", "/src/data");
    const fs::path temp = paths.TempDir();
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(temp.parent_path(), m_folder.path());
}

TEST(PathsTempDir, MadeOnFirstUseWithMode0700AndSharedByCopies) {
    TempFolder folder;
    PathSettings settings = SampleSettings();
    settings.tempParent = folder.path();
    const Paths paths(settings);
    EXPECT_TRUE(fs::is_empty(folder.path()));  // nothing made before it is asked for

    // Copied before the folder exists, so the equal answer further down shows that copies share
    // the made folder, not merely a path copied after the fact.
    const Paths copy = paths;
    const fs::path temp = paths.TempDir();
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(temp.parent_path(), folder.path());
    struct stat info {};
    ASSERT_EQ(::stat(temp.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // The mask drops the file type but keeps the set-id and sticky bits, so the mode must be
    // exactly owner-only.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_EQ(paths.TempDir(), temp);
    EXPECT_EQ(copy.TempDir(), temp);

    // A second, independent Paths gets its own folder.
    const fs::path other = Paths(settings).TempDir();
    EXPECT_NE(other, temp);
}

TEST(PathsTempDir, EmptyWhenItCannotBeMade) {
    PathSettings settings = SampleSettings();
    // Only the last folder is to be made: a missing parent gives an empty path.
    settings.tempParent = "/nonexistent/parent/of/temp";
    EXPECT_TRUE(Paths(settings).TempDir().empty());
}

TEST(PathsGlobal, SetPathsReplacesAndRestores) {
    // This has to be a copy; a reference would show the sample values after SetPaths and leave
    // nothing to restore.
    const Paths saved = ThePaths();
    const Paths& current = ThePaths();
    SetPaths(Paths(SampleSettings()));
    EXPECT_EQ(current.DataDir(), fs::path("/home/u/vlxdata"));  // same object, new value
    EXPECT_EQ(ThePaths().InstallDir(), fs::path("/opt/vlx"));
    // The checks above are EXPECT, not ASSERT, so a failure still reaches this line and later
    // tests get the old paths back.
    SetPaths(saved);
    EXPECT_EQ(ThePaths().DataDir(), saved.DataDir());
}

TEST(PathsFindFile, ExactFirstThenIgnoringCaseInByteOrder) {
    TempFolder folder;
    // The two names differ only in case, so this test needs a file system that tells them apart.
    // 'A' (0x41) sorts before 'a' (0x61), which is why "aBC.TXT" finds "ABC.txt".
    Touch(folder.path() / "abc.txt");
    Touch(folder.path() / "ABC.txt");
    Touch(folder.path() / "Job.VLX");

    EXPECT_EQ(FindFile(folder.path(), "abc.txt"), folder.path() / "abc.txt");
    EXPECT_EQ(FindFile(folder.path(), "ABC.txt"), folder.path() / "ABC.txt");
    // No exact match: of the two candidates the byte-wise first wins.
    EXPECT_EQ(FindFile(folder.path(), "aBC.TXT"), folder.path() / "ABC.txt");
    EXPECT_EQ(FindFile(folder.path(), "job.vlx"), folder.path() / "Job.VLX");
    EXPECT_EQ(FindFile(folder.path(), "job.vl"), std::nullopt);
    // An empty name joined to the folder would name the folder itself, so it must count as not
    // found.
    EXPECT_EQ(FindFile(folder.path(), ""), std::nullopt);
    EXPECT_EQ(FindFile(folder.path() / "missing", "abc.txt"), std::nullopt);
}

TEST(PathsFindFile, FoldsAsciiOnly) {
    TempFolder folder;
    Touch(folder.path() / "caf\xC9.txt");  // Windows-1252 E acute, capital
    EXPECT_EQ(FindFile(folder.path(), "CAF\xC9.TXT"), folder.path() / "caf\xC9.txt");
    // 0xE9 is the small form of 0xC9 in Windows-1252, yet the two bytes stay different; only A to
    // Z are folded.
    EXPECT_EQ(FindFile(folder.path(), "caf\xE9.txt"), std::nullopt);
}

TEST(PathsResolveExisting, ExistingElseCaseMatchElseUnchanged) {
    TempFolder folder;
    fs::create_directories(folder.path() / "Jobs");
    Touch(folder.path() / "Jobs" / "Lot1.JOB");

    EXPECT_EQ(ResolveExisting(folder.path() / "Jobs" / "Lot1.JOB"),
              folder.path() / "Jobs" / "Lot1.JOB");
    EXPECT_EQ(ResolveExisting(folder.path() / "Jobs" / "lot1.job"),
              folder.path() / "Jobs" / "Lot1.JOB");
    // With no match in any case, the path comes back as it was asked for, not empty.
    EXPECT_EQ(ResolveExisting(folder.path() / "Jobs" / "lot2.job"),
              folder.path() / "Jobs" / "lot2.job");
    EXPECT_EQ(ResolveExisting(folder.path() / "jobs"), folder.path() / "Jobs");
}

TEST(PathsSafeFileName, AcceptsSingleNamesOnly) {
    struct Case {
        std::string name;
        bool safe;
    };
    // Two dots in a row refuse a name wherever they stand, as in "a..b". The last row gives its
    // length, 5, because a plain literal would end at the zero byte and test only "nul".
    const Case cases[] = {
        {"LOT12.JOB", true},
        {"My Job (2).vlx", true},
        {".hidden", true},
        {"a.b.c", true},
        {"Caf\xE9 \xB0", true},  // Windows-1252 bytes are fine
        {"", false},
        {".", false},
        {"..", false},
        {"a..b", false},
        {"...", false},
        {"sub/name", false},
        {"sub\\name", false},
        {"/etc", false},
        {"..\\..\\boot.ini", false},
        {"tab\tname", false},
        {"new\nline", false},
        {"del\x7F", false},
        {std::string("nul\0x", 5), false},
    };
    for (const Case& c : cases) EXPECT_EQ(SafeFileName(c.name), c.safe) << c.name;
}

// A plan named with a closing dot (the field diagram's "Field Diagram.")
// gives its files one dot before the extension, a name SafeFileName takes.
TEST(PathsNameWithExtension, OneDotBeforeTheExtension) {
    // A dot inside the name is not taken for an extension: "PA 1.2" keeps its ".2", which
    // replacing the extension would lose.
    const std::pair<std::string, std::string> cases[] = {
        {"12345", "12345.tif"},
        {"Field Diagram.", "Field Diagram.tif"},
        {"PA 1.2", "PA 1.2.tif"},
        {"", ".tif"},
    };
    for (const auto& [name, file] : cases) {
        EXPECT_EQ(NameWithExtension(name, "tif"), file) << name;
        if (!name.empty()) {
            EXPECT_TRUE(SafeFileName(NameWithExtension(name, "tif"))) << name;
        }
    }
}

namespace {

TEST(PathsCrossing, CoreTextToFileSystemAndBack) {
    struct Case {
        std::string core;  // Windows-1252
        std::string fs;    // UTF-8
    };
    // Each Windows-1252 byte above 0x7F grows to two or three bytes: 0xC9 becomes C3 89, and the
    // euro sign 0x80 becomes E2 82 AC.
    const Case cases[] = {
        {"/data/lot12/lot12.vlx", "/data/lot12/lot12.vlx"},
        {"/data/\xC9\xD1/\xC9\xD1.vlx", "/data/\xC3\x89\xC3\x91/\xC3\x89\xC3\x91.vlx"},
        {"/d/\x80 \xB0", "/d/\xE2\x82\xAC \xC2\xB0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FsPath(c.core).native(), c.fs);
        EXPECT_EQ(CorePath(fs::path(c.fs)), c.core);
        EXPECT_EQ(PathText(fs::path(c.fs)), c.core);
    }
    // A name the core cannot write: no core path, and '?' in messages.
    EXPECT_EQ(CorePath(fs::path("/d/\xE4\xB8\xAD.vlx")), std::nullopt);
    // The three bytes E4 B8 AD are one character and so give one '?'.
    EXPECT_EQ(PathText(fs::path("/d/\xE4\xB8\xAD.vlx")), "/d/?.vlx");
    EXPECT_EQ(CorePath(fs::path("/d/\xC9.vlx")), std::nullopt);  // not UTF-8
}

}  // namespace
