// The plan and CP commands reached as a user reaches them on the sample
// job: KWT > Request CP over a two-sheet library with a stand-in companion
// program, and "Field Diagram" from the Data Entry popup of the job's
// other window.

#include <QApplication>
#include <QImage>

#include <filesystem>
#include <fstream>

#include <QLineEdit>
#include <QPushButton>

#include "cad/CadMenus.h"
#include "cad/ui/PlanDlgs.h"
#include "cad_window_support.h"
#include "compute/SurveyDefinition.h"
#include "drawing/GraphicContainer.h"
#include "drawing/Linear.h"
#include "drawing/PlanRect.h"
#include "drawing/SheetLibrary.h"
#include "model/MapObj.h"
#include "model/Station.h"
#include "output/Companion.h"
#include "plan/Plan.h"
#include "plan/PlanTypes.h"
#include "platform/Fakes.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "shell/CvCommands.h"

namespace fs = std::filesystem;

namespace {

enum PlanWindowId : int {
    kPlanRequestCpId = 7073,
};

class CadPlanWindowTest : public CadWindowTest {
protected:
    CadPlanWindowTest() { EXPECT_EQ(m_session.m_workspace.GetTextDrv().LoadFontFile(), 1); }
    void FromMenu(int id) {
        m_frame.UpdateCommandStates();
        QAction* action = m_frame.MenuAction(id);
        ASSERT_NE(action, nullptr) << id;
        ASSERT_TRUE(action->isEnabled()) << id;
        action->trigger();
        QApplication::processEvents();
    }
    void ActivateEntryWindow() {
        const std::vector<ChildWindowInfo> children = m_frame.WindowsService().Children();
        for (size_t i = 0; i < children.size(); ++i) {
            if (children[i].title == "SAMPLE" || children[i].title == kFieldDiagramTitle) continue;
            m_frame.WindowsService().ActivateChild(i);
            break;
        }
        QApplication::processEvents();
    }
};

TEST_F(CadPlanWindowTest, RequestCpGivesTheTwoSheetsTheCompanionsNumbers) {
    FakeMessageService messages;
    CadViewWidget* widget = OpenSampleDrawing();
    ASSERT_NE(widget, nullptr);
    GraphicContainer& drawing = *widget->View().GetGraphicContainer();
    auto* library = new SheetLibrary("LIB1");
    for (const char* name : {"S1", "S2"}) {
        auto* sheet = new PlanRect;
        sheet->SetRect(0, 0, 100, 100);
        sheet->SetName(name);
        library->AddSheet(sheet);
    }
    library->RegisterInMapObj();
    drawing.SetSheetLibrary(library);
    m_session.m_workspace.GetJobInfo()->SetSurveyFileRef("PU 9;x");

    // The stand-in companion (settings line 7) copies its answer to the
    // file of line 8; a stale answer there is never read.
    const fs::path folder = ThePaths().MapWindowsPath(kKwtPathFile).parent_path();
    fs::create_directories(folder);
    const fs::path answer = folder / "cp answer.txt", source = folder / "issued.txt", record = folder / "args.txt";
    std::ofstream(source, std::ios::binary) << "KWT CP\r\nCP 5501\r\nCP 5502\r\nend\r\n";
    std::ofstream(answer, std::ios::binary) << "KWT CP\r\nSTALE\r\n";
    const std::string script = (fs::path(VLX_FIXTURES_DIR) / "companion" / "fake-kwt.sh").string();
    std::ofstream(ThePaths().MapWindowsPath(kKwtPathFile), std::ios::binary)
        << "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n\"" << script << "\" copy \"" << record.string() << "\" \""
        << answer.string() << "\" \"" << source.string() << "\"\r\n"
        << answer.string() << "\r\nupdate\r\n";
    ProcessLauncher launcher;
    SetLauncher(&launcher);
    SetCompanionTimeout(std::chrono::seconds(30));

    FromMenu(kPlanRequestCpId);
    SetLauncher(nullptr);
    SetCompanionTimeout(std::chrono::milliseconds(0));

    std::vector<std::string> names;
    for (const auto& sheet : library->GetSheets()) {
        names.push_back(sheet->GetName());
        EXPECT_EQ(sheet->GetAutoCentre(), 1);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"CP 5501", "CP 5502"}));
    // The companion got the reference and the count as one argument each.
    std::ifstream in(record);
    std::vector<std::string> args;
    for (std::string line; std::getline(in, line);) args.push_back(line);
    ASSERT_FALSE(args.empty());
    args.erase(args.begin());
    EXPECT_EQ(args, (std::vector<std::string>{"/F:PU 9;x", "/Q:2"}));
    EXPECT_TRUE(messages.m_calls.empty());
}

TEST_F(CadPlanWindowTest, FieldDiagramFromItsMenuFitsTheLotsOnFormat11) {
    FakeMessageService messages;
    // The traverse gives the stations their coordinates.
    MapObj& job = *theMapObj();
    job.BuildRouteList(kKindTraverse);
    const std::vector<SurveyDefinition*> traverses = job.GetRouteList();
    job.ClearRouteLists();
    for (SurveyDefinition* traverse : traverses)
        if (auto* loop = dynamic_cast<Loop*>(traverse)) loop->ComputeSilently();

    ActivateEntryWindow();
    FromMenu(kCmdFieldDiagram);
    CadViewWidget* widget = ActiveCad();
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(m_frame.WindowsService().ActiveChild()->Document().GetTitle(), kFieldDiagramTitle);
    EXPECT_EQ(m_frame.ShownMenu(), &CadMenu218());
    auto* plan = dynamic_cast<Plan*>(widget->View().GetGraphicContainer());
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->GetName(), kFieldDiagramTitle);
    EXPECT_EQ(plan->GetPlanType(), kPlanFieldDiagram);
    EXPECT_EQ(job.FindGraphicContainer(kFieldDiagramTitle), plan);
    // Every station inside the sheet's frame, and the lots' lines drawn.
    double x1, y1, x2, y2;
    plan->GetFrameRect().Get(x1, y1, x2, y2);
    for (const auto& [name, station] : job.GetStations()) {
        double e = 0, n = 0;
        if (station->GetCoordinates(e, n) == 0) continue;
        EXPECT_TRUE(e > x1 && e < x2 && n > y1 && n < y2) << name;
    }
    size_t lines = 0;
    for (const auto& [key, cell] : plan->GetCells()) lines += cell->Lines().Items().size();
    EXPECT_GT(lines, 8u);
    EXPECT_TRUE(messages.m_calls.empty()) << messages.Texts().front();
    const QImage shown = widget->WindowImage();
    EXPECT_TRUE(shown.save(QStringLiteral("field_diagram_window.png")));
}

// Enter walks the number box, the lots box and the OK button, and from
// there ends the dialog as OK does; a number with "pa" in it stays.
TEST(EditCpDialog, EnterThreeTimesFromTheNumberEndsItAsOk) {
    FakeMessageService messages;
    EditCpForm form;
    form.cpNumber = "cp9";
    form.lots = "1-2";
    form.Open();
    CEditCPDlg dialog(form);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit CP Number & Lot For VARLO File"));
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QApplication::processEvents();
    QTest::keyClick(dialog.CpEdit(), Qt::Key_Return);
    EXPECT_TRUE(dialog.LotsEdit()->hasFocus());
    QTest::keyClick(dialog.LotsEdit(), Qt::Key_Return);
    EXPECT_TRUE(dialog.OkButton()->hasFocus());
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(dialog.OkButton(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(form.cpNumber, "CP9");
    EXPECT_EQ(form.lots, "1-2");

    EditCpForm refused;
    refused.cpNumber = "12345pa";
    refused.Open();
    CEditCPDlg again(refused);
    again.show();
    QTest::mouseClick(again.OkButton(), Qt::LeftButton);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"PA & State Code Not Necessary !"});
    EXPECT_TRUE(again.isVisible());
    EXPECT_EQ(again.CpEdit()->selectedText(), QStringLiteral("12345pa"));
}

}  // namespace
