#pragma once
// A terrace row of narrow lots as the surveyor brings it in: the line file
// (the front corners' marks BKB with stone numbers, the rear ones PB) and
// the route file read by the PMX import, the corners placed as the
// computation places them and the lots computed; and the Format A3 sheet at
// 1:500 centred on them. Front corners 1..8, the splay 9-10, rear corners
// 19..11; lots 101..107 between them and 108 at the splay. Call with
// ASSERT_NO_FATAL_FAILURE.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "compute/Lot.h"
#include "drawing/PlanRect.h"
#include "entry/InputProcessor.h"
#include "entry/TextFileReader.h"
#include "model/MapObj.h"
#include "model/Station.h"
#include "plan/PlanTypes.h"
#include "platform/Format.h"
#include "support/TempFolder.h"
#include "varlo/LineRecords.h"

// The terrace's lot numbers.
inline std::vector<int32_t> TerraceLotNumbers() {
    std::vector<int32_t> numbers;
    for (int32_t number = 101; number <= 108; ++number) numbers.push_back(number);
    return numbers;
}

// Reads the terrace into `store` (the job store in use) and computes its lots.
inline void ImportTerrace(MapObj& store) {
    const std::vector<double> widths{3.0, 4.0, 6.5, 2.0, 5.0, 3.5, 4.5, 6.0};
    const auto front = [](size_t i) { return std::to_string(i + 1); };
    const auto rear = [](size_t i) { return std::to_string(19 - i); };
    std::map<std::string, std::pair<std::string, std::string>> marks;
    for (size_t i = 0; i < 10; ++i) marks[front(i)] = {"BKB", std::to_string(i + 1)};
    for (size_t i = 0; i < 9; ++i) marks[rear(i)] = {"PB", ""};
    std::string lines;
    const auto line = [&](const std::string& a, const std::string& b, const char* bearing, double d) {
        lines += Format("%-10s%-10s%-10s%-10s%-10s%-10s%-10s%-10.3fFB201     0\r\n", a.c_str(),
                        marks[a].first.c_str(), marks[a].second.c_str(), b.c_str(),
                        marks[b].first.c_str(), marks[b].second.c_str(), bearing, d);
    };
    for (size_t i = 0; i < 7; ++i) line(front(i), front(i + 1), "90.0000", widths[i]);
    line("8", "9", "90.0000", 4.0);
    line("9", "10", "45.0000", 2.0 * std::numbers::sqrt2);
    line("10", "11", "0.0000", 23.0);
    for (size_t i = 8; i > 0; --i) line(rear(i), rear(i - 1), "270.0000", widths[i - 1]);
    line("19", "1", "180.0000", 25.0);
    for (size_t i = 1; i < 8; ++i) line(front(i), rear(i), "0.0000", 25.0);
    std::string routes = "FIXED,1\r\n20000.000,10000.000,,,,M\r\nEND\r\n"
                         "FIXED,19\r\n20025.000,10000.000,,,,M\r\nEND\r\n";
    for (size_t i = 0; i < 7; ++i)
        routes += Format("LOT,%zu\r\n%s,%s,%s,%s,%s\r\nEND\r\n", 101 + i, front(i).c_str(),
                         front(i + 1).c_str(), rear(i + 1).c_str(), rear(i).c_str(), front(i).c_str());
    routes += "LOT,108\r\n8,9,10,11,12,8\r\nEND\r\n";
    TempFolder folder;
    std::ofstream(folder.path() / "terrace.ncp", std::ios::binary) << lines;
    std::ofstream(folder.path() / "terrace.tps", std::ios::binary) << routes;
    SetInputProcessor(std::make_unique<TextFileReader>());
    ASSERT_EQ(theInputProcessor().Open((folder.path() / "terrace.ncp").string()), 1);
    EXPECT_EQ(ReadMergeLineFile(), 26);
    SetInputProcessor(std::make_unique<TextFileReader>());
    ASSERT_EQ(theInputProcessor().Open((folder.path() / "terrace.tps").string()), 1);
    EXPECT_EQ(theInputProcessor().ImportPmxRoutes(), 1);
    SetInputProcessor(nullptr);
    double along = 0.0;
    for (size_t i = 0; i < 9; ++i) {
        if (i < 8) store.FindStation(front(i))->SetCoordinates(10000.0 + along, 20000.0);
        store.FindStation(rear(i))->SetCoordinates(10000.0 + along, 20025.0);
        if (i < 8) along += widths[i];
    }
    store.FindStation("9")->SetCoordinates(10032.5, 20000.0);
    store.FindStation("10")->SetCoordinates(10034.5, 20002.0);
    for (const int32_t number : TerraceLotNumbers()) {
        Lot* lot = store.FindLot(number);
        ASSERT_NE(lot, nullptr) << number;
        ASSERT_EQ(lot->Compute(), 1) << number;
    }
}

// Format A3's drawing area at 1:500, centred on the terrace's lots.
inline PlanRect TerraceSheet() {
    PlanRect sheet;
    sheet.SetRect(0.0, 0.0, 195.0, 135.0);
    sheet.SetScale(500);
    sheet.SetFormat(kPlanFormatA3);
    sheet.SetName("P500");
    sheet.SetAutoCentre(1);
    sheet.SetLotList("101-108");
    return sheet;
}
