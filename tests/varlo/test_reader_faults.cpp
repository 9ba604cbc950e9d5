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
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "platform/Format.h"
#include "varlo/LineRecords.h"
#include "varlo_job.h"

namespace fs = std::filesystem;

namespace {

// A line record with its fields in their columns.
std::string LineRecordOf(const std::string& from, const std::string& to, const std::string& bearing,
                         const std::string& distance) {
    // Nine columns of ten and one of two make 92 characters, without a line end, so that callers
    // can add "\n" or "\r\n". Bearing and distance are text so that damaged numbers can be put in.
    // The widths are minimums: a field longer than its column is not cut but pushes the rest to
    // the right and lengthens the record.
    return Format("%-10s%-10s%-10s%-10s%-10s%-10s%-10s%-10s%-10s%-2s", from.c_str(), "", "",
                  to.c_str(), "", "", bearing.c_str(), distance.c_str(), "FB1/1", "0");
}

std::string FixedBlock(const char* header, const std::string& name, const std::string& coordinates) {
    return Format("%s,%s%s\n%s\nEND\n", header, name.c_str(),
                  std::string(header) == "K" ? ",P" : "", coordinates.c_str());
}

// One way to damage a record, with the exact words the import must use for it. The told text
// leaves out the file name, the line number and the closing " !", which the test adds.
struct ReaderFault {
    const char* what;
    std::string record;    // the bad record's lines, line end after each
    std::string told;  // what the message says of it
};

// One reader with its file and expectations. The bad record is written between first and last, so
// that taking last proves the reader found its way back to the next record.
struct FileReaderCase {
    const char* name;
    const char* file;
    // The good records around the bad one, and the bad ones.
    std::string first;
    std::string last;
    std::vector<ReaderFault> faults;
    // The line the message must name, which is where the bad record begins: 2 after a line record,
    // 4 after a three-line station block.
    int firstLineOfBad;
    // Runs the import on the opened reader. The line reader's wrapper ignores its argument and
    // answers a fixed 1, as it works on the current processor.
    std::function<int16_t(TextFileReader&)> read;
    const char* taken;  // "2 lines taken" or "2 records taken"
    // The good records are in the job, the bad one is not.
    std::function<void(MapObj&)> expectTaken;
};

// A station missing from the store counts as not fixed, so callers need no null check of their
// own.
bool IsFixed(const MapObj& store, const char* name) {
    const Station* station = store.FindStation(name);
    return station && station->GetStatus() == kStationFixed;
}

}  // namespace

class ReaderFaultsTest : public VarloJob {};

// Runs each reader over each of its faults, with a new store, file and reader for each pair, and
// compares the one message shown word for word.
TEST_F(ReaderFaultsTest, EveryLineAndRouteReaderLeavesOutAndNamesABadRecord) {
    const auto lineFile = [](TextFileReader&) {
        ReadMergeLineFile();
        return int16_t{1};
    };
    // The size check covers the bad record whatever its stations were: two good lines and nothing
    // else may be in the store.
    const auto linesTaken = [](MapObj& store) {
        EXPECT_NE(store.FindLine("A", "B"), nullptr);
        EXPECT_NE(store.FindLine("C", "D"), nullptr);
        EXPECT_EQ(store.GetLines().size(), 2u);
    };
    // The damaged stations are all named B, so B must not exist at all, not even as a station
    // without coordinates.
    const auto stationsTaken = [](MapObj& store) {
        EXPECT_TRUE(IsFixed(store, "A"));
        EXPECT_TRUE(IsFixed(store, "C"));
        EXPECT_EQ(store.FindStation("B"), nullptr);
    };
    // The damaged numbers have a letter O where a zero belongs. "STATION1234" has 11 characters in
    // a column of ten, which makes the record 93 long. "Line Stored !" is too short to reach
    // columns 31-40 and so has no to station.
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
    // Each fault is copied, and a carriage return goes in before its final line feed. The expected
    // words stay the same, so the 93 characters named for the long record must not count the
    // carriage return.
    for (ReaderFault fault : lineFaults) {
        fault.record.insert(fault.record.size() - 1, "\r");
        crLfLineFaults.push_back(fault);
    }
    // Builds the faults for either header. In the second, the comma inside 2,000.000 splits one
    // number in two and gives 7 fields. The third has a header that neither reader knows: its
    // station line and END belong to it, so three lines count as one record left out.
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
    // Line files and route files come in pairs. The department line file differs from the merge
    // line file just in its carriage returns, while the two route files have different headers and
    // go through different import methods.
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
            // The readers file into the current store, so a new one is set for each fault. What an
            // earlier fault left behind cannot then pass for a result of this one.
            SetMapObj(store.get());
            m_messages.m_calls.clear();
            const fs::path path = m_temp.path() / reader.file;
            WriteBytes(path, reader.first + fault.record + reader.last);
            SetInputProcessor(std::make_unique<TextFileReader>());
            // The route imports are called on a TextFileReader, and the processor set on the line
            // before is one, so the cast holds.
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
            // The fixture's store is made current again before the local one goes out of scope, so
            // that the current store never points at a destroyed object.
            SetMapObj(m_store.get());
        }
    }
}

// A table of damaged lines, each at line 4 after a megabyte line at line
// 2, walked through the line file reader (.ln and .ncp) and the route
// readers: a line is one line whatever its length, refused whole and named
// by its own number, and a record the job cannot take is named and counted.
TEST_F(ReaderFaultsTest, DamagedLinesAreNamedByTheirOwnNumbers) {
    // One million characters without a line end. A reader that cut long lines into pieces would
    // count several lines here, and the numbers named after it would be wrong.
    const std::string megabyte(1000000, 'X');
    // Each record here has no line end, which the loop adds. The replace calls overwrite the ten
    // characters of the reference column at offset 80, so the record keeps its width and just the
    // page is at fault. The cut at 70 keeps the bearing and drops the distance, which is then
    // reported as an empty number.
    const struct {
        const char* what;
        std::string record;
        std::string told;
    } damaged[] = {
        {"a megabyte line", megabyte, "the record has 1000000 characters where its columns hold 92"},
        {"a zero distance", LineRecordOf("X", "Y", "45.3015", "0.000"),
         "the distance 0.000 is not above zero"},
        {"a negative distance", LineRecordOf("X", "Y", "45.3015", "-5.000"),
         "the distance -5.000 is not above zero"},
        {"a bearing of 400 degrees", LineRecordOf("X", "Y", "400.0000", "5.000"),
         "the bearing 400.0000 is no bearing of ddd.mmss (degrees under 360, minutes and seconds "
         "under 60)"},
        {"77 minutes", LineRecordOf("X", "Y", "45.7777", "5.000"),
         "the bearing 45.7777 is no bearing of ddd.mmss (degrees under 360, minutes and seconds "
         "under 60)"},
        {"a line from a station to itself", LineRecordOf("X", "X", "45.3015", "5.000"),
         "the line runs from station X to itself"},
        {"a page over the book's range",
         LineRecordOf("X", "Y", "45.3015", "5.000").replace(80, 10, "FB1/129   "),
         "the page 129 of the field book reference \"FB1/129\" is outside 0 to 128"},
        {"a negative page", LineRecordOf("X", "Y", "45.3015", "5.000").replace(80, 10, "FB1/-3    "),
         "the page -3 of the field book reference \"FB1/-3\" is outside 0 to 128"},
        {"a record cut before its distance", LineRecordOf("X", "Y", "45.3015", "5.000").substr(0, 70),
         "the distance \"\" is not a number"},
    };
    for (const char* file : {"job.ln", "job.ncp"}) {
        const std::string end = std::string(file) == "job.ncp" ? "\r\n" : "\n";
        for (const auto& d : damaged) {
            SCOPED_TRACE(std::string(file) + ", " + d.what);
            auto store = std::make_unique<MapObj>();
            SetMapObj(store.get());
            m_messages.m_calls.clear();
            const fs::path path = m_temp.path() / file;
            // Five lines: good ones at 1, 3 and 5, the long one at 2 and the damaged one at 4.
            // That gives 3 taken and 2 left out, and both bad lines are named in one message.
            WriteBytes(path, LineRecordOf("A", "B", "45.3015", "100.000") + end + megabyte + end +
                                 LineRecordOf("C", "D", "90.0000", "50.000") + end + d.record + end +
                                 LineRecordOf("E", "F", "90.0000", "50.000") + end);
            SetInputProcessor(std::make_unique<TextFileReader>());
            ASSERT_EQ(theInputProcessor().Open(path.string()), 1);
            FileTally tally;
            // The answer counts the lines taken, and the tally passed in receives the number left
            // out.
            EXPECT_EQ(ReadMergeLineFile(&tally), 3);
            EXPECT_EQ(tally.leftOut, 2);
            ASSERT_EQ(m_messages.Texts().size(), 1u) << ::testing::PrintToString(m_messages.Texts());
            EXPECT_EQ(m_messages.Texts()[0],
                      Format("%s : 3 lines taken, 2 left out\n%s line 2 : the record has 1000000 "
                             "characters where its columns hold 92\n%s line 4 : %s !",
                             file, file, file, d.told.c_str()));
            EXPECT_EQ(store->GetLines().size(), 3u);
            // E-F stands behind the damaged line, so finding it shows that reading went on to the
            // end of the file.
            EXPECT_NE(store->FindLine("E", "F"), nullptr);
            // The processor needs no reset here, as a line read ends with the interactive one
            // current.
            SetMapObj(m_store.get());
        }
    }
}

TEST_F(ReaderFaultsTest, RouteReadersCountAMegabyteLineAsOneLine) {
    const std::string megabyte(1000000, 'X');
    // The same contents go through both route imports. Just the header differs, and with it the
    // ",P" that FixedBlock adds.
    const struct {
        const char* file;
        const char* header;
        std::function<int16_t(TextFileReader&)> read;
    } readers[] = {
        {"job.blc", "FIXED", [](TextFileReader& reader) { return reader.ImportPmxRoutes(); }},
        {"job.tps", "K", [](TextFileReader& reader) { return reader.ImportVarloRoutes(); }},
    };
    for (const auto& r : readers) {
        SCOPED_TRACE(r.file);
        auto store = std::make_unique<MapObj>();
        SetMapObj(store.get());
        m_messages.m_calls.clear();
        const fs::path path = m_temp.path() / r.file;
        // Lines 1-3 a station, 4-6 the long line's record, 7-9 a damaged
        // station, 10-12 a station.
        WriteBytes(path, FixedBlock(r.header, "A", "1000.000,2000.000,,,,M") + megabyte +
                             "\r\nA,B\r\nEND\r\n" + FixedBlock(r.header, "B", "1O00.000,2000.000,,,,M") +
                             FixedBlock(r.header, "C", "3000.000,4000.000,,,,M"));
        SetInputProcessor(std::make_unique<TextFileReader>());
        auto& text = static_cast<TextFileReader&>(theInputProcessor());
        ASSERT_EQ(text.Open(path.string()), 1);
        // A route import answers 0 as soon as one record is left out, even though two were taken.
        // The counts come from the reader's own tally.
        EXPECT_EQ(r.read(text), 0);
        EXPECT_EQ(text.GetImportTally().taken, 2);
        EXPECT_EQ(text.GetImportTally().leftOut, 2);
        ASSERT_EQ(m_messages.Texts().size(), 1u);
        EXPECT_EQ(m_messages.Texts()[0],
                  Format("%s : 2 records taken, 2 left out\n%s line 4 : \"%s... (1000000 "
                         "characters)\" is no record of the route file\n%s line 7 : the northing "
                         "\"1O00.000\" of station B is not a number !",
                         r.file, r.file, std::string(60, 'X').c_str(), r.file));
        EXPECT_TRUE(IsFixed(*store, "A"));
        EXPECT_TRUE(IsFixed(*store, "C"));
        SetInputProcessor(nullptr);
        SetMapObj(m_store.get());
    }
}

// A coordinate line whose numbers carry a thousands separator, with its
// unit missing or written "m", is refused and named, never filed at
// northing 1 or easting 2.
TEST_F(ReaderFaultsTest, FixedStationsWithAThousandsSeparatorAreRefusedWhateverTheirUnit) {
    // The first three lines fail on their number of fields: "1,000.000,2000.000,,R5" splits into
    // 1, 000.000, 2000.000, an empty one and R5, which is 5. The fourth has six but ends without a
    // unit. In the last three the count fits, so the separator has to be found in the numbers:
    // "1,000.000" alone would otherwise pass as northing 1 and easting 0.
    const struct {
        const char* line;
        const char* told;
    } cases[] = {
        {"1,000.000,2,000.000,,,R5",
         "the coordinate line \"1,000.000,2,000.000,,,R5\" of station B holds 7 fields where it has 6"},
        {"1,000.000,2,000.000,,,R5,m",
         "the coordinate line \"1,000.000,2,000.000,,,R5,m\" of station B holds 8 fields where it "
         "has 6"},
        {"1,000.000,2000.000,,R5",
         "the coordinate line \"1,000.000,2000.000,,R5\" of station B holds 5 fields where it has 6"},
        {"1,000.000,2000.000,,R5,",
         "the coordinate line \"1,000.000,2000.000,,R5,\" of station B ends in \"\" where its unit M "
         "stands"},
        // A separator that still leaves the writers' six fields, or the two
        // of northing and easting alone.
        {"1000.000,2,000.000,,,M",
         "the coordinate line \"1000.000,2,000.000,,,M\" of station B holds the number "
         "\"2,000.000\" written with a thousands separator"},
        {"1,000.000",
         "the coordinate line \"1,000.000\" of station B holds the number \"1,000.000\" written "
         "with a thousands separator"},
        {"-1,000,2000.000,,,M",
         "the coordinate line \"-1,000,2000.000,,,M\" of station B holds the number \"-1,000\" "
         "written with a thousands separator"},
    };
    // Both headers are written to job.tps, and the header decides which import is called. The
    // outcome must therefore not depend on the file's extension.
    for (const char* header : {"FIXED", "K"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(header) + " " + c.line);
            auto store = std::make_unique<MapObj>();
            SetMapObj(store.get());
            m_messages.m_calls.clear();
            const fs::path path = m_temp.path() / "job.tps";
            WriteBytes(path, FixedBlock(header, "B", c.line));
            SetInputProcessor(std::make_unique<TextFileReader>());
            auto& text = static_cast<TextFileReader&>(theInputProcessor());
            ASSERT_EQ(text.Open(path.string()), 1);
            EXPECT_EQ(std::string(header) == "K" ? text.ImportVarloRoutes() : text.ImportPmxRoutes(), 0);
            EXPECT_EQ(store->FindStation("B"), nullptr);
            ASSERT_EQ(m_messages.Texts().size(), 1u);
            EXPECT_EQ(m_messages.Texts()[0],
                      Format("job.tps : 0 records taken, 1 left out\njob.tps line 1 : %s !", c.told));
            SetInputProcessor(nullptr);
            SetMapObj(m_store.get());
        }
    }
    // The unit in either case, and northing and easting alone, are taken.
    for (const char* line : {"1000.000,2000.000,,,R5,m", "1000.000,2000.000,,,R5,M", "1000.000,2000.000"}) {
        SCOPED_TRACE(line);
        auto store = std::make_unique<MapObj>();
        SetMapObj(store.get());
        m_messages.m_calls.clear();
        const fs::path path = m_temp.path() / "job.tps";
        WriteBytes(path, FixedBlock("K", "B", line));
        SetInputProcessor(std::make_unique<TextFileReader>());
        auto& text = static_cast<TextFileReader&>(theInputProcessor());
        ASSERT_EQ(text.Open(path.string()), 1);
        // An import that leaves nothing out answers 1 and shows no message.
        EXPECT_EQ(text.ImportVarloRoutes(), 1);
        EXPECT_TRUE(m_messages.Texts().empty());
        double easting = 0.0, northing = 0.0;
        ASSERT_NE(store->FindStation("B"), nullptr);
        store->FindStation("B")->GetCoordinates(easting, northing);
        // The first number in the line is the northing and the second the easting, while
        // GetCoordinates hands them back the other way round.
        EXPECT_EQ(northing, 1000.0);
        EXPECT_EQ(easting, 2000.0);
        SetInputProcessor(nullptr);
        SetMapObj(m_store.get());
    }
}

// A bearing is judged by its own digits: seconds with decimals under 60
// are a bearing (another program's hundredths of a second), minutes or
// seconds of 60 and over are not, whatever they would round to.
TEST_F(ReaderFaultsTest, BearingsAreJudgedByTheirOwnDigits) {
    // The digits after the point are two of minutes, two of seconds, then decimals of a second.
    // 45.30595 is 30 minutes 59.5 seconds and is taken, though four decimals would round it to
    // 45.3060, which is refused for its 60 seconds. 45.99999 fails on 99 minutes and 45.0099 on 99
    // seconds.
    const struct {
        const char* bearing;
        bool taken;
    } cases[] = {
        {"45.30595", true},   {"359.59599", true}, {"0.00001", true},  {"45.3059", true},
        {"45.595999", true},  {"45.99999", false}, {"45.3060", false}, {"45.6000", false},
        {"45.30600", false},  {"359.60000", false}, {"45.0099", false}, {"45.00595", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bearing);
        auto store = std::make_unique<MapObj>();
        SetMapObj(store.get());
        m_messages.m_calls.clear();
        const fs::path path = m_temp.path() / "job.ln";
        WriteBytes(path, LineRecordOf("A", "B", c.bearing, "100.000") + "\n");
        SetInputProcessor(std::make_unique<TextFileReader>());
        ASSERT_EQ(theInputProcessor().Open(path.string()), 1);
        EXPECT_EQ(ReadMergeLineFile(), c.taken ? 1 : 0);
        const ReducedLine* line = store->FindLine("A", "B");
        if (c.taken) {
            ASSERT_NE(line, nullptr);
            // The value is kept with all its decimals. Rounding to the four places of ddd.mmss
            // would turn 45.595999 into 45.6000, which is no bearing.
            EXPECT_DOUBLE_EQ(line->GetBearing().GetValue(), std::stod(c.bearing));
            EXPECT_TRUE(m_messages.Texts().empty());
        } else {
            // A refused bearing leaves no line at all, so the record is not stored with some other
            // bearing in its place.
            EXPECT_EQ(line, nullptr);
            ASSERT_EQ(m_messages.Texts().size(), 1u);
            EXPECT_EQ(m_messages.Texts()[0],
                      Format("job.ln : 0 lines taken, 1 left out\njob.ln line 1 : the bearing %s is "
                             "no bearing of ddd.mmss (degrees under 360, minutes and seconds under "
                             "60) !",
                             c.bearing));
        }
        SetMapObj(m_store.get());
    }
}
