// The plan and CP commands reached as a user reaches them on the sample
// job: KWT > Request CP over a two-sheet library with a stand-in companion
// program, and "Field Diagram" from the Data Entry popup of the job's
// other window.

#include <QApplication>
#include <QImage>

#include <filesystem>
#include <set>
#include <fstream>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "cad/CadMenus.h"
#include "cad/ui/PlanDlgs.h"
#include "cad/ui/SheetDlgs.h"
#include "cad_pick_feeder.h"
#include "drawing/ContainerFactory.h"
#include "gui/test_pictures.h"
#include "model/JobInfo.h"
#include "model/Workspace.h"
#include "plan/GraphicText.h"
#include "platform/FileDialog.h"
#include "platform/Format.h"
#include "cad_window_support.h"
#include "compute/CalVolReport.h"
#include "compute/Lot.h"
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
#include "support/RecordingOutputDevice.h"
#include "support/ShippedStrokeFont.h"
#include "shell/CvCommands.h"

namespace fs = std::filesystem;

namespace {

enum PlanWindowId : int {
    kPlanRequestCpId = 7073,
    kPlanEditCpId = 7196,
    kPlanChangeStampId = 7209,
    kPlanCentreId = 7267,
    kPlanInsertSignatureId = 7368,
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
    // Compute > All in the window the job opens with, as a surveyor does
    // first (the stations' coordinates and the lots' areas), then Field
    // Diagram from the Data Entry popup: its window.
    CadViewWidget* OpenFieldDiagram() {
        ActivateEntryWindow();
        FromMenu(kCmdCalVolAll);
        ActivateEntryWindow();
        FromMenu(kCmdFieldDiagram);
        return ActiveCad();
    }
};

// A plan of Format A at 1:1000 round the sample's lots, opened from the
// Level dialog's Plan list (menu 218, or 182 when opened for signing).
class CadPlanCommandsWindowTest : public CadPlanWindowTest {
protected:
    CadPlanCommandsWindowTest() {
        m_plan = dynamic_cast<Plan*>(CreateGraphicContainer("PLAN1", kDrawingWindowPlan));
        EXPECT_NE(m_plan, nullptr);
        if (!m_plan) return;
        double minX = 1e18, minY = 1e18, maxX = -1e18, maxY = -1e18;
        for (const auto& [name, station] : theMapObj()->GetStations()) {
            double e = 0, n = 0;
            if (station->GetCoordinates(e, n) == 0) continue;
            minX = std::min(minX, e), minY = std::min(minY, n), maxX = std::max(maxX, e), maxY = std::max(maxY, n);
        }
        m_plan->SetPlanType(kPlanFormatA);
        m_plan->SetScale(1000);
        m_plan->SetLabelled(1);
        m_plan->SetPlanNumber("CP1");
        // Off centre: the sheet reaches further right than left.
        m_plan->SetSheetRect(MapRegion(minX - 40, minY - 60, minX - 40 + 450, minY - 60 + 393));
        m_plan->RetrievePlanLots();
    }
    CadViewWidget* OpenPlan(int32_t mode) {
        m_session.m_workspace.SetSerializationMode(mode);
        auto script = ChooseInLevelDialog(QStringLiteral("PLAN1"), nullptr, true);
        m_frame.RunCommand(kCmdWindowCad);
        EXPECT_TRUE(script->m_ran);
        QApplication::processEvents();
        m_session.m_workspace.SetSerializationMode(kSerializeWholeJob);
        return ActiveCad();
    }
    size_t Furniture() const {
        size_t count = 0;
        for (const auto& [key, cell] : m_plan->GetCells())
            for (GraphicText* text : cell->Texts().Items()) count += text->GetRole() == kTextSheetFurniture;
        return count;
    }
    Plan* m_plan = nullptr;
};

TEST_F(CadPlanCommandsWindowTest, EditCpChangeStampCentrePlanAndInsertSignatureFromTheirMenus) {
    FakeMessageService messages;
    ASSERT_NE(m_plan, nullptr);
    CadViewWidget* widget = OpenPlan(kSerializeWholeJob);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(m_frame.ShownMenu(), &CadMenu218());
    CCadView& view = widget->View();

    // Plan > Edit CP Number && Lot: a new number typed, lots 1-2.
    auto editCp = std::make_unique<ModalScript>([](QDialog& dialog) {
        auto* dlg = dynamic_cast<CEditCPDlg*>(&dialog);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->CpEdit()->text(), QStringLiteral("CP1"));
        dlg->CpEdit()->selectAll();
        QTest::keyClicks(dlg->CpEdit(), QStringLiteral("cp77"));
        dlg->LotsEdit()->selectAll();
        QTest::keyClicks(dlg->LotsEdit(), QStringLiteral("1-2"));
        QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
    });
    FromMenu(kPlanEditCpId);
    ASSERT_TRUE(editCp->m_ran);
    std::string number;
    m_plan->GetPlanNumber(number);
    EXPECT_EQ(number, "CP77");
    EXPECT_EQ(m_plan->GetLotNumbers(), (std::vector<int32_t>{1, 2}));

    // Plan > Change Stamp, twice: one stamp on the plan each time.
    const size_t before = Furniture();
    for (int type : {3, 1}) {
        auto stamp = std::make_unique<ModalScript>([type](QDialog& dialog) {
            auto* dlg = dynamic_cast<CStampDlg*>(&dialog);
            ASSERT_NE(dlg, nullptr);
            dlg->TypeButton(type)->click();
            QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
        });
        FromMenu(kPlanChangeStampId);
        ASSERT_TRUE(stamp->m_ran);
        EXPECT_EQ(Furniture(), before + 1) << type;
    }

    // Plan > Centre Plan on stations 1 and 4 picked with the mouse.
    double e1 = 0, n1 = 0, e4 = 0, n4 = 0;
    ASSERT_EQ(theMapObj()->FindStation("1")->GetCoordinates(e1, n1), 1);
    ASSERT_EQ(theMapObj()->FindStation("4")->GetCoordinates(e4, n4), 1);
    double a1, b1, a2, b2;
    m_plan->GetDrawingArea(a1, b1, a2, b2);
    const double dx = ((a2 - std::max(e1, e4)) - (std::min(e1, e4) - a1)) / 2;
    size_t left = 0;
    auto click = [&](double x, double y) {
        return [&, x, y] {
            QTest::mouseMove(widget, ClientPixel(view, x, y));
            QTest::mouseClick(widget, Qt::LeftButton, {}, ClientPixel(view, x, y));
        };
    };
    EXPECT_TRUE(FeedPicks(m_frame, [&] { FromMenu(kPlanCentreId); }, {click(e4, n4), click(e1, n1)}, &left, 800));
    EXPECT_EQ(left, 0u);
    double c1, d1, c2, d2;
    m_plan->GetDrawingArea(c1, d1, c2, d2);
    EXPECT_NEAR(c1, a1 - dx, 1e-6);
    EXPECT_NEAR((c1 + c2) / 2, (std::min(e1, e4) + std::max(e1, e4)) / 2, 1e-6);
    m_frame.WindowsService().CloseAllDocuments();
    QApplication::processEvents();

    // Opened for signing (menu 182): Sign > Insert Signature with the
    // surveyor's own picture, drawn at the signature position.
    m_session.m_workspace.SetSignaturePositionText(Format("%.3f", (c1 + c2) / 2));
    m_session.m_workspace.SetSignaturePositionY((d1 + d2) / 2);
    CadViewWidget* signing = OpenPlan(kSerializeGraphicsOnly);
    ASSERT_NE(signing, nullptr);
    EXPECT_EQ(m_frame.ShownMenu(), &CadMenu182());
    const QString picture =
        QString::fromStdString((m_session.m_paths.path() / "signature.bmp").string());
    QImage red(66, 21, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    ASSERT_TRUE(red.save(picture));
    FakeFileDialogService files;
    files.m_answers = {picture.toStdString()};
    FromMenu(kPlanInsertSignatureId);
    ASSERT_EQ(files.m_requests.size(), 1u);
    EXPECT_EQ(files.m_requests[0].filter, "BMP Files ( *.bmp) |*.bmp| All Files (*.*) |*.* ||");
    QApplication::processEvents();
    const QImage shown = signing->WindowImage();
    const QPoint at = ClientPixel(signing->View(), (c1 + c2) / 2, (d1 + d2) / 2);
    int reds = 0;
    for (int y = std::max(0, at.y() - 200); y < std::min(shown.height(), at.y() + 5); ++y)
        for (int x = std::max(0, at.x() - 5); x < std::min(shown.width(), at.x() + 600); ++x)
            reds += (shown.pixel(x, y) & 0xffffff) == 0xff0000;
    EXPECT_GT(reds, 66 * 21);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
    SaveShotAs(shown, "plan_signature_window.png");
}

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
    MapObj& job = *theMapObj();
    CadViewWidget* widget = OpenFieldDiagram();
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
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
    const QImage shown = widget->WindowImage();
    SaveShotAs(shown, "field_diagram_window.png");
}

// The field diagram of a job whose place names run long: each wraps into
// lines of its own and moves the rows below it down, so no two rows of the
// title block share ink, and the band kept left of the stations holds the
// title block as its strokes are drawn, so no station, line or label of the
// job lies under it.
TEST_F(CadPlanWindowTest, FieldDiagramKeepsTheStationsClearOfALongTitleBlock) {
    FakeMessageService messages;
    MapObj& job = *theMapObj();
    JobInfo* info = m_session.m_workspace.GetJobInfo();
    ASSERT_NE(info, nullptr);
    info->SetDistrict("KUALA LANGAT SELATAN BARAT DAYA");
    info->SetAreaType(1);
    info->SetMukim("TANJUNG DUA BELAS TIMUR LAUT DAN SUNGAI PELEK");
    CadViewWidget* widget = OpenFieldDiagram();
    ASSERT_NE(widget, nullptr);
    auto* plan = dynamic_cast<Plan*>(widget->View().GetGraphicContainer());
    ASSERT_NE(plan, nullptr);

    // The title block's strokes as the stroke font draws them, each text's
    // on its own.
    std::set<GraphicText*> titles;
    for (const auto& [key, cell] : plan->GetCells())
        for (GraphicText* text : cell->Texts().Items())
            if (text->GetRole() == kTextSheetFurniture && text->GetAttribute() &&
                text->GetAttribute()->GetType() == kAttributeText)
                titles.insert(text);
    std::vector<StrokeInkBox> inks;
    for (GraphicText* title : titles) inks.push_back(DrawnStrokeInk(*title));
    ASSERT_GT(titles.size(), 3u);
    double titleRight = -1e18;
    for (size_t i = 0; i < inks.size(); ++i) {
        titleRight = std::max(titleRight, inks[i].x2);
        for (size_t j = i + 1; j < inks.size(); ++j)
            EXPECT_FALSE(inks[i].Overlaps(inks[j])) << inks[i].text << " | " << inks[j].text;
    }
    double x1, y1, x2, y2;
    plan->GetFrameRect().Get(x1, y1, x2, y2);
    for (const StrokeInkBox& ink : inks) EXPECT_TRUE(ink.y1 > y1 && ink.y2 < y2) << ink.text;
    const double mm = 1000.0 / plan->GetScale();
    // The district line is the longest: well past the 60 mm kept before.
    EXPECT_GT((titleRight - x1) * mm, 90.0);
    double west = 1e18;
    for (const auto& [name, station] : job.GetStations()) {
        double e = 0, n = 0;
        if (station->GetCoordinates(e, n) == 0) continue;
        west = std::min(west, e);
        EXPECT_TRUE(e > x1 && e < x2 && n > y1 && n < y2) << name;
    }
    // At least 5 mm of paper between them (and the stations keep 10 m more).
    EXPECT_GE((west - titleRight) * mm, 5.0);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
    SaveShotAs(widget->WindowImage(), "field_diagram_long_names.png");
}

// Enter walks the number box, the lots box and the OK button, and from
// there ends the dialog as OK does; a number with "pa" in it stays.
TEST(EditCpDialog, EnterThreeTimesFromTheNumberEndsItAsOk) {
    FakeMessageService messages;
    MapObj* const before = theMapObj();
    MapObj job;
    for (int32_t number : {1, 2}) job.AddLot(new Lot(number));
    SetMapObj(&job);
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

    // A lot typed that is no lot number: the lots box is selected whole.
    messages.m_calls.clear();
    EditCpForm badLots;
    badLots.cpNumber = "cp9";
    badLots.lots = "1,1e2";
    badLots.Open();
    CEditCPDlg third(badLots);
    third.show();
    QTest::mouseClick(third.OkButton(), Qt::LeftButton);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Invalid ID : 1e2 !"});
    EXPECT_TRUE(third.isVisible());
    EXPECT_EQ(third.LotsEdit()->selectedText(), QStringLiteral("1,1e2"));
    SetMapObj(before);
}

}  // namespace
