#pragma once
// The program's folders in a fresh temporary folder for a benchmark of
// written files: the data folder standing for "c:\", the shipped install
// folder, and the paths in use before put back afterwards.

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/Paths.h"

class BenchFolders {
public:
    explicit BenchFolders(const std::string& name) : m_saved(ThePaths()) {
        m_root = std::filesystem::temp_directory_path() /
                 (name + "-" + std::to_string(static_cast<long>(getpid())));
        std::filesystem::remove_all(m_root);
        PathSettings settings;
        settings.installDir = Paths::SourceDataDir();
        settings.dataDir = m_root / "data";
        settings.configDir = m_root / "config";
        settings.tempParent = m_root;
        std::filesystem::create_directories(settings.dataDir);
        SetPaths(Paths(settings));
    }
    ~BenchFolders() {
        SetPaths(m_saved);
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    BenchFolders(const BenchFolders&) = delete;
    BenchFolders& operator=(const BenchFolders&) = delete;
    std::filesystem::path Data() const { return m_root / "data"; }

private:
    Paths m_saved;
    std::filesystem::path m_root;
};
