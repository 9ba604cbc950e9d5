#pragma once
// The fixed-width fields of the department's submission records, in the
// order of their columns. The writers build every record from these
// tables, and the same tables tell a value that does not fit: a value
// longer than its field would shift every later column, and the
// department's reader (and ours) would read the shifted columns into the
// wrong fields.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct VarloField {
    const char* name;  // as the user knows the value
    size_t width;
    // Read back as the first blank-delimited word of its column: a value
    // with a blank inside would be read as its first word alone.
    bool oneWord = false;
};

struct VarloRecordTable {
    const char* file;    // the file's extension, ".job"
    const char* record;  // what one record is
    std::span<const VarloField> fields;
    size_t Width() const;
};

extern const VarloRecordTable kVarloJobTable;
extern const VarloRecordTable kVarloBklTable;
extern const VarloRecordTable kVarloBdyTable;
extern const VarloRecordTable kVarloLotTable;
extern const VarloRecordTable kVarloNcpTable;
// Every table above, for the checks that go through them all.
std::span<const VarloRecordTable* const> VarloRecordTables();

// The table field of `name`; throws std::out_of_range when there is none.
const VarloField& FieldOf(const VarloRecordTable& table, const char* name);

// A value that does not fit its field.
struct VarloColumnFault {
    const VarloRecordTable* table = nullptr;
    const VarloField* field = nullptr;
    std::string value;
    std::string record;  // which record, when its writer named it
    bool blankInside = false;  // a one-word field's value holds a blank
    std::string text;          // a fault of a record no table describes, told as it stands
};
// "The job record's survey file number "..." has 23 characters; its
// column in the .job file holds 18 !"; the record's name follows the value
// when it has one. `file` names the file when the table's records go into
// another (".ln", ".pob"). A value with a blank inside a one-word field:
// "The line record's from station "P 1" (line P 1 - 2) holds a blank; the
// .ln file's reader takes its column up to the first blank !"
std::string DescribeColumnFault(const VarloColumnFault& fault, const char* file = nullptr);

// The record of `values` (one text per field of `table`, in order), each
// left-justified and padded with blanks to its width. A value longer than
// its field is written whole, and told to the VarloColumnCheck in force;
// so is a value with a blank inside a one-word field.
std::string ComposeVarloRecord(const VarloRecordTable& table, const std::vector<std::string>& values);

// While one lives, the first value that did not fit its field is kept.
// Checks nest: the innermost takes the faults.
class VarloColumnCheck {
public:
    VarloColumnCheck();
    ~VarloColumnCheck();
    VarloColumnCheck(const VarloColumnCheck&) = delete;
    VarloColumnCheck& operator=(const VarloColumnCheck&) = delete;

    const std::optional<VarloColumnFault>& First() const { return m_first; }
    void Take(const VarloColumnFault& fault);
    // A fault no column table describes (`text` told as it stands).
    void TakeText(const std::string& value, const std::string& text);
    // The record composed next, for the faults it gives ("line A - B"):
    // `name` is asked only when that record gives the first fault, so a
    // writer of many records composes no name for the ones that fit. It
    // must stay callable until the record is composed.
    void NameRecord(std::function<std::string()> name) { m_name = std::move(name); }
    // The check in force, or null.
    static VarloColumnCheck* InForce();

private:
    VarloColumnCheck* m_outer;
    std::optional<VarloColumnFault> m_first;
    std::function<std::string()> m_name;
};

// A survey file number as typed: each of its numbers (see
// SplitSurveyFileNumber) must fit the survey file number column of the
// .job and .bkl records. Empty when it fits, else what to tell the user.
std::string SurveyFileNumberFault(const std::string& reference);
// A typed text against the field of a record: empty when it fits.
std::string TypedFieldFault(const VarloRecordTable& table, const char* field,
                            const std::string& text);
