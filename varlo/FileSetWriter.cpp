#include "varlo/FileSetWriter.h"

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "model/MapObj.h"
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

// A file of the set: written whole and on disk beside its target, the
// target itself untouched until the whole set is there. The writer then
// replaces it as every save does (links followed, other names, owner,
// group and mode kept); dropped, it leaves nothing behind.
struct StagedFile {
    fs::path target;
    std::unique_ptr<AtomicFileWriter> writer;
};

void TellSetFailure(const std::string& text) {
    Messages().Beep(kBeepDefault);
    Messages().MessageBox(text, "Error", MsgButtons::Ok, MsgIcon::Error);
}

void RemoveStaged(std::vector<StagedFile>& files) {
    for (StagedFile& file : files) file.writer.reset();
}

// Writes `part` beside its target, not yet over it; false with the
// reason.
bool StagePart(const NumberedFilePart& part, StagedFile& file, bool& stopped, std::string& reason) {
    const ReportFileChoice choice = ChooseReportFile(part.code);
    if (choice.path.empty()) {
        reason = "no job folder is open, or the job name cannot name a file";
        return false;
    }
    file.target = choice.path;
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
    report->SetFileName(file.target.string());
    report->HoldCommit();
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
            if (written) file.writer = report->TakePreparedFile();
            written = written && file.writer;
            if (!written) reason = report->GetFileReason();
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
        const fs::path target = file.target;
        files.push_back(std::move(file));
        if (staged) continue;
        RemoveStaged(files);
        if (stopped) return false;
        const std::string name =
            target.empty() ? ChooseReportFile(part.code).path.string() : PathText(target);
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
    // Every file is whole beside its target by now, and every file to be
    // written over in place has its old bytes copied and its room taken:
    // what is left cannot run out of room. The set is replaced as one: cut
    // off, it is finished whole by the next run or the next open of the
    // job.
    std::vector<AtomicFileWriter*> writers;
    for (StagedFile& file : files) writers.push_back(file.writer.get());
    size_t i = 0;
    bool replacedBefore = false;
    if (!AtomicFileWriter::CommitAll(writers, nullptr, &i, &replacedBefore)) {
        const std::string why = files[i].writer->Reason();
        if (i == 0 && !replacedBefore) {
            // The record of the set could not be made: nothing was touched.
            RemoveStaged(files);
            TellSetFailure(Format("The file %s could not be written: %s !\nNo file of the set was "
                                  "changed.",
                                  PathText(files[0].target).c_str(),
                                  why.empty() ? "unknown error" : why.c_str()));
            return false;
        }
        std::string replaced;
        for (size_t j = 0; j < i; ++j) replaced += "\n" + PathText(files[j].target);
        std::string old;
        for (size_t j = i; j < files.size(); ++j) old += "\n" + PathText(files[j].target);
        RemoveStaged(files);
        TellSetFailure(Format("The file %s could not be replaced: %s !\n%sThese files are the "
                              "ones from before:%s",
                              PathText(files[i].target).c_str(),
                              why.empty() ? "unknown error" : why.c_str(),
                              replaced.empty() ? ""
                                               : ("These files are new:" + replaced + "\n").c_str(),
                              old.c_str()));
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
    if (const MapObj* store = theMapObj(); store && !store->AskWritingIdClashes("merge files"))
        return false;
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
