#pragma once
// Computation-volume numbers: the Generate CV commands write the main sheet
// of the job's lots or traverses twice, the first pass counting the
// footers that need an issued number, the second after asking the
// companion program for exactly that many. Qt-free; the Qt main frame
// binds the commands.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

enum CvCommandId : int {
    kCmdGenerateCvLots = 7247,
    kCmdGenerateCvTraverses = 7266,
};

// The time-out of a request; the default is kCompanionTimeout. Tests
// shorten it. Zero restores the default.
void SetCompanionTimeout(std::chrono::milliseconds timeout);
// The time-out every companion request waits for.
std::chrono::milliseconds CompanionTimeout();

// Asks the companion program (settings-file line 3) for `count` numbers
// and reads its answer file (line 4) into the current report device. The
// answer file is removed first and read only after the program ended, so
// an earlier request's answer is never taken. 1 when an answer was read;
// 0 when the settings lines are missing, the old answer cannot be removed,
// the program cannot start, runs past the time-out or writes no answer.
int16_t RequestCvNumbers(int count);

// One pass of the main sheet of the frame's current route kind (report
// file 1). With `count` 0 the pass counts the issued numbers its footers
// consumed into `count`; otherwise it requests that many first and shows
// the sheet afterwards. 0 when the sheet's file could not be opened or
// written (the user has been told; nothing is shown) or when a
// definition's computation stopped the listing (the computation window says
// why; the connection lines are still written), else 1.
int16_t WriteMainSheetWithCv(int& count);

// Generate CV for lots (210) or traverses (220). The second pass runs only
// after a first pass that listed every definition.
void OnGenerateCv(int16_t routeKind);

// Appends a CV-number text to the frame's list.
void AddCvNumber(std::vector<std::string>& list, const std::string& text);

bool IsCvCommandEnabled(int id);
// False for another id.
bool RunCvCommand(int id);
