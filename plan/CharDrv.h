#pragma once
// One glyph of the stroke font: its stroke points and advance width in
// glyph units, and where it stands in the string being drawn. Glyphs are
// shared by every string; each layout and drawing rewrites the placement.

#include <cstdint>
#include <memory>
#include <vector>

#include "plan/FontPoint.h"
#include "platform/Object.h"

class CharDrv : public CObject {
    DECLARE_SERIAL(CharDrv)
public:
    CharDrv() = default;
    ~CharDrv() override;

    // Point count, the points as object references, then the advance width.
    void Serialize(Archive& ar) override;

    // Placement for the string being drawn: the glyph's origin in world
    // units, and the text size times the sine and cosine of the text angle.
    // Both answer 1.
    int16_t SetOrigin(double x, double y);
    int16_t SetRotation(double sizeSine, double sizeCosine);
    // Where the next glyph starts: the origin moved by the advance width
    // along the baseline.
    void AdvancePosition(double& x, double& y) const;

    // Draws the strokes through the current output device, one point list
    // per stroke. Answers 0 when the device refused the start of a stroke
    // (the rest of the glyph is then left out), else 1.
    int16_t Draw();

    double GetAdvance() const { return m_advance; }
    void SetAdvance(double advance) { m_advance = advance; }
    // 1 draws the strokes, 0 only advances.
    uint8_t GetDrawnFlag() const { return m_drawn; }
    void SetDrawnFlag(uint8_t drawn) { m_drawn = drawn; }
    double GetOriginX() const { return m_originX; }
    double GetOriginY() const { return m_originY; }

    // Appends a stroke point (x of 0 or less starts a stroke at -x).
    void AddPoint(double x, double y);
    const std::vector<std::unique_ptr<FontPoint>>& GetPoints() const { return m_points; }
    // True when the stroke list is empty or opens with a stroke start.
    bool BeginsWithStrokeStart() const;
    // True when the advance and every coordinate are finite numbers.
    bool HasFiniteValues() const;

private:
    std::vector<std::unique_ptr<FontPoint>> m_points;
    double m_advance = 0.0;
    double m_originX = 0.0;
    double m_originY = 0.0;
    double m_sizeSine = 0.0;
    double m_sizeCosine = 0.0;
    uint8_t m_drawn = 1;
};
