#pragma once
// Rubber input of a polygon (closed, up to 50 corners) and of a polyline
// (open, up to 51 points) through a new interactive source: each corner
// after the first is picked with a rubber line from the one before, and the
// outline is drawn as it grows.

#include <cstdint>
#include <vector>

#include "drawing/CadCommand.h"

class GraphicContainer;

inline constexpr char kDefinePolygonPrompt[] = "Define The Polygon.....";
inline constexpr char kDefinePolylinePrompt[] = "Define The Polyline.....";

// Corners a polygon takes; the closing entry makes the arrays one longer.
constexpr int kPolygonCorners = 50;
// Points a polyline takes.
constexpr int kPolylinePoints = 51;

// Draws (raster mode 1) or erases (0) the segments between consecutive
// entries in the outline style.
void DrawRubberOutline(const std::vector<double>& x, const std::vector<double>& y, int count,
                       int16_t mode);

class RubberOutlineCommand : public CadCommand {
public:
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;
    // The entries and their count once the command answered 1; empty after
    // a failure.
    std::vector<double>& X() { return m_x; }
    std::vector<double>& Y() { return m_y; }
    int16_t GetCount() const { return m_count; }

protected:
    RubberOutlineCommand(bool closed, int maxPoints, int minPoints, const char* prompt)
        : m_closed(closed), m_maxPoints(maxPoints), m_minPoints(minPoints), m_prompt(prompt) {}

private:
    CadStep Finish();
    CadStep AskNext() const;

    bool m_closed;
    int m_maxPoints;
    int m_minPoints;
    const char* m_prompt;
    std::vector<double> m_x;
    std::vector<double> m_y;
    int16_t m_count = 0;
};

// Answers 1 with 3 to 50 corners and the closing entry, else 0.
class DefinePolygonCommand : public RubberOutlineCommand {
public:
    DefinePolygonCommand() : RubberOutlineCommand(true, kPolygonCorners, 3, kDefinePolygonPrompt) {}
};

// Answers 1 with 2 to 51 points, else 0.
class DefinePolylineCommand : public RubberOutlineCommand {
public:
    DefinePolylineCommand()
        : RubberOutlineCommand(false, kPolylinePoints, 2, kDefinePolylinePrompt) {}
};
