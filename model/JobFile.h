#pragma once
// What went wrong when a job file was read, for the caller to tell the user
// (opening a job) or to refuse going on (the job export must not write over
// a file it could not read).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/Archive.h"

struct JobFileError {
    enum class Kind {
        kNone,
        kMissing,     // no such file, in any case
        kUnreadable,  // there, but it cannot be read
        kDamaged,     // read, but the archive failed
    };
    Kind kind = Kind::kNone;
    std::string reason;  // the system's reason, or the archive's text
    ArchiveError::Kind archiveKind = ArchiveError::Kind::EndOfFile;
    uint64_t offset = 0;  // where the archive failed
};

// "end of file", "bad class", "bad schema", "bad index".
const char* ArchiveErrorKindText(ArchiveError::Kind kind);


// Tells the user that the job file `path` (as the core writes it) cannot be
// read, and the system's `reason`.
void WarnJobFileUnreadable(const std::string& path, const std::string& reason);

class FileLock;

// True while a job file is being read or written: a save asked meanwhile
// (the hourly one, from the progress steps' events) writes nothing.
bool JobFileBusy();

class MapObj;
// The store's bytes as a save would write them, taken without a save: no
// progress shown, no events pumped, the version read left as it was.
std::string JobBytesAsSaved(MapObj& store);

// The hash of a job file's bytes that a save compares with the file on disk
// before it replaces it (Workspace::JobFileChangedOnDisk).
size_t JobBytesHash(std::string_view bytes);

// Takes the lock of the job file `jobFile` into `lock` for this copy of the
// program. True when taken, or when no lock can be had there at all (a
// folder that cannot be written, a file system without locks): with
// `tellUnprotected` the user is told that the job is not protected against
// a second copy. False when another copy of the program holds it, or when
// something that is no regular file stands under the lock file's name: the
// user has been told which.
bool TakeJobLock(FileLock& lock, const std::filesystem::path& jobFile, bool tellUnprotected = false);
