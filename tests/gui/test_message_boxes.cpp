// Message boxes and questions as the user meets them: captions, texts in the
// code page, icons, buttons, and which ways out each box has.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/qt/DialogTitleFit.h"
#include "platform/qt/QtMessageService.h"

namespace {

// Runs `script` on the box once it is up. The box is closed by its first
// button if the script leaves it open for too long.
class BoxScript {
public:
    // Queues Run on the event loop and returns at once, so a BoxScript must be built before the
    // service call that blocks. The zero timer then fires inside the box's own modal loop. Each
    // object queues one script, so a second box needs a second BoxScript.
    explicit BoxScript(std::function<void(QMessageBox&)> script) : m_script(std::move(script)) {
        QTimer::singleShot(0, [this] { Run(); });
    }
    // Stays false when no message box ever became modal, which tells a test that its script
    // checked nothing.
    bool m_ran = false;
    // Set when the timeout had to press a button, so an answer that came from the rescue is not
    // taken for the script's.
    bool m_rescued = false;

private:
    void Run() {
        // The cast gives null both while nothing is modal and when the modal widget is some other
        // dialog; either way Run tries again.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            // The count is raised before the test, so the first look is followed by at most 199
            // more, 5 ms apart: about a second of waiting before it gives up.
            if (++m_tries < 200) QTimer::singleShot(5, [this] { Run(); });
            return;
        }
        m_ran = true;
        // The script usually closes the box, which may then be destroyed long before the timer
        // fires; QPointer turns null in that case.
        QPointer<QMessageBox> guard(box);
        m_script(*box);
        // The three seconds count from the script's return, because the script runs to its end
        // first. The guard is tested before any member is touched, so a late timer does nothing
        // once the box is destroyed.
        QTimer::singleShot(3000, [this, guard] {
            if (guard && guard->isVisible()) {
                m_rescued = true;
                // The click ends the modal call, so a box that ignored its script shows up as a
                // failed expectation instead of a hung test.
                guard->buttons().first()->click();
            }
        });
    }
    std::function<void(QMessageBox&)> m_script;
    int m_tries = 0;
};

// Gives null when the box lacks that standard button, and the callers click the result directly,
// so ask only for a button the box was opened with.
QAbstractButton* ButtonOf(QMessageBox& box, QMessageBox::StandardButton which) {
    return box.button(which);
}

TEST(MessageBoxes, YesNoAnswersItsButtonsAndNoOnEscape) {
    QtMessageService service;
    struct Case {
        const char* way;
        int answer;
    };
    for (const Case c : {Case{"Yes", kYes}, Case{"No", kNo}, Case{"Esc", kNo}}) {
        SCOPED_TRACE(c.way);
        QStringList buttons;
        BoxScript script([&](QMessageBox& box) {
            // The texts are copied before anything is pressed, since the count is checked after
            // the call has returned and the box may be gone.
            for (QAbstractButton* button : box.buttons()) buttons << button->text();
            // A std::string makes the comparisons below compare characters; two const char
            // pointers would compare addresses.
            const std::string way = c.way;
            if (way == "Esc")
                QTest::keyClick(&box, Qt::Key_Escape);
            else
                ButtonOf(box, way == "Yes" ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        const int answer = service.AskYesNo("Are You Sure !", "Confirmation");
        EXPECT_TRUE(script.m_ran);
        EXPECT_FALSE(script.m_rescued);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(buttons.size(), 2);
    }
}

// Exit's question: No gives up the unsaved job, so a stray Esc must not
// answer it; only its buttons do.
TEST(MessageBoxes, AQuestionThatLosesWorkOnNoIgnoresEscape) {
    QtMessageService service;
    // Both buttons are tried, so a service that returned one fixed answer after the refused Escape
    // would fail one of the rounds.
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        bool stillUpAfterEscape = false;
        BoxScript script([&](QMessageBox& box) {
            QTest::keyClick(&box, Qt::Key_Escape);
            // Closing the window is a second way out besides Escape and has to be refused as well.
            // The events are processed before visibility is read, so a queued hide would be
            // noticed.
            box.close();
            QApplication::processEvents();
            stillUpAfterEscape = box.isVisible();
            ButtonOf(box, yes ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        const int answer =
            service.AskYesNoByButtons("Save the file before exit the program ??", "Confirmation");
        EXPECT_TRUE(script.m_ran);
        EXPECT_FALSE(script.m_rescued);
        EXPECT_TRUE(stillUpAfterEscape);
        EXPECT_EQ(answer, yes ? kYes : kNo);
    }
}

// A question whose Yes cannot be taken back: Enter and Esc both answer No;
// only a click on Yes answers Yes.
TEST(MessageBoxes, ADefaultNoQuestionIsAnsweredNoByEnterAndEscape) {
    QtMessageService service;
    struct Case {
        const char* name;
        std::function<void(QMessageBox&)> press;
        int answer;
    };
    const Case cases[] = {
        {"Enter", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, kNo},
        {"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, kNo},
        {"Yes", [](QMessageBox& box) { ButtonOf(box, QMessageBox::Yes)->click(); }, kYes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool noIsDefault = false;
        BoxScript script([&](QMessageBox& box) {
            // Read before the key is pressed, while the box is sure to exist, and kept in a local
            // for the check after the call.
            noIsDefault = box.defaultButton() == ButtonOf(box, QMessageBox::No);
            c.press(box);
        });
        EXPECT_EQ(service.AskYesNoDefaultNo("Delete Row 3 ?", "Confirmation"), c.answer);
        EXPECT_TRUE(script.m_ran);
        EXPECT_FALSE(script.m_rescued);
        EXPECT_TRUE(noIsDefault);
    }
}

// MessageBox answers with the kAnswer constants, whereas the AskYesNo family answers kYes and kNo,
// so the two sets are tested apart.
TEST(MessageBoxes, YesNoBoxesAnswerTheButtonCodes) {
    QtMessageService service;
    BoxScript script([](QMessageBox& box) { ButtonOf(box, QMessageBox::No)->click(); });
    EXPECT_EQ(service.MessageBox("Delete ?", "Confirmation", MsgButtons::YesNo, MsgIcon::Question),
              kAnswerNo);
    BoxScript again([](QMessageBox& box) { ButtonOf(box, QMessageBox::Yes)->click(); });
    EXPECT_EQ(service.MessageBox("Delete ?", "Confirmation", MsgButtons::YesNo, MsgIcon::Question),
              kAnswerYes);
}

TEST(MessageBoxes, AnOkBoxClosesOnEscape) {
    QtMessageService service;
    // Ok is the only button here, so Escape has to count as Ok; with OkCancel the same key answers
    // kAnswerCancel.
    BoxScript script([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
    EXPECT_EQ(service.MessageBox("Station Not Found !", "Warning", MsgButtons::Ok, MsgIcon::Warning),
              kAnswerOk);
    EXPECT_TRUE(script.m_ran);
    EXPECT_FALSE(script.m_rescued);
}

// The frame's filter widens every dialog to its whole caption, message
// boxes (which size themselves as they are shown) and dialogs of a fixed
// width included: no bar shows "Confir...ation" or "Enter ...stance".
TEST(MessageBoxes, DialogsAreWideEnoughForTheirCaptions) {
    DialogTitleFit fit;
    // Installed on the application, the filter sees the events of every widget, so it has to be in
    // place before the first box is shown.
    qApp->installEventFilter(&fit);
    QtMessageService service;
    int width = 0, needed = 0;
    BoxScript script([&](QMessageBox& box) {
        QApplication::processEvents();
        width = box.width();
        needed = DialogTitleFit::TitleWidth(box);
        ButtonOf(box, QMessageBox::Ok)->click();
    });
    service.MessageBox("Done !", "Input Cal Vol For Main Sheet", MsgButtons::Ok, MsgIcon::None);
    EXPECT_TRUE(script.m_ran);
    // Both numbers start at 0, so without this check the width comparison would pass even if the
    // script had never measured anything.
    EXPECT_GT(needed, 0);
    EXPECT_GE(width, needed);

    for (bool fixed : {false, true}) {
        QDialog dialog;
        dialog.setWindowTitle(QStringLiteral("Area Label Unit"));
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(new QPushButton(QStringLiteral("OK")));
        // A fixed width sets minimum and maximum alike to 60, so a plain resize could not widen
        // this dialog; the limits themselves have to give way.
        if (fixed) dialog.setFixedWidth(60);
        dialog.show();
        QApplication::processEvents();
        EXPECT_GE(dialog.width(), DialogTitleFit::TitleWidth(dialog)) << fixed;
    }
    // A dialog wide enough already keeps its width.
    QDialog wide;
    wide.setWindowTitle(QStringLiteral("Level"));
    wide.resize(700, 200);
    wide.show();
    QApplication::processEvents();
    EXPECT_EQ(wide.width(), 700);
    // The expectations above do not leave the function when they fail, so this line is reached and
    // later tests run without the filter.
    qApp->removeEventFilter(&fit);
}

TEST(MessageBoxes, CaptionTextAndIconAsGiven) {
    // Declared before the service that holds its address, so it is destroyed after it.
    QMainWindow owner;
    owner.show();
    QtMessageService service(&owner);
    struct Case {
        std::string text;
        std::string caption;
        MsgIcon icon;
        QString wantText;
        QString wantTitle;
        QMessageBox::Icon wantIcon;
    };
    // The second case passes the single byte 0xB0 and expects U+00B0, so the text must be decoded
    // from the code page; read as UTF-8, that lone byte would be invalid.
    const Case cases[] = {
        {"Quillmap Font File Not Found !", "Warning", MsgIcon::Warning,
         QStringLiteral("Quillmap Font File Not Found !"), QStringLiteral("Warning"),
         QMessageBox::Warning},
        // No caption: the application title.
        {"Angle 45\xB0 <b>", "", MsgIcon::None, QString::fromUtf8("Angle 45\u00B0 <b>"),
         QString::fromLatin1(kApplicationTitle), QMessageBox::NoIcon},
        {"Failed", "Error", MsgIcon::Error, QStringLiteral("Failed"), QStringLiteral("Error"),
         QMessageBox::Critical},
        {"Done", "Info", MsgIcon::Information, QStringLiteral("Done"), QStringLiteral("Info"),
         QMessageBox::Information},
    };
    for (const Case& c : cases) {
        QString text, title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QWidget* parent = nullptr;
        // Starts as AutoText, a value the test rejects, so PlainText can only have come from the
        // box.
        Qt::TextFormat format = Qt::AutoText;
        BoxScript script([&](QMessageBox& box) {
            text = box.text();
            title = box.windowTitle();
            icon = box.icon();
            parent = box.parentWidget();
            format = box.textFormat();
            box.buttons().first()->click();
        });
        service.MessageBox(c.text, c.caption, MsgButtons::Ok, c.icon);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(text, c.wantText);
        EXPECT_EQ(title, c.wantTitle);
        EXPECT_EQ(icon, c.wantIcon);
        EXPECT_EQ(parent, &owner);
        EXPECT_EQ(format, Qt::PlainText);  // "<b>" is shown, not obeyed
    }
}

TEST(MessageBoxes, OkCancelAnswersCancelOnEscape) {
    QtMessageService service;
    BoxScript script([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
    EXPECT_EQ(service.MessageBox("Go on ?", "Note", MsgButtons::OkCancel, MsgIcon::None),
              kAnswerCancel);
}

// A list of two hundred signed files: the text scrolls within the screen
// and the OK button stays on it; a short text is shown as it always was.
TEST(MessageBoxes, ALongTextScrollsAndKeepsItsButtonsOnTheScreen) {
    QtMessageService service;
    std::string longText;
    // Gives lines ending in lot1.pdf to lot200.pdf; with the closing sentence that makes 201
    // lines.
    for (int i = 1; i <= 200; ++i) longText += "/home/juru/pelan/lot" + std::to_string(i) + ".pdf\n";
    longText += "Signed Successfully !";
    for (const bool isLong : {true, false}) {
        bool scrolls = false;
        bool fits = false;
        bool buttonShown = false;
        BoxScript script([&](QMessageBox& box) {
            QApplication::processEvents();
            const QRect screen = box.screen()->availableGeometry();
            // The scrolling part is found by its object name, at any depth in the box; renaming it
            // in the service breaks this test.
            scrolls = box.findChild<QWidget*>(QStringLiteral("messageScroll")) != nullptr;
            // The frame geometry includes the title bar, and the available geometry leaves out
            // space the desktop reserves, such as a task bar.
            fits = box.frameGeometry().height() <= screen.height();
            QAbstractButton* ok = box.button(QMessageBox::Ok);
            // The button's corner is mapped to global coordinates to compare with the screen.
            // QRect's bottom is top plus height minus one, so a button at 1000 with height 30 ends
            // at 1029; one pixel of overshoot is allowed.
            buttonShown = ok && ok->isVisible() &&
                          QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size()).bottom() <= screen.bottom() + 1 &&
                          box.height() < screen.height();
            ok->click();
        });
        EXPECT_EQ(service.MessageBox(isLong ? longText : "Signed Successfully !", "Confirmation", MsgButtons::Ok,
                                     MsgIcon::Information),
                  kAnswerOk);
        SCOPED_TRACE(isLong ? "long" : "short");
        EXPECT_TRUE(script.m_ran);
        EXPECT_FALSE(script.m_rescued);
        // Checked both ways: the long text must have the scroll area and the short one must not.
        EXPECT_EQ(scrolls, isLong);
        EXPECT_TRUE(fits);
        EXPECT_TRUE(buttonShown);
    }
}

}  // namespace
