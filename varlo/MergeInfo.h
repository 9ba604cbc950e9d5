#pragma once
// The merge information file (.ifo): the job particulars, one value a line
// (36 lines, LF each).

#include <cstdint>
#include <string>

class JobInfo;

// The 36 lines of the particulars.
std::string FormatMergeInfo(const JobInfo& info);

// Writes "<job>.ifo" from the workspace's particulars: 1 when written;
// 0 when it could not be (the user was told). Without particulars nothing
// is written and the answer is 1: there is nothing to lose.
int16_t WriteMergeInfoFile();

// Reads a .ifo through the current input source, which the caller opened,
// into the workspace's particulars (made when there are none). A short
// file sets the values it holds. Answers the number of lines read.
int ReadMergeInfoFile();
