// The signing dialogs as a user meets them: the certificate group's enable
// rules and "&Next"'s checks, "Browse" into a disabled box, the several
// files dialog's list, "Signing Confirmation" without "Confirm", the
// viewing buttons, the store's password prompt and the several-files file
// dialog, with pictures of the dialogs.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <string>
#include <vector>

#include "certsrc/src/ui/SignDialogs.h"
#include "gui/menu_shots.h"
#include "model/Workspace.h"
#include "platform/Fakes.h"
#include "platform/FileDialog.h"
#include "platform/Launcher.h"
#include "platform/qt/QtFileDialog.h"
#include "platform/qt/TextGuard.h"
#include "support/TempPaths.h"

namespace {

using Texts = std::vector<std::string>;

// The fixture registers its own workspace and launcher for the whole process and records what the
// dialogs ask for. The tests click and type in the real widgets, then read the records: message
// texts from m_messages, file requests from m_files, started programs from m_launcher. The two
// fakes are not registered by hand anywhere here, so creating them has to be enough.
class SignDialogsTest : public ::testing::Test {
protected:
    // The members are already built when this body runs, so the registered pointers refer to live
    // objects.
    SignDialogsTest() {
        SetWorkspace(&m_workspace);
        SetLauncher(&m_launcher);
        // The two roles get different names so that a test can tell from a recorded call's program
        // which one a button chose.
        m_launcher.SetRoleProgram(LaunchRole::TextEditor, "editor");
        m_launcher.SetRoleProgram(LaunchRole::ImageViewer, "viewer");
    }
    // This body runs before the members are destroyed, so both registrations end while their
    // objects still exist. Without it the next test would start with pointers to a dead workspace
    // and launcher.
    ~SignDialogsTest() override {
        SetLauncher(nullptr);
        SetWorkspace(nullptr);
    }
    // Shown and laid out, so that clicks land on the buttons.
    static void Show(QDialog& dialog) {
        // show() returns at once, where exec() would wait in its own event loop, so the test can
        // go on clicking from plain code.
        dialog.show();
        QApplication::processEvents();
    }
    // A radio button takes clicks on its circle and label only.
    static void Pick(QRadioButton* radio) {
        // The point is 6 pixels from the left edge at half height: a button 20 high is clicked at
        // (6, 10). mouseClick's default is the centre of the widget, which can lie right of the
        // label when the layout stretches the button.
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
    }
    // Clearing first makes the typed text the whole content of the box. Key events are used
    // instead of setText so that the length limit, the event filters and the edit signals act as
    // they do for a user.
    static void Type(QLineEdit* edit, const char* text) {
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, QString::fromLatin1(text));
    }
    // Taking the texts also empties the log, so each check sees just the messages since the last
    // call.
    Texts TakeMessages() {
        Texts texts = m_messages.Texts();
        m_messages.m_calls.clear();
        return texts;
    }
    // Enabled states of Token, File, the path, the PIN and the password.
    static std::vector<bool> Enabled(SignCertificateGroup& group) {
        // The order is fixed, because the tests compare against five plain values: {true, true,
        // false, true, true} means that the path alone is disabled.
        return {group.Token()->isEnabled(), group.File()->isEnabled(), group.Path()->isEnabled(),
                group.UserPin()->isEnabled(), group.Password()->isEnabled()};
    }

    // Members are built in this order and destroyed in reverse, so the temporary paths are there
    // before the workspace and outlive it.
    ScopedTempPaths m_paths;
    Workspace m_workspace;
    RecordingLauncher m_launcher;
    FakeMessageService m_messages;
    FakeFileDialogService m_files;
};

TEST_F(SignDialogsTest, TheCertificateGroupEnablesWhatTheChoiceNeeds) {
    CSignDlg dialog("/j/A1/12345.tif");
    Show(dialog);
    SignCertificateGroup& group = dialog.Certificate();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Digital Signing Dialog"));
    EXPECT_EQ(dialog.FileBox()->text(), QStringLiteral("/j/A1/12345.tif"));
    EXPECT_TRUE(dialog.FileBox()->isReadOnly());
    EXPECT_TRUE(group.Store()->isChecked());
    // The store is the starting choice and needs none of the five controls.
    EXPECT_EQ(Enabled(group), (std::vector<bool>{false, false, false, false, false}));
    EXPECT_EQ(group.Password()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(group.UserPin()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(group.UserPin()->maxLength(), 8);
    // The .p12's password is not cut at 8 characters.
    EXPECT_GT(group.Password()->maxLength(), 1000);

    // "p12" selects "File", whose path box then takes a path typed in it.
    Pick(group.P12());
    // Only "p12" was clicked, so the dialog itself has to set "File". Store and p12 form one
    // choice, Token and File a second one that matters for p12.
    EXPECT_TRUE(group.File()->isChecked());
    EXPECT_EQ(Enabled(group), (std::vector<bool>{true, true, true, false, true}));
    Pick(group.File());
    EXPECT_EQ(Enabled(group), (std::vector<bool>{true, true, true, false, true}));
    // "Token" swaps the path for the PIN and leaves the password enabled.
    Pick(group.Token());
    EXPECT_EQ(Enabled(group), (std::vector<bool>{true, true, false, true, true}));
    // "p12" again selects "File" over "Token".
    Pick(group.P12());
    EXPECT_TRUE(group.File()->isChecked());
    EXPECT_FALSE(group.UserPin()->isEnabled());
    Pick(group.Store());
    // Going back to the store disables the five controls, whatever was chosen among them before.
    EXPECT_EQ(Enabled(group), (std::vector<bool>{false, false, false, false, false}));
}

TEST_F(SignDialogsTest, NextChecksTheChoicesAndHandsThemOverOnce) {
    CSignDlg dialog("/j/A1/12345.tif");
    Show(dialog);
    SignCertificateGroup& group = dialog.Certificate();

    // Token, then the store again: "Token" stays selected and its PIN is
    // still asked for.
    Pick(group.P12());
    // "p12" had to be picked first: "Token" is disabled while the store is chosen, and a disabled
    // button ignores the click.
    Pick(group.Token());
    Pick(group.Store());
    QTest::mouseClick(dialog.NextButton(), Qt::LeftButton);
    EXPECT_EQ(TakeMessages(), Texts{"Please enter user pin"});
    EXPECT_EQ(m_messages.m_calls.size(), 0u);
    // A failed check leaves the dialog open, so the user can correct the entry and press "&Next"
    // again.
    EXPECT_TRUE(dialog.isVisible());

    // "Browse" fills the path box while it is disabled.
    Pick(group.P12());
    Pick(group.Token());
    // The browse below proves something only if the box is really disabled at this point, hence an
    // assertion that stops the test.
    ASSERT_FALSE(group.Path()->isEnabled());
    // The fake answers the next file dialog with this path, so no real dialog opens.
    m_files.m_answers = {"/certs/me.p12"};
    QTest::mouseClick(group.Browse(), Qt::LeftButton);
    EXPECT_EQ(group.Path()->text(), QStringLiteral("/certs/me.p12"));
    ASSERT_EQ(m_files.m_requests.size(), 1u);
    EXPECT_EQ(m_files.m_requests[0].fileName, "*.p12");
    // In the filter text labels and patterns alternate between bars, and a double bar ends it.
    EXPECT_EQ(m_files.m_requests[0].filter, "Certificate Files ( *.p12) |*.p12| All Files (*.*) |*.* ||");
    EXPECT_EQ(m_files.m_requests[0].initialFolder, ThePaths().DataDir().string());

    // File without a path, then without a password.
    Pick(group.File());
    // The browse above left a path in the box, which has to go before the missing path can be
    // reported.
    group.Path()->clear();
    QTest::mouseClick(dialog.NextButton(), Qt::LeftButton);
    Type(group.Path(), "/certs/me.p12");
    QTest::mouseClick(dialog.NextButton(), Qt::LeftButton);
    // Two clicks gave two messages. At the first click the password was empty as well, but just
    // the path was named, so the checks stop at the first one that fails. The PIN is no longer
    // asked for with "File" selected.
    EXPECT_EQ(TakeMessages(), (Texts{"Please select the location for the p12 file !", "Please enter security password !"}));
    EXPECT_TRUE(dialog.isVisible());

    // A long password, and Enter presses "&Next".
    Type(group.Password(), "Pw-4711-kerangka-panjang");
    // The password typed here has 24 characters, three times the PIN's limit, and must arrive
    // uncut below.
    QTest::keyClick(group.Password(), Qt::Key_Return);
    EXPECT_EQ(TakeMessages(), Texts{});
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Taking the choices moves the password out of the dialog: the box is empty afterwards, as the
    // last check shows. A caller therefore has to keep what the first call returns.
    SignChoices choices = dialog.TakeChoices();
    EXPECT_EQ(choices.source, kSignSourceP12);
    EXPECT_EQ(choices.origin, kSignOriginFile);
    EXPECT_EQ(choices.certificatePath, "/certs/me.p12");
    EXPECT_EQ(choices.password.view(), "Pw-4711-kerangka-panjang");
    EXPECT_TRUE(group.Password()->text().isEmpty());
}

// A secret is no job text: with the application's text guard on, the
// password and PIN boxes take every letter ("ŁódźΩ", which Windows-1252
// lacks) and hand the secret on as UTF-8; a plain box still refuses it.
TEST_F(SignDialogsTest, SecretBoxesTakeEveryLetterAndHandItOnAsUtf8) {
    // The guard is declared before the dialogs and so outlives them. Qt drops an event filter when
    // the filter object is destroyed, so the application is not left with it after the test.
    UnstorableTextGuard guard;
    qApp->installEventFilter(&guard);
    // The literal is split before "d" because d is a hex digit: written in one piece, the escape
    // \xB3 would swallow it. The five letters take nine bytes.
    const std::string utf8 = "\xC5\x81\xC3\xB3" "d\xC5\xBA\xCE\xA9";
    const QString letters = QString::fromStdString(utf8);
    // The letters are sent as the text of key events with an unknown key, because keyClicks goes
    // through Latin-1 characters, which Ł, ź and Ω are not. One event per letter also lets the
    // guard judge each letter alone.
    auto typeLetters = [&letters](QLineEdit* box) {
        box->setFocus();
        for (const QChar letter : letters)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(letter), Qt::NoModifier);
    };
    CSignDlg dialog("/j/A1/12345.tif");
    Show(dialog);
    SignCertificateGroup& group = dialog.Certificate();
    Pick(group.P12());
    // With p12 and "Token" the PIN and the password are both enabled, so one dialog covers the two
    // boxes.
    Pick(group.Token());
    typeLetters(group.UserPin());
    typeLetters(group.Password());
    // The limit counts characters, not bytes: five letters fit into 8 although their UTF-8 form
    // has nine bytes, and the whole PIN comes out below.
    EXPECT_EQ(group.UserPin()->text(), letters.left(8));
    EXPECT_EQ(group.Password()->text(), letters);
    QTest::mouseClick(dialog.NextButton(), Qt::LeftButton);
    EXPECT_EQ(TakeMessages(), Texts{});
    SignChoices choices = dialog.TakeChoices();
    EXPECT_EQ(choices.password.view(), utf8);
    EXPECT_EQ(choices.userPin.view(), utf8);

    // A default request will do, since the prompt's texts play no part here.
    PasswordRequest request;
    CStorePasswordDlg store(request);
    Show(store);
    typeLetters(store.PasswordBox());
    EXPECT_EQ(store.TakePassword().view(), utf8);
    EXPECT_EQ(TakeMessages(), Texts{});

    // The counterpart: an ordinary box under the same guard. Of the five letters ó and d are in
    // Windows-1252 and stay, while Ł, ź and Ω are refused with one message each, which makes the
    // three counted below.
    QLineEdit plain;
    plain.show();
    typeLetters(&plain);
    EXPECT_EQ(plain.text(), QString::fromUtf8("\xC3\xB3" "d"));
    EXPECT_EQ(TakeMessages().size(), 3u);
}

TEST_F(SignDialogsTest, TheViewButtonsStartTheirViewers) {
    CSignDlg tif("/j/A1/12345.tif");
    Show(tif);
    // The file's extension decides the program: the .tif goes to the image viewer, the .vlx in the
    // next dialog to the text editor.
    QTest::mouseClick(tif.ViewButton(), Qt::LeftButton);
    CSignDlg job("/j/A1/A1.vlx");
    Show(job);
    QTest::mouseClick(job.ViewButton(), Qt::LeftButton);
    // The confirmation of several files passes its whole text.
    CConfirmDlg confirm("/j/a.tif\r\n/j/b.vlx");
    Show(confirm);
    QTest::mouseClick(confirm.ViewButton(), Qt::LeftButton);
    // An assertion, because the checks below index the three calls in the order of the clicks.
    ASSERT_EQ(m_launcher.m_calls.size(), 3u);
    EXPECT_EQ(m_launcher.m_calls[0].program, "viewer");
    EXPECT_TRUE(m_launcher.m_calls[0].wait);
    EXPECT_EQ(m_launcher.m_calls[1].program, "editor");
    EXPECT_EQ(m_launcher.m_calls[1].args, Texts{"/j/A1/A1.vlx"});
    EXPECT_EQ(m_launcher.m_calls[2].program, "viewer");
    // The two paths arrive as a single argument with the line break inside, not as two arguments.
    EXPECT_EQ(m_launcher.m_calls[2].args, Texts{"/j/a.tif\r\n/j/b.vlx"});
}

TEST_F(SignDialogsTest, SigningConfirmationWantsConfirmTicked) {
    CConfirmDlg dialog("/j/A1/12345.tif");
    // The width is fixed and the height follows the layout, which gives the picture below its
    // size.
    dialog.resize(520, dialog.sizeHint().height());
    Show(dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Signing Confirmation"));
    EXPECT_EQ(dialog.TextBox()->toPlainText(), QStringLiteral("/j/A1/12345.tif"));
    EXPECT_TRUE(dialog.TextBox()->isReadOnly());
    // The button has to start unticked, or the first click on Sign would already accept the
    // dialog.
    EXPECT_FALSE(dialog.ConfirmButton()->isChecked());
    SaveShotAs(dialog.grab(), "sign_confirmation_dialog.png");
    QTest::mouseClick(dialog.SignButton(), Qt::LeftButton);
    EXPECT_EQ(TakeMessages(), Texts{"Please tick the confirm box before you proceed !"});
    EXPECT_TRUE(dialog.isVisible());
    // The button is a radio button too, so it needs the click near its left edge.
    Pick(dialog.ConfirmButton());
    QTest::mouseClick(dialog.SignButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(TakeMessages(), Texts{});
}

TEST_F(SignDialogsTest, TheSeveralFilesDialogKeepsASortedList) {
    CSignFilesDlg dialog;
    Show(dialog);
    // Next with no file.
    QTest::mouseClick(dialog.NextButton(), Qt::LeftButton);
    // The store is still chosen, so the missing file is the one thing to report.
    EXPECT_EQ(TakeMessages(), Texts{kNoFileSelectedText});
    EXPECT_EQ(m_messages.m_calls.size(), 0u);

    // One list for each of the two browses below. The second browse must add to the first one's
    // files, not replace them, which gives three rows.
    m_files.m_multiAnswers = {Texts{"/j/b.tif", "/j/a.pdf"}, Texts{"/j/c.vlx"}};
    QTest::mouseClick(dialog.BrowseFilesButton(), Qt::LeftButton);
    QTest::mouseClick(dialog.BrowseFilesButton(), Qt::LeftButton);
    ASSERT_EQ(m_files.m_requests.size(), 2u);
    EXPECT_TRUE(m_files.m_multiRequests[0]);
    EXPECT_EQ(m_files.m_requests[0].fileName, "*.*");
    EXPECT_EQ(m_files.m_requests[0].filter,
              "PDF File (*.PDF)|*.pdf|TIFF Files (*.TIF)|*.tif|VLXWIN32 Files (*.VLX)|*.vlx|All Files (*.*)|*.*||");
    ASSERT_EQ(dialog.FileList()->count(), 3);
    // "/j/a.pdf" was chosen after "/j/b.tif" but stands first, so the list orders its entries
    // itself.
    EXPECT_EQ(dialog.FileList()->item(0)->text(), QStringLiteral("/j/a.pdf"));

    // View with nothing selected shows nothing; a selected entry is shown.
    QTest::mouseClick(dialog.ViewButton(), Qt::LeftButton);
    EXPECT_TRUE(m_launcher.m_calls.empty());
    // Row 2 is "/j/c.vlx" in the sorted list, so the editor is expected.
    dialog.FileList()->setCurrentRow(2);
    QTest::mouseClick(dialog.ViewButton(), Qt::LeftButton);
    ASSERT_EQ(m_launcher.m_calls.size(), 1u);
    EXPECT_EQ(m_launcher.m_calls[0].program, "editor");
    EXPECT_EQ(m_launcher.m_calls[0].args, Texts{"/j/c.vlx"});

    // The certificate's browse button has its own name and filter.
    m_files.m_answers = {"/certs/me.p12"};
    QTest::mouseClick(dialog.Certificate().Browse(), Qt::LeftButton);
    // The files' two browses were recorded before, so the certificate's request is the last one.
    EXPECT_EQ(m_files.m_requests.back().fileName, "*.*");
    EXPECT_EQ(m_files.m_requests.back().filter, "Certificate Files ( *.p12) | All Files (*.*) |*.* ||");
    dialog.resize(560, dialog.sizeHint().height());
    SaveShotAs(dialog.grab(), "sign_files_dialog.png");

    // The files' dialog names the empty password its own way.
    Pick(dialog.Certificate().P12());
    // The path is already there from the browse above, so the empty password is the first thing
    // missing.
    QTest::mouseClick(dialog.NextButton(), Qt::LeftButton);
    EXPECT_EQ(TakeMessages(), Texts{"Please enter password"});
    Type(dialog.Certificate().Password(), "pw");
    QTest::mouseClick(dialog.NextButton(), Qt::LeftButton);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    const SignFilesAnswer answer = dialog.TakeAnswer();
    // The files come in the order of the list, not in the order they were chosen.
    EXPECT_EQ(answer.files, (Texts{"/j/a.pdf", "/j/b.tif", "/j/c.vlx"}));
    EXPECT_EQ(answer.choices.certificatePath, "/certs/me.p12");
    EXPECT_EQ(answer.choices.password.view(), "pw");

    // Clear empties the list.
    CSignFilesDlg again;
    // A second dialog is used because the first one has been accepted and its answer taken.
    Show(again);
    m_files.m_multiAnswers = {Texts{"/j/x.tif"}};
    QTest::mouseClick(again.BrowseFilesButton(), Qt::LeftButton);
    QTest::mouseClick(again.ClearButton(), Qt::LeftButton);
    EXPECT_EQ(again.FileList()->count(), 0);
}

// A path typed in the box beside Browse is taken as a browsed one is.
TEST_F(SignDialogsTest, TheSeveralFilesDialogTakesAPathTypedBesideBrowse) {
    CSignFilesDlg dialog;
    Show(dialog);
    // One file is needed, or "&Next" would stop at the missing file before it looks at the
    // certificate.
    m_files.m_multiAnswers = {Texts{"/j/a.pdf"}};
    QTest::mouseClick(dialog.BrowseFilesButton(), Qt::LeftButton);
    Pick(dialog.Certificate().P12());
    // Keys typed into a disabled box would be lost, so the test stops here if "p12" did not enable
    // the path.
    ASSERT_TRUE(dialog.Certificate().Path()->isEnabled());
    Type(dialog.Certificate().Path(), "/certs/typed.p12");
    Type(dialog.Certificate().Password(), "pw");
    QTest::mouseClick(dialog.NextButton(), Qt::LeftButton);
    EXPECT_EQ(TakeMessages(), Texts{});
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    const SignFilesAnswer answer = dialog.TakeAnswer();
    EXPECT_EQ(answer.choices.certificatePath, "/certs/typed.p12");
    EXPECT_EQ(answer.choices.source, kSignSourceP12);
    EXPECT_EQ(answer.choices.origin, kSignOriginFile);
    // A second request would mean that "&Next" had opened a file dialog despite the typed path.
    EXPECT_TRUE(m_files.m_requests.size() == 1u);  // the files' browse only
}

// A path typed in the box stays when Browse is then cancelled, and is
// taken as typed by either dialog.
TEST_F(SignDialogsTest, ATypedPathOutlivesACancelledBrowse) {
    // The relative path must come back exactly as typed, not turned into an absolute one.
    for (const char* typed : {"/certs/typed.p12", "certs/relative.p12"}) {
        SCOPED_TRACE(typed);
        CSignDlg one("/j/a.tif");
        Show(one);
        CSignFilesDlg several;
        Show(several);
        m_files.m_multiAnswers = {Texts{"/j/a.pdf"}};
        QTest::mouseClick(several.BrowseFilesButton(), Qt::LeftButton);
        for (SignCertificateGroup* group : {&one.Certificate(), &several.Certificate()}) {
            Pick(group->P12());
            Type(group->Path(), typed);
            // std::nullopt stands for a cancelled file dialog. It is set again for each group,
            // since each one browses once.
            m_files.m_answers = {std::nullopt};
            QTest::mouseClick(group->Browse(), Qt::LeftButton);
            EXPECT_EQ(group->Path()->text(), QString::fromLatin1(typed));
            Type(group->Password(), "pw");
        }
        QTest::mouseClick(one.NextButton(), Qt::LeftButton);
        // Both dialogs are open side by side, so the empty message log below speaks for the two of
        // them.
        QTest::mouseClick(several.NextButton(), Qt::LeftButton);
        EXPECT_EQ(TakeMessages(), Texts{});
        ASSERT_EQ(one.result(), QDialog::Accepted);
        ASSERT_EQ(several.result(), QDialog::Accepted);
        EXPECT_EQ(one.TakeChoices().certificatePath, typed);
        EXPECT_EQ(several.TakeAnswer().choices.certificatePath, typed);
    }
}

TEST_F(SignDialogsTest, PictureOfTheOneFileDialogAndTheStorePrompt) {
    CSignDlg dialog("/home/juru/vlxdata/A1/12345.tif");
    dialog.resize(560, dialog.sizeHint().height());
    Show(dialog);
    Pick(dialog.Certificate().P12());
    Type(dialog.Certificate().Path(), "/home/juru/certs/ahmad.p12");
    Type(dialog.Certificate().Password(), "secret");
    // Lets pending layout and paint events finish before the picture is taken.
    QApplication::processEvents();
    SaveShotAs(dialog.grab(), "sign_dialog.png");

    // The braces fill the request with the title first and the prompt text second; the title is
    // checked as the window title.
    CStorePasswordDlg prompt({"Certificate Password", "Enter the password of the installed certificate:"});
    EXPECT_EQ(prompt.windowTitle(), QStringLiteral("Certificate Password"));
    EXPECT_EQ(prompt.PasswordBox()->echoMode(), QLineEdit::Password);
    Type(prompt.PasswordBox(), "Pw-4711-kerangka");
    // The password is taken without pressing a button, and taking it empties the box.
    const SecretText password = prompt.TakePassword();
    EXPECT_EQ(password.view(), "Pw-4711-kerangka");
    EXPECT_TRUE(prompt.PasswordBox()->text().isEmpty());
}

// A plain TEST, since the form is built straight from a request and needs neither workspace nor
// fakes.
TEST(SignFilesDialogForm, TheQtFormChoosesSeveralExistingFiles) {
    FileOpenRequest request;
    request.fileName = "*.*";
    request.filter = "PDF File (*.PDF)|*.pdf|All Files (*.*)|*.*||";
    std::unique_ptr<QFileDialog> dialog = MakeOpenFilesDialog(request);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
    // The request has two pairs of label and pattern but the form has three name filters, so they
    // do not match one to one.
    EXPECT_EQ(dialog->nameFilters().size(), 3);
}

}  // namespace
