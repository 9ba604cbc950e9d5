/*
 * Keeps a plan position and passes drawing requests on to the one point that may show it. Both
 * reading and destruction raise the job counter, and the destructor also tells the point to forget
 * the location. Location3D adds a height behind the same record, so reading and writing must keep
 * one order.
 */
#include "model/Location.h"

#include "platform/Archive.h"

IMPLEMENT_SERIAL(Location, CObject, 1)
IMPLEMENT_SERIAL(Location3D, Location, 1)

Location::Location() = default;

Location::Location(double easting, double northing)
    : m_easting(easting), m_northing(northing), m_state(kLocationFromPair) {}

Location::~Location() {
    JobGeneration::Bump();
    if (m_pointFeature) m_pointFeature->ForgetLocation(this);
}

void Location::Serialize(Archive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteDouble(m_easting);
        ar.WriteDouble(m_northing);
    } else {
        m_easting = ar.ReadDouble();
        m_northing = ar.ReadDouble();
        JobGeneration::Bump();
        // Reading sets the members directly, past SetXY, so the shape change must be counted here
        // or cached boxes would stay old.
        NoteShapeChange();
    }
}

void Location::GetCoordinates3D(double& easting, double& northing, double& height) const {
    GetXY(easting, northing);
    height = 0.0;
}

int16_t Location::AttachLine(Linear* line) {
    return m_pointFeature ? m_pointFeature->AttachLine(line) : 0;
}

int16_t Location::DetachLine(Linear* line) {
    return m_pointFeature ? m_pointFeature->DetachLine(line) : 0;
}

void Location::DrawPointFeature() {
    if (m_pointFeature) m_pointFeature->DrawPoint();
}

void Location::ErasePointFeature() {
    if (m_pointFeature) m_pointFeature->ErasePoint();
}

Linear* Location::FindNearestAttachedLine(const Linear* excluded, double x, double y) {
    return m_pointFeature ? m_pointFeature->NearestAttachedLine(excluded, x, y) : nullptr;
}

Location3D::Location3D(double easting, double northing, double height)
    : Location(easting, northing), m_height(height) {}

void Location3D::Serialize(Archive& ar) {
    // The base record comes first in both directions; the height follows it.
    Location::Serialize(ar);
    if (ar.IsStoring())
        ar.WriteDouble(m_height);
    else
        m_height = ar.ReadDouble();
}

void Location3D::GetCoordinates3D(double& easting, double& northing, double& height) const {
    GetXY(easting, northing);
    height = m_height;
}
