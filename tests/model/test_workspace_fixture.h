#pragma once
// A workspace of its own, made the program's, with the program's folders in
// a fresh temporary folder: the install folder, a data folder whose path
// holds a blank and dots, and the config folder (not made: the settings
// writer must make it). Everything is put back afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "entry/InputProcessor.h"
#include "model/JobInfo.h"
#include "model/Workspace.h"
#include "platform/Paths.h"
#include "support/TempPaths.h"

class WorkspaceTest : public ::testing::Test {
protected:
    WorkspaceTest() { SetWorkspace(&m_workspace); }
    ~WorkspaceTest() override {
        SetWorkspace(nullptr);
        SetInputProcessor(nullptr);
    }

    JobInfo& GiveJobInfo() {
        m_workspace.SetJobInfo(std::make_unique<JobInfo>());
        return *m_workspace.GetJobInfo();
    }

    static std::string ReadBytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // The lines of a text, without their "\n".
    static std::vector<std::string> SplitLines(const std::string& text) {
        std::vector<std::string> lines;
        std::string line;
        std::istringstream in(text);
        while (std::getline(in, line)) lines.push_back(line);
        return lines;
    }
    static std::string JoinLines(const std::vector<std::string>& lines, size_t count) {
        std::string text;
        for (size_t i = 0; i < count && i < lines.size(); ++i) text += lines[i] + "\n";
        return text;
    }

    std::filesystem::path DataDir() const { return ThePaths().DataDir(); }
    std::filesystem::path UserSettingsFile() const { return ThePaths().SettingsFile(); }
    std::filesystem::path InstallDir() const { return ThePaths().InstallDir(); }

    ScopedTempPaths m_temp{{.dataSubPath = "my data.v2", .configSubPath = "config/vlxwin32"}};
    Workspace m_workspace;
};
