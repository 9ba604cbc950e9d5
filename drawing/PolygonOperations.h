#pragma once
// The polygon operations as commands: the user draws a polygon and the
// drawing's operation of the present code runs on what lies inside it. The
// rotation goes on asking: a base point among the points collected, then a
// bearing until the turn is confirmed.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "compute/PolygonGeometry.h"
#include "drawing/CadCommand.h"
#include "drawing/GridCode.h"
#include "drawing/PickCommands.h"
#include "drawing/RubberInput.h"
#include "model/AutoSave.h"

class GraphicContainer;
class GraphicText;

// Operation codes of the polygon operations.
enum PolygonOperationCode : int16_t {
    kPolygonSetPointType = 20,
    kPolygonSetLineType = 21,
    kPolygonSetTextStyle = 22,
    kPolygonAutoLabel = 23,
    kPolygonMoveTexts = 31,
    kPolygonDeletePoints = 50,  // any code not listed here deletes points
    kPolygonRotate = 65,
    kPolygonDeleteTexts = 90,
    kPolygonSetTextRotation = 91,
    kPolygonTrimBlock = 200,
};

// A shown text whose box is known or can be measured, with at least one
// corner, or all four, inside the polygon.
bool TextTouchesPolygon(GraphicText& text, const PolygonGeometry& polygon);
bool TextInsidePolygon(GraphicText& text, const PolygonGeometry& polygon);

inline constexpr char kPickRotationBasePrompt[] = "Pick The Base Point Within The Polygon.....";

// A polygon of `count` closed entries with its bounding box and the cells
// of a drawing under that box.
struct PolygonSelection {
    PolygonSelection(const std::vector<double>& x, const std::vector<double>& y, int16_t count);
    // The cells of `cells` under the window, in key order; empties first.
    void SelectCells(const CellMap& cells);

    PolygonGeometry polygon;
    WorldWindow window;
    CellRefMap selected;
};

// The rotation over a selection: collects the points and texts inside,
// asks for the base point (a fresh pick, again until it lands on a
// collected point) and then for bearings. 1 when a turn was confirmed and
// filed, 0 when abandoned.
class PolygonRotateCommand : public CadCommand {
public:
    PolygonRotateCommand(GraphicContainer& drawing, const PolygonGeometry& polygon,
                         const CellRefMap& cells)
        : m_drawing(drawing), m_polygon(polygon), m_cells(cells) {}
    ~PolygonRotateCommand() override;
    PolygonRotateCommand(const PolygonRotateCommand&) = delete;
    PolygonRotateCommand& operator=(const PolygonRotateCommand&) = delete;
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;
    // The working set while the command runs.
    const GridCode& GetCollected() const { return m_scratch; }

private:
    // The points and texts inside the polygon into the scratch cell; the
    // station marks inside stay filed and wait in the kept cell.
    void Collect();
    // The point nearest to the pick, turned or kept, as the base.
    bool FindBase(double x, double y);
    // Bearings until Yes (1) or an abandoned bearing (0).
    int16_t TurnUntilConfirmed(double baseX, double baseY);
    void Rotate(double baseX, double baseY, double angle);

    GraphicContainer& m_drawing;
    const PolygonGeometry& m_polygon;
    const CellRefMap& m_cells;
    GridCode m_scratch = GridCode::OwnedBy(0);
    // Station marks inside the polygon: left where they stand, still filed.
    GridCode m_kept = GridCode::OwnedBy(0);
    const Location* m_base = nullptr;
    bool m_open = false;  // features are out of the index
    // While the features are out of the index (and may stand turned) the
    // drawing lacks them: no save writes it so, one due waits for the end.
    std::optional<EditInHand> m_inHand;
};

// The command behind GraphicContainer::ApplyToPolygon: the polygon input,
// then the operation of the code (the rotation with its own steps), then
// the outline erased. 0 when no polygon was entered, else 1.
class ApplyToPolygonCommand : public CadCommand {
public:
    ApplyToPolygonCommand(GraphicContainer& drawing, int16_t code)
        : m_drawing(drawing), m_code(code) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

private:
    CadStep AfterPolygon(CadStep step);
    CadStep AfterRotation(CadStep step);
    CadStep Done();

    GraphicContainer& m_drawing;
    int16_t m_code;
    SubCommand<DefinePolygonCommand> m_polygon;
    std::vector<double> m_x;
    std::vector<double> m_y;
    int16_t m_count = 0;
    std::unique_ptr<PolygonSelection> m_selection;
    SubCommand<PolygonRotateCommand> m_rotate;
    bool m_rotating = false;
};
