// Sign File, opening a job for signing, Sign JK and the main sheet PDF's
// viewer, Sign CP's signer, and the frame's bindings, with scripted dialogs
// and the test PKI's certificate.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "certsrc/TestPki.h"
#include "certsrc/src/CertificateStore.h"
#include "certsrc/src/SigningSequence.h"
#include "certsrc/src/SigningTypes.h"
#include "certsrc/src/VerifyForms.h"
#include "job_commands_fixture.h"
#include "platform/Launcher.h"
#include "shell/CommandRouting.h"
#include "shell/SigningCommands.h"

namespace fs = std::filesystem;

namespace {

using Texts = std::vector<std::string>;
using Choice = FakeSigningDialogService::Choice;

class SigningCommandsTest : public JobCommandsTest {
protected:
    void SetUp() override { ASSERT_PKI(); }

    Choice P12Choice() const {
        return Choice{kSignSourceP12, kSignOriginFile, TestPki::Get().File("signer.p12").string(),
                      kP12Password, ""};
    }
    // Reads and empties the record in one go, so each comparison covers only the messages since
    // the last call.
    Texts TakeMessages() {
        Texts texts = m_messages.Texts();
        m_messages.m_calls.clear();
        return texts;
    }
    // Two saved jobs, none open.
    void TwoSavedJobs() {
        NewSavedJob("a");
        NewSavedJob("b");
        // A failing ASSERT here returns from this helper only; the calling test would carry on.
        ASSERT_TRUE(JobCommands::CloseOpenJob());
        TakeMessages();
    }
    // Each job has a folder of its own name: "a" gives a/a.vlx under the data folder.
    fs::path JobFile(const char* name) const { return Data() / name / (std::string(name) + ".vlx"); }

    FakeSigningDialogService m_signing;
    // The logic and commands passed here belong to the base fixture, which is constructed before
    // this member.
    SigningCommands m_sign{m_logic, m_commands};
};

TEST_F(SigningCommandsTest, SignFileAsksForAFileAndSignsByItsName) {
    fs::create_directories(Data() / "out");
    const fs::path pdf = Data() / "out" / "sheet.pdf";
    const fs::path capitals = Data() / "out" / "SHEET.PDF";
    WriteBytes(pdf, "%PDF-1.4\r%%EOF\r");
    WriteBytes(capitals, "%PDF-1.4\r%%EOF\r");
    // Both start out set, so the checks after the cancelled run show that the command resets them
    // even when no file is chosen.
    m_logic.m_varloJobFlag = 1;
    m_frame.m_timerRunning = true;

    // Cancelled: only the status text.
    m_sign.OnSignFile();
    EXPECT_EQ(m_frame.m_panes[0], "Select a file to sign !");
    EXPECT_EQ(m_logic.m_varloJobFlag, 0);
    EXPECT_FALSE(m_frame.m_timerRunning);
    ASSERT_EQ(m_files.m_requests.size(), 1u);
    EXPECT_EQ(m_files.m_requests[0].fileName, "*.*");
    EXPECT_EQ(m_files.m_requests[0].filter,
              "Job Files (*.VLX)|*.VLX|TIFF Files (*.tif)|*.tif|PDF Files (*.pdf)|*.pdf|All Files (*.*)|*.*||");
    EXPECT_EQ(m_files.m_requests[0].initialFolder, Data().string());
    EXPECT_TRUE(m_signing.m_signDialogFiles.empty());

    // A PDF is signed attached; one in capitals is not taken for a PDF.
    m_files.m_answers = {pdf.string(), capitals.string()};
    m_signing.m_choices = {P12Choice(), P12Choice()};
    m_sign.OnSignFile();
    m_sign.OnSignFile();
    EXPECT_EQ(m_signing.m_signDialogFiles, (Texts{pdf.string(), capitals.string()}));
    // The signature's extension is added to the whole name: sheet.pdf gives sheet.pdf.p7m with the
    // content inside. The extension test is case-sensitive, so SHEET.PDF gets a detached .p7s
    // instead.
    EXPECT_TRUE(fs::exists(pdf.string() + ".p7m"));
    EXPECT_FALSE(fs::exists(pdf.string() + ".p7s"));
    EXPECT_TRUE(fs::exists(capitals.string() + ".p7s"));
    EXPECT_EQ(TakeMessages(),
              (Texts{pdf.string() + " Successfully Signed !\nSigned File " + pdf.string() + ".p7m Generated !",
                     capitals.string() + " Successfully Signed !\nSigned File " + capitals.string() +
                         ".p7s Generated !"}));
}

TEST_F(SigningCommandsTest, AJobOpenedForSigningIsNeverSavedOverItself) {
    TwoSavedJobs();
    // Keeps the job file's bytes, so that even a rewrite under the same name would show later.
    const std::string jobA = ReadAll(JobFile("a"));
    m_dialogs.m_level = {"P1", kLevelPlan};

    m_files.m_answers = {JobFile("a").string()};
    // Choosing a .vlx file opens the job instead of signing the file straight away.
    m_sign.OnSignFile();
    // This mode marks the job as opened for signing; it is what keeps the job from being written
    // when another one replaces it.
    EXPECT_EQ(m_workspace.GetSerializationMode(), kSerializeGraphicsWhenStoring);
    EXPECT_EQ(m_workspace.GetJobOpenFlag(), 1);
    EXPECT_EQ(m_workspace.GetJobName(), "a");
    EXPECT_EQ(m_workspace.GetJobFolder(), (Data() / "a").string());
    EXPECT_EQ(m_frame.m_panes[0], "Job Opened !");
    EXPECT_EQ(m_frame.m_panes[3], "a");
    EXPECT_EQ(m_workspace.GetAutoSave(), 0);
    // The Level dialog opened the chosen drawing in a plan window.
    ASSERT_FALSE(m_windows.m_kinds.empty());
    EXPECT_EQ(m_windows.m_kinds.front(), kKindPlan);
    EXPECT_EQ(m_logic.m_currentLayerName, "P1");

    // Signing another job closes this one without writing it.
    m_files.m_answers = {JobFile("b").string()};
    m_sign.OnSignFile();
    EXPECT_EQ(m_workspace.GetJobName(), "b");
    EXPECT_EQ(ReadAll(JobFile("a")), jobA);
    // The job is not put aside under a rescue name either.
    EXPECT_FALSE(fs::exists(Data() / "a" / "rescue_a.vlx"));

    // A job opened as usual is still saved first.
    m_workspace.DiscardJob();
    // Opening for signing left the other mode behind. It is set back by hand so that the job
    // opened next is saved on closing.
    m_workspace.SetSerializationMode(kSerializeWholeJob);
    m_files.m_answers = {JobFile("a").string()};
    m_commands.OnJobOpen();
    ASSERT_EQ(m_workspace.GetJobName(), "a");
    // With the file deleted, only a fresh save can bring it back, which makes the save visible
    // below.
    fs::remove(JobFile("a"));
    m_files.m_answers = {JobFile("b").string()};
    m_sign.OnSignFile();
    EXPECT_TRUE(fs::exists(JobFile("a")));
    EXPECT_EQ(m_workspace.GetJobName(), "b");
}

TEST_F(SigningCommandsTest, SignJkSignsTheMainSheetOfAJobOpenedForSigning) {
    TwoSavedJobs();
    const fs::path sheet = Data() / "a" / "mainsht.pdf";
    WriteBytes(sheet, "%PDF-1.4\r%%EOF\r");
    // Names the same file as sheet, but as the exact string the messages and the signing dialog
    // are compared with.
    const std::string path = (Data() / "a").string() + "/mainsht.pdf";

    // Opened as usual: refused even with the sheet there.
    m_files.m_answers = {JobFile("a").string()};
    m_commands.OnJobOpen();
    TakeMessages();
    // The sheet is already on disk, so the refusal comes from the way the job was opened and not
    // from a missing PDF.
    m_sign.SignJk();
    EXPECT_EQ(TakeMessages(), Texts{"Please Open the job from Sign CP menu and sign CP first !"});

    // Opened for signing: shown when asked, then signed attached.
    m_dialogs.m_levelAccept = false;
    m_files.m_answers = {JobFile("a").string()};
    m_sign.OnSignFile();
    TakeMessages();
    const fs::path reader = m_temp.path() / "reader";
    WriteBytes(reader, "#!/bin/sh\n");
    // Gives the reader a real, executable file, so the configured path names a program that
    // exists.
    fs::permissions(reader, fs::perms(0755));
    m_workspace.SetPdfReaderPath(reader.string());
    RecordingLauncher launcher;
    SetLauncher(&launcher);
    // The first Yes starts the viewer, the second goes on to signing.
    m_messages.m_answers = {kYes, kYes};
    m_signing.m_choices = {P12Choice()};
    m_sign.SignJk();
    // The launcher is local to this test, so the global pointer must be dropped before it goes out
    // of scope.
    SetLauncher(nullptr);
    EXPECT_EQ(TakeMessages(), (Texts{"PDF File Generated !\nView PDF File ?",
                                     path + " Converted !\nContinue for signing !",
                                     path + " Successfully Signed !\nSigned File " + path + ".p7m Generated !"}));
    ASSERT_EQ(launcher.m_calls.size(), 1u);
    EXPECT_EQ(launcher.m_calls[0].program, reader.string());
    EXPECT_EQ(launcher.m_calls[0].args, Texts{sheet.string()});
    EXPECT_EQ(m_signing.m_signDialogFiles, Texts{path});
    EXPECT_TRUE(fs::exists(sheet.string() + ".p7m"));

    // No to either question: nothing signed.
    m_messages.m_answers = {kNo, kNo};
    m_sign.SignJk();
    // The count is still the one from the signed run, so no signing dialog was opened this time.
    EXPECT_EQ(m_signing.m_signDialogFiles.size(), 1u);

    // Without the sheet.
    TakeMessages();
    fs::remove(sheet);
    m_sign.SignJk();
    EXPECT_EQ(TakeMessages(), Texts{"The Main Sheet Is Not Generated Yet !"});
    EXPECT_EQ(m_messages.m_calls.size(), 0u);
}

TEST_F(SigningCommandsTest, TheMainSheetPdfIsMadeAndOfferedToTheReader) {
    TwoSavedJobs();
    m_files.m_answers = {JobFile("a").string()};
    m_commands.OnJobOpen();
    TakeMessages();
    // Only the text sheet is put in the folder, so the mainsht.pdf checked below has to come from
    // the command.
    WriteBytes(Data() / "a" / "mainsht.txt", "JK line (1)\r\n");
    m_workspace.SetPdfReaderPath("");
    const char* savedPath = std::getenv("PATH");
    // Copied before setenv, because changing the variable can invalidate the pointer getenv
    // returned.
    const std::string path = savedPath ? savedPath : "";
    setenv("PATH", "", 1);  // no reader anywhere
    // Yes to viewing is what leads to the search for a reader, and so to the second message.
    m_messages.m_answers = {kYes};
    m_sign.MakeAndViewJkPdf();
    setenv("PATH", path.c_str(), 1);
    EXPECT_TRUE(fs::exists(Data() / "a" / "mainsht.pdf"));
    EXPECT_EQ(TakeMessages(),
              (Texts{"PDF File Generated !\nView PDF File ?",
                     "The system not able to locate the Report Reader !\nPlease goto WorkSpace to locate the path "
                     "for Report Reader \nor install from VLXWIN32V2.0 CD !"}));
}

TEST_F(SigningCommandsTest, SignCpsSignerSignsThePlansTiffDetached) {
    fs::create_directories(Data() / "a");
    const fs::path tif = Data() / "a" / "12345.tif";
    WriteBytes(tif, "II*");
    SecretText pin;
    FrameCpSigner signer(pin);
    EXPECT_TRUE(signer.Available());
    // The empty entry is a cancelled dialog; the second one is accepted.
    m_signing.m_choices = {std::nullopt, P12Choice()};
    EXPECT_FALSE(signer.RunDialog(tif));
    // After a cancelled dialog there is no choice to sign with, so Sign returns without reaching
    // the confirmation.
    signer.Sign(tif);
    EXPECT_TRUE(m_signing.m_confirmTexts.empty());
    EXPECT_TRUE(signer.RunDialog(tif));
    signer.Sign(tif);
    EXPECT_EQ(m_signing.m_signDialogFiles, (Texts{tif.string(), tif.string()}));
    EXPECT_EQ(m_signing.m_confirmTexts, Texts{tif.string()});
    EXPECT_TRUE(fs::exists(tif.string() + ".p7s"));
    // The choices are used once.
    signer.Sign(tif);
    // A third Sign without a new RunDialog adds no confirmation: the count stays at one.
    EXPECT_EQ(m_signing.m_confirmTexts.size(), 1u);
}

TEST_F(SigningCommandsTest, TheFrameBindsSignFileAndSignJk) {
    CommandMap map;
    MapSigningCommands(map, m_sign);
    EXPECT_TRUE(map.Handles(kCmdSignFile));
    EXPECT_TRUE(map.Handles(kCmdSignJk));
    for (const int id : {kCmdSignMultipleFiles, kCmdVerifyFile, kCmdVerifyMultipleFiles})
        EXPECT_TRUE(map.Handles(id)) << id;
    // Running the bound command with no job open gives SignJk's own refusal, which shows that the
    // binding reaches m_sign.
    EXPECT_TRUE(map.Run(kCmdSignJk));
    EXPECT_EQ(TakeMessages(), Texts{"Please Open the job from Sign CP menu and sign CP first !"});
}

TEST_F(SigningCommandsTest, SignMultipleFilesSignsTheListThenOffersPackAndGo) {
    FakeVerifyDialogService verify;
    const fs::path tif = Data() / "b.tif";
    WriteBytes(tif, "II*plan");
    const std::vector<std::string> files = {tif.string()};

    // The dialog cancelled: nothing more.
    m_sign.SignMultipleFiles();
    EXPECT_EQ(m_signing.m_fileDialogs, 1);
    EXPECT_TRUE(m_signing.m_confirmTexts.empty());

    // The component's failure: its text, and no Pack And Go.
    Choice wrong = P12Choice();
    // The bad password is only noticed when the certificate is opened, so the failure arises
    // during signing, after the dialog was accepted.
    wrong.password = "wrong";
    m_signing.m_fileLists = {files};
    m_signing.m_choices = {wrong};
    m_sign.SignMultipleFiles();
    EXPECT_EQ(TakeMessages(), Texts{kStatusBadCertificate});
    EXPECT_TRUE(verify.m_packLists.empty());

    // Signed: Pack And Go on the signed names, which packs them.
    m_signing.m_fileLists = {files};
    m_signing.m_choices = {P12Choice()};
    m_sign.SignMultipleFiles();
    // The confirmation lists the files as one text, with a line break after each name, the last
    // included.
    EXPECT_EQ(m_signing.m_confirmTexts.back(), tif.string() + "\r\n");
    ASSERT_EQ(verify.m_packLists.size(), 1u);
    // Pack And Go gets the names of the signed files, not the originals: b.tif is passed on as
    // b.tif.p7s.
    EXPECT_EQ(verify.m_packLists[0], Texts{tif.string() + ".p7s"});
    EXPECT_TRUE(fs::exists(Data() / "signedfiles.zip"));
    // The sign folder is still there but empty once the zip has been written.
    EXPECT_TRUE(fs::is_empty(Data() / "sign"));
}

TEST_F(SigningCommandsTest, VerifyFileClosesTheOpenJobAndRunsItsDialogInModeTwo) {
    FakeVerifyDialogService verify;
    TwoSavedJobs();
    m_files.m_answers = {JobFile("a").string()};
    m_commands.OnJobOpen();
    ASSERT_EQ(m_workspace.GetJobOpenFlag(), 1);
    // Removing the file first means that its presence afterwards proves the save.
    fs::remove(JobFile("a"));
    m_sign.OnVerifyFile();
    EXPECT_TRUE(fs::exists(JobFile("a")));  // saved on closing
    EXPECT_EQ(m_workspace.GetJobOpenFlag(), 0);
    EXPECT_EQ(m_workspace.GetSerializationMode(), kSerializeGraphicsOnly);
    EXPECT_EQ(verify.m_verifyDialogs, 1);
}

TEST_F(SigningCommandsTest, VerifyMultipleFileClosesTheOpenJobFirstSavingItsWork) {
    FakeVerifyDialogService verify;
    TwoSavedJobs();
    // No job open: mode 1.
    m_sign.VerifyMultipleFiles();
    EXPECT_EQ(m_workspace.GetSerializationMode(), kSerializeGraphicsWhenStoring);
    EXPECT_EQ(verify.m_verifyFilesDialogs, 1);

    // An open job is saved and closed before the dialog can unpack over
    // the data folder.
    m_workspace.SetSerializationMode(kSerializeWholeJob);
    m_files.m_answers = {JobFile("a").string()};
    m_commands.OnJobOpen();
    ASSERT_EQ(m_workspace.GetJobOpenFlag(), 1);
    fs::remove(JobFile("a"));
    m_sign.VerifyMultipleFiles();
    EXPECT_TRUE(fs::exists(JobFile("a")));  // saved on closing
    EXPECT_EQ(m_workspace.GetJobOpenFlag(), 0);
    EXPECT_EQ(m_workspace.GetSerializationMode(), kSerializeGraphicsWhenStoring);
    // The count runs on from the first call, so two means one dialog for each call.
    EXPECT_EQ(verify.m_verifyFilesDialogs, 2);
}

}  // namespace
