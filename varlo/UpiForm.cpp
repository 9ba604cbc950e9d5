/*
 * Holds the state behind the form that gives lots their UPI code. Open reads the code list and
 * fills the state, district and town boxes and the lot lists; each choice refills the box below it
 * through FillCodeLists, which matches code-list records by their leading digits. Lots move from
 * the list with codes or the list without into a common selection, and Save checks the boxes,
 * builds the nine-character code and stores it in the selected lots. The store is the only lasting
 * record: the lists are rebuilt from it after every change. Messages go to the user at once, while
 * a wish to move the focus waits until TakeFocus fetches it.
 */
#include "varlo/UpiForm.h"

#include "varlo/VarloColumns.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <unordered_set>
#include <utility>

#include "compute/Lot.h"
#include "compute/RouteText.h"
#include "entry/GridEntry.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "platform/Format.h"
#include "platform/Services.h"
#include "platform/UserText.h"
#include "varlo/VarloColumns.h"

namespace {

// The rows of the state box, in the order the surveyor knows them.
const char* const kUpiStateRows[] = {
    "01 Johor", "02 Kedah",      "03 Kelantan",   "04 Melaka",      "05 Negeri Sembilan",
    "06 Pahang", "08 Perak",     "09 Perlis",     "07 Pulau Pinang", "10 Selangor",
    "11 Terengganu", "14 Wilayah Persekutuan"};

constexpr size_t kCodeListChunk = 99;
// Two digits each for state, district and town and three characters of section, as Code() puts
// them together.
constexpr size_t kUpiCodeLength = 9;

void UpiMessage(const std::string& text, const std::string& caption) {
    Messages().MessageBox(text, caption, MsgButtons::Ok, MsgIcon::None);
}

// Sorted boxes order their entries as text, capitals and small letters
// alike ("10" before "9").
bool UpiTextLess(const std::string& a, const std::string& b) {
    return ToUpperAscii(a) < ToUpperAscii(b);
}

void SortUpiRows(std::vector<std::string>& rows) { std::stable_sort(rows.begin(), rows.end(), UpiTextLess); }

void SortUpiEntries(std::vector<UpiLotEntry>& entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const UpiLotEntry& a, const UpiLotEntry& b) { return UpiTextLess(a.m_text, b.m_text); });
}

// The name field after the `index`-th "|" of a code-list record, ended by
// the next "|": a name with no "|" after it reads as empty.
std::string UpiNameField(const std::string& record, int index) {
    // In "x|a|b|" index 1 gives "a" and index 2 gives "b". Too few bars give an empty name, never
    // an error.
    size_t start = 0;
    for (int i = 0; i < index; ++i) {
        const size_t bar = record.find('|', start);
        if (bar == std::string::npos) return {};
        start = bar + 1;
    }
    const size_t end = record.find('|', start);
    return end == std::string::npos ? std::string() : record.substr(start, end - start);
}

// Town codes as text: 40 to 69 bandar, below 40 mukim, 70 and above pekan.
bool UpiTownOfKind(const std::string& code, int kind) {
    // The codes are compared as text, which orders them as numbers only because they have two
    // digits. An empty code sorts before "40" and so counts as mukim.
    switch (kind) {
    case kUpiBandar:
        return code >= "40" && code <= "69";
    case kUpiMukim:
        return code < "40";
    case kUpiPekan:
        return code >= "70";
    default:
        return false;
    }
}

// The first row that begins with `prefix`, capitals and small letters alike.
int FindUpiRowByPrefix(const std::vector<std::string>& rows, const std::string& prefix) {
    const std::string wanted = ToUpperAscii(prefix);
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].size() >= wanted.size() && ToUpperAscii(rows[i]).compare(0, wanted.size(), wanted) == 0)
            return static_cast<int>(i);
    return -1;
}

// The number a district or town text gives: of the text when it is one
// character long, else of its first two characters.
int16_t UpiCodeOfText(const std::string& text) {
    // "01 Johor" gives 1 and "7" gives 7. Text that does not begin with a number gives 0, as atoi
    // does.
    return static_cast<int16_t>(std::atoi(text.substr(0, text.size() == 1 ? 1 : 2).c_str()));
}

// "%02d NAME" of a stored code and name, as the rows begin.
std::string UpiRowPrefix(int code, const std::string& name) { return Format("%02d ", code) + name; }

// Selects the row that begins with the stored code and name, else types it.
void PreselectUpiRow(UpiCodeBox& box, int code, const std::string& name) {
    // Code 1 and name "Johor" look for a row beginning "01 Johor". Since only the beginning has to
    // match, a row with a longer name is taken too, and its full text then stands in the box.
    const std::string text = UpiRowPrefix(code, name);
    box.m_selected = FindUpiRowByPrefix(box.m_rows, text);
    box.m_edit = box.m_selected >= 0 ? box.m_rows[box.m_selected] : text;
}

void SelectUpiRow(UpiCodeBox& box, int row) {
    // A row outside the list leaves both the selection and the text as they were.
    if (row < 0 || row >= static_cast<int>(box.m_rows.size())) return;
    box.m_selected = row;
    box.m_edit = box.m_rows[row];
}

}  // namespace

UpiForm::UpiForm(MapObj& store, const JobInfo& job, std::string codeListPath)
    : m_store(store), m_job(job), m_codeListPath(std::move(codeListPath)) {}

void UpiForm::Open() {
    // The code list has to be read first, because filling the states also fills the districts and
    // towns from it.
    ReadCodeList();
    FillStates();
    FillLotLists();
}

void UpiForm::ReadCodeList() {
    m_codeList.clear();
    // Read only: the install folder may not be written, and the list is
    // only read here.
    std::string text;
    // The form still opens without the list: the states are built in, but the district and town
    // boxes get no rows and show the job's values as typed text.
    if (!ReadUserTextFile(m_codeListPath, text)) {
        UpiMessage(m_codeListPath + " Not Found !\nPlease copy the file !", "Error");
        return;
    }
    // Lines are read in chunks of at most 99 characters, a line end ("\r\n"
    // read as "\n") ending a chunk; each chunk is an entry.
    std::string chunk;
    // A line of 150 characters becomes two entries, of 99 and 51. After a line of exactly 99 the
    // line end makes an entry of its own, which is shorter than any key and so matches nothing.
    for (size_t at = 0; at < text.size(); ++at) {
        char c = text[at];
        if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') c = text[++at];
        chunk += c;
        if (c == '\n' || chunk.size() == kCodeListChunk) {
            m_codeList.push_back(TrimmedText(chunk));
            chunk.clear();
        }
    }
    if (!chunk.empty()) m_codeList.push_back(TrimmedText(chunk));
}

void UpiForm::FillStates() {
    m_states.Clear();
    m_districts.Clear();
    m_towns.Clear();
    for (const char* row : kUpiStateRows) m_states.m_rows.emplace_back(row);
    m_stateCode = m_job.GetStateCode();
    const int state = FindUpiRowByPrefix(m_states.m_rows, UpiRowPrefix(m_stateCode, m_job.GetStateName()));
    SelectUpiRow(m_states, state >= 0 ? state : 0);

    // FillCodeLists returns early when the name is the remembered one, so the name is emptied to
    // force a fill. The job's own name is remembered afterwards.
    m_lastStateName.clear();
    FillCodeLists(kFillDistricts, 0);
    m_lastStateName = m_job.GetStateName();
    PreselectUpiRow(m_districts, m_job.GetDistrictCode(), m_job.GetDistrict());

    m_lastDistrictName.clear();
    // Towns are listed only under a selected district row, so the district has to be preselected
    // first. When the job's district is not in the list, the town box stays without rows and the
    // job's town is typed in.
    FillCodeLists(kFillTowns, m_job.GetAreaType());
    m_lastDistrictName = m_job.GetDistrict();
    PreselectUpiRow(m_towns, m_job.GetMukimCode(), m_job.GetMukim());

    m_sectionText = m_job.GetSection();
    const int kind = m_job.GetAreaType();
    m_kindButton = kind >= kUpiBandar && kind <= kUpiPekan ? kind : kUpiNoKind;
}

void UpiForm::FillLotLists() {
    m_upiList.clear();
    m_lotNumbers.clear();
    m_selection.clear();
    // The store decides the list: a lot with a code goes to the UPI list, one without to the plain
    // list. As the selection is emptied too, lots waiting there return to the list they belong to.
    // The number is kept beside the text because the text changes and is sorted as letters.
    for (const auto& [number, lot] : m_store.GetLots()) {
        const std::string text = Format("%ld", static_cast<long>(number));
        if (!lot->GetExtraText().empty())
            m_upiList.push_back({lot->GetExtraText() + text, number});
        else
            m_lotNumbers.push_back({text, number});
    }
    SortUpiEntries(m_upiList);
    SortUpiEntries(m_lotNumbers);
}

void UpiForm::FillCodeLists(int mode, int kind) {
    if (m_states.m_selected < 0) {
        UpiMessage("Which State??", "QUESTION");
        m_focus = kUpiFocusState;
        return;
    }
    // Rows have the form "01 Johor": two characters of code, a blank, then the name from the
    // fourth character on.
    const std::string& stateRow = m_states.m_rows[m_states.m_selected];
    const std::string stateCode = stateRow.substr(0, 2);
    std::string key;
    UpiCodeBox* box = nullptr;
    if (mode == kFillDistricts) {
        const std::string name = stateRow.size() > 3 ? stateRow.substr(3) : std::string();
        // Choosing the same state again keeps the rows and the selection of the district box.
        // ChooseDistrict relies on the same test for the towns.
        if (name == m_lastStateName) return;
        m_lastStateName = name;
        box = &m_districts;
        key = stateCode;
    } else {
        if (m_districts.m_selected < 0) return;
        const std::string& districtRow = m_districts.m_rows[m_districts.m_selected];
        if (districtRow.empty()) {
            UpiMessage("Which District??", "QUESTION");
            m_focus = kUpiFocusDistrict;
            return;
        }
        const std::string name = districtRow.size() > 3 ? districtRow.substr(3) : std::string();
        if (name == m_lastDistrictName) return;
        m_lastDistrictName = name;
        box = &m_towns;
        // State "01" and district "02" give the key "0102", so towns match on four leading
        // characters where districts match on two.
        key = stateCode + districtRow.substr(0, 2);
    }
    box->Clear();
    std::unordered_set<std::string> seen;
    for (const std::string& record : m_codeList) {
        if (record.size() < key.size() || record.compare(0, key.size(), key) != 0) continue;
        std::string row;
        if (mode == kFillDistricts) {
            row = record.substr(2, 2) + " " + UpiNameField(record, 2);
        } else {
            const std::string code = record.substr(std::min<size_t>(4, record.size()), 2);
            if (!UpiTownOfKind(code, kind)) continue;
            row = code + " " + UpiNameField(record, 3);
        }
        // Many records share one district, so rows are taken once, capitals and small letters
        // alike, in the spelling met first.
        if (seen.insert(ToUpperAscii(row)).second) box->m_rows.push_back(std::move(row));
    }
    SortUpiRows(box->m_rows);
}

bool UpiForm::CheckSection() {
    // The state has to be a selected row, while district and town are taken as text and may be
    // typed. The codes are stored as the checks go along, so a later refusal leaves the earlier
    // ones already changed.
    if (m_states.m_selected < 0) {
        UpiMessage("Which State !", "Warning");
        return false;
    }
    m_stateCode = UpiCodeOfText(ToUpperAscii(m_states.m_rows[m_states.m_selected]).substr(0, 2));
    const std::string& district = m_districts.Text();
    if (district.empty()) {
        UpiMessage("Which District !", "Warning");
        return false;
    }
    m_districtCode = UpiCodeOfText(district);
    const std::string& town = m_towns.Text();
    if (town.empty()) {
        UpiMessage("Which Town ?", "Warning");
        return false;
    }
    m_townCode = UpiCodeOfText(town);
    if (m_sectionText.empty()) {
        UpiMessage("Which Section !", "Warning");
        return false;
    }
    // Trimmed before it is counted, so blanks around a section do not make it invalid: " 0a1 "
    // becomes "0A1".
    m_section = TrimmedText(ToUpperAscii(m_sectionText));
    if (m_section.size() != 3) {
        UpiMessage("Invalid Section Code ! Must Be 3 Characters !", "");
        return false;
    }
    return true;
}

// State 1, district 2, town 3 and section "004" give "010203004". CheckSection has to run first,
// as it fills the four parts.
std::string UpiForm::Code() const {
    return Format("%02d%02d%02d%3s", m_stateCode, m_districtCode, m_townCode, m_section.c_str());
}

bool UpiForm::Save() {
    if (!CheckSection()) return false;
    const std::string code = Code();
    // A code of other than nine characters, or a UPI longer than its
    // column, would not reach the submission files as shown.
    for (const UpiLotEntry& entry : m_selection) {
        const std::string upi = Format("%s%ld", code.c_str(), static_cast<long>(entry.m_lot));
        std::string fault = TypedFieldFault(kVarloBdyTable, "UPI", upi);
        if (code.size() != kUpiCodeLength && fault.empty())
            fault = Format("The UPI code \"%s\" has %d characters where it has %d !", code.c_str(),
                           static_cast<int>(code.size()), static_cast<int>(kUpiCodeLength));
        if (!fault.empty()) {
            UpiMessage(fault, "Warning");
            return false;
        }
    }
    for (const UpiLotEntry& entry : m_selection)
        if (Lot* lot = m_store.FindLot(entry.m_lot)) lot->SetExtraText(code);
    FillLotLists();
    return true;
}

void UpiForm::ResetAll() {
    // Only lots still in the UPI list lose their code, not those already moved to the selection.
    // The lists are rebuilt after the loop, since rebuilding empties the very list being walked.
    for (const UpiLotEntry& entry : m_upiList)
        if (Lot* lot = m_store.FindLot(entry.m_lot)) lot->SetExtraText("");
    FillLotLists();
}

void UpiForm::MoveRows(std::vector<UpiLotEntry>& from, const std::vector<int>& rows, bool fromUpis) {
    // Rows are marked first and moved in one pass, so their numbers stay valid while entries leave
    // the list. Rows named twice or out of range do no harm, and the entries that stay keep their
    // order.
    std::vector<char> moving(from.size(), 0);
    for (int row : rows)
        if (row >= 0 && row < static_cast<int>(from.size())) moving[row] = 1;
    std::vector<UpiLotEntry> kept;
    for (size_t i = 0; i < from.size(); ++i) {
        if (!moving[i]) {
            kept.push_back(std::move(from[i]));
            continue;
        }
        // A UPI entry shows its lot number from the tenth character on.
        UpiLotEntry moved = std::move(from[i]);
        // "01020300457" becomes "57", the same form as an entry from the plain list, so the
        // selection sorts both alike. The lot itself is still known by m_lot.
        if (fromUpis) moved.m_text = moved.m_text.size() > kUpiCodeLength ? moved.m_text.substr(kUpiCodeLength) : "";
        m_selection.push_back(std::move(moved));
    }
    from = std::move(kept);
    SortUpiEntries(m_selection);
}

namespace {

std::vector<int> AllUpiRows(size_t count) {
    std::vector<int> rows(count);
    for (size_t i = 0; i < count; ++i) rows[i] = static_cast<int>(i);
    return rows;
}

}  // namespace

void UpiForm::MoveUpis(const std::vector<int>& rows) { MoveRows(m_upiList, rows, true); }
void UpiForm::MoveAllUpis() { MoveRows(m_upiList, AllUpiRows(m_upiList.size()), true); }
void UpiForm::MoveLots(const std::vector<int>& rows) { MoveRows(m_lotNumbers, rows, false); }
void UpiForm::MoveAllLots() { MoveRows(m_lotNumbers, AllUpiRows(m_lotNumbers.size()), false); }

void UpiForm::ChooseState(int row) {
    SelectUpiRow(m_states, row);
    FillCodeLists(kFillDistricts, 0);
}

void UpiForm::ChooseDistrict(int row) {
    SelectUpiRow(m_districts, row);
    // With no kind button on, the job's own town kind, as the dialog opened with.
    int kind = m_kindButton;
    // The job's area type stands in for the button, and mukim for an area type that is none of the
    // three, so the towns are always filled for a definite kind.
    if (kind == kUpiNoKind) {
        kind = m_job.GetAreaType();
        if (kind < kUpiBandar || kind > kUpiPekan) kind = kUpiMukim;
    }
    m_townKind = kind;
    FillCodeLists(kFillTowns, m_townKind);
}

void UpiForm::ChooseTown(int row) { SelectUpiRow(m_towns, row); }

namespace {

// Typing drops the selection even when the text equals a row. For the state this means that
// CheckSection refuses it until a row is chosen.
void TypeIntoUpiBox(UpiCodeBox& box, const std::string& text) {
    box.m_selected = -1;
    box.m_edit = text;
}

}  // namespace

void UpiForm::TypeState(const std::string& text) { TypeIntoUpiBox(m_states, text); }
void UpiForm::TypeDistrict(const std::string& text) { TypeIntoUpiBox(m_districts, text); }
void UpiForm::TypeTown(const std::string& text) { TypeIntoUpiBox(m_towns, text); }

void UpiForm::ClickKind(int kind) {
    m_kindButton = kind;
    // The district is the same but the kind is not, so the remembered name is emptied; otherwise
    // FillCodeLists would keep the towns of the old kind.
    m_lastDistrictName.clear();
    FillCodeLists(kFillTowns, kind);
}

// Hands out the wish once and resets it, so a second call gives kUpiFocusNone and the focus is not
// moved again.
UpiFocus UpiForm::TakeFocus() { return std::exchange(m_focus, kUpiFocusNone); }
