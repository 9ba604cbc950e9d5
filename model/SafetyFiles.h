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
// The job file `prefix + name + suffix` as it is on disk (found in any
// case), else as the builder spells it; empty when the name is unsafe.
std::filesystem::path FoundJobFile(const Workspace& ws, const std::string& prefix,
                                   const std::string& suffix);
