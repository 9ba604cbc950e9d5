#pragma once
// DigitalSignature > Sign File, the drawing windows' Sign JK (run by the
// main frame), opening a job for signing its plans, the main sheet PDF, and
// the signer behind the drawing window's Sign CP. No Qt here.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "certsrc/src/SigningSequence.h"
#include "output/PlanConversions.h"

class CommandMap;
class FrameLogic;
class JobCommands;

enum SigningCommandId : int { kCmdSignJk = 7383 };

class SigningCommands {
public:
    SigningCommands(FrameLogic& logic, JobCommands& jobs) : m_logic(logic), m_jobs(jobs) {}

    // Sign File (7359): a job is opened for signing, a PDF signed attached,
    // anything else detached.
    void OnSignFile();
    // Opens the job `path` (core text; `fileName` its name without folder)
    // in serialisation mode 1 and lets the user open one of its drawings.
    // A job that was itself opened for signing is closed without saving: a
    // save in that mode would keep its drawings alone.
    void OpenJobForSigning(std::string path, const std::string& fileName);
    // Sign JK (7383): the job folder's mainsht.pdf, shown, then signed
    // attached; only for a job opened for signing.
    void SignJk();
    // Sign Multiple Files (7387): the several-files dialog, SignFileList,
    // then Pack And Go on the signed files.
    void SignMultipleFiles();
    // Verify File (7364): an open job is closed (saved unless it was opened
    // for signing), then the "Verify Dialog" runs in serialisation mode 2.
    void OnVerifyFile();
    // Verify Multiple File (7388): an open job is closed (the user asked to
    // save it; kept open, the command ends), then "Verify Multiple Files"
    // runs in mode 1.
    void VerifyMultipleFiles();
    // Offers to show mainsht.pdf in the PDF reader.
    void ViewPdfFile();
    // WriteTextAsPdf, then ViewPdfFile when it wrote the file.
    void MakeAndViewJkPdf();

private:
    // Closes the open job: saved when opened normally, dropped when opened
    // for signing (saved in that mode it would keep its drawings alone).
    // False when the user kept it open.
    static bool CloseJobForSigning();

    FrameLogic& m_logic;
    JobCommands& m_jobs;
};

// Sign CP's signer: the one-file signing dialog on the plan's TIFF, then
// SignFile with its choices (a detached signature).
class FrameCpSigner : public CpSigningSeam {
public:
    explicit FrameCpSigner(SecretText& tokenUserPin) : m_tokenUserPin(tokenUserPin) {}
    bool Available() const override { return true; }
    bool RunDialog(const std::filesystem::path& target) override;
    void Sign(const std::filesystem::path& target) override;

private:
    SecretText& m_tokenUserPin;
    // The dialog's choices until Sign takes them.
    std::optional<SignChoices> m_pending;
};

// Binds Sign File, Sign JK, Sign Multiple Files and the verify commands in
// the frame's map.
void MapSigningCommands(CommandMap& map, SigningCommands& commands);
