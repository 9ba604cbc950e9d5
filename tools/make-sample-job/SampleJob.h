#pragma once
// The sample job shipped with the program, built from the text sources in
// data/sample/ through the program's own readers and job-file writer, and
// the first-run seeding that hands it to a new user.
//
// Sources of the job (all plain text):
//   particulars.txt  the job particulars, one "Key: value" per line
//   lines.txt        observation records, read as the line import reads them
//   routes.pmx       fixed stations, traverses and lots in the PMX transfer form
//
// The traverse is computed, and the drawing "SAMPLE" made from the lots and
// the traverse, as the program would make them.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "output/OutputDevice.h"

class Paths;

inline constexpr const char* kSampleJobName = "sample";
// The job's drawing: its lots and traverse with the stations' marks.
inline constexpr const char* kSampleDrawingName = "SAMPLE";

// Builds the job from `sourceDir` and writes it to `output`. 1 when written;
// 0 with `error` telling why (a source missing or malformed, a message the
// readers raised, the file not written). Uses a workspace and store of its
// own and puts the program-wide ones back.
int16_t BuildSampleJob(const std::filesystem::path& sourceDir,
                       const std::filesystem::path& output, std::string& error);

// Takes the reports of computations and keeps nothing: the build computes
// the sample's traverse through it.
class QuietReportDevice : public OutputDevice {
public:
    int16_t WriteText(std::string_view) override { return 1; }
    int16_t WriteLine(const std::string&) override { return 1; }
    int16_t EnsureLines(int16_t) override { return 0; }
    int16_t WriteSheetHeading() override { return 1; }
    int16_t GetPageLength() const override { return 1000; }
};

enum class SeedResult : uint8_t {
    kSeeded,          // sample copied (or kept) and settings written
    kSettingsExist,   // the user has a settings file: nothing touched
    kNoSample,        // the install folder holds no sample job: nothing touched
    kFailed,          // copying or writing failed; `error` tells
};

// First run: when the user has no settings file yet, copies the install
// folder's sample/ into the data folder (an existing file there is never
// overwritten) and writes the user settings file with the install folder's
// defaults, the sample's folder and name recorded as the last job.
SeedResult SeedFirstRun(const Paths& paths, std::string& error);
