// The hourly save held back by a command (model/AutoSave.h).

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/AutoSave.h"
#include "model/JobFile.h"
#include "model/JobGeneration.h"
#include "model/MapObj.h"
#include "model/Workspace.h"

namespace {

int g_holds = 0;
bool g_due = false;
std::function<void()> g_dueRunner;
// The innermost edit in hand; each links to the one outside it.
EditInHand* g_innermostEdit = nullptr;
// The innermost wait between steps; each links to the one outside it.
WaitBetweenSteps* g_innermostWait = nullptr;

// The last whole step of the job that is open.
struct Step {
    uint64_t identity = 0;  // of the store it is of
    uint64_t count = 0;     // the job's change count then
    bool taken = false;     // its bytes were taken (else the job file stands for it)
    size_t hash = 0;
    bool kept = false;      // the bytes themselves are kept
    std::string bytes;
    size_t diskHash = 0;    // what the job file held when they were taken
    uint64_t mark = 0;      // the mark that took its bytes
};
Step g_step;
// Marks made so far. The bytes of a step are the job as before the command
// only when the command's own mark took them: a mark that found the count
// unmoved keeps an older step, and a change that moves no count (made
// between the two marks) would be missing from it.
uint64_t g_marks = 0;

// The check of the change count (WholeStep::CheckCounts).
struct CountCheck {
    bool on = false;
    uint64_t identity = 0;
    uint64_t count = 0;
    size_t hash = 0;
    uint64_t uncounted = 0;
};
CountCheck g_check;

void CheckCount(const MapObj& store, const std::string& bytes) {
    const size_t hash = JobBytesHash(bytes);
    const uint64_t count = JobChanges::Current();
    if (g_check.identity == store.GetIdentity() && g_check.count == count && g_check.hash != hash)
        ++g_check.uncounted;
    g_check.identity = store.GetIdentity();
    g_check.count = count;
    g_check.hash = hash;
}

// A tick held back saves once neither a command nor an edit holds it,
// unless an exception unwinds the command: the next tick saves then.
void RunDueSave(int exceptionsAtStart) {
    if (g_holds > 0 || g_innermostEdit || !g_due) return;
    if (std::uncaught_exceptions() > exceptionsAtStart) return;
    g_due = false;
    if (g_dueRunner) g_dueRunner();
}

}  // namespace

AutoSaveHold::AutoSaveHold() : m_exceptions(std::uncaught_exceptions()) { ++g_holds; }

AutoSaveHold::~AutoSaveHold() {
    --g_holds;
    RunDueSave(m_exceptions);
}

bool AutoSaveHold::Held() { return g_holds > 0; }

void AutoSaveHold::NoteDue() { g_due = true; }

bool AutoSaveHold::Due() { return g_due; }

void AutoSaveHold::SetDueSaveRunner(std::function<void()> runner) { g_dueRunner = std::move(runner); }

WaitBetweenSteps::WaitBetweenSteps()
    : m_holds(g_holds), m_boxes(StandingBox::Count()), m_outer(g_innermostWait) {
    g_innermostWait = this;
}

WaitBetweenSteps::~WaitBetweenSteps() {
    if (g_innermostWait == this) {
        g_innermostWait = m_outer;
        return;
    }
    for (WaitBetweenSteps* wait = g_innermostWait; wait; wait = wait->m_outer)
        if (wait->m_outer == this) {
            wait->m_outer = m_outer;
            break;
        }
}

bool WaitBetweenSteps::Now() {
    return g_innermostWait && g_innermostWait->m_holds == g_holds &&
           g_innermostWait->m_boxes == StandingBox::Count();
}

EditInHand::EditInHand() : EditInHand(nullptr, nullptr) {}

EditInHand::EditInHand(std::function<void()> putBack, std::function<void()> takeAgain)
    : m_putBack(std::move(putBack)),
      m_takeAgain(std::move(takeAgain)),
      m_outer(g_innermostEdit),
      m_exceptions(std::uncaught_exceptions()) {
    g_innermostEdit = this;
}

EditInHand::~EditInHand() {
    // Out of the chain wherever it stands: a command's edit may end
    // before one taken inside it.
    if (g_innermostEdit == this) {
        g_innermostEdit = m_outer;
    } else {
        for (EditInHand* edit = g_innermostEdit; edit; edit = edit->m_outer)
            if (edit->m_outer == this) {
                edit->m_outer = m_outer;
                break;
            }
    }
    RunDueSave(m_exceptions);
}

bool EditInHand::Held() { return g_innermostEdit != nullptr; }

bool EditInHand::CanPutBack() {
    for (const EditInHand* edit = g_innermostEdit; edit; edit = edit->m_outer)
        if (!edit->m_putBack || !edit->m_takeAgain) return false;
    return true;
}

void EditInHand::PutBackWhile(const std::function<void()>& write) {
    if (!g_innermostEdit) {
        write();
        return;
    }
    // Put back from the innermost out, taken again from the outermost in:
    // each edit finds the job as it left it.
    std::vector<EditInHand*> putBack;
    struct TakeAgain {
        std::vector<EditInHand*>& edits;
        ~TakeAgain() {
            for (auto it = edits.rbegin(); it != edits.rend(); ++it) (*it)->m_takeAgain();
        }
    } takeAgain{putBack};
    for (EditInHand* edit = g_innermostEdit; edit; edit = edit->m_outer) {
        if (!edit->m_putBack || !edit->m_takeAgain) continue;
        edit->m_putBack();
        putBack.push_back(edit);
    }
    write();
}

void WholeStep::Mark() {
    Workspace& ws = theWorkspace();
    MapObj* store = theMapObj();
    if (ws.GetAutoSave() != 1 || !store || !ws.HoldsWholeJob()) return;
    if (g_check.on) CheckCount(*store, JobBytesAsSaved(*store));
    ++g_marks;
    const uint64_t count = JobChanges::Current();
    if (g_step.identity == store->GetIdentity() && g_step.count == count) return;
    // A job just read from its file: the file holds it.
    if (g_step.identity != store->GetIdentity() && store->GetReadAtChange() == count) {
        g_step = Step{};
        g_step.identity = store->GetIdentity();
        g_step.count = count;
        return;
    }
    Step step;
    step.identity = store->GetIdentity();
    step.count = count;
    // A large job's bytes take as long as a save to make: its step is
    // known by the count alone.
    if (ws.GetJobFileSize() > kCopiedJobFile) {
        g_step = std::move(step);
        return;
    }
    step.bytes = JobBytesAsSaved(*store);
    step.count = JobChanges::Current();
    step.taken = true;
    step.hash = JobBytesHash(step.bytes);
    step.kept = step.bytes.size() <= kKeptBytes;
    if (!step.kept) std::string().swap(step.bytes);
    step.diskHash = ws.JobFileHashOnDisk();
    step.mark = g_marks;
    g_step = std::move(step);
}

const std::string* WholeStep::Writable(const std::string* now) {
    const MapObj* store = theMapObj();
    if (!store) return nullptr;
    const size_t disk = theWorkspace().JobFileHashOnDisk();
    const bool ours = g_step.identity == store->GetIdentity() && g_step.taken;
    if (now) {
        if (g_check.on) CheckCount(*store, *now);
        const size_t hash = JobBytesHash(*now);
        if ((disk != 0 && hash == disk) || (ours && hash == g_step.hash)) return now;
        // A step known by its count: the job has not changed since.
        if (!g_step.taken && g_step.identity == store->GetIdentity() &&
            g_step.count == JobChanges::Current())
            return now;
    }
    // The job as before the command, unless the file holds it already or
    // has been written since (it may hold later work).
    if (ours && g_step.kept && g_step.mark == g_marks && g_step.hash != disk && disk == g_step.diskHash)
        return &g_step.bytes;
    return nullptr;
}

void WholeStep::Forget() {
    g_step = Step{};
    g_marks = 0;
}

void WholeStep::CheckCounts(bool on) { g_check = CountCheck{.on = on}; }

uint64_t WholeStep::UncountedChanges() { return g_check.uncounted; }
