#pragma once
// Lots for the lot tests and benchmarks: a capturing output device, square
// lots with their lines, strips of identical neighbouring lots, and the lot
// command's sequence (compute every lot, gather the sheets, write them).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "compute/Lot.h"
#include "output/OutputDevice.h"
#include "platform/Format.h"
#include "route_job_builder.h"
#include "support/TextCaptureDevice.h"

// Keeps every report text; page rules and ends as markers, no headings.
class LotCaptureDevice : public TextCaptureDevice {
public:
    LotCaptureDevice() { m_markPages = true; }
};

// Compares with a file of tests/fixtures/reports; VLX_UPDATE_GOLDEN=1
// writes it anew (review it before it is kept).
inline void ExpectLotGolden(const std::string& bytes, const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(VLX_FIXTURES_DIR) / "reports" / name;
    if (const char* update = std::getenv("VLX_UPDATE_GOLDEN"); update && *update == '1') {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    const std::string expected((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, expected) << name;
}

class LotJob : public RouteJob {
protected:
    LotJob() {
        auto device = std::make_unique<LotCaptureDevice>();
        m_device = device.get();
        SetOutputDevice(std::move(device));
        m_workspace.SetAutoSearch(0);
        m_workspace.SetPrintIndividualLot(0);
        m_workspace.SetCoordinatesDecimal(3);
        m_workspace.SetRegionMode(kRegion23);
        m_workspace.GetJobInfo()->SetStateCode(5);
    }

    // A lot of that number over the route, filed in the job.
    Lot* MakeLot(int32_t number, const std::string& route) {
        auto* lot = new Lot(number);
        lot->SetRoute(route);
        lot->AddToJob();
        return lot;
    }

    // A square lot of side `side` with its south-west corner `sw` at
    // (x, y), stations named prefix+1..4 anticlockwise from the corner; the
    // corner gets fixed coordinates.
    Lot* SquareLot(int32_t number, const std::string& prefix, double x, double y, double side) {
        const std::string a = prefix + "1", b = prefix + "2", c = prefix + "3", d = prefix + "4";
        Fixed(a, x, y);
        Line(a, b, 90.0, side);
        Line(b, c, 0.0, side);
        Line(c, d, 270.0, side);
        Line(d, a, 180.0, side);
        return MakeLot(number, a + "," + b + "," + c + "," + d + "," + a);
    }

    // A strip of square cells of side 20 along the x axis: bottom stations
    // P0..Pn, top stations Q0..Qn; cell k is the lot numbers[k], route
    // Pk,Pk+1,Qk+1,Qk,Pk, so neighbours share their side. P0 is fixed at
    // (x0, y0); with `coordinates` every station gets its coordinates.
    std::vector<Lot*> Strip(const std::vector<int32_t>& numbers, const std::string& prefix = "",
                            double x0 = 1000.0, double y0 = 1000.0, bool coordinates = false) {
        const size_t n = numbers.size();
        auto p = [&](size_t i) { return Format("%sP%d", prefix.c_str(), static_cast<int>(i)); };
        auto q = [&](size_t i) { return Format("%sQ%d", prefix.c_str(), static_cast<int>(i)); };
        Fixed(p(0), x0, y0);
        if (coordinates)
            for (size_t i = 0; i <= n; ++i) {
                Fixed(p(i), x0 + 20.0 * static_cast<double>(i), y0);
                Fixed(q(i), x0 + 20.0 * static_cast<double>(i), y0 + 20.0);
            }
        for (size_t i = 0; i <= n; ++i) Line(p(i), q(i), 0.0, 20.0);
        std::vector<Lot*> lots;
        for (size_t i = 0; i < n; ++i) {
            Line(p(i), p(i + 1), 90.0, 20.0);
            Line(q(i + 1), q(i), 270.0, 20.0);
            lots.push_back(MakeLot(numbers[i], p(i) + "," + p(i + 1) + "," + q(i + 1) + "," +
                                                   q(i) + "," + p(i)));
        }
        return lots;
    }

    // Lots 7 and 8 of 20 m squares with their corners marked (the default
    // set's " P ") with stone numbers, computed, station ids not labelled
    // (region mode 22), and the particulars a plan's title block prints.
    std::vector<Lot*> MarkedSquareLots() {
        const std::vector<Lot*> lots = Strip({7, 8}, "", 1000.0, 1000.0, true);
        for (const auto& [name, station] : m_store->GetStations())
            station->SetMarkerText("PB", "1" + name, "2");
        m_workspace.SetRegionMode(kRegion22);
        for (Lot* lot : lots) lot->Compute();
        JobInfo* info = m_workspace.GetJobInfo();
        info->SetSurveyFileRef("PUK/PRK/KTG/2024/1");
        info->SetApprovedBy("AHMAD");
        return lots;
    }

    // The lot command's sequence over the job's lots; answers the sheet
    // heads.
    std::vector<Lot*> RunLotCommand() {
        std::vector<Lot*> sheets;
        for (const auto& [number, lot] : m_store->GetLots()) {
            if (lot->GetMeanLineOnly() == 1) continue;
            lot->Compute();
            lot->AddToLotSheets(sheets);
        }
        for (Lot* head : sheets) {
            head->WriteLotSheet();
            if (head->GetSpecialLot()) head->WriteTrueAreaReport();
        }
        return sheets;
    }

    static bool Has(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }

    LotCaptureDevice* m_device = nullptr;
};
