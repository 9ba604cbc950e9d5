#pragma once
// The job's solar archive, "<job>.sun" in the job folder: the job store's
// solar records as an object archive (MapObj::LoadSunFile and
// MapObj::SaveSunFile). What the user is told when it cannot be written is
// the same for every caller.

#include <filesystem>

// The archive of the open job; empty without a job folder or name.
std::filesystem::path SunFilePath();

// "The solar file ... could not be written !" (caption "Warning").
void WarnSunFileNotWritten();
