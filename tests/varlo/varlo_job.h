#pragma once
// A job in a temporary folder for the exchange-file tests: the route
// engine's small job (workspace, particulars, store, recording messages)
// with a job folder and name, so numbered report files land in the
// folder, and a recording frame.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "compute/Lot.h"
#include "compute/Traverse.h"
#include "compute/route_job_builder.h"
#include "entry/InputProcessor.h"
#include "platform/Fakes.h"
#include "platform/FileDialog.h"
#include "support/TempFolder.h"
#include "support/TestFiles.h"

class VarloJob : public RouteJob {
protected:
    VarloJob() {
        std::string folder = m_temp.path().string();
        m_workspace.SetJobFolder(folder);
        m_workspace.SetJobName("job");
        m_workspace.SetJobOpenFlag(1);
        SetInputProcessor(nullptr);
    }
    ~VarloJob() override { SetInputProcessor(nullptr); }

    std::filesystem::path JobFile(const std::string& extension) const {
        return m_temp.path() / ("job" + extension);
    }
    std::string JobFileBytes(const std::string& extension) const {
        return ReadFileBytes(JobFile(extension));
    }

    Traverse* AddTraverse(const std::string& id, const std::string& route) {
        auto* traverse = new Traverse(id);
        traverse->SetRoute(route);
        traverse->AddToJob();
        return traverse;
    }
    Lot* AddLot(int32_t number, const std::string& route) {
        auto* lot = new Lot(std::to_string(number), number);
        lot->SetRoute(route);
        lot->AddToJob();
        return lot;
    }

    // Status texts of pane 0, in order.
    std::vector<std::string> StatusTexts() const {
        std::vector<std::string> texts;
        for (const RecordedFrameCall& call : m_frame.m_calls)
            if (call.kind == RecordedFrameCall::Kind::Status && call.value == 0)
                texts.push_back(call.text);
        return texts;
    }

    FakeFrameService m_frame;
    TempFolder m_temp;
};
