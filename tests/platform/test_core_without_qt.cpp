// The core must build without Qt: only the window folders may include Qt
// headers. This keeps the rule from eroding one include at a time.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool IsWindowCode(const std::string& rel) {
    static const char* const kGuiRoots[] = {"platform/qt/", "shell/", "cad/", "app/",
                                            "tests/",       "bench/", "tools/"};
    for (const char* root : kGuiRoots)
        if (rel.rfind(root, 0) == 0) return true;
    return rel.find("/ui/") != std::string::npos;
}

// A line of the form `#include <Q...`, blanks allowed around the `#`.
bool IncludesQtHeader(const std::string& line) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return false;
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return false;
    i = line.find_first_not_of(" \t", i + 7);
    return i != std::string::npos && line.compare(i, 2, "<Q") == 0;
}

TEST(CoreWithoutQt, NoCoreFileIncludesAQtHeader) {
    const fs::path root = VLX_SOURCE_DIR;
    std::vector<std::string> offenders;
    int checked = 0;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        const fs::path& p = it->path();
        if (it->is_directory()) {
            const std::string name = p.filename().string();
            // Hidden folders and build trees are not sources.
            if (name.starts_with(".") || fs::exists(p / "CMakeCache.txt")) it.disable_recursion_pending();
            continue;
        }
        const std::string ext = p.extension().string();
        if (ext != ".h" && ext != ".hpp" && ext != ".cpp" && ext != ".cc") continue;
        const std::string rel = fs::relative(p, root).generic_string();
        if (IsWindowCode(rel)) continue;
        ++checked;
        std::ifstream in(p);
        std::string line;
        while (std::getline(in, line))
            if (IncludesQtHeader(line)) {
                offenders.push_back(rel + ": " + line);
                break;
            }
    }
    EXPECT_GT(checked, 0);
    EXPECT_TRUE(offenders.empty()) << ::testing::PrintToString(offenders);
}

}  // namespace
