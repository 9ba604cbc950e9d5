// The numbered report files and the swap of the current output device
// around them.

#include "output/ReportFiles.h"

#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "output/ReportDevice.h"
#include "platform/Codes.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Services.h"

namespace fs = std::filesystem;

namespace {

// Any cursor code but the frame's own restores the cursor.
constexpr int kCursorRestore = 0;

int16_t g_currentCode = 0;

// How a code names its file: text name, PDF name (null when there is no PDF
// form), whether the name starts with the job name, and the kind. The
// settings file (code 5) is named by the paths, not here.
struct FileRule {
    int16_t code;
    const char* text;
    const char* pdf;
    bool jobNamed;
    uint8_t kind;
};

constexpr FileRule kFileRules[] = {
    {kReportCodeMainSheet, "mainsht.txt", "mainsht.pdf", false, kReportMainSheet},
    {kReportCodeSubSheet, "subsht.txt", "subsht.pdf", false, kReportSubSheet},
    {kReportCodeLines, "lines.txt", nullptr, false, kReportLinesListing},
    {kReportCodeMergeLines, ".ln", nullptr, true, kReportUnpaged},
    {kReportCodeMergeRoutes, ".blc", nullptr, true, kReportUnpaged},
    {kReportCodeTraverse, "Trav.txt", "Trav.pdf", false, kReportSubSheet},
    {kReportCodeDirectLine, "DirectLn.txt", "DirectLn.pdf", false, kReportSubSheet},
    // Region mode 23 only; the other modes write SL.txt (below).
    {kReportCodeCoordConnection, "CC.txt", "CC.pdf", false, kReportSubSheet},
    {kReportCodeMeanLine, "ML.txt", "ML.pdf", false, kReportSubSheet},
    {kReportCodeLot, "Lot.txt", "Lot.pdf", false, kReportMainSheet},
    {kReportCodeConnectionLine, "ConnLn.txt", "ConnLn.pdf", false, kReportMainSheet},
    {kReportCodeMergeInfo, ".ifo", nullptr, true, kReportMainSheet},
    {kReportCodeBase, "base.txt", nullptr, false, kReportBase},
    {kReportCodeMainSheetText, "mainsht.txt", nullptr, false, kReportCodeMainSheetText},
    {kReportCodeRouteListing, "route.txt", nullptr, false, kReportPagedListing},
    {kReportCodeFieldPoints, ".pob", nullptr, true, kReportUnpaged},
    {kReportCodeFieldRoutes, ".tps", nullptr, true, kReportUnpaged},
    {kReportCodeVarloJob, ".job", nullptr, true, kReportUnpaged},
    {kReportCodeVarloFieldBooks, ".bkl", nullptr, true, kReportUnpaged},
    {kReportCodeVarloLots, ".lot", nullptr, true, kReportUnpaged},
    {kReportCodeVarloBoundary, ".bdy", nullptr, true, kReportUnpaged},
    {kReportCodeVarloLines, ".ncp", nullptr, true, kReportUnpaged},
    {kReportCodeVarloRoutes, ".tps", nullptr, true, kReportUnpaged},
    {kReportCodeCoordinates, "coord.txt", nullptr, false, kReportUnpaged},
    {kReportCodeRefixation, "refix.txt", nullptr, false, kReportBase},
    {kReportCodeComputation, "comp.txt", nullptr, false, kReportUnpaged},
};

FileRule RuleOf(int16_t code, int16_t regionMode) {
    if (code == kReportCodeCoordConnection && regionMode != kRegion23)
        return {code, "SL.txt", nullptr, false, kReportSubSheet};
    for (const FileRule& rule : kFileRules)
        if (rule.code == code) return rule;
    return {code, "comp.txt", nullptr, false, kReportUnpaged};
}

bool IsVarloCode(int16_t code) {
    return code >= kReportCodeVarloJob && code <= kReportCodeVarloRoutes;
}

// `name` in `folder`, under the spelling an existing entry has.
fs::path InFolder(const fs::path& folder, const std::string& name) {
    if (std::optional<fs::path> found = FindFile(folder, name)) return *found;
    return folder / name;
}

void SayNotWritten(const std::string& path, const std::string& reason) {
    Messages().MessageBox(FileNotWrittenText(path, reason), "Warning", MsgButtons::Ok,
                          MsgIcon::Warning);
}

// Finishes the current output; a report file that could not be written is
// named to the user with the reason (the file from before stays). 1, or 0
// for a file not written.
int16_t FinishCurrentReport() {
    auto* report = dynamic_cast<ReportDevice*>(&theOutputDevice());
    if (!report) return EndOutput();
    int16_t result = kFailed;
    try {
        result = report->FinishOutput();
    } catch (...) {
        output_detail::EndOutputAfterFailure();
        throw;
    }
    const std::string path = report->GetFileName();
    const std::string reason = report->GetFileReason();
    EndOutput();  // finished already: the screen device comes back
    if (result != kDone) SayNotWritten(path, reason);
    return result;
}

}  // namespace

std::string FileNotWrittenText(const std::string& path, const std::string& reason) {
    return Format("The file %s could not be written : %s !", path.c_str(), reason.c_str());
}

std::vector<int16_t> ListedReportCodes() {
    std::vector<int16_t> codes{kReportCodeSettings};
    for (const FileRule& rule : kFileRules) codes.push_back(rule.code);
    return codes;
}

ReportFileChoice ChooseReportFile(int16_t code) {
    Workspace& ws = theWorkspace();
    ReportFileChoice choice;
    if (code == kReportCodeSettings) {
        choice.path = ThePaths().SettingsFile();
        choice.kind = kReportUnpaged;
        return choice;
    }
    const FileRule rule = RuleOf(code, ws.GetRegionMode());
    choice.kind = rule.kind;
    choice.pdf = rule.pdf != nullptr && ws.GetJK() == 1;
    choice.varloFolder = IsVarloCode(code);
    const std::string& jobFolder = ws.GetJobFolder();
    if (jobFolder.empty()) return choice;
    std::string name = choice.pdf ? rule.pdf : rule.text;
    if (rule.jobNamed) {
        // A job name that could leave the folder names no file.
        if (!SafeFileName(ws.GetJobName()) || !SafeFileName(ws.GetJobName() + name)) return choice;
        name = ws.GetJobName() + name;
    }
    fs::path folder = ws.JobFolderPath();
    if (choice.varloFolder) folder = InFolder(folder, "VARLO");
    choice.path = InFolder(folder, FsPath(name).string());
    return choice;
}

int16_t OpenNumberedReport(int16_t code) {
    g_currentCode = code;
    Frame().SetCursorByCode(kCursorWait);
    // A report still open is finished first, so its file (and PDF) is
    // complete rather than left cut off.
    FinishCurrentReport();

    const ReportFileChoice choice = ChooseReportFile(code);
    if (code == kReportCodeVarloJob && !choice.path.empty()) {
        std::error_code ec;
        fs::create_directories(choice.path.parent_path(), ec);
    }
    auto device = std::make_unique<ReportDevice>();
    const ReportDevice* made = device.get();
    if (choice.pdf) device->SetPdfMode(1);
    device->SetReportKind(choice.kind);
    device->SetFileName(choice.path.string());
    OutputDevice& report = BeginOutput(std::move(device));
    if (report.OpenFile() == kDone) return kDone;

    const std::string reason = made->GetFileReason();
    EndOutput();
    const std::string path = choice.path.string();
    // "In use" only for something there that refuses to be replaced; a
    // folder that is gone, read-only or full is named with its reason.
    std::error_code ec;
    const bool blocked = !choice.path.empty() && fs::exists(choice.path, ec) &&
                         !(FileExists(choice.path) && IsWritable(choice.path));
    if (blocked) {
        Messages().MessageBox(
            Format("The %s file may be in use !\nPlease close the file before proceed !", path.c_str()),
            "Warning", MsgButtons::Ok, MsgIcon::Warning);
    } else {
        SayNotWritten(path, reason);
    }
    return kFailed;
}

int16_t CloseNumberedReport() {
    const int16_t result = FinishCurrentReport();
    Frame().SetCursorByCode(kCursorRestore);
    return result;
}

int16_t GetCurrentReportCode() { return g_currentCode; }
