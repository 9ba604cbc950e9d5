/*
 * Runs the plan-table commands as chains of steps: a step hands a child command to Run together
 * with a lambda, and the lambda turns the child's answer into the next step. The commands that
 * change a table begin with one shared pick, which turns a point into a position in the drawing's
 * table list and then into a borrowed table pointer. Loops are made by a lambda calling its own
 * step function again, not by a blocking loop. The container functions at the end run such
 * commands to their result through RunCadCommand, and TakeTable moves a table's ownership out of
 * the list.
 */
#include "drawing/TableCommands.h"

#include <memory>
#include <utility>

#include "drawing/GraphicContainer.h"
#include "drawing/Linear.h"
#include "drawing/MapTable.h"
#include "drawing/PickCommands.h"
#include "model/ActiveView.h"
#include "model/JobGeneration.h"
#include "output/OutputDevice.h"
#include "platform/Codes.h"

CadStep FindTablePositionCommand::Start() {
    theOutputDevice().ShowStatus(kPickInsideTable);
    return Ask();
}

CadStep FindTablePositionCommand::Ask() {
    auto ask = std::make_unique<AskPointCommand>();
    // The raw pointer is taken before the move, since ask is null afterwards. The answer step
    // reads the point through it, so the child command has to stay alive until that step has run.
    AskPointCommand* asked = ask.get();
    return Run(std::move(ask), [this, asked](int16_t answer) {
        OutputDevice& device = theOutputDevice();
        if (answer != kCadPoint) {
            device.ShowStatus(kProcessAbort);
            return CadStep::Finish(kFailed);
        }
        const auto& tables = m_drawing.GetTables();
        // The first match wins: where tables 1 and 3 overlap at the point, position 1 is kept.
        for (size_t i = 0; i < tables.size(); ++i) {
            if (tables[i]->ContainsPoint(asked->X(), asked->Y())) {
                TheDrawingView().Beep();
                m_position = static_cast<int32_t>(i);
                return CadStep::Finish(kDone);
            }
        }
        // A miss is not a failure. The message stays as the prompt and the point is asked for
        // again, so only a cancelled input ends the search without a table.
        device.ShowStatus(kTableNotFound);
        return Ask();
    });
}

CadStep TablePickingCommand::PickTableThen(std::function<CadStep(MapTable* table)> then) {
    auto find = std::make_unique<FindTablePositionCommand>(m_drawing);
    FindTablePositionCommand* found = find.get();
    return Run(std::move(find), [this, found, then = std::move(then)](int16_t answer) {
        const auto& tables = m_drawing.GetTables();
        const auto position = static_cast<size_t>(found->GetPosition());
        // A cancelled search leaves the position at -1, which becomes a huge size_t and would fail
        // the range test too. The position is looked up in the list only now, after the search has
        // ended.
        return then(answer == kDone && position < tables.size() ? tables[position].get() : nullptr);
    });
}

CadStep AddLinesToTableCommand::Start() {
    return PickTableThen([this](MapTable* table) {
        return table ? NextLine(*table) : CadStep::Finish(kFailed);
    });
}

// Asks for one line and calls itself after each row added. The table is held by reference across
// the picks, so it must stay in the drawing's list until the loop ends.
CadStep AddLinesToTableCommand::NextLine(MapTable& table) {
    auto pick = std::make_unique<PickLineCommand>(m_drawing, LinePickScope::WithSurveyLines);
    PickLineCommand* picked = pick.get();
    return Run(std::move(pick), [this, picked, &table](int16_t answer) {
        if (answer == kCadPoint && picked->GetLine()) {
            table.AddRowFromLine(*picked->GetLine());
            return NextLine(table);
        }
        // This is the normal end of the loop. Rows are numbered on through all tables, so two rows
        // added to the first table shift the numbers in those after it.
        m_drawing.DrawTables(kRasterErase);
        m_drawing.DrawTables(kRasterDraw);
        return CadStep::Finish(kFailed);
    });
}

namespace {

// One request answered: the event kept for the step after.
class AskRequestCommand : public CadCommand {
public:
    explicit AskRequestCommand(CadRequest request) : m_request(std::move(request)) {}
    CadStep Start() override { return CadStep::Wait(m_request); }
    CadStep OnInput(const CadEvent& event) override {
        m_event = event;
        return CadStep::Finish(event.answer);
    }
    const CadEvent& Event() const { return m_event; }

private:
    CadRequest m_request;
    CadEvent m_event;
};

// The table's rectangle as a request's corners.
CadRequest TableRequest(CadInputKind kind, const MapTable& table) {
    CadRequest request;
    request.kind = kind;
    table.GetRect(request.fromX, request.fromY, request.from2X, request.from2Y);
    return request;
}

}  // namespace

CadStep MoveTablesCommand::Start() {
    return PickTableThen([this](MapTable* picked) {
        // Start runs again after each move, so m_moved must not be reset there: a cancel after one
        // finished move still gives kDone.
        if (!picked) return CadStep::Finish(m_moved ? kDone : kFailed);
        MapTable& table = *picked;
        // Erased while the table still has its old rectangle; after SetRect the erase would go to
        // the new place.
        table.Draw(kRasterErase);
        auto drag = std::make_unique<AskRequestCommand>(TableRequest(CadInputKind::DragSheet, table));
        AskRequestCommand* dragged = drag.get();
        return Run(std::move(drag), [this, dragged, &table](int16_t moved) {
            if (moved != kCadPoint) return CadStep::Finish(m_moved ? kDone : kFailed);
            const CadEvent& at = dragged->Event();
            table.SetRect(at.x, at.y, at.x2, at.y2);
            table.Draw(kRasterDraw);
            m_moved = true;
            return Start();
        });
    });
}

CadStep DeleteTableRowsCommand::Start() {
    return PickTableThen([this](MapTable* table) {
        return table ? NextRow(*table) : CadStep::Finish(kFailed);
    });
}

CadStep DeleteTableRowsCommand::NextRow(MapTable& table) {
    // Read afresh on each pass, because the previous pass may have deleted a row.
    const int rows = table.GetRowCount();
    if (rows <= 0) return Redraw();
    CadRequest request = TableRequest(CadInputKind::PickTableRow, table);
    // The heading band is counted too: a table of 3 rows is asked for with 4 bands, and rows 1 to
    // 3 can be chosen.
    request.rows = static_cast<int16_t>(rows + 1);
    auto pick = std::make_unique<AskRequestCommand>(std::move(request));
    AskRequestCommand* picked = pick.get();
    return Run(std::move(pick), [this, picked, &table, rows](int16_t answer) {
        if (answer != kCadPoint) return Redraw();
        // A row outside the table's is no choice: asked again.
        const int row = picked->Event().row;
        if (row >= 1 && row <= rows) table.DeleteRow(row);
        return NextRow(table);
    });
}

// Ends the row loop with kDone even when no row was deleted, since reaching it means that a table
// was picked.
CadStep DeleteTableRowsCommand::Redraw() {
    m_drawing.DrawTables(kRasterErase);
    m_drawing.DrawTables(kRasterDraw);
    return CadStep::Finish(kDone);
}

CadStep DeleteTableCommand::Start() {
    return PickTableThen([this](MapTable* picked) {
        // The question is put only when a table was picked; a cancelled pick ends without it.
        if (!picked || theOutputDevice().ConfirmAreYouSure() != kYes) return CadStep::Finish(kFailed);
        const auto& tables = m_drawing.GetTables();
        size_t position = 0;
        while (position < tables.size() && tables[position].get() != picked) ++position;
        std::unique_ptr<MapTable> table = m_drawing.TakeTable(position);
        // The id texts go to the drawing's deleted objects; the table
        // itself is freed here.
        if (table) table->RemoveIdTexts();
        m_drawing.DrawTables(kRasterErase);
        m_drawing.DrawTables(kRasterDraw);
        return CadStep::Finish(table ? kDone : kFailed);
    });
}

// ---- The drawing's modal forms ------------------------------------------------------------

std::unique_ptr<MapTable> GraphicContainer::TakeTable(size_t position) {
    // A position past the end returns null before the change count is bumped, so a failed take
    // leaves the job unmarked.
    if (position >= m_tables.size()) return nullptr;
    std::unique_ptr<MapTable> table = std::move(m_tables[position]);
    JobChanges::Bump();
    // The pointer was moved out first, so erase removes an empty slot and does not free the table.
    // Later tables move down: after taking 1 of 0..2, the old 2 is at 1.
    m_tables.erase(m_tables.begin() + static_cast<ptrdiff_t>(position));
    return table;
}

int32_t GraphicContainer::FindTablePosition() {
    FindTablePositionCommand command(*this);
    return RunCadCommand(command) == kDone ? command.GetPosition() : -1;
}

// On success, out is a borrowed pointer that the list still owns; on failure it is null, whatever
// it held before.
int16_t GraphicContainer::PickTable(MapTable*& out) {
    out = nullptr;
    const int32_t position = FindTablePosition();
    if (position < 0 || static_cast<size_t>(position) >= m_tables.size()) return 0;
    out = m_tables[static_cast<size_t>(position)].get();
    return 1;
}

void GraphicContainer::AddLinesToTable() {
    AddLinesToTableCommand command(*this);
    RunCadCommand(command);
}

int16_t GraphicContainer::DeleteTable() {
    DeleteTableCommand command(*this);
    return RunCadCommand(command);
}
