// The line and route readers each fed a record with a damaged number, a
// record one column too long and a line that is no record, between two
// good records: the bad record is left out and named with its file and
// line, the good ones are taken, and the import says how many of each.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "entry/TextFileReader.h"
#include "model/MapObj.h"
#include "model/Station.h"
#include "platform/Format.h"
#include "varlo/LineRecords.h"
#include "varlo_job.h"

namespace fs = std::filesystem;

namespace {

// A line record with its fields in their columns.
std::string LineRecordOf(const std::string& from, const std::string& to, const std::string& bearing,
                         const std::string& distance) {
    return Format("%-10s%-10s%-10s%-10s%-10s%-10s%-10s%-10s%-10s%-2s", from.c_str(), "", "",
                  to.c_str(), "", "", bearing.c_str(), distance.c_str(), "FB1/1", "0");
}

std::string FixedBlock(const char* header, const std::string& name, const std::string& coordinates) {
    return Format("%s,%s%s\n%s\nEND\n", header, name.c_str(),
                  std::string(header) == "K" ? ",P" : "", coordinates.c_str());
}

struct ReaderFault {
    const char* what;
    std::string record;    // the bad record's lines, line end after each
    std::string told;  // what the message says of it
};

struct FileReaderCase {
    const char* name;
    const char* file;
    // The good records around the bad one, and the bad ones.
    std::string first;
    std::string last;
    std::vector<ReaderFault> faults;
    int firstLineOfBad;
    std::function<int16_t(TextFileReader&)> read;
    const char* taken;  // "2 lines taken" or "2 records taken"
    // The good records are in the job, the bad one is not.
    std::function<void(MapObj&)> expectTaken;
};

bool IsFixed(const MapObj& store, const char* name) {
    const Station* station = store.FindStation(name);
    return station && station->GetStatus() == kStationFixed;
}

}  // namespace

class ReaderFaultsTest : public VarloJob {};

TEST_F(ReaderFaultsTest, EveryLineAndRouteReaderLeavesOutAndNamesABadRecord) {
    const auto lineFile = [](TextFileReader&) {
        ReadMergeLineFile();
        return int16_t{1};
    };
    const auto linesTaken = [](MapObj& store) {
        EXPECT_NE(store.FindLine("A", "B"), nullptr);
        EXPECT_NE(store.FindLine("C", "D"), nullptr);
        EXPECT_EQ(store.GetLines().size(), 2u);
    };
    const auto stationsTaken = [](MapObj& store) {
        EXPECT_TRUE(IsFixed(store, "A"));
        EXPECT_TRUE(IsFixed(store, "C"));
        EXPECT_EQ(store.FindStation("B"), nullptr);
    };
    const std::vector<ReaderFault> lineFaults = {
        {"a damaged bearing", LineRecordOf("X", "Y", "135.3O15", "80.250") + "\n",
         "the bearing \"135.3O15\" is not a number"},
        {"a damaged distance", LineRecordOf("X", "Y", "135.3015", "8O.250") + "\n",
         "the distance \"8O.250\" is not a number"},
        {"a station one over its column", LineRecordOf("STATION1234", "Y", "135.3015", "80.250") + "\n",
         "the record has 93 characters where its columns hold 92"},
        {"a line that is no record", "Line Stored !\n",
         "it is no line record (no from and to station in columns 1-10 and 31-40)"},
    };
    std::vector<ReaderFault> crLfLineFaults;
    for (ReaderFault fault : lineFaults) {
        fault.record.insert(fault.record.size() - 1, "\r");
        crLfLineFaults.push_back(fault);
    }
    const auto routeFaults = [](const char* header, const char* unknown) {
        return std::vector<ReaderFault>{
            {"a damaged northing", FixedBlock(header, "B", "1O00.000,2000.000,  ,,,M"),
             "the northing \"1O00.000\" of station B is not a number"},
            {"a thousands separator", FixedBlock(header, "B", "1000.000,2,000.000,  ,,,M"),
             "the coordinate line \"1000.000,2,000.000,  ,,,M\" of station B holds 7 fields where it "
             "has 6"},
            {"a line that is no record", std::string(unknown) + "\nA,B\nEND\n",
             Format("\"%s\" is no record of the route file", unknown)},
        };
    };
    const FileReaderCase readers[] = {
        {"merge line file", "job.ln", LineRecordOf("A", "B", "45.3015", "100.000") + "\n",
         LineRecordOf("C", "D", "90.0000", "50.000") + "\n", lineFaults, 2, lineFile,
         "2 lines taken", linesTaken},
        {"department line file", "job.ncp", LineRecordOf("A", "B", "45.3015", "100.000") + "\r\n",
         LineRecordOf("C", "D", "90.0000", "50.000") + "\r\n", crLfLineFaults, 2, lineFile,
         "2 lines taken", linesTaken},
        {"merge route file", "job.blc", FixedBlock("FIXED", "A", "1000.000,2000.000,  ,,,M"),
         FixedBlock("FIXED", "C", "3000.000,4000.000,  ,,,M"), routeFaults("FIXED", "TRXV,2"), 4,
         [](TextFileReader& reader) { return reader.ImportPmxRoutes(); }, "2 records taken",
         stationsTaken},
        {"department route file", "job.tps", FixedBlock("K", "A", "1000.000,2000.000,,,,M"),
         FixedBlock("K", "C", "3000.000,4000.000,,,,M"), routeFaults("K", "X,2"), 4,
         [](TextFileReader& reader) { return reader.ImportVarloRoutes(); }, "2 records taken",
         stationsTaken},
    };
    for (const FileReaderCase& reader : readers) {
        for (const ReaderFault& fault : reader.faults) {
            SCOPED_TRACE(std::string(reader.name) + ", " + fault.what);
            auto store = std::make_unique<MapObj>();
            SetMapObj(store.get());
            m_messages.m_calls.clear();
            const fs::path path = m_temp.path() / reader.file;
            WriteBytes(path, reader.first + fault.record + reader.last);
            SetInputProcessor(std::make_unique<TextFileReader>());
            auto& text = static_cast<TextFileReader&>(theInputProcessor());
            ASSERT_EQ(text.Open(path.string()), 1);
            const int16_t answer = reader.read(text);
            // A route import answers as for a file not read whole.
            if (std::string(reader.taken) == "2 records taken") {
                EXPECT_EQ(answer, 0);
            }
            ASSERT_EQ(m_messages.Texts().size(), 1u) << ::testing::PrintToString(m_messages.Texts());
            EXPECT_EQ(m_messages.Texts()[0],
                      Format("%s : %s, 1 left out\n%s line %d : %s !", reader.file, reader.taken,
                             reader.file, reader.firstLineOfBad, fault.told.c_str()));
            EXPECT_EQ(m_messages.m_calls.back().caption, "Warning");
            reader.expectTaken(*store);
            SetInputProcessor(nullptr);
            SetMapObj(m_store.get());
        }
    }
}
