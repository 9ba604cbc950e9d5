#pragma once
// "Field Book Number" (dialog 175) picks, creates or deletes the field book
// a data-entry window opens on; "Change Field Book Number" (dialog 189) asks
// for a range of grid rows and the field book their lines move to. The
// forms hold what the dialogs show and do what their buttons do; the Qt
// dialogs (entry/ui/FieldBookNoDlg.h) only show the texts and forward the
// user's input. The entry code opens them through EntryDialogs.

#include <cstdint>
#include <string>
#include <vector>

class LineFieldBook;

// The job's field book of exactly that name, or null.
LineFieldBook* FindJobFieldBook(const std::string& name);

class FieldBookNoForm {
public:
    // The name edit takes this many characters.
    static constexpr size_t kMaxNameChars = 8;
    enum OpenResult : int16_t { kOpenStays = 0, kOpenEnds = 1 };

    // Fills the list and the two edits from the open job.
    void Open();
    // A selection change or double click on list entry `index`.
    void SelectEntry(int index);
    // The name edit's text, cut as the edit cuts it.
    void SetNameText(const std::string& text);
    // "&Open", also Enter: kOpenEnds with m_chosen set.
    OpenResult OnOpen();
    // "&Delete": true when a field book was deleted.
    bool OnDelete();
    // Finds `name` among the job's field books and keeps it as the chosen
    // one (null when none); true when found.
    bool FindFieldBook(const std::string& name);

    // ---- What the dialog shows
    std::vector<std::string> m_list;  // list 3041, sorted
    std::string m_nameText;           // edit 3044
    std::string m_surveyFileText;     // edit 1000
    std::string m_assistantText;      // edit 1001
    int m_selection = -1;

    LineFieldBook* m_chosen = nullptr;

private:
    void InsertSorted(const std::string& name);
    // The two edits filled for `book` (null: the job's values), as picking
    // it from the list does.
    void ShowValuesOf(const LineFieldBook* book);
    // What the form last put into the two edits, and for which book (empty:
    // the job's values): an edit still holding it was not typed into.
    std::string m_shownFor;
    std::string m_shownSurveyFile;
    std::string m_shownAssistant;
    // Deletes the chosen field book after the second question.
    bool DeleteFieldBook();
};

class ChangeFieldBookNoForm {
public:
    enum class Field { FromRow, ToRow, FieldBook, OkButton };
    enum OkResult : int16_t { kOkStays = 0, kOkEnds = 1 };

    // The From Row edit gets the focus with its text selected.
    void Open();
    // Enter with the focus on `from`: the field the focus moves to. On the
    // OK button Enter runs OK: the caller does that when the answer is
    // OkButton from OkButton.
    Field NextOnEnter(Field from) const;
    OkResult OnOk();

    std::string m_fromText;       // edit 1000
    std::string m_toText;         // edit 1001
    std::string m_fieldBookText;  // edit 1002
    Field m_focus = Field::FromRow;
    bool m_selected = false;

    int m_fromRow = 0;
    int m_toRow = 0;
    LineFieldBook* m_chosen = nullptr;
};

// What "Change Field Book Number" answers.
struct ChangeFieldBookChoice {
    int m_fromRow = 0;
    int m_toRow = 0;
    LineFieldBook* m_fieldBook = nullptr;
};

// The dialogs entry code opens. The program installs the Qt forms; the
// default answers Cancel and shows nothing.
class EntryDialogs {
public:
    virtual ~EntryDialogs() = default;
    // "Field Book Number": true on OK with the chosen field book (which may
    // be null after a Delete).
    virtual bool RunFieldBookNo(LineFieldBook*& chosen) = 0;
    // "Change Field Book Number": true on OK.
    virtual bool RunChangeFieldBookNo(ChangeFieldBookChoice& choice) = 0;
};

EntryDialogs& TheEntryDialogs();
// Null restores the default. The caller keeps ownership.
void SetEntryDialogs(EntryDialogs* dialogs);

// Recording fake: answers from its fields and counts the calls.
class RecordingEntryDialogs : public EntryDialogs {
public:
    // Installs itself; the destructor restores the default.
    RecordingEntryDialogs();
    ~RecordingEntryDialogs() override;

    bool RunFieldBookNo(LineFieldBook*& chosen) override;
    bool RunChangeFieldBookNo(ChangeFieldBookChoice& choice) override;

    bool m_fieldBookOk = true;
    LineFieldBook* m_fieldBook = nullptr;
    bool m_changeOk = true;
    ChangeFieldBookChoice m_change;
    int m_fieldBookCalls = 0;
    int m_changeCalls = 0;
};
