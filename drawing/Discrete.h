#pragma once
// The point feature of a drawing: a location shown with a boundary-mark
// symbol, and the lines that have that location as a vertex.
//
// Ownership: the point owns its location unless a station holds it (the
// station owns it then). Either way the location links back to the point;
// a station-held location shown by several points links to the last one
// that took it, and only that point clears the link when it goes. The
// attached lines are borrowed.

#include <cstdint>
#include <vector>

#include "model/Location.h"
#include "model/Spatial.h"

class Linear;

// Anchor codes: how a point follows a shift of its plan sheet.
enum AnchorCode : uint8_t {
    kAnchorNone = 0,
    kAnchorXY = 1,
    kAnchorY = 2,
    kAnchorX = 3,
};

// Type code of a point made empty.
constexpr uint8_t kEmptyPointType = 102;
// Colour code of a new point.
constexpr uint8_t kPointColor = 1;

class Discrete : public Spatial, public PointFeature {
    DECLARE_SERIAL(Discrete)
public:
    // No location, type 102.
    Discrete();
    // Takes the location (see the ownership note above) and links it back.
    explicit Discrete(Location* location, int anchor = kAnchorNone);
    // A location of its own at (x, y).
    Discrete(double x, double y);
    // Deletes an owned location; a borrowed one only loses its link. The
    // attached lines are not touched.
    ~Discrete() override;
    Discrete(const Discrete&) = delete;
    Discrete& operator=(const Discrete&) = delete;

    // Spatial part, attached lines, location, anchor code.
    void Serialize(Archive& ar) override;

    Location* GetLocation() const { return m_location; }
    // False when no location, or a station holds it.
    bool OwnsLocation() const { return m_location && !m_location->IsStationHeld(); }
    uint8_t GetAnchorCode() const { return m_anchor; }
    void SetAnchorCode(uint8_t anchor) { m_anchor = anchor; }
    const std::vector<Linear*>& GetAttachedLines() const { return m_lines; }

    // PointFeature.
    int16_t AttachLine(Linear* line) override;
    int16_t DetachLine(Linear* line) override;
    void DrawPoint() override;
    void ErasePoint() override;
    Linear* NearestAttachedLine(const Linear* excluded, double x, double y) override;
    void ForgetLocation(const Location* location) override;

private:
    void TakeLocation(Location* location);

    Location* m_location = nullptr;
    std::vector<Linear*> m_lines;
    uint8_t m_anchor = kAnchorNone;
    // True while the location links back to this point.
    bool m_linked = false;
};
