/*
 * Holds the logic of two plan dialogs: the CP number and lot list of a plan, and the vertex table
 * of a picked line. For the first, FillFrom loads the values, Open copies them to the widget
 * fields, OnOk checks them and ApplyTo stores them in the plan. For the second, RunMossAttributes
 * picks a line and runs a form on it, while the grid class shows the form's rows and passes clicks
 * back. The vertex numbers drawn by Open stay on the drawing until OnOk or OnCancel erases them,
 * so one of the two must follow.
 */
#include "cad/PlanForms.h"

#include <cctype>
#include <memory>

#include "compute/AngleMath.h"
#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "model/Location.h"
#include "model/MapObj.h"
#include "model/TypedBoxes.h"
#include "model/Text.h"
#include "output/OutputDevice.h"
#include "plan/GraphicText.h"
#include "platform/Format.h"
#include "platform/GridEngine.h"
#include "platform/Services.h"
#include "varlo/VarloColumns.h"

namespace {

// Every item of a typed lot list a lot of the job; else the first that is
// not is told.
bool LotsHeld(const std::string& text) {
    std::vector<int32_t> numbers;
    if (!ReadIdListBox(text, false, numbers)) return false;
    // Without a job no lot can be found, so the first number of the list is refused.
    const MapObj* store = theMapObj();
    for (const int32_t number : numbers) {
        if (store && store->FindLot(number)) continue;
        Messages().MessageBox(Format("Lot %ld Not Found !", static_cast<long>(number)), "Warning",
                              MsgButtons::Ok, MsgIcon::Warning);
        return false;
    }
    return true;
}

}  // namespace

EditCpForm::Focus EditCpForm::NextOnEnter(Focus at) {
    switch (at) {
    case Focus::CpNumber: return Focus::Lots;
    case Focus::Lots: return Focus::OkButton;
    default: return at;
    }
}

void EditCpForm::Open() {
    cpEdit = cpNumber;
    skipBox = skip == 1;
    lotsReadOnly = skipBox;
    // The stored lots stay as they are; a skipped plan loses them when OK is accepted, not on
    // opening.
    lotsEdit = skipBox ? std::string() : lots;
    selectCp = false;
}

// The typed lots survive the toggle, so clearing the box again makes the same text editable; OnOk
// ignores that text while the box is set.
void EditCpForm::OnSkipToggled(bool ticked) {
    skipBox = ticked;
    lotsReadOnly = ticked;
}

FormClose EditCpForm::OnOk() {
    selectCp = false;
    selectLots = false;
    if (cpEdit.empty()) return FormClose::Stay;
    std::string upper = cpEdit;
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The letters are refused anywhere in the number, so "12pa3" fails as well as "PA123".
    if (upper.find("PA") != std::string::npos) {
        Messages().MessageBox("PA & State Code Not Necessary !", "Warning", MsgButtons::Ok, MsgIcon::Warning);
        selectCp = true;
        return FormClose::Stay;
    }
    // The number goes into the CP column of the boundary records.
    if (const std::string fault = TypedFieldFault(kVarloBdyTable, "CP number", upper); !fault.empty()) {
        Messages().MessageBox(fault, "Warning", MsgButtons::Ok, MsgIcon::Warning);
        selectCp = true;
        return FormClose::Stay;
    }
    if (!skipBox && !LotsHeld(lotsEdit)) {
        selectLots = true;
        return FormClose::Stay;
    }
    // The results are written after the last check, so a refused OK leaves the opener's values as
    // they were.
    cpNumber = upper;
    lots = skipBox ? std::string() : lotsEdit;
    skip = skipBox ? 1 : 0;
    return FormClose::Ok;
}

void EditCpForm::FillFrom(const GraphicContainer& plan) {
    plan.GetPlanNumber(cpNumber);
    lots.clear();
    plan.GetLotList(lots);
    skip = plan.GetSkipInVarloFile();
}

void EditCpForm::ApplyTo(GraphicContainer& plan) const {
    std::string old;
    plan.GetPlanNumber(old);
    if (cpNumber != old) {
        // The old number must be erased while the plan still holds it, as the text to erase comes
        // from the plan.
        plan.DrawPlanNumber(0);
        plan.SetPlanNumber(cpNumber);
        plan.DrawPlanNumber(1);
    }
    plan.SetSkipInVarloFile(skip);
    plan.SetLotList(lots);
}

// ---- MOSS attributes

namespace {

enum MossColumn : int { kMossX, kMossY, kMossZ, kMossBearing, kMossDistance, kMossColumns };
constexpr int kMossWidths[kMossColumns] = {80, 80, 80, 100, 100};
constexpr int kMossRowsWithoutLine = 300;
constexpr int8_t kVertexNumberKind = 25;
constexpr uint8_t kMossHighlightColour = 13;

// A vertex without a height of its own counts as 0.0 and shows "0.000".
double MossVertexHeight(const Location& vertex) {
    const auto* high = dynamic_cast<const Location3D*>(&vertex);
    return high ? high->GetHeight() : 0.0;
}

}  // namespace

void MossAttribForm::Open() {
    rows.clear();
    selectedRow = 0;
    if (!line) return;
    nameEdit = line->GetName();
    double px = 0.0, py = 0.0;
    for (const Location* vertex : line->GetVertices()) {
        double x = 0.0, y = 0.0;
        vertex->GetXY(x, y);
        MossAttribRow row{Format("%.3lf", x), Format("%.3lf", y), Format("%.3lf", MossVertexHeight(*vertex)), {}, {}};
        // The first vertex has none before it, so its bearing and distance stay empty. From (0, 0)
        // to (3, 4) the second row's distance is "5.000".
        if (!rows.empty()) {
            double bearing = 0.0, distance = 0.0;
            BearingDistanceDms(px, py, x, y, bearing, distance);
            row.bearing = Format("%.4lf", bearing);
            row.distance = Format("%.3lf", distance);
        }
        rows.push_back(std::move(row));
        px = x;
        py = y;
    }
    DrawVertexNumbers(kRasterDraw);
}

void MossAttribForm::OnCellClicked(int row) {
    selectedRow = row;
    Messages().Beep(kBeepDefault);
}

void MossAttribForm::OnDelete() {
    constexpr size_t kFewestVertices = 2;
    // The grid has a blank row after the last vertex: with 4 rows a click there selects index 4,
    // which the size check turns away.
    if (!line || !drawing || selectedRow < 0 || static_cast<size_t>(selectedRow) >= rows.size() ||
        line->GetVertices().size() <= kFewestVertices) {
        Messages().Beep(kBeepDefault);
        return;
    }
    // The numbers are erased before the vertices change, because erasing rebuilds them from the
    // line's current vertices.
    DrawVertexNumbers(kRasterErase);
    line->Erase();
    // The row's text has three decimals, so each coordinate is off by up to 0.0005: 12.34567 is
    // read back as 12.346. That is at most about 0.0007 in the plane, within kSamePoint.
    double x = ParseDouble(rows[static_cast<size_t>(selectedRow)].x);
    double y = ParseDouble(rows[static_cast<size_t>(selectedRow)].y);
    Location* found = nullptr;
    constexpr double kSamePoint = 0.001;
    if (drawing->GetOrCreatePointAt(x, y, found, kSamePoint) == 0 && found)
        if (auto* point = dynamic_cast<Discrete*>(found->GetPointFeature())) {
            // The index entry goes first, while the point is still part of the drawing.
            GridCode::RemovePointFromIndex(*drawing, point);
            point->EraseAndRemove();
            rows.erase(rows.begin() + selectedRow);
        }
    selectedRow = 0;
    // Reached even when no point was removed, since the line and its numbers were erased above in
    // either case.
    line->Draw();
    DrawVertexNumbers(kRasterDraw);
}

FormClose MossAttribForm::OnOk() {
    DrawVertexNumbers(kRasterErase);
    if (line) line->SetName(nameEdit);
    return FormClose::Ok;
}

void MossAttribForm::OnCancel() { DrawVertexNumbers(kRasterErase); }

// The labels are temporaries built anew on each call, so an erase matches the earlier draw only
// while the vertices and the current font are unchanged.
void MossAttribForm::DrawVertexNumbers(int16_t mode) const {
    if (!line) return;
    int number = 1;
    for (const Location* vertex : line->GetVertices()) {
        double x = 0.0, y = 0.0;
        vertex->GetXY(x, y);
        GraphicText label;
        auto content = std::make_unique<Text>();
        content->AssignText(Format("%d", number++));
        label.SetAttribute(std::move(content));
        label.SetFont(static_cast<uint16_t>(TheDrawingView().GetCurrentFont()));
        label.PlaceByKind(kVertexNumberKind, x, y);
        label.Draw(mode);
    }
}

CMossAttribGrid::CMossAttribGrid(GridEngine& grid, MossAttribForm& form) : m_grid(grid), m_form(form) {
    m_grid.SetListener(this);
}

CMossAttribGrid::~CMossAttribGrid() {
    // A listener set by someone else in the meantime is left in place.
    if (m_grid.Listener() == this) m_grid.SetListener(nullptr);
}

void CMossAttribGrid::Show() {
    static const char* const kHeadings[kMossColumns] = {"X", "Y", "Z", "Bearing", "Distance"};
    m_grid.SetNumberCols(kMossColumns);
    // A line with 4 vertices gets 5 grid rows, the last one blank.
    const int count = m_form.line ? static_cast<int>(m_form.rows.size()) + 1 : kMossRowsWithoutLine;
    m_grid.SetNumberRows(count);
    for (int col = 0; col < kMossColumns; ++col) {
        // Row -1 holds the column headings and column -1 the row numbers.
        m_grid.QuickSetText(col, -1, kHeadings[col]);
        m_grid.SetColWidth(col, kMossWidths[col]);
    }
    for (int row = 0; row < count; ++row) {
        m_grid.QuickSetText(-1, row, Format("%1d", row + 1));
        const MossAttribRow empty;
        // Rows beyond the data are written as empty texts, which also clears what an earlier Show
        // left there.
        const MossAttribRow& r = static_cast<size_t>(row) < m_form.rows.size() ? m_form.rows[static_cast<size_t>(row)] : empty;
        m_grid.QuickSetText(kMossX, row, r.x);
        m_grid.QuickSetText(kMossY, row, r.y);
        m_grid.QuickSetText(kMossZ, row, r.z);
        m_grid.QuickSetText(kMossBearing, row, r.bearing);
        m_grid.QuickSetText(kMossDistance, row, r.distance);
    }
    m_grid.RedrawAll();
}

void CMossAttribGrid::OnLClicked(int, int row, bool down) {
    // Acting on the press alone gives one beep a click; negative rows, such as the headings,
    // select nothing.
    if (down && row >= 0) m_form.OnCellClicked(row);
}

void RunMossAttributes(GraphicContainer& drawing, int16_t (*run)(MossAttribForm&)) {
    for (;;) {
        Linear* line = nullptr;
        if (drawing.PickLine(line) != 1 || !line) return;
        // The highlight changes the line's own colour, so it has to be put back before the next
        // pick.
        const uint8_t colour = line->GetColor();
        line->SetColor(kMossHighlightColour);
        line->Draw();
        MossAttribForm form;
        form.line = line;
        form.drawing = &drawing;
        // The answer is not needed: the form has already applied or dropped the name, and the
        // colour is restored either way.
        run(form);
        // A vertex deletion may have redrawn the drawing: the line is still there.
        line->SetColor(colour);
        line->Draw();
    }
}
