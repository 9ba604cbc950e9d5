#pragma once
// The station's position against the origin of its state's projection, and
// what follows from it: the station's latitude and the convergence of the
// meridians there. The states of the peninsula and Sabah use a Cassini-style
// approximation by fixed factors per metre from the state's origin; Labuan
// (state code 20) the inverse of a rectified skew orthomorphic projection.
//
// These state codes are those of the solar records (the dialog's state
// list), not the job's state codes of the submission files.

#include <cstdint>

#include "platform/Object.h"

enum SolarStateCode : int16_t {
    kSolarJohore = 0,
    kSolarKedah = 1,
    kSolarKelantan = 2,
    kSolarMelaka = 3,
    kSolarNegeriSembilan = 4,
    kSolarPahang = 5,
    kSolarPulauPinang = 6,
    kSolarPerak = 7,
    kSolarPerlis = 8,
    kSolarSelangor = 9,
    kSolarTrengganu = 10,
    kSolarSabah = 13,
    kSolarWilayah = 14,  // also Brunei
    kSolarLabuan = 20,   // the RSO inverse
};

// The dialog's state list: fifteen names.
constexpr int kSolarStateListCount = 15;
// The name at a list index ("JOHORE" .. "BRUNEI"); empty outside the list.
const char* SolarStateListName(int index);

class StateOrigin : public CObject {
    DECLARE_SERIAL(StateOrigin)
public:
    StateOrigin() = default;
    StateOrigin(const StateOrigin&) = default;
    StateOrigin& operator=(const StateOrigin&) = default;

    // Stored inline in a record: the station northing and easting, and in
    // region mode 21 also the origin northing and easting. Reading takes the
    // four only in region mode 21 from files of version 28 on; writing them
    // makes the version read that written, so the archive just written reads
    // back alike.
    void Serialize(Archive& ar) override;

    // Origin easting, northing and latitude (radians) of the state; zeros
    // for a code the table does not hold.
    void SetByStateCode(int16_t code);
    // Differences, station latitude, longitude difference and convergence
    // from the origin, for every state code but 20.
    void ComputeFromCassiniOrigin();
    // Origin latitude, station latitude, latitude difference and
    // convergence from radians to packed ddd.mmss.
    void ToDisplayUnits();

    // Metres.
    double m_stationNorthing = 0.0;
    double m_stationEasting = 0.0;
    double m_eastingDiff = 0.0;
    double m_northingDiff = 0.0;
    double m_originEasting = 0.0;
    double m_originNorthing = 0.0;
    // Radians, packed ddd.mmss after ToDisplayUnits.
    double m_originLatitude = 0.0;
    double m_stationLatitude = 0.0;
    double m_latitudeDiff = 0.0;
    // For state code 20 the station's longitude.
    double m_longitudeDiff = 0.0;
    // West positive, east negative.
    double m_convergence = 0.0;
};

// ---- The RSO inverse of state code 20 (radians; metres)
//
// The projection's own constants, which differ in their last digits from
// those of the line scale factors (compute/AngleMath.h); only the isometric
// latitude is shared.

namespace solar {

// The rectified grid coordinates turned to the skew ones.
void RsoRectifiedToSkew(double easting, double northing, double& u, double& v);
// Searches [start, end] in `step`s for the first bracket (a, b) in which the
// latitude function rises through `target`; false when there is none.
bool BracketLatitude(double start, double end, double step, double target, double& a,
                     double& b);
// The latitude whose function value is `target`, in three passes of finer
// steps. `latitude` is written only when the first two passes find their
// bracket: false otherwise.
bool RsoLatitude(double target, double& latitude);
// The longitude from the scaled skew coordinates.
double RsoLongitude(double uScaled, double vScaled);
// Convergence, latitude and longitude of a grid point. The convergence and
// longitude are always written, the latitude only when its search succeeds
// (the answer then is true).
bool RsoToGeographic(double easting, double northing, double& convergence, double& latitude,
                     double& longitude);

}  // namespace solar
