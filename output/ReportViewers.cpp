// The report viewer commands.

#include "output/ReportViewers.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "compute/RouteComputation.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "output/AllLineList.h"
#include "output/OutputDevice.h"
#include "output/ReportFiles.h"
#include "platform/Codes.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/Services.h"

namespace fs = std::filesystem;

namespace {

const char* const kMainSheetMissing = "The Main Sheet Is Not Generated Yet !";
const char* const kSheetMissing = "This Sheet Is Not Generated Yet !";
const char* const kNoReader =
    "The system not able to locate the Report Reader !\nPlease goto WorkSpace to locate the "
    "path for Report Reader \nor install from VLXWIN32V2.0 CD !";

// A file of the job folder under the spelling it has on disk.
fs::path JobFile(const std::string& name) {
    return ResolveExisting(theWorkspace().JobFolderPath() / name);
}

// The caption also picks the icon: exactly "Info" gives the information icon, any other caption
// the warning.
void Tell(const char* text, const char* caption) {
    Messages().MessageBox(text, caption,
                          MsgButtons::Ok,
                          std::string(caption) == "Info" ? MsgIcon::Information : MsgIcon::Warning);
}

// The error code keeps a missing or unreachable path from throwing. Opening the file as well
// catches one that exists but may not be read.
bool Readable(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    return static_cast<bool>(in);
}

// A failure has already been told by ShowTextFile, so callers only pass the result on and must not
// add a message.
int16_t StartEditor(const fs::path& path) { return ShowTextFile(path.string()) ? kDone : kFailed; }

int16_t StartReader(const fs::path& path) {
    Workspace& ws = theWorkspace();
    // The search for a reader runs only when the workspace has no path yet. It has to happen here,
    // because ShowPdfFile reads the path from the workspace again and fails silently when it is
    // empty.
    if (ws.GetPdfReaderPath().empty() && ws.FindPdfReader() != kDone) {
        // Where the sheet is, for a reader opened by hand.
        Tell((std::string(kNoReader) + "\n\nThe report is kept as " + PathText(path.string()) + " !")
                 .c_str(),
             "Warning");
        return kFailed;
    }
    return ShowPdfFile(path.string()) ? kDone : kFailed;
}

// Main and sub sheets: PDF when "JK" is 1.
int16_t ViewSheet(const char* base, const char* missing) {
    Workspace& ws = theWorkspace();
    const bool pdf = ws.GetJK() == 1;
    const fs::path path = JobFile(std::string(base) + (pdf ? ".pdf" : ".txt"));
    // Recorded before the file is looked for, so the name is kept even when the sheet turns out to
    // be missing. A missing PDF does not fall back to the text sheet.
    ws.SetLastOutputFile(path.string());
    if (ws.FileExists(path) != kDone) {
        Tell(missing, "Info");
        return kFailed;
    }
    return pdf ? StartReader(path) : StartEditor(path);
}

int16_t ViewTextFile(const char* name) {
    const fs::path path = JobFile(name);
    theWorkspace().SetLastOutputFile(path.string());
    if (!Readable(path)) {
        Tell(kSheetMissing, "Info");
        return kFailed;
    }
    return StartEditor(path);
}

}  // namespace

int16_t ViewReportSheet(int16_t code, SheetForm form) {
    Workspace& ws = theWorkspace();
    const ReportFileChoice choice = ChooseReportFile(code);
    // This exit leaves the last output file as it was; the later ones have already replaced it.
    if (choice.path.empty()) {
        Tell(kSheetMissing, "Info");
        return kFailed;
    }
    if (form == SheetForm::TextOnly) {
        fs::path text = choice.path;
        // The choice may name the PDF, so its ending is swapped, "mainsht.pdf" becoming
        // "mainsht.txt". The new name is then looked up again, since its spelling on disk may
        // differ.
        if (choice.pdf) text = ResolveExisting(text.replace_extension(".txt"));
        ws.SetLastOutputFile(text.string());
        if (!Readable(text)) {
            Tell(kSheetMissing, "Info");
            return kFailed;
        }
        return StartEditor(text);
    }
    ws.SetLastOutputFile(choice.path.string());
    if (ws.FileExists(choice.path) != kDone) {
        Tell(kSheetMissing, "Info");
        return kFailed;
    }
    return choice.pdf ? StartReader(choice.path) : StartEditor(choice.path);
}

std::string ViewerFailedText(const std::string& program, const std::string& path) {
    // Paths here are file-system (UTF-8) names; messages are Windows-1252.
    return "The program " + PathText(program) + " could not show the file\n" + PathText(path) +
           " !\nThe file is kept there.";
}

std::string ViewerStatusText(const std::string& path, bool shown) {
    return (shown ? "Showing " : "Could not show ") + PathText(path);
}

namespace {

// Serves both a viewer that cannot start and one that fails later; either way it replaces the
// "Showing" text in the status bar.
void TellViewerFailed(const std::string& program, const std::string& path) {
    Frame().SetStatusText(0, ViewerStatusText(path, false));
    Tell(ViewerFailedText(program, path).c_str(), "Warning");
}

// The viewer on the file, watched on: a failure now or later is told with
// the file's path, and the status bar names the file either way.
bool StartViewer(const std::string& program, const std::string& path) {
    // Set before the start, so that a failure overwrites it. In the other order "Showing" could
    // cover the failure text.
    Frame().SetStatusText(0, ViewerStatusText(path, true));
    // The callback holds its own copies of both strings, because it can run long after this
    // function has returned. An empty program skips the start and goes straight to the failure
    // message.
    if (!program.empty() &&
        TheLauncher().StartWatched(program, {path},
                                   [program, path](int) { TellViewerFailed(program, path); }))
        return true;
    TellViewerFailed(program, path);
    return false;
}

}  // namespace

bool ShowTextFile(const std::string& path) {
    return StartViewer(TheLauncher().RoleProgram(LaunchRole::TextEditor), path);
}

bool ShowHelpPage(const std::string& path) {
    return StartViewer(TheLauncher().RoleProgram(LaunchRole::HelpViewer), path);
}

bool ShowPdfFile(const std::string& path) {
    const std::string reader = theWorkspace().GetPdfReaderPath();
    // Returns before the status bar is touched; StartReader has dealt with this case beforehand.
    if (reader.empty()) return false;
    return StartViewer(reader, path);
}

int16_t ViewMainSheet() { return ViewSheet("mainsht", kMainSheetMissing); }

int16_t ViewSubSheet() { return ViewSheet("subsht", kSheetMissing); }

int16_t ViewBaseReport() { return ViewTextFile("base.txt"); }

int16_t ViewCoordinates() {
    // A list that could not be written is not shown: the file there is an
    // old one (the user has been told).
    if (OpenNumberedReport(kReportCodeCoordinates) != kDone) return kFailed;
    {
        // The inner block ends the computation's life before the report is closed below.
        RouteComputation list(kRouteStationList);
        list.WriteReport();
    }
    // A write error may show only on closing, so the list is shown only after a good close.
    if (CloseNumberedReport() != kDone) return kFailed;
    return ViewTextFile("Coord.txt");
}

int16_t ViewAllLines() {
    // Nothing is written, nor shown, when the list could not be opened.
    if (OpenNumberedReport(kReportCodeLines) != kDone) return kFailed;
    // Without a job the file gets the input heading alone, and is still closed and shown.
    if (const MapObj* store = theMapObj()) {
        WriteAllLineList(*store, theOutputDevice());
    } else {
        theOutputDevice().WriteInputHeading();
    }
    // The path is asked for while the report is open, but the editor starts only after the close,
    // when the file is complete.
    const fs::path path = ChooseReportFile(kReportCodeLines).path;
    if (CloseNumberedReport() != kDone) return kFailed;
    return StartEditor(path);
}
