#pragma once
// Reading a set of the department's six submission files back: each
// reader reads its open file line by line into the workspace's record
// lists. Workspace::LoadVarloFileSet runs them over one chosen set;
// Workspace::ProcessVarloLots recomputes what was read.

#include <cstdint>

class TextFileReader;
class Workspace;

// The file dialog's filter of Open Job.
extern const char* const kVarloSetFilter;

// .job and .bkl: every line becomes a record, cut at its columns. A line
// longer than its record (a value that shifted the columns after it), a
// .job date or number that is not one, or a .bkl line without its field
// book number is told with its file and line and answers 0.
int16_t ReadVarloJob(TextFileReader& reader, Workspace& workspace);
int16_t ReadVarloBkl(TextFileReader& reader, Workspace& workspace);
// .lot: every line must be 59 characters and its line end; 0 at the first
// that is not (the lots before it stay).
int16_t ReadVarloLot(TextFileReader& reader, Workspace& workspace);
// .bdy: records of 162 or 163 characters and the line end, each added to
// the lot of its UPI; a line shorter than 4 characters ends the file. 0
// for a wrong length, a UPI the lot file lacks (told), or a missing CP
// number answered No.
int16_t ReadVarloBdy(TextFileReader& reader, Workspace& workspace);
// .ncp: lines of 92 characters and the line end, each kept as a record
// and filed in the current job store as a survey line, numbered on from
// the job particulars' last line number.
int16_t ReadVarloNcp(TextFileReader& reader, Workspace& workspace);
// .tps: blocks of a header, lines and a line beginning with "END", each
// kept as one route record. A block the file ends before "END" (a copy
// cut short) is told with its file and line and answers 0, as does an
// empty line.
int16_t ReadVarloTps(TextFileReader& reader, Workspace& workspace);
