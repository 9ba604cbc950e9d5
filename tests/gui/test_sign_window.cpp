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
    explicit SignDialogSequence(std::vector<DialogScript> scripts) : m_scripts(std::move(scripts)) {
        // The timer goes with the sequence, so no poll outlives it.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(5);
    }
    size_t Ran() const { return m_next; }

private:
    void Poll() {
        if (m_next == m_scripts.size() || ++m_polls > 4000) {
            m_timer.stop();
            return;
        }
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        const bool fresh = dialog && dialog->isVisible() && (m_last.isNull() || !m_last->isVisible());
        if (!fresh) return;
        m_last = dialog;
        QApplication::setActiveWindow(dialog);
        QApplication::processEvents();
        m_scripts[m_next++](*dialog);
    }
    std::vector<DialogScript> m_scripts;
    size_t m_next = 0;
    int m_polls = 0;
    QPointer<QDialog> m_last;
    QTimer m_timer;
};

void Pick(QRadioButton* radio) { QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2)); }

void Type(QLineEdit* edit, const std::string& text) {
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, QString::fromStdString(text));
}

// The one-file signing dialog answered with the store or a .p12 file.
DialogScript SignWithStore(const std::string& file) {
    return [file](QDialog& dialog) {
        auto* sign = dynamic_cast<CSignDlg*>(&dialog);
        ASSERT_NE(sign, nullptr) << dialog.windowTitle().toStdString();
        EXPECT_EQ(sign->FileBox()->text().toStdString(), file);
        QTest::mouseClick(sign->NextButton(), Qt::LeftButton);
    };
}
DialogScript SignWithFile(const std::string& file, const char* shot = nullptr) {
    return [file, shot](QDialog& dialog) {
        auto* sign = dynamic_cast<CSignDlg*>(&dialog);
        ASSERT_NE(sign, nullptr) << dialog.windowTitle().toStdString();
        EXPECT_EQ(sign->FileBox()->text().toStdString(), file);
        Pick(sign->Certificate().P12());
        Pick(sign->Certificate().File());
        Type(sign->Certificate().Path(), TestPki::Get().File("signer.p12").string());
        Type(sign->Certificate().Password(), kP12Password);
        if (shot) SaveShotAs(dialog.grab(), shot);
        QTest::keyClick(sign->Certificate().Password(), Qt::Key_Return);
    };
}
DialogScript Confirm(const std::string& file, const char* shot = nullptr) {
    return [file, shot](QDialog& dialog) {
        auto* confirm = dynamic_cast<CConfirmDlg*>(&dialog);
        ASSERT_NE(confirm, nullptr) << dialog.windowTitle().toStdString();
        EXPECT_EQ(confirm->TextBox()->toPlainText().toStdString(), file);
        Pick(confirm->ConfirmButton());
        if (shot) SaveShotAs(dialog.grab(), shot);
        QTest::mouseClick(confirm->SignButton(), Qt::LeftButton);
    };
}
DialogScript StorePassword() {
    return [](QDialog& dialog) {
        auto* prompt = dynamic_cast<CStorePasswordDlg*>(&dialog);
        ASSERT_NE(prompt, nullptr) << dialog.windowTitle().toStdString();
        Type(prompt->PasswordBox(), kP12Password);
        QTest::keyClick(prompt->PasswordBox(), Qt::Key_Return);
    };
}

// openssl's own verification against the test CA.
void ExpectJudged(const fs::path& signature, const fs::path& content = {}) {
    std::string command = "openssl cms -verify -inform DER -binary -CAfile " +
                          ShellQuoted(TestPki::Get().File("ca.pem")) + " -in " + ShellQuoted(signature) +
                          " -out /dev/null";
    if (!content.empty()) command += " -content " + ShellQuoted(content);
    const ExternalToolRun run = RunExternalTool(command);
    EXPECT_EQ(run.status, 0) << signature << "\n" << run.output;
}

class SignWindowTest : public CadWindowTest {
protected:
    void Trigger(int id) {
        m_frame.UpdateCommandStates();
        QAction* action = m_frame.MenuAction(id);
        ASSERT_NE(action, nullptr) << id;
        ASSERT_TRUE(action->isEnabled()) << id;
        action->trigger();
        QApplication::processEvents();
    }
    Texts TakeMessages() {
        Texts texts = m_session.m_messages.Texts();
        m_session.m_messages.m_calls.clear();
        return texts;
    }
    static std::string Success(const std::string& file, const char* suffix) {
        return file + " Successfully Signed !\nSigned File " + file + suffix + " Generated !";
    }
};

TEST_F(SignWindowTest, TheSampleJobSignedFromTheMenus) {
    ASSERT_PKI();
    Workspace& workspace = m_session.m_workspace;
    FakeFileDialogService files;
    const fs::path jobFolder = workspace.JobFolderPath();
    const std::string folder = workspace.GetJobFolder();
    const std::string sheet = folder + "/mainsht.pdf";

    // Compute > All: the main sheet, as PDF.
    ASSERT_EQ(workspace.GetJK(), 1);
    Trigger(kCmdCalVolAll);
    ASSERT_TRUE(fs::exists(jobFolder / "mainsht.pdf"));

    // Field Diagram makes the job's field diagram; its CP number names the
    // plan's TIFF. Job > Save keeps it.
    Trigger(kCmdFieldDiagram);
    auto* diagram = dynamic_cast<Plan*>(theMapObj()->FindGraphicContainer(kFieldDiagramTitle));
    ASSERT_NE(diagram, nullptr);
    EXPECT_EQ(diagram->GetPlanType(), kPlanFieldDiagram);
    diagram->SetPlanNumber("12345");
    Trigger(kCmdJobSave);
    Trigger(kCmdCloseAll);
    ASSERT_EQ(m_frame.ShownMenu(), &MainFrameMenu());
    TakeMessages();

    // DigitalSignature > Install Certificate: the .p12 and its password.
    files.m_answers = {TestPki::Get().File("signer.p12").string()};
    {
        SignDialogSequence prompt({StorePassword()});
        Trigger(kCmdInstallCertificate);
        EXPECT_EQ(prompt.Ran(), 1u);
    }
    EXPECT_EQ(TakeMessages(), Texts{});
    struct stat st {};
    ASSERT_EQ(::stat(certstore::InstalledCertificate().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Sign File on the main sheet with the certificate store.
    files.m_answers = {(jobFolder / "mainsht.pdf").string()};
    {
        SignDialogSequence dialogs({SignWithStore(sheet), Confirm(sheet), StorePassword()});
        Trigger(kCmdSignFile);
        EXPECT_EQ(dialogs.Ran(), 3u);
    }
    EXPECT_EQ(TakeMessages(), Texts{Success(sheet, ".p7m")});
    ExpectJudged(jobFolder / "mainsht.pdf.p7m");

    // Sign File on a TIFF with a .p12 file; the real success box pictured.
    const fs::path tif = jobFolder / "survey.tif";
    WriteBytes(tif, std::string("II*\0\x08\0\0\0", 8));
    files.m_answers = {tif.string()};
    {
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
                 pictured = true;
                 box->button(QMessageBox::Ok)->click();
             }});
        Trigger(kCmdSignFile);
        SetMessageService(&m_session.m_messages);
        EXPECT_EQ(dialogs.Ran(), 3u);
        EXPECT_TRUE(pictured);
    }
    ExpectJudged(tif.string() + ".p7s", tif);

    // Sign File on the job: opened for signing, the Level dialog opens the
    // plan in a plan window with menu 182.
    const fs::path jobFile = jobFolder / "SAMPLE.vlx";
    files.m_answers = {jobFile.string()};
    {
        auto level = ChooseInLevelDialog(QString::fromLatin1(kFieldDiagramTitle), nullptr, true);
        Trigger(kCmdSignFile);
        EXPECT_TRUE(level->m_ran);
    }
    EXPECT_EQ(workspace.GetSerializationMode(), kSerializeGraphicsWhenStoring);
    EXPECT_EQ(TakeMessages(), Texts{});
    const std::string jobBytes = ReadFileBytes(jobFile);
    CadViewWidget* cad = ActiveCad();
    ASSERT_NE(cad, nullptr);
    EXPECT_EQ(m_frame.ShownMenu(), &CadMenu182());

    // Sign CP: the plan's TIFF through the TIFF printer, then signed.
    PrinterLayer printers;
    InstallBuiltInPrinters(printers);
    SetPrinters(&printers);
    const std::string planTif = folder + "/12345.tif";
    m_session.m_messages.m_answers = {kNo, kYes};  // not viewed; go on signing
    {
        SignDialogSequence dialogs({SignWithFile(planTif), Confirm(planTif)});
        Trigger(kCadSignCp);
        EXPECT_EQ(dialogs.Ran(), 2u);
    }
    SetPrinters(nullptr);
    const Texts cp = TakeMessages();
    ASSERT_FALSE(cp.empty());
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
    EXPECT_EQ(TakeMessages(), (Texts{"PDF File Generated !\nView PDF File ?",
                                     sheet + " Converted !\nContinue for signing !", Success(sheet, ".p7m")}));
    ExpectJudged(jobFolder / "mainsht.pdf.p7m");
    EXPECT_EQ(ReadFileBytes(jobFile), jobBytes);
}

}  // namespace
