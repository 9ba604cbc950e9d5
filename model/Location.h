#pragma once
// A point of the plane: easting and northing, with a second working pair
// that the drawing code uses to keep a position while a polygon operation
// moves points. A coordinate never set holds kUnsetCoordinate.
//
// A location may be shown by one drawing point. The two know each other:
// the point links itself with SetPointFeature when it is built on the
// location, and whichever of the two is destroyed first clears the other's
// pointer, so neither is left pointing at a dead object.

#include <cstdint>

#include "model/JobGeneration.h"
#include "platform/Object.h"
#include "platform/ObjectPool.h"

class Linear;
class Location;

// The undefined coordinate of the whole program. Callers test the status or
// the answer of a getter, never a coordinate for zero.
constexpr double kUnsetCoordinate = 1e-30;

// State byte of a location: the drawing code sets further values.
enum LocationState : uint8_t {
    kLocationFromPair = 0,  // made from a coordinate pair
    kLocationNew = 50,      // default-constructed
};

// What a location asks of the drawing point that shows it. The drawing's
// point feature implements it; the location never owns the point.
class PointFeature {
public:
    // Adds the line to the point's attached lines unless it is there; 1.
    virtual int16_t AttachLine(Linear* line) = 0;
    // Takes the line off; 0 when it was not attached, else 1.
    virtual int16_t DetachLine(Linear* line) = 0;
    // Draws the point symbol, or draws it in erase mode.
    virtual void DrawPoint() = 0;
    virtual void ErasePoint() = 0;
    // The attached line nearest to (x, y), other than `excluded`; null when
    // none qualifies.
    virtual Linear* NearestAttachedLine(const Linear* excluded, double x, double y) = 0;
    // The location the point stands on is being destroyed: forget it.
    virtual void ForgetLocation(const Location* location) = 0;

protected:
    ~PointFeature() = default;
};

class Location : public CObject {
    DECLARE_SERIAL(Location)
public:
    // Held by the million in a large drawing.
    VLX_POOLED_OBJECTS
    // Both pairs undefined, state kLocationNew.
    Location();
    // The main pair given, the working pair undefined, state kLocationFromPair.
    Location(double easting, double northing);
    // Tells the linked point that this location is gone.
    ~Location() override;
    Location(const Location&) = delete;
    Location& operator=(const Location&) = delete;

    // Easting and northing, in that order.
    void Serialize(Archive& ar) override;

    // The height is 0 for a plain location.
    virtual void GetCoordinates3D(double& easting, double& northing, double& height) const;

    void GetXY(double& easting, double& northing) const {
        easting = m_easting;
        northing = m_northing;
    }
    void SetXY(double easting, double northing) {
        m_easting = easting;
        m_northing = northing;
        JobGeneration::Bump();
        ++s_shapeChanges;
    }
    // Counts every change of any location's main pair and of any line's
    // vertex list, so that what caches positions (a drawing's boxes of its
    // lines) knows when to look again. Not stored. A line's vertex list is
    // written by a save: a change of it is a change of the job.
    static uint64_t ShapeChanges() { return s_shapeChanges; }
    static void NoteShapeChange() {
        ++s_shapeChanges;
        JobChanges::Bump();
    }
    // The working pair; not stored.
    void GetWorkXY(double& easting, double& northing) const {
        easting = m_workEasting;
        northing = m_workNorthing;
    }
    void SetWorkXY(double easting, double northing) {
        m_workEasting = easting;
        m_workNorthing = northing;
    }

    // Written by the drawing code; not stored.
    uint8_t GetState() const { return m_state; }
    void SetState(uint8_t state) { m_state = state; }
    int16_t GetCellReference() const { return m_cellReference; }
    void SetCellReference(int16_t cell) { m_cellReference = cell; }

    // The drawing point showing this location; null when none. Not stored.
    void SetPointFeature(PointFeature* point) { m_pointFeature = point; }
    PointFeature* GetPointFeature() const { return m_pointFeature; }
    // Set while a station holds the location: the station owns it then and
    // drawing points showing it only borrow it. Not stored; the station
    // sets it when it takes the location, also on reading.
    void SetStationHeld(bool held) { m_stationHeld = held; }
    bool IsStationHeld() const { return m_stationHeld; }

    // These act only while a point is linked and forward to it.
    // 0 when no point is linked, else what the point answers.
    int16_t AttachLine(Linear* line);
    int16_t DetachLine(Linear* line);
    void DrawPointFeature();
    void ErasePointFeature();
    // Null also when no point is linked.
    Linear* FindNearestAttachedLine(const Linear* excluded, double x, double y);

private:
    Saved<double> m_easting = kUnsetCoordinate;
    Saved<double> m_northing = kUnsetCoordinate;
    double m_workEasting = kUnsetCoordinate;
    double m_workNorthing = kUnsetCoordinate;
    PointFeature* m_pointFeature = nullptr;
    // The small members together after the pointers: a district holds a
    // million and more locations.
    uint8_t m_state = kLocationNew;
    bool m_stationHeld = false;
    int16_t m_cellReference = -1;
    inline static uint64_t s_shapeChanges = 0;
};

// A location with a height, for imported ground-string points.
class Location3D : public Location {
    DECLARE_SERIAL(Location3D)
public:
    // Height undefined.
    Location3D() = default;
    Location3D(double easting, double northing, double height);

    // The location's record, then the height.
    void Serialize(Archive& ar) override;
    void GetCoordinates3D(double& easting, double& northing, double& height) const override;

    double GetHeight() const { return m_height; }
    void SetHeight(double height) { m_height = height; }

private:
    Saved<double> m_height = kUnsetCoordinate;
};
