#pragma once
// Where the program's files live. The program was written for fixed Windows
// locations; Paths maps them to folders on this system:
//
//   install folder   c:\program files\vlxwin32   read only; its vlxwin32.cfg
//                                                holds the default settings
//   data folder      c:\ and c:\vlxdata          the user's jobs and outputs
//   drive folders    a:\ and b:\                 removable disks, if any
//   config folder    (none)                      the user's settings and profile
//   temp folder      (none)                      private scratch files
//
// Paths are joined with '/'.
//
// The core keeps paths, as all its texts, in Windows-1252; the file system
// names files in UTF-8. FsPath and CorePath below are the one crossing.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct PathSettings {
    std::filesystem::path installDir;
    std::filesystem::path dataDir;
    std::filesystem::path configDir;
    // Folder the private temporary folder is made in; empty means the
    // system's temporary folder.
    std::filesystem::path tempParent;
    std::optional<std::filesystem::path> driveA;
    std::optional<std::filesystem::path> driveB;
};

class Paths {
public:
    explicit Paths(const PathSettings& settings);

    // Roots from the environment:
    //   install  VLXWIN32_HOME, else <exeDir>/../share/vlxwin32 when it exists,
    //            else sourceDataDir (the source tree's data/ in a build tree)
    //   data     VLXWIN32_DATA, else ~/vlxdata
    //   config   $XDG_CONFIG_HOME/vlxwin32, else ~/.config/vlxwin32
    //   temp     made under $TMPDIR, else /tmp
    //   drives   VLXWIN32_DRIVE_A and VLXWIN32_DRIVE_B; unset means no drive
    // Empty variables count as unset. Nothing is created here.
    static Paths FromEnvironment(const std::filesystem::path& exeDir,
                                 const std::filesystem::path& sourceDataDir = SourceDataDir());

    // The source tree's data/ folder when the build knows it, else empty.
    static std::filesystem::path SourceDataDir();

    const std::filesystem::path& InstallDir() const { return m_installDir; }
    const std::filesystem::path& DataDir() const { return m_dataDir; }
    const std::filesystem::path& ConfigDir() const { return m_configDir; }
    const std::optional<std::filesystem::path>& DriveA() const { return m_driveA; }
    const std::optional<std::filesystem::path>& DriveB() const { return m_driveB; }

    // The user's settings file, vlxwin32.cfg in the config folder: the only
    // settings file the program writes.
    std::filesystem::path SettingsFile() const;
    // The settings file to read: the user's when it exists, else the install
    // folder's copy holding the defaults (its name in any case); empty when
    // there is neither.
    std::filesystem::path SettingsFileToRead() const;
    // The plan stamp text to read: the user's own in the config folder when
    // there is one, else the install folder's (each name in any case);
    // empty when there is neither.
    std::filesystem::path StampFileToRead() const;

    // Private temporary folder, made with mode 0700 on first use and the same
    // for every later call and every copy of this object. Nothing removes it,
    // not even at exit: programs started without waiting (a PDF reader
    // showing a report) may still be reading files in it after we are gone.
    // Empty when it could not be made (the next call tries again).
    std::filesystem::path TempDir() const;

    // Maps a fixed Windows path, as the program writes them, to a path here.
    // Drive letter and the folder names of the roots match in any case; the
    // rest keeps its case, '\' and '/' both separate:
    //   c:\program files\vlxwin32\X   -> install/X
    //   c:\vlxdata\X                  -> data/X
    //   c:\X                          -> data/X
    //   a:\X, b:\X                    -> drive folder/X (empty without the drive)
    //   any other drive               -> empty
    // Relative paths and paths of this system pass unchanged.
    std::filesystem::path MapWindowsPath(std::string_view windowsPath) const;

private:
    struct TempState;

    std::filesystem::path m_installDir;
    std::filesystem::path m_dataDir;
    std::filesystem::path m_configDir;
    std::filesystem::path m_tempParent;
    std::optional<std::filesystem::path> m_driveA;
    std::optional<std::filesystem::path> m_driveB;
    std::shared_ptr<TempState> m_temp;  // shared by copies
};

// The program's paths. Until SetPaths is called they come from the
// environment and the executable's folder. Tests set their own and put the
// saved copy back afterwards; references stay valid across SetPaths.
const Paths& ThePaths();
void SetPaths(const Paths& paths);

// Entry `name` of `folder`: the exact name when it exists, else the first
// entry (in byte order) whose name equals `name` ignoring ASCII case.
// Files written on Windows come in any case. nullopt when there is none.
std::optional<std::filesystem::path> FindFile(const std::filesystem::path& folder,
                                              std::string_view name);

// `p` when it exists, else its case-insensitive match in its parent folder,
// else `p` unchanged.
std::filesystem::path ResolveExisting(const std::filesystem::path& p);

// True only for a single, non-empty file name: no '/' or '\', not "." or
// "..", no ".." anywhere, no control bytes. Every name that comes from data
// (job, drawing, layer, lot, names inside archives) is checked with this
// before it becomes part of a path.
bool SafeFileName(std::string_view name);
// The name a file of a drawing or plan takes: `name` and the extension
// (given without its dot), one dot between them even when the name already
// ends in one ("Field Diagram." gives "Field Diagram.pdf").
std::string NameWithExtension(std::string_view name, std::string_view extension);

// The file-system path of a path the core holds (Windows-1252 text). Every
// path built from job folders, job names and other texts of the core goes
// through this before a file is looked up, read or written.
std::filesystem::path FsPath(std::string_view corePath);
// The core's text of a path that comes from the file system or a dialog.
// nullopt when the path holds a character Windows-1252 cannot write (or is
// no valid UTF-8): the program cannot name that file.
std::optional<std::string> CorePath(const std::filesystem::path& fsPath);
// A path as a message shows it: its core text, a character with no
// Windows-1252 form as '?'.
std::string PathText(const std::filesystem::path& fsPath);
