// The exchange-file commands of the main frame with the recording fakes:
// messages, status texts, every file dialog answered or cancelled, the
// input source left interactive, and a job folder that cannot be written.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "entry/RecordFileReader.h"
#include "entry/TextFileReader.h"
#include "entry/ui/EntryMenus.h"
#include "model/Workspace.h"
#include "output/DxfReader.h"
#include "output/MifReader.h"
#include "shell/MergeCommands.h"
#include "solar/SunImport.h"
#include "varlo/MergeImports.h"
#include "varlo/varlo_job.h"

// Sets up a small job with one fixed station, two lines, a traverse and a lot. The counts expected
// in the closing words, such as 2 lines and 3 records, depend on this job, so adding to it changes
// them. File dialogs are answered from a prepared list and their requests kept for checking.
class MergeCommandsTest : public VarloJob {
protected:
    MergeCommandsTest() {
        Fixed("1", 1000.0, 1000.0);
        Line("1", "2", 90.0, 20.0);
        Line("2", "3", 180.0, 20.0);
        AddTraverse("1", "1,2,3");
        AddLot(1, "1,2,3,1");
        m_workspace.GetJobInfo()->SetStateName("JOHOR");
    }
    // The hook is global and may hold a lambda that refers to a local of the test; clearing it
    // keeps a later test from calling into a variable that is gone.
    ~MergeCommandsTest() override { SetSunFileImport(nullptr); }

    // The status texts that tell the steps, in order.
    std::vector<std::string> StepTexts() const {
        // Other status texts are dropped. The closing words are matched by their beginning,
        // because file names and counts follow, while "Done !" has to match whole.
        std::vector<std::string> steps;
        for (const std::string& text : StatusTexts())
            if (text.rfind("Open", 0) == 0 || text.rfind("File Merged !", 0) == 0 ||
                text.rfind("File Not Merged Whole !", 0) == 0 || text == "Done !" ||
                text == "Merge Files Not Generated !" ||
                text.rfind("Generating", 0) == 0)
                steps.push_back(text);
        return steps;
    }
    // The name each dialog was opened with, such as "*.ln", in the order asked. This shows which
    // dialogs appeared, not what was chosen in them.
    std::vector<std::string> RequestedNames() const {
        std::vector<std::string> names;
        for (const FileOpenRequest& request : m_dialogs.m_requests) names.push_back(request.fileName);
        return names;
    }
    void SetJobFolder(const std::filesystem::path& folder) {
        std::string text = folder.string();
        m_workspace.SetJobFolder(text);
    }

    // Answers are used up in order, one for each dialog. An empty optional cancels a dialog, and
    // so does a list that has run out.
    FakeFileDialogService m_dialogs;
};

TEST_F(MergeCommandsTest, GenerateMergeFileWritesThreeFilesThenTellsSo) {
    OnGenerateMergeFiles();
    EXPECT_TRUE(std::filesystem::exists(JobFile(".ifo")));
    EXPECT_TRUE(std::filesystem::exists(JobFile(".ln")));
    EXPECT_TRUE(std::filesystem::exists(JobFile(".blc")));
    EXPECT_EQ(StepTexts(), (std::vector<std::string>{"Generating Merge File .....", "Done !"}));
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].text, "Merge Files Generated !");
    EXPECT_EQ(m_messages.m_calls[0].caption, "Info");
    // The field-book mode is the frame's own: generating leaves it alone.
    EXPECT_EQ(m_frame.CountOf(RecordedFrameCall::Kind::FieldBookMode), 0);
}

TEST_F(MergeCommandsTest, UnwritableJobFolderWarnsAndShowsNoSuccess) {
    // Neither folder is ever created, so the very first file of a set already fails to open.
    const std::filesystem::path folder = m_temp.path() / "missing" / "deeper";
    SetJobFolder(folder);
    OnGenerateMergeFiles();
    // The set stops at its first file, named, and nothing says it is done.
    ASSERT_EQ(m_messages.Texts().size(), 1u);
    EXPECT_NE(m_messages.Texts()[0].find((folder / "job.ifo").string() + " could not be written"),
              std::string::npos)
        << m_messages.Texts()[0];
    EXPECT_EQ(StepTexts(), (std::vector<std::string>{"Generating Merge File .....",
                                                     "Merge Files Not Generated !"}));
    // Without this the count of one below would include the message of the first command.
    m_messages.m_calls.clear();
    OnGenerateFieldSystemData();
    ASSERT_EQ(m_messages.Texts().size(), 1u);
    EXPECT_NE(m_messages.Texts()[0].find((folder / "job.pob").string() + " could not be written"),
              std::string::npos)
        << m_messages.Texts()[0];
}

// Both files are named in a single message, with their full paths, so that the user knows what to
// copy.
TEST_F(MergeCommandsTest, FieldSystemDataTellsBothFiles) {
    OnGenerateFieldSystemData();
    const std::string folder = m_temp.path().string();
    EXPECT_EQ(m_messages.Texts(),
              std::vector<std::string>{folder + "/job.pob and\n" + folder +
                                       "/job.tps Files Generated !\nPlease copy to PDA"});
    EXPECT_EQ(m_messages.m_calls[0].caption, "Info");
}

TEST_F(MergeCommandsTest, ReadMergeFileWithEachDialogCancelled) {
    // Writes the three files read back below. Its message box stays recorded, which is why one
    // text is expected in every row.
    OnGenerateMergeFiles();
    const std::string ifo = JobFile(".ifo").string();
    const std::string ln = JobFile(".ln").string();
    const std::string blc = JobFile(".blc").string();
    struct Case {
        const char* name;
        std::vector<std::optional<std::string>> answers;
        std::vector<std::string> requested;
        std::vector<std::string> steps;
        bool linesRead;
        bool routesRead;
    };
    // The closing word says what was taken and left out.
    const std::vector<std::string> all{
        "Open *.ifo file !", "Open *.ln File", "Open *.blc File",
        "File Merged ! job.ln : 2 lines taken, 0 left out; job.blc : 3 records taken, 0 left out"};
    // The three dialogs differ in weight. Cancelling the info file changes nothing in the steps,
    // cancelling the line file ends the command without a closing word, and cancelling the route
    // file keeps the lines already read and says that no route file was.
    const Case cases[] = {
        {"all read", {ifo, ln, blc}, {"*.ifo", "*.ln", "*.blc"}, all, true, true},
        {"info cancelled", {std::nullopt, ln, blc}, {"*.ifo", "*.ln", "*.blc"}, all, true, true},
        {"lines cancelled", {ifo, std::nullopt}, {"*.ifo", "*.ln"},
         {"Open *.ifo file !", "Open *.ln File"}, false, false},
        {"routes cancelled", {ifo, ln, std::nullopt}, {"*.ifo", "*.ln", "*.blc"},
         {"Open *.ifo file !", "Open *.ln File", "Open *.blc File",
          "File Merged ! job.ln : 2 lines taken, 0 left out; no route file read"},
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs an empty map, or lines from the row before would be found. The assignment
        // destroys the old map, so the new one has to be installed right after it.
        m_store = std::make_unique<MapObj>();
        SetMapObj(m_store.get());
        m_frame.m_calls.clear();
        m_dialogs.m_requests.clear();
        m_dialogs.m_answers.assign(c.answers.begin(), c.answers.end());
        // A mode other than the usual one, to show that reading hands it back as it was.
        m_frame.SetFieldBookMode(7);

        OnReadMergeFiles();
        EXPECT_EQ(RequestedNames(), c.requested);
        EXPECT_EQ(StepTexts(), c.steps);
        EXPECT_EQ(m_store->FindLine("1", "2") != nullptr, c.linesRead);
        EXPECT_EQ(m_store->FindTraverse("1") != nullptr, c.routesRead);
        EXPECT_EQ(theInputProcessor().GetKind(), kInputInteractive);
        EXPECT_EQ(m_frame.GetFieldBookMode(), 7);
        EXPECT_TRUE(m_messages.Texts().size() == 1u);  // the generate box only
    }
    // Each dialog starts beside the job.
    for (const FileOpenRequest& request : m_dialogs.m_requests)
        EXPECT_EQ(std::filesystem::path(request.initialFolder), JobFile(".ifo").parent_path());
    // The requests are those of the last row, which cancels only the third dialog, so all three
    // indices exist.
    EXPECT_EQ(m_dialogs.m_requests[0].filter, kMergeInfoFilter);
    EXPECT_EQ(m_dialogs.m_requests[1].filter, kMergeLineFilter);
    EXPECT_EQ(m_dialogs.m_requests[2].filter, kMergeRouteFilter);
    EXPECT_EQ(ParseFileFilter(kMergeInfoFilter)[0].description, "VLXWIN Files (*.ifo)");
}

// Lines or records left out: the closing word says so, never "File
// Merged !".
TEST_F(MergeCommandsTest, ReadMergeFileSaysWhatWasLeftOut) {
    OnGenerateMergeFiles();
    std::string ln = ReadFileBytes(JobFile(".ln"));
    // One line of 5000 characters without a usable field; it has to be counted as left out and
    // must not disturb the two good lines before it.
    ln += std::string(5000, 'X') + "\n";
    WriteBytes(JobFile(".ln"), ln);
    std::string blc = ReadFileBytes(JobFile(".blc"));
    // The commas inside 1,000.000 and 2,000.000 are also the field separators, so the coordinates
    // fall apart into 1, 000.000, 2 and 000.000. The record is left out instead of being stored
    // with wrong numbers.
    blc += "FIXED,9\r\n1,000.000,2,000.000,,,R5\r\nEND\r\n";
    WriteBytes(JobFile(".blc"), blc);
    // The fixture's own map already holds the lines of these files; a new one shows what the
    // reading alone brings in.
    m_store = std::make_unique<MapObj>();
    SetMapObj(m_store.get());
    m_frame.m_calls.clear();
    m_dialogs.m_answers = {JobFile(".ifo").string(), JobFile(".ln").string(),
                           JobFile(".blc").string()};
    OnReadMergeFiles();
    ASSERT_FALSE(StepTexts().empty());
    EXPECT_EQ(StepTexts().back(),
              "File Not Merged Whole ! job.ln : 2 lines taken, 1 left out; job.blc : 3 records "
              "taken, 1 left out");
    // Not even a bare station 9 may be left behind by the refused record.
    EXPECT_EQ(m_store->FindStation("9"), nullptr);
}

TEST_F(MergeCommandsTest, TotalStationImportReadsLinesRoutesThenTheSunFile) {
    // Without a sun file import installed this command is disabled, while the two generating
    // commands do not depend on it.
    EXPECT_FALSE(IsMergeCommandEnabled(kCmdTotalStationDtm));
    EXPECT_TRUE(IsMergeCommandEnabled(kCmdGenerateMergeFiles));
    EXPECT_TRUE(IsMergeCommandEnabled(kCmdGenerateFieldSystemData));

    const std::filesystem::path ncp = m_temp.path() / "field.ncp";
    WriteBytes(ncp, "X1                            X2                            45.0000   "
                    "12.000              0 \r\n");
    const std::filesystem::path tps = m_temp.path() / "field.tps";
    WriteBytes(tps, "T,1\r\nX1,X2\r\nEND\r\n");
    std::vector<int16_t> kindsSeen;
    // The hook notes which input source is active at the moment it is called. That shows the
    // order: the sun file is read while input still comes from a file, and interactive input
    // returns only afterwards.
    SetSunFileImport([&kindsSeen] {
        kindsSeen.push_back(theInputProcessor().GetKind());
        return int16_t{1};
    });
    EXPECT_TRUE(IsMergeCommandEnabled(kCmdTotalStationTc));

    m_dialogs.m_answers = {ncp.string(), tps.string()};
    ASSERT_TRUE(RunMergeCommand(kCmdTotalStationDtm));
    EXPECT_EQ(RequestedNames(), (std::vector<std::string>{"*.ncp", "*.tps"}));
    EXPECT_EQ(m_dialogs.m_requests[1].filter, kVarloRouteFilter);
    EXPECT_NE(m_store->FindLine("X1", "X2"), nullptr);
    EXPECT_NE(m_store->FindTraverse("1001"), nullptr);  // traverse 1 was there
    // Exactly one call, made in file mode.
    EXPECT_EQ(kindsSeen, std::vector<int16_t>{kInputFile});
    EXPECT_EQ(theInputProcessor().GetKind(), kInputInteractive);
    EXPECT_EQ(StatusTexts().back(), "Done !");

    // A cancelled line file ends the department's import; the sun file is
    // still asked for.
    m_dialogs.m_requests.clear();
    m_dialogs.m_answers.clear();
    // The answer true means that the command was taken, not that something was imported: here the
    // dialog was cancelled.
    ASSERT_TRUE(RunMergeCommand(kCmdTotalStationTc));
    EXPECT_EQ(RequestedNames(), std::vector<std::string>{"*.ncp"});
    // The hook ran a second time although no line file was chosen, so cancelling the first step
    // does not skip the last.
    EXPECT_EQ(kindsSeen.size(), 2u);
    EXPECT_EQ(theInputProcessor().GetKind(), kInputInteractive);
}

TEST_F(MergeCommandsTest, CommandsNeedAnOpenJob) {
    m_workspace.SetJobOpenFlag(0);
    // The casts bring the command constants to one type, which a braced list in a range-based for
    // needs.
    for (int id : {int(kCmdGenerateMergeFiles), int(kCmdReadMergeFiles),
                   int(kCmdGenerateFieldSystemData), int(kCmdTotalStationDtm),
                   int(kCmdImportVarlo), int(kCmdImportPmx)})
        EXPECT_FALSE(IsMergeCommandEnabled(id)) << id;
    EXPECT_FALSE(RunMergeCommand(1));
}

TEST_F(MergeCommandsTest, TransferImportsReadTheLineFileThenTheirRouteDialect) {
    EXPECT_TRUE(IsMergeCommandEnabled(kCmdImportVarlo));
    EXPECT_TRUE(IsMergeCommandEnabled(kCmdImportPmx));
    const std::filesystem::path ncp = m_temp.path() / "field.ncp";
    WriteBytes(ncp, "X1                            X2                            45.0000   "
                    "12.000              0 \r\n");
    const std::filesystem::path pmx = m_temp.path() / "field.tps";
    // The record of a fixed station gives north before east: 1000.000 is the northing and 2000.000
    // the easting. The coordinates read back below come in the other order, east first.
    WriteBytes(pmx, "TRAV,7\r\nX1,X2\r\nEND\r\nFIXED,X1\r\n1000.000,2000.000,,,,M\r\nEND\r\n");

    m_dialogs.m_answers = {ncp.string(), pmx.string()};
    ASSERT_TRUE(RunMergeCommand(kCmdImportPmx));
    EXPECT_EQ(RequestedNames(), (std::vector<std::string>{"*.ncp", "*.tps"}));
    EXPECT_EQ(m_dialogs.m_requests[1].filter, kPmxRouteFilter);
    EXPECT_NE(m_store->FindLine("X1", "X2"), nullptr);
    // Number 7 is free in this job, so the traverse keeps it.
    EXPECT_NE(m_store->FindTraverse("7"), nullptr);
    double e = 0.0, n = 0.0;
    ASSERT_EQ(m_store->FindStation("X1")->GetCoordinates(e, n), 1);
    EXPECT_EQ(e, 2000.0);
    EXPECT_EQ(n, 1000.0);
    EXPECT_EQ(StepTexts(),
              (std::vector<std::string>{"Open *.ncp file !", "Open *.tps file !", "Done !"}));
    EXPECT_EQ(theInputProcessor().GetKind(), kInputInteractive);
    EXPECT_EQ(m_frame.GetFieldBookMode(), 0);

    // Cancelling the line file still asks for the route file, and ends
    // with "Done !"; the department's import ends at once.
    for (const auto& [id, asked] : std::vector<std::pair<int, std::vector<std::string>>>{
             {kCmdImportPmx, {"*.ncp", "*.tps"}}, {kCmdImportVarlo, {"*.ncp"}}}) {
        SCOPED_TRACE(id);
        m_dialogs.m_requests.clear();
        // With no answers left, every dialog in this run counts as cancelled.
        m_dialogs.m_answers.clear();
        m_frame.m_calls.clear();
        ASSERT_TRUE(RunMergeCommand(id));
        EXPECT_EQ(RequestedNames(), asked);
        // The PMX import runs on to its end, whereas the VARLO import stops at the line file, so
        // the prompt for that file is the last step it shows.
        EXPECT_EQ(StepTexts().back(), id == kCmdImportPmx ? "Done !" : "Open *.ncp file !");
        EXPECT_EQ(theInputProcessor().GetKind(), kInputInteractive);
    }
}

// Every reader the menus reach that asks for a file to read, each given a
// name that is there but cannot be opened (a folder of that name, a link
// to nothing; the tests may run as root, who reads a file of mode 000):
// every file chosen is named with the system's reason, and nothing is read.
TEST_F(MergeCommandsTest, EveryChosenFileThatCannotBeOpenedIsNamedWithItsReason) {
    // The real sun file import is installed, so the total station command is enabled and its
    // reader is tried as well.
    SetSunFileImport(ImportDtmSunFile);
    const struct {
        const char* name;
        const char* extension;  // of the name chosen
        std::function<void()> run;
    } readers[] = {
        {"Read Merge File", ".ln", [] { RunMergeCommand(kCmdReadMergeFiles); }},
        {"PMX import", ".ncp", [] { RunMergeCommand(kCmdImportPmx); }},
        {"VARLO import", ".ncp", [] { RunMergeCommand(kCmdImportVarlo); }},
        {"total station import", ".ncp", [] { RunMergeCommand(kCmdTotalStationTc); }},
        {"Varlo > Open Job", ".job", [this] { m_workspace.LoadVarloFileSet(); }},
        {"DXF import", ".dxf", [] { ImportDxf(); }},
        {"MapInfo import", ".mif",
         [] {
             MifReader reader;
             reader.Open();
         }},
        {"record file", ".ncp",
         [] {
             RecordFileReader reader;
             reader.OpenWithDialog();
         }},
    };
    // Both names exist in the folder, but opening them fails for different reasons, and the
    // message has to carry the right one.
    const struct {
        const char* kind;
        std::function<void(const std::filesystem::path&)> make;
        // Kept as a string of its own, because the buffer std::strerror returns may be overwritten
        // by the next call.
        std::string reason;
    } unopenable[] = {
        {"a folder", [](const std::filesystem::path& at) { std::filesystem::create_directories(at); },
         std::strerror(EISDIR)},
        {"a link to nothing",
         [](const std::filesystem::path& at) {
             std::filesystem::create_directories(at.parent_path());
             // The target "gone" is never made, so the link itself is there while opening it finds
             // nothing.
             std::filesystem::create_symlink(at.parent_path() / "gone", at);
         },
         std::strerror(ENOENT)},
    };
    for (const auto& u : unopenable) {
        for (const auto& r : readers) {
            SCOPED_TRACE(std::string(r.name) + ", " + u.kind);
            // Kind and reader are both part of the path, so each pair has a folder of its own and
            // nothing made for one is met by the next.
            const std::filesystem::path bad =
                m_temp.path() / "unopenable" / u.kind / r.name / (std::string("bad") + r.extension);
            u.make(bad);
            const size_t linesBefore = m_store->GetLines().size();
            m_messages.m_calls.clear();
            m_dialogs.m_requests.clear();
            // The same bad name is given several times, so a reader that goes on to a second or
            // third dialog meets an unopenable file there too and not a cancelled dialog.
            m_dialogs.m_answers.assign(8, bad.string());
            r.run();
            // With no dialog at all, the comparison of 0 messages with 0 requests below would pass
            // without testing anything.
            ASSERT_FALSE(m_dialogs.m_requests.empty());
            // One message a dialog answered, each naming the file and why.
            size_t named = 0;
            for (const std::string& text : m_messages.Texts())
                if (text.find(bad.string()) != std::string::npos &&
                    text.find(u.reason) != std::string::npos)
                    ++named;
            EXPECT_EQ(named, m_dialogs.m_requests.size()) << ::testing::PrintToString(m_messages.Texts());
            // Compared with the count before the run, since the map already holds the two lines of
            // the fixture.
            EXPECT_EQ(m_store->GetLines().size(), linesBefore);
            // Some readers install an input source; removing it keeps the next one from starting
            // with what this one left.
            SetInputProcessor(nullptr);
        }
    }
}
