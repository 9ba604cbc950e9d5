// The solar chain for the ephemeris check (check_ephem.py), one question a
// line on standard input, one answer a line on standard output:
//   dec <year> <month 0-11> <day> <hours UT>
//     -> the tables' declination, degrees ("none" without a table)
//   station <state code> <northing> <easting>
//     -> the station's latitude and convergence, radians
//   obs <state code> <northing> <easting> <day> <month 0-11> <year>
//       <four times as hours minutes> <readings 0-9, packed>
//     -> grid bearing, sun azimuth, declination (radians) and whether the
//        set was computed
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "model/MapObj.h"
#include "model/Workspace.h"
#include "solar/Almanac.h"
#include "solar/SolarAngles.h"
#include "solar/SolarInfo.h"

int main() {
    Workspace workspace;
    SetWorkspace(&workspace);
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string what;
        in >> what;
        if (what == "dec") {
            int year = 0, month = 0;
            double day = 0, hours = 0;
            in >> year >> month >> day >> hours;
            AlmanacLoader almanac;
            if (!almanac.LoadMonth(year, month)) {
                std::printf("none\n");
                continue;
            }
            std::printf("%.10f\n", almanac.GetPoly()->Evaluate((day + hours / 24) / 32));
        } else if (what == "station") {
            StateOrigin origin;
            int code = 0;
            in >> code >> origin.m_stationNorthing >> origin.m_stationEasting;
            origin.SetByStateCode(static_cast<int16_t>(code));
            origin.ComputeFromCassiniOrigin();
            std::printf("%.15g %.15g\n", origin.m_stationLatitude, origin.m_convergence);
        } else if (what == "obs") {
            SolarInfo info("A", "B");
            int code = 0, day = 0, month = 0, year = 0;
            double northing = 0, easting = 0;
            in >> code >> northing >> easting >> day >> month >> year;
            info.SetStateCode(static_cast<int16_t>(code));
            info.GetStateOrigin().m_stationNorthing = northing;
            info.GetStateOrigin().m_stationEasting = easting;
            info.SetDate(static_cast<int16_t>(day), static_cast<int16_t>(month),
                         static_cast<int16_t>(year));
            auto set = std::make_unique<SolarObserve>(1);
            for (int n = 1; n <= 4; ++n) {
                int h = 0, m = 0;
                in >> h >> m;
                set->SetTime(n, SurveyTime(h, m));
            }
            for (int i = 0; i < 10; ++i) {
                double packed = 0;
                in >> packed;
                set->SetReading(i, packed);
            }
            set->SetValid(1);
            info.AddSet(std::move(set));
            info.ComputeAll(0);
            const SolarComputation* result = info.FindSet(1)->GetResult();
            if (!result) {
                std::printf("none\n");
                continue;
            }
            std::printf("%.15g %.15g %.15g\n", PackedDmsToRadians(result->m_gridBearing),
                        PackedDmsToRadians(result->m_sunAzimuth),
                        PackedDmsToRadians(result->m_declination));
        } else {
            std::printf("?\n");
        }
        std::fflush(stdout);
    }
    SetWorkspace(nullptr);
    return 0;
}
