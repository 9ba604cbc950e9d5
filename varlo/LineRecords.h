#pragma once
// The fixed-column line records that carry a job's survey lines to other
// jobs and to the field: the department's line file (.ncp), the field
// system's line file (.pob, the same records) and the merge line file
// (.ln). Writers write into the numbered report file their caller opened;
// the reader reads through the current input source.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Services.h"

class ReducedLine;

// The frame's field-book mode set for a scope and put back as it was on
// every way out.
class FieldBookModeScope {
public:
    explicit FieldBookModeScope(char mode) : m_saved(Frame().GetFieldBookMode()) {
        Frame().SetFieldBookMode(mode);
    }
    ~FieldBookModeScope() { Frame().SetFieldBookMode(m_saved); }
    FieldBookModeScope(const FieldBookModeScope&) = delete;
    FieldBookModeScope& operator=(const FieldBookModeScope&) = delete;

private:
    char m_saved;
};

// Which record a line becomes.
enum class LineRecordForm {
    kField,  // .ncp and .pob: effective values, value code 0/1, CR LF
    kMerge,  // .ln: observed values, the line code of the kind, LF
};

// One record, line end included, built from the .ncp column table. A
// field longer than its column is written whole and told to the
// VarloColumnCheck in force, so the writers of whole files refuse it.
std::string FormatLineRecord(const ReducedLine& line, LineRecordForm form);

// The job store's lines whose kind is not 0, by line number ascending
// (equal numbers in the store's key order).
std::vector<const ReducedLine*> ClassedLinesByNumber();

// Writes one record per classed line into the current output device.
// The field form serves both the department's .ncp and the field system's
// .pob. Both answer 1.
int16_t WriteVarloNcpFile();
int16_t WriteMergeLineFile();

// A line of a file as a message quotes it: a long line by its first 60
// characters and "...", so a damaged megabyte line makes no megabyte box.
std::string ShownLine(const std::string& line);

// What an import took and left: the records left out are told with their
// file, line and reason (the first few of them).
struct FileTally {
    static constexpr size_t kToldFaults = 10;
    std::string file;  // the file read, as named in the texts
    int taken = 0;
    int leftOut = 0;
    // Lines refused as identical to a line of the job (told in the status
    // bar as they come).
    int ignored = 0;
    std::vector<std::string> faults;

    void LeaveOut(const std::string& file, int line, const std::string& why);
    // "<file> : 3 lines taken, 1 left out" (", 2 identical ignored").
    std::string Counts(const std::string& file, const char* what) const;
    // The counts and the faults, a line each.
    std::string Text(const std::string& file, const char* what) const;
    // The text as a warning, when anything was left out.
    void TellWhenLeftOut(const std::string& file, const char* what) const;
};

// Reads every line of the open input source as a line record into the
// open job, numbering from the job particulars' last line number; the
// counter ends at the last number given. A record that cannot be read
// (LineRecordFault) is left out, and the records left out are told with
// their file and line at the end; blank lines are passed over. While it
// reads, refused duplicates are told in the status bar; the frame's
// field-book mode is put back as it was on every way out. The source is
// closed and an interactive source made current afterwards. Answers the
// number of lines filed; `tally`, when given, gets what was taken and
// left out.
int32_t ReadMergeLineFile(FileTally* tally = nullptr);
