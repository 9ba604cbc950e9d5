/*
 * Works the two field book forms, apart from any window: one picks, creates or deletes a field
 * book, the other reads a row range and the book its lines go to. Open must run first in the
 * picking form, because it fills the list and takes the copies of the two edits that OnOpen later
 * compares with. Names are looked up in the job's MapObj, and the result stays in m_chosen, which
 * the caller reads once the form ends. Refusals show a message or stay silent, and leave the form
 * open. The end of the file holds the replaceable EntryDialogs service, which answers Cancel until
 * something is installed.
 */
#include "entry/FieldBookDialogs.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "entry/GridEntry.h"
#include "model/JobInfo.h"
#include "model/LineFieldBook.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/TokenReader.h"
#include "model/Workspace.h"
#include "platform/Services.h"
#include "varlo/VarloColumns.h"

namespace {

// Only A to Z move, by 32: 'Q' (81) becomes 'q' (113). Bytes from 128 up pass unchanged, so
// accented letters keep their case.
unsigned char FoldAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

// The list's order: bytes compared with ASCII case folded.
bool ListBefore(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            // The casts matter where char is signed: without them bytes from 128 up would be
            // negative and sort before the letters. Digits compare one by one, so "bk10" comes
            // before "BK2".
            return FoldAscii(static_cast<unsigned char>(x)) < FoldAscii(static_cast<unsigned char>(y));
        });
}

bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix) {
    // Keeps text[i] inside the string in the loop below. An empty prefix matches every text, which
    // is why OnDelete turns an empty name away first.
    if (prefix.size() > text.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (FoldAscii(static_cast<unsigned char>(text[i])) !=
            FoldAscii(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// A new field book of that name filed in the job; null without a job.
LineFieldBook* CreateFieldBook(const std::string& name) {
    auto book = std::make_unique<LineFieldBook>(std::string_view(name));
    // When filing fails the unique_ptr still owns the book and frees it. After a success release()
    // gives it up, and callers hold a plain pointer they must not delete.
    if (!book->AddToJob()) return nullptr;
    return book.release();
}

// A typed name the line files could not carry, told; false when it can.
bool RefusedName(const std::string& name) {
    const std::string fault = FieldBookNameFault(name);
    if (fault.empty()) return false;
    Messages().MessageBox(fault, "Warning", MsgButtons::Ok, MsgIcon::Warning);
    return true;
}

class CancellingEntryDialogs : public EntryDialogs {
public:
    bool RunFieldBookNo(LineFieldBook*&) override { return false; }
    bool RunChangeFieldBookNo(ChangeFieldBookChoice&) override { return false; }
};

CancellingEntryDialogs g_defaultDialogs;
// Null means the cancelling default answers. The pointer is not owned, so whoever installs a
// service must take it out before destroying it.
EntryDialogs* g_dialogs = nullptr;

}  // namespace

LineFieldBook* FindJobFieldBook(const std::string& name) {
    MapObj* store = theMapObj();
    return store ? store->FindFieldBook(name) : nullptr;
}

// ---- Field Book Number ----------------------------------------------------------

void FieldBookNoForm::Open() {
    m_list.clear();
    if (MapObj* store = theMapObj())
        for (const auto& [name, book] : store->GetFieldBooks())
            if (book && book->GetKind() == kFieldBook && !book->GetName().empty())
                InsertSorted(book->GetName());
    m_selection = -1;
    ShowValuesOf(nullptr);
}

void FieldBookNoForm::ShowValuesOf(const LineFieldBook* book) {
    const JobInfo* job = theWorkspace().GetJobInfo();
    const std::string jobFile = job ? job->GetSurveyFileRef() : std::string();
    const std::string jobAssistant = job ? job->GetSurveyedBy() : std::string();
    // Each edit falls back on its own: a book with a survey file number but no assistant shows its
    // own number beside the job's assistant.
    const std::string file = book ? book->GetSurveyFileNumber() : std::string();
    const std::string assistant = book ? book->GetFieldAssistant() : std::string();
    m_surveyFileText = !file.empty() ? file : jobFile;
    m_assistantText = !assistant.empty() ? assistant : jobAssistant;
    m_shownFor = book ? book->GetName() : std::string();
    // The copies are taken after both edits are filled, so an edit that differs from its copy was
    // typed into since.
    m_shownSurveyFile = m_surveyFileText;
    m_shownAssistant = m_assistantText;
}

void FieldBookNoForm::InsertSorted(const std::string& name) {
    // Relies on the list already being in ListBefore order. Names that differ only in case count
    // as equal there, and the later one goes after the earlier.
    m_list.insert(std::upper_bound(m_list.begin(), m_list.end(), name, ListBefore), name);
}

void FieldBookNoForm::SelectEntry(int index) {
    if (index < 0 || index >= static_cast<int>(m_list.size())) return;
    SetNameText(m_list[static_cast<size_t>(index)]);
    m_selection = -1;
    if (!FindFieldBook(m_nameText)) return;
    ShowValuesOf(m_chosen);
}

void FieldBookNoForm::SetNameText(const std::string& text) {
    m_nameText = text.substr(0, kMaxNameChars);
}

bool FieldBookNoForm::FindFieldBook(const std::string& name) {
    // Overwrites m_chosen even when nothing is found, so a failed search also drops the earlier
    // choice.
    m_chosen = FindJobFieldBook(name);
    return m_chosen != nullptr;
}

FieldBookNoForm::OpenResult FieldBookNoForm::OnOpen() {
    const std::string name = TrimmedText(m_nameText);
    if (name.empty()) return kOpenStays;
    if (RefusedName(name)) return kOpenStays;
    // A book named by typing opens with its own values, as picked from the
    // list: an edit the form filled for another book (or with the job's
    // values) and not typed into since takes the book's own.
    if (const LineFieldBook* existing = FindJobFieldBook(name);
        existing && existing->GetName() != m_shownFor) {
        // Both texts are saved before ShowValuesOf, which replaces the edits and their copies.
        // With the job's assistant shown and only the file number typed, an existing book keeps
        // the typed number but gets its own assistant back.
        const std::string typedFile = m_surveyFileText;
        const std::string typedAssistant = m_assistantText;
        const bool fileTyped = typedFile != m_shownSurveyFile;
        const bool assistantTyped = typedAssistant != m_shownAssistant;
        ShowValuesOf(existing);
        if (fileTyped) m_surveyFileText = typedFile;
        if (assistantTyped) m_assistantText = typedAssistant;
    }
    // The book's number and assistant go into the columns of the
    // submission files' field book record.
    std::string fault = SurveyFileNumberFault(m_surveyFileText);
    // Checked only when the number passed, so one message names one fault.
    if (fault.empty()) fault = TypedFieldFault(kVarloBklTable, "field assistant", m_assistantText);
    if (!fault.empty()) {
        Messages().MessageBox(fault, "Warning", MsgButtons::Ok, MsgIcon::Warning);
        return kOpenStays;
    }
    if (!FindFieldBook(name)) {
        if (Messages().AskYesNo("This Field Book Does Not Exists !\nDo You Want To Create One ?",
                                "Info") != kYes)
            return kOpenStays;
        // Both checks have passed by now, so a book is not created for values that are then
        // refused.
        m_chosen = CreateFieldBook(name);
        if (!m_chosen) return kOpenStays;
    }
    m_chosen->SetKind(kFieldBook);
    m_chosen->SetSurveyFileNumber(m_surveyFileText);
    m_chosen->SetFieldAssistant(m_assistantText);
    return kOpenEnds;
}

bool FieldBookNoForm::OnDelete() {
    const std::string name = m_nameText;
    if (name.empty()) return false;
    // A quick test by the beginning of the name: "bk" passes when "BK12" is listed. The exact
    // search further down still decides which book goes.
    const bool listed = std::any_of(m_list.begin(), m_list.end(), [&](const std::string& entry) {
        return StartsWithIgnoringCase(entry, name);
    });
    if (!listed) return false;
    if (Messages().AskYesNo("Are You Sure You Want\nTo Delete This Field Book ?", "Warning") != kYes)
        return false;
    if (!FindFieldBook(name)) return false;
    // The count is raised by AttachFieldBook of the entry grids and lowered by their destructor.
    // Deleting an open book would leave such a grid with a dangling pointer.
    if (m_chosen->GetOpenWindowCount() > 0) {
        Messages().MessageBox("Please Close The Field Book Window Before You Try To Delete It !",
                              "Info", MsgButtons::Ok, MsgIcon::None);
        return false;
    }
    if (!DeleteFieldBook()) return false;
    // The entry of exactly the deleted name goes.
    const auto it = std::find(m_list.begin(), m_list.end(), name);
    if (it != m_list.end()) m_list.erase(it);
    // A single blank trims to an empty name, so Open pressed right after a delete keeps the form
    // up and creates nothing.
    m_nameText = " ";
    return true;
}

bool FieldBookNoForm::DeleteFieldBook() {
    if (Messages().AskYesNo("Are You Sure ???", "Delete Confirmation") != kYes) return false;
    MapObj* store = theMapObj();
    if (!store) return false;
    LineFieldBook* book = m_chosen;
    // A copy, because the name is still needed while the store removes the book that holds the
    // original.
    const std::string name = book->GetName();
    std::vector<ReducedLine*> observed;
    std::string lineBook;
    for (const auto& [key, line] : store->GetLines()) {
        if (!line) continue;
        line->GetFieldBookName(lineBook);
        if (lineBook != name) continue;
        // Only observed lines go with their book. Lines of another kind stay in the job and merely
        // lose the link to it.
        if (line->GetKind() == kLineObserved)
            observed.push_back(line.get());
        else
            line->SetFieldBook(nullptr);
    }
    // Deleted lines move out of the map being walked above.
    for (ReducedLine* line : observed) store->DeleteLine(line);
    store->DeleteFieldBook(name);
    m_chosen = nullptr;
    // Compares the address without reading the book, which is gone. A current book left set would
    // be attached by the next grid opened.
    if (theWorkspace().GetCurrentFieldBook() == book) theWorkspace().SetCurrentFieldBook(nullptr);
    return true;
}

// ---- Change Field Book Number -------------------------------------------------------

void ChangeFieldBookNoForm::Open() {
    m_focus = Field::FromRow;
    m_selected = true;
}

ChangeFieldBookNoForm::Field ChangeFieldBookNoForm::NextOnEnter(Field from) const {
    switch (from) {
        // Enter does not leave an empty field, so the OK button is reached this way only with all
        // three filled.
        case Field::FromRow: return m_fromText.empty() ? from : Field::ToRow;
        case Field::ToRow: return m_toText.empty() ? from : Field::FieldBook;
        case Field::FieldBook: return m_fieldBookText.empty() ? from : Field::OkButton;
        case Field::OkButton: return Field::OkButton;
    }
    return from;
}

ChangeFieldBookNoForm::OkResult ChangeFieldBookNoForm::OnOk() {
    if (m_fromText.empty() || m_toText.empty()) return kOkStays;
    const std::string name = TrimmedText(m_fieldBookText);
    if (name.empty()) return kOkStays;
    if (RefusedName(name)) {
        m_focus = Field::FieldBook;
        return kOkStays;
    }
    // Row numbers are digits only, as a grid's page cell: "3abc" is no row
    // 3, and nothing moves on a guess.
    constexpr int kMostRows = 9999999;
    int from = 0, to = 0;
    const bool fromRead = ReadTypedWholeNumber(m_fromText, kMostRows, from);
    // The second number is read only if the first was good, so fromRead alone tells which field
    // gets the focus.
    if (!fromRead || !ReadTypedWholeNumber(m_toText, kMostRows, to)) {
        Messages().MessageBox("Invalid Number !", "Warning", MsgButtons::Ok, MsgIcon::Warning);
        m_focus = fromRead ? Field::ToRow : Field::FromRow;
        return kOkStays;
    }
    m_fromRow = from;
    m_toRow = to;
    m_chosen = FindJobFieldBook(name);
    // An unknown name is created without asking.
    if (!m_chosen) m_chosen = CreateFieldBook(name);
    if (!m_chosen) return kOkStays;
    m_chosen->SetKind(kFieldBook);
    return kOkEnds;
}

// ---- The service ----------------------------------------------------------------------

EntryDialogs& TheEntryDialogs() { return g_dialogs ? *g_dialogs : g_defaultDialogs; }

void SetEntryDialogs(EntryDialogs* dialogs) { g_dialogs = dialogs; }

RecordingEntryDialogs::RecordingEntryDialogs() { SetEntryDialogs(this); }

RecordingEntryDialogs::~RecordingEntryDialogs() {
    // Takes itself out only while it is the installed service. One installed later stays in place.
    if (&TheEntryDialogs() == this) SetEntryDialogs(nullptr);
}

bool RecordingEntryDialogs::RunFieldBookNo(LineFieldBook*& chosen) {
    // Counted before the answer is looked at, so cancelled calls count too. On Cancel the caller's
    // variable is left untouched.
    ++m_fieldBookCalls;
    if (!m_fieldBookOk) return false;
    chosen = m_fieldBook;
    return true;
}

bool RecordingEntryDialogs::RunChangeFieldBookNo(ChangeFieldBookChoice& choice) {
    ++m_changeCalls;
    if (!m_changeOk) return false;
    choice = m_change;
    return true;
}
