#pragma once
// The look of the survey lines that the lot and traverse imports make, and
// the drawing window's import commands.

#include <cstdint>
#include <string>
#include <vector>

#include "drawing/CadCommand.h"

class GraphicContainer;

struct SurveyLineStyle {
    uint8_t lineClass;
    uint8_t type;
    uint8_t colour;
    bool operator==(const SurveyLineStyle&) const = default;
};

// A job line of a lot: class 9 for a direct line (kind 9), else 13.
SurveyLineStyle LotLineStyle(uint8_t jobLineKind);
// A job line of a traverse, by the workspace's region mode.
SurveyLineStyle TraverseLineStyle(int16_t regionMode);
// The job line of a connection line of the kind.
SurveyLineStyle ConnectionLineStyle(uint8_t connectionKind);

// The window the lot and traverse imports fit the view to: the box of the
// start stations of every leg of the job's definitions of the kind (lots
// or traverses; the last leg's end is not visited), widened by 100 m on
// every side. False, the window left as it was, when no station of such a
// route has coordinates.
bool ExtentOfRoutes(int16_t definitionKind, double& xMin, double& yMin, double& xMax,
                    double& yMax);
// The stations of the job's routes of the kind, each once, in route order.
std::vector<std::string> StationsOfRoutes(int16_t definitionKind);

// Import Lot: the job's lots and connection lines, and in region modes 21
// and 22 its traverses too. The lot answer. Both imports also give each
// station of the lines they draw a point of its mark (1 without one), once
// per place, so that point picks find the corners.
class ImportLotCommand : public CadCommand {
public:
    explicit ImportLotCommand(GraphicContainer& drawing) : m_drawing(drawing) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent&) override { return CadStep::Finish(0); }

private:
    GraphicContainer& m_drawing;
};

// Import Traverse: the job's traverses alone.
class ImportTraverseCommand : public CadCommand {
public:
    explicit ImportTraverseCommand(GraphicContainer& drawing) : m_drawing(drawing) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent&) override { return CadStep::Finish(0); }

private:
    GraphicContainer& m_drawing;
};
