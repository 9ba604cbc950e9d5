// "Set UPI Code" on the sample job, as a new user meets it: Data Entry >
// Multiple UPI in the computation window the job opens with shows the job's
// place and lots; lot 1 moved to the selection list, section "045" and Save
// give it its code; Generate VARLO Files then writes it into the lot and
// boundary files; the data-entry window's menu reaches the same dialog. A
// picture of the dialog after Save goes to the pictures folder.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

#include "compute/Lot.h"
#include "compute/ui/CalVolMenus.h"
#include "entry/ui/EntryMenus.h"
#include "entry/ui/FieldBookNoDlg.h"
#include "gui/entry_windows.h"
#include "gui/menu_shots.h"
#include "gui/modal_script.h"
#include "gui/sample_job_session.h"
#include "model/MapObj.h"
#include "shell/DataEntryCommands.h"
#include "shell/MainFrame.h"
#include "shell/SubmissionCommands.h"
#include "shell/ToolCommands.h"
#include "support/TestFiles.h"
#include "varlo/ui/UpiDlg.h"
#include "varlo/ui/VarloDlg.h"
#include "varlo/varlo_columns.h"

namespace fs = std::filesystem;
namespace vc = varlo_columns;

namespace {

std::vector<std::string> Rows(const QListWidget& list) {
    std::vector<std::string> rows;
    for (int i = 0; i < list.count(); ++i) rows.push_back(list.item(i)->text().toStdString());
    return rows;
}

void ClickRow(QListWidget& list, const QString& text) {
    const QList<QListWidgetItem*> found = list.findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(found[0]).center());
}

QPushButton* ButtonOf(QWidget& dialog, const char* name) {
    return dialog.findChild<QPushButton*>(QString::fromLatin1(name));
}

// The Multiple UPI item of the shown menu, enabled and with its text.
QAction* MultipleUpiItem(CMainFrame& frame) {
    frame.UpdateCommandStates();
    QAction* item = frame.MenuAction(kCmdMultipleUpi);
    EXPECT_NE(item, nullptr);
    if (!item) return nullptr;
    EXPECT_EQ(item->text(), QStringLiteral("Multiple &UPI"));
    EXPECT_TRUE(item->isEnabled());
    return item;
}

}  // namespace

TEST(UpiDialog, SampleJobLotRecodedAndWrittenToTheSubmissionFiles) {
    SampleJobSession session;
    ASSERT_TRUE(session.m_seeded) << session.m_error;
    RegisterDataEntryWindow();
    Workspace& workspace = session.m_workspace;
    CMainFrame frame;
    OpenSampleJobInFrame(frame, 1000, 650);
    ASSERT_EQ(workspace.GetJobOpenFlag(), 1);
    ASSERT_EQ(frame.ShownMenu(), &CalVolMenu147());

    // Computation window: Data Entry > Multiple UPI.
    QAction* item = MultipleUpiItem(frame);
    ASSERT_NE(item, nullptr);
    ModalScript upi([](QDialog& shown) {
        auto* dialog = dynamic_cast<CUpiDlg*>(&shown);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Set UPI Code"));
        EXPECT_EQ(dialog->DefaultButton()->text(), QStringLiteral("Cancel"));
        EXPECT_EQ(dialog->StateBox()->currentText(), QStringLiteral("01 JOHOR"));
        EXPECT_EQ(dialog->DistrictBox()->currentText(), QStringLiteral("07 DAERAH CONTOH A"));
        EXPECT_EQ(dialog->TownBox()->currentText(), QStringLiteral("12 MUKIM CONTOH 2"));
        EXPECT_EQ(dialog->StateBox()->count(), 12);
        EXPECT_TRUE(dialog->findChild<QAbstractButton*>(QStringLiteral("radio1026"))->isChecked());
        EXPECT_TRUE(dialog->UpiList()->count() == 0);
        EXPECT_EQ(Rows(*dialog->LotNumberList()), (std::vector<std::string>{"1", "2"}));

        ClickRow(*dialog->LotNumberList(), QStringLiteral("1"));
        QTest::mouseClick(ButtonOf(*dialog, "button3240"), Qt::LeftButton);
        EXPECT_EQ(Rows(*dialog->SelectionList()), std::vector<std::string>{"1"});
        dialog->SectionEdit()->selectAll();
        QTest::keyClicks(dialog->SectionEdit(), QStringLiteral("045"));
        QTest::mouseClick(dialog->SaveButton(), Qt::LeftButton);
        ASSERT_TRUE(dialog->isVisible());
        EXPECT_EQ(Rows(*dialog->UpiList()), std::vector<std::string>{"0107120451"});
        EXPECT_EQ(Rows(*dialog->LotNumberList()), std::vector<std::string>{"2"});
        EXPECT_EQ(dialog->SelectionList()->count(), 0);
        dialog->resize(820, 380);
        QApplication::processEvents();
        SaveShotAs(dialog->grab(), "set_upi_code_after_save.png");

        // A kind button lists the district's towns of that kind; the next
        // state, chosen with the arrow key, empties the districts.
        QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("radio3059")), Qt::LeftButton);
        ASSERT_EQ(dialog->TownBox()->count(), 1);
        EXPECT_EQ(dialog->TownBox()->itemText(0), QStringLiteral("45 BANDAR CONTOH A"));
        EXPECT_EQ(dialog->TownBox()->currentText(), QString());
        dialog->StateBox()->setFocus();
        QTest::keyClick(dialog->StateBox(), Qt::Key_Down);
        EXPECT_EQ(dialog->StateBox()->currentText(), QStringLiteral("02 KEDAH"));
        EXPECT_EQ(dialog->DistrictBox()->count(), 0);
        EXPECT_EQ(dialog->DistrictBox()->currentText(), QString());
        // Cancel, the default button, takes Enter and only closes.
        QTest::keyClick(dialog->SectionEdit(), Qt::Key_Return);
        EXPECT_FALSE(dialog->isVisible());
    });
    item->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(upi.m_ran);
    EXPECT_FALSE(upi.m_rescued);
    EXPECT_EQ(theMapObj()->FindLot(1)->GetExtraText(), "010712045");
    EXPECT_EQ(theMapObj()->FindLot(2)->GetExtraText(), "");

    // Data Entry > Surveyed Line on FB101: the data-entry window's menu.
    ModalScript pick([](QDialog& dialog) {
        auto& books = static_cast<CFieldBookNoDlg&>(dialog);
        books.List()->setCurrentRow(0);
        books.OnOpen();
    });
    frame.UpdateCommandStates();
    frame.MenuAction(kCmdSurveyedLine)->trigger();
    ASSERT_TRUE(pick.m_ran);
    ASSERT_EQ(frame.ShownMenu(), &DataEntryMenu136());
    item = MultipleUpiItem(frame);
    ASSERT_NE(item, nullptr);
    ModalScript again([](QDialog& shown) {
        auto* dialog = dynamic_cast<CUpiDlg*>(&shown);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(Rows(*dialog->UpiList()), std::vector<std::string>{"0107120451"});
        QTest::mouseClick(ButtonOf(*dialog, "button2"), Qt::LeftButton);
    });
    item->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(again.m_ran);

    // Data Preparation > Generate VARLO Files: lot 1 carries its code.
    frame.UpdateCommandStates();
    QAction* generate = frame.MenuAction(kCmdGenerateVarloFiles);
    ASSERT_NE(generate, nullptr);
    ASSERT_TRUE(generate->isEnabled());
    ModalScript check([](QDialog& shown) {
        auto* dialog = dynamic_cast<VarloDlg*>(&shown);
        ASSERT_NE(dialog, nullptr);
        dialog->OkButton()->click();
    });
    generate->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(check.m_ran);
    const fs::path varlo = workspace.JobFolderPath() / "VARLO";
    const std::string job = workspace.GetJobName();
    std::vector<std::string> lotUpis;
    for (const vc::Record& record : vc::ReadRecords(ReadFileBytes(varlo / (job + ".lot")), vc::kLot))
        lotUpis.push_back(record.at("upi"));
    EXPECT_EQ(lotUpis, (std::vector<std::string>{"0107120451", "0107120042"}));
    int lotOneBoundaries = 0;
    for (const vc::Record& record : vc::ReadRecords(ReadFileBytes(varlo / (job + ".bdy")), vc::kBdy)) {
        EXPECT_TRUE(record.at("upi") == "0107120451" || record.at("upi") == "0107120042") << record.at("upi");
        lotOneBoundaries += record.at("upi") == "0107120451";
    }
    EXPECT_EQ(lotOneBoundaries, 5);

    frame.WindowsService().CloseAllDocuments();
    ASSERT_EQ(workspace.CloseJob(), kDone);
    workspace.SetMainFrame(nullptr);
    SetFrameService(nullptr);
}
