// The copies kept beside a job file: the working copy (".tmp"), the copy
// taken before a restore (".b4r"), rescue copies ("rescue_" + name), and
// copies of files of older versions (".v20", ".200").
#include "model/SafetyFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "model/AutoSave.h"
#include "model/Workspace.h"
#include "platform/FileLock.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/NoReplace.h"
#include "platform/Paths.h"
#include "platform/Services.h"

namespace fs = std::filesystem;

namespace {

constexpr int kProgressStep = 1000;
// A save that lost more than this many bytes keeps a rescue copy quietly.
constexpr uint32_t kRescueLoss = 4000;
// A file that fell below this size after being above it keeps a rescue
// copy and says so.
constexpr uint32_t kRescueSmall = 1000;

void ShowInfo(const std::string& text) {
    Messages().MessageBox(text, "", MsgButtons::Ok, MsgIcon::None);
}

// The system's reason at the end of a copy's error text.
std::string ReasonOf(const std::string& error) {
    const size_t colon = error.rfind(": ");
    return colon == std::string::npos ? error : error.substr(colon + 2);
}

std::string RescueCopyFailedText(const fs::path& path, const std::string& error) {
    return Format("The rescue copy %s could not be written : %s !", PathText(path).c_str(),
                  ReasonOf(error).c_str());
}

void RescueCopyFailed(const fs::path& path, const std::string& error) {
    Messages().MessageBox(RescueCopyFailedText(path, error), "Warning", MsgButtons::Ok,
                          MsgIcon::Warning);
}

std::optional<uint32_t> SizeOf(const fs::path& path) {
    if (path.empty()) return std::nullopt;
    const std::optional<std::uintmax_t> size = FileSize(path);
    if (!size) return std::nullopt;
    return static_cast<uint32_t>(std::min<std::uintmax_t>(*size, UINT32_MAX));
}

// Copies `from` over `to`, replacing it atomically; a failure is told as a
// rescue copy that could not be written. An unnamed target is a failure.
bool CopyOver(const fs::path& from, const fs::path& to, std::string& error) {
    if (from.empty() || to.empty()) {
        error = "Invalid argument";
        return false;
    }
    return CopyFile(from, to, true, &error);
}

// Names tried for a copy set aside before giving up.
constexpr int kAsideNamesMax = 10000;

bool NameTaken(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// The name a copy set aside at `first` gets: `first`, or the first free
// one after it ("ABC-2.b4r", ...). Empty when there is none.
fs::path FreeAsideName(const fs::path& first) {
    if (first.empty()) return {};
    for (int n = 1; n <= kAsideNamesMax; ++n)
        if (const fs::path path = NumberedName(first, n); !NameTaken(path)) return path;
    return {};
}

// Puts a copy aside under the first free name from `first` by `make`,
// which must never replace a file: it answers 0, EEXIST when the name was
// taken meanwhile (the next one is tried), or fails with `error` set. A
// copy set aside never takes the place of one set aside before. The path
// made, or empty.
fs::path SetAside(const fs::path& first, const std::function<int(const fs::path&)>& make,
                  std::string& error) {
    if (first.empty()) {
        error = "Invalid argument";
        return {};
    }
    for (int n = 1; n <= kAsideNamesMax; ++n) {
        const fs::path path = NumberedName(first, n);
        if (NameTaken(path)) continue;
        const int result = make(path);
        if (result == 0) return path;
        if (result != EEXIST) return {};
    }
    error = std::generic_category().message(EEXIST);
    return {};
}

// A copy of `from` set aside beside it (a copy made before a restore, a
// rescue copy).
fs::path CopyAside(const fs::path& from, const fs::path& first, std::string& error) {
    return SetAside(
        first,
        [&](const fs::path& to) {
            if (CopyFile(from, to, false, &error)) return 0;
            // Made by someone else in between: ours is undone by the copy.
            return NameTaken(to) ? EEXIST : EIO;
        },
        error);
}

// `from` itself moved aside. Where the folder cannot rename without
// replacing (a shared folder without hard links), the copy is made by
// exclusive create and `from` removed once it is whole.
fs::path MoveAside(const fs::path& from, const fs::path& first, std::string& error) {
    return SetAside(
        first,
        [&](const fs::path& to) {
            const int err = MoveNoReplace(from, to);
            if (err == 0 || err == EEXIST) return err;
            std::string copyError;
            if (!CopyFile(from, to, false, &copyError)) {
                if (NameTaken(to)) return EEXIST;
                error = copyError;
                return EIO;
            }
            if (::unlink(from.c_str()) != 0) {
                // Both copies stay rather than none: the one set aside goes.
                const int unlinkErr = errno;
                ::unlink(to.c_str());
                error = std::generic_category().message(unlinkErr);
                return unlinkErr;
            }
            return 0;
        },
        error);
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

fs::path FoundJobFile(const Workspace& ws, const std::string& prefix, const std::string& suffix) {
    const fs::path path = ws.JobFilePath(prefix, suffix);
    return path.empty() ? path : ResolveExisting(path);
}

bool KeepJobBytesAside(const Workspace& ws, const std::string& bytes, const std::string& why,
                       AsideWork work) {
    const fs::path first = FoundJobFile(ws, "rescue_", ".vlx");
    std::string error;
    const fs::path aside = SetAside(
        first,
        [&](const fs::path& to) {
            if (ReplaceFileContents(to, bytes, &error)) return 0;
            return NameTaken(to) ? EEXIST : EIO;
        },
        error);
    if (aside.empty()) {
        RescueCopyFailed(FreeAsideName(first), error);
        return false;
    }
    const char* kept = work == AsideWork::kNotSaved
                           ? "%s\nThe work in the job that was not saved is kept in %s."
                           : "%s\nThe job as this program last opened or saved it is kept in %s.";
    ShowInfo(Format(kept, why.c_str(), PathText(aside).c_str()));
    return true;
}

fs::path Workspace::JobFilePath(const std::string& prefix, const std::string& suffix) const {
    if (prefix.empty()) return JobFilePath(suffix);
    const std::string name = prefix + m_jobName + suffix;
    if (m_jobFolder.empty() || !SafeFileName(m_jobName) || !SafeFileName(name)) return {};
    return FsPath(m_jobFolder) / FsPath(name);
}

// --- at open -------------------------------------------------------------------

namespace {

std::optional<fs::file_time_type> ModifiedAt(const fs::path& path) {
    std::error_code ec;
    const fs::file_time_type time = fs::last_write_time(path, ec);
    if (ec) return std::nullopt;
    return time;
}

bool SameBytes(const fs::path& a, const fs::path& b) {
    std::string first, second;
    return ReadFile(a, first) && ReadFile(b, second) && first == second;
}

// Empty when files can be made in the folder of `job`; else the system's
// reason why not.
std::string FolderRefusal(const fs::path& job) {
    errno = 0;
    if (IsWritable(job.parent_path())) return {};
    return std::generic_category().message(errno != 0 ? errno : EACCES);
}

std::string FolderRefusalText(const fs::path& job, const std::string& reason) {
    return Format("The job folder %s cannot be written : %s !",
                  PathText(job.parent_path()).c_str(), reason.c_str());
}

// Nothing could be put in place or set aside (`why` says what failed):
// the job opens either as its file is or read from `copy`, both files
// left as they are; the default opens the job file. `from` gets the copy
// to read the job from.
RestoreOutcome OpenWithoutWriting(const fs::path& job, const fs::path& copy, const std::string& why,
                                  fs::path* from) {
    const std::string text =
        Format("%s\nThe job file %s has not been changed.\nDo you want to open the job from %s "
               "?\nYes: the job is read from that copy; both files stay as they are, and Job > "
               "Save As can keep the work elsewhere.\nNo: the job is opened from its file as it "
               "is; the copy stays and is offered again at the next open.",
               why.c_str(), PathText(job).c_str(), PathText(copy).c_str());
    if (from && Messages().AskYesNoDefaultNo(text, "Warning") == kYes) {
        *from = copy;
        return RestoreOutcome::kFromCopy;
    }
    return RestoreOutcome::kLeftAsIs;
}

// Asks whether the working copy `temp` is to replace the job file `job`,
// keeping the job file as ".b4r" (or the next free name) first; declined,
// the working copy is kept as a rescue copy. Where neither can be written
// the job opens from its file or from the working copy, both untouched.
RestoreOutcome OfferRestore(Workspace& ws, const fs::path& job, const fs::path& temp,
                            uint32_t jobSize, uint32_t tempSize, fs::path* from) {
    const auto leaveAsIs = [&](const std::string& why) {
        // The working copy holds what the user did not take: it stays for
        // the next open.
        ws.SetWorkingCopyLeft(true);
        ws.SetJobFileSize(jobSize);
        const RestoreOutcome outcome = OpenWithoutWriting(job, temp, why, from);
        if (outcome == RestoreOutcome::kFromCopy) ws.SetJobFileSize(tempSize);
        return outcome;
    };
    if (const std::string reason = FolderRefusal(job); !reason.empty())
        return leaveAsIs(FolderRefusalText(job, reason));
    if (Messages().AskYesNo("Program didn't exit properly previously. Do you want to restore "
                            "the data from the temporary file?",
                            "") == kYes) {
        // No restore without the copy of the file it replaces; it is made
        // only now, so that a No leaves no copy behind.
        const fs::path first = FoundJobFile(ws, "", ".b4r");
        std::string error;
        const fs::path before = CopyAside(job, first, error);
        if (before.empty()) return leaveAsIs(RescueCopyFailedText(FreeAsideName(first), error));
        ShowInfo(Format("A backup file %s is created. Please confirm to start the restore "
                        "process !",
                        PathText(before).c_str()));
        if (!CopyOver(temp, job, error)) {
            const std::string where = ws.GetJobFolder() + "/" + ws.GetJobName();
            ShowInfo(Format("The system not able to restore the vlx file !\nPlease try to copy "
                            "the %s.tmp to %s.vlx from File Explorer !",
                            where.c_str(), where.c_str()));
            return leaveAsIs(Format("The job file %s could not be replaced : %s !",
                                    PathText(job).c_str(), ReasonOf(error).c_str()));
        }
        ws.SetJobFileSize(tempSize);
        return RestoreOutcome::kRestored;
    }
    // Declined: the job file is what gets opened and copied over the working
    // copy, so its size is the one recorded.
    ws.SetJobFileSize(jobSize);
    const fs::path first = FoundJobFile(ws, "rescue_", ".vlx");
    std::string error;
    // The working copy is the only copy of that data: it stays until set
    // aside.
    if (CopyAside(temp, first, error).empty())
        return leaveAsIs(RescueCopyFailedText(FreeAsideName(first), error));
    return RestoreOutcome::kDeclined;
}

enum class ShrinkRescue { kNotNeeded, kKept, kFailed };

// Whether a job file of `recorded` bytes that becomes `newSize` bytes
// keeps a rescue copy.
bool RescueDue(uint32_t recorded, uint32_t newSize) {
    if (newSize >= recorded) return false;
    return recorded - newSize > kRescueLoss || (recorded > kRescueSmall && newSize < kRescueSmall);
}

// When the job file of `newSize` lost enough against the recorded size,
// keeps the working copy (the state before) as the rescue copy.
ShrinkRescue KeepRescueIfShrunk(Workspace& ws, uint32_t newSize) {
    const uint32_t recorded = ws.GetJobFileSize();
    if (!RescueDue(recorded, newSize)) return ShrinkRescue::kNotNeeded;
    const bool quiet = recorded - newSize > kRescueLoss;
    // Beside any rescue copy kept before, never over it.
    const fs::path rescue = FoundJobFile(ws, "rescue_", ".vlx");
    std::string error;
    if (CopyAside(FoundJobFile(ws, "", ".tmp"), rescue, error).empty()) {
        RaiseSaveHitch(SaveHitch::kRescueCopyFailed,
                       RescueCopyFailedText(FreeAsideName(rescue), error), "Warning",
                       MsgIcon::Warning);
        return ShrinkRescue::kFailed;
    }
    if (!quiet)
        RaiseSaveHitch(SaveHitch::kShrank,
                       "The System Found the saving file is smaller then the previous saved file "
                       "!\nThe system will auto backup the previous saved file as a rescue file !",
                       "", MsgIcon::None);
    return ShrinkRescue::kKept;
}

}  // namespace

bool KeepDiskStateBeforeSave(Workspace& ws, uint32_t newSize) {
    const fs::path temp = FoundJobFile(ws, "", ".tmp");
    if (temp.empty() || SizeOf(temp)) return true;
    const fs::path job = FoundJobFile(ws, "", ".vlx");
    const std::optional<uint32_t> jobSize = SizeOf(job);
    if (!jobSize) return true;  // a new job: nothing before it
    // The state on disk is what a shrinking save would lose.
    const uint32_t recorded = std::max(ws.GetJobFileSize(), *jobSize);
    if (!RescueDue(recorded, newSize)) return true;
    std::string error;
    if (CopyOver(job, temp, error)) {
        ws.SetJobFileSize(recorded);
        return true;
    }
    RaiseSaveHitch(SaveHitch::kCopyBeforeFailed,
                   Format("The copy %s of the job file before this save could not be written : "
                          "%s !\nThe job file has not been saved.",
                          PathText(temp).c_str(), ReasonOf(error).c_str()),
                   "Warning", MsgIcon::Warning);
    return false;
}

RestoreOutcome CheckWorkingCopyAtOpen(Workspace& ws, fs::path* from) {
    ws.SetJobFileSize(0);
    const fs::path job = FoundJobFile(ws, "", ".vlx");
    const std::optional<uint32_t> jobSize = SizeOf(job);
    if (!jobSize) return RestoreOutcome::kNotOffered;
    ws.SetJobFileSize(*jobSize);
    const fs::path temp = FoundJobFile(ws, "", ".tmp");
    const std::optional<uint32_t> tempSize = SizeOf(temp);
    if (!tempSize || *tempSize == *jobSize) return RestoreOutcome::kNotOffered;
    // Every save writes the job file first and the working copy after it.
    // A working copy older than the job file comes from a save cut off in
    // between: it holds older work, and restoring it would lose the newer.
    const std::optional<fs::file_time_type> tempTime = ModifiedAt(temp);
    const std::optional<fs::file_time_type> jobTime = ModifiedAt(job);
    if (!tempTime || !jobTime || *tempTime <= *jobTime) return RestoreOutcome::kNotOffered;
    // The previous run ended with the job open.
    return OfferRestore(ws, job, temp, *jobSize, *tempSize, from);
}

RestoreOutcome OfferWorkingCopyForDamagedJob(Workspace& ws, fs::path* from) {
    const fs::path job = FoundJobFile(ws, "", ".vlx");
    const fs::path temp = FoundJobFile(ws, "", ".tmp");
    const std::optional<uint32_t> tempSize = SizeOf(temp);
    // A copy of the same damaged bytes restores nothing.
    if (!tempSize || SameBytes(job, temp)) return RestoreOutcome::kNotOffered;
    return OfferRestore(ws, job, temp, SizeOf(job).value_or(0), *tempSize, from);
}

// --- a save cut off while it wrote over the job file -------------------------------

namespace {

bool ReadWhole(const fs::path& path, std::string& bytes) { return !path.empty() && ReadFile(path, bytes); }

void RemoveCopies(const CutOffWrite& write) {
    RemoveFile(write.oldBytes);
    if (!write.newBytes.empty()) RemoveFile(write.newBytes);
}

std::string CopyKeptQuestion(const fs::path& job, const CutOffWrite& write) {
    return Format("A save of the job could not finish and kept the job as before that save in "
                  "%s; the job file %s may not be whole.\nDo you want to open the job as before "
                  "that save?\nYes: the job file is made that copy.\nNo: the job file is opened "
                  "as it is.\nThe copy goes once the job file is settled.",
                  PathText(write.oldBytes).c_str(), PathText(job).c_str());
}

// Whether `job` is what a write of `newBytes` over `oldBytes` in place
// leaves when it is cut off: the new bytes up to some point and the old
// ones after it, with whatever the room taken for the new bytes held past
// the old end. A job file that is not (saved since by another name, or put
// there from outside) holds later work that the copies must not replace.
bool LeftByACutOffWrite(const std::string& job, const std::string& oldBytes,
                        const std::string& newBytes) {
    if (job.size() > std::max(oldBytes.size(), newBytes.size())) return false;
    const size_t common = std::min(job.size(), newBytes.size());
    size_t written = 0;
    while (written < common && job[written] == newBytes[written]) ++written;
    const size_t oldEnd = std::min(job.size(), oldBytes.size());
    return written >= oldEnd ||
           job.compare(written, oldEnd - written, oldBytes, written, oldEnd - written) == 0;
}

// Puts `chosen` in place of the job file; both copies go only once it is
// there. A failure is named with every copy, which all stay.
bool SettleOn(const fs::path& job, const fs::path& chosen, const CutOffWrite& write) {
    std::string error;
    if (CopyFile(chosen, job, true, &error)) {
        RemoveCopies(write);
        return true;
    }
    std::string kept = Format("the job as before that save is kept in %s",
                              PathText(write.oldBytes).c_str());
    if (!write.newBytes.empty())
        kept = Format("the job as saved is kept in %s and ", PathText(write.newBytes).c_str()) + kept;
    Messages().MessageBox(Format("The job file %s could not be replaced : %s !\nThe job has not "
                                 "been opened; %s.",
                                 PathText(job).c_str(), ReasonOf(error).c_str(), kept.c_str()),
                          "Warning", MsgButtons::Ok, MsgIcon::Warning);
    return false;
}

}  // namespace

RestoreOutcome SettleCutOffSaves(Workspace& ws) {
    const fs::path job = FoundJobFile(ws, "", ".vlx");
    if (job.empty()) return RestoreOutcome::kNotOffered;
    RestoreOutcome outcome = RestoreOutcome::kNotOffered;
    // Every replace cut off that concerns the job file (by any of its
    // names) and every other one in its folder (the working copy, the
    // sets) is finished from its record: its new files were whole before
    // anything was touched.
    const FinishedReplaces forJob = FinishCutOffReplaces(job);
    FinishedReplaces done = forJob;
    const fs::path folder = ResolveExisting(job).parent_path();
    done.Add(FinishCutOffReplacesIn(folder));
    // The folder of the file a link names, whose names' files lie there.
    const std::vector<fs::path> otherNames = OtherNamesInItsFolder(job);
    if (!otherNames.empty() && otherNames.front().parent_path() != folder)
        done.Add(FinishCutOffReplacesIn(otherNames.front().parent_path()));
    if (const std::string told = FinishedReplacesText(done); !told.empty()) {
        // A job file that could not be given its new bytes is opened as it
        // is unless finishing left it written over only in part.
        if (!forJob.notWhole.empty()) {
            Messages().MessageBox(told + "\nThe job has not been opened.", "Warning", MsgButtons::Ok,
                                  MsgIcon::Warning);
            return RestoreOutcome::kFailed;
        }
        // A save through another name whose record left with its folder:
        // the file may be half written, and only the user can say whether
        // to take it as it stands (the default keeps it unopened, to be
        // opened by that other name).
        if (!forJob.lost.empty()) {
            if (Messages().AskYesNoDefaultNo(told + "\nOpen the job as it stands ?", "Warning") != kYes)
                return RestoreOutcome::kFailed;
            ForgetLostReplaces(forJob);
        } else {
            Messages().MessageBox(told, "Warning", MsgButtons::Ok, MsgIcon::Warning);
        }
    }
    if (!forJob.finished.empty()) outcome = RestoreOutcome::kRestored;
    // Copies an earlier version of the program left without a record: its
    // new bytes were whole and on disk before it wrote over the job file.
    // Saves through another name of the file left theirs by that name.
    std::vector<CutOffWrite> writes = CutOffWritesOf(job);
    for (const fs::path& name : otherNames)
        for (CutOffWrite& write : CutOffWritesOf(name))
            // The file a link names has its copies found by the link too.
            if (std::none_of(writes.begin(), writes.end(),
                             [&](const CutOffWrite& w) { return w.oldBytes == write.oldBytes; }))
                writes.push_back(std::move(write));
    for (const CutOffWrite& write : writes) {
        std::string jobBytes, oldBytes, newBytes;
        const bool jobRead = ReadWhole(job, jobBytes);
        // A copy that cannot be read is left where it is, never judged.
        if (!ReadWhole(write.oldBytes, oldBytes)) continue;
        if (!write.newBytes.empty() && !ReadWhole(write.newBytes, newBytes)) continue;
        if (write.newBytes.empty()) {
            if (jobRead && jobBytes == oldBytes) {
                RemoveCopies(write);
                continue;
            }
            if (Messages().AskYesNo(CopyKeptQuestion(job, write), "Warning") == kYes) {
                if (!SettleOn(job, write.oldBytes, write)) return RestoreOutcome::kFailed;
                outcome = RestoreOutcome::kRestored;
            } else {
                RemoveCopies(write);
            }
            continue;
        }
        // Not begun (the job file as before), or done: only the tidying
        // was cut off. A save cut off before its record never began to
        // write over the job file, which may have been saved whole since
        // by another of its names: that later work is kept.
        if (jobRead && (jobBytes == newBytes || jobBytes == oldBytes ||
                        !LeftByACutOffWrite(jobBytes, oldBytes, newBytes))) {
            RemoveCopies(write);
            continue;
        }
        if (!SettleOn(job, write.newBytes, write)) return RestoreOutcome::kFailed;
        ShowInfo(Format("A save of the job was cut off while it wrote over the job file %s. The "
                        "job file has been given the job as saved then.",
                        PathText(job).c_str()));
        outcome = RestoreOutcome::kRestored;
    }
    return outcome;
}

// --- recovery copies the hourly save wrote -----------------------------------------

namespace {

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The recovery copies beside the job file `job` ("<job>_autosave.vlx",
// "<job>_autosave2.vlx", ... in any case), the newest first.
std::vector<fs::path> RecoveryCopiesOf(const fs::path& job) {
    const std::string head = Lower(job.stem().string()) + "_autosave";
    std::vector<std::pair<fs::file_time_type, fs::path>> found;
    std::error_code ec;
    for (fs::directory_iterator it(job.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string name = Lower(it->path().filename().string());
        if (name.size() < head.size() + 4 || name.compare(0, head.size(), head) != 0 ||
            name.compare(name.size() - 4, 4, ".vlx") != 0)
            continue;
        const std::string number = name.substr(head.size(), name.size() - head.size() - 4);
        if (!std::all_of(number.begin(), number.end(),
                         [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            continue;
        found.emplace_back(ModifiedAt(it->path()).value_or(fs::file_time_type{}), it->path());
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<fs::path> copies;
    for (auto& [time, path] : found) copies.push_back(std::move(path));
    return copies;
}

// Where the recovery copy `copy` is set aside: "rescue_" + its name (or
// the next free name), where the hourly save never writes.
fs::path AsideName(const fs::path& copy) {
    return copy.parent_path() / ("rescue_" + copy.filename().string());
}

}  // namespace

RestoreOutcome OfferRecoveryCopiesAtOpen(Workspace& ws, fs::path* from) {
    const fs::path job = FoundJobFile(ws, "", ".vlx");
    if (job.empty()) return RestoreOutcome::kNotOffered;
    RestoreOutcome outcome = RestoreOutcome::kNotOffered;
    for (const fs::path& copy : RecoveryCopiesOf(job)) {
        // Another copy of the program works on it as its job.
        if (HeldByAnotherCopy(copy)) continue;
        const std::optional<fs::file_time_type> jobTime = ModifiedAt(job);
        // What it holds has reached the job file.
        if (jobTime && SameBytes(job, copy)) {
            RemoveFile(copy);
            continue;
        }
        const std::optional<fs::file_time_type> copyTime = ModifiedAt(copy);
        const bool newer = !jobTime || (copyTime && *copyTime > *jobTime);
        const std::string refusal = FolderRefusal(job);
        std::string error;
        if (!newer) {
            // Dated before the job file, which was saved after it (by hand,
            // by another copy, by the restore of a newer copy just now) or
            // by a machine whose clock is ahead: it is never put forward as
            // the job, only set aside. Its bytes differ from the job file's,
            // so the word never says that nothing is missing.
            if (!refusal.empty()) continue;
            const fs::path aside = MoveAside(copy, AsideName(copy), error);
            if (aside.empty()) {
                Messages().MessageBox(
                    Format("%s\nThe recovery copy %s is dated before the job file but differs "
                           "from it: it may hold work the job file lacks. It stays where it is; "
                           "the job is opened from its file.",
                           RescueCopyFailedText(FreeAsideName(AsideName(copy)), error).c_str(),
                           PathText(copy).c_str()),
                    "Warning", MsgButtons::Ok, MsgIcon::Warning);
                continue;
            }
            ShowInfo(Format("The recovery copy %s is dated before the job file %s, but it "
                            "differs from it: it may hold work the job file lacks (the clock of "
                            "the machine that wrote it may be behind).\nIt has been set aside as "
                            "%s; the job is opened from its file. Keep that copy until you have "
                            "checked what it holds.",
                            PathText(copy).c_str(), PathText(job).c_str(), PathText(aside).c_str()));
            continue;
        }
        // Nothing can be put in place or set aside here.
        if (!refusal.empty()) return OpenWithoutWriting(job, copy, FolderRefusalText(job, refusal), from);
        const char* age = jobTime ? "newer than the job file" : "the job file is missing";
        const fs::path b4r = FoundJobFile(ws, "", ".b4r");
        const fs::path before = FreeAsideName(b4r);
        const fs::path aside = FreeAsideName(AsideName(copy));
        if (Messages().AskYesNo(
                Format("The hourly save could not write the job file and kept the job in %s "
                       "(%s).\nDo you want to open the job from it?\nYes: the job file is kept as "
                       "%s and replaced by it.\nNo: it is set aside as %s.",
                       PathText(copy).c_str(), age, PathText(before).c_str(),
                       PathText(aside).c_str()),
                "") != kYes) {
            const fs::path made = MoveAside(copy, AsideName(copy), error);
            if (made.empty())
                return OpenWithoutWriting(job, copy, RescueCopyFailedText(aside, error), from);
            // A name taken between the question and the move.
            if (made != aside)
                ShowInfo(Format("The recovery copy %s has been set aside as %s.",
                                PathText(copy).c_str(), PathText(made).c_str()));
            outcome = RestoreOutcome::kDeclined;
            continue;
        }
        if (jobTime) {
            // No restore without the copy of the file it replaces.
            const fs::path made = CopyAside(job, b4r, error);
            if (made.empty())
                return OpenWithoutWriting(job, copy, RescueCopyFailedText(before, error), from);
            ShowInfo(Format("A backup file %s is created. Please confirm to start the restore "
                            "process !",
                            PathText(made).c_str()));
        }
        if (!CopyOver(copy, job, error))
            return OpenWithoutWriting(job, copy,
                                      Format("The job file %s could not be replaced : %s !",
                                             PathText(job).c_str(), ReasonOf(error).c_str()),
                                      from);
        RemoveFile(copy);
        outcome = RestoreOutcome::kRestored;
    }
    return outcome;
}

bool AnotherCopyHoldsTheJob(const Workspace& ws) {
    const fs::path job = FoundJobFile(ws, "", ".vlx");
    if (job.empty()) return false;
    // This copy's own lock file, whatever its holder line says.
    const FileLock& own = ws.GetJobLock();
    if (own.OwnsLockFile() && own.Target() == FileLock::RealFile(job)) return false;
    FileLock probe;
    LockHolder holder;
    switch (probe.Take(job, &holder)) {
        case FileLock::Outcome::kTaken:
        case FileLock::Outcome::kUnavailable: return false;
        case FileLock::Outcome::kBlocked: return true;
        case FileLock::Outcome::kHeld: break;
    }
    return true;
}

int16_t Workspace::CheckRescueAtOpen() {
    return CheckWorkingCopyAtOpen(*this) == RestoreOutcome::kFailed ? kFailed : kDone;
}

int16_t RestoreRescueName(Workspace& ws) {
    std::string text = Upper(ws.GetJobName() + ".vlx");
    if (text.find("RESCUE_") == std::string::npos) return kFailed;
    const std::string oldName = ws.GetJobName();
    const fs::path rescueFile = FoundJobFile(ws, "", ".vlx");
    const std::string mark = "RESCUE_";
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1))
        text.replace(at, mark.size(), "_");
    ws.SetJobNameFromFileName(text);
    const std::string newName = ws.GetJobName();
    const fs::path target = ws.JobFilePath(".vlx");
    if (target.empty()) {
        ws.SetJobName(oldName);
        return kFailed;
    }
    if (ws.FindFile(target)) {
        // Another job has that name: it is not overwritten.
        ws.SetJobName(oldName);
        ShowInfo(Format("A job named %s already exists !\nThe rescue file is opened under its "
                        "own name.",
                        newName.c_str()));
        return kFailed;
    }
    std::string error;
    if (!CopyFile(rescueFile, target, false, &error)) {
        ws.SetJobName(oldName);
        RescueCopyFailed(target, error);
        return kFailed;
    }
    ShowInfo(Format("Restoring a rescue file !\nThe system will rename the file to %s.vlx",
                    newName.c_str()));
    if (FileExists(target)) RemoveFile(rescueFile);
    return kDone;
}

int16_t KeepOldVersionCopy(Workspace& ws) {
    const fs::path job = FoundJobFile(ws, "", ".vlx");
    const std::string& name = ws.GetJobName();
    std::string copyName = name + ".v20";
    const fs::path v20 = FoundJobFile(ws, "", ".v20");
    std::string error;
    // ".v20" is never overwritten: it holds the file as first opened.
    if (job.empty() || v20.empty() || !CopyFile(job, v20, false, &error)) {
        copyName = name + ".200";
        const fs::path v200 = FoundJobFile(ws, "", ".200");
        if (!CopyOver(job, v200, error)) {
            RescueCopyFailed(v200, error);
            return kFailed;
        }
    }
    ShowInfo(Format("A Copy Of %s Has Been Backed up And Renamed To %s !\nIf You Want To Work "
                    "With Version < 2.02 Again, Please Rename This File To %s !",
                    (name + ".vlx").c_str(), copyName.c_str(), (name + ".vlx").c_str()));
    return kDone;
}

// --- while open and at close ------------------------------------------------------

int16_t Workspace::MakeTempCopy() {
    // The working copy of a job another copy of the program works on is
    // that copy's; one the open could neither restore nor set aside holds
    // work the job file has not, and is offered again at the next open.
    if (m_workingCopyLeft || AnotherCopyHoldsTheJob(*this)) return kDone;
    std::string error;
    CopyOver(FoundJobFile(*this, "", ".vlx"), FoundJobFile(*this, "", ".tmp"), error);
    return kDone;
}

int16_t Workspace::RefreshTempCopy() {
    const std::optional<uint32_t> size = SizeOf(FoundJobFile(*this, "", ".vlx"));
    if (!size) return kDone;
    // The working copy is about to take the state just saved. When that
    // state lost much of the job, the working copy (the state before) is
    // kept as the rescue copy first, as a close would keep it.
    switch (KeepRescueIfShrunk(*this, *size)) {
        case ShrinkRescue::kFailed:
            // The working copy is the only copy of that state: it stays.
            return kDone;
        case ShrinkRescue::kKept:
            m_jobFileSize = *size;
            break;
        case ShrinkRescue::kNotNeeded:
            if (*size > m_jobFileSize) m_jobFileSize = *size;
            break;
    }
    MakeTempCopy();
    return kDone;
}

int16_t Workspace::CheckSavedSize() {
    const std::optional<uint32_t> size = SizeOf(FoundJobFile(*this, "", ".vlx"));
    const int16_t result =
        size && KeepRescueIfShrunk(*this, *size) == ShrinkRescue::kFailed ? kFailed : kDone;
    Frame().StepProgress(kProgressStep);
    return result;
}

int16_t Workspace::DeleteWorkFiles() {
    if (AnotherCopyHoldsTheJob(*this)) return kDone;
    for (const char* suffix : {".tmp", ".trs"}) {
        if (m_workingCopyLeft && std::string_view(suffix) == ".tmp") continue;
        const fs::path path = FoundJobFile(*this, "", suffix);
        if (!path.empty()) RemoveFile(path);
    }
    return kDone;
}

void Workspace::RemoveStaleSaveFiles() {
    const std::pair<const char*, const char*> files[] = {
        {"", ".vlx"},          {"", ".tmp"}, {"", ".b4r"}, {"", ".200"}, {"rescue_", ".vlx"},
        {"", "_autosave.vlx"}};
    for (const auto& [prefix, suffix] : files) {
        const fs::path path = FoundJobFile(*this, prefix, suffix);
        if (!path.empty()) RemoveStaleTemporaryFiles(path);
    }
    // Saves through another name of the job file left theirs by that name,
    // beside that name's safety files.
    for (const fs::path& name : OtherNamesInItsFolder(FoundJobFile(*this, "", ".vlx")))
        for (const auto& [prefix, suffix] : files)
            RemoveStaleTemporaryFiles(name.parent_path() / (prefix + name.stem().string() + suffix));
}
