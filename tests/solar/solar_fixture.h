#pragma once
// A workspace and job store of their own with the job "SUNJOB" in a fresh
// folder, recording message service, and builders of solar records and of
// solar archives byte by byte.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "model/MapObj.h"
#include "model/Workspace.h"
#include "platform/Fakes.h"
#include "solar/SolarArchive.h"
#include "solar/SolarInfo.h"
#include "support/RecordBytes.h"
#include "support/TempPaths.h"

class SolarTest : public ::testing::Test {
protected:
    SolarTest() {
        SetWorkspace(&m_ws);
        SetMapObj(&m_store);
        m_folder = m_temp.path() / "jobs";
        std::filesystem::create_directories(m_folder);
        std::string folder = (m_folder / "x").string();
        m_ws.SetJobFolderFromPath(folder);
        m_ws.SetJobName("SUNJOB");
    }
    ~SolarTest() override {
        SetMapObj(nullptr);
        SetWorkspace(nullptr);
    }

    std::filesystem::path SunFile() const { return m_folder / "SUNJOB.sun"; }
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void Write(const std::filesystem::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (const auto& entry : m_store.GetSolarInfo()) keys.push_back(entry.first);
        return keys;
    }

    ScopedTempPaths m_temp;
    Workspace m_ws;
    MapObj m_store;
    FakeMessageService m_messages;
    std::filesystem::path m_folder;
};

// One second of arc in radians.
inline constexpr double kSecond = 4.84813681109536e-06;

// Degrees, minutes and seconds in radians.
inline double Radians(double degrees, double minutes, double seconds) {
    return (degrees + minutes / 60.0 + seconds / 3600.0) * 3.141592653589793 / 180.0;
}

// One set as the archive holds it, every value told apart: reading i is
// 10 i + set number + 0.1234 (packed), time n is 8 + n hours and 10 x set
// number + n minutes.
struct SetSpec {
    int32_t key = 1;
    int16_t number = 1;
    double readings[10] = {};
    int32_t times[4][2] = {};
    int16_t bubbles[8] = {};
    int16_t division = 25;
    uint8_t valid = 1;
};

inline SetSpec MakeSetSpec(int16_t number) {
    SetSpec s;
    s.key = number;
    s.number = number;
    for (int i = 0; i < 10; ++i) s.readings[i] = i * 10 + number + 0.1234;
    for (int n = 0; n < 4; ++n) {
        s.times[n][0] = 8 + n;
        s.times[n][1] = number * 10 + n;
    }
    for (int b = 0; b < 8; ++b) s.bubbles[b] = static_cast<int16_t>(number * 100 + b);
    return s;
}

// An angle body: value, spacing 1, unit 3, rounding 1, annotation 0, and the
// null partner when the version reads one.
inline void AngleBytes(RecordBytes& b, double value, bool partner = true) {
    b.Double(value).Word(1).Byte(3).Byte(1).Byte(0);
    if (partner) b.Null();
}

inline void SetBodyBytes(RecordBytes& b, const SetSpec& s, bool partner = true) {
    for (const auto& time : s.times) b.Long(time[0]).Long(time[1]).Long(0);
    b.Long(0).Long(0).Long(0);  // the spare time
    for (int index : {1, 2, 3, 4, 5, 6, 7, 8, 0, 9}) AngleBytes(b, s.readings[index], partner);
    AngleBytes(b, 0.0, partner);  // the spare reading
    b.Word(static_cast<uint16_t>(s.number));
    for (int16_t bubble : s.bubbles) b.Word(static_cast<uint16_t>(bubble));
    b.Word(static_cast<uint16_t>(s.division)).Byte(s.valid);
}

// Fills a set from its spec, as the dialog would.
inline std::unique_ptr<SolarObserve> MakeSet(const SetSpec& s) {
    auto set = std::make_unique<SolarObserve>(s.number);
    for (int i = 0; i < 10; ++i) set->SetReading(i, s.readings[i]);
    for (int n = 0; n < 4; ++n) set->SetTime(n + 1, SurveyTime(s.times[n][0], s.times[n][1]));
    for (int b = 0; b < 8; ++b) set->SetBubble(b, s.bubbles[b]);
    set->SetBubbleDivision(s.division);
    set->SetValid(s.valid);
    return set;
}
