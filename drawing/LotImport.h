#pragma once
// The look of the survey lines that the lot and traverse imports make, and
// the drawing window's import commands.

#include <cstdint>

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

// Import Lot: the job's lots and connection lines, and in region modes 21
// and 22 its traverses too. The lot import's answer.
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
