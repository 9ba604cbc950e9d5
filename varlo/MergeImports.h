#pragma once
// Reading exchange files into the open job through the current input
// source: the merge route file and the department's line and route pair.
// Each step puts a text-file reader in the input-source slot and leaves an
// interactive source there when it ends, whatever happened.

#include <cstdint>
#include <string>

// File-dialog filters of the exchange files.
extern const char* const kMergeInfoFilter;
extern const char* const kMergeLineFilter;
extern const char* const kMergeRouteFilter;
extern const char* const kVarloRouteFilter;
extern const char* const kPmxRouteFilter;

// A new text-file reader made current (the old source deleted) asks for a
// file with the default name and filter and opens it: true when open.
// Without a file an interactive source is current again.
bool OpenWithNewReader(const std::string& defaultName, const std::string& filter);
// Closes the current source and makes a new interactive source current.
void EndFileInput();

struct FileTally;

// Asks for a .blc and imports its keyword records. 1 when a file was read;
// `tally`, when given, gets what the import took and left out.
int16_t ReadMergeRouteFile(FileTally* tally = nullptr);

// The department's line file (.ncp) read into the job, then its route file
// (.tps) imported. Cancelling the line file ends the command; cancelling
// the route file still ends with "Done !".
void ImportVarloFiles();

// The same pair with the transfer file's keyword records: cancelling the
// line file still asks for the route file.
void ImportPmxFiles();
