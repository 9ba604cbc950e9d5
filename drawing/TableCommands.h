#pragma once
// The plan-table commands of a drawing: pick a table by a point inside it,
// add picked lines to a table as rows, move tables, delete rows and tables. Row numbers run on
// from table to table in list order, so each change redraws every table.

#include <cstdint>
#include <functional>

#include "drawing/SequenceCommand.h"

class GraphicContainer;
class MapTable;

inline constexpr char kPickInsideTable[] = "Pick A Point Inside The Required Table.....";
inline constexpr char kTableNotFound[] =
    "Plan Table Not Found !! Pick A Point Inside The Required Table.....";
inline constexpr char kProcessAbort[] = "Process Abort !!";

// A point of the current input source inside a table, asked again until
// one is: 1 with the position of the first table in list order holding it
// (borders included), 0 when the input is cancelled.
class FindTablePositionCommand : public SequenceCommand {
public:
    explicit FindTablePositionCommand(GraphicContainer& drawing) : m_drawing(drawing) {}
    CadStep Start() override;
    int32_t GetPosition() const { return m_position; }

private:
    CadStep Ask();

    GraphicContainer& m_drawing;
    int32_t m_position = -1;
};

// The base of the commands that begin with a table pick.
class TablePickingCommand : public SequenceCommand {
public:
    explicit TablePickingCommand(GraphicContainer& drawing) : m_drawing(drawing) {}

protected:
    // Picks a table; `then` gets it, or null when the pick was cancelled.
    CadStep PickTableThen(std::function<CadStep(MapTable* table)> then);

    GraphicContainer& m_drawing;
};

// Picks a table, then lines until a pick is cancelled, each a new row of
// the table; then all tables are drawn again, numbered anew. 0.
class AddLinesToTableCommand : public TablePickingCommand {
public:
    using TablePickingCommand::TablePickingCommand;
    CadStep Start() override;

private:
    CadStep NextLine(MapTable& table);
};

// Move: a table picked, erased and its rectangle dragged; the click puts
// the rectangle's centre there and the table is drawn again; then the next
// table, until a pick or a drag is cancelled. A cancelled drag leaves its
// table erased until the next redraw. 1 when a table moved, else 0.
class MoveTablesCommand : public TablePickingCommand {
public:
    using TablePickingCommand::TablePickingCommand;
    CadStep Start() override;

private:
    bool m_moved = false;
};

// Delete Row: a table picked, then rows chosen in its bands (the heading
// band not among them) and deleted one by one until any other input or no
// row is left; then all tables are drawn again, numbered anew. 1 when a
// table was picked, else 0.
class DeleteTableRowsCommand : public TablePickingCommand {
public:
    using TablePickingCommand::TablePickingCommand;
    CadStep Start() override;

private:
    CadStep NextRow(MapTable& table);
    CadStep Redraw();
};

// Picks a table and, when confirmed, takes it out of the list with its
// rows' id texts; the other tables are numbered anew. 1 deleted, else 0.
class DeleteTableCommand : public TablePickingCommand {
public:
    using TablePickingCommand::TablePickingCommand;
    CadStep Start() override;
};
