#pragma once
// A workspace of its own made the program's, the recording message and
// frame services, a fresh screen device current and a temporary folder for
// report files; everything is put back afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "model/JobInfo.h"
#include "model/Workspace.h"
#include "output/CadScreenDevice.h"
#include "output/OutputDevice.h"
#include "output/ReportDevice.h"
#include "platform/Fakes.h"
#include "support/TempFolder.h"

class OutputTest : public ::testing::Test {
protected:
    OutputTest() {
        SetWorkspace(&m_workspace);
        SetOutputDevice(nullptr);
    }
    ~OutputTest() override {
        SetOutputDevice(nullptr);
        SetWorkspace(nullptr);
    }

    // Job particulars of the open job, made on first use.
    JobInfo& Job() {
        if (!m_workspace.GetJobInfo()) m_workspace.SetJobInfo(std::make_unique<JobInfo>());
        return *m_workspace.GetJobInfo();
    }

    std::filesystem::path PathOf(const std::string& name) const { return m_temp.path() / name; }

    // A report device of the kind with its file opened in the temporary
    // folder, the way the report-file switch prepares one.
    std::unique_ptr<ReportDevice> OpenReport(uint8_t kind, const std::string& name = "report.txt") {
        auto device = std::make_unique<ReportDevice>();
        device->SetReportKind(kind);
        device->SetFileName(PathOf(name).string());
        EXPECT_EQ(device->OpenFile(), 1);
        return device;
    }

    // Writes the report out and answers its bytes.
    std::string Finish(ReportDevice& device, const std::string& name = "report.txt") {
        EXPECT_EQ(device.FinishOutput(), 1);
        return ReadBytes(PathOf(name));
    }

    static std::string ReadBytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The lines of a report, each without its "\r\n".
    static std::vector<std::string> Lines(const std::string& bytes) {
        std::vector<std::string> lines;
        size_t start = 0;
        while (start < bytes.size()) {
            size_t end = bytes.find("\r\n", start);
            if (end == std::string::npos) end = bytes.size();
            lines.push_back(bytes.substr(start, end - start));
            start = end + 2;
        }
        return lines;
    }

    static bool Contains(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }

    Workspace m_workspace;
    FakeMessageService m_messages;
    FakeFrameService m_frame;
    TempFolder m_temp{"vlx-output"};
};
