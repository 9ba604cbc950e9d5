/*
 * Writes the main sheet of the chosen route kind in two passes, with a companion program supplying
 * CV numbers between them. The first pass runs with a count of zero and learns how many numbers
 * the sheet uses; the second requests that many, writes the sheet again and shows it. The request
 * goes out on a command line and comes back through an answer file. The store, output device,
 * frame and computation log are shared services, so the passes depend on running one after the
 * other.
 */
#include "shell/CvCommands.h"

#include <filesystem>
#include <system_error>

#include "compute/ConnectionLine.h"
#include "compute/RouteComputation.h"
#include "compute/SurveyDefinition.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "output/Companion.h"
#include "output/OutputDevice.h"
#include "output/ReportFiles.h"
#include "output/ReportViewers.h"
#include "platform/Codes.h"
#include "platform/Format.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "platform/TextCodec.h"

namespace fs = std::filesystem;

namespace {

std::chrono::milliseconds g_timeout = kCompanionTimeout;

// Every way out of RequestCvNumbers after the wait cursor is set passes through here, so the
// cursor is put back on failure too.
int16_t EndRequest(int16_t answer) {
    Frame().SetCursorByCode(0);
    return answer;
}

// False when a definition's computation stopped the listing; the
// computation window then says why, as the other Compute commands do.
bool WriteDefinitionsOfKind(MapObj& store, OutputDevice& device, int16_t kind) {
    store.BuildRouteList(kind);
    // Computations may rebuild the store's list: walk a copy.
    const std::vector<SurveyDefinition*> list = store.GetRouteList();
    bool complete = true;
    for (SurveyDefinition* definition : list) {
        auto* loop = dynamic_cast<Loop*>(definition);
        // An entry that is no Loop stops the listing just as a failed computation does; sheets
        // written before it stay in the report.
        if (!loop || loop->Compute() != kDone) {
            complete = false;
            break;
        }
        loop->WriteLotSheet();
    }
    // Clean-up and footer come before the result is looked at, so a stopped listing is still
    // closed off.
    store.ClearRouteLists();
    device.WriteMainSheetFooter();
    if (!complete) {
        if (!device.GetErrorText().empty()) ComputationLog().AddReportLine(device.GetErrorText());
        ComputationLog().AddReportLine("Process Abort !!");
    }
    return complete;
}

void WriteConnectionLines(MapObj& store, OutputDevice& device) {
    store.BuildRouteList(kKindConnectionLine);
    std::vector<ConnectionLine*> lines;
    for (SurveyDefinition* definition : store.GetRouteList())
        if (auto* line = dynamic_cast<ConnectionLine*>(definition)) lines.push_back(line);
    device.WriteSheetHeading();
    device.WriteText("           GARISAN SAMBUNGAN\r\n");
    RouteComputation::WriteConnectionLineChains(lines);
    store.ClearRouteLists();
    // The heading and title are written even with no connection lines, but the footer only when
    // there are some.
    if (!lines.empty()) device.WriteMainSheetFooter();
}

}  // namespace

void SetCompanionTimeout(std::chrono::milliseconds timeout) {
    // Zero or a negative time restores the default.
    g_timeout = timeout.count() > 0 ? timeout : kCompanionTimeout;
}

std::chrono::milliseconds CompanionTimeout() { return g_timeout; }

int16_t RequestCvNumbers(int count) {
    FrameService& frame = Frame();
    frame.SetStatusTextSz("Requesting CV Number. Please Wait !");
    frame.SetCursorByCode(kCursorWait);
    std::string programLine;
    std::string answerLine;
    if (!GetKwtPathLine(programLine, kKwtProgramLine)) return EndRequest(kFailed);
    if (!GetKwtPathLine(answerLine, kKwtAnswerLine)) return EndRequest(kFailed);
    const fs::path answer = FsPath(answerLine);
    // An answer left from an earlier request must go first, or it could be read as the reply to
    // this one.
    if (!RemoveCompanionAnswer(answer)) return EndRequest(kFailed);

    std::string program;
    std::vector<std::string> args;
    if (!CompanionCommand(programLine, program, args)) return EndRequest(kFailed);
    const JobInfo* info = theWorkspace().GetJobInfo();
    args.push_back("/F:" + Cp1252ToUtf8(info ? info->GetSurveyFileRef() : std::string()));
    // A count of 12 is passed as /Q:12.
    args.push_back(Format("/Q:%d", count));
    const RunResult run = TheLauncher().RunAndWait(program, args, g_timeout);
    frame.SetStatusTextSz("CV Requested !");
    // Shown however the run ended; only a program that ended by itself within the time limit has
    // its answer read.
    if (run.end != RunEnd::kEnded) return EndRequest(kFailed);
    return EndRequest(ReadCvAnswer(answer, theOutputDevice()));
}

// The count works both ways: zero on entry means count only, and the numbers used are stored in
// it; any other value is the amount to request, and is left unchanged. With 5 numbers used, the
// first pass turns 0 into 5 and the second requests 5.
int16_t WriteMainSheetWithCv(int& count) {
    if (OpenNumberedReport(kReportCodeMainSheet) != kDone) return kFailed;
    const int requested = count;
    // The answer is not checked: the sheet is written even when the request failed.
    if (requested != 0) RequestCvNumbers(requested);
    OutputDevice& device = theOutputDevice();
    device.SetReportKind(1);
    device.WriteSheetHeading();
    bool complete = true;
    if (MapObj* store = theMapObj()) {
        complete = WriteDefinitionsOfKind(*store, device, Frame().GetCurrentRouteKind());
        WriteConnectionLines(*store, device);
    }
    Messages().Beep();
    // Read before the report is closed, and only on the counting pass.
    if (requested == 0) count = device.GetCvNumbersUsed();
    // A sheet not written is not shown: the file there is the old one.
    if (CloseNumberedReport() != kDone) return kFailed;
    if (requested != 0) ViewMainSheet();
    return complete ? kDone : kFailed;
}

void OnGenerateCv(int16_t routeKind) {
    Frame().SetCurrentRouteKind(routeKind);
    const FrameWaitCursor wait;
    int count = 0;
    // A first pass stopped by a computation counted an unfinished sheet:
    // no numbers are requested for it, and the question that stopped it is
    // not asked again.
    if (WriteMainSheetWithCv(count) != kDone) return;
    // If the first pass used no numbers, count is still 0, so this pass requests nothing and opens
    // no viewer.
    WriteMainSheetWithCv(count);
}

void AddCvNumber(std::vector<std::string>& list, const std::string& text) {
    // At the head of an empty list, else at the tail: the order they came.
    list.push_back(text);
}

bool IsCvCommandEnabled(int id) {
    return (id == kCmdGenerateCvLots || id == kCmdGenerateCvTraverses) &&
           theWorkspace().GetJobOpenFlag() > 0;
}

// Tells whether the id was one of its own, not whether the sheet succeeded; the open job is tested
// only in IsCvCommandEnabled.
bool RunCvCommand(int id) {
    if (id == kCmdGenerateCvLots) {
        OnGenerateCv(kKindLot);
        return true;
    }
    if (id == kCmdGenerateCvTraverses) {
        OnGenerateCv(kKindTraverse);
        return true;
    }
    return false;
}
