#pragma once
// Where tests keep the pictures they make for a look by eye: one folder of
// the build tree (VLX_TEST_PICTURE_DIR, set by tests/CMakeLists.txt), made
// on first use, each picture named after what it shows. Nothing is written
// into the working folder, so running a test binary from anywhere leaves no
// pictures behind there.

#include <filesystem>
#include <string>

#ifndef VLX_TEST_PICTURE_DIR
#error "VLX_TEST_PICTURE_DIR is set for the test folders that save pictures (tests/CMakeLists.txt)"
#endif

inline std::filesystem::path TestPicturePath(const std::string& name) {
    const std::filesystem::path folder(VLX_TEST_PICTURE_DIR);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder / name;
}
