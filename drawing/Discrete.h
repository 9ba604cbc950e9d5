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
#include <string>
#include <typeinfo>
#include <vector>

#include "drawing/AttachedLines.h"
#include "model/JobGeneration.h"
#include "model/Location.h"
#include "model/Spatial.h"
#include "platform/ObjectPool.h"

class GraphicContainer;
class GraphicText;
class Linear;
class PolygonGeometry;

// Anchor codes: how a point follows a shift of its plan sheet.
enum AnchorCode : uint8_t {
    kAnchorNone = 0,
    kAnchorXY = 1,
    kAnchorY = 2,
    kAnchorX = 3,
};

// Type code of a point made empty.
constexpr uint8_t kEmptyPointType = 102;
// Label kinds of FindLabelPlacement: the mark-type label sits nearer.
enum LabelKind : int16_t {
    kStationIdLabel = 0,
    kMarkTypeLabel = 6,
    kStoneNumberLabel = 7,
    kCoordinateLabel = 9,
};
// Location state of a point whose label has been made; not stored.
constexpr uint8_t kLocationLabelled = 1;

// Kind under which a deleted point is kept for undelete.
constexpr int16_t kDeletedPointKind = 1;
// Colour code of a new point.
constexpr uint8_t kPointColor = 1;

class Discrete : public Spatial, public PointFeature {
    DECLARE_SERIAL(Discrete)
public:
    // Held by the million in a large drawing.
    VLX_POOLED_OBJECTS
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

    // The point feature as a drawing point, or null: a plain point costs a
    // type compare instead of a cast across the bases.
    static Discrete* Of(PointFeature* feature) {
        if (!feature) return nullptr;
        if (typeid(*feature) == typeid(Discrete)) return static_cast<Discrete*>(feature);
        return dynamic_cast<Discrete*>(feature);
    }
    static const Discrete* Of(const PointFeature* feature) {
        return Of(const_cast<PointFeature*>(feature));
    }

    Location* GetLocation() const { return m_location; }
    // 1 and the coordinates; 0 and (0, 0) without a location.
    int16_t GetLocation(double& x, double& y) const;
    // Set the coordinates; a point without a location gets one, linked
    // back to it.
    void SetLocation(double x, double y);
    void MoveTo(double x, double y) { SetLocation(x, y); }
    // Moves to (x - dx, y - dy); 1.
    int16_t OffsetBy(double dx, double dy);
    // Turns the point clockwise about the base by `angle` radians, by its
    // bearing and distance from the base; nothing without a location.
    void RotateAbout(double baseX, double baseY, double angle);
    // Links the location back to this point and hands it out, for a line
    // taking it as a vertex.
    Location* GetLinkedLocation();

    // The marker of the type code; nothing without a location.
    void Draw() override;
    // The marker in erase mode; 0 without a location, else 1.
    int16_t Erase();
    // Erase, DetachAllLines, then the active drawing keeps the point for
    // undelete. Taking it out of its cell is the caller's work.
    int16_t EraseAndRemove();
    // False when no location, or a station holds it.
    bool OwnsLocation() const { return m_location && !m_location->IsStationHeld(); }
    uint8_t GetAnchorCode() const { return m_anchor; }
    void SetAnchorCode(uint8_t anchor) { m_anchor = anchor; }
    const AttachedLines& GetAttachedLines() const { return m_lines; }

    // Each attached line drops this point's location (RemoveVertex: a line
    // of two vertices is deleted), then the list is emptied; 1.
    int16_t DetachAllLines();
    // Empties the list without telling the lines.
    void ClearAttachedLines() { m_lines.clear(); }

    // Interactive (PointCommands.cpp). A new point picked from the
    // workspace's last point: 1, 2 when the pick was not a point.
    int16_t InputByPick();
    // Moves the point with rubber lines from its lines' neighbour vertices,
    // snapping onto a point under the release: 1 moved, 0 not. The caller
    // files the point in the cell of its new place.
    int16_t MoveWithRubberBand();
    // The same; a point of one line slides along the bearing from its
    // neighbour.
    int16_t MoveWithBearingDistance();

    // For a point inside the polygon, before it goes: a line whose far end
    // lies inside too is deleted; another is cut where it leaves the
    // polygon (walking from this point's end: the vertices up to the first
    // segment crossing an edge give way to a new type-0 point filed in
    // `container`; a two-vertex line gets it as its last vertex), loses its
    // observed line, and its far end's point takes type 0. A line crossing
    // no edge stays. Then the list is emptied. 0 at a line without end
    // points, else 1.
    int16_t TrimAttachedLines(PolygonGeometry& polygon, GraphicContainer& container);
    // For a point a cut takes out of `container`: each attached line not
    // yet handled in this drawing pass is erased, copied into the
    // workspace's clipboard and detached from this point, whose location
    // goes to state 51. A move takes the line out of the drawing into the
    // clipboard's cut cell (the drawing's job store keeps it meanwhile); a
    // copy lets it detach from its other points and empties the list. 0
    // without a clipboard or at a line without end points, else 1.
    int16_t CollectAttachedLinesForCut(GraphicContainer& container);
    // Each attached line whose other end lies inside the polygon takes the
    // type, colour and width. 0 at a line without end points, else 1.
    int16_t RetypeLinesInPolygon(const PolygonGeometry& polygon, uint8_t type, uint8_t color,
                                 int16_t width);

    // The type's abbreviation beside the point, drawn; null for a type
    // without one or without an anchor. The caller files it.
    GraphicText* CreateMarkTypeLabel();
    // CreateMarkTypeLabel unless the location is labelled already; marks it
    // labelled either way.
    GraphicText* LabelOnce();
    // The stone's two numbers beside the point, drawn; null unless both are
    // given. Marks the location labelled.
    GraphicText* CreateStoneNumberLabel(const std::string& upper, const std::string& lower);
    // The anchor of a label: in the widest gap between the attached lines
    // (at most 9 neighbours, consecutive pairs only), across a line of its
    // own, else north; 2 or 4 paper mm off (kind 6), other kinds 4 or 6,
    // the nearer towards east or west. 1.
    int16_t FindLabelPlacement(double& x, double& y, int16_t kind);

    // The boundary-mark symbol as DXF entities on the layer, s the symbol
    // size; nothing without a location (PointSymbolsDxf.cpp).
    void WriteDxfSymbol(const std::string& layer, double size) const;

    // PointFeature.
    int16_t AttachLine(Linear* line) override;
    int16_t DetachLine(Linear* line) override;
    void DrawPoint() override;
    void ErasePoint() override;
    // Each line's first segment within a running limit (10000 at first,
    // shrinking to each distance found); only a strictly nearer line
    // replaces the best, so the first of equals stays.
    Linear* NearestAttachedLine(const Linear* excluded, double x, double y) override;
    void ForgetLocation(const Location* location) override;

private:
    void TakeLocation(Location* location);

    Saved<Location*> m_location = nullptr;
    AttachedLines m_lines;
    Saved<uint8_t> m_anchor = kAnchorNone;
    // True while the location links back to this point.
    bool m_linked = false;
};
