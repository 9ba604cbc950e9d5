#pragma once
// A launcher that runs programs waited for (the companion program) for
// real, but only records the viewers it is asked to start.

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "platform/Launcher.h"

class ViewerRecordingLauncher : public ProcessLauncher {
public:
    bool Start(const std::string& program, const std::vector<std::string>& args, bool wait,
               int*) override {
        LaunchCall call;
        call.program = program;
        call.args = args;
        call.wait = wait;
        m_viewers.push_back(std::move(call));
        return true;
    }
    RunResult RunAndWait(const std::string& program, const std::vector<std::string>& args,
                         std::chrono::milliseconds timeout) override {
        ++m_runs;
        return ProcessLauncher::RunAndWait(program, args, timeout);
    }
    std::vector<LaunchCall> m_viewers;
    int m_runs = 0;
};
