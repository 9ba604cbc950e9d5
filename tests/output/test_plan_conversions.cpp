// The plan conversions over recording printers: which printer is default
// when, the paper each plan is printed on, the TIFF collection's questions
// and copies, the HP-GL copy, GPS points and the polygon text turn.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "drawing/Discrete.h"
#include "drawing/PolygonOperations.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "output/PlanConversions.h"
#include "plan/Plan.h"
#include "plan/PlanTypes.h"
#include "platform/Codes.h"
#include "platform/Fakes.h"
#include "platform/FileDialog.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "support/DrawingBuilder.h"
#include "support/RecordingDrawingView.h"
#include "support/RecordingPrintTarget.h"
#include "support/ScriptedCadScene.h"
#include "support/TempPaths.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// Added first in the constructor; tests expect to find this name as the default again once a
// conversion has ended, whether it succeeded or failed.
constexpr char kOfficePrinter[] = "Office Laser";
// Compared as a whole string with what the conversion asks, so the line breaks, the dots and the
// blank at the end all count.
constexpr char kWaitQuestion[] =
    "The Conversion will take about 20 seconds depending on your computer speed...\n\nPlease "
    "wait ! ";
constexpr char kLongerQuestion[] = "The Conversion process needs longer time...\nContinue? ";

class ConversionTest : public ::testing::Test {
protected:
    // The workspace and launcher are made current before the view is created, the job folder set
    // and the plan filled. The plan itself is a member and so already exists when this body
    // starts.
    ConversionTest() {
        SetWorkspace(&m_ws);
        SetLauncher(&m_launcher);
        // Takes the device in use out of the global place and keeps its ownership here; the
        // destructor hands it back, so one test's device does not reach the next.
        m_previousDevice = SetOutputDevice(nullptr);
        m_view = std::make_unique<RecordingDrawingView>();
        m_jobFolder = m_paths.Settings().dataDir / "jobs" / "A1";
        fs::create_directories(m_jobFolder);
        std::string job = (m_jobFolder / "A1.vlx").string();
        m_ws.SetJobFolderFromPath(job);

        // Scale, type and sheet are the starting values that single tests replace. The number
        // "12345" matters most: it becomes the print document's name, the stem of 12345.tif and
        // the whole name of the HP-GL file.
        m_plan.SetScale(1000);
        m_plan.SetPlanType(5);
        m_plan.SetSheetRect(MapRegion(0, 0, 300, 400));
        m_plan.SetPlanNumber("12345");
        DrawingBuilder build(m_plan);
        // One line from (20, 20) to (120, 220), inside the 300 by 400 sheet, gives a print
        // something to draw besides the sheet frame.
        build.Line({build.Point(20, 20), build.Point(120, 220)});
        m_view->ShowDrawing(&m_plan);

        auto office = std::make_unique<RecordingPrintTarget>(kOfficePrinter, 2);
        auto tiff = std::make_unique<RecordingPrintTarget>(kTiffPrinterName, 2);
        auto hpgl = std::make_unique<RecordingPrintTarget>(kHpglPlotterName, 0);
        // The raw pointers must be taken before the moves below, since a unique_ptr that has been
        // moved from holds null. They let tests read documents and change hooks after the layer
        // has taken the targets over.
        m_office = office.get();
        m_tiff = tiff.get();
        m_hpgl = hpgl.get();
        m_printers.Add(std::move(office));
        m_printers.Add(std::move(tiff));
        m_printers.Add(std::move(hpgl));
        // Plays the TIFF driver: when the document ends, the job file appears and then the image.
        // It captures this, not the flag's value, so a test may still clear m_writesImage after
        // the constructor has run.
        m_tiff->m_onEnd = [this](const RecordingPrintTarget::Document&) {
            WriteDriverFile("AAA1.GRP", "job");
            if (m_writesImage) WriteDriverFile("AAA1.TIF", "II*image");
        };
        // Plays the plotter, which writes a file named after the document into its own folder. For
        // "12345" that is Program~1/12345, and the conversion has to fetch it from there into the
        // job folder.
        m_hpgl->m_onEnd = [this](const RecordingPrintTarget::Document& document) {
            const fs::path folder = ThePaths().MapWindowsPath("c:\\Program~1");
            fs::create_directories(folder);
            std::ofstream(folder / document.name) << "IN;PU0,0;PD100,100;";
        };
        m_own = std::make_unique<PlanConversions>(*m_view);
        // No real pause between two looks for the image; the tests that run through many waits
        // would otherwise take that many pauses.
        Conv().m_tiffPause = std::chrono::milliseconds(0);
    }
    ~ConversionTest() override {
        // The view goes first, then the earlier device returns and the global pointers are
        // cleared. Members are destroyed only after this body, so m_ws and m_launcher still exist
        // until nothing global points at them.
        m_view.reset();
        SetOutputDevice(std::move(m_previousDevice));
        SetLauncher(nullptr);
        SetWorkspace(nullptr);
    }

    // Goes through the path mapping with the driver's own folder constant, so files written here
    // lie where the conversion looks for them inside the temporary tree.
    fs::path DriverFolder() const { return ThePaths().MapWindowsPath(kTiffDriverFolder); }
    // Creates the folder on demand, as a test may write a file before any print has run. Binary
    // mode keeps the bytes as given, so a later comparison with the copy is exact.
    void WriteDriverFile(const std::string& name, const std::string& bytes) {
        fs::create_directories(DriverFolder());
        std::ofstream(DriverFolder() / name, std::ios::binary) << bytes;
    }
    // Joins caption and text as "Error: ..." so that one comparison checks both, in the order
    // shown. Questions are left out; Questions() collects those.
    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const auto& call : m_messages.m_calls)
            if (call.kind == RecordedMessage::Kind::Box) texts.push_back(call.caption + ": " + call.text);
        return texts;
    }
    // Texts only, without the caption; the test of the longer wait looks at the captions itself.
    std::vector<std::string> Questions() const {
        std::vector<std::string> texts;
        for (const auto& call : m_messages.m_calls)
            if (call.kind == RecordedMessage::Kind::Question) texts.push_back(call.text);
        return texts;
    }
    std::string DefaultPrinter() const {
        std::string name;
        m_printers.GetDefaultPrinter(name);
        return name;
    }
    // The plan's point at exactly (x, y).
    const Discrete* GpsPointAt(double x, double y) const {
        // Walks the plan's current inventory on each call, so points added by the last conversion
        // are seen without any refresh.
        for (const Discrete* point : InventoryOf(m_plan).points) {
            double px = 0, py = 0;
            // Compares exactly. A coordinate read properly from "2000.25" is the same double as
            // the literal in the test, while a tolerance could let a slightly misread value pass.
            point->GetLocation(px, py);
            if (px == x && py == y) return point;
        }
        // Null means no such point; tests use it both ways, to require a point and to rule out one
        // at (0, 0).
        return nullptr;
    }
    // Built from the constructor's plan number, so a test that changes the number must form its
    // own path, as the one for "Field Diagram." does.
    fs::path Target() const { return m_jobFolder / "12345.tif"; }
    std::string GeneratedQuestion() const {
        return PathText(Target()) + " File Generated !\nView The File ?";
    }

    // Members are built in this order and destroyed in reverse, so the temporary paths stand
    // before the workspace, services and plan and outlast them.
    ScopedTempPaths m_paths;
    Workspace m_ws;
    FakeMessageService m_messages;
    FakeFrameService m_frame;
    RecordingLauncher m_launcher;
    RecordingPrinterLayer m_printers;
    std::unique_ptr<OutputDevice> m_previousDevice;
    std::unique_ptr<RecordingDrawingView> m_view;
    PreCompPlan m_plan{"PLAN"};
    fs::path m_jobFolder;
    // Not owners: the targets were handed to m_printers. Once a test clears that layer, it works
    // with newly made targets and leaves these pointers alone.
    RecordingPrintTarget* m_office = nullptr;
    RecordingPrintTarget* m_tiff = nullptr;
    RecordingPrintTarget* m_hpgl = nullptr;
    // Read by the TIFF target's hook when a document ends. False leaves the job file but no image,
    // which is what makes the conversion start asking whether to wait.
    bool m_writesImage = true;
    std::unique_ptr<PlanConversions> m_own;
    PlanConversions& Conv() { return *m_own; }
};

TEST(PlanOrientation, FollowsTheSheetTypeTable) {
    // The types follow no simple rule such as odd for portrait: 5 is portrait, but 7, 9 and 11 are
    // landscape, 12 is portrait again, and the neighbours 47 and 48 differ. Hence both sides of
    // such changes are listed.
    const std::pair<uint8_t, PaperOrientation> cases[] = {
        {0, PaperOrientation::Landscape},  {1, PaperOrientation::Portrait},
        {2, PaperOrientation::Landscape},  {3, PaperOrientation::Portrait},
        {4, PaperOrientation::Landscape},  {5, PaperOrientation::Portrait},
        {6, PaperOrientation::Landscape},  {7, PaperOrientation::Landscape},
        {9, PaperOrientation::Landscape},  {11, PaperOrientation::Landscape},
        {12, PaperOrientation::Portrait},  {47, PaperOrientation::Portrait},
        {48, PaperOrientation::Landscape}, {100, PaperOrientation::Portrait},
    };
    // The cast makes a failure print a number; a uint8_t goes to a stream as a character.
    for (const auto& [type, orientation] : cases)
        EXPECT_EQ(OrientationForSheetType(type), orientation) << int(type);
}

TEST_F(ConversionTest, CpToTiffPrintsOnTheTiffPrinterAndCopiesIntoTheJobFolder) {
    m_messages.m_answers = {kNo};  // do not view
    Conv().OnCpToTiff();

    // Switched to the TIFF printer twice, then back to the office's.
    EXPECT_EQ(m_printers.SwitchNames(),
              (std::vector<std::string>{kTiffPrinterName, kTiffPrinterName, kOfficePrinter}));
    EXPECT_EQ(DefaultPrinter(), kOfficePrinter);
    ASSERT_EQ(m_tiff->m_documents.size(), 1u);
    EXPECT_EQ(m_tiff->m_documents[0].name, "12345");
    EXPECT_EQ(m_tiff->m_documents[0].deviceMode, kPlotterModeRaster);
    // Sheet frames are drawn whatever the plan type.
    EXPECT_EQ(m_tiff->m_documents[0].frameFlag, 1);
    // Counts what was drawn on the page, so a document that was opened and closed empty would fail
    // here.
    EXPECT_GT(m_tiff->m_documents[0].painterCalls, 0u);
    // The office printer is the default before and after, which makes it the one that would
    // receive the page if the switch came too late.
    EXPECT_TRUE(m_office->m_documents.empty());
    EXPECT_EQ(Questions(), (std::vector<std::string>{GeneratedQuestion()}));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(ReadFileBytes(Target()), std::string("II*image"));
    EXPECT_TRUE(m_launcher.m_calls.empty());
    // The screen device is current again.
    EXPECT_EQ(theOutputDevice().GetDeviceType(), kDeviceScreen);
}

TEST_F(ConversionTest, AnsweringYesShowsTheCopyInTheImageViewerAndWaits) {
    // No answer is scripted, and the viewer still starts, so this test leans on the fake answering
    // yes when its list is empty. Tests that want no viewer must script kNo.
    Conv().OnCpToTiff();
    ASSERT_EQ(m_launcher.m_calls.size(), 1u);
    EXPECT_EQ(m_launcher.m_calls[0].program, m_launcher.RoleProgram(LaunchRole::ImageViewer));
    EXPECT_EQ(m_launcher.m_calls[0].args, (std::vector<std::string>{Target().string()}));
    // The conversion waits for the viewer to end instead of leaving it running beside the program.
    EXPECT_TRUE(m_launcher.m_calls[0].wait);
    EXPECT_TRUE(fs::exists(Target()));
}

TEST_F(ConversionTest, TheTiffPrinterAlreadyDefault) {
    ASSERT_EQ(m_printers.SetDefaultPrinter(kTiffPrinterName, {}), 1);
    // The switch made just above for the setup is recorded too and would otherwise count as one of
    // the conversion's own.
    m_printers.m_switches.clear();
    m_messages.m_answers = {kNo};
    // CP to TIFF still switches to it, which sets the orientation.
    Conv().OnCpToTiff();
    EXPECT_EQ(m_printers.SwitchNames(),
              (std::vector<std::string>{kTiffPrinterName, kTiffPrinterName}));

    // Sign CP prints without switching and switches back to the same.
    struct Signer : CpSigningSeam {
        // Answering true is what lets OnSignCp begin; with the signer that is there by default it
        // returns without printing or asking.
        bool Available() const override { return true; }
        bool RunDialog(const fs::path& target) override {
            dialogFiles.push_back(target);
            // Accepting the dialog leads on to Sign with the same file, so both lists end up
            // holding the target once.
            return true;
        }
        void Sign(const fs::path& target) override { signedFiles.push_back(target); }
        std::vector<fs::path> dialogFiles;
        std::vector<fs::path> signedFiles;
    } signer;
    // The signer is a local object held by pointer, so it has to be taken out again before the
    // test returns.
    SetCpSigner(&signer);
    m_printers.m_switches.clear();
    // One answer for each question in turn. The signing question comes last and takes the yes; a
    // no there would leave the dialog unopened.
    m_messages.m_answers = {kNo, kYes};
    Conv().OnSignCp();
    SetCpSigner(nullptr);
    EXPECT_EQ(m_printers.SwitchNames(), (std::vector<std::string>{kTiffPrinterName}));
    // The documents add up over the whole test: one from CP to TIFF above and one from Sign CP.
    EXPECT_EQ(m_tiff->m_documents.size(), 2u);
    EXPECT_EQ(Questions().back(), PathText(Target()) + " Converted !\nContinue for signing ?");
    EXPECT_EQ(signer.dialogFiles, (std::vector<fs::path>{Target()}));
    EXPECT_EQ(signer.signedFiles, (std::vector<fs::path>{Target()}));
    EXPECT_TRUE(fs::exists(ThePaths().MapWindowsPath("c:\\vlxdata")));
}

TEST_F(ConversionTest, SignCpStaysUnavailableWithoutASigner) {
    EXPECT_FALSE(TheCpSigner().Available());
    Conv().OnSignCp();
    // No switch and no message: the check for a signer comes before the conversion does anything
    // that could be noticed.
    EXPECT_TRUE(m_printers.m_switches.empty());
    EXPECT_TRUE(m_messages.m_calls.empty());
}

TEST_F(ConversionTest, SignCpRefusesATargetThatWasNotCopied) {
    struct Signer : CpSigningSeam {
        bool Available() const override { return true; }
        bool RunDialog(const fs::path&) override {
            ++runs;
            return true;
        }
        // Counts dialogs; it must stay 0, as the conversion has to stop at the failed copy.
        int runs = 0;
    } signer;
    SetCpSigner(&signer);
    // The job folder is gone: the copy fails.
    fs::remove_all(m_jobFolder);
    Conv().OnSignCp();
    SetCpSigner(nullptr);
    // Told once, naming the copy, and the file that is not there is neither
    // called generated nor offered for signing.
    ASSERT_EQ(Boxes().size(), 1u);
    // Finding the text at position 0 tests the beginning only. What follows the colon is the
    // reason for the failure, which may differ between systems, so it is printed on a mismatch but
    // not compared.
    EXPECT_EQ(Boxes()[0].rfind("Error: Copy File Failed!\nCannot write \"" + Target().string() + "\": ", 0),
              0u)
        << Boxes()[0];
    EXPECT_TRUE(Questions().empty());
    EXPECT_EQ(signer.runs, 0);
}

TEST_F(ConversionTest, TheViewQuestionIsAskedOnceTheCopyIsInTheJobFolder) {
    // Notes whether the target was there when each question was asked.
    struct Watching : FakeMessageService {
        fs::path target;
        std::vector<bool> there;
        // Looks at the disk before answering, then passes on to the fake, which keeps its record
        // of calls and its scripted answers working.
        int AskYesNo(const std::string& text, const std::string& caption) override {
            there.push_back(fs::exists(target));
            return FakeMessageService::AskYesNo(text, caption);
        }
    } watching;
    // Nothing installs this service by hand; from its construction on the questions reach it and
    // not m_messages, so the answers below are scripted on it.
    watching.target = Target();
    for (int answer : {kNo, kYes}) {
        SCOPED_TRACE(answer);
        // Without this the copy from the first round would still be there in the second, and a
        // question asked too early would be noted as asked in time.
        fs::remove(Target());
        watching.m_calls.clear();
        watching.there.clear();
        watching.m_answers = {answer};
        Conv().OnCpToTiff();
        EXPECT_EQ(watching.Texts(), (std::vector<std::string>{GeneratedQuestion()}));
        EXPECT_EQ(watching.there, (std::vector<bool>{true}));
    }

    // A copy that fails is told and nothing is said to be generated.
    fs::remove_all(m_jobFolder);
    watching.m_calls.clear();
    // The round answered with yes has already opened the viewer, so the failing run is measured by
    // the count not growing, not by it being zero.
    const size_t shown = m_launcher.m_calls.size();
    Conv().OnCpToTiff();
    ASSERT_EQ(watching.Texts().size(), 1u);
    EXPECT_EQ(watching.Texts()[0].rfind("Copy File Failed!\nCannot write \"" + Target().string() + "\": ", 0),
              0u)
        << watching.Texts()[0];
    EXPECT_EQ(m_launcher.m_calls.size(), shown);
}

TEST_F(ConversionTest, ThePaperIsTheSheetAsItLies) {
    // A copy of the table, so that a row can be added for this test without touching the real one.
    std::vector<PlanTypeEntry> types(PlanTypeTable().begin(), PlanTypeTable().end());
    types.push_back(FindPlanType(99));  // a type the table lacks
    // The lookup gives some row for the unknown code; its own code is overwritten so that the plan
    // is really set to 99 while the expected size is that of the row found.
    types.back().code = 99;
    for (const PlanTypeEntry& type : types) {
        // The frame inside the margins, so that the extent is the sheet.
        const PlanMargins& m = PlanTypeMargins(type.code, m_ws.GetCP());
        m_plan.SetPlanType(type.code);
        // The frame is the sheet less its margins. With a width of 210 and margins of 20 and 10,
        // for example, it would run from 20 to 200, and putting the margins back must give 210
        // again.
        m_plan.SetSheetRect(MapRegion(m.left, m.bottom, type.width - m.right, type.height - m.top));
        // Cleared in each round, so that one document is expected every time and index 0 is the
        // current one.
        m_tiff->m_documents.clear();
        m_messages.m_answers = {kNo};
        Conv().OnCpToTiff();
        ASSERT_EQ(m_tiff->m_documents.size(), 1u) << int(type.code);
        const PrintPaper& paper = m_tiff->m_documents[0].paper;
        // Taking margins off and adding them again may leave a rounding error in the last digits,
        // so the size is compared within 1e-9.
        EXPECT_NEAR(paper.WidthMm(), type.width, 1e-9) << int(type.code);
        EXPECT_NEAR(paper.HeightMm(), type.height, 1e-9) << int(type.code);
    }
}

TEST_F(ConversionTest, TheSheetTypeOrientsWhatHasNoExtent) {
    // When plan is false a plain drawing is shown. Its case carries type 0, which the orientation
    // table calls landscape, and still expects portrait: the sheet type counts only when a plan is
    // shown.
    struct Case {
        uint8_t type;
        bool plan;
        PaperOrientation orientation;
    };
    // Types of no margins: a point frame is a plan of no extent.
    for (const Case& c : {Case{9, true, PaperOrientation::Landscape},
                          Case{12, true, PaperOrientation::Portrait},
                          Case{17, true, PaperOrientation::Portrait},
                          Case{0, false, PaperOrientation::Portrait}}) {
        // Named like a plan number because its name has to serve as a file name; an empty one
        // would be refused before printing.
        GraphicContainer drawing("12345");
        m_plan.SetPlanType(c.type);
        // Both corners are the same point, so width and height are 0 and no paper size can be
        // taken from the frame.
        m_plan.SetSheetRect(MapRegion(50, 50, 50, 50));
        m_view->ShowDrawing(c.plan ? static_cast<GraphicContainer*>(&m_plan) : &drawing);
        m_tiff->m_documents.clear();
        m_messages.m_answers = {kNo};
        Conv().OnCpToTiff();
        ASSERT_EQ(m_tiff->m_documents.size(), 1u) << int(c.type);
        const PrintPaper& paper = m_tiff->m_documents[0].paper;
        EXPECT_EQ(paper.orientation, c.orientation) << int(c.type);
        // With no extent the paper falls back to 210 by 297 mm. The two sides stay the same for
        // either orientation, which is kept as a separate value.
        EXPECT_DOUBLE_EQ(paper.shortMm, 210.0);
        EXPECT_DOUBLE_EQ(paper.longMm, 297.0);
    }
}

TEST_F(ConversionTest, NoToTheFirstWaitingQuestionGivesUp) {
    m_writesImage = false;
    m_messages.m_answers = {kNo};
    Conv().OnCpToTiff();
    EXPECT_EQ(Questions(), (std::vector<std::string>{kWaitQuestion}));
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Error: The System Not Able to locate the Tif File !"}));
    // Giving up leaves no file behind in the job folder, and the next line shows that the default
    // printer is restored on this path too.
    EXPECT_FALSE(fs::exists(Target()));
    EXPECT_EQ(DefaultPrinter(), kOfficePrinter);
}

TEST_F(ConversionTest, TheLongerWaitAsksEveryFiftyTests) {
    m_writesImage = false;
    // Yes to the first question, yes to the first longer one, no to the second: three questions
    // and then the error. The short question is put once, the longer one returns until it is
    // refused.
    m_messages.m_answers = {kYes, kYes, kNo};
    Conv().OnCpToTiff();
    EXPECT_EQ(Questions(), (std::vector<std::string>{kWaitQuestion, kLongerQuestion, kLongerQuestion}));
    for (const auto& call : m_messages.m_calls) {
        if (call.kind == RecordedMessage::Kind::Question) {
            EXPECT_EQ(call.caption, "Warning");
        }
    }
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Error: The System Not Able to locate the Tif File !"}));
}

TEST_F(ConversionTest, AnImageThatComesLateIsCollected) {
    m_writesImage = false;
    // Counts message pumps, not questions. The image appears at the third pump, soon enough that
    // the longer question is not reached.
    int asked = 0;
    // The driver finishes while the user reads the first question.
    m_messages.m_answers = {kYes, kNo};
    m_frame.m_onPump = [&] {
        if (++asked == 3) WriteDriverFile("AAA1.TIF", "late");
    };
    Conv().OnCpToTiff();
    EXPECT_EQ(Questions(), (std::vector<std::string>{kWaitQuestion, GeneratedQuestion()}));
    EXPECT_EQ(ReadFileBytes(Target()), "late");
}

TEST_F(ConversionTest, FailuresOfTheDriver) {
    // No converter.
    m_printers.Clear();
    // Only the office printer is put back, so the search for the TIFF printer by name finds
    // nothing and the conversion ends with a warning.
    auto office = std::make_unique<RecordingPrintTarget>(kOfficePrinter, 2);
    m_printers.Add(std::move(office));
    Conv().OnCpToTiff();
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Warning: Convertor Not Found !"}));

    // A driver that writes nothing at all.
    m_messages.m_calls.clear();
    // This target has no hook for the end of a document, so neither job file nor image appears.
    // That gives a different error from the case where the job file is there and only the image is
    // missing.
    auto silent = std::make_unique<RecordingPrintTarget>(kTiffPrinterName, 2);
    m_printers.Add(std::move(silent));
    Conv().OnCpToTiff();
    EXPECT_EQ(Boxes(), (std::vector<std::string>{
                           "Error: Documents and Settings\\User\\Local Settings\\Temp\\AAA*.GPR "
                           "Not Found !"}));
    EXPECT_EQ(DefaultPrinter(), kOfficePrinter);
}

TEST_F(ConversionTest, OldDriverFilesAreClearedFirst) {
    // Two old files in lower or mixed case show that the pattern is matched without regard to
    // case. KEEP.TIF does not begin with AAA and must survive.
    WriteDriverFile("aaa7.grp", "old");
    WriteDriverFile("AAA7.tif", "old");
    WriteDriverFile("KEEP.TIF", "other");
    m_messages.m_answers = {kNo};
    Conv().OnCpToTiff();
    EXPECT_FALSE(fs::exists(DriverFolder() / "aaa7.grp"));
    EXPECT_FALSE(fs::exists(DriverFolder() / "AAA7.tif"));
    EXPECT_TRUE(fs::exists(DriverFolder() / "KEEP.TIF"));
    // The copy holds the new image. Had AAA7.tif stayed, it could have been taken for the result
    // and the target would read "old".
    EXPECT_EQ(ReadFileBytes(Target()), std::string("II*image"));
}

// The field diagram's name ends in a dot: its TIFF is "Field Diagram.tif",
// as its PDF is "Field Diagram.pdf".
TEST_F(ConversionTest, ANameEndingInADotTakesOneDotBeforeTif) {
    m_plan.SetPlanNumber("Field Diagram.");
    m_messages.m_answers = {kNo};
    Conv().OnCpToTiff();
    EXPECT_EQ(ReadFileBytes(m_jobFolder / "Field Diagram.tif"), std::string("II*image"));
    EXPECT_FALSE(fs::exists(m_jobFolder / "Field Diagram..tif"));
    EXPECT_EQ(Questions(), (std::vector<std::string>{PathText(m_jobFolder / "Field Diagram.tif") +
                                                     " File Generated !\nView The File ?"}));
}

TEST_F(ConversionTest, APlanNameThatIsNoFileNameIsRefused) {
    // A parent folder, the two path separators and an empty name: each would lead the copy to
    // another place or give no file at all.
    for (const char* name : {"..", "12/345", "A\\B", ""}) {
        m_plan.SetPlanNumber(name);
        m_messages.m_calls.clear();
        // Both conversions apply the same check, hence the same warning two times for each name.
        Conv().OnCpToTiff();
        Conv().OnCpToHpgl();
        const std::string warning = std::string("Warning: The drawing name ") + name +
                                    " cannot be used as a file name !";
        EXPECT_EQ(Boxes(), (std::vector<std::string>{warning, warning})) << name;
    }
    // Checked once after all the names: the refusal comes before any printer is switched or
    // document started, so nothing has added up.
    EXPECT_TRUE(m_printers.m_switches.empty());
    EXPECT_TRUE(m_tiff->m_documents.empty());
    EXPECT_TRUE(m_hpgl->m_documents.empty());
}

TEST_F(ConversionTest, CpToHpglPrintsOnThePlotterAndCopiesItsFile) {
    Conv().OnCpToHpgl();
    ASSERT_EQ(m_hpgl->m_documents.size(), 1u);
    // The plotter gets the other mode, not the raster mode that CP to TIFF prints with.
    EXPECT_EQ(m_hpgl->m_documents[0].deviceMode, kPlotterModeOther);
    EXPECT_EQ(m_hpgl->m_documents[0].frameFlag, 1);
    // A single switch to the plotter and one back, where CP to TIFF switches to its printer two
    // times.
    EXPECT_EQ(m_printers.SwitchNames(),
              (std::vector<std::string>{kHpglPlotterName, kOfficePrinter}));
    // The copy keeps the plotter's file name and gets no extension.
    EXPECT_EQ(ReadFileBytes(m_jobFolder / "12345"), "IN;PU0,0;PD100,100;");
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Info: " + PathText(m_jobFolder / "12345") +
                                                 " HPGL File Generated !"}));
}

// A plot the plotter could not write (a disk that fills) is named with the
// reason; the plot from before is neither copied nor called generated.
TEST_F(ConversionTest, APlotNotWrittenIsNamedAndNotReportedGenerated) {
    const fs::path plot = ThePaths().MapWindowsPath("c:\\Program~1") / "12345";
    m_hpgl->m_endOk = false;
    // The file and the reason. Both go into the warning; when the document fails and neither is
    // given, the general message about the printer appears instead, as a case of the older-plot
    // test shows.
    m_hpgl->m_endFailure = {plot.string(), "write failed: No space left on device"};
    Conv().OnCpToHpgl();
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Warning: The file " + plot.string() +
                                                 " could not be written : write failed: No space "
                                                 "left on device !"}));
    EXPECT_FALSE(fs::exists(m_jobFolder / "12345"));
}

TEST_F(ConversionTest, AFailedHpglCopyIsToldAndNotReportedGenerated) {
    // The plotter still writes its own file, so printing succeeds and the failure arises in the
    // copy alone.
    fs::remove_all(m_jobFolder);
    Conv().OnCpToHpgl();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].rfind("Error: Copy File Failed!\nCannot write \"" + (m_jobFolder / "12345").string() +
                               "\": ",
                               0),
              0u)
        << Boxes()[0];
}

TEST_F(ConversionTest, AnOlderPlotOfTheNameIsNeverPassedOffAsThisOne) {
    const fs::path plotterFolder = ThePaths().MapWindowsPath("c:\\Program~1");
    const std::string printError = "Info: Printer not set or unknown error";
    const std::string generated = "Info: " + PathText(m_jobFolder / "12345") + " HPGL File Generated !";
    struct Case {
        const char* what;
        bool pageOk;
        bool endOk;
        bool plotterWrites;
        // The complete list of boxes: a failing case must not also report the file as generated.
        std::vector<std::string> boxes;
        const char* copied;  // null: no copy in the job folder
    };
    const Case cases[] = {
        {"page refused", false, true, true, {printError}, nullptr},
        {"document not written", true, false, true, {printError}, nullptr},
        {"printed", true, true, true, {generated}, "IN;PU0,0;PD100,100;"},
        // Last: the plotter writes nothing from here on.
        {"printed, no file", true, true, false, {"Error: Copy File Failed!"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the copy of the round before; otherwise the good copy from "printed" would still
        // be found in the next case, which expects none.
        fs::remove(m_jobFolder / "12345");
        fs::create_directories(plotterFolder);
        // An older plot of the same name waits in the plotter's folder at the start of each case.
        // If it were copied, the job folder would hold "IN;OLD PLOT;" or, in the last case, there
        // would be a file where a failed copy is expected.
        std::ofstream(plotterFolder / "12345", std::ios::binary) << "IN;OLD PLOT;";
        m_hpgl->m_pageOk = c.pageOk;
        m_hpgl->m_endOk = c.endOk;
        if (!c.plotterWrites) m_hpgl->m_onEnd = nullptr;
        m_messages.m_calls.clear();
        Conv().OnCpToHpgl();
        EXPECT_EQ(Boxes(), c.boxes);
        if (c.copied)
            EXPECT_EQ(ReadFileBytes(m_jobFolder / "12345"), c.copied);
        else
            EXPECT_FALSE(fs::exists(m_jobFolder / "12345"));
        // Checked after every outcome, because a return taken early on failure is where restoring
        // the screen device or the office printer is easily missed.
        EXPECT_EQ(theOutputDevice().GetDeviceType(), kDeviceScreen);
        EXPECT_EQ(DefaultPrinter(), kOfficePrinter);
    }
}

TEST_F(ConversionTest, GpsPointsAreReadUntilALineWithoutComma) {
    const fs::path file = m_paths.path() / "gps.txt";
    // The first line has blanks round its numbers and is read all the same. The second has no
    // comma and ends the reading, so the sound pair 5,6 after it adds no point.
    std::ofstream(file, std::ios::binary) << " 1000.5 , 2000.25\r\n3000 4000\r\n5,6\r\n";
    FakeFileDialogService dialog;
    dialog.m_answers = {file.string()};
    // The line drawn in the constructor may already have points of its own, so only the growth is
    // compared.
    const size_t before = InventoryOf(m_plan).points.size();
    Conv().OnGpsPoints();
    ASSERT_EQ(dialog.m_requests.size(), 1u);
    EXPECT_EQ(dialog.m_requests[0].defaultExtension, "TXT");
    EXPECT_EQ(dialog.m_requests[0].fileName, "*.TXT");
    EXPECT_EQ(dialog.m_requests[0].filter, "Text Files (*.TXT)|*.TXT|All Files (*.*)|*.*||");
    // The dialog opens in the job's folder.
    EXPECT_EQ(fs::path(dialog.m_requests[0].initialFolder), m_jobFolder);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Warning: Wrong File Format !"}));
    ASSERT_EQ(InventoryOf(m_plan).points.size(), before + 1);
    const Discrete* point = GpsPointAt(1000.5, 2000.25);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->GetTypeCode(), kGpsPointTypeCode);
}

// A header line is skipped, a named point read from its own columns, and
// a line whose fields hold no easting and northing is named, never read
// as 0.
TEST_F(ConversionTest, GpsLinesAreReadByTheirColumnsAndTheUnreadOnesNamed) {
    const fs::path file = m_paths.path() / "gps.txt";
    FakeFileDialogService dialog;
    struct Case {
        const char* what;
        const char* bytes;
        // Just the points this case adds; those of earlier cases stay in the plan.
        std::vector<std::pair<double, double>> points;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"header and named points", "E,N\r\nPt7,52310.5,37310.5\r\n52320,37320\r\n",
         {{52310.5, 37310.5}, {52320, 37320}}, {}},
        {"a height after the pair", "Point,East,North\n100.5,200.5,12.25\n", {{100.5, 200.5}}, {}},
        // The first line, with no number, is taken for the header.
        {"fields that are no numbers", "abc,12.5xyz\n7,\n8,9\n,\n",
         {{8, 9}},
         {"Warning: 2 Lines Not Read : 2, 4 (no easting and northing) !"}},
        // A letter O for a zero, a mark before a number: no number, never
        // its leading digits.
        {"damaged numbers", "E,N\n1O00.5,2000\n5,#6\n7,8\n", {{7, 8}},
         {"Warning: 2 Lines Not Read : 2, 3 (no easting and northing) !"}},
        // A thousands separator splits a coordinate: no point at E 2.
        {"a thousands separator", "E,N\n2,000.000,1000.000\n7,8\n", {{7, 8}},
         {"Warning: Line 2 Not Read (no easting and northing) !"}},
        {"one line, then a line without comma", "E,N\n1,2\nX,3\n4 5\n6,7\n",
         {{1, 2}},
         {"Warning: Wrong File Format !", "Warning: Line 3 Not Read (no easting and northing) !"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_messages.m_calls.clear();
        // The same file is written anew for every case; truncation drops the old bytes and binary
        // mode keeps the \r\n endings as they are spelled.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        dialog.m_answers = {file.string()};
        const size_t before = InventoryOf(m_plan).points.size();
        Conv().OnGpsPoints();
        EXPECT_EQ(Boxes(), c.boxes);
        // The count catches surplus points, which looking up only the expected ones below would
        // miss.
        EXPECT_EQ(InventoryOf(m_plan).points.size(), before + c.points.size());
        for (const auto& [x, y] : c.points) EXPECT_NE(GpsPointAt(x, y), nullptr) << x << "," << y;
        // Nothing at N 0, E 0.
        EXPECT_EQ(GpsPointAt(0, 0), nullptr);
        // A reader that turned "abc" into 0 and cut "12.5xyz" to 12.5 would have put a point here.
        EXPECT_EQ(GpsPointAt(0, 12.5), nullptr);
    }

    // Cancel ends without a word; a file that cannot be opened is named
    // with its reason, and nothing is read.
    m_messages.m_calls.clear();
    // Two runs, two answers: no value stands for Cancel, then comes a path that does not exist.
    dialog.m_answers = {std::nullopt, (m_paths.path() / "missing.txt").string()};
    Conv().OnGpsPoints();
    EXPECT_TRUE(m_messages.m_calls.empty());
    const size_t before = InventoryOf(m_plan).points.size();
    Conv().OnGpsPoints();
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].text,
              "The file " + (m_paths.path() / "missing.txt").string() +
                  " could not be opened: No such file or directory !");
    EXPECT_EQ(InventoryOf(m_plan).points.size(), before);
}

}  // namespace


namespace {

// Adds nothing to its base, which supplies the workspace, the drawing builder and the view that
// replays scripted input.
class TextTurnTest : public ScriptedCadTest {};

TEST_F(TextTurnTest, PolygonChangeRotationTurnsTheTextsInsideToTheTypedBearing) {
    // Differs from the 90 typed later, so the final check on the last bearing shows that the typed
    // value was stored.
    m_ws.SetLastBearing(30.0);
    // Plain texts start switched off; the operation has to switch them on itself, which is checked
    // at the end.
    m_ws.SetTextSwitch(kShowPlainTexts, 0);
    GraphicText* inside = m_build.Text("INSIDE", 100, 100);
    GraphicText* outside = m_build.Text("OUTSIDE", 900, 900);
    // The outer text's angle before the operation. It serves two checks: that this text is
    // unchanged, and as the unturned angle the inner one must have left.
    const double outsideAngle = outside->GetAngle();
    // A bearing, a square round the first text, then Cancel.
    m_view->m_script = {{1, 90.0}, {1, 0, 0}, {1, 500, 0}, {1, 500, 500}, {1, 0, 500}, {0}, {0}};
    // The script above supplies the typed 90, the corners of a square from 0 to 500 and then the
    // entries that end it. The text at (100, 100) lies inside that square, the one at (900, 900)
    // outside.
    PlanConversions conversions(*m_view);
    conversions.OnPolygonChangeRotation();

    EXPECT_EQ(conversions.m_polygonOperation, kPolygonSetTextRotation);
    EXPECT_EQ(m_ws.GetTextSwitch(kShowPlainTexts), 1);
    EXPECT_EQ(m_ws.GetLastBearing(), 90.0);
    EXPECT_NE(inside->GetAngle(), outsideAngle);
    EXPECT_EQ(outside->GetAngle(), outsideAngle);
}

}  // namespace
