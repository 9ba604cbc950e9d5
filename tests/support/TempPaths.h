#pragma once
// The program's folders in a fresh temporary folder for the length of a
// test: install, data and config folders under it, the private temporary
// folder made in it, and the paths in use before put back afterwards (also
// when an assertion ends the test early).

#include <filesystem>

#include "platform/Paths.h"
#include "support/TempFolder.h"

#ifdef VLX_SOURCE_DIR
// Points the program's folders at this tree's data folder (the shipped
// font, code list and defaults), for tests that read what the program ships.
inline void UseSourceDataPaths() {
    PathSettings settings;
    settings.installDir = std::filesystem::path(VLX_SOURCE_DIR) / "data";
    settings.dataDir = settings.installDir;
    settings.configDir = settings.installDir;
    SetPaths(Paths(settings));
}
#endif

struct TempPathsOptions {
    // A folder of the caller's, used as it stands (never made); empty means
    // "install" under the temporary folder. (The "= {}" keeps GCC from
    // warning when a designated initializer leaves it out.)
    std::filesystem::path installDir = {};
    // Under the temporary folder.
    std::filesystem::path dataSubPath = "data";
    std::filesystem::path configSubPath = "config";
    // Which folders exist before the test starts. The config folder never
    // does: the settings writer has to make it.
    bool makeInstallDir = true;
    bool makeDataDir = true;
};

class ScopedTempPaths {
public:
    ScopedTempPaths() : ScopedTempPaths(TempPathsOptions{}) {}
    explicit ScopedTempPaths(const TempPathsOptions& options) : m_saved(ThePaths()) {
        const bool ownInstallDir = options.installDir.empty();
        m_settings.installDir = ownInstallDir ? m_folder.path() / "install" : options.installDir;
        m_settings.dataDir = m_folder.path() / options.dataSubPath;
        m_settings.configDir = m_folder.path() / options.configSubPath;
        m_settings.tempParent = m_folder.path();
        if (ownInstallDir && options.makeInstallDir)
            std::filesystem::create_directories(m_settings.installDir);
        if (options.makeDataDir) std::filesystem::create_directories(m_settings.dataDir);
        SetPaths(Paths(m_settings));
    }
    ~ScopedTempPaths() { SetPaths(m_saved); }
    ScopedTempPaths(const ScopedTempPaths&) = delete;
    ScopedTempPaths& operator=(const ScopedTempPaths&) = delete;

    // The temporary folder everything lives under.
    const std::filesystem::path& path() const { return m_folder.path(); }
    // The settings the paths were made from.
    const PathSettings& Settings() const { return m_settings; }

private:
    TempFolder m_folder;
    Paths m_saved;
    PathSettings m_settings;
};
