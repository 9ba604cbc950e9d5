/*
 * Lays out the fixed-width records and finds values that break the layout. The writers' texts go
 * through ComposeVarloRecord, which pads them by the column tables and hands faults to the
 * innermost live VarloColumnCheck; DescribeColumnFault later turns a kept fault into a message.
 * That check is reached through one shared pointer, which its constructor and destructor maintain
 * as a stack. TypedFieldFault and SurveyFileNumberFault measure typed text against the same tables
 * without composing a record or needing a check.
 */
#include "varlo/VarloColumns.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/Format.h"
#include "varlo/SubmissionFiles.h"

namespace {

// Values are matched to these entries by position, and a column starts at the sum of the widths
// before it: "start volume" starts at offset 18 + 10 + 10 = 38. Reordering entries or changing a
// width therefore moves every later column. The names are also the keys that FieldOf searches, so
// a renamed entry must be renamed in its callers as well.
constexpr VarloField kVarloJobColumns[] = {
    {"survey file number", 18}, {"completion date", 10}, {"approval date", 10},
    {"start volume", 4},        {"start page", 3},       {"end volume", 4},
    {"end page", 3},
};
constexpr VarloField kVarloBklColumns[] = {
    {"field book number", 8}, {"survey file number", 18}, {"field assistant", 35}};
constexpr VarloField kVarloBdyColumns[] = {
    {"UPI", 16},         {"from mark", 13},       {"from stone numbers", 10},
    {"from easting", 12}, {"from northing", 12},  {"from coordinate type", 1},
    {"bearing", 9},      {"distance", 10},        {"unit", 3},
    {"to mark", 13},     {"to stone numbers", 10}, {"to easting", 12},
    {"to northing", 12}, {"to coordinate type", 1}, {"survey class", 1},
    {"line code", 2},    {"value code", 2},        {"CP number", 12},
    {"remark", 12},
};
constexpr VarloField kVarloLotColumns[] = {
    {"UPI", 16}, {"label point easting", 12}, {"label point northing", 12}, {"area", 16}, {"unit", 3}};
// The readers of line records take the stations, marks and stone numbers
// as the first word of their columns.
constexpr VarloField kVarloNcpColumns[] = {
    {"from station", 10, true}, {"from mark", 10, true}, {"from stone numbers", 10, true},
    {"to station", 10, true},   {"to mark", 10, true},   {"to stone numbers", 10, true},
    {"bearing", 10},            {"distance", 10},        {"field book reference", 10},
    {"value code", 2},
};

// Null while no check lives; records are then composed just the same and their faults go untold.
// It is a plain global without locking, so checks and writers belong on one thread.
VarloColumnCheck* g_varloColumnCheck = nullptr;

}  // namespace

// The tables only view the arrays above, which last as long as the program, so a fault may keep
// bare pointers to its table and field.
const VarloRecordTable kVarloJobTable{".job", "job record", kVarloJobColumns};
const VarloRecordTable kVarloBklTable{".bkl", "field book record", kVarloBklColumns};
const VarloRecordTable kVarloBdyTable{".bdy", "boundary record", kVarloBdyColumns};
const VarloRecordTable kVarloLotTable{".lot", "lot record", kVarloLotColumns};
const VarloRecordTable kVarloNcpTable{".ncp", "line record", kVarloNcpColumns};

size_t VarloRecordTable::Width() const {
    size_t width = 0;
    for (const VarloField& field : fields) width += field.width;
    return width;
}

// A new table must be added to this array by hand, or the checks that go through all tables will
// miss it.
std::span<const VarloRecordTable* const> VarloRecordTables() {
    static const VarloRecordTable* const kTables[] = {&kVarloJobTable, &kVarloBklTable,
                                                      &kVarloBdyTable, &kVarloLotTable,
                                                      &kVarloNcpTable};
    return kTables;
}

// The match is exact, case included.
const VarloField& FieldOf(const VarloRecordTable& table, const char* name) {
    for (const VarloField& field : table.fields)
        if (std::strcmp(field.name, name) == 0) return field;
    throw std::out_of_range(name);
}

std::string DescribeColumnFault(const VarloColumnFault& fault, const char* file) {
    // Must come first: a fault from TakeText has no table or field, and the lines below would
    // follow null pointers.
    if (!fault.text.empty()) return fault.text;
    const std::string record = fault.record.empty() ? std::string() : " (" + fault.record + ")";
    if (fault.blankInside)
        return Format("The %s's %s \"%s\"%s holds a blank; the %s file's reader takes its column "
                      "up to the first blank !",
                      fault.table->record, fault.field->name, fault.value.c_str(), record.c_str(),
                      file ? file : fault.table->file);
    return Format("The %s's %s \"%s\"%s has %d characters; its column in the %s file holds %d !",
                  fault.table->record, fault.field->name, fault.value.c_str(), record.c_str(),
                  static_cast<int>(fault.value.size()), file ? file : fault.table->file,
                  static_cast<int>(fault.field->width));
}

std::string ComposeVarloRecord(const VarloRecordTable& table, const std::vector<std::string>& values) {
    std::string record;
    record.reserve(table.Width() + 2);
    for (size_t i = 0; i < table.fields.size(); ++i) {
        const VarloField& field = table.fields[i];
        // Values missing at the end become blank columns, and values beyond the last field are
        // ignored.
        const std::string& value = i < values.size() ? values[i] : std::string();
        record += value;
        if (value.size() < field.width) {
            // A field book number of "K12" in its column of 8 gets 5 blanks; an empty value gets
            // all 8.
            record.append(field.width - value.size(), ' ');
        } else if (value.size() > field.width && g_varloColumnCheck) {
            g_varloColumnCheck->Take({&table, &field, value});
        }
        // One pass over the few bytes of the value: find_first_of would
        // look each character up in the set of blanks, a call per character.
        if (field.oneWord && g_varloColumnCheck &&
            std::any_of(value.begin(), value.end(), [](char c) { return c == ' ' || c == '\t'; })) {
            VarloColumnFault fault{&table, &field, value};
            fault.blankInside = true;
            g_varloColumnCheck->Take(fault);
        }
    }
    // The name was this record's only.
    if (g_varloColumnCheck) g_varloColumnCheck->NameRecord(nullptr);
    // The name is dropped even when the record had no fault; otherwise a fault in a later unnamed
    // record would be told under this one's name.
    return record;
}

// Remembers the check that was in force before this one takes over.
VarloColumnCheck::VarloColumnCheck() : m_outer(g_varloColumnCheck) { g_varloColumnCheck = this; }

// Puts the outer check back, which is right only if checks end in the reverse order of their
// making, as local variables do.
VarloColumnCheck::~VarloColumnCheck() { g_varloColumnCheck = m_outer; }

void VarloColumnCheck::Take(const VarloColumnFault& fault) {
    // Later faults are ignored, so the name function runs at most once in the life of a check.
    if (m_first) return;
    m_first = fault;
    m_first->record = m_name ? m_name() : std::string();
}

// The text must not be empty, since it is what tells DescribeColumnFault to leave the null table
// and field alone.
void VarloColumnCheck::TakeText(const std::string& value, const std::string& text) {
    VarloColumnFault fault;
    fault.value = value;
    fault.text = text;
    Take(fault);
}

VarloColumnCheck* VarloColumnCheck::InForce() { return g_varloColumnCheck; }

std::string TypedFieldFault(const VarloRecordTable& table, const char* name,
                            const std::string& text) {
    const VarloField& field = FieldOf(table, name);
    // A text that exactly fills the field fits: 18 characters pass for a survey file number, 19 do
    // not.
    if (text.size() <= field.width) return {};
    return Format("The %s \"%s\" has %d characters; the %s file holds %d !", field.name,
                  text.c_str(), static_cast<int>(text.size()), table.file,
                  static_cast<int>(field.width));
}

std::string SurveyFileNumberFault(const std::string& reference) {
    const SurveyFileNumbers numbers = SplitSurveyFileNumber(reference);
    // The numbers are measured one by one, so the whole reference may be longer than 18
    // characters. An empty number passes, and when both are too long the first is told. The .job
    // table serves for .bkl too, as both give this field 18.
    for (const std::string* number : {&numbers.first, &numbers.second}) {
        std::string fault = TypedFieldFault(kVarloJobTable, "survey file number", *number);
        if (!fault.empty()) return fault;
    }
    return {};
}
