#pragma once
// Where a station's grid coordinates put it on the ground, and whether that
// lies in the state chosen for it. A station typed in another system (the
// job's RSO coordinates for the state's Cassini ones) lands degrees away,
// and its sun azimuth and convergence would be computed for that place.

#include <cstdint>
#include <string>

// The state code stored for an entry of the dialog's state list: WILAYAH
// PERSEKUTUAN is 14, LABUAN 20, every other entry its own index.
int16_t SolarStateCodeOfListIndex(int index);

// The entry of the state list for a state code of the job particulars
// ("01" JOHOR .. "22" BRUNEI); -1 when the list has none.
int SolarStateListIndexOfJobState(int jobStateCode);

// What the station fields want for the entry: "Kordinat Cassini negeri",
// or "Kordinat RSO" for LABUAN.
const char* SolarStationCoordinatesNote(int listIndex);

// The station's latitude and longitude in degrees as the computation
// derives them from its northing and easting for the state's entry.
struct SolarStationPlace {
    // False when the RSO latitude search found none.
    bool latitudeFound = false;
    double latitude = 0.0;
    // False where the state's origin longitude is not known (SABAH, and
    // BRUNEI, which is computed from the SELANGOR origin).
    bool longitudeKnown = false;
    double longitude = 0.0;
};
SolarStationPlace LocateSolarStation(int listIndex, double northing, double easting);

// True when the station lies in the state of the entry (an entry outside
// the list, and BRUNEI, whose stations no origin of the list places, are
// not judged). Otherwise `told` says where the station falls,
// naming the state, the latitude found and the state's extent.
bool SolarStationInState(int listIndex, double northing, double easting, std::string& told);
