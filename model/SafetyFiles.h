#pragma once
// Steps of the job safety files that run inside loading a job file. The
// other safety-file operations are members of Workspace.

#include <cstdint>
#include <filesystem>
#include <string>

class Workspace;

// A job whose name holds "RESCUE_" (in any case) goes on under the name
// with each "RESCUE_" made "_", upper case, its file copied there; a job
// already under that name is left alone and the rescue name kept. 1 when
// renamed.
int16_t RestoreRescueName(Workspace& ws);
// Keeps the job file of an older version as ".v20", or over ".200" when
// that exists, and says so. 1 when a copy was made.
int16_t KeepOldVersionCopy(Workspace& ws);
// What came of offering the working copy after an unclean exit.
enum class RestoreOutcome {
    kNotOffered,
    kRestored,  // the working copy replaced the job file (kept as ".b4r")
    kDeclined,  // the working copy was kept as the rescue copy
    kFailed,    // a copy it needed failed and was reported; nothing replaced
    // Nothing could be written beside the job file (a read-only folder, a
    // full disk): the job file and the copy stay as they are, and the job
    // is opened from its file (kLeftAsIs) or read from the copy (kFromCopy).
    kLeftAsIs,
    kFromCopy,
};
// The unclean-exit check of an open, before the job file is read: records
// the job file's size and offers the working copy when it holds work newer
// than the job file (written after it, of another size).
// `from` gets the copy to read the job from (kFromCopy).
RestoreOutcome CheckWorkingCopyAtOpen(Workspace& ws, std::filesystem::path* from = nullptr);
// Before the job file is read: each recovery copy the hourly save wrote
// beside it (newest first) that no other copy of the program holds and
// that is newer than the job file is named and offered. Yes keeps the job
// file as ".b4r" and puts the copy in its place; No sets the copy aside as
// "rescue_" + its name. Each copy set aside takes a name of its own (the
// next "-2", "-3", ... when taken): none ever replaces another. A copy
// equal to the job file goes; one older than the job file is set aside
// with a word, never offered. Where nothing can be written the job opens
// from its file or is read from the copy (`from`), as the user chooses.
RestoreOutcome OfferRecoveryCopiesAtOpen(Workspace& ws, std::filesystem::path* from = nullptr);
// Before anything else beside the job file is looked at: a save cut off
// while it wrote over the job file in place left the job as saved and as
// before, each whole, beside it. When the job file holds neither, the
// user chooses which becomes the job file; both copies go once it is
// there, and nothing is removed before the user answers. Copies of a
// write that was done go without a word. kFailed (told, every copy kept)
// when the job file could not be replaced: the job must not be opened.
RestoreOutcome SettleCutOffSaves(Workspace& ws);
// Whether another copy of the program holds the open job's lock (its
// working copy is then that copy's).
bool AnotherCopyHoldsTheJob(const Workspace& ws);
// After the job file was read and found damaged: offers the working copy
// when it differs from it.
RestoreOutcome OfferWorkingCopyForDamagedJob(Workspace& ws, std::filesystem::path* from = nullptr);
// Before a save writes `newSize` bytes over the job file: when the working
// copy is gone and the save shrinks the file so much that a rescue copy is
// due, the job file on disk is the only copy of the state before; it
// becomes the working copy, from which the rescue copy is taken after the
// save. False, with the reason shown, when that copy cannot be made: the
// save must then write nothing.
bool KeepDiskStateBeforeSave(Workspace& ws, uint32_t newSize);
// The job file `prefix + name + suffix` as it is on disk (found in any
// case), else as the builder spells it; empty when the name is unsafe.
std::filesystem::path FoundJobFile(const Workspace& ws, const std::string& prefix,
                                   const std::string& suffix);
// Writes `bytes` (the open job as a save would write it) beside the job
// file as a rescue copy under the first free "rescue_" name, whole or not
// at all, and says in one message `why` and where the work is kept. False
// (told) when no copy could be written.
enum class AsideWork {
    kNotSaved,     // work the job file never had
    kAsLastSaved,  // the job as its file last held it, written over since
};
bool KeepJobBytesAside(const Workspace& ws, const std::string& bytes, const std::string& why,
                       AsideWork work = AsideWork::kNotSaved);
