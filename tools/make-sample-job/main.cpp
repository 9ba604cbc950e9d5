// make-sample-job: builds the sample job from its text sources, and seeds a
// new user's settings and data folders with it. Not part of the program; the
// build runs the first form, scripts/run-program the second.
//
//   make-sample-job --source DIR --output FILE.vlx
//   make-sample-job --first-run PROGRAM_DIR
//
// PROGRAM_DIR is the folder of the program to start: its install, data and
// config folders are found as the program finds them.

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/Paths.h"
#include "tools/make-sample-job/SampleJob.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: make-sample-job --source DIR --output FILE\n"
                 "       make-sample-job --first-run PROGRAM_DIR\n");
    return 2;
}

int FirstRun(const std::string& programDir) {
    const Paths paths = Paths::FromEnvironment(programDir);
    std::string error;
    switch (SeedFirstRun(paths, error)) {
        case SeedResult::kSeeded:
            std::fprintf(stderr, "First run: the sample job is in %s; Job > Recent File opens it.\n",
                         (paths.DataDir() / kSampleJobName).string().c_str());
            return 0;
        case SeedResult::kSettingsExist:
            return 0;
        case SeedResult::kNoSample:
            std::fprintf(stderr, "make-sample-job: no sample job in %s\n",
                         paths.InstallDir().string().c_str());
            return 0;
        case SeedResult::kFailed:
            break;
    }
    std::fprintf(stderr, "make-sample-job: %s\n", error.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string source, output, firstRun;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--source" && i + 1 < argc)
            source = argv[++i];
        else if (arg == "--output" && i + 1 < argc)
            output = argv[++i];
        else if (arg == "--first-run" && i + 1 < argc)
            firstRun = argv[++i];
        else
            return Usage();
    }
    if (!firstRun.empty()) return source.empty() && output.empty() ? FirstRun(firstRun) : Usage();
    if (source.empty() || output.empty()) return Usage();

    std::string error;
    if (BuildSampleJob(source, output, error) != 1) {
        std::fprintf(stderr, "make-sample-job: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
