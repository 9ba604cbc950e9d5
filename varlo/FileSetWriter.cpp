#include "varlo/FileSetWriter.h"

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "output/ReportDevice.h"
#include "output/ReportFiles.h"
#include "platform/Codes.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "varlo/LineRecords.h"
#include "varlo/MergeInfo.h"
#include "varlo/RouteBlocks.h"
#include "varlo/VarloColumns.h"

namespace fs = std::filesystem;

namespace {

// The name a set's file is written under until the whole set is there;
// a copy left by a crash is one of the writers' stale temporary files.
fs::path StagingPathOf(const fs::path& target) {
    return target.parent_path() / ("." + target.filename().string() + ".tmp-setwrite");
}

struct StagedFile {
    fs::path target;
    fs::path staged;
};

void TellSetFailure(const std::string& text) {
    Messages().Beep(kBeepDefault);
    Messages().MessageBox(text, "Error", MsgButtons::Ok, MsgIcon::Error);
}

void RemoveStaged(const std::vector<StagedFile>& files) {
    for (const StagedFile& file : files) RemoveFile(file.staged);
}

// Writes `part` into the staging file of its target; false with the
// reason.
bool StagePart(const NumberedFilePart& part, StagedFile& file, bool& stopped, std::string& reason) {
    const ReportFileChoice choice = ChooseReportFile(part.code);
    if (choice.path.empty()) {
        reason = "no job folder is open, or the job name cannot name a file";
        return false;
    }
    file.target = choice.path;
    file.staged = StagingPathOf(choice.path);
    std::error_code ec;
    if (choice.varloFolder) fs::create_directories(choice.path.parent_path(), ec);
    // Found before anything is written: a folder in the way would only
    // refuse the rename, after the files before it were replaced.
    if (fs::exists(file.target, ec) && !FileExists(file.target)) {
        reason = "a folder or other entry that is no file has its name";
        return false;
    }
    if (FileExists(file.target) && !IsWritable(file.target)) {
        reason = "the file may not be written";
        return false;
    }
    auto device = std::make_unique<ReportDevice>();
    ReportDevice* report = device.get();
    if (choice.pdf) report->SetPdfMode(1);
    report->SetReportKind(choice.kind);
    report->SetFileName(file.staged.string());
    bool written = false;
    const FrameWaitCursor wait;
    RunOutput(
        std::move(device),
        [&](OutputDevice&) {
            if (report->OpenFile() == kDone) return kDone;
            reason = report->GetFileError();
            return kFailed;
        },
        [&](OutputDevice& current) {
            if (!part.write(current)) {
                stopped = true;
                return;
            }
            written = report->FinishOutput() == kDone;
            if (!written) reason = report->GetFileError();
        });
    return written;
}

}  // namespace

bool WriteNumberedFileSet(std::span<const NumberedFilePart> parts,
                          const std::function<bool()>& beforeRenaming) {
    std::vector<StagedFile> files;
    for (const NumberedFilePart& part : parts) {
        StagedFile file;
        bool stopped = false;
        std::string reason;
        const bool staged = StagePart(part, file, stopped, reason);
        files.push_back(file);
        if (staged) continue;
        RemoveStaged(files);
        if (stopped) return false;
        const std::string name =
            file.target.empty() ? ChooseReportFile(part.code).path.string() : PathText(file.target);
        TellSetFailure(Format("The file %s could not be written: %s !\nNo file of the set was "
                              "changed.",
                              name.empty() ? "of the set" : name.c_str(),
                              reason.empty() ? "unknown error" : reason.c_str()));
        return false;
    }
    if (beforeRenaming && !beforeRenaming()) {
        RemoveStaged(files);
        return false;
    }
    for (size_t i = 0; i < files.size(); ++i) {
        std::error_code ec;
        fs::rename(files[i].staged, files[i].target, ec);
        if (!ec) continue;
        RemoveStaged(std::vector<StagedFile>(files.begin() + static_cast<long>(i), files.end()));
        std::string old;
        for (size_t j = i; j < files.size(); ++j) old += "\n" + PathText(files[j].target);
        TellSetFailure(Format("The file %s could not be replaced: %s !\nThese files are the ones "
                              "from before:%s",
                              PathText(files[i].target).c_str(), ec.message().c_str(), old.c_str()));
        return false;
    }
    return true;
}

namespace {

// The set written under a column check: a value longer than its column
// would shift the rest of its record (and the reader take the shifted
// columns for other fields), so the set is not written at all.
bool WriteCheckedSet(std::span<const NumberedFilePart> parts, const char* recordFile,
                     const char* notWritten) {
    const VarloColumnCheck check;
    return WriteNumberedFileSet(parts, [&check, recordFile, notWritten] {
        if (!check.First()) return true;
        TellSetFailure(DescribeColumnFault(*check.First(), recordFile) + "\n" + notWritten);
        return false;
    });
}

}  // namespace

bool WriteMergeFileSet() {
    std::vector<NumberedFilePart> parts;
    // Without particulars there is no information file to write.
    if (const JobInfo* info = theWorkspace().GetJobInfo())
        parts.push_back({kReportCodeMergeInfo, [info](OutputDevice& device) {
                             device.WriteText(FormatMergeInfo(*info));
                             return true;
                         }});
    parts.push_back({kReportCodeMergeLines, [](OutputDevice&) {
                         WriteMergeLineFile();
                         return true;
                     }});
    parts.push_back({kReportCodeMergeRoutes, [](OutputDevice& device) {
                         WriteMergeRouteRecords(device);
                         return true;
                     }});
    return WriteCheckedSet(parts, ".ln", "No merge file was written.");
}

bool WriteFieldSystemFileSet() {
    const NumberedFilePart parts[] = {
        {kReportCodeFieldPoints,
         [](OutputDevice&) {
             WriteVarloNcpFile();
             return true;
         }},
        {kReportCodeFieldRoutes,
         [](OutputDevice& device) {
             WriteFieldSystemStationRecords(device);
             return true;
         }},
    };
    return WriteCheckedSet(parts, ".pob", "No field system file was written.");
}
