// Every test program keeps the user's own folder (settings, profile, the
// index of replaces under way) in a private temporary folder for its run,
// never in the real user's ~/.config/vlxwin32. It is the folder the program
// itself takes from XDG_CONFIG_HOME; the variable is put back at once, so
// that nothing else that reads it (p11-kit's user registrations) sees
// another value. A test that sets paths of its own puts these back after.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "platform/Paths.h"

namespace {

class PrivateConfigFolder : public ::testing::Environment {
public:
    void SetUp() override {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::path parent = fs::temp_directory_path(ec);
        if (ec) parent = "/tmp";
        std::string pattern = (parent / "vlx-test-config-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << pattern;
        m_folder = pattern;
        const char* old = ::getenv("XDG_CONFIG_HOME");
        const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("XDG_CONFIG_HOME", m_folder.c_str(), 1);
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        SetPaths(Paths::FromEnvironment(ec ? fs::current_path(ec) : exe.parent_path()));
        if (saved)
            ::setenv("XDG_CONFIG_HOME", saved->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }
    void TearDown() override {
        std::error_code ec;
        if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ec);
    }

private:
    std::filesystem::path m_folder;
};

[[maybe_unused]] ::testing::Environment* const g_privateConfigFolder =
    ::testing::AddGlobalTestEnvironment(new PrivateConfigFolder);

}  // namespace
