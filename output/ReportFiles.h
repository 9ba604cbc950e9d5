#pragma once
// The numbered report files: every report, list and exchange text the
// program writes goes to the file of a small code in the open job's folder.
// OpenNumberedReport makes a report device on that file the current output
// device; CloseNumberedReport finishes the file and puts a screen device
// back. The main frame's OpenReportFile and CloseReportFile forward here.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Report codes with a file of their own; every other code writes comp.txt.
enum ReportCode : int16_t {
    kReportCodeMainSheet = 1,
    kReportCodeSubSheet = 2,
    kReportCodeComputation = 3,
    kReportCodeLines = 4,
    kReportCodeSettings = 5,
    kReportCodeMergeLines = 6,
    kReportCodeMergeRoutes = 7,
    kReportCodeTraverse = 8,
    kReportCodeDirectLine = 9,
    kReportCodeCoordConnection = 10,
    kReportCodeMeanLine = 11,
    kReportCodeLot = 12,
    kReportCodeConnectionLine = 13,
    kReportCodeMergeInfo = 14,
    kReportCodeBase = 15,
    kReportCodeMainSheetText = 16,
    kReportCodeRouteListing = 17,
    kReportCodeFieldPoints = 99,
    kReportCodeFieldRoutes = 100,
    kReportCodeVarloJob = 101,
    kReportCodeVarloFieldBooks = 102,
    kReportCodeVarloLots = 103,
    kReportCodeVarloBoundary = 104,
    kReportCodeVarloLines = 105,
    kReportCodeVarloRoutes = 106,
    kReportCodeCoordinates = 290,
    kReportCodeRefixation = 300,
};

// How a file the program could not write (or make) is named to the user,
// with the reason the system gave: "The file %s could not be written : %s !".
std::string FileNotWrittenText(const std::string& path, const std::string& reason);

// Every code with a file of its own (the settings file's among them), then
// the computation report's.
std::vector<int16_t> ListedReportCodes();

// The file of a code as the open job names it.
struct ReportFileChoice {
    std::filesystem::path path;  // empty without a job folder or a safe job name
    bool pdf = false;            // written as PDF
    uint8_t kind = 0;            // report kind handed to the device
    bool varloFolder = false;    // lives in the job's VARLO folder
};

// Chooses the file of `code` from the workspace's job folder and name, "JK"
// and region mode. An existing file (or VARLO folder) is found in any case
// and used under the name found; nothing is created here.
ReportFileChoice ChooseReportFile(int16_t code);

// Finishes a report still open, then makes a report device on the file of
// `code` current and opens the file: 1. When the file cannot be made, a
// screen device is current, the user is told the file and why ("may be in
// use" for a file there that refuses to be replaced) and the answer is 0.
// The wait cursor is set either way. Code 101 makes the VARLO folder first.
int16_t OpenNumberedReport(int16_t code);

// Finishes the open report (PDF trailer, file written out), puts a screen
// device back and restores the cursor. 1, or 0 when the file could not be
// written: the old file then stays and the user is told the file and why.
// A caller that gets 0 says no "Done" and shows no viewer.
int16_t CloseNumberedReport();

// The code of the last report opened; it stays after the report is closed.
int16_t GetCurrentReportCode();
