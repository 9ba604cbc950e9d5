#pragma once
// Moving and naming files that must never take the place of another: copies
// a user set aside are kept side by side, each under a name of its own.

#include <filesystem>

// Renames `from` to `to` unless something is there already (EEXIST): never
// a replacing rename, even against a file made a moment before. 0, or the
// system's error number.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

// The n-th name of a series starting at `first`: `first` itself for n = 1,
// else "-n" put before its extension ("ABC.b4r", "ABC-2.b4r", ...).
std::filesystem::path NumberedName(const std::filesystem::path& first, int n);
