#pragma once
// The main frame's exchange-file commands: Generate and Read Merge File,
// the total-station imports and Generate CP Data To Field System. Qt-free
// sequences over the frame, the input source, the numbered report files,
// the file dialogs and the messages; the Qt main frame binds them.

#include <cstdint>
#include <functional>
#include <string>

struct FileTally;

enum MergeCommandId : int {
    kCmdGenerateMergeFiles = 8165,
    kCmdReadMergeFiles = 8166,
    kCmdTotalStationDtm = 7212,
    kCmdTotalStationTc = 7221,
};

// The total-station sun-file import (the solar subsystem fills it in): 1
// when a file was read and stored. Until it is set, the total-station
// commands stay disabled.
using SunFileImport = std::function<int16_t()>;
void SetSunFileImport(SunFileImport import);
bool HasSunFileImport();

// Writes <job>.ifo, <job>.ln and <job>.blc. "Merge Files Generated !" only
// when every file was written; a file that cannot be opened was told by
// the report-file switch and the others are still written.
void OnGenerateMergeFiles();
// Asks for a .ifo, a .ln and a .blc in turn and reads them into the open
// job; cancelling the .ln ends the command. The closing status text says
// how many lines and records were taken and left out (MergedText).
void OnReadMergeFiles();
// "File Merged ! a.ln : 3 lines taken, 0 left out; a.blc : 5 records
// taken, 0 left out"; "File Not Merged Whole ! ..." when anything was left
// out; "; no route file read" without `routes`.
std::string MergedText(const FileTally& lines, const FileTally* routes);
// The department's line and route files, then the total-station sun file.
void OnTotalStationImport();
// Writes <job>.pob and <job>.tps for the field data collector.
void OnGenerateFieldSystemData();

// The merge, field-system and transfer-import commands (Data Entry > File's
// "&VARLO Files..." and "&PMX...") need an open job; the total-station
// imports also the sun-file import.
bool IsMergeCommandEnabled(int id);
// Runs the command of `id`: false for an id not listed above (nor 7370).
bool RunMergeCommand(int id);
