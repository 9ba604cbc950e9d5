// The computation window's two small modal dialogs as the user meets them:
// "Row Selection" reading the rows to print, "Confirmation" leaving its
// answer in the workspace, also when the main frame asks.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <utility>

#include "compute/ui/RowSelDlg.h"
#include "gui/modal_script.h"
#include "compute/ui/YesToAllDlg.h"
#include "gui/test_pictures.h"
#include "model/Workspace.h"
#include "platform/Fakes.h"
#include "platform/Services.h"
#include "shell/MainFrame.h"

namespace {

// Drives each dialog from inside its own modal loop. A test builds a ModalScript first and then
// opens the dialog; the script's callback gets the open dialog, types or presses, and ends it,
// after which the test checks the returned code, the dialog's members or the workspace's answer.
// Child widgets are fetched by object name, which here is a number written as text, and a wrong
// name or type gives a null pointer. The fixture puts its own workspace and message service behind
// the global accessors, so warnings and answers can be read back from its members.
template <class T>
T* Child(QWidget& dialog, const char* id) {
    return dialog.findChild<T*>(QString::fromLatin1(id));
}

// Each test gets a workspace of its own, so answers never leak between them.
class CalVolDialogs : public ::testing::Test {
protected:
    // The members are already built when this body runs, so the globals point at live objects.
    CalVolDialogs() {
        SetWorkspace(&m_ws);
        SetMessageService(&m_messages);
    }
    // Runs before the members are destroyed, so the globals are cleared while what they point to
    // still exists.
    ~CalVolDialogs() override {
        SetMessageService(nullptr);
        SetWorkspace(nullptr);
    }
    Workspace m_ws;
    FakeMessageService m_messages;
};

// ---- Row Selection

TEST_F(CalVolDialogs, RowSelectionOpensOnAnEmptyFromRowWithOkAsDefault) {
    // Declared outside the script so that its widgets and members can still be read once DoModal
    // has returned.
    CRowSelDlg dialog;
    QWidget* focus = nullptr;
    QStringList labels;
    ModalScript script([&](QDialog& shown) {
        // Taken while the dialog is up and before the first key, because closing it moves the
        // focus away.
        focus = QApplication::focusWidget();
        for (QLabel* label : shown.findChildren<QLabel*>()) labels << label->text();
        // The keys are sent straight to the named box, wherever the focus is; the 1 and 41 typed
        // here must come back as m_fromRow and m_toRow.
        QTest::keyClicks(Child<QLineEdit>(shown, "3025"), QStringLiteral("1"));
        QTest::keyClicks(Child<QLineEdit>(shown, "3026"), QStringLiteral("41"));
        SaveWidgetShot(shown, "row_selection_dialog.png");
        Child<QPushButton>(shown, "3040")->click();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(script.m_ran);
    EXPECT_FALSE(script.m_rescued);

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Row Selection"));
    EXPECT_EQ(focus, dialog.FromRowEdit());
    // The comparison is ordered, so findChildren has to yield From Row first, and a third label
    // would fail it.
    EXPECT_EQ(labels, (QStringList{QStringLiteral("From Row"), QStringLiteral("To Row")}));
    EXPECT_EQ(dialog.FromRowEdit()->objectName(), QStringLiteral("3025"));
    EXPECT_EQ(dialog.ToRowEdit()->objectName(), QStringLiteral("3026"));
    auto* ok = Child<QPushButton>(dialog, "3040");
    auto* cancel = Child<QPushButton>(dialog, "2");
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(cancel->text(), QStringLiteral("&Cancel"));
    EXPECT_EQ(dialog.m_fromRow, 1);
    EXPECT_EQ(dialog.m_toRow, 41);
}

// Each box is read whole as a row number; a box holding anything else is
// refused on OK and the dialog stays on it (Cancel then leaves the members
// as they were).
TEST_F(CalVolDialogs, RowSelectionReadsEachBoxWholeOnOk) {
    // One pair of typed texts with its outcome. A null refusedBox means OK is accepted and both
    // numbers are compared; otherwise it names the box that must hold the focus after the refusal,
    // and fromRow and toRow are not looked at.
    struct Case {
        const char* from;
        const char* to;
        int fromRow;  // -1: refused
        int toRow;
        const char* refusedBox;
    };
    // Blanks around a number pass but a blank within it does not: " 50 " reads as 50, "12 5" is
    // refused. "1e2" is refused rather than read as 100 or cut to 1, and "12x" is not cut to 12.
    // 12345 is accepted while 1000000 is refused.
    const Case cases[] = {
        {"12345", "20", 12345, 20, nullptr},
        {"7", "", 7, 0, nullptr},  // an empty box keeps its member
        {"", "", 0, 0, nullptr},
        {" 50 ", "10", 50, 10, nullptr},  // To below From passes as typed
        {"abc", "5", -1, 0, "3025"},
        {"1e2", "5", -1, 0, "3025"},
        {"12x", "4", -1, 0, "3025"},
        {"-3", "2", -1, 0, "3025"},
        {"1", "3y4", -1, 0, "3026"},
        {"1", "12 5", -1, 0, "3026"},
        {"1", "1000000", -1, 0, "3026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " / " + c.to);
        // The message service lives for the whole test, so without clearing it the second refused
        // case would count two calls where one is expected.
        m_messages.m_calls.clear();
        // A new dialog for each case starts both members at 0, which is what an empty box leaves
        // and what a refusal must leave.
        CRowSelDlg dialog;
        QWidget* focusAfterOk = nullptr;
        bool stayed = false;
        ModalScript script([&](QDialog& shown) {
            QTest::keyClicks(Child<QLineEdit>(shown, "3025"), QString::fromLatin1(c.from));
            QTest::keyClicks(Child<QLineEdit>(shown, "3026"), QString::fromLatin1(c.to));
            QTest::mouseClick(Child<QPushButton>(shown, "3040"), Qt::LeftButton);
            // Read straight after the click: an accepted OK has hidden the dialog by then, a
            // refused one leaves it visible.
            stayed = shown.isVisible();
            focusAfterOk = QApplication::focusWidget();
            // After a refusal the dialog is still running modally, so the script has to cancel it
            // or DoModal would not return. That is why refused cases expect IDCANCEL.
            if (stayed) Child<QPushButton>(shown, "2")->click();
        });
        const int answer = dialog.DoModal();
        EXPECT_FALSE(script.m_rescued);
        if (c.refusedBox) {
            EXPECT_TRUE(stayed);
            EXPECT_EQ(answer, IDCANCEL);
            EXPECT_EQ(focusAfterOk, Child<QLineEdit>(dialog, c.refusedBox));
            ASSERT_EQ(m_messages.m_calls.size(), 1u);
            EXPECT_EQ(m_messages.m_calls[0].text, "Invalid Number !");
            EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
            // For "1" / "3y4" the From box alone is a good number, yet m_fromRow must still be 0:
            // one bad box keeps both from being taken.
            EXPECT_EQ(dialog.m_fromRow, 0);
            EXPECT_EQ(dialog.m_toRow, 0);
        } else {
            EXPECT_EQ(answer, IDOK);
            EXPECT_TRUE(m_messages.m_calls.empty());
            EXPECT_EQ(dialog.m_fromRow, c.fromRow);
            EXPECT_EQ(dialog.m_toRow, c.toRow);
        }
    }
}

// Both boxes are filled first, then Return is sent to one of them, once for each box, so neither
// may treat Return as a mere move to the next field.
TEST_F(CalVolDialogs, EnterInEitherRowBoxRunsOk) {
    for (const char* box : {"3025", "3026"}) {
        SCOPED_TRACE(box);
        CRowSelDlg dialog;
        ModalScript script([&](QDialog& shown) {
            QTest::keyClicks(Child<QLineEdit>(shown, "3025"), QStringLiteral("3"));
            QTest::keyClicks(Child<QLineEdit>(shown, "3026"), QStringLiteral("8"));
            Child<QLineEdit>(shown, box)->setFocus();
            QTest::keyClick(Child<QLineEdit>(shown, box), Qt::Key_Return);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_FALSE(script.m_rescued);
        EXPECT_EQ(dialog.m_fromRow, 3);
        EXPECT_EQ(dialog.m_toRow, 8);
    }
}

// 4 and 9 are typed before leaving, so members still at 0 show that the boxes were not read, not
// merely that they were empty.
TEST_F(CalVolDialogs, RowSelectionLeftWithoutOkAnswersCancelAndReadsNothing) {
    // Esc is sent to the From box, not to the dialog, so it also has to get past the edit control
    // to count as Cancel.
    const std::pair<const char*, std::function<void(QDialog&)>> ways[] = {
        {"Cancel", [](QDialog& d) { Child<QPushButton>(d, "2")->click(); }},
        {"Esc", [](QDialog& d) { QTest::keyClick(Child<QLineEdit>(d, "3025"), Qt::Key_Escape); }},
        {"close box", [](QDialog& d) { d.close(); }},
    };
    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        CRowSelDlg dialog;
        ModalScript script([&](QDialog& shown) {
            QTest::keyClicks(Child<QLineEdit>(shown, "3025"), QStringLiteral("4"));
            QTest::keyClicks(Child<QLineEdit>(shown, "3026"), QStringLiteral("9"));
            leave(shown);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_FALSE(script.m_rescued);
        EXPECT_EQ(dialog.m_fromRow, 0);
        EXPECT_EQ(dialog.m_toRow, 0);
    }
}

// ---- Confirmation

TEST_F(CalVolDialogs, ConfirmationShowsTheQuestionWithThreeButtons) {
    CYesToAllDlg dialog;
    dialog.m_message = "Are You Sure ?";
    QWidget* focus = nullptr;
    bool yesIsDefault = false;
    int answerWhileOpen = -1;
    ModalScript script([&](QDialog& shown) {
        focus = QApplication::focusWidget();
        yesIsDefault = Child<QPushButton>(shown, "1")->isDefault();
        // Must be read before the button is pressed: Cancel leaves kNo as well, so a later reading
        // could not show that the answer was set on opening.
        answerWhileOpen = theWorkspace().GetConfirmationAnswer();
        SaveWidgetShot(shown, "confirmation_dialog.png");
        Child<QPushButton>(shown, "2")->click();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(script.m_ran);

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Confirmation"));
    auto* message = Child<QLineEdit>(dialog, "1000");
    auto* unused = Child<QLineEdit>(dialog, "1001");
    ASSERT_NE(message, nullptr);
    ASSERT_NE(unused, nullptr);
    EXPECT_EQ(message->text(), QStringLiteral("Are You Sure ?"));
    EXPECT_TRUE(message->isReadOnly());
    EXPECT_TRUE(unused->isReadOnly());
    EXPECT_TRUE(unused->text().isEmpty());

    QStringList buttons;
    // The ids fix the order of the collected texts, so this checks which caption belongs to which
    // id, not the layout. The count of three further down catches an extra button.
    for (const char* id : {"1", "3235", "2"}) {
        auto* button = Child<QPushButton>(dialog, id);
        ASSERT_NE(button, nullptr) << id;
        buttons << button->text();
    }
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("&Yes"), QStringLiteral("Yes To &All"),
                                    QStringLiteral("Cancel")}));
    EXPECT_EQ(dialog.findChildren<QPushButton*>().size(), 3);
    EXPECT_TRUE(yesIsDefault);
    EXPECT_EQ(focus, Child<QPushButton>(dialog, "1"));
    // The answer is No from the moment the dialog is up.
    EXPECT_EQ(answerWhileOpen, kNo);
}

TEST_F(CalVolDialogs, ConfirmationLeavesItsAnswerInTheWorkspace) {
    // Holds both outcomes of one way to leave: result is what DoModal returns, answer is what the
    // workspace holds afterwards. Both are needed, as Yes and Yes To All each return IDOK and
    // differ just in the answer.
    struct Way {
        const char* name;
        std::function<void(QDialog&)> leave;
        int result;
        int answer;
    };
    // Enter is sent to the dialog itself and works through the default button, Yes. Alt+A works
    // through the & in "Yes To &All", so changing that caption's mnemonic breaks this row.
    const Way ways[] = {
        {"Yes", [](QDialog& d) { Child<QPushButton>(d, "1")->click(); }, IDOK, kYes},
        {"Enter", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Return); }, IDOK, kYes},
        {"Yes To All", [](QDialog& d) { Child<QPushButton>(d, "3235")->click(); }, IDOK,
         kConfirmYesToAll},
        {"Alt+A", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_A, Qt::AltModifier); }, IDOK,
         kConfirmYesToAll},
        {"Cancel", [](QDialog& d) { Child<QPushButton>(d, "2")->click(); }, IDCANCEL, kNo},
        {"Esc", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, IDCANCEL, kNo},
        {"close box", [](QDialog& d) { d.close(); }, IDCANCEL, kNo},
    };
    // Whatever the last question answered, this one starts afresh; a Yes To
    // All left over must not survive a close.
    for (const int before : {0, int(kConfirmYesToAll), int(kYes)}) {
        // Seven ways after three earlier answers make 21 runs, each with a new dialog on the same
        // workspace.
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(way.name) + " after " + std::to_string(before));
            // Plants the earlier answer before the dialog exists. With kConfirmYesToAll planted
            // and the close box used, the workspace must end at kNo; a dialog that wrote its
            // answer on button presses alone would fail here.
            m_ws.SetConfirmationAnswer(int16_t(before));
            CYesToAllDlg dialog;
            dialog.m_message = "Delete A12 - A13 ?";
            ModalScript script(way.leave);
            EXPECT_EQ(dialog.DoModal(), way.result);
            EXPECT_FALSE(script.m_rescued);
            EXPECT_EQ(m_ws.GetConfirmationAnswer(), way.answer);
        }
    }
}

// The message is held as single bytes and must be shown decoded as in Windows-1252: B0 becomes the
// degree sign, 93 and 94 the curly double quotes. When editing the text, note that a \x escape
// swallows all hex digits that follow it, so the character after each one must not be 0-9 or a-f.
TEST_F(CalVolDialogs, ConfirmationShowsCodePageText) {
    CYesToAllDlg dialog;
    dialog.m_message = "Bearing 45\xB0 30' \x93kept\x94 ?";
    QString shown;
    ModalScript script([&](QDialog& d) {
        shown = Child<QLineEdit>(d, "1000")->text();
        d.reject();
    });
    dialog.DoModal();
    EXPECT_EQ(shown, QString::fromUtf8("Bearing 45\u00B0 30' \u201Ckept\u201D ?"));
}

TEST_F(CalVolDialogs, TheFrameAsksOverItselfAndLeavesTheAnswer) {
    {
        CMainFrame frame;
        // Registers the frame as the one Frame() hands out, so the question below goes through the
        // same accessor that other code uses.
        SetFrameService(&frame);
        frame.show();
        const struct {
            const char* button;
            int answer;
        } presses[] = {{"3235", kConfirmYesToAll}, {"1", kYes}, {"2", kNo}};
        for (const auto& press : presses) {
            SCOPED_TRACE(press.button);
            QWidget* parent = nullptr;
            QString message;
            ModalScript script([&](QDialog& d) {
                // The dialog is made inside the frame's call and is out of the test's reach
                // afterwards, so its parent and text are copied out while it is open.
                parent = d.parentWidget();
                message = Child<QLineEdit>(d, "1000")->text();
                Child<QPushButton>(d, press.button)->click();
            });
            // Returns once the script has pressed a button, so the workspace can be checked right
            // after it. The answer travels through the workspace, not through a return value.
            Frame().ShowConfirmationText("Are You Sure ?");
            EXPECT_TRUE(script.m_ran);
            EXPECT_FALSE(script.m_rescued);
            EXPECT_EQ(parent, &frame);
            EXPECT_EQ(message, QStringLiteral("Are You Sure ?"));
            EXPECT_EQ(theWorkspace().GetConfirmationAnswer(), press.answer);
        }
        // Has to come before the closing brace, where the frame is destroyed, or the global would
        // be left pointing at a dead window.
        SetFrameService(nullptr);
    }
}

}  // namespace
