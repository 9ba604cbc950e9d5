#pragma once
// Reading and writing whole files in tests, and the golden report files.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

inline std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Writes the bytes as the file's whole content, making its folder first.
inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Compares bytes with tests/fixtures/<folder>/<name>. With
// VLX_UPDATE_GOLDEN=1 the file is written anew instead (review it before it
// is kept).
inline void ExpectGoldenIn(const std::string& bytes, const std::string& folder,
                           const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(VLX_FIXTURES_DIR) / folder / name;
    if (const char* update = std::getenv("VLX_UPDATE_GOLDEN"); update && *update == '1') {
        WriteBytes(path, bytes);
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_EQ(bytes, ReadFileBytes(path)) << name;
}

inline void ExpectGolden(const std::string& bytes, const std::string& name) {
    ExpectGoldenIn(bytes, "reports", name);
}

// Every regular file under the folders (those missing are passed by).
inline std::set<std::filesystem::path> FilesUnder(const std::vector<std::filesystem::path>& folders) {
    std::set<std::filesystem::path> files;
    for (const std::filesystem::path& folder : folders) {
        if (!std::filesystem::exists(folder)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.is_regular_file()) files.insert(entry.path());
    }
    return files;
}
