#pragma once
// What "Set UPI Code" (Multiple UPI) does, without the window: the code
// list, the state, district and town boxes, the three lot lists, the check
// of the code and the Save and Reset All steps, which change the job's lots
// at once. A lot's UPI text is its extra text; the lot file writers put it
// before the lot number when it is nine characters long.

#include <cstdint>
#include <string>
#include <vector>

class JobInfo;
class MapObj;

// One entry of a lot list: the text shown and the lot it stands for. The
// lot is kept beside the text, since an entry of "UPI List" whose UPI text
// is not nine characters long does not show its lot number where the
// moves would read it.
struct UpiLotEntry {
    std::string m_text;
    int32_t m_lot = 0;
};

// A drop-down combo box: its rows, the selected row (-1 none) and the text
// of its edit field.
struct UpiCodeBox {
    std::vector<std::string> m_rows;
    int m_selected = -1;
    std::string m_edit;

    // The selected row's text, else the typed text.
    const std::string& Text() const { return m_selected >= 0 ? m_rows[m_selected] : m_edit; }
    void Clear() { *this = UpiCodeBox(); }
};

// The control that a step's message hands the focus to.
enum UpiFocus : int { kUpiFocusNone = 0, kUpiFocusState, kUpiFocusDistrict };

// The town kinds of the kind buttons.
enum UpiTownKind : int { kUpiNoKind = -1, kUpiBandar = 0, kUpiMukim = 1, kUpiPekan = 2 };

class UpiForm {
public:
    // The code list of the install folder is read from `codeListPath`.
    UpiForm(MapObj& store, const JobInfo& job, std::string codeListPath);

    // The three steps run when the dialog opens, in this order.
    void Open();

    // Reads the code list: every chunk of at most 99 characters of a line
    // becomes an entry, trimmed, empty ones too. A list that cannot be
    // opened is told of and leaves the list empty.
    void ReadCodeList();
    // The 12 state rows, then the job's state, district, town, section and
    // town kind preselected.
    void FillStates();
    // Every lot into "UPI List" (UPI text and number) or "Lot Number"; the
    // selection list emptied.
    void FillLotLists();
    // Mode 1 fills the district box of the chosen state, mode 0 the town box
    // of the chosen district with the towns of `kind`.
    enum FillMode : int { kFillTowns = 0, kFillDistricts = 1 };
    void FillCodeLists(int mode, int kind);
    // Reads the code from the boxes into the members: true when complete,
    // false after a message.
    bool CheckSection();

    // "&Save": the code given to every lot of the selection list, then the
    // lists rebuilt. False when the check refused the code.
    bool Save();
    // "&Reset All": every lot of "UPI List" loses its UPI text.
    void ResetAll();

    // "--->" and "<---" move the given rows of "UPI List" and "Lot
    // Number"; "==>" and "<==" move all of them.
    void MoveUpis(const std::vector<int>& rows);
    void MoveAllUpis();
    void MoveLots(const std::vector<int>& rows);
    void MoveAllLots();

    // The user's choices in the boxes.
    void ChooseState(int row);
    void ChooseDistrict(int row);
    void ChooseTown(int row);
    // Typing into a box leaves no row selected.
    void TypeState(const std::string& text);
    void TypeDistrict(const std::string& text);
    void TypeTown(const std::string& text);
    void ClickKind(int kind);
    void SetSectionText(const std::string& text) { m_sectionText = text; }

    const UpiCodeBox& States() const { return m_states; }
    const UpiCodeBox& Districts() const { return m_districts; }
    const UpiCodeBox& Towns() const { return m_towns; }
    const std::string& SectionText() const { return m_sectionText; }
    int KindButton() const { return m_kindButton; }
    const std::vector<UpiLotEntry>& UpiList() const { return m_upiList; }
    const std::vector<UpiLotEntry>& LotNumbers() const { return m_lotNumbers; }
    const std::vector<UpiLotEntry>& Selection() const { return m_selection; }
    const std::vector<std::string>& CodeList() const { return m_codeList; }
    // The focus a message asked for, forgotten once taken.
    UpiFocus TakeFocus();

    // What the check read.
    int16_t StateCode() const { return m_stateCode; }
    int16_t DistrictCode() const { return m_districtCode; }
    int16_t TownCode() const { return m_townCode; }
    const std::string& Section() const { return m_section; }
    // The nine-character code of the checked values.
    std::string Code() const;

private:
    void MoveRows(std::vector<UpiLotEntry>& from, const std::vector<int>& rows, bool fromUpis);

    MapObj& m_store;
    const JobInfo& m_job;
    std::string m_codeListPath;

    int16_t m_stateCode = 0;
    int16_t m_districtCode = 0;
    int16_t m_townCode = 0;
    std::string m_section;
    std::vector<std::string> m_codeList;
    int m_townKind = kUpiMukim;
    std::string m_lastStateName;
    std::string m_lastDistrictName;

    UpiCodeBox m_states;
    UpiCodeBox m_districts;
    UpiCodeBox m_towns;
    std::string m_sectionText;
    int m_kindButton = kUpiNoKind;
    std::vector<UpiLotEntry> m_upiList;
    std::vector<UpiLotEntry> m_lotNumbers;
    std::vector<UpiLotEntry> m_selection;
    UpiFocus m_focus = kUpiFocusNone;
};
