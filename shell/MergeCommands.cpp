/*
 * Ties the exchange-file commands to the status text, the message boxes and the functions that
 * read and write the files. One function says whether an id is enabled and another runs it without
 * asking again, so a caller has to test first and the two switches must list the same ids. The
 * sun-file import is a hook set from outside, and its presence decides whether the total-station
 * commands are enabled.
 */
#include "shell/MergeCommands.h"

#include <memory>
#include <string>

#include "entry/InputProcessor.h"
#include "entry/ui/EntryMenus.h"
#include "entry/TextFileReader.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "output/ReportFiles.h"
#include "platform/Codes.h"
#include "platform/Format.h"
#include "platform/Services.h"
#include "varlo/ExchangeFile.h"
#include "varlo/FileSetWriter.h"
#include "varlo/LineRecords.h"
#include "varlo/MergeImports.h"
#include "varlo/MergeInfo.h"
#include "varlo/RouteBlocks.h"

namespace {

// Empty until set; an empty std::function tests as false, which the checks below rely on.
SunFileImport g_sunFileImport;

void Inform(const std::string& text) {
    Messages().MessageBox(text, "Info", MsgButtons::Ok, MsgIcon::Information);
}

}  // namespace

// Passing an empty function takes the import away and disables the total-station commands again.
void SetSunFileImport(SunFileImport import) { g_sunFileImport = std::move(import); }

bool HasSunFileImport() { return static_cast<bool>(g_sunFileImport); }

void OnGenerateMergeFiles() {
    FrameService& frame = Frame();
    frame.SetStatusTextSz("Generating Merge File .....");
    // The three files are written together or not at all; a failure is
    // told with its file.
    if (!WriteMergeFileSet()) {
        frame.SetStatusTextSz("Merge Files Not Generated !");
        return;
    }
    frame.SetStatusTextSz("Done !");
    Inform("Merge Files Generated !");
}

void OnReadMergeFiles() {
    FrameService& frame = Frame();
    SetInputProcessor(nullptr);
    frame.SetStatusTextSz("Open *.ifo file !");
    // The .ifo can be skipped: without one the command goes on to the .ln, which it cannot do
    // without.
    if (OpenWithNewReader("*.ifo", kMergeInfoFilter)) {
        ReadMergeInfoFile();
        EndFileInput();
    }
    frame.SetStatusTextSz("Open *.ln File");
    if (!OpenWithNewReader("*.ln", kMergeLineFilter)) return;
    FileTally lines;
    ReadMergeLineFile(&lines);
    frame.SetStatusTextSz("Open *.blc File");
    FileTally routes;
    // Any result but kDone passes null below, and the closing text then says that no route file
    // was read.
    const bool routesRead = ReadMergeRouteFile(&routes) == kDone;
    frame.SetStatusTextSz(MergedText(lines, routesRead ? &routes : nullptr).c_str());
}

std::string MergedText(const FileTally& lines, const FileTally* routes) {
    // An unread route file does not count as left out: 3 lines taken, 0 left out and null routes
    // still begin with "File Merged !".
    const bool whole = lines.leftOut == 0 && (!routes || routes->leftOut == 0);
    std::string text = whole ? "File Merged ! " : "File Not Merged Whole ! ";
    text += lines.Counts(lines.file, "lines");
    text += routes ? "; " + routes->Counts(routes->file, "records") : "; no route file read";
    return text;
}

void OnTotalStationImport() {
    ImportVarloFiles();
    // The reader becomes the current input processor only after the Varlo import has returned, and
    // serves the sun file until EndFileInput.
    SetInputProcessor(std::make_unique<TextFileReader>());
    // Calling an empty std::function throws, so an unset import is passed over.
    if (g_sunFileImport) g_sunFileImport();
    EndFileInput();
}

void OnGenerateFieldSystemData() {
    if (!WriteFieldSystemFileSet()) return;
    const Workspace& workspace = theWorkspace();
    const char* folder = workspace.GetJobFolder().c_str();
    const char* name = workspace.GetJobName().c_str();
    Inform(Format("%s/%s.pob and\n%s/%s.tps Files Generated !\nPlease copy to PDA", folder, name,
                  folder, name));
}

bool IsMergeCommandEnabled(int id) {
    if (theWorkspace().GetJobOpenFlag() <= 0) return false;
    switch (id) {
        case kCmdGenerateMergeFiles:
        case kCmdReadMergeFiles:
        case kCmdGenerateFieldSystemData:
        case kCmdImportPmx:
        case kCmdImportVarlo: return true;
        case kCmdTotalStationDtm:
        case kCmdTotalStationTc: return HasSunFileImport();
        default: return false;
    }
}

// True means that the id was known and its command called, not that it succeeded: a cancelled read
// also answers true.
bool RunMergeCommand(int id) {
    switch (id) {
        case kCmdGenerateMergeFiles: OnGenerateMergeFiles(); return true;
        case kCmdReadMergeFiles: OnReadMergeFiles(); return true;
        case kCmdTotalStationDtm:
        case kCmdTotalStationTc: OnTotalStationImport(); return true;
        case kCmdGenerateFieldSystemData: OnGenerateFieldSystemData(); return true;
        case kCmdImportPmx: ImportPmxFiles(); return true;
        case kCmdImportVarlo: ImportVarloFiles(); return true;
        default: return false;
    }
}
