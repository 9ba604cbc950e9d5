/*
 * Runs the two submission commands as sequences that stop at the first step that fails or is
 * declined. The check dialog is reached through a replaceable SubmissionDialogs, so the sequence
 * needs no Qt. RunSubmissionCommand does not test for an open job; IsSubmissionCommandEnabled
 * gives that answer.
 */
#include "shell/SubmissionCommands.h"

#include "entry/DataEntryView.h"
#include "model/Workspace.h"
#include "output/ReportFiles.h"
#include "output/ReportViewers.h"
#include "platform/Codes.h"
#include "platform/Services.h"
#include "varlo/RouteDefinitionReport.h"
#include "varlo/SubmissionFiles.h"
#include "varlo/VarloChecks.h"

namespace {

class NoSubmissionDialogs : public SubmissionDialogs {
public:
    // False counts as Cancel, so without an installed dialog no VARLO file is written.
    bool RunVarloCheck(const std::vector<std::string>&) override { return false; }
};

NoSubmissionDialogs g_noDialogs;
SubmissionDialogs* g_dialogs = nullptr;

}  // namespace

SubmissionDialogs& TheSubmissionDialogs() { return g_dialogs ? *g_dialogs : g_noDialogs; }

void SetSubmissionDialogs(SubmissionDialogs* dialogs) { g_dialogs = dialogs; }

void OnGenerateVarloFiles() {
    // The list completes the field books, whatever the answer.
    const std::vector<std::string> rows = ListVarloChecks();
    // Asked before the field-book mode changes, so Cancel leaves the mode as it was.
    if (!TheSubmissionDialogs().RunVarloCheck(rows)) return;
    // Route lists of the route file are not indented.
    Frame().SetFieldBookMode(0);
    if (!WriteVarloFileSet()) return;
    Messages().Beep(kBeepDefault);
    Messages().MessageBox("6 VARLO Files Generated !", "Info", MsgButtons::Ok, MsgIcon::Information);
}

void OnRouteDefinition() {
    if (WriteRouteDefinitionReport() != kDone) return;
    ShowTextFile(ChooseReportFile(kReportCodeRouteListing).path.string());
}

bool IsSubmissionCommandEnabled(int id) {
    // An id that is not one of the two is disabled even while a job is open.
    if (id != kCmdGenerateVarloFiles && id != kCmdEntryRouteDefinition) return false;
    return theWorkspace().GetJobOpenFlag() > 0;
}

bool RunSubmissionCommand(int id) {
    switch (id) {
        case kCmdGenerateVarloFiles: OnGenerateVarloFiles(); return true;
        case kCmdEntryRouteDefinition: OnRouteDefinition(); return true;
        default: return false;
    }
}
