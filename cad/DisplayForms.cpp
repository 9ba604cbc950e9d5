/*
 * Keeps the values and acceptance rules of several small option dialogs apart from their widgets.
 * A form's value members are set first, Open turns them into box text and ticks, and Ok parses the
 * edited boxes and writes the values back. A form that can refuse returns false from Ok. The pen
 * form works on its table entry by entry instead: SelectRow picks one and Set stores the chosen
 * pen in it. The dialogs that run are reached through one pointer shared by the whole program,
 * which starts at a set that cancels.
 */
#include "cad/DisplayForms.h"

#include "model/TypedBoxes.h"
#include "model/LineFieldBook.h"
#include "model/Workspace.h"
#include "platform/Format.h"
#include "platform/Services.h"

namespace {

DisplayDialogs g_cancelling;
// Never null, since SetDisplayDialogs puts the cancelling set in place of a null, so
// TheDisplayDialogs dereferences it unchecked.
DisplayDialogs* g_dialogs = &g_cancelling;

// The pen list's name of a pen number.
const char* PenName(int16_t pen) {
    static const char* const kNames[] = {"NOT SET", "BLACK", "RED",    "GREEN",    "YELLOW",
                                         "BLUE",    "RED VIOLET ", "AQUA", "ORANGE", "WHITE",
                                         "MEGENTA", "CYAN",  "GREY"};
    constexpr int16_t kNamed = 13;
    // The range test keeps the index inside the array; pen 13 or -1 is listed as BLACK.
    return pen >= 0 && pen < kNamed ? kNames[pen] : "BLACK";
}

// Position is the colour index of the pen table, so reordering the names would relabel existing
// entries.
const char* const kPenColourNames[PenOptionForm::kColours] = {
    "BLACK",       "DARK RED",      "DARK GRREN", "DARK BLUE",   "DARK YELLOW", "DARK CYAN",
    "DARK MAGENTA", "LIGHT RED",    "LIGHT GREEN", "LIGHT BLUE", "LIGHT YELLOW", "LIGHT CYAN",
    "LIGHT MAGENTA", "GREY",        "SIRVER",     "LINNE",       "FUCHSIA",     "AGUA",
    "TEAL",        "PURPLE",        "OLIVE",      "MAROON",      "NAVY",        "WHITE"};

const char* const kSizeNames[PenOptionForm::kSizes] = {"<1.0", "2.0", "2.5", "3.0", "3.5",
                                                       "4.0",  "4.5", "5.0", ">5.0"};

}  // namespace

DisplayDialogs& TheDisplayDialogs() { return *g_dialogs; }

void SetDisplayDialogs(DisplayDialogs* dialogs) { g_dialogs = dialogs ? dialogs : &g_cancelling; }

// ---- Extent

void ExtentForm::Open() {
    // Same order as the fields in Ok; the two lists must change together.
    const double values[] = {m_left, m_bottom, m_right, m_top};
    for (size_t i = 0; i < m_edits.size(); ++i) m_edits[i] = Format("%.2lf", values[i]);
}

bool ExtentForm::Ok() {
    double* fields[] = {&m_left, &m_bottom, &m_right, &m_top};
    std::array<double, 4> values{};
    for (size_t i = 0; i < m_edits.size(); ++i) {
        // Starting from the current value is what lets an empty box keep it.
        values[i] = *fields[i];
        // Set before the read, so after a refusal it names the box that failed.
        m_refused = static_cast<int>(i);
        if (!m_edits[i].empty() && !ReadNumberBox(m_edits[i], values[i], kCoordinateKind)) return false;
    }
    // Stored only after all four boxes passed, so a bad last box leaves the first three fields
    // untouched.
    for (size_t i = 0; i < m_edits.size(); ++i) *fields[i] = values[i];
    return true;
}

// ---- Workspace (View Option)

namespace {
// Box position to flag index. The fourth flag has no box and is skipped, so box 3 stands for flag
// 4.
constexpr int kShownFlags[] = {kShowPoints, kShowLines, kShowTexts, kShowGeometry};
}

void ShowObjForm::Open() {
    for (size_t i = 0; i < m_boxes.size(); ++i) m_boxes[i] = m_flags[kShownFlags[i]] == 1;
}

void ShowObjForm::Ok() {
    // The fill below clears all ten flags, so the one without a box is carried across it.
    const uint8_t fourth = m_flags[kShowFourth];
    m_flags.fill(0);
    m_flags[kShowFourth] = fourth;
    for (size_t i = 0; i < m_boxes.size(); ++i)
        if (m_boxes[i]) m_flags[kShownFlags[i]] = 1;
}

// ---- Scale (214)

void TextScaleForm::Open() {
    m_edit = Format("%u", static_cast<unsigned>(m_scale));
    m_applyBox = m_applyScaling != 0;
}

bool TextScaleForm::Ok() {
    if (m_edit.empty()) return false;
    // The denominator is 16-bit: a larger one would wrap into another scale.
    constexpr int kLargest = 65535;
    constexpr int kMostDigits = 9999999;
    int value = 0;
    if (!ReadWholeNumberBox(m_edit, kMostDigits, value)) return false;
    // Checked before the cast to 16 bits: 70000 would otherwise be stored as 4464.
    if (value == 0 || value > kLargest) {
        Messages().Beep(kBeepDefault);
        return false;
    }
    m_applyScaling = m_applyBox ? 1 : 0;
    m_scale = static_cast<uint16_t>(value);
    return true;
}

// ---- Grid Size (200)

void GridSizeForm::Open() {
    // An interval switched off is held as -1, which is no length to show, so the box then offers
    // 1000.0.
    m_edit = m_interval > 0.0 ? Format("%.1lf", m_interval) : std::string("1000.0");
    m_on = true;
}

bool GridSizeForm::Ok() {
    if (m_edit.empty()) return false;
    double value = 0.0;
    if (!ReadLengthBox(m_edit, value)) return false;
    // The box must hold a valid length even when the grid is being switched off.
    m_interval = m_on ? value : -1.0;
    return true;
}

// ---- Pen Option (225)

std::vector<std::string> PenOptionForm::Rows() const {
    std::vector<std::string> rows;
    rows.reserve(kRows);
    // Size runs fastest, giving row = colour * kSizes + size; SelectRow undoes exactly this order.
    for (int colour = 0; colour < kColours; ++colour)
        for (int size = 0; size < kSizes; ++size)
            rows.push_back(Format("%-15s %-10s %-15s", kPenColourNames[colour], kSizeNames[size],
                                  PenName(m_table[colour][size])));
    return rows;
}

const std::vector<std::string>& PenOptionForm::PenChoices() {
    static const std::vector<std::string> kChoices = {
        "NOT SET", "BLACK",  "RED",    "GREEN",   "YELLOW", "BLUE", "RED VIOLET",
        "AQUA",    "ORANGE", "WHITE",  "MAGENTA", "CYAN",   "GREY"};
    return kChoices;
}

void PenOptionForm::SelectRow(int row) {
    if (row < 0 || row >= kRows) return;
    // Row 23 gives colour 23 / 9 = 2 and size 23 % 9 = 5.
    m_colour = row / kSizes;
    m_size = row % kSizes;
    m_colourBox = kPenColourNames[m_colour];
    m_sizeBox = kSizeNames[m_size];
    const int16_t pen = m_table[m_colour][m_size];
    // With -1 Set refuses until a pen is picked from the list.
    m_penChoice = pen >= 0 && pen < static_cast<int>(PenChoices().size()) ? pen : -1;
}

bool PenOptionForm::Set() {
    // Without a pen chosen the entry would take no pen number at all.
    if (m_colour < 0 || m_size < 0 || m_penChoice < 0) {
        Messages().Beep(kBeepDefault);
        return false;
    }
    m_table[m_colour][m_size] = static_cast<int16_t>(m_penChoice);
    return true;
}

void PenOptionForm::AllBlack() {
    // 1 is the position of BLACK in PenChoices, as 0 is that of NOT SET.
    for (auto& row : m_table) row.fill(1);
}

void PenOptionForm::AllNotSet() {
    for (auto& row : m_table) row.fill(0);
}

// ---- Export Lots Within This range (195)

bool LotRangeForm::Ok(Field& focus) {
    focus = Field::None;
    if (m_lots.empty()) {
        Messages().MessageBox("No Lot Defined !", "Warning", MsgButtons::Ok, MsgIcon::Warning);
        focus = Field::Lots;
        return false;
    }
    // Parsed only to accept or refuse the text; the list itself is dropped on return.
    std::vector<int32_t> lots;
    if (!ReadIdListBox(m_lots, false, lots)) {
        focus = Field::Lots;
        return false;
    }
    if (m_saveAs.empty()) {
        Messages().MessageBox("No File Name Defined !", "Warning", MsgButtons::Ok, MsgIcon::Warning);
        focus = Field::SaveAs;
        return false;
    }
    constexpr size_t kHeld = 99;
    // Only the workspace's copy is cut; m_saveAs keeps its full length.
    theWorkspace().SetLastOutputFile(m_saveAs.substr(0, kHeld));
    return true;
}
