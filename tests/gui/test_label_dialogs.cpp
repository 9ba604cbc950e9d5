// The label and table dialogs under the keyboard, as a surveyor works them:
// Enter walks "Stone Number" box by box and moves "Label Lot Number" on to
// its OK, "Polygon Label Setting" closes on Enter with what it opened with,
// and "Table Data" stays open on OK while a row is incomplete.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

#include "cad/LabelForms.h"
#include "cad/ui/LabelDlgs.h"
#include "drawing/DataSource.h"
#include "drawing/MapTable.h"
#include "model/Angle.h"
#include "model/Length.h"
#include "platform/Fakes.h"
#include "platform/qt/QtGrid.h"

namespace {

// Puts the dialog up as the active window, as its modal run would.
void Up(QDialog& dialog) {
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QApplication::processEvents();
}

void Enter(QWidget* on) {
    ASSERT_NE(on, nullptr);
    QTest::keyClick(on, Qt::Key_Return);
    QApplication::processEvents();
}

TEST(LabelDialogKeys, LotNumberEnterMovesToOkWhichRefusesAZeroStep) {
    LabelLotForm form;
    form.step = 2.5;
    form.direction = kLotStepDown;
    form.Open();
    CLabelAbuttalLotDlg dialog(form);
    Up(dialog);
    EXPECT_EQ(dialog.Edit()->text(), QStringLiteral("2.5"));
    EXPECT_TRUE(dialog.Radio(kLotStepDown)->isChecked());

    dialog.Edit()->setText(QStringLiteral("0"));
    Enter(dialog.Edit());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), dialog.OkButton());
    Enter(dialog.OkButton());
    EXPECT_TRUE(dialog.isVisible());  // a step of 0 is no step

    dialog.Edit()->setText(QStringLiteral("4"));
    dialog.Radio(kLotStepUp)->click();
    Enter(dialog.Edit());
    Enter(QApplication::focusWidget());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(form.step, 4.0);
    EXPECT_EQ(form.direction, kLotStepUp);
}

// Enter moves on only from a box that holds text; from the last box to OK.
TEST(LabelDialogKeys, StoneNumberEnterWalksFilledBoxesToOk) {
    StoneNumberForm form;
    form.Open();
    CStoneNumDlg dialog(form);
    Up(dialog);
    EXPECT_EQ(QApplication::focusWidget(), dialog.Lower());

    dialog.Upper()->clear();
    dialog.Upper()->setFocus();
    Enter(dialog.Upper());
    EXPECT_EQ(QApplication::focusWidget(), dialog.Upper());
    const struct {
        QLineEdit* box;
        const char* text;
        QWidget* next;
    } walk[] = {{dialog.Upper(), "12", dialog.Lower()},
                {dialog.Lower(), "3", dialog.Diameter()},
                {dialog.Diameter(), "5", dialog.OkButton()}};
    for (const auto& step : walk) {
        step.box->setText(QString::fromLatin1(step.text));
        Enter(step.box);
        EXPECT_EQ(QApplication::focusWidget(), step.next) << step.text;
        EXPECT_TRUE(dialog.isVisible()) << step.text;
    }
    Enter(dialog.OkButton());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(form.upper, "12");
    EXPECT_EQ(form.lower, "3");
    EXPECT_EQ(form.diameter, 5);
}

// Enter accepts without reading the boxes; OK reads them.
TEST(LabelDialogKeys, PolygonLabelEnterKeepsWhatItOpenedWith) {
    for (const bool byEnter : {true, false}) {
        PolyLabelForm form;
        form.format = 4;
        form.rounding = 10;
        form.decimals = 3;
        form.height = 2.5;
        form.Open();
        CPolyLabelDlg dialog(form);
        Up(dialog);
        dialog.Height()->setText(QStringLiteral("9"));
        dialog.Format()->setCurrentIndex(0);
        if (byEnter)
            Enter(dialog.Height());
        else
            dialog.OkButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << byEnter;
        EXPECT_EQ(form.height, byEnter ? 2.5 : 9.0) << byEnter;
        EXPECT_EQ(form.format, byEnter ? 4 : 0) << byEnter;
        EXPECT_EQ(form.rounding, 10) << byEnter;
    }
}

// OK with row 2's distance left empty warns and stays, row 1 already
// changed; Enter neither closes it; OK once the row is whole closes it.
TEST(LabelDialogKeys, TableDataOkStaysOpenOnAnIncompleteRow) {
    FakeMessageService messages;
    MapTable table;
    for (int i = 0; i < 2; ++i) {
        auto* row = new DataSource;
        auto distance = std::make_unique<Length>();
        distance->SetLengthAndUnit(10.0 + i, 0);
        row->SetValues(std::make_unique<Angle>(45.3015, 3), std::move(distance));
        table.AddRow(row);
    }
    TableDataForm form;
    form.table = &table;
    form.Open();
    CTableDataDlg dialog(form);
    Up(dialog);
    GridEngine& grid = dialog.Grid()->Engine();
    ASSERT_EQ(grid.GetNumberRows(), 2);
    grid.QuickSetText(0, 0, "90.1530");
    grid.QuickSetText(1, 1, "");

    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(messages.m_calls.size(), 1u);
    EXPECT_EQ(messages.m_calls[0].text, "Invalid Distance Data For Row 2 !");
    EXPECT_EQ(messages.m_calls[0].caption, "Warning");
    EXPECT_DOUBLE_EQ(table.GetRows()[0]->GetBearing()->GetValue(), 90.1530);
    EXPECT_DOUBLE_EQ(table.GetRows()[1]->GetDistance()->GetValue(), 11.0);

    Enter(&dialog);
    EXPECT_TRUE(dialog.isVisible());
    grid.QuickSetText(1, 1, "7.25");
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(table.GetRows()[1]->GetDistance()->GetValue(), 7.25);
}

}  // namespace
