#pragma once
// A fresh folder under the system's temporary folder, removed with its
// contents (read-only entries included) when the test ends.

#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "vlx-test") {
        std::random_device random;
        m_path = std::filesystem::temp_directory_path() /
                 (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};
