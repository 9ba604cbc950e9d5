#pragma once
// The terms of the hourly save (done in model/JobFile.cpp). Every message a
// save of the job can give goes through RaiseSaveHitch/AskSaveHitch with
// its kind from the table kSaveHitches. A save made by the user shows them;
// the hourly save runs inside an UnattendedSave, which shows nothing and
// asks nothing: each question takes the answer that keeps the file on
// disk, a job file it may not replace gets the job written beside it (a
// recovery copy), and what the save met is told in the status bar
// afterwards.
//
// AutoSaveHold keeps the hourly save out of a command's work: a tick that
// falls while a command runs saves once it has ended, whatever the command
// shows meanwhile (a reader's warning, a question half way through), so
// the job file holds the job as it was before the command or after it.
// Only where the command waits for the user with every step so far stored
// whole (WaitBetweenSteps: a pick of a drawing command, a form that stores
// each record with a button of its own) does the tick write the job as it
// stands. An edit the command holds in hand meanwhile (EditInHand) is never
// written: put back for the writing, or the tick waits for its end. The
// timer keeps its hour.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Services.h"

// What a save can meet instead of writing the job file over itself.
enum class SaveHitch : int {
    kChangedOnDisk,     // written by someone else since the job read or wrote it: asks
    kHeldElsewhere,     // the job's lock went and another copy of the program took it
    kReadOnlyFile,      // "This file is set to Read Only!!"
    kCannotCreate,      // "File could not be opened ": no name, a folder that cannot be written
    kWriteFailed,       // the write itself failed (a full disk); the file is unchanged
    kCopyBeforeFailed,  // the copy of the state before a save that shrinks the file
    kRescueCopyFailed,  // the rescue copy kept after a save that shrank the file: told, the save done
    kShrank,            // the saved file is much smaller than before: told, the save done
};

// Every kind above, in order.
inline constexpr SaveHitch kSaveHitches[] = {
    SaveHitch::kChangedOnDisk,    SaveHitch::kHeldElsewhere, SaveHitch::kReadOnlyFile,
    SaveHitch::kCannotCreate,     SaveHitch::kWriteFailed,   SaveHitch::kCopyBeforeFailed,
    SaveHitch::kRescueCopyFailed, SaveHitch::kShrank,
};

// Whether the save still writes the job file after meeting `hitch`.
bool SaveGoesOnAfter(SaveHitch hitch);
const char* SaveHitchName(SaveHitch hitch);

// Tells `text` (a box with OK) for the save, or notes it in the hourly
// save that runs.
void RaiseSaveHitch(SaveHitch hitch, const std::string& text, const std::string& caption,
                    MsgIcon icon);
// Asks `text` (Yes/No): true on Yes. The hourly save notes it and answers
// No, which keeps the file on disk.
bool AskSaveHitch(SaveHitch hitch, const std::string& text, const std::string& caption);

// One unattended save, for the length of a scope: it is the program's
// message service meanwhile, so nothing on the save's path (nor anything
// the save's progress pumps) opens a box; a question answers No or Cancel,
// a box OK.
class UnattendedSave : public MessageService {
public:
    struct Note {
        std::optional<SaveHitch> hitch;  // none for a message outside the table
        std::string text;
    };

    UnattendedSave();
    ~UnattendedSave() override;
    UnattendedSave(const UnattendedSave&) = delete;
    UnattendedSave& operator=(const UnattendedSave&) = delete;

    // The unattended save that runs; null outside one.
    static UnattendedSave* Current();

    int MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                   MsgIcon icon) override;
    int AskYesNo(const std::string& text, const std::string& caption) override;
    void Beep(BeepKind) override {}
    int MessageBoxUtf8(const std::string& utf8Text, const std::string& caption, MsgButtons buttons,
                       MsgIcon icon) override {
        return MessageBox(utf8Text, caption, buttons, icon);
    }

    void Note(std::optional<SaveHitch> hitch, const std::string& text);
    const std::vector<struct Note>& Notes() const { return m_notes; }
    std::vector<SaveHitch> Hitches() const;
    // Where the job was written instead of its file; empty when it was not.
    const std::filesystem::path& RecoveryCopy() const { return m_recovery; }
    void SetRecoveryCopy(const std::filesystem::path& path) { m_recovery = path; }
    // What the status bar says of a save that did not write the job file:
    // what stopped it, where the job went instead (or that it went
    // nowhere), and what Job > Save or Save As does about it.
    std::string NotSavedText() const;
    // What a save that was written met and says (a rescue copy kept);
    // empty when nothing.
    std::string SavedRemarks() const;

private:
    MessageService* m_previous;
    UnattendedSave* m_outer;
    std::vector<struct Note> m_notes;
    std::filesystem::path m_recovery;
};

// The recovery copy names of the job file `jobFile`: "<job>_autosave.vlx"
// for n = 1, "<job>_autosave<n>.vlx" after it.
std::filesystem::path RecoveryCopyName(const std::filesystem::path& jobFile, int n);
// Writes `bytes` (the job as the save would write it) beside the job file
// `jobFile` as its recovery copy: over "<job>_autosave.vlx", or the next
// name while another copy of the program holds that one (opened it as its
// job) or a copy this run did not write stands there. The path written, or
// empty when none could be.
std::filesystem::path WriteRecoveryCopy(const std::filesystem::path& jobFile,
                                        const std::string& bytes);
// After `jobFile` was saved: the recovery copy this run wrote for it, when
// it still holds what was written and no other copy holds it, is removed.
void RemoveRecoveryCopyOf(const std::filesystem::path& jobFile);
// After a job file was written with bytes of hash `bytesHash`: the recovery
// copy this run wrote, when it holds just those bytes, is removed.
void RemoveRecoveryCopyHolding(size_t bytesHash);
// The job file `jobFile` was opened from its recovery copy `copy`, which
// could not be put in its place: this run answers for it from now on, as
// for a copy it wrote itself.
void AdoptRecoveryCopy(const std::filesystem::path& jobFile, const std::filesystem::path& copy);
// No recovery copy is this run's any more (a job is being opened).
void ForgetRecoveryCopy();
// Whether another copy of the program holds the lock of `path`, or
// something that is no file stands under its lock's name.
bool HeldByAnotherCopy(const std::filesystem::path& path);

// Held while a command runs (the frame's command router takes one around
// every command): a tick that falls inside it saves when it ends, unless
// the command waits between steps (WaitBetweenSteps). Costs nothing: no
// copy of the job is taken.
class AutoSaveHold {
public:
    AutoSaveHold();
    ~AutoSaveHold();
    AutoSaveHold(const AutoSaveHold&) = delete;
    AutoSaveHold& operator=(const AutoSaveHold&) = delete;

    static bool Held();
    // A tick fell while held: the save runs as the outermost hold (or edit
    // in hand) ends.
    static void NoteDue();
    static bool Due();
    // What runs that save (the frame's timer handler); none by default.
    static void SetDueSaveRunner(std::function<void()> runner);

private:
    int m_exceptions;
};

// The job as it stood at the last whole step of the user's work: each
// command's start (its grid rows settled first) and end. The job's change
// count (JobChanges) says whether it has moved since: a mark while it has
// not keeps the step before, so starting a command on a job nobody has
// changed costs nothing; otherwise the job's bytes, as a save writes them,
// are taken without a sign on the screen, and their hash kept (the bytes
// too while they are small). The first mark of a newly opened job takes
// nothing: the job file it was read from stands for it. Nor does a mark of
// a job whose file is larger than kCopiedJobFile, whose bytes take as long
// as a save: its step is known by the count alone.
//
// The hourly save inside a command's work writes the job as it stands
// when its bytes are those of the last whole step or of the job file, or,
// for a step known by its count, when the count has not moved since (the
// command has changed nothing); else the bytes of the last whole step (the
// job as before the command) when they are kept, were taken by the
// command's own start and the job file has not been written since; else
// nothing, and it waits for the command's end.
class WholeStep {
public:
    // Only with "AUTO SAVE" on and a whole job open.
    static void Mark();
    // What the hourly save may write inside a command's work, given the
    // job's bytes now (`now`, or none when an edit in hand keeps them from
    // being taken): `now` itself, the bytes of the last whole step, or
    // nothing (null).
    static const std::string* Writable(const std::string* now);
    // The step of another job, or of none, is forgotten (tests).
    static void Forget();
    // Tests: with the check on, every mark and every tick inside a command
    // takes the job's bytes, whatever its size, and counts each time they
    // have changed while its change count has not since the last look (a
    // change that a large job's hourly save would not see). Off by default.
    static void CheckCounts(bool on);
    static uint64_t UncountedChanges();
    // Bytes larger than this are not kept, only their hash.
    static constexpr size_t kKeptBytes = 64u << 20;
    // A job whose file is larger is not copied at a step: the copy would
    // hold up the command as long as a save.
    static constexpr uint32_t kCopiedJobFile = 8u << 20;
};

// Held while the command that runs innermost waits for the user with each
// step of its work stored whole: a pick of a drawing command, a form that
// stores each record with a button of its own (Done, Save) and whose
// boxes stand only before a record is stored or after. A tick meanwhile
// writes the job as it stands. It speaks for that command's own wait
// only: a command started from inside it, or a box standing above it
// (StandingBox), is work in the middle again.
class WaitBetweenSteps {
public:
    WaitBetweenSteps();
    ~WaitBetweenSteps();
    WaitBetweenSteps(const WaitBetweenSteps&) = delete;
    WaitBetweenSteps& operator=(const WaitBetweenSteps&) = delete;

    // Whether the innermost command waits in one now.
    static bool Now();

private:
    int m_holds;
    int m_boxes;
    WaitBetweenSteps* m_outer;
};

// Held while a command has an edit in hand, between two stored steps: a
// piece cut and not yet put down, a text carried with the mouse, a
// computation half way. The job is never written so: every writing of the
// store (StoreBytes) runs with the edit put back, when the command gave
// the way (`putBack`, then `takeAgain` once written; neither may draw or
// ask); a tick while an edit that cannot be put back is held waits for the
// command's end. Only the few commands that change the job in steps take
// one.
class EditInHand {
public:
    // An edit that cannot be put back: a tick waits for its end.
    EditInHand();
    EditInHand(std::function<void()> putBack, std::function<void()> takeAgain);
    ~EditInHand();
    EditInHand(const EditInHand&) = delete;
    EditInHand& operator=(const EditInHand&) = delete;

    static bool Held();
    // Whether every edit held can be put back for a save (true with none).
    static bool CanPutBack();
    // Runs `write` with every edit held put back, the innermost first, and
    // takes them again after it, also when it throws.
    static void PutBackWhile(const std::function<void()>& write);

private:
    std::function<void()> m_putBack;
    std::function<void()> m_takeAgain;
    EditInHand* m_outer;
    int m_exceptions;
};
