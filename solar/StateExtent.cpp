#include "solar/StateExtent.h"

#include <cmath>

#include "platform/Format.h"
#include "solar/SolarAngles.h"
#include "solar/StateOrigin.h"

namespace {

// An angle in whole degrees and minutes.
struct WholeMinutes {
    int degrees;
    int minutes;
    double Value() const { return degrees + minutes / 60.0; }
};

// Each entry of the state list: its extent (north latitude, east
// longitude) and the longitude of its Cassini origin.
//
// Extents are geographic facts: the states' mapped boundaries with their
// islands (Langkawi, Tioman, the Perhentians, Tenggol, Labuan's islets),
// rounded outward to five minutes. Origin longitudes are those of the
// states' Kertau 1968 Cassini grids (the EPSG definitions of the Johor,
// Sembilan and Melaka, Pahang, Selangor, Terengganu, Pinang, Kedah and
// Perlis, Perak Revised and Kelantan grids), whose origin latitudes are the
// ones this program's origin table holds. WILAYAH PERSEKUTUAN (Kuala Lumpur
// and Putrajaya) and BRUNEI are computed from the Selangor origin; Sabah's
// origin longitude is not known here, so neither is a Sabah or Brunei
// station's longitude. Brunei has no Cassini grid of its own: no station of
// Brunei comes out near Brunei from the Selangor origin, so its stations are
// not judged (the box stays for the list's sake).
struct StateBox {
    WholeMinutes south, north, west, east;
    double originLongitude;  // degrees; below 0: not known
};
constexpr double kNoOriginLongitude = -1.0;
constexpr double kSelangorOrigin = 101.5082444;
constexpr double kKedahOrigin = 100.6378;
constexpr double kMelakaOrigin = 101.9399;
constexpr StateBox kExtents[kSolarStateListCount] = {
    {{1, 15}, {2, 50}, {102, 25}, {104, 40}, 103.5627583},     // JOHORE
    {{5, 5}, {6, 45}, {99, 35}, {101, 10}, kKedahOrigin},       // KEDAH
    {{4, 30}, {6, 15}, {101, 15}, {102, 45}, 102.1781},         // KELANTAN
    {{2, 0}, {2, 35}, {101, 50}, {102, 35}, kMelakaOrigin},     // MELAKA (Tanjung Tuan)
    {{2, 25}, {3, 15}, {101, 40}, {102, 40}, kMelakaOrigin},    // NEGERI SEMBILAN
    {{2, 25}, {4, 50}, {101, 15}, {104, 15}, 102.4365417},      // PAHANG
    {{5, 5}, {5, 35}, {100, 5}, {100, 35}, 100.3458},           // PULAU PINANG
    {{3, 40}, {5, 55}, {100, 5}, {101, 50}, 100.8167},          // PERAK (REVISED) (Pulau Jarak)
    {{6, 10}, {6, 45}, {100, 5}, {100, 25}, kKedahOrigin},      // PERLIS
    {{2, 35}, {3, 55}, {100, 45}, {102, 0}, kSelangorOrigin},   // SELANGOR
    {{3, 50}, {6, 0}, {102, 20}, {103, 45}, 102.8927194},       // TRENGGANU
    {{2, 50}, {3, 20}, {101, 30}, {101, 50}, kSelangorOrigin},  // WILAYAH PERSEKUTUAN
    {{5, 10}, {5, 25}, {115, 5}, {115, 25}, 0.0},               // LABUAN (RSO: its own)
    {{3, 55}, {7, 25}, {115, 20}, {119, 20}, kNoOriginLongitude},         // SABAH
    {{4, 0}, {5, 5}, {114, 0}, {115, 25}, kNoOriginLongitude},            // BRUNEI
};

constexpr int kLabuanEntry = 12;
constexpr int kBruneiEntry = 14;
constexpr double kDegreesPerRadian = 180.0 / solar::kPi;

// Degrees as d°mm'ss" (the degree sign of code page 1252).
std::string DegreesText(double degrees) {
    const long seconds = std::lround(std::fabs(degrees) * 3600.0);
    return Format("%s%ld\xB0%02ld'%02ld\"", degrees < 0 ? "-" : "", seconds / 3600,
                  seconds / 60 % 60, seconds % 60);
}

std::string WholeMinutesText(const WholeMinutes& a) { return Format("%d\xB0%02d'", a.degrees, a.minutes); }

}  // namespace

int16_t SolarStateCodeOfListIndex(int index) {
    if (index == 11) return kSolarWilayah;
    if (index == kLabuanEntry) return kSolarLabuan;
    return static_cast<int16_t>(index);
}

int SolarStateListIndexOfJobState(int jobStateCode) {
    // The job particulars' codes: 01 Johor .. 11 Terengganu in the list's
    // order but for Pulau Pinang (07) and Perak (08), then the federal
    // territories, Labuan, Sabah and Brunei.
    switch (jobStateCode) {
        case 1: return 0;
        case 2: return 1;
        case 3: return 2;
        case 4: return 3;
        case 5: return 4;
        case 6: return 5;
        case 7: return 6;
        case 8: return 7;
        case 9: return 8;
        case 10: return 9;
        case 11: return 10;
        case 14:  // Kuala Lumpur
        case 16:  // Putrajaya
            return 11;
        case 20: return kLabuanEntry;
        case 21: return 13;
        case 22: return 14;
        default: return -1;
    }
}

const char* SolarStationCoordinatesNote(int listIndex) {
    return listIndex == kLabuanEntry ? "Kordinat RSO" : "Kordinat Cassini negeri";
}

SolarStationPlace LocateSolarStation(int listIndex, double northing, double easting) {
    SolarStationPlace place;
    if (listIndex < 0 || listIndex >= kSolarStateListCount) return place;
    const int16_t code = SolarStateCodeOfListIndex(listIndex);
    if (code == kSolarLabuan) {
        double convergence = 0.0;
        double latitude = 0.0;
        double longitude = 0.0;
        place.latitudeFound = solar::RsoToGeographic(easting, northing, convergence, latitude, longitude);
        place.latitude = latitude * kDegreesPerRadian;
        place.longitudeKnown = true;
        place.longitude = longitude * kDegreesPerRadian;
        return place;
    }
    StateOrigin origin;
    origin.m_stationNorthing = northing;
    origin.m_stationEasting = easting;
    origin.SetByStateCode(code);
    origin.ComputeFromCassiniOrigin();
    place.latitudeFound = true;
    place.latitude = origin.m_stationLatitude * kDegreesPerRadian;
    const double originLongitude = kExtents[listIndex].originLongitude;
    place.longitudeKnown = originLongitude >= 0.0;
    if (place.longitudeKnown) place.longitude = originLongitude + origin.m_longitudeDiff * kDegreesPerRadian;
    return place;
}

bool SolarStationInState(int listIndex, double northing, double easting, std::string& told) {
    if (listIndex < 0 || listIndex >= kSolarStateListCount || listIndex == kBruneiEntry) return true;
    const StateBox& e = kExtents[listIndex];
    const SolarStationPlace place = LocateSolarStation(listIndex, northing, easting);
    const bool latitudeIn = place.latitudeFound && place.latitude >= e.south.Value() &&
                            place.latitude <= e.north.Value();
    const bool longitudeIn = !place.longitudeKnown ||
                             (place.longitude >= e.west.Value() && place.longitude <= e.east.Value());
    if (latitudeIn && longitudeIn) return true;
    const std::string latitude =
        place.latitudeFound ? "latitude " + DegreesText(place.latitude) + " N" : "no latitude";
    const std::string longitude =
        place.longitudeKnown ? ", longitude " + DegreesText(place.longitude) + " E" : "";
    std::string extent = WholeMinutesText(e.south) + " to " + WholeMinutesText(e.north) + " N";
    if (place.longitudeKnown) extent += ", " + WholeMinutesText(e.west) + " to " + WholeMinutesText(e.east) + " E";
    told = Format("Stesen U/S %.3f and T/B %.3f give %s%s, outside %s (%s).\n"
                  "They must be %s coordinates.",
                  northing, easting, latitude.c_str(), longitude.c_str(), SolarStateListName(listIndex),
                  extent.c_str(), listIndex == kLabuanEntry ? "RSO" : "the state's Cassini");
    return false;
}
