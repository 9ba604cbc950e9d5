// The sample job: what it holds, that it closes within its class of survey,
// that two builds give the same bytes, and the first-run seeding of a new
// user's folders.

#include <gtest/gtest.h>

#include <filesystem>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <set>
#include <utility>

#include "compute/Lot.h"
#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "support/DrawingContents.h"
#include "support/JobLayoutReader.h"
#include "compute/RouteComputation.h"
#include "compute/Traverse.h"
#include "model/CalVol.h"
#include "model/JobFile.h"
#include "model/JobInfo.h"
#include "model/LineFieldBook.h"
#include "model/MapObj.h"
#include "model/Marker.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "entry/InputProcessor.h"
#include "output/OutputDevice.h"
#include "platform/Fakes.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "support/TempFolder.h"
#include "support/TempPaths.h"
#include "tools/make-sample-job/SampleJob.h"

namespace fs = std::filesystem;

namespace {

// ReadFile's result is not looked at here; whatever bytes it left are what the caller compares.
std::string Read(const fs::path& path) {
    std::string bytes;
    ReadFile(path, bytes);
    return bytes;
}

// Makes the missing folders first, since an output stream creates none. Binary mode keeps "\n" as
// one byte on Windows, and the temporary stream closes at the end of its statement, so the bytes
// are in the file on return.
void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A newline at the end adds no empty last line: "mine\n" gives one line. A "\r" before the newline
// would stay in the text.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::stringstream in(bytes);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// The sample read back through the program's job-file reader into a
// workspace and store of the test's own.
class SampleJob : public ::testing::Test {
protected:
    // The globals point at members of the fixture, so they are cleared before those members go.
    // The store is freed after its global is cleared but while the workspace is still set.
    ~SampleJob() override {
        SetOutputDevice(nullptr);
        SetMapObj(nullptr);
        m_store.reset();
        SetWorkspace(nullptr);
    }

    // The name becomes a folder of its own under the temporary one, so two builds in one test do
    // not overwrite each other. The result is checked with EXPECT because gtest's ASSERT macros
    // need a function that returns void.
    fs::path Build(const std::string& name, const fs::path& source = VLX_SAMPLE_SOURCE_DIR) {
        const fs::path output = m_temp.path() / name / "sample.vlx";
        std::string error;
        EXPECT_EQ(BuildSampleJob(source, output, error), 1) << error;
        return output;
    }

    // The workspace and the store are put in place before the file is read. A failing ASSERT here
    // leaves this helper, not the test that called it.
    void Load(const fs::path& path) {
        SetWorkspace(&m_workspace);
        m_store = std::make_unique<MapObj>();
        SetMapObj(m_store.get());
        JobFileError error;
        ASSERT_EQ(m_store->LoadFile(path, &error), 1) << error.reason;
    }

    // Declared first and so destroyed last: the temporary folder outlives the store and the
    // workspace.
    ScopedTempPaths m_temp{{.makeInstallDir = false, .makeDataDir = false}};
    FakeMessageService m_messages;
    Workspace m_workspace;
    std::unique_ptr<MapObj> m_store;
};

TEST_F(SampleJob, HoldsTheJobItIsMadeOf) {
    Load(Build("a"));
    // Reading the job must raise no message, not even one that leaves the load successful.
    EXPECT_TRUE(m_messages.m_calls.empty());
    const JobInfo* job = m_workspace.GetJobInfo();
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->GetSurveyClass(), 1);
    EXPECT_EQ(job->GetMukim(), "MUKIM CONTOH 2");
    EXPECT_EQ(job->GetCurrentVolumeSlot(), 0);
    EXPECT_EQ(job->GetCalVol(0).GetName(), "K/CONTOH");
    EXPECT_EQ(job->GetCalVol(0).GetVolume(), 118);
    EXPECT_EQ(job->GetCalVol(0).GetStartPage(), 1);
    EXPECT_EQ(job->GetLastLineNumber(), 8);
    // Made as a new job is: the rules of the version written, not of old files.
    EXPECT_EQ(m_workspace.GetJobRulesVersion(), kJobFileVersion);

    EXPECT_EQ(m_store->GetStations().size(), 7u);
    EXPECT_EQ(m_store->GetLines().size(), 8u);
    EXPECT_EQ(m_store->GetFieldBooks().size(), 2u);
    EXPECT_NE(m_store->FindFieldBook("FB101"), nullptr);
    EXPECT_NE(m_store->FindFieldBook("FB102"), nullptr);
    EXPECT_EQ(m_store->GetTraverses().size(), 1u);
    ASSERT_NE(m_store->FindTraverse("1"), nullptr);
    EXPECT_EQ(m_store->FindTraverse("1")->GetRouteText(), "1,2,3,4,5,6,7,1");
    EXPECT_EQ(m_store->GetLots().size(), 2u);
    EXPECT_NE(m_store->FindLot(1), nullptr);
    EXPECT_NE(m_store->FindLot(2), nullptr);

    // Stations 1 and 4 are fixed; the build computed the traverse for the
    // rest.
    for (const auto& [name, station] : m_store->GetStations())
        EXPECT_EQ(station->GetStatus(),
                  name == "1" || name == "4" ? kStationFixed : kStationComputed)
            << name;
    double easting = 0, northing = 0;
    m_store->FindStation("4")->GetCoordinates(easting, northing);
    // Compared exactly, not within a tolerance: the fixed coordinates must come back from the file
    // as the very doubles these literals give.
    EXPECT_EQ(easting, 52571.204);
    EXPECT_EQ(northing, 37522.660);

    // Marks of the default set, three of them numbered stones.
    int numbered = 0;
    // The class of the mark is checked before its numbers are read. The upper number must be
    // there; the lower one may be empty.
    for (const char* name : {"2", "4", "6"}) {
        const Marker* marker = m_store->FindStation(name)->GetMarker();
        ASSERT_TRUE(marker && marker->IsKindOf(RUNTIME_CLASS(MarkerNumber))) << name;
        std::string upper, lower;
        marker->GetNumbers(upper, lower);
        EXPECT_FALSE(upper.empty()) << name;
        ++numbered;
    }
    EXPECT_EQ(numbered, 3);
    for (const char* name : {"1", "3", "5", "7"})
        EXPECT_NE(m_store->FindStation(name)->GetMarker(), nullptr) << name;
}

// The drawing the job's lots and traverse make: the eight job lines (the
// seven sides and the dividing line 1-5), a point of its mark's type at
// each of the seven stations, and Import Lot's window around them.
TEST_F(SampleJob, HoldsTheDrawingOfItsLots) {
    Load(Build("a"));
    const GraphicContainer* drawing = m_store->FindGraphicContainer(kSampleDrawingName);
    ASSERT_NE(drawing, nullptr);
    const DrawingContents contents = ContentsOf(*drawing);
    EXPECT_EQ(contents.lines, 8u);
    EXPECT_EQ(contents.points, 7u);
    // Sets make the comparison independent of the order in which the cells hold their points. A
    // station is looked up by its exact pair of doubles, so a point rounded on its way into the
    // drawing would not be found.
    std::set<std::pair<double, double>> at;
    std::set<uint8_t> types;
    for (const auto& [key, cell] : drawing->GetCells())
        cell->Points().ForEach([&](Discrete* point) {
            double x = 0, y = 0;
            point->GetLocation(x, y);
            at.insert({x, y});
            types.insert(point->GetTypeCode());
            return true;
        });
    // The limits start far outside real coordinates, so the first station replaces all four of
    // them.
    double xMin = 1e300, yMin = 1e300, xMax = -1e300, yMax = -1e300;
    for (const auto& [name, station] : m_store->GetStations()) {
        double x = 0, y = 0;
        ASSERT_EQ(station->GetCoordinates(x, y), 1) << name;
        EXPECT_TRUE(at.count({x, y})) << name;
        const uint8_t code = station->GetMarker()->GetCode();
        EXPECT_TRUE(types.count(code)) << name;
        xMin = std::min(xMin, x), yMin = std::min(yMin, y);
        xMax = std::max(xMax, x), yMax = std::max(yMax, y);
    }
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    drawing->GetExtent(x1, y1, x2, y2);
    // The window is the box around the stations widened by 100 on each side: were 52571.204 the
    // largest x, x2 would be 52671.204. EXPECT_DOUBLE_EQ leaves room for the last bits of that
    // sum.
    EXPECT_DOUBLE_EQ(x1, xMin - 100);
    EXPECT_DOUBLE_EQ(y1, yMin - 100);
    EXPECT_DOUBLE_EQ(x2, xMax + 100);
    EXPECT_DOUBLE_EQ(y2, yMax + 100);
}

TEST_F(SampleJob, AComputedCopyClosesWithinItsClassLimit) {
    Load(Build("a"));
    // The device is in place before the first Compute; the fixture's destructor takes it away
    // again.
    SetOutputDevice(std::make_unique<QuietReportDevice>());
    // The line network is reached through static calls and so is not tied to this fixture. It is
    // reset here and again at the end, so that nothing is carried in from another test or on to
    // the next.
    RouteComputation::ResetLineNetwork();
    const int32_t limit = RouteComputation::PrecisionLimit();
    // The limit is pinned to its number first, because the later comparisons would prove nothing
    // against a limit of zero.
    EXPECT_EQ(limit, 8000);

    Traverse* traverse = m_store->FindTraverse("1");
    ASSERT_EQ(traverse->Compute(), 1);
    // A few millimetres of misclosure, as a field traverse has.
    const double misclosure = std::hypot(traverse->GetMiscloseNorth(), traverse->GetMiscloseEast());
    EXPECT_GT(misclosure, 0.001);
    EXPECT_LT(misclosure, 0.01);
    EXPECT_GE(traverse->GetPrecisionRatio(), limit);
    for (const auto& [name, station] : m_store->GetStations())
        EXPECT_NE(station->GetStatus(), kStationFresh) << name;

    // The lots come after the traverse, once no station is left fresh. Each must meet the same
    // limit as the traverse.
    for (int number : {1, 2}) {
        Lot* lot = m_store->FindLot(number);
        ASSERT_EQ(lot->Compute(), 1) << number;
        EXPECT_GE(lot->GetPrecisionRatio(), limit) << number;
        // Starts at zero so that a GetArea that sets nothing fails the check below.
        double area = 0;
        lot->GetArea(area);
        EXPECT_GT(area, 10000.0) << number;
    }
    RouteComputation::ResetLineNetwork();
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(m_messages.m_calls.empty()) << m_messages.m_calls.front().text;
}

TEST_F(SampleJob, TwoBuildsGiveTheSameBytesAsTheStagedJob) {
    const std::string first = Read(Build("a"));
    // Without this, two files that both read as empty would pass as equal.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(Read(Build("b")), first);
    // The staged file is compared byte for byte, so a change to the sources or to the writer that
    // alters the job calls for staging it anew.
    EXPECT_EQ(Read(VLX_STAGED_SAMPLE_JOB), first) << "the staged sample job is out of date";
}

// A reader of the version-30 layout that shares nothing with the program
// reads the shipped job to its end.
TEST_F(SampleJob, IsAVersion30JobToItsLastByte) {
    const std::string bytes = Read(VLX_STAGED_SAMPLE_JOB);
    // Turns an exception of the reader into a failure that shows its reason. A class name missing
    // from the object counts ends here too, as at() throws for it.
    try {
        const JobLayout layout = JobLayoutReader(bytes).Parse();
        EXPECT_EQ(layout.version, 30);
        // The records must end exactly at the end of the file, with no bytes left over.
        EXPECT_EQ(layout.endOfRecords, bytes.size());
        EXPECT_EQ(layout.drawings, std::vector<std::string>{kSampleDrawingName});
        EXPECT_GT(layout.objects.at("Station"), 5);
        EXPECT_GT(layout.objects.at("Lot"), 0);
    } catch (const std::exception& e) {
        FAIL() << e.what();
    }
}

TEST_F(SampleJob, BrokenSourcesStopTheBuildAndWriteNothing) {
    struct Case {
        const char* file;
        const char* bytes;
        const char* error;
    };
    // Each row gives the file to replace, its whole new contents and a part of the error expected.
    // The other files stay good, so the error has to come from the replaced one.
    const Case cases[] = {
        {"particulars.txt", "Survey class: first\n", "not a whole number"},
        {"particulars.txt", "Colour: red\n", "unknown particular"},
        {"particulars.txt", "Completion date: 12-3-2026\n", "not a date"},
        {"particulars.txt", "Volume: 7 K/X 1 1\n", "slot name volume"},
        {"lines.txt", "1,BKB,0,2,PB,12,45.5520,117.083,0,0\n", "Wrong File Format"},
        {"routes.pmx", "FIXED,1\n37480.000\nEND\n", "the sources raised"},
    };
    for (const Case& c : cases) {
        const fs::path source = m_temp.path() / "src";
        // The folder is emptied for each case: fs::copy refuses to overwrite files that exist, and
        // the broken file of the case before must not stay behind.
        fs::remove_all(source);
        fs::copy(VLX_SAMPLE_SOURCE_DIR, source);
        Write(source / c.file, c.bytes);
        const fs::path output = m_temp.path() / "out" / "sample.vlx";
        std::string error;
        EXPECT_EQ(BuildSampleJob(source, output, error), 0) << c.file << ": " << c.bytes;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // The output path is the same for all cases, so a file left by one would also show in
        // those after it.
        EXPECT_FALSE(fs::exists(output)) << c.bytes;
    }
    std::string error;
    // A source folder that does not exist fails as well, and the error names particulars.txt.
    EXPECT_EQ(BuildSampleJob(m_temp.path() / "none", m_temp.path() / "out" / "x.vlx", error), 0);
    EXPECT_NE(error.find("particulars.txt"), std::string::npos) << error;
}

// ---- first run

class FirstRun : public ::testing::Test {
protected:
    // The install folder gets the real default settings but a sample of a few plain bytes, enough
    // where seeding just copies it. The data and config folders are not made here, so that a test
    // can see whether seeding made them.
    FirstRun() {
        // A data folder path with a blank and a dot, as a user's may have.
        PathSettings settings;
        settings.installDir = m_temp.path() / "install";
        settings.dataDir = m_temp.path() / "my data.d" / "vlxdata";
        settings.configDir = m_temp.path() / "config" / "vlxwin32";
        settings.tempParent = m_temp.path();
        m_paths = std::make_unique<Paths>(settings);
        Write(settings.installDir / "vlxwin32.cfg", Read(fs::path(VLX_SAMPLE_SOURCE_DIR) / ".." / "vlxwin32.cfg"));
        Write(settings.installDir / "sample" / "sample.vlx", "job bytes");
    }

    // Both the place where the copy must land and the folder the settings must record.
    fs::path SampleFolder() const { return m_paths->DataDir() / "sample"; }

    TempFolder m_temp;
    std::unique_ptr<Paths> m_paths;
};

TEST_F(FirstRun, CopiesTheSampleAndRecordsItAsTheLastJob) {
    // Taken before seeding, which works on the Paths it is handed and must leave the program's own
    // alone.
    const Paths before = ThePaths();
    std::string error;
    ASSERT_EQ(SeedFirstRun(*m_paths, error), SeedResult::kSeeded) << error;
    EXPECT_EQ(Read(SampleFolder() / "sample.vlx"), "job bytes");

    const std::vector<std::string> settings = Lines(Read(m_paths->SettingsFile()));
    ASSERT_EQ(settings.size(), 362u);
    // The index counts from zero, so these are the 325th and 326th lines of the file: the folder,
    // then the job name without its extension.
    EXPECT_EQ(settings[324], SampleFolder().string());
    EXPECT_EQ(settings[325], "sample");
    // Everything else is the install folder's defaults.
    std::vector<std::string> defaults = Lines(Read(m_paths->InstallDir() / "vlxwin32.cfg"));
    ASSERT_EQ(defaults.size(), 362u);
    // The two recorded lines are put into the defaults and the whole lists compared, so a change
    // to one of the other 360 lines shows up.
    defaults[324] = settings[324];
    defaults[325] = settings[325];
    EXPECT_EQ(settings, defaults);
    // The program's own paths are left as they were.
    EXPECT_EQ(ThePaths().DataDir(), before.DataDir());

    // The program reads the job back from that file as Recent File does.
    const Paths saved = ThePaths();
    // ReadSettings is given no path, so the fixture's paths are made the program's for this part
    // and the saved copy is put back afterwards.
    SetPaths(*m_paths);
    Workspace ws;
    SetWorkspace(&ws);
    ws.ReadSettings();
    EXPECT_EQ(ws.GetLastJobFolder(), SampleFolder().string());
    EXPECT_EQ(ws.GetLastJobName(), "sample");
    // The workspace is a local, so the global must let go of it before the test returns.
    SetWorkspace(nullptr);
    SetPaths(saved);
}

// What Job > Recent File does with the recorded job: it opens, and closing
// it keeps it as the last job.
TEST_F(FirstRun, TheRecordedJobOpens) {
    // The constructor has already put plain bytes under this name, hence the overwrite option. The
    // real job must be in place before seeding copies it.
    fs::copy_file(VLX_STAGED_SAMPLE_JOB, m_paths->InstallDir() / "sample" / "sample.vlx",
                  fs::copy_options::overwrite_existing);
    std::string error;
    ASSERT_EQ(SeedFirstRun(*m_paths, error), SeedResult::kSeeded) << error;

    const Paths saved = ThePaths();
    SetPaths(*m_paths);
    // The fakes are declared before the workspace and so are still there when it is destroyed.
    FakeMessageService messages;
    FakeFrameService frame;
    Workspace ws;
    SetWorkspace(&ws);
    ws.ReadSettings();
    // The folder and name are joined without an extension, just as the settings hold them.
    std::string path = ws.GetLastJobFolder() + "/" + ws.GetLastJobName();
    ws.SetJobFolderFromPath(path);
    ws.SetJobName(ws.GetLastJobName());
    // The list is tested for emptiness here, because OpenJob may fail without having raised a
    // message.
    ASSERT_EQ(ws.OpenJob(), 1) << (messages.m_calls.empty() ? "" : messages.m_calls[0].text);
    ASSERT_NE(theMapObj(), nullptr);
    EXPECT_EQ(theMapObj()->GetStations().size(), 7u);
    EXPECT_EQ(theMapObj()->GetLots().size(), 2u);
    ASSERT_NE(ws.GetJobInfo(), nullptr);
    EXPECT_EQ(ws.GetJobInfo()->GetSurveyClass(), 1);
    EXPECT_EQ(ws.CloseJob(), 1);
    EXPECT_TRUE(messages.m_calls.empty()) << messages.m_calls[0].text;
    // Read after CloseJob, so this sees the settings as closing the job left them.
    const std::vector<std::string> settings = Lines(Read(m_paths->SettingsFile()));
    ASSERT_EQ(settings.size(), 362u);
    EXPECT_EQ(settings[324], SampleFolder().string());
    EXPECT_EQ(settings[325], "sample");
    // The globals are cleared while the objects of this test are still alive.
    SetInputProcessor(nullptr);
    SetWorkspace(nullptr);
    SetPaths(saved);
}

// The settings file records the folder in the program's own text; a folder
// that has none is refused before anything is copied.
TEST_F(FirstRun, RecordsTheFolderInWindows1252) {
    struct Case {
        const char* folder;  // UTF-8, as the file system names it
        const char* recorded;
    };
    // The first folder ends in a letter of two bytes in UTF-8, C3 A9, which is the single byte E9
    // in Windows-1252. The second has no form there, and its null marks the case that must be
    // refused.
    const Case cases[] = {{"caf\xC3\xA9", "caf\xE9"}, {"\xE6\x95\xB0", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        PathSettings settings;
        // The install folder is shared with the fixture, while data and config lie under the
        // case's own folder, so nothing from another case is found there.
        settings.installDir = m_paths->InstallDir();
        settings.dataDir = m_temp.path() / c.folder / "vlxdata";
        settings.configDir = m_temp.path() / c.folder / "config";
        settings.tempParent = m_temp.path();
        const Paths paths(settings);
        std::string error;
        if (!c.recorded) {
            EXPECT_EQ(SeedFirstRun(paths, error), SeedResult::kFailed);
            EXPECT_NE(error.find("Windows-1252"), std::string::npos) << error;
            // The refusal must come before the first write: neither the data folder nor the
            // settings file may exist.
            EXPECT_FALSE(fs::exists(paths.DataDir()));
            EXPECT_FALSE(fs::exists(paths.SettingsFile()));
            continue;
        }
        ASSERT_EQ(SeedFirstRun(paths, error), SeedResult::kSeeded) << error;
        const std::vector<std::string> lines = Lines(Read(paths.SettingsFile()));
        ASSERT_EQ(lines.size(), 362u);
        // Put together as plain bytes rather than as a path, since the recorded name is not UTF-8.
        EXPECT_EQ(lines[324], (m_temp.path().string() + "/" + c.recorded + "/vlxdata/sample"));
    }
}

TEST_F(FirstRun, NeverTouchesAnExistingSettingsFileOrJob) {
    Write(m_paths->SettingsFile(), "mine\n");
    std::string error;
    // A settings file is enough to stop the seeding, whatever it holds, and the sample is then not
    // copied either.
    EXPECT_EQ(SeedFirstRun(*m_paths, error), SeedResult::kSettingsExist);
    EXPECT_EQ(Read(m_paths->SettingsFile()), "mine\n");
    EXPECT_FALSE(fs::exists(SampleFolder()));

    // A job of the user's own under the sample's name stays as it is.
    fs::remove(m_paths->SettingsFile());
    Write(SampleFolder() / "sample.vlx", "user's job");
    // With the settings file gone the seeding runs and still counts as done, though the job
    // already there is kept.
    ASSERT_EQ(SeedFirstRun(*m_paths, error), SeedResult::kSeeded) << error;
    EXPECT_EQ(Read(SampleFolder() / "sample.vlx"), "user's job");
}

TEST_F(FirstRun, WithoutASampleNothingIsWritten) {
    fs::remove_all(m_paths->InstallDir() / "sample");
    std::string error;
    // A missing sample has a result of its own, apart from a failure, and leaves no settings file
    // or data folder behind.
    EXPECT_EQ(SeedFirstRun(*m_paths, error), SeedResult::kNoSample);
    EXPECT_FALSE(fs::exists(m_paths->SettingsFile()));
    EXPECT_FALSE(fs::exists(m_paths->DataDir()));
}

TEST_F(FirstRun, ASettingsFileThatCannotBeWrittenFails) {
    // A file where the config folder should be: no folder can be made there.
    Write(m_paths->ConfigDir(), "not a folder");
    std::string error;
    EXPECT_EQ(SeedFirstRun(*m_paths, error), SeedResult::kFailed);
    // The error must name the settings file, and the file standing in the folder's place must keep
    // its contents.
    EXPECT_NE(error.find("vlxwin32.cfg"), std::string::npos) << error;
    EXPECT_EQ(Read(m_paths->ConfigDir()), "not a folder");
}

}  // namespace
