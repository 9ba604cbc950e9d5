/*
 * Moves values between the label and table dialogs' edit boxes and the data they stand for. Open
 * fills the boxes from the stored values; OnOk checks them and returns Stay to keep the dialog
 * open or Ok to close it. The table form writes straight into the rows of the table it points to,
 * and its cells pass through a grid: Show copies them out and Read brings them back, so Read has
 * to run before OnOk for grid edits to count. The dialogs in use are found through one shared
 * pointer.
 */
#include "cad/LabelForms.h"

#include "drawing/DataSource.h"
#include "drawing/MapTable.h"
#include "model/Angle.h"
#include "model/BearingParser.h"
#include "model/Length.h"
#include "model/TokenReader.h"
#include "platform/Format.h"
#include "platform/Services.h"

namespace {

// Strips spaces and tabs at both ends and leaves inner ones. For " A1 " the first kept position is
// 1 and the last 2, so 2 characters are taken; a text of blanks alone gives an empty string.
std::string LabelTrimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

void LabelLotForm::Open() {
    edit = Format("%.1lf", step);
    // A direction outside the known steps shows as none.
    radio = direction >= kLotStepLeft && direction <= kLotStepUp ? direction : int16_t{kLotStepNone};
}

FormClose LabelLotForm::OnOk() {
    if (edit.empty()) return FormClose::Stay;
    double value = 0.0;
    if (!ReadLengthBox(edit, value)) return FormClose::Stay;
    step = value;
    // Choosing none leaves the stored direction as it was, while the step is still taken.
    if (radio != kLotStepNone) direction = radio;
    return FormClose::Ok;
}

void StoneNumberForm::Open() {
    upperEdit = upper;
    lowerEdit = lower;
    diameterEdit = Format("%d", static_cast<int>(diameter));
}

FormClose StoneNumberForm::OnOk() {
    const std::string u = LabelTrimmed(upperEdit), l = LabelTrimmed(lowerEdit);
    // Tested after trimming, so a name of blanks counts as empty. No field is written until every
    // box has passed.
    if (u.empty() || l.empty() || diameterEdit.empty()) return FormClose::Stay;
    int typed = 0;
    // The limit is the largest int16_t, so the cast below keeps the typed number.
    if (!ReadWholeNumberBox(diameterEdit, INT16_MAX, typed)) return FormClose::Stay;
    upper = u;
    lower = l;
    diameter = static_cast<int16_t>(typed);
    return FormClose::Ok;
}

void PolyLabelForm::Open() {
    heightEdit = Format("%.1lf", height);
    // A stored value beyond the list opens with nothing selected, and OnOk then leaves that value
    // alone.
    formatIndex = format < kPolyLabelFormats.size() ? format : -1;
    decimalsIndex = decimals < kPolyLabelDecimalChoices ? decimals : -1;
    // The list holds positions, not the roundings themselves; OnOk maps them back, so both
    // switches must change together.
    switch (rounding) {
    case 1: roundingIndex = 0; break;
    case 10: roundingIndex = 1; break;
    case 30: roundingIndex = 2; break;
    case 60: roundingIndex = 3; break;
    default: roundingIndex = -1; break;
    }
}

FormClose PolyLabelForm::OnOk() {
    // A list left without a selection keeps its value.
    if (formatIndex >= 0) format = static_cast<uint8_t>(formatIndex);
    if (decimalsIndex >= 0) decimals = static_cast<uint8_t>(decimalsIndex);
    switch (roundingIndex) {
    case 0: rounding = 1; break;
    case 1: rounding = 10; break;
    case 3: rounding = 60; break;
    default: rounding = 30; break;
    }
    if (heightEdit.empty()) return FormClose::Stay;
    double typed = 0.0;
    // Read into a local, so a refused text does not disturb the stored height.
    if (!ReadPositiveBox(heightEdit, typed, kSizeKind)) return FormClose::Stay;
    height = typed;
    return FormClose::Ok;
}

// The box order left, right, top, bottom is shared with OnOk. Any nonzero side is ticked, but OnOk
// writes it back as 1.
void GridTextForm::Open() { boxes = {sides.left != 0, sides.right != 0, sides.top != 0, sides.bottom != 0}; }

FormClose GridTextForm::OnOk() {
    sides.left = boxes[0] ? 1 : 0;
    sides.right = boxes[1] ? 1 : 0;
    sides.top = boxes[2] ? 1 : 0;
    sides.bottom = boxes[3] ? 1 : 0;
    return FormClose::Ok;
}

void TableSizeForm::Open() { edit = Format("%d", static_cast<int>(size)); }

FormClose TableSizeForm::OnOk() {
    // Starts from the current size, so an empty box keeps it; the test for a value above 0 below
    // then applies to that size too.
    int typed = size;
    if (!edit.empty() && !ReadWholeNumberBox(edit.substr(0, kEditLimit), INT16_MAX, typed)) return FormClose::Stay;
    if (!(typed > 0)) return FormClose::Stay;
    size = static_cast<int16_t>(typed);
    return FormClose::Ok;
}

namespace {

// Returns the pointer by reference so that SetLabelDialogs can assign through it.
LabelDialogs*& InstalledLabelDialogs() {
    static LabelDialogs* installed = nullptr;
    return installed;
}

}  // namespace

// Without an installed set this falls back to a plain LabelDialogs, so callers need no null test.
// Passing null to SetLabelDialogs brings the fallback back.
LabelDialogs& TheLabelDialogs() {
    static LabelDialogs none;
    return InstalledLabelDialogs() ? *InstalledLabelDialogs() : none;
}

// Only the pointer is kept and nothing here deletes it, so the dialogs must outlive their
// installation.
void SetLabelDialogs(LabelDialogs* dialogs) { InstalledLabelDialogs() = dialogs; }

namespace {

// Annotation codes of a table row's distance.
constexpr uint8_t kTableKiAnnotation = 1;
constexpr uint8_t kTablePlainAnnotation = 10;
// Bearings are typed packed (ddd.mmss) and kept to the second.
constexpr uint8_t kTablePackedUnit = 3;
constexpr uint8_t kTableBearingRounding = 1;
constexpr uint8_t kTableMetres = 0;

// Accepts exactly two letters in either case; blanks around them fail the size test, so the caller
// trims first.
bool TableKiText(const std::string& text) {
    return text.size() == 2 && (text[0] == 'K' || text[0] == 'k') && (text[1] == 'I' || text[1] == 'i');
}

}  // namespace

void TableDataForm::Open() {
    cells.clear();
    warning.clear();
    if (!table) return;
    // Each row adds one cell, even when it has no bearing or distance, because OnOk pairs cell i
    // with row i. The missing part stays blank.
    for (const auto& row : table->GetRows()) {
        TableDataRow cell;
        double value = 0.0;
        if (Angle* bearing = row->GetBearing()) {
            bearing->GetValueInto(value);
            // Four decimals hold the minutes and seconds of the packed form: 45 degrees 30 minutes
            // 20 seconds reads 45.3020.
            cell.bearing = Format("%8.4lf", value);
        }
        if (Length* distance = row->GetDistance()) {
            distance->GetValueInto(value);
            cell.distance = Format("%10.3lf", value);
            if (distance->GetAnnotation() == kTableKiAnnotation) cell.type = "KI";
        }
        cells.push_back(cell);
    }
}

FormClose TableDataForm::OnOk() {
    warning.clear();
    if (!table) return FormClose::Ok;
    const auto& rows = table->GetRows();
    // Stops at the shorter of the two, so a row count that differs from the cells cannot run past
    // either end.
    for (size_t i = 0; i < rows.size() && i < cells.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        // A cell holds one value and nothing else: "45,3020" is no 45.
        double bearing = 0.0, distance = 0.0;
        // Both numbers of a row are checked before either is stored, so a bad distance does not
        // leave that row with only its new bearing.
        if (!ReadTypedBearing(cells[i].bearing, bearing)) {
            warning = Format("Invalid Bearing Data For Row %d !", number);
            Messages().MessageBox(warning, "Warning", MsgButtons::Ok, MsgIcon::Warning);
            return FormClose::Stay;
        }
        if (!ReadTypedNumber(cells[i].distance, distance)) {
            warning = Format("Invalid Distance Data For Row %d !", number);
            Messages().MessageBox(warning, "Warning", MsgButtons::Ok, MsgIcon::Warning);
            return FormClose::Stay;
        }
        if (Angle* angle = rows[i]->GetBearing()) {
            angle->SetValue(bearing, kTablePackedUnit);
            angle->SetRounding(kTableBearingRounding);
        }
        if (Length* length = rows[i]->GetDistance()) {
            length->SetLengthAndUnit(distance, kTableMetres);
            // Any type text other than KI, an empty one included, gives the plain annotation.
            length->SetAnnotation(TableKiText(LabelTrimmed(cells[i].type)) ? kTableKiAnnotation
                                                                           : kTablePlainAnnotation);
        }
    }
    return FormClose::Ok;
}

namespace {

// The last enumerator is the column count, so a new column goes before it.
enum TableDataColumn { kTableBearingCol = 0, kTableDistanceCol = 1, kTableTypeCol = 2, kTableDataCols = 3 };
constexpr int kTableBearingWidth = 70;
constexpr int kTableDistanceWidth = 70;
constexpr int kTableTypeWidth = 50;

}  // namespace

// The grid calls back into this object from here on. It is held by reference and used again in the
// destructor, so it must outlive this object.
CTableDataGrid::CTableDataGrid(GridEngine& grid) : m_grid(grid) { m_grid.SetListener(this); }

CTableDataGrid::~CTableDataGrid() {
    // Another listener may have taken over since; only this object's own registration is removed.
    if (m_grid.Listener() == this) m_grid.SetListener(nullptr);
}

void CTableDataGrid::Show(const TableDataForm& form) {
    // Columns and rows are sized before any text is set, so that the cells written below exist.
    m_grid.SetNumberCols(kTableDataCols);
    m_grid.SetNumberRows(static_cast<int>(form.cells.size()));
    // Index -1 addresses the headings: row -1 is the top heading and column -1 the row numbers,
    // which start at 1 as in the warnings of OnOk.
    m_grid.QuickSetText(-1, -1, "No.");
    m_grid.QuickSetText(kTableBearingCol, -1, "Bearing");
    m_grid.QuickSetText(kTableDistanceCol, -1, "Distance");
    m_grid.QuickSetText(kTableTypeCol, -1, "Type");
    m_grid.SetColWidth(kTableBearingCol, kTableBearingWidth);
    m_grid.SetColWidth(kTableDistanceCol, kTableDistanceWidth);
    m_grid.SetColWidth(kTableTypeCol, kTableTypeWidth);
    for (size_t i = 0; i < form.cells.size(); ++i) {
        const int row = static_cast<int>(i);
        m_grid.QuickSetText(-1, row, Format("%d", row + 1));
        m_grid.QuickSetText(kTableBearingCol, row, form.cells[i].bearing);
        m_grid.QuickSetText(kTableDistanceCol, row, form.cells[i].distance);
        m_grid.QuickSetText(kTableTypeCol, row, form.cells[i].type);
    }
}

void CTableDataGrid::Read(TableDataForm& form) {
    // An edit still open counts, as when the grid loses the focus.
    if (m_grid.IsEditing()) m_grid.UserEditorLost();
    // The form's cell count sets how many rows are read; cells are neither added nor removed,
    // which keeps them paired with the table rows.
    for (size_t i = 0; i < form.cells.size(); ++i) {
        const int row = static_cast<int>(i);
        m_grid.GetCellText(kTableBearingCol, row, form.cells[i].bearing);
        m_grid.GetCellText(kTableDistanceCol, row, form.cells[i].distance);
        m_grid.GetCellText(kTableTypeCol, row, form.cells[i].type);
    }
}

// Opens the editor with 0 where OnCharDown passes the typed character. Both leave an edit already
// open alone.
void CTableDataGrid::OnDClicked(int, int) {
    if (!m_grid.IsEditing()) m_grid.StartEdit(0);
}

void CTableDataGrid::OnCharDown(unsigned char ch) {
    if (!m_grid.IsEditing()) m_grid.StartEdit(ch);
}
