#pragma once
// Runs an outside checking tool (ezdxf, GDAL, qpdf, openssl...) in a test
// and takes its output. A missing tool (status 127) fails the test: the
// tools are what judges the files, and scripts/setup-deps installs them.

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

struct ExternalToolRun {
    int status = -1;
    std::string output;
};

inline ExternalToolRun RunExternalTool(const std::string& command) {
    ExternalToolRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (run.status == 127)
        ADD_FAILURE() << "a tool this test needs is missing (run scripts/setup-deps): " << command << "\n"
                      << run.output;
    return run;
}

inline std::string ShellQuoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}
