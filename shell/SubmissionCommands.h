#pragma once
// The main frame's submission-file commands: Generate VARLO Files (the
// check dialog, then the six files) and Route Definition (route.txt shown
// in the text editor). Qt-free sequences over the frame, the messages, the
// numbered report files and the check dialog; the Qt main frame binds them.

#include <string>
#include <vector>

// Route Definition is the id the data-entry view takes too
// (kCmdEntryRouteDefinition, 7253).
enum SubmissionCommandId : int {
    kCmdGenerateVarloFiles = 8148,
};

// The check dialog shown before the files are written. The program
// installs the Qt dialog; the default answers Cancel and shows nothing.
class SubmissionDialogs {
public:
    virtual ~SubmissionDialogs() = default;
    // "VARLO Format " listing `rows`: true on OK.
    virtual bool RunVarloCheck(const std::vector<std::string>& rows) = 0;
};

SubmissionDialogs& TheSubmissionDialogs();
// Null restores the default. The caller keeps ownership.
void SetSubmissionDialogs(SubmissionDialogs* dialogs);

// Lists the checks (completing the field books), asks the dialog, and on
// OK writes the six files with the frame's field-book mode at 0.
// "6 VARLO Files Generated !" only when all six were written.
void OnGenerateVarloFiles();
// Writes route.txt and, when it was written, starts the text editor on it.
void OnRouteDefinition();

// Both need an open job.
bool IsSubmissionCommandEnabled(int id);
// Runs the command of `id`: false for an id not listed above.
bool RunSubmissionCommand(int id);
