// Every writer of line records (.ln of the merge files, .pob of the field
// system's pair, .ncp of the submission set) over a table of values up to
// and one past each column: up to the column the program's own readers
// give back every value, and the set's route file (.blc, .tps) its known
// station; one past, the set is refused, naming record, field and value,
// and the files from before stay byte for byte.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "entry/TextFileReader.h"
#include "model/LineFieldBook.h"
#include "model/Marker.h"
#include "model/MapObj.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "platform/Format.h"
#include "submission_job.h"
#include "varlo/FileSetWriter.h"
#include "varlo/LineRecords.h"
#include "varlo/SubmissionFiles.h"
#include "varlo/VarloFileSet.h"
#include "varlo/VarloRecords.h"

namespace fs = std::filesystem;

namespace {

// The line the cases write and read back.
struct LineValues {
    std::string from = "P1", to = "P2";
    std::string fromUpper, fromLower, toUpper, toLower;
    double bearing = 45.3015;
    double distance = 120.5;
    std::string book = "FB7";
    int page = 3;
};

// A text of `width` characters ending in `last`.
std::string Wide(size_t width, char fill, char last = '1') {
    return width == 0 ? std::string() : std::string(width - 1, fill) + last;
}

struct WidthCase {
    std::string what;
    LineValues values;
    size_t width;                 // of the widest field in the record
    const char* field = nullptr;  // the field told when it is one past
    std::string value;            // the value told
};

std::vector<WidthCase> WidthCases() {
    std::vector<WidthCase> cases;
    for (size_t width : {1u, 9u, 10u, 11u}) {
        WidthCase from{Format("from station of %d", int(width)), {}, width, "from station", {}};
        from.values.from = Wide(width, 'F');
        from.value = from.values.from;
        cases.push_back(from);
        WidthCase to{Format("to station of %d", int(width)), {}, width, "to station", {}};
        to.values.to = Wide(width, 'T', '2');
        to.value = to.values.to;
        cases.push_back(to);
        if (width >= 3) {
            // "upper/lower": a pair such as 10000/10001 is 11.
            WidthCase stones{Format("stone numbers of %d", int(width)), {}, width,
                             "from stone numbers", {}};
            stones.values.fromUpper = Wide(width - 2, '1', '0');
            stones.values.fromLower = "7";
            stones.value = stones.values.fromUpper + "/7";
            cases.push_back(stones);
            WidthCase toStones = stones;
            toStones.what = Format("to stone numbers of %d", int(width));
            toStones.values = {};
            toStones.values.toUpper = "9";
            toStones.values.toLower = Wide(width - 2, '2');
            toStones.field = "to stone numbers";
            toStones.value = "9/" + toStones.values.toLower;
            cases.push_back(toStones);
        }
        if (width >= 5) {
            // A book and page 128: "FB1234/128" is 10, "FB12345/128" 11.
            WidthCase reference{Format("field book reference of %d", int(width)), {}, width,
                                "field book reference", {}};
            reference.values.book = Wide(width - 4, 'B');
            reference.values.page = 128;
            reference.value = reference.values.book + "/128";
            cases.push_back(reference);
        }
    }
    WidthCase distance{"distance of 10", {}, 10, "distance", {}};
    distance.values.distance = 999999.999;
    cases.push_back(distance);
    WidthCase tooFar{"distance of 11", {}, 11, "distance", "1000000.000"};
    tooFar.values.distance = 1000000.0;
    cases.push_back(tooFar);
    WidthCase noPage{"no page", {}, 1, nullptr, {}};
    noPage.values.page = 0;
    cases.push_back(noPage);
    return cases;
}

struct LineWriter {
    const char* name;
    const char* file;  // as the refusal names it
    std::function<bool()> write;
    std::function<fs::path()> path;
    std::string notWritten;
    // The set's route file and the importer of its dialect.
    std::function<fs::path()> routes;
    int16_t (InputProcessor::*import)();
};

std::map<std::string, std::string> Bytes(const std::vector<fs::path>& files) {
    std::map<std::string, std::string> bytes;
    for (const fs::path& file : files) bytes[file.string()] = ReadFileBytes(file);
    return bytes;
}

}  // namespace

class LineRecordWidthTest : public SubmissionJob {
protected:
    // The three writers of line records, each as its command writes its set.
    struct SetWriter {
        const char* name;
        std::function<bool()> write;
        std::function<fs::path()> path;  // the line file
        const char* file;
        const char* notWritten;
    };
    std::vector<SetWriter> LineFileWriters() {
        return {
            {"merge files", WriteMergeFileSet, [this] { return JobFile(".ln"); }, ".ln",
             "No merge file was written."},
            {"field system pair", WriteFieldSystemFileSet, [this] { return JobFile(".pob"); },
             ".pob", "No field system file was written."},
            {"submission set",
             [this] {
                 m_messages.m_answers = {kNo};
                 return WriteVarloFileSet();
             },
             [this] { return m_temp.path() / "VARLO" / "job.ncp"; }, ".ncp",
             "No VARLO file was written."},
        };
    }
    // A fresh submission job with the case's line booked.
    void BuildWith(const LineValues& v) {
        m_store = std::make_unique<MapObj>();
        SetMapObj(m_store.get());
        m_workspace.SetJobInfo(std::make_unique<JobInfo>());
        BuildSubmissionJob();
        AddBook(v.book, "", "");
        ReducedLine* line = Line(v.from, v.to, v.bearing, v.distance);
        Booked(line, v.book, v.page);
        // Its from station is known: the route files carry it too.
        m_store->FindStation(v.from)->SetCoordinates(7654.321, 1234.567);
        m_store->FindStation(v.from)->SetStatus(kStationFixed);
        if (!v.fromUpper.empty()) m_store->FindStation(v.from)->SetMarkerText("BKL", v.fromUpper, v.fromLower);
        if (!v.toUpper.empty()) m_store->FindStation(v.to)->SetMarkerText("BKL", v.toUpper, v.toLower);
    }
    // A new job, the line file read into it through the merge line reader.
    void ReadBack(const fs::path& file) {
        m_messages.m_calls.clear();
        m_store = std::make_unique<MapObj>();
        SetMapObj(m_store.get());
        m_workspace.SetJobInfo(std::make_unique<JobInfo>());
        SetInputProcessor(std::make_unique<TextFileReader>());
        ASSERT_EQ(theInputProcessor().Open(file.string()), 1);
        ReadMergeLineFile();
    }
    // The set's route file imported into the job read back.
    void ExpectKnownStation(const LineValues& v, const fs::path& file,
                            int16_t (InputProcessor::*import)()) {
        SetInputProcessor(std::make_unique<TextFileReader>());
        ASSERT_EQ(theInputProcessor().Open(file.string()), 1);
        (theInputProcessor().*import)();
        SetInputProcessor(nullptr);
        const Station* station = m_store->FindStation(v.from);
        ASSERT_NE(station, nullptr);
        EXPECT_EQ(station->GetStatus(), kStationFixed);
        double easting = 0.0, northing = 0.0;
        station->GetCoordinates(easting, northing);
        EXPECT_DOUBLE_EQ(easting, 7654.321);
        EXPECT_DOUBLE_EQ(northing, 1234.567);
    }
    void ExpectLine(const LineValues& v) {
        const ReducedLine* line = m_store->FindLine(v.from, v.to);
        ASSERT_NE(line, nullptr);
        EXPECT_DOUBLE_EQ(line->GetBearing().GetValue(), v.bearing);
        EXPECT_NEAR(line->GetDistance().GetMetres(), v.distance, 1e-9);
        ASSERT_NE(line->GetFieldBook(), nullptr);
        EXPECT_EQ(line->GetFieldBook()->GetName(), v.book);
        EXPECT_EQ(line->GetPage(), v.page);
        const auto stones = [](const Station* station, std::string& text) {
            text.clear();
            if (station && station->GetMarker()) station->GetMarker()->GetNumberText(text);
        };
        std::string text;
        if (!v.fromUpper.empty()) {
            stones(line->GetFromStation(), text);
            EXPECT_EQ(text, v.fromUpper + "/" + v.fromLower);
        }
        if (!v.toUpper.empty()) {
            stones(line->GetToStation(), text);
            EXPECT_EQ(text, v.toUpper + "/" + v.toLower);
        }
    }
};

TEST_F(LineRecordWidthTest, EveryLineFileReadsBackAsWrittenOrIsNotWritten) {
    const LineWriter writers[] = {
        {"merge files", ".ln", WriteMergeFileSet, [this] { return JobFile(".ln"); },
         "No merge file was written.", [this] { return JobFile(".blc"); },
         &InputProcessor::ImportPmxRoutes},
        {"field system pair", ".pob", WriteFieldSystemFileSet, [this] { return JobFile(".pob"); },
         "No field system file was written.", [this] { return JobFile(".tps"); },
         &InputProcessor::ImportVarloRoutes},
        {"submission set", ".ncp",
         [this] {
             m_messages.m_answers = {kNo};
             return WriteVarloFileSet();
         },
         [this] { return m_temp.path() / "VARLO" / "job.ncp"; }, "No VARLO file was written.",
         [this] { return m_temp.path() / "VARLO" / "job.tps"; }, &InputProcessor::ImportVarloRoutes},
    };
    for (const LineWriter& writer : writers) {
        // The files from before, which a refused set must leave alone.
        BuildWith({});
        ASSERT_TRUE(writer.write()) << writer.name;
        std::vector<fs::path> files;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(m_temp.path()))
            if (entry.is_regular_file()) files.push_back(entry.path());
        for (const WidthCase& c : WidthCases()) {
            SCOPED_TRACE(std::string(writer.name) + ", " + c.what);
            const std::map<std::string, std::string> before = Bytes(files);
            BuildWith(c.values);
            m_messages.m_calls.clear();
            const bool written = writer.write();
            if (c.width <= 10) {
                ASSERT_TRUE(written) << ::testing::PrintToString(m_messages.Texts());
                const fs::path file = writer.path();
                // Every record in its 92 columns.
                const std::string bytes = ReadFileBytes(file);
                for (size_t at = 0, end; (end = bytes.find('\n', at)) != std::string::npos; at = end + 1)
                    EXPECT_LE(end - at, 93u) << bytes.substr(at, end - at);
                ReadBack(file);
                EXPECT_TRUE(m_messages.Texts().empty()) << ::testing::PrintToString(m_messages.Texts());
                ExpectLine(c.values);
                ExpectKnownStation(c.values, writer.routes(), writer.import);
                EXPECT_TRUE(m_messages.Texts().empty()) << ::testing::PrintToString(m_messages.Texts());
                continue;
            }
            EXPECT_FALSE(written);
            ASSERT_FALSE(m_messages.m_calls.empty());
            const RecordedMessage& told = m_messages.m_calls.back();
            EXPECT_EQ(told.caption, "Error");
            EXPECT_EQ(told.text,
                      Format("The line record's %s \"%s\" (line %s - %s) has 11 characters; its "
                             "column in the %s file holds 10 !\n%s",
                             c.field, c.value.c_str(), c.values.from.c_str(), c.values.to.c_str(),
                             writer.file, writer.notWritten.c_str()));
            EXPECT_EQ(Bytes(files), before);
        }
    }
}

// The submission set's own loader reads the reference's whole column.
TEST_F(LineRecordWidthTest, TheSetLoaderTakesTheWholeReference) {
    LineValues v;
    v.book = "FB1234";
    v.page = 128;
    BuildWith(v);
    m_messages.m_answers = {kNo};
    ASSERT_TRUE(WriteVarloFileSet());
    m_store = std::make_unique<MapObj>();
    SetMapObj(m_store.get());
    TextFileReader reader;
    ASSERT_EQ(reader.Open((m_temp.path() / "VARLO" / "job.ncp").string()), 1);
    EXPECT_EQ(ReadVarloNcp(reader, m_workspace), 1);
    ExpectLine(v);
    bool found = false;
    for (const auto& record : m_workspace.GetVarloRecords().Lines())
        if (record->m_fromStation.rfind("P1", 0) == 0) {
            found = true;
            EXPECT_EQ(record->m_fieldBookRef, "FB1234/128");
        }
    EXPECT_TRUE(found);
    m_workspace.ClearVarloRecords();
}

// A bearing typed with hundredths of a second that round up to 60, or as
// a full circle, is written as the bearing it rounds to: every line file
// reads back, by the merge reader and by the set's loader, and the
// boundary file carries the same text.
TEST_F(LineRecordWidthTest, BearingsRoundingUpToAWholeMinuteReadBack) {
    const struct {
        double typed;
        double read;
        const char* text;
    } cases[] = {
        {45.305975, 45.31, "45.3100   "},
        {359.595990, 0.0, "0.0000    "},
        {360.0, 0.0, "0.0000    "},
    };
    const struct {
        const char* name;
        std::function<bool()> write;
        std::function<fs::path()> path;
    } writers[] = {
        {"merge files", WriteMergeFileSet, [this] { return JobFile(".ln"); }},
        {"field system pair", WriteFieldSystemFileSet, [this] { return JobFile(".pob"); }},
        {"submission set",
         [this] {
             m_messages.m_answers = {kNo};
             return WriteVarloFileSet();
         },
         [this] { return m_temp.path() / "VARLO" / "job.ncp"; }},
    };
    for (const auto& c : cases) {
        for (const auto& writer : writers) {
            SCOPED_TRACE(std::string(writer.name) + Format(" %.6f", c.typed));
            LineValues v;
            v.bearing = c.typed;
            BuildWith(v);
            m_messages.m_calls.clear();
            ASSERT_TRUE(writer.write()) << ::testing::PrintToString(m_messages.Texts());
            const std::string bytes = ReadFileBytes(writer.path());
            EXPECT_NE(bytes.find(c.text), std::string::npos) << bytes;
            ReadBack(writer.path());
            EXPECT_TRUE(m_messages.Texts().empty()) << ::testing::PrintToString(m_messages.Texts());
            v.bearing = c.read;
            ExpectLine(v);
        }
        // The set's own loader takes its line file back.
        m_store = std::make_unique<MapObj>();
        SetMapObj(m_store.get());
        TextFileReader reader;
        ASSERT_EQ(reader.Open((m_temp.path() / "VARLO" / "job.ncp").string()), 1);
        EXPECT_EQ(ReadVarloNcp(reader, m_workspace), 1) << ::testing::PrintToString(m_messages.Texts());
        m_workspace.ClearVarloRecords();
    }
}

// A station, mark or stone text with a blank inside would be read back as
// its first word (the line filed on another station): the set is refused,
// naming record, field and value, and no file is written.
TEST_F(LineRecordWidthTest, AOneWordFieldWithABlankInsideIsNotWritten) {
    const std::vector<SetWriter> writers = LineFileWriters();
    LineValues fromBlank;
    fromBlank.from = "P 1";
    LineValues toBlank;
    toBlank.to = "Q 2";
    const struct {
        LineValues values;
        const char* field;
        const char* value;
    } cases[] = {{fromBlank, "from station", "P 1"}, {toBlank, "to station", "Q 2"}};
    for (const auto& writer : writers) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(writer.name) + " " + c.value);
            BuildWith(c.values);
            m_messages.m_calls.clear();
            EXPECT_FALSE(writer.write());
            EXPECT_FALSE(fs::exists(writer.path()));
            ASSERT_FALSE(m_messages.m_calls.empty());
            EXPECT_EQ(m_messages.m_calls.back().text,
                      Format("The line record's %s \"%s\" (line %s - %s) holds a blank; the %s "
                             "file's reader takes its column up to the first blank !\n%s",
                             c.field, c.value, c.values.from.c_str(), c.values.to.c_str(),
                             writer.file, writer.notWritten));
        }
    }
}

// The route files are comma separated: a fixed station's name or
// reference with a comma would be read back as two fields (its coordinates
// filed on another station). The set is refused, naming the value, and no
// file is written.
TEST_F(LineRecordWidthTest, AFixedStationValueWithACommaIsNotWritten) {
    const struct {
        const char* name;
        std::function<bool()> write;
        std::function<fs::path()> path;
        const char* notWritten;
    } writers[] = {
        {"merge files", WriteMergeFileSet, [this] { return JobFile(".blc"); },
         "No merge file was written."},
        {"field system pair", WriteFieldSystemFileSet, [this] { return JobFile(".tps"); },
         "No field system file was written."},
        {"submission set",
         [this] {
             m_messages.m_answers = {kNo};
             return WriteVarloFileSet();
         },
         [this] { return m_temp.path() / "VARLO" / "job.tps"; }, "No VARLO file was written."},
    };
    for (const auto& writer : writers) {
        SCOPED_TRACE(writer.name);
        LineValues named;
        named.from = "P,1";
        BuildWith(named);
        m_messages.m_calls.clear();
        EXPECT_FALSE(writer.write());
        EXPECT_FALSE(fs::exists(writer.path()));
        ASSERT_FALSE(m_messages.m_calls.empty());
        EXPECT_EQ(m_messages.m_calls.back().text,
                  std::string("The fixed station \"P,1\" holds a comma, which ends a field of the "
                              "route file !\n") +
                      writer.notWritten);

        BuildWith({});
        m_store->FindStation("P1")->SetReferenceName("R,5");
        m_messages.m_calls.clear();
        EXPECT_FALSE(writer.write());
        EXPECT_FALSE(fs::exists(writer.path()));
        ASSERT_FALSE(m_messages.m_calls.empty());
        EXPECT_EQ(m_messages.m_calls.back().text,
                  std::string("The reference \"R,5\" of the fixed station P1 holds a comma, which "
                              "ends a field of the route file !\n") +
                      writer.notWritten);
    }
}

// Every reader takes the text after the reference's first "/" for the
// page: a job that holds a field book named with a "/" (an older job) is
// refused at generation, naming the book, with or without a page, and no
// file is written. A book at the edges of its column reads back whole.
TEST_F(LineRecordWidthTest, ABookNamedWithASlashIsNotWritten) {
    const std::vector<SetWriter> writers = LineFileWriters();
    for (const auto& writer : writers) {
        for (int page : {0, 1, 128}) {
            SCOPED_TRACE(Format("%s, page %d", writer.name, page));
            LineValues v;
            v.book = "FB/1";
            v.page = page;
            BuildWith(v);
            m_messages.m_calls.clear();
            EXPECT_FALSE(writer.write());
            EXPECT_FALSE(fs::exists(writer.path()));
            ASSERT_FALSE(m_messages.m_calls.empty());
            const std::string told = m_messages.m_calls.back().text;
            EXPECT_EQ(told.rfind("The field book \"FB/1\" holds a \"/\" : the line files write the "
                                 "page after a \"/\", and would read it back as another book and "
                                 "page",
                                 0),
                      0u)
                << told;
            EXPECT_NE(told.find(std::string(" !\n") + writer.notWritten), std::string::npos) << told;
        }
        // The widest book the column carries with its widest page, and a
        // book of one letter without one, come back as written.
        for (const auto& [book, page] : {std::pair<std::string, int>{"FB1234", 128}, {"B", 0}}) {
            SCOPED_TRACE(Format("%s, %s/%d", writer.name, book.c_str(), page));
            LineValues v;
            v.book = book;
            v.page = page;
            BuildWith(v);
            m_messages.m_calls.clear();
            ASSERT_TRUE(writer.write()) << ::testing::PrintToString(m_messages.Texts());
            ReadBack(writer.path());
            EXPECT_TRUE(m_messages.Texts().empty()) << ::testing::PrintToString(m_messages.Texts());
            ExpectLine(v);
        }
    }
}
