#pragma once
// What the New Job dialog does on OK, without the window: the checks of the
// sub-directory and the job name, the warnings, and where the focus goes
// when the dialog stays open. No Qt here.

#include <string>

#include "shell/JobCommands.h"

// The two lines of the forbidden-character warning.
extern const char* const kForbiddenNameWarning;
// The nine characters no job or directory name may hold.
extern const char* const kForbiddenNameChars;

enum class NewJobOkResult { Accept, FocusJobName, FocusSubDirectory };

// The OK button: `jobText` and `subText` as the edits hold them,
// `subDirectoryChosen` when radio "Create sub-directory under this
// directory" is checked. On Accept the form holds the choice, the job name
// and (with the sub-directory choice) the sub-directory.
NewJobOkResult AcceptNewJob(NewJobForm& form, const std::string& jobText, bool subDirectoryChosen,
                            const std::string& subText);

// The New Version Message: nine lines, each ended by CR LF.
extern const char* const kNewVersionMessage;
