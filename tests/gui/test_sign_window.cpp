// Signing the sample job as a new user does it, with the test PKI: Compute
// > All writes the main sheet as PDF, Field Diagram makes the job's field
// diagram, DigitalSignature > Install
// Certificate fills the store, Sign File signs the main sheet from the
// store and a TIFF with a .p12 file, Sign File on the job opens it for
// signing with the Level dialog, and from the plan window Sign CP and Sign
// JK sign the plan's TIFF and the main sheet; openssl judges every
// signature and the job file stays as it was.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cad/CadMenus.h"
#include "cad_window_support.h"
#include "certsrc/TestPki.h"
#include "certsrc/src/CertificateStore.h"
#include "certsrc/src/ui/SignDialogs.h"
#include "certsrc/src/ui/VerifyDialogs.h"
#include "certsrc/src/SignedPack.h"
#include "compute/CalVolReport.h"
#include "gui/menu_shots.h"
#include "model/MapObj.h"
#include "plan/Plan.h"
#include "plan/PlanTypes.h"
#include "platform/FileDialog.h"
#include "platform/Printers.h"
#include "platform/qt/QtMessageService.h"
#include "platform/qt/TiffTarget.h"
#include "shell/DrawingCommands.h"
#include "shell/JobCommands.h"
#include "shell/SigningCommands.h"
#include "support/ExternalTool.h"

namespace fs = std::filesystem;

namespace {

using Texts = std::vector<std::string>;
using DialogScript = std::function<void(QDialog&)>;

// Runs one script on each modal dialog that comes up, in turn: a dialog is
// new once the one before is hidden or gone.
class SignDialogSequence {
public:
    // Has to be created before the command that opens the dialogs: a modal dialog blocks that
    // command in an event loop of its own, and this timer still fires inside that loop and plays
    // the user.
    explicit SignDialogSequence(std::vector<DialogScript> scripts) : m_scripts(std::move(scripts)) {
        // The timer goes with the sequence, so no poll outlives it.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(5);
    }
    // Counts the scripts that were started. A test compares it with the number it passed in, so a
    // dialog that never came up shows as a lower count.
    size_t Ran() const { return m_next; }

private:
    void Poll() {
        // Polling ends when the scripts are used up, or after 4000 polls, which at 5 ms each is 20
        // seconds or more.
        if (m_next == m_scripts.size() || ++m_polls > 4000) {
            m_timer.stop();
            return;
        }
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // The dialog handled last must be deleted, which makes m_last null, or hidden. Until then
        // the same dialog is found at each poll and must not get the next script.
        const bool fresh = dialog && dialog->isVisible() && (m_last.isNull() || !m_last->isVisible());
        if (!fresh) return;
        // Set before processEvents below, which can fire the timer again: the nested poll then
        // finds this dialog already taken and returns.
        m_last = dialog;
        // An active window is needed for setFocus to give a box the focus, on which typing and the
        // Return key rely.
        QApplication::setActiveWindow(dialog);
        QApplication::processEvents();
        // m_next is stepped before the script starts, so polls that run while the script works
        // already count it as used.
        m_scripts[m_next++](*dialog);
    }
    std::vector<DialogScript> m_scripts;
    size_t m_next = 0;
    int m_polls = 0;
    QPointer<QDialog> m_last;
    // As the last member the timer is destroyed first, so its callback cannot meet members that
    // are already gone.
    QTimer m_timer;
};

// Clicks 6 pixels from the left edge at half height, on the circle. The default point, the centre,
// can miss the label of a wide button.
void Pick(QRadioButton* radio) { QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2)); }

void Type(QLineEdit* edit, const std::string& text) {
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, QString::fromStdString(text));
}

// The one-file signing dialog answered with the store or a .p12 file.
DialogScript SignWithStore(const std::string& file) {
    // The script keeps its own copy of the path, because it runs long after this function has
    // returned. It leaves the certificate choice alone, as the store is the dialog's default.
    return [file](QDialog& dialog) {
        auto* sign = dynamic_cast<CSignDlg*>(&dialog);
        // A failed ASSERT returns from the script only, not from the test, and the window title
        // tells which dialog came up instead.
        ASSERT_NE(sign, nullptr) << dialog.windowTitle().toStdString();
        EXPECT_EQ(sign->FileBox()->text().toStdString(), file);
        QTest::mouseClick(sign->NextButton(), Qt::LeftButton);
    };
}
DialogScript SignWithFile(const std::string& file, const char* shot = nullptr) {
    // The shot name is kept as a bare pointer, which holds because the callers pass string
    // literals.
    return [file, shot](QDialog& dialog) {
        auto* sign = dynamic_cast<CSignDlg*>(&dialog);
        ASSERT_NE(sign, nullptr) << dialog.windowTitle().toStdString();
        EXPECT_EQ(sign->FileBox()->text().toStdString(), file);
        Pick(sign->Certificate().P12());
        Pick(sign->Certificate().File());
        // The path can be typed only after "p12" and "File" are chosen, since the box is disabled
        // with the store.
        Type(sign->Certificate().Path(), TestPki::Get().File("signer.p12").string());
        Type(sign->Certificate().Password(), kP12Password);
        // The picture is taken before Return, which accepts the dialog and closes it.
        if (shot) SaveShotAs(dialog.grab(), shot);
        QTest::keyClick(sign->Certificate().Password(), Qt::Key_Return);
    };
}
DialogScript Confirm(const std::string& file, const char* shot = nullptr) {
    return [file, shot](QDialog& dialog) {
        auto* confirm = dynamic_cast<CConfirmDlg*>(&dialog);
        ASSERT_NE(confirm, nullptr) << dialog.windowTitle().toStdString();
        EXPECT_EQ(confirm->TextBox()->toPlainText().toStdString(), file);
        // Without the tick the Sign button gives a message and leaves the dialog open, and the
        // sequence would wait for a next dialog in vain.
        Pick(confirm->ConfirmButton());
        if (shot) SaveShotAs(dialog.grab(), shot);
        QTest::mouseClick(confirm->SignButton(), Qt::LeftButton);
    };
}
DialogScript StorePassword() {
    return [](QDialog& dialog) {
        auto* prompt = dynamic_cast<CStorePasswordDlg*>(&dialog);
        ASSERT_NE(prompt, nullptr) << dialog.windowTitle().toStdString();
        // This prompt comes up for the store's certificate, as the signing dialog takes no
        // password while the store is chosen.
        Type(prompt->PasswordBox(), kP12Password);
        QTest::keyClick(prompt->PasswordBox(), Qt::Key_Return);
    };
}

// openssl's own verification against the test CA.
void ExpectJudged(const fs::path& signature, const fs::path& content = {}) {
    // The signature is read as binary DER, and -binary keeps openssl from converting line ends in
    // the content. The output is dropped because the exit status alone is the verdict. Paths are
    // quoted since a shell runs the command.
    std::string command = "openssl cms -verify -inform DER -binary -CAfile " +
                          ShellQuoted(TestPki::Get().File("ca.pem")) + " -in " + ShellQuoted(signature) +
                          " -out /dev/null";
    // A detached signature (.p7s) does not hold the signed file, so the file is passed along. An
    // attached one (.p7m) has the content inside and is called without it.
    if (!content.empty()) command += " -content " + ShellQuoted(content);
    const ExternalToolRun run = RunExternalTool(command);
    EXPECT_EQ(run.status, 0) << signature << "\n" << run.output;
}

class SignWindowTest : public CadWindowTest {
protected:
    // The action runs inside trigger(), so a command with modal dialogs returns only after they
    // are closed. The scripts for them must be in place before this call.
    void Trigger(int id) {
        // The states are brought up to date first, so that the check below judges the command as
        // it stands now and not as it was after the last one.
        m_frame.UpdateCommandStates();
        QAction* action = m_frame.MenuAction(id);
        ASSERT_NE(action, nullptr) << id;
        ASSERT_TRUE(action->isEnabled()) << id;
        action->trigger();
        QApplication::processEvents();
    }
    // Empties the session's message log as well, so each stage of a test sees its own messages.
    Texts TakeMessages() {
        Texts texts = m_session.m_messages.Texts();
        m_session.m_messages.m_calls.clear();
        return texts;
    }
    static std::string Success(const std::string& file, const char* suffix) {
        // For "/j/a.tif" and ".p7s" this gives "/j/a.tif Successfully Signed !", a line break and
        // "Signed File /j/a.tif.p7s Generated !".
        return file + " Successfully Signed !\nSigned File " + file + suffix + " Generated !";
    }
};

// The stages build on each other and cannot change places: the PDF and the field diagram have to
// exist before they are signed, the certificate must be installed before the store can be used,
// and the job must be open in a plan window for Sign CP and Sign JK.
TEST_F(SignWindowTest, TheSampleJobSignedFromTheMenus) {
    ASSERT_PKI();
    Workspace& workspace = m_session.m_workspace;
    // Later stages set the answer that the next file dialog gives, so one fake serves the whole
    // test.
    FakeFileDialogService files;
    const fs::path jobFolder = workspace.JobFolderPath();
    // The folder is kept as text besides the path above, because the dialogs and messages are
    // compared as strings.
    const std::string folder = workspace.GetJobFolder();
    const std::string sheet = folder + "/mainsht.pdf";

    // Compute > All: the main sheet, as PDF.
    ASSERT_EQ(workspace.GetJK(), 1);
    Trigger(kCmdCalVolAll);
    ASSERT_TRUE(fs::exists(jobFolder / "mainsht.pdf"));

    // Field Diagram makes the job's field diagram; its CP number names the
    // plan's TIFF. Job > Save keeps it.
    Trigger(kCmdFieldDiagram);
    // The cast gives null for a missing container as well as for one of another type, so the
    // assertion below covers both.
    auto* diagram = dynamic_cast<Plan*>(theMapObj()->FindGraphicContainer(kFieldDiagramTitle));
    ASSERT_NE(diagram, nullptr);
    EXPECT_EQ(diagram->GetPlanType(), kPlanFieldDiagram);
    // This number returns below as the name of the TIFF, 12345.tif.
    diagram->SetPlanNumber("12345");
    Trigger(kCmdJobSave);
    Trigger(kCmdCloseAll);
    ASSERT_EQ(m_frame.ShownMenu(), &MainFrameMenu());
    // Drops the messages of the preparation, so the checks from here on concern signing alone.
    TakeMessages();

    // DigitalSignature > Install Certificate: the .p12 and its password.
    files.m_answers = {TestPki::Get().File("signer.p12").string()};
    {
        SignDialogSequence prompt({StorePassword()});
        Trigger(kCmdInstallCertificate);
        // One script has run, so the password was asked for. The empty message list below shows
        // that installing succeeded without a word.
        EXPECT_EQ(prompt.Ran(), 1u);
    }
    EXPECT_EQ(TakeMessages(), Texts{});
    struct stat st {};
    ASSERT_EQ(::stat(certstore::InstalledCertificate().c_str(), &st), 0);
    // The mask keeps the permission bits and drops the file type. 0600 lets the owner read and
    // write and gives others no access.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Sign File on the main sheet with the certificate store.
    files.m_answers = {(jobFolder / "mainsht.pdf").string()};
    {
        // Three dialogs come up in this order: the choices, the confirmation, then the password of
        // the store's certificate.
        SignDialogSequence dialogs({SignWithStore(sheet), Confirm(sheet), StorePassword()});
        Trigger(kCmdSignFile);
        EXPECT_EQ(dialogs.Ran(), 3u);
    }
    EXPECT_EQ(TakeMessages(), Texts{Success(sheet, ".p7m")});
    // No content is passed, because the .p7m carries the PDF inside.
    ExpectJudged(jobFolder / "mainsht.pdf.p7m");

    // Sign File on a TIFF with a .p12 file; the real success box pictured.
    const fs::path tif = jobFolder / "survey.tif";
    // Eight bytes, a TIFF header with nothing behind it. The length is given because the text
    // holds null bytes: built from the literal alone, the string would end after "II*".
    WriteBytes(tif, std::string("II*\0\x08\0\0\0", 8));
    files.m_answers = {tif.string()};
    {
        // Real message boxes replace the recording service for this block, so that the success box
        // can be pictured. It then counts as a third modal dialog and needs a script.
        QtMessageService boxes(&m_frame);
        SetMessageService(&boxes);
        bool pictured = false;
        SignDialogSequence dialogs(
            {SignWithFile(tif.string(), "sign_file_dialog.png"), Confirm(tif.string(), "sign_file_confirmation.png"),
             [&](QDialog& dialog) {
                 auto* box = qobject_cast<QMessageBox*>(&dialog);
                 ASSERT_NE(box, nullptr);
                 EXPECT_EQ(box->text().toStdString(), Success(tif.string(), ".p7s"));
                 EXPECT_EQ(box->windowTitle(), QStringLiteral("Success"));
                 SaveShotAs(box->grab(), "sign_tiff_success.png");
                 // Ran() counts a script even if an assertion ended it early, so this flag shows
                 // that the third one got past its checks to the picture.
                 pictured = true;
                 // Closes the box, without which Trigger below would not return.
                 box->button(QMessageBox::Ok)->click();
             }});
        Trigger(kCmdSignFile);
        // The session's service is put back before boxes goes out of scope, or the next message
        // would reach a destroyed object.
        SetMessageService(&m_session.m_messages);
        EXPECT_EQ(dialogs.Ran(), 3u);
        EXPECT_TRUE(pictured);
    }
    // The .p7s is detached, so openssl gets the TIFF itself as the content.
    ExpectJudged(tif.string() + ".p7s", tif);

    // Sign File on the job: opened for signing, the Level dialog opens the
    // plan in a plan window with menu 182.
    const fs::path jobFile = jobFolder / "SAMPLE.vlx";
    files.m_answers = {jobFile.string()};
    {
        // Prepared before the command, as the Level dialog runs inside it, and held in level so
        // that m_ran can be checked afterwards.
        auto level = ChooseInLevelDialog(QString::fromLatin1(kFieldDiagramTitle), nullptr, true);
        Trigger(kCmdSignFile);
        EXPECT_TRUE(level->m_ran);
    }
    EXPECT_EQ(workspace.GetSerializationMode(), kSerializeGraphicsWhenStoring);
    EXPECT_EQ(TakeMessages(), Texts{});
    // Read after the job is opened and before the plan is signed. The last check compares against
    // it, so Sign CP and Sign JK may not write to the job file.
    const std::string jobBytes = ReadFileBytes(jobFile);
    CadViewWidget* cad = ActiveCad();
    ASSERT_NE(cad, nullptr);
    EXPECT_EQ(m_frame.ShownMenu(), &CadMenu182());

    // Sign CP: the plan's TIFF through the TIFF printer, then signed.
    PrinterLayer printers;
    InstallBuiltInPrinters(printers);
    // Registered for Sign CP only and taken back below, since printers is a local object.
    SetPrinters(&printers);
    const std::string planTif = folder + "/12345.tif";
    // The answers go to the two questions in turn: no to viewing the file, yes to continuing. With
    // no for the second, the dialogs below would not be expected.
    m_session.m_messages.m_answers = {kNo, kYes};  // not viewed; go on signing
    {
        // Two scripts are enough here: with a .p12 file the password is typed in the signing
        // dialog, so no prompt follows.
        SignDialogSequence dialogs({SignWithFile(planTif), Confirm(planTif)});
        Trigger(kCadSignCp);
        EXPECT_EQ(dialogs.Ran(), 2u);
    }
    SetPrinters(nullptr);
    const Texts cp = TakeMessages();
    ASSERT_FALSE(cp.empty());
    // Only the last message is compared; the questions come before it.
    EXPECT_EQ(cp.back(), Success(planTif, ".p7s"));
    ExpectJudged(jobFolder / "12345.tif.p7s", jobFolder / "12345.tif");

    // Sign JK: the main sheet, shown when asked, signed attached.
    fs::remove(jobFolder / "mainsht.pdf.p7m");
    m_session.m_messages.m_answers = {kNo, kYes};  // not viewed; go on signing
    {
        SignDialogSequence dialogs({SignWithFile(sheet), Confirm(sheet)});
        Trigger(kCadSignJk);
        EXPECT_EQ(dialogs.Ran(), 2u);
    }
    // The first two texts are the questions answered above with no and yes, the third reports the
    // signature.
    EXPECT_EQ(TakeMessages(), (Texts{"PDF File Generated !\nView PDF File ?",
                                     sheet + " Converted !\nContinue for signing !", Success(sheet, ".p7m")}));
    // The .p7m from signing with the store was removed before Sign JK, so this one can only be
    // new.
    ExpectJudged(jobFolder / "mainsht.pdf.p7m");
    EXPECT_EQ(ReadFileBytes(jobFile), jobBytes);
}

// The several-files signing dialog: the files through "&Browse", a .p12 file.
DialogScript SignFilesWithFile() {
    // The script captures nothing. Its Browse click is answered by the file dialog fake, so the
    // test must have set three files in m_multiAnswers before the dialog opens.
    return [](QDialog& dialog) {
        auto* sign = dynamic_cast<CSignFilesDlg*>(&dialog);
        ASSERT_NE(sign, nullptr) << dialog.windowTitle().toStdString();
        QTest::mouseClick(sign->BrowseFilesButton(), Qt::LeftButton);
        EXPECT_EQ(sign->FileList()->count(), 3);
        // "p12" and "File" come before the typing, because the path and password boxes are
        // disabled until then.
        Pick(sign->Certificate().P12());
        Pick(sign->Certificate().File());
        Type(sign->Certificate().Path(), TestPki::Get().File("signer.p12").string());
        Type(sign->Certificate().Password(), kP12Password);
        QTest::mouseClick(sign->NextButton(), Qt::LeftButton);
    };
}

QString VerifyBox(QDialog& dialog, int id) {
    // The boxes are found by object name, the id after "edit": 3273 gives "edit3273". A missing
    // box gives a text of its own, so a comparison fails with a readable message instead of a
    // crash on a null pointer.
    auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("edit%1").arg(id));
    return box ? box->text() : QStringLiteral("<no box>");
}

// The chain runs from signing through packing to verifying, and each stage uses the files of the
// one before: the archive comes from Pack And Go, and the signature for Verify File comes from the
// files unpacked by Verify Multiple File.
TEST_F(SignWindowTest, SignedFilesPackedAndVerifiedFromTheMenus) {
    ASSERT_PKI();
    Workspace& workspace = m_session.m_workspace;
    FakeFileDialogService files;
    ASSERT_TRUE(certstore::Ensure());
    // The test CA's certificate goes into the trusted folder and its revocation list into the CRL
    // folder before anything is verified. The folders must exist for these copies, hence the
    // assertion above.
    fs::copy_file(TestPki::Get().File("ca.pem"), certstore::TrustedFolder() / "ca.pem");
    fs::copy_file(TestPki::Get().File("ca.crl"), certstore::CrlFolder() / "ca.crl");
    const fs::path jobFolder = workspace.JobFolderPath();
    const fs::path jobFile = jobFolder / "sample.vlx";

    // Compute > All writes the main sheet PDF; Close All shows menu 219.
    Trigger(kCmdCalVolAll);
    ASSERT_TRUE(fs::exists(jobFolder / "mainsht.pdf"));
    Trigger(kCmdJobSave);
    Trigger(kCmdCloseAll);
    ASSERT_EQ(m_frame.ShownMenu(), &MainFrameMenu());
    TakeMessages();
    // Read after Job > Save, which may write the file. From here on signing, packing and verifying
    // must leave it as it is.
    const std::string jobBytes = ReadFileBytes(jobFile);
    // The job's main sheet (signed in place), its job file and a TIFF.
    WriteBytes(jobFolder / "survey.tif", std::string("II*\0\x08\0\0\0", 8));
    // The list is deliberately usable by index below: 0 is the job, 1 the main sheet, 2 the TIFF.
    const Texts toSign = {jobFile.string(), (jobFolder / "mainsht.pdf").string(), (jobFolder / "survey.tif").string()};

    // DigitalSignature > Sign Multiple Files, then Pack And Go.
    files.m_multiAnswers = {toSign};
    {
        SignDialogSequence dialogs({SignFilesWithFile(),
                                    [&](QDialog& dialog) {
                                        // The shared Confirm script is not used, as it compares
                                        // the text with one path and this dialog covers three
                                        // files.
                                        auto* confirm = dynamic_cast<CConfirmDlg*>(&dialog);
                                        ASSERT_NE(confirm, nullptr);
                                        Pick(confirm->ConfirmButton());
                                        QTest::mouseClick(confirm->SignButton(), Qt::LeftButton);
                                    },
                                    [&](QDialog& dialog) {
                                        auto* pack = dynamic_cast<CPackDlg*>(&dialog);
                                        ASSERT_NE(pack, nullptr) << dialog.windowTitle().toStdString();
                                        // The list shows the three signed files, not the five
                                        // entries that the archive will have with the separate
                                        // signatures.
                                        EXPECT_EQ(pack->FileList()->count(), 3);
                                        pack->resize(560, pack->sizeHint().height());
                                        SaveShotAs(pack->grab(), "pack_and_go_dialog.png");
                                        QTest::mouseClick(pack->PackButton(), Qt::LeftButton);
                                    }});
        Trigger(kCmdSignMultipleFiles);
        EXPECT_EQ(dialogs.Ran(), 3u);
    }
    const Texts signedTexts = TakeMessages();
    // Guards the access to the first message below.
    ASSERT_FALSE(signedTexts.empty());
    // The files in the sorted list's order.
    EXPECT_EQ(signedTexts[0], toSign[1] + "\n" + toSign[0] + "\n" + toSign[2] + "\nSigned Successfully !");
    const fs::path archive = ThePaths().DataDir() / "signedfiles.zip";
    ASSERT_TRUE(fs::exists(archive));
    // unzip -t unpacks in memory and checks each entry's checksum, which shows the archive is
    // readable by another program.
    const ExternalToolRun tested = RunExternalTool("unzip -t " + ShellQuoted(archive));
    EXPECT_EQ(tested.status, 0) << tested.output;
    const ExternalToolRun listed = RunExternalTool("zipinfo -1 " + ShellQuoted(archive));
    // zipinfo -1 prints bare names, one to a line. The job and the TIFF each have a .p7s beside
    // them, while the PDF has none because its signature is inside the file.
    EXPECT_EQ(listed.output,
              "vlxdata/sign/mainsht.pdf\nvlxdata/sign/sample.vlx\nvlxdata/sign/sample.vlx.p7s\n"
              "vlxdata/sign/survey.tif\nvlxdata/sign/survey.tif.p7s\n");
    const fs::path out = ThePaths().DataDir() / "judged";
    // Unpacked into a folder of its own, so the judging below works on the archive's copies and
    // not on the files in the job folder.
    ASSERT_EQ(RunExternalTool("unzip -q " + ShellQuoted(archive) + " -d " + ShellQuoted(out)).status, 0);
    const ExternalToolRun pdfsig = RunExternalTool("pdfsig " + ShellQuoted(out / "vlxdata/sign/mainsht.pdf"));
    // The verdict is read from pdfsig's text, and that text is printed if the line is missing.
    EXPECT_NE(pdfsig.output.find("Signature Validation: Signature is Valid."), std::string::npos) << pdfsig.output;
    // The packed signature is checked against the packed job file, so the pair must have stayed
    // together in the archive.
    ExpectJudged(out / "vlxdata/sign/sample.vlx.p7s", out / "vlxdata/sign/sample.vlx");
    TakeMessages();

    // Verify Multiple File on the archive, with a tampered copy beside it.
    const fs::path verify = ThePaths().DataDir() / "verify";
    files.m_multiAnswers = {Texts{archive.string()}};
    {
        // One script does the whole stage, because the dialog stays open between the two rounds of
        // verifying.
        SignDialogSequence dialogs({[&](QDialog& dialog) {
            auto* many = dynamic_cast<CVerifyFilesDlg*>(&dialog);
            ASSERT_NE(many, nullptr) << dialog.windowTitle().toStdString();
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("button3116")), Qt::LeftButton);
            // The archive's five entries give three rows, one for each signed file.
            ASSERT_EQ(many->FileList()->count(), 3);
            QTest::mouseClick(many->VerifyButton(), Qt::LeftButton);
            for (int row = 0; row < 3; ++row)
                EXPECT_TRUE(many->FileList()->item(row)->text().endsWith(QStringLiteral("-->Verified Successfully")))
                    << many->FileList()->item(row)->text().toStdString();
            // One refused entry: a tampered copy of the TIFF.
            fs::copy_file(verify / "survey.tif.p7s", verify / "tampered.tif.p7s");
            // The signature is an exact copy of the good one and only the content differs, so the
            // refusal must come from comparing the file with its signature.
            WriteBytes(verify / "tampered.tif", "II*changed");
            many->Form().AddEntry((verify / "tampered.tif.p7s").string());
            QTest::mouseClick(many->VerifyButton(), Qt::LeftButton);
            // The entry was added through the form and not by Browse, so the list box is brought
            // up to date before its rows are read.
            many->RefreshList();
            ASSERT_EQ(many->FileList()->count(), 4);
            // The added entry is the fourth row. The refusal is shown in the row itself, behind
            // the same arrow as a success.
            EXPECT_TRUE(many->FileList()->item(3)->text().endsWith(
                QStringLiteral("-->The signature does not match the file.")));
            many->OnDoubleClick(0);
            many->resize(820, many->sizeHint().height());
            SaveShotAs(many->grab(), "verify_multiple_files.png");
            // Closes the dialog, so that Trigger can return.
            many->accept();
        }});
        Trigger(kCmdVerifyMultipleFiles);
        EXPECT_EQ(dialogs.Ran(), 1u);
    }
    // Reading the archive and unpacking it must not touch the job file in the job folder.
    EXPECT_EQ(ReadFileBytes(jobFile), jobBytes);
    TakeMessages();

    // Verify File on the job's signature.
    files.m_answers = {(verify / "sample.vlx.p7s").string()};
    {
        SignDialogSequence dialogs({[&](QDialog& dialog) {
            auto* one = dynamic_cast<CVerifyDlg*>(&dialog);
            ASSERT_NE(one, nullptr) << dialog.windowTitle().toStdString();
            // The button is clicked by its object name. It opens the file dialog that the fake
            // answers with the signature set above.
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("button3116")), Qt::LeftButton);
            QTest::mouseClick(one->VerifyButton(), Qt::LeftButton);
            // The result stands in one box, and the boxes below show the signer's details and the
            // outcome of the certificate checks. They are read after the Verify click, which fills
            // them.
            EXPECT_EQ(VerifyBox(dialog, 3273), QStringLiteral("File Verified Successfully !!"));
            EXPECT_EQ(VerifyBox(dialog, 3276), QStringLiteral("MY"));
            EXPECT_EQ(VerifyBox(dialog, 3275), QStringLiteral("Juru Ukur Bersekutu"));
            EXPECT_EQ(VerifyBox(dialog, 3269), QStringLiteral("Ahmad Surveyor"));
            EXPECT_EQ(VerifyBox(dialog, 3274), QStringLiteral("ahmad@example.my"));
            // This box is only required to hold something; its text is not compared.
            EXPECT_FALSE(VerifyBox(dialog, 3270).isEmpty());
            EXPECT_EQ(VerifyBox(dialog, 3271), QStringLiteral("Trusted"));
            EXPECT_EQ(VerifyBox(dialog, 3272), QStringLiteral("Success"));
            SaveShotAs(dialog.grab(), "verify_dialog_sample.png");
            one->accept();
        }});
        Trigger(kCmdVerifyFile);
        EXPECT_EQ(dialogs.Ran(), 1u);
    }
    // Opening a job for signing left kSerializeGraphicsWhenStoring in the test above, so this
    // value shows that verifying the job's signature did not open the job that way.
    EXPECT_EQ(workspace.GetSerializationMode(), kSerializeGraphicsOnly);
    EXPECT_EQ(ReadFileBytes(jobFile), jobBytes);
}

}  // namespace
