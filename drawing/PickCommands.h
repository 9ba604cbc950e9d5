#pragma once
// The pick commands of a drawing: point, line, line position, text and
// rubber-line point picks, and the loops built on them (line highlighting,
// the point and line queries, the current point). Each is a CadCommand; the
// drawing's modal forms (GraphicContainer::PickPoint, ...) run them through
// RunCadCommand.
//
// Picks search only cells that exist: a pick in an empty place finds
// nothing and leaves the index, and every overlay, as they were.

#include <cstdint>
#include <array>
#include <functional>
#include <optional>

#include "drawing/CadCommand.h"
#include "drawing/StationMarks.h"

class GraphicContainer;
class GraphicText;
class Linear;
class Location;

// Status texts of the picks.
inline constexpr char kPickPointPrompt[] = "Pick A Point.....";
inline constexpr char kPointNotFound[] = "Point Not Found ! Pick Again.....";
inline constexpr char kPickLinePrompt[] = "Pick A Line...";
inline constexpr char kLineNotFound[] = "Line Not Found ! Pick Again.....";
inline constexpr char kTextNotFound[] = "Text Not Found ! Pick Again.....";
// A pick for an edit that a survey line does not allow, on a survey line.
inline constexpr char kSurveyLineInFieldBook[] =
    "A Survey Line : Change It In Its Field Book ! Pick Again.....";

// Sets the view's query flag for its life and clears it on every exit.
class QueryFlagScope {
public:
    void Set();
    void Clear();
    ~QueryFlagScope() { Clear(); }

private:
    bool m_set = false;
};

// Which points a point pick takes. A pick for an edit that would move or
// delete the point refuses a station mark (StationMarks.h): it says the
// line is changed in its field book and asks again.
enum class PointPickScope { AnyPoint, NotSurveyStations };

// A point of the drawing (or one copied in from an overlay) under a pick
// through a new interactive source; a miss asks again. 1 with the point's
// location, 0 when a pick was not a point.
class PickPointCommand : public CadCommand {
public:
    explicit PickPointCommand(GraphicContainer& drawing,
                              PointPickScope scope = PointPickScope::AnyPoint)
        : m_drawing(drawing), m_scope(scope) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;
    Location* GetPicked() const { return m_picked; }

private:
    GraphicContainer& m_drawing;
    PointPickScope m_scope;
    Location* m_picked = nullptr;
};

// Which lines a line pick takes. A survey line keeps no vertices of its
// own (it is drawn between its job line's stations): the picks that read a
// line (queries, labels, table rows, line positions, boundaries) and the
// edits of its look take it by that segment; the edits of a line's
// vertices would find nothing to edit or re-file there, and a pick for
// them on a survey line says it is changed in its field book. The edits
// that reshape a line's vertex chain (include, append, exclude, join,
// split, break) say the same of a line bound to a job line: its vertices
// are its job line's stations.
enum class LinePickScope { VertexLines, WithSurveyLines, UnboundLines };

// A line under a point of the current input source, searched in the cell
// under it and, while the view's query flag is set, in the overlays. 1 with
// the line and the ends of its hit segment, 0 when a pick was not a point.
// With survey lines, a survey line without vertices in that cell is hit on
// the segment between its stations (after every line with vertices).
class PickLineCommand : public CadCommand {
public:
    explicit PickLineCommand(GraphicContainer& drawing,
                             LinePickScope scope = LinePickScope::VertexLines)
        : m_drawing(drawing), m_scope(scope) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;
    Linear* GetLine() const { return m_line; }
    Location* GetSegmentStart() const { return m_start; }
    Location* GetSegmentEnd() const { return m_end; }

private:
    GraphicContainer& m_drawing;
    LinePickScope m_scope;
    double m_tolerance = 0.0;
    Linear* m_line = nullptr;
    Location* m_start = nullptr;
    Location* m_end = nullptr;
};

// The end coordinates of the segment under a pick (a survey line's between
// its stations), in this drawing or else in an overlay (whatever the query flag says). 1 with them; the input's
// own answer when it was not a point; 0 at once while lines are hidden.
class PickLinePositionCommand : public CadCommand {
public:
    explicit PickLinePositionCommand(GraphicContainer& drawing) : m_drawing(drawing) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;
    // x1, y1, x2, y2.
    const std::array<double, 4>& GetSegment() const { return m_segment; }

private:
    GraphicContainer& m_drawing;
    std::array<double, 4> m_segment{};
};

// A text whose box holds the pick: the cell under it first, then every
// cell. 1 with the text, 0 when a pick was not a point.
class PickTextCommand : public CadCommand {
public:
    explicit PickTextCommand(GraphicContainer& drawing) : m_drawing(drawing) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;
    GraphicText* GetText() const { return m_text; }

private:
    GraphicContainer& m_drawing;
    GraphicText* m_text = nullptr;
};

// A point of this drawing only, picked with a rubber line from a start. 1
// with the point; the input's own answer when it was not a point; 0 at once
// while points are hidden.
class PickPointLocationCommand : public CadCommand {
public:
    PickPointLocationCommand(GraphicContainer& drawing, double fromX, double fromY)
        : m_drawing(drawing), m_fromX(fromX), m_fromY(fromY) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;
    Location* GetPicked() const { return m_picked; }

private:
    CadStep Ask() const;

    GraphicContainer& m_drawing;
    double m_fromX;
    double m_fromY;
    Location* m_picked = nullptr;
};

// Runs a sub-command inside another: Start and OnInput pass its steps on
// until it ends, then the owner's handler decides what comes next.
template <class Sub>
class SubCommand {
public:
    template <class... Args>
    CadStep Start(Args&&... args) {
        m_sub.emplace(std::forward<Args>(args)...);
        return m_sub->Start();
    }
    CadStep OnInput(const CadEvent& event) { return m_sub->OnInput(event); }
    Sub& operator*() { return *m_sub; }
    Sub* operator->() { return &*m_sub; }

private:
    std::optional<Sub> m_sub;
};

// Repeats a pick, handing each picked feature to OnPicked, until a pick is
// not a point; then 0. With `query` the view's query flag is set while it
// runs.
template <class Pick>
class PickLoopCommand : public CadCommand {
public:
    CadStep Start() override {
        if (m_withQuery) m_query.Set();
        return Next(StartPick(m_pick));
    }
    CadStep OnInput(const CadEvent& event) override { return Next(m_pick.OnInput(event)); }

protected:
    PickLoopCommand(GraphicContainer& drawing, bool query)
        : m_drawing(drawing), m_withQuery(query) {}
    virtual void OnPicked(Pick& pick) = 0;
    // Starts each pick; a loop whose picks take more says so here.
    virtual CadStep StartPick(SubCommand<Pick>& pick) { return pick.Start(m_drawing); }
    GraphicContainer& m_drawing;

private:
    CadStep Next(CadStep step) {
        while (step.IsDone()) {
            if (step.Result() != kCadPoint) {
                m_query.Clear();
                return CadStep::Finish(0);
            }
            OnPicked(*m_pick);
            step = StartPick(m_pick);
        }
        return step;
    }

    bool m_withQuery;
    SubCommand<Pick> m_pick;
    QueryFlagScope m_query;
};

// Picks lines until a pick is cancelled and redraws each in a plain style
// of type 50, colour 1, width 1.
class HighlightPickedLinesCommand : public PickLoopCommand<PickLineCommand> {
public:
    explicit HighlightPickedLinesCommand(GraphicContainer& drawing)
        : PickLoopCommand(drawing, false) {}

private:
    void OnPicked(PickLineCommand& pick) override;
};

// Point query: shows each picked point's coordinates.
class InquirePointsCommand : public PickLoopCommand<PickPointCommand> {
public:
    explicit InquirePointsCommand(GraphicContainer& drawing) : PickLoopCommand(drawing, true) {}

private:
    void OnPicked(PickPointCommand& pick) override;
};

// Line query: shows each picked line, survey lines included, with the
// read-out.
class InquireLinesCommand : public PickLoopCommand<PickLineCommand> {
public:
    using Readout = std::function<void(Linear&)>;
    InquireLinesCommand(GraphicContainer& drawing, Readout readout)
        : PickLoopCommand(drawing, true), m_readout(std::move(readout)) {}

private:
    void OnPicked(PickLineCommand& pick) override;
    CadStep StartPick(SubCommand<PickLineCommand>& pick) override {
        return pick.Start(m_drawing, LinePickScope::WithSurveyLines);
    }

    Readout m_readout;
};

// Picks a point and makes its location the drawing's current point: 1, or
// 0 when the pick was abandoned.
class SetCurrentPointCommand : public CadCommand {
public:
    explicit SetCurrentPointCommand(GraphicContainer& drawing) : m_drawing(drawing) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

private:
    CadStep Next(CadStep step);

    GraphicContainer& m_drawing;
    SubCommand<PickPointCommand> m_pick;
};
