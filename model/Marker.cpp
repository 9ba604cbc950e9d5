#include "model/Marker.h"

#include <algorithm>
#include <array>
#include <vector>

#include "model/LineFieldBook.h"
#include "model/Workspace.h"
#include "platform/Archive.h"
#include "platform/Format.h"

IMPLEMENT_SERIAL(Marker, CObject, 1)
IMPLEMENT_SERIAL(MarkerNumber, Marker, 1)

namespace {

// A number trimmed where it is kept: a change of the job only when the
// trimming changed it.
void TrimSaved(Saved<std::string>& number) {
    std::string trimmed = number;
    TrimBlanks(trimmed);
    number = trimmed;
}

// The code sets, named by the region mode that parses with them.
enum MarkSet : uint8_t {
    kSetDefault = 23,
    kSet22 = 22,
    kSet21 = 21,
};

// One text a parser recognises: its set, its place in that set's order of
// tests, and how many leading characters are compared.
struct Recognised {
    uint8_t set;
    uint8_t test;
    const char* text;
    uint8_t compared;
};

// One mark code of any set. A null text means the code is outside that
// operation's table (empty text, answer 0); an empty text still counts.
struct MarkRow {
    uint8_t code;
    const char* abbreviation;
    const char* shortText;    // GetAbbreviationString
    const char* reportLabel;  // LegacyCodeText
    std::array<Recognised, 3> recognised;  // unused entries have a null text
};

// The default set, short for the table below.
constexpr uint8_t D = kSetDefault;

// The three code sets in one table. Longer texts are tested before shorter
// ones with the same beginning ("BKB FILL" before "BKB", "TTPB" before
// "TT"), which the test positions give.
constexpr MarkRow kMarks[] = {
    // Default set.
    {1, "BKB", "BKB", nullptr, {{{D, 12, "BKB", 3}}}},
    {2, "BKL", "BKL", nullptr, {{{D, 11, "BKL", 3}}}},
    {3, "pkB", "pkB", nullptr, {{{D, 18, "pkB", 3}}}},
    {4, "pkL", "pkL", nullptr, {{{D, 17, "pkL", 3}}}},
    {5, "PB", "PB", nullptr, {{{D, 16, "PB", 2}}}},
    {6, "PL", "PL", nullptr, {{{D, 15, "PL", 2}}}},
    {7, "PpBB", "PpBB", nullptr, {{{D, 20, "PpBB", 4}}}},
    {8, "PpBL", "PpBL", nullptr, {{{D, 19, "PpBL", 4}}}},
    {9, "PgKB", "PgKB", nullptr, {{{D, 24, "PgKB", 4}}}},
    {10, "PgKL", "PgKL", nullptr, {{{D, 23, "PgKL", 4}}}},
    {11, "TKB", "TKB", nullptr, {{{D, 22, "TKB", 3}}}},
    {12, "TKL", "TKL", nullptr, {{{D, 21, "TKL", 3}}}},
    {13, "BB", "BB", nullptr, {{{D, 14, "BB", 2}}}},
    {14, "BL", "BL", nullptr, {{{D, 13, "BL", 2}}}},
    {15, "PTU", "PTU", nullptr, {{{D, 8, "PTU", 3}}}},
    {16, "PgKK", "PgKK", nullptr, {{{D, 7, "PgKK", 4}}}},
    {17, "PTB", "PTB", nullptr, {{{D, 9, "PTB", 3}}}},
    {18, "PTL", "PTL", nullptr, {{{D, 10, "PTL", 3}}}},
    {19, "TAB", "TAB", nullptr, {{{D, 6, "TAB", 3}}}},
    {20, "TT", "TT", nullptr, {{{D, 5, "TT", 2}}}},
    {21, "TP", "TP", nullptr, {{{D, 25, "TP", 2}}}},
    {22, "TTPB", "TTPB", nullptr, {{{D, 3, "TTPB", 4}}}},
    {23, "TTPL", "TTPL", nullptr, {{{D, 4, "TTPL", 4}}}},
    {24, "TSA", "TSA", nullptr, {{{D, 34, "TSA", 3}}}},
    {25, "TSAA", "TSAA", nullptr, {{{D, 27, "TSAA", 4}}}},
    {26, "TSAB", "TSAB", nullptr, {{{D, 28, "TSAB", 4}}}},
    {27, "TSAC", "TSAC", nullptr, {{{D, 29, "TSAC", 4}}}},
    {28, "TSAD", "TSAD", nullptr, {{{D, 30, "TSAD", 4}}}},
    {29, "TSNA", "TSNA", nullptr, {{{D, 31, "TSNA", 4}}}},
    {30, "TSNB", "TSNB", nullptr, {{{D, 32, "TSNB", 4}}}},
    {31, "GPS", "GPS", nullptr, {{{D, 26, "GPS", 3}}}},
    {32, "TS", "TS", nullptr, {{{D, 35, "TS", 2}}}},
    // Set 21 ends with the default set's "PK" as its last test.
    {33, "Pk", "Pk", nullptr, {{{D, 38, "PK", 2}, {kSet21, 24, "PK", 2}}}},
    {34, "TADK", "TADK", nullptr, {{{D, 33, "TADK", 4}}}},
    {35, "Pkt", "Pkt", nullptr, {{{D, 2, "PKT", 3}}}},
    {36, "TAD", "TAD", nullptr, {{{D, 36, "TAD", 2}}}},
    {37, "T. Pencil", "T. Pencil", nullptr, {{{D, 37, "T. Pencil", 9}}}},
    {103, "BKB FILL", "BKB FILL", nullptr, {{{D, 1, "BKB FILL", 7}}}},
    // Set 22.
    {40, "OCM", "CM", nullptr, {{{kSet22, 1, "OCM", 3}}}},
    {41, "NCM", "CM", nullptr, {{{kSet22, 2, "NCM", 3}}}},
    {42, "OBP", "BP", nullptr, {{{kSet22, 3, "OBP", 3}}}},
    {43, "OSP", "SP", nullptr, {{{kSet22, 4, "OSP", 3}}}},
    {44, "OIP", "IP", nullptr, {{{kSet22, 5, "OIP", 3}}}},
    {45, "NIP", "IP", nullptr, {{{kSet22, 6, "NIP", 3}}}},
    {46, "OPP", "", nullptr, {{{kSet22, 7, "OPP", 3}}}},
    {47, "NPP", "PP", nullptr, {{{kSet22, 8, "NPP", 3}}}},
    {48, "ON", "NAIL", nullptr, {{{kSet22, 9, "ON", 2}}}},
    {49, "NN", "N NAIL", nullptr, {{{kSet22, 10, "NN", 2}}}},
    {105, "NM", "NM", nullptr, {{{kSet22, 11, "NM", 2}}}},
    {106, "OCP", "", nullptr, {{{kSet22, 12, "OCP", 3}}}},
    {107, "NCP", "", nullptr, {{{kSet22, 13, "NCP", 3}}}},
    {108, "Pkt", "Pkt", nullptr, {{{kSet22, 14, "Pkt", 3}}}},
    // Set 21.
    {81, "PY", "PY", "", {{{kSet21, 1, "PY", 2}}}},
    {82, "SY", "SY", "", {{{kSet21, 2, "SY", 2}}}},
    {83, "TY", "TY", "", {{{kSet21, 3, "TY", 2}}}},
    {84, "DP", "DP", "DP", {{{kSet21, 4, "DP", 2}}}},
    {85, "NP", "NP", "NP", {{{kSet21, 5, "NP", 2}}}},
    {86, "OP", "OP", "OP", {{{kSet21, 9, "OP", 2}}}},
    {87, "OPO", "OPO", "OP", {{{kSet21, 8, "OPO", 3}}}},
    {88, "OPFR", "OPFR", "OPFR", {{{kSet21, 6, "OPFR", 4}}}},
    {89, "NSR", "NSR", "NS", {{{kSet21, 10, "NSF", 3}, {kSet21, 11, "NSR", 3}}}},
    {90, "IRON", "IRON", "I.S.", {{{kSet21, 12, "IRON", 4}}}},
    {91, "IS", nullptr, nullptr, {{{kSet21, 13, "IS", 2}}}},
    {92, "POST", "POST", "Post", {{{kSet21, 14, "POST", 4}}}},
    {93, "NAIL", "NAIL", "Nail", {{{kSet21, 15, "NAIL", 4}}}},
    {94, "NS", "NS", "NS", {{{kSet21, 16, "NS", 2}}}},
    {95, "OS", "OS", "OS", {{{kSet21, 20, "OS", 2}}}},
    {96, "OSGR", "OSGR", "OSGR", {{{kSet21, 17, "OSGR", 4}, {kSet21, 18, "OSF", 3}}}},
    {97, "pkt", "pkt", "pkt",
     {{{kSet21, 21, "PKT", 3}, {kSet21, 22, "pkt", 3}, {kSet21, 23, "PICKET", 6}}}},
    {98, "OSO", "OSO", "OS", {{{kSet21, 19, "OSO", 3}}}},
    {99, "OPGR", "OPGR", "OPGR", {{{kSet21, 7, "OPGR", 4}}}},
};

// Row of each code, null for codes of no set.
const std::array<const MarkRow*, 256>& RowsByCode() {
    static const std::array<const MarkRow*, 256> rows = [] {
        std::array<const MarkRow*, 256> out{};
        for (const MarkRow& row : kMarks) out[row.code] = &row;
        return out;
    }();
    return rows;
}

struct ParseEntry {
    uint8_t test;
    const char* text;
    uint8_t compared;
    uint8_t code;
};

// The recognised texts of one set in the order its parser tests them.
std::vector<ParseEntry> BuildParseOrder(uint8_t set) {
    std::vector<ParseEntry> out;
    for (const MarkRow& row : kMarks)
        for (const Recognised& r : row.recognised)
            if (r.text && r.set == set) out.push_back({r.test, r.text, r.compared, row.code});
    std::sort(out.begin(), out.end(),
              [](const ParseEntry& a, const ParseEntry& b) { return a.test < b.test; });
    return out;
}

const std::vector<ParseEntry>& ParseOrder(int16_t regionMode) {
    static const std::vector<ParseEntry> set21 = BuildParseOrder(kSet21);
    static const std::vector<ParseEntry> set22 = BuildParseOrder(kSet22);
    static const std::vector<ParseEntry> setDefault = BuildParseOrder(kSetDefault);
    switch (regionMode) {
        case kRegion21: return set21;
        case kRegion22: return set22;
        default: return setDefault;
    }
}

// ASCII letters only: bytes above 0x7F compare exactly, whatever the locale.
char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The first `count` characters of both texts are equal when folded; a text
// shorter than that does not match.
bool LeadingEqual(std::string_view text, const char* entry, size_t count) {
    if (text.size() < count) return false;
    for (size_t i = 0; i < count; ++i)
        if (FoldAscii(text[i]) != FoldAscii(entry[i])) return false;
    return true;
}

int16_t Answer(const char* text, std::string& out) {
    if (!text) {
        out.clear();
        return 0;
    }
    out = text;
    return 1;
}

}  // namespace

Marker::Marker(std::string_view text) { SetFromText(text); }

void Marker::Serialize(Archive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteByte(m_code);
        return;
    }
    m_code = ar.ReadByte();
    const Workspace& ws = theWorkspace();
    if (ws.GetVersionRead() == 28 && ws.GetRegionMode() == kRegion21 && m_code >= 40)
        m_code = static_cast<uint8_t>(m_code + 40);
}

std::string Marker::GetUpperNumber() { return {}; }
std::string Marker::GetLowerNumber() { return {}; }
int16_t Marker::SetNumbers(const std::string&, const std::string&) { return 0; }

int16_t Marker::GetNumbers(std::string& upper, std::string& lower) const {
    upper.clear();
    lower.clear();
    return 0;
}

int16_t Marker::GetNumberText(std::string& out) {
    out.clear();
    return 0;
}

void Marker::SetFromText(std::string_view text) {
    m_code = kNoMarkType;
    if (text.empty()) return;
    for (const ParseEntry& entry : ParseOrder(theWorkspace().GetRegionMode())) {
        if (LeadingEqual(text, entry.text, entry.compared)) {
            m_code = entry.code;
            return;
        }
    }
}

int16_t Marker::GetAbbreviation(uint8_t code, std::string& out) {
    const MarkRow* row = RowsByCode()[code];
    return Answer(row ? row->abbreviation : nullptr, out);
}

int16_t Marker::GetAbbreviationString(std::string& out) const {
    const MarkRow* row = RowsByCode()[m_code];
    return Answer(row ? row->shortText : nullptr, out);
}

int16_t Marker::LegacyCodeText(std::string& out) const {
    const MarkRow* row = RowsByCode()[m_code];
    return Answer(row ? row->reportLabel : nullptr, out);
}

MarkerNumber::MarkerNumber(std::string_view text, const std::string& upper,
                           const std::string& lower)
    : Marker(text), m_upper(upper), m_lower(lower) {}

void MarkerNumber::Serialize(Archive& ar) {
    Marker::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteString(m_upper);
        ar.WriteString(m_lower);
        return;
    }
    if (theWorkspace().GetVersionRead() >= 29) {
        m_upper = ar.ReadString();
        m_lower = ar.ReadString();
        return;
    }
    // Older files kept the numbers as unsigned words; 0 meant none.
    const uint16_t upper = ar.ReadWord();
    const uint16_t lower = ar.ReadWord();
    m_upper = upper ? Format("%u", static_cast<unsigned>(upper)) : std::string();
    m_lower = lower ? Format("%u", static_cast<unsigned>(lower)) : std::string();
}

std::string MarkerNumber::GetUpperNumber() {
    TrimSaved(m_upper);
    return m_upper;
}

std::string MarkerNumber::GetLowerNumber() {
    TrimSaved(m_lower);
    return m_lower;
}

int16_t MarkerNumber::SetNumbers(const std::string& upper, const std::string& lower) {
    m_upper = upper;
    m_lower = lower;
    return 1;
}

int16_t MarkerNumber::GetNumbers(std::string& upper, std::string& lower) const {
    upper = m_upper;
    lower = m_lower;
    return 1;
}

int16_t MarkerNumber::GetNumberText(std::string& out) {
    TrimSaved(m_upper);
    TrimSaved(m_lower);
    if (m_upper.empty() && m_lower.empty()) {
        out.clear();
        return 0;
    }
    out = m_upper + "/" + m_lower;
    return 1;
}
