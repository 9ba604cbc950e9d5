// "Input Cal Vol For Main Sheet" as the user meets it: the texts it opens
// with, Enter moving the focus, OK ending it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "gui/test_pictures.h"
#include "model/JobInfo.h"
#include "output/CalVolSheet.h"
#include "output/ui/CalVolSheetDlg.h"
#include "platform/Fakes.h"

namespace {

// Shows the dialog with show() rather than modally, so the test sets texts, sends keys and reads
// the state directly, without a script. The dialog is built on a form and a job; both are declared
// before it and so outlive it. OK is judged by whether the dialog stays visible, by its result, by
// the messages raised and by the volume and page left in the job.
TEST(CalVolSheetDialog, AJobWithoutVolumesOpensWithOneOneZero) {
    JobInfo job;
    CalVolSheetForm form;
    form.PresetFrom(job);
    CCalVolSheetDlg dialog(form, job);
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Input Cal Vol For Main Sheet"));
    EXPECT_EQ(dialog.VolumeEdit()->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog.StartEdit()->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog.EndEdit()->text(), QStringLiteral("0"));
    EXPECT_EQ(dialog.Line1000()->text(), QStringLiteral("Please Enter the Col Vol Number !"));
    EXPECT_TRUE(dialog.Line1001()->text().isEmpty());
    // The preset text is selected on opening, so the first key typed replaces the 1 instead of
    // adding to it.
    EXPECT_EQ(dialog.VolumeEdit()->selectedText(), QStringLiteral("1"));
    EXPECT_TRUE(dialog.grab().save(PicturePath("calvol_sheet.png")));
}

// Return in a box moves the focus, and Return on the OK button accepts. The path goes from Volume
// to Start and then straight to OK, passing over the End box.
TEST(CalVolSheetDialog, EnterMovesOnAndRunsOkOnTheButton) {
    FakeMessageService messages;
    // Queued in advance as the reply to the question raised by OK. Even with No as the reply, the
    // dialog is accepted and the job takes volume 7.
    messages.m_answers.push_back(kNo);
    JobInfo job;
    CalVolSheetForm form;
    CCalVolSheetDlg dialog(form, job);
    dialog.show();
    // Keyboard focus goes to widgets of the active window, so the dialog is activated before
    // setFocus is called.
    QApplication::setActiveWindow(&dialog);
    QApplication::processEvents();
    dialog.VolumeEdit()->setFocus();
    dialog.VolumeEdit()->setText(QStringLiteral("7"));
    QTest::keyClick(dialog.VolumeEdit(), Qt::Key_Return);
    // Guards against Return in the box also setting off the default button, which would close the
    // dialog at the first key.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.focusWidget(), dialog.StartEdit());
    QTest::keyClick(dialog.StartEdit(), Qt::Key_Return);
    EXPECT_EQ(dialog.focusWidget(), dialog.OkButton());
    QTest::keyClick(dialog.OkButton(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(job.GetCurrentVolume(), 7);
    EXPECT_EQ(job.GetCurrentPage(), 1);
    // Compares the whole list, so the question must come exactly once and no other message may
    // appear.
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Create A New Col Vol ?"});
}

// With volume 12 and Start 5, an End of 5 is refused: one message captioned Error, the End box put
// back to 0 and the dialog left open for another try.
TEST(CalVolSheetDialog, RefusedEndPageStaysOpenWithZero) {
    FakeMessageService messages;
    JobInfo job;
    CalVolSheetForm form;
    CCalVolSheetDlg dialog(form, job);
    dialog.show();
    dialog.VolumeEdit()->setText(QStringLiteral("12"));
    dialog.StartEdit()->setText(QStringLiteral("5"));
    dialog.EndEdit()->setText(QStringLiteral("5"));
    // Calls the handler directly instead of clicking, so the refusal has fully run when the checks
    // begin.
    dialog.OnOk();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.EndEdit()->text(), QStringLiteral("0"));
    ASSERT_EQ(messages.m_calls.size(), 1u);
    EXPECT_EQ(messages.m_calls[0].caption, "Error");
}

}  // namespace
