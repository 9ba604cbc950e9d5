/*
 * Turns the job's lines into column records, in a field form and a merge form, and reads a merge
 * line file back into the job. Writing takes the valid lines in number order, formats them one by
 * one and sends them to the current output device; a column check in force is told of each line on
 * the way. Reading takes its records from the current input processor, which must already have the
 * file open and is replaced by interactive input at the end. A FileTally counts what was taken,
 * ignored or left out.
 */
#include "varlo/LineRecords.h"

#include <algorithm>
#include <memory>

#include "entry/InputProcessor.h"
#include "entry/InteractiveInput.h"
#include "entry/TextFileReader.h"
#include "model/JobInfo.h"
#include "model/LineFieldBook.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Workspace.h"
#include "output/AllLineList.h"
#include "output/OutputDevice.h"
#include "platform/Codes.h"
#include "platform/Format.h"
#include "platform/Services.h"
#include "varlo/VarloColumns.h"

namespace {

// The merge file's line code of a kind; a blank for observed lines and
// any kind without a code of its own.
const char* MergeLineCode(uint8_t kind) {
    switch (kind) {
        case kLinePO: return "5";
        case kLineDirectComputed: return "4";
        case kLineDirect: return "1";
        case kLineConnection: return "6";
        case kLineAdopted: return "3";
        case kLineAk: return "2";
        default: return " ";
    }
}

// Unlike the merge code there is no blank here: a kind other than these two gives "0".
const char* FieldValueCode(uint8_t kind) {
    return kind == kLineDirect || kind == kLineAdopted ? "1" : "0";
}

}  // namespace

// The field form takes the effective bearing and distance and ends in "\r\n"; the merge form takes
// the line's own values and ends in "\n".
std::string FormatLineRecord(const ReducedLine& line, LineRecordForm form) {
    const LineEndTexts from = LineEndTextsOf(line.GetFromStation());
    const LineEndTexts to = LineEndTextsOf(line.GetToStation());
    const bool field = form == LineRecordForm::kField;
    double bearing = 0.0;
    double distance = 0.0;
    std::string reference;
    if (field) {
        bearing = line.GetEffectiveBearing().GetValue();
        distance = line.GetEffectiveDistance().GetMetres();
        // Written whole: a reference cut to its column would send another
        // page; the column check in force refuses it instead.
        line.GetFieldBookRef(reference);
    } else {
        // The merge reference is put together from book and page: "FB101" and page 12 give
        // "FB101/12".
        bearing = line.GetBearing().GetValue();
        distance = line.GetDistance().GetMetres();
        std::string book;
        line.GetFieldBookNameChars(book);
        reference = Format("%s/%d", book.c_str(), static_cast<int>(line.GetPage()));
    }
    const char* code = field ? FieldValueCode(line.GetKind()) : MergeLineCode(line.GetKind());
    if (VarloColumnCheck* check = VarloColumnCheck::InForce()) {
        const auto name = [&line] {
            return Format("line %s - %s", line.GetFromName().c_str(), line.GetToName().c_str());
        };
        // Every reader splits the reference at its first "/".
        std::string book;
        line.GetFieldBookName(book);
        if (std::string fault = FieldBookNameFault(book); !fault.empty()) {
            fault.insert(fault.size() - 2, Format(" (%s)", name().c_str()));
            check->TakeText(book, fault);
        }
        // The record is named before it is composed, so that the check knows which line a value
        // belongs to.
        check->NameRecord(name);
    }
    // The values must stand in the order of the table's columns. The distance is rounded to three
    // decimals, 117.0834 to "117.083".
    return ComposeVarloRecord(kVarloNcpTable,
                              {line.GetFromName(), from.mark, from.stone, line.GetToName(), to.mark,
                               to.stone, Angle::PackedFileText(bearing), Format("%.3lf", distance),
                               reference, code}) +
           (field ? "\r\n" : "\n");
}

// Gives an empty list without a store. The pointers are borrowed from the store and hold only as
// long as its lines do.
std::vector<const ReducedLine*> ClassedLinesByNumber() {
    std::vector<const ReducedLine*> lines;
    const MapObj* store = theMapObj();
    if (!store) return lines;
    lines.reserve(store->GetLines().size());
    for (const auto& [key, line] : store->GetLines())
        if (line && line->GetKind() != kLineNotValid) lines.push_back(line.get());
    // Stable, so lines that share a number keep the order of the store and the output can be
    // repeated.
    std::stable_sort(lines.begin(), lines.end(), [](const ReducedLine* a, const ReducedLine* b) {
        return a->GetNumber() < b->GetNumber();
    });
    return lines;
}

namespace {

// Writes to whichever device is current, so the caller must have set it. The answer is kDone even
// when there are no lines.
int16_t WriteLineRecords(LineRecordForm form) {
    OutputDevice& device = theOutputDevice();
    for (const ReducedLine* line : ClassedLinesByNumber())
        device.WriteText(FormatLineRecord(*line, form));
    return kDone;
}

}  // namespace

int16_t WriteVarloNcpFile() { return WriteLineRecords(LineRecordForm::kField); }

int16_t WriteMergeLineFile() { return WriteLineRecords(LineRecordForm::kMerge); }

std::string ShownLine(const std::string& line) {
    // A line of 60 characters is shown whole; one of 75 is cut to its first 60, followed by "...
    // (75 characters)".
    constexpr size_t kShown = 60;
    if (line.size() <= kShown) return line;
    return line.substr(0, kShown) + Format("... (%d characters)", static_cast<int>(line.size()));
}

std::string FileTally::Counts(const std::string& file, const char* what) const {
    std::string text = Format("%s : %d %s taken, %d left out", file.c_str(), taken, what, leftOut);
    if (ignored > 0) text += Format(", %d identical ignored", ignored);
    return text;
}

std::string FileTally::Text(const std::string& file, const char* what) const {
    std::string text = Counts(file, what);
    for (const std::string& fault : faults) text += "\n" + fault;
    // The dots tell that more lines were left out than there are reasons kept.
    if (static_cast<size_t>(leftOut) > faults.size()) text += "\n...";
    return text;
}

// The count goes up each time, but reasons are kept only up to kToldFaults, which bounds the
// length of the message.
void FileTally::LeaveOut(const std::string& file, int line, const std::string& why) {
    ++leftOut;
    if (faults.size() < kToldFaults) faults.push_back(Format("%s line %d : %s", file.c_str(), line, why.c_str()));
}

void FileTally::TellWhenLeftOut(const std::string& file, const char* what) const {
    // Lines ignored as identical raise no message by themselves.
    if (leftOut == 0) return;
    Messages().MessageBox(Text(file, what) + " !", "Warning", MsgButtons::Ok, MsgIcon::Warning);
}

namespace {

bool IsBlankLine(const std::string& line) {
    // The "\r" is in the list so that an empty line of a file with "\r\n" endings is blank too.
    return line.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

int32_t ReadMergeLineFile(FileTally* told) {
    FileTally tally;
    std::string file;
    // The name is taken now, because the reader is closed and replaced before the message is
    // shown. Input that is no text file leaves it empty.
    if (const auto* text = dynamic_cast<const TextFileReader*>(&theInputProcessor()))
        file = text->GetOpenPath();
    // Keeps what follows the last slash of either kind: "jobs/a.ln" gives "a.ln".
    file = file.substr(file.find_last_of("/\\") == std::string::npos ? 0 : file.find_last_of("/\\") + 1);
    if (file.empty()) file = "The line file";
    {
        const FieldBookModeScope mode(kFieldBookModeLineImport);
        JobInfo* job = theWorkspace().GetJobInfo();
        // The counter carries on from the job's last line number, is handed to each read and is
        // stored back after the loop. Without a job it starts at 0 and is dropped.
        int32_t counter = job ? job->GetLastLineNumber() : 0;
        ReducedLine reader;
        {
            const FrameWaitCursor wait;
            std::string record;
            int line = 0;
            // A long line is one line, refused whole: read in pieces, its
            // tail would pass for a record and every later line be misnumbered.
            while (theInputProcessor().ReadWholeLine(record) == kDone) {
                // Counted before blank lines are skipped, so the numbers told match those of the
                // file.
                ++line;
                if (IsBlankLine(record)) continue;
                // The record is checked before it is read, so a faulty one does not reach the job
                // and the lines after it are still taken.
                if (const std::string fault = LineRecordFault(record); !fault.empty()) {
                    tally.LeaveOut(file, line, fault);
                    continue;
                }
                // A line the job already holds is told in the status bar.
                if (reader.ReadFromRecord(record, counter) == kDone)
                    ++tally.taken;
                else
                    ++tally.ignored;
            }
        }
        if (job) job->SetLastLineNumber(counter);
    }
    theInputProcessor().Close();
    SetInputProcessor(std::make_unique<InteractiveInput>());
    tally.TellWhenLeftOut(file, "lines");
    if (told) {
        *told = tally;
        // The name is set on the caller's copy after the assignment, which would otherwise
        // overwrite it.
        told->file = file;
    }
    return tally.taken;
}
