#pragma once
// What went wrong when a job file was read, for the caller to tell the user
// (opening a job) or to refuse going on (the job export must not write over
// a file it could not read).

#include <cstdint>
#include <string>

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
