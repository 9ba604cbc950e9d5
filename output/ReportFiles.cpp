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
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Services.h"

namespace fs = std::filesystem;

namespace {

// Any cursor code but the frame's own restores the cursor.
constexpr int kCursorRestore = 0;

int16_t g_currentCode = 0;

// How a code names its file: text name, PDF name (empty when there is no PDF
// form), whether the name starts with the job name, and the kind.
struct FileRule {
    const char* text;
    const char* pdf;
    bool jobNamed;
    uint8_t kind;
};

FileRule RuleOf(int16_t code, int16_t regionMode) {
    switch (code) {
        case kReportCodeMainSheet: return {"mainsht.txt", "mainsht.pdf", false, kReportMainSheet};
        case kReportCodeSubSheet: return {"subsht.txt", "subsht.pdf", false, kReportSubSheet};
        case kReportCodeLines: return {"lines.txt", nullptr, false, kReportLinesListing};
        case kReportCodeMergeLines: return {".ln", nullptr, true, kReportUnpaged};
        case kReportCodeMergeRoutes: return {".blc", nullptr, true, kReportUnpaged};
        case kReportCodeTraverse: return {"Trav.txt", "Trav.pdf", false, kReportSubSheet};
        case kReportCodeDirectLine:
            return {"DirectLn.txt", "DirectLn.pdf", false, kReportSubSheet};
        case kReportCodeCoordConnection:
            if (regionMode == kRegion23) return {"CC.txt", "CC.pdf", false, kReportSubSheet};
            return {"SL.txt", nullptr, false, kReportSubSheet};
        case kReportCodeMeanLine: return {"ML.txt", "ML.pdf", false, kReportSubSheet};
        case kReportCodeLot: return {"Lot.txt", "Lot.pdf", false, kReportMainSheet};
        case kReportCodeConnectionLine:
            return {"ConnLn.txt", "ConnLn.pdf", false, kReportMainSheet};
        case kReportCodeMergeInfo: return {".ifo", nullptr, true, kReportMainSheet};
        case kReportCodeBase: return {"base.txt", nullptr, false, kReportBase};
        case kReportCodeMainSheetText:
            return {"mainsht.txt", nullptr, false, kReportCodeMainSheetText};
        case kReportCodeRouteListing: return {"route.txt", nullptr, false, kReportPagedListing};
        case kReportCodeFieldPoints: return {".pob", nullptr, true, kReportUnpaged};
        case kReportCodeFieldRoutes: return {".tps", nullptr, true, kReportUnpaged};
        case kReportCodeVarloJob: return {".job", nullptr, true, kReportUnpaged};
        case kReportCodeVarloFieldBooks: return {".bkl", nullptr, true, kReportUnpaged};
        case kReportCodeVarloLots: return {".lot", nullptr, true, kReportUnpaged};
        case kReportCodeVarloBoundary: return {".bdy", nullptr, true, kReportUnpaged};
        case kReportCodeVarloLines: return {".ncp", nullptr, true, kReportUnpaged};
        case kReportCodeVarloRoutes: return {".tps", nullptr, true, kReportUnpaged};
        case kReportCodeCoordinates: return {"coord.txt", nullptr, false, kReportUnpaged};
        case kReportCodeRefixation: return {"refix.txt", nullptr, false, kReportBase};
        default: return {"comp.txt", nullptr, false, kReportUnpaged};
    }
}

bool IsVarloCode(int16_t code) {
    return code >= kReportCodeVarloJob && code <= kReportCodeVarloRoutes;
}

// `name` in `folder`, under the spelling an existing entry has.
fs::path InFolder(const fs::path& folder, const std::string& name) {
    if (std::optional<fs::path> found = FindFile(folder, name)) return *found;
    return folder / name;
}

}  // namespace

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
    EndOutput();

    const ReportFileChoice choice = ChooseReportFile(code);
    if (code == kReportCodeVarloJob && !choice.path.empty()) {
        std::error_code ec;
        fs::create_directories(choice.path.parent_path(), ec);
    }
    auto device = std::make_unique<ReportDevice>();
    if (choice.pdf) device->SetPdfMode(1);
    device->SetReportKind(choice.kind);
    device->SetFileName(choice.path.string());
    OutputDevice& report = BeginOutput(std::move(device));
    if (report.OpenFile() == kDone) return kDone;

    EndOutput();
    Messages().MessageBox(
        Format("The %s file may be in use !\nPlease close the file before proceed !",
               choice.path.string().c_str()),
        "Warning", MsgButtons::Ok, MsgIcon::Warning);
    return kFailed;
}

int16_t CloseNumberedReport() {
    const int16_t result = EndOutput();
    Frame().SetCursorByCode(kCursorRestore);
    return result;
}

int16_t GetCurrentReportCode() { return g_currentCode; }
