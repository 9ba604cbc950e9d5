#pragma once
// Files that belong together are written whole or not at all: each is
// written to a file of its own beside its target, and only when every one
// of them is written are they renamed over the files of the set. A file
// that cannot be written is named with the reason, and the files from
// before stay as they were.

#include <cstdint>
#include <functional>
#include <span>

class OutputDevice;

// One file of a set: the numbered report file of `code` and its writer.
// A writer that answers false ends the set (it told the user why): no
// file of the set is changed.
struct NumberedFilePart {
    int16_t code;
    std::function<bool(OutputDevice&)> write;
};

// Writes every part into the report device of its file, then asks
// `beforeRenaming` (when given) whether the set may replace the files from
// before. True only when every file of the set was replaced; otherwise the
// user was told which file failed and why (or `beforeRenaming` told).
bool WriteNumberedFileSet(std::span<const NumberedFilePart> parts,
                          const std::function<bool()>& beforeRenaming = {});

// The merge files (.ifo, .ln, .blc) and the field system's pair (.pob and
// .tps), each written as one set.
bool WriteMergeFileSet();
bool WriteFieldSystemFileSet();
