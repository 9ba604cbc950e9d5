#pragma once
// Base of every feature of a drawing (points, lines, survey lines): the
// type code, colour and pen width every feature has, and the first virtual
// operations the drawing code calls on any feature. The defaults here draw
// nothing and hit nothing.
//
// The order of the virtual operations is fixed; new ones go at the end.

#include <cstdint>

#include "model/JobGeneration.h"
#include "platform/Object.h"

class Archive;
class ClipRect;
class GraphicContainer;
class Location;

// Colour and pen width of a new feature.
constexpr uint8_t kDefaultFeatureColor = 3;
constexpr int16_t kDefaultFeatureWidth = 3;  // tenths of a millimetre

// Answers of HitTest: the opposite sense of the usual results.
enum HitResult : int16_t {
    kHit = 0,
    kNoHit = 1,
};

class Spatial : public CObject {
    DECLARE_SERIAL(Spatial)
public:
    Spatial() = default;
    ~Spatial() override = default;

    void Serialize(Archive& ar) override;

    // kHit when a segment lies within `tolerance` of (x, y); its end points
    // are handed out. The base hits nothing.
    virtual int16_t HitTest(double x, double y, Location*& segmentStart, Location*& segmentEnd,
                            double tolerance) const;
    virtual void Draw();
    // Draws the parts inside the rectangle.
    virtual void DrawClipped(const ClipRect& rect);
    virtual void ReservedHook();
    // The base answers 1.
    virtual int16_t IsInBoundingBox(double x, double y) const;
    // The first and the last point; 0 when the feature has none (the base).
    virtual int16_t GetEndPoints(Location*& first, Location*& last) const;
    virtual void ReservedHookA(int32_t value);
    virtual void ReservedHookB(int32_t value);

    // For points the boundary-mark code, for lines the line-type code.
    void SetTypeCode(uint8_t code) { m_typeCode = code; }
    uint8_t GetTypeCode() const { return m_typeCode; }
    void SetColor(uint8_t color) { m_color = color; }
    uint8_t GetColor() const { return m_color; }
    // Pen width in tenths of a millimetre.
    void SetWidth(int16_t width) { m_width = width; }
    int16_t GetWidth() const { return m_width; }
    // The drawing that owns the feature; not stored.
    void SetContainerId(int16_t id) { m_containerId = id; }
    int16_t GetContainerId() const { return m_containerId; }

    // The drawing shown in the active drawing window. Answers 1, or 0 with
    // `out` null when there is none (no drawing window open).
    static int16_t GetCurrentContainer(GraphicContainer*& out);
    // The failure result of the feature editing operations.
    static int16_t ReturnZero() { return 0; }

protected:
    Spatial(const Spatial&) = default;
    Spatial& operator=(const Spatial&) = default;

    // Feature flag of the drawing code; not stored.
    int32_t m_flag = 0;

private:
    Saved<uint8_t> m_typeCode = 0;
    Saved<uint8_t> m_color = kDefaultFeatureColor;
    Saved<int16_t> m_width = kDefaultFeatureWidth;
    int16_t m_containerId = 0;
};
