// The verify dialogs and Pack And Go as a user meets them: "Verify Dialog"
// filled from a verified signature, its certificate and file shown;
// "Verify Multiple Files" with one verified and one refused entry; "Pack
// And Go" packing its list; with pictures of the three.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "certsrc/TestPki.h"
#include "certsrc/src/CertificateStore.h"
#include "certsrc/src/FileSigner.h"
#include "certsrc/src/SignedPack.h"
#include "certsrc/src/TokenOperations.h"
#include "certsrc/src/VerifyForms.h"
#include "certsrc/src/ui/VerifyDialogs.h"
#include "gui/menu_shots.h"
#include "model/Workspace.h"
#include "platform/Fakes.h"
#include "platform/FileDialog.h"
#include "platform/Launcher.h"
#include "support/TempPaths.h"

namespace fs = std::filesystem;

namespace {

using Texts = std::vector<std::string>;

// Fixture that gives each test a workspace, a launcher that records calls instead of starting
// programs, and a certificate store that trusts the test CA. A test signs its files through
// Signed, puts the dialog up with Show, queues answers in the fakes and clicks the real buttons.
// Results are read back from the numbered boxes, the form and the calls the fakes recorded.
class VerifyDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_PKI();
        SetWorkspace(&m_workspace);
        SetLauncher(&m_launcher);
        m_launcher.SetRoleProgram(LaunchRole::TextEditor, "editor");
        m_launcher.SetRoleProgram(LaunchRole::PdfReader, "pdf-reader");
        // A fatal failure here ends SetUp, and gtest then skips the test body but still runs
        // TearDown.
        ASSERT_TRUE(certstore::Ensure());
        // The CA certificate and its revocation list go in before a test signs or verifies; the
        // first test expects "Trusted" and "Success" with this store. copy_file throws when the
        // target exists, so the store folders must start without these two names.
        fs::copy_file(TestPki::Get().File("ca.pem"), certstore::TrustedFolder() / "ca.pem");
        fs::copy_file(TestPki::Get().File("ca.crl"), certstore::CrlFolder() / "ca.crl");
        m_work = ThePaths().DataDir() / "work";
        fs::create_directories(m_work);
    }
    // Runs before the fixture's members are destroyed, so the global pointers are cleared while
    // the launcher and the workspace still exist.
    void TearDown() override {
        SetLauncher(nullptr);
        SetWorkspace(nullptr);
    }
    // show() returns at once, unlike exec(), so the test keeps control. The pending events are
    // handled here so that the dialog is laid out before it is clicked or grabbed.
    static void Show(QDialog& dialog) {
        dialog.show();
        QApplication::processEvents();
    }
    // Looks a box up by object name, so 3273 finds "edit3273". A missing box gives "<no box>" and
    // not an empty text, so it cannot pass for a box that was emptied.
    static QString BoxText(QDialog& dialog, int id) {
        auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("edit%1").arg(id));
        return box ? box->text() : QStringLiteral("<no box>");
    }
    // Gives null when the dialog has no such button. The tests pass the result straight on to a
    // click, so the id must exist.
    static QPushButton* Button(QDialog& dialog, int id) {
        return dialog.findChild<QPushButton*>(QStringLiteral("button%1").arg(id));
    }
    // `name` signed detached with signer.p12: "<name>.p7s".
    fs::path Signed(const std::string& name, const std::string& bytes) {
        // The content file stays beside its signature, as the signature is detached: "c.vlx" gives
        // work/c.vlx and work/c.vlx.p7s. Tests that want a mismatch rewrite the content
        // afterwards.
        const fs::path file = m_work / name;
        WriteBytes(file, bytes);
        std::unique_ptr<FileSigner> signer = FileSigner::Create();
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void. The
        // && keeps a null signer from being used.
        EXPECT_TRUE(signer && signer->SignFiles({file.string()},
                                                CertificateSource::P12File(TestPki::Get().File("signer.p12").string(),
                                                                           kP12Password)));
        return file.string() + ".p7s";
    }
    // Reading also clears the record, so each check sees just the messages told since the one
    // before.
    Texts TakeMessages() {
        Texts texts = m_messages.Texts();
        m_messages.m_calls.clear();
        return texts;
    }

    // Declared first, so it is built before the other members and destroyed after them; SetUp
    // needs ThePaths() to point at the temporary folders.
    ScopedTempPaths m_paths;
    Workspace m_workspace;
    RecordingLauncher m_launcher;
    // SetUp does not install these three fakes; the tests count on them being in place once they
    // are built.
    FakeMessageService m_messages;
    FakeFileDialogService m_files;
    FakeTokenDialogService m_certificates;
    fs::path m_work;
};

TEST_F(VerifyDialogsTest, TheVerifyDialogShowsTheSignerAndItsCertificate) {
    const fs::path signature = Signed("c.vlx", "job bytes");
    CVerifyDlg dialog;
    Show(dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Verify Dialog"));
    // The name is the PdfReader program given in SetUp. The box is disabled while no PDF is named;
    // the typed path test shows it enabled.
    EXPECT_EQ(dialog.ViewerBox()->text(), QStringLiteral("pdf-reader"));
    EXPECT_FALSE(dialog.ViewerBox()->isEnabled());
    // View File with no file shows nothing.
    QTest::mouseClick(Button(dialog, 3065), Qt::LeftButton);
    EXPECT_TRUE(m_launcher.m_calls.empty());

    // The answer is queued before the click, because the click asks for a file and gets its answer
    // before it returns.
    m_files.m_answers = {signature.string()};
    QTest::mouseClick(Button(dialog, 3116), Qt::LeftButton);
    EXPECT_EQ(dialog.FileBox()->text(), QString::fromStdString(signature.string()));
    QTest::mouseClick(dialog.VerifyButton(), Qt::LeftButton);
    // Success is told in the boxes alone; a message box at this point would be a failure.
    EXPECT_EQ(TakeMessages(), Texts{});
    EXPECT_EQ(dialog.Form().m_valid, 1);
    EXPECT_EQ(BoxText(dialog, 3273), QStringLiteral("File Verified Successfully !!"));
    // The signer values come from the certificate in signer.p12, so a new test certificate means
    // new texts here.
    EXPECT_EQ(BoxText(dialog, 3276), QStringLiteral("MY"));
    EXPECT_EQ(BoxText(dialog, 3275), QStringLiteral("Juru Ukur Bersekutu"));
    EXPECT_EQ(BoxText(dialog, 3269), QStringLiteral("Ahmad Surveyor"));
    EXPECT_EQ(BoxText(dialog, 3274), QStringLiteral("ahmad@example.my"));
    EXPECT_FALSE(BoxText(dialog, 3270).isEmpty());
    EXPECT_EQ(BoxText(dialog, 3271), QStringLiteral("Trusted"));
    EXPECT_EQ(BoxText(dialog, 3272), QStringLiteral("Success"));
    SaveShotAs(dialog.grab(), "verify_dialog.png");

    // The certificate view is a fake that records its text. The name is searched for within it, as
    // the text may hold more than the name.
    QTest::mouseClick(Button(dialog, 3277), Qt::LeftButton);
    ASSERT_EQ(m_certificates.m_certificates.size(), 1u);
    EXPECT_NE(m_certificates.m_certificates[0].find("Ahmad Surveyor"), std::string::npos);
    // The signature's viewer shows its content file.
    QTest::mouseClick(Button(dialog, 3065), Qt::LeftButton);
    // One call in all, which also shows that the earlier click without a file started nothing.
    // ASSERT guards the index below.
    ASSERT_EQ(m_launcher.m_calls.size(), 1u);
    // The viewer follows the content's type: c.vlx goes to the text editor, and the argument is
    // c.vlx itself, not c.vlx.p7s.
    EXPECT_EQ(m_launcher.m_calls[0].program, "editor");
    EXPECT_EQ(m_launcher.m_calls[0].args, Texts{(m_work / "c.vlx").string()});
    // Nothing was written beside the signed file.
    EXPECT_FALSE(fs::exists(m_work / "c.vlx.p12"));
    // Both ways of forming a name are checked: ".p12" added to "c.vlx" and ".p12" in place of
    // ".vlx".
    EXPECT_FALSE(fs::exists(m_work / "c.p12"));
}

// The file box takes a typed path, which Verify then verifies; with no
// file chosen or typed it says so rather than naming no file.
TEST_F(VerifyDialogsTest, TheFileBoxTakesATypedPath) {
    const fs::path signature = Signed("typed.vlx", "job bytes");
    CVerifyDlg dialog;
    Show(dialog);
    QTest::mouseClick(dialog.VerifyButton(), Qt::LeftButton);
    EXPECT_EQ(TakeMessages(), Texts{kNoFileChosenText});
    EXPECT_EQ(BoxText(dialog, 3273), QString::fromLatin1(kNoFileChosenText));

    EXPECT_FALSE(dialog.FileBox()->isReadOnly());
    dialog.FileBox()->setFocus();
    // Real key events, so the dialog reacts as it does to a user; setText would not emit
    // textEdited.
    QTest::keyClicks(dialog.FileBox(), QString::fromStdString(signature.string()));
    QTest::mouseClick(dialog.VerifyButton(), Qt::LeftButton);
    EXPECT_EQ(TakeMessages(), Texts{});
    EXPECT_EQ(dialog.Form().m_file, signature.string());
    EXPECT_EQ(BoxText(dialog, 3273), QStringLiteral("File Verified Successfully !!"));
    // A typed PDF enables the viewer path, as a chosen one does.
    dialog.FileBox()->clear();
    // The box is cleared first, or the keys would be added to the old path. The viewer is enabled
    // by the name alone, with no need for the file to exist.
    QTest::keyClicks(dialog.FileBox(), QStringLiteral("/nowhere/report.pdf"));
    EXPECT_TRUE(dialog.ViewerBox()->isEnabled());
}

// A failure is told over empty boxes: the earlier file's signer and
// "File Verified Successfully !!" are gone before its message shows.
TEST_F(VerifyDialogsTest, VerifyFileEmptiesTheEarlierResultBeforeAFailureIsTold) {
    const fs::path signature = Signed("lot.tif", "II*plan");
    CVerifyDlg dialog;
    Show(dialog);
    m_files.m_answers = {signature.string()};
    QTest::mouseClick(Button(dialog, 3116), Qt::LeftButton);
    QTest::mouseClick(dialog.VerifyButton(), Qt::LeftButton);
    // The boxes must be full at this point, or finding them empty later would prove nothing.
    ASSERT_EQ(BoxText(dialog, 3273), QStringLiteral("File Verified Successfully !!"));
    ASSERT_EQ(BoxText(dialog, 3269), QStringLiteral("Ahmad Surveyor"));

    // The file changed after signing: verified again in the same dialog.
    WriteBytes(m_work / "lot.tif", "II*plan, changed");
    // Looks at the dialog at the very moment a message is told, then hands the call to the base
    // fake to record and answer it. Being built after m_messages, it takes over as the current
    // message service.
    struct BoxesWhenTold : FakeMessageService {
        std::function<void()> seen;
        int MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                       MsgIcon icon) override {
            // `seen` must be set before a message comes, since calling an empty std::function
            // throws.
            seen();
            return FakeMessageService::MessageBox(text, caption, buttons, icon);
        }
    } told;
    std::vector<QStringList> shown;
    told.seen = [&] {
        QStringList boxes;
        // The same eight boxes that the first test finds filled.
        for (const int id : {3273, 3270, 3272, 3271, 3276, 3275, 3269, 3274}) boxes << BoxText(dialog, id);
        shown.push_back(boxes);
    };
    QTest::mouseClick(dialog.VerifyButton(), Qt::LeftButton);
    // `told` is a local and dies before the fixture's members, so the service must point back at
    // m_messages.
    SetMessageService(&m_messages);
    EXPECT_EQ(told.Texts(), Texts{"The signature does not match the file."});
    ASSERT_EQ(shown.size(), 1u);
    for (const QString& box : shown[0]) EXPECT_TRUE(box.isEmpty()) << box.toStdString();
    EXPECT_EQ(dialog.Form().m_valid, 0);
    // The failure text reaches the result box after the message was told: at that moment the box
    // was still empty.
    EXPECT_EQ(BoxText(dialog, 3273), QStringLiteral("The signature does not match the file."));
    EXPECT_TRUE(BoxText(dialog, 3269).isEmpty());
}

TEST_F(VerifyDialogsTest, VerifyMultipleFilesListsEachOutcome) {
    const fs::path good = Signed("good.tif", "II*good plan");
    const fs::path bad = Signed("bad.tif", "II*bad plan");
    // Rewritten after signing, so bad.tif no longer matches its signature while good.tif still
    // does.
    WriteBytes(m_work / "bad.tif", "II*bad plan, changed");
    CVerifyFilesDlg dialog;
    Show(dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Verify Multiple Files"));
    EXPECT_TRUE(dialog.ViewerBox()->text().isEmpty());
    // One inner list for each time files are asked for; this single answer chooses two files at
    // once.
    m_files.m_multiAnswers = {Texts{good.string(), bad.string()}};
    QTest::mouseClick(Button(dialog, 3116), Qt::LeftButton);
    ASSERT_EQ(dialog.FileList()->count(), 2);
    QTest::mouseClick(dialog.VerifyButton(), Qt::LeftButton);
    EXPECT_EQ(TakeMessages(), Texts{"The signature does not match the file."});
    // Rows do not keep the order of choosing: good.tif was picked first, yet bad.tif is row 0. The
    // outcome follows the path after "-->".
    EXPECT_EQ(dialog.FileList()->item(0)->text(),
              QString::fromStdString(bad.string() + "-->The signature does not match the file."));
    EXPECT_EQ(dialog.FileList()->item(1)->text(), QString::fromStdString(good.string() + "-->Verified Successfully"));

    // A double click shows the entry's record.
    QListWidget* list = dialog.FileList();
    const QRect row = list->visualItemRect(list->item(1));
    // visualItemRect is in viewport coordinates, so the events go to the viewport. The plain click
    // comes first because Qt's item view takes a double click only on the item already pressed.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(BoxText(dialog, 3273), QStringLiteral("File Verified Successfully !!"));
    EXPECT_EQ(BoxText(dialog, 3269), QStringLiteral("Ahmad Surveyor"));
    dialog.resize(760, dialog.sizeHint().height());
    SaveShotAs(dialog.grab(), "verify_files_dialog.png");
    // Taken after the resize, which may have moved the rows.
    const QRect first = list->visualItemRect(list->item(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(BoxText(dialog, 3273), QStringLiteral("The signature does not match the file."));
    // The signer shown for the good entry must not stay beside the refused one.
    EXPECT_TRUE(BoxText(dialog, 3269).isEmpty());
}

TEST_F(VerifyDialogsTest, PackAndGoListsTheSignedFilesAndPacksThem) {
    const fs::path signature = Signed("c.vlx", "job bytes");
    const fs::path archive = signpack::ArchivePath();
    // Marker bytes that tell an untouched archive from a new one.
    WriteBytes(archive, "earlier");
    {
        // Opening keeps the earlier archive; cancelled, it stays.
        CPackDlg dialog({signature.string()});
        EXPECT_EQ(ReadFileBytes(archive), "earlier");
        dialog.reject();
    }
    EXPECT_EQ(ReadFileBytes(archive), "earlier");
    CPackDlg dialog({signature.string()});
    Show(dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Pack And Go"));
    ASSERT_EQ(dialog.FileList()->count(), 1);
    // Qt shows "&&" as a single ampersand; text() gives back the raw form.
    EXPECT_EQ(dialog.PackButton()->text(), QStringLiteral("Pack && Go"));
    SaveShotAs(dialog.grab(), "pack_dialog.png");
    QTest::mouseClick(dialog.PackButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(TakeMessages(),
              Texts{"All the signed files have been zip to " + (ThePaths().DataDir() / "signedfiles").string() + ".zip"});
    // The new archive in its place.
    EXPECT_TRUE(fs::exists(archive));
    // The existence check alone would also pass with the earlier archive still in place.
    EXPECT_NE(ReadFileBytes(archive), "earlier");
}

}  // namespace
