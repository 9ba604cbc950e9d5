/*
 * Holds the logic of the small dialogs: taking over an edited text, reading a book and page, and
 * choosing from a sorted list. The Ok methods return true when the dialog may close. TakeText
 * serves both plain text forms, while GoToForm also moves m_focus, which decides what its next Ok
 * does. SelectLotForm must be opened first, since Open fills the entries that a double click
 * indexes.
 */
#include "compute/SmallDialogs.h"

#include <algorithm>
#include <cstdlib>

#include "model/TokenReader.h"
#include "platform/Services.h"

namespace {

// The largest int16_t value, so the cast of an accepted page in GoToForm::Ok loses nothing.
constexpr int kLastPage = 32767;

void ErrorBox(const char* text) {
    Messages().MessageBox(text, "ERROR", MsgButtons::Ok, MsgIcon::Error);
}

// OK of a one-text dialog: an empty text beeps and keeps it open.
bool TakeText(std::string& text, const std::string& editText) {
    // Stored before the test, so a refused empty text still overwrites the old value.
    text = editText;
    if (!text.empty()) return true;
    Messages().Beep();
    return false;
}

char Fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

// "A10" comes before "a2": the first letters fold alike, then '1' is less than '2'. Bytes compare
// unsigned, so those above 127 follow ASCII. Texts equal after folding fall back to raw bytes, "A"
// before "a", so that just identical strings tie in the sort.
bool ListBoxLess(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const char fa = Fold(a[i]), fb = Fold(b[i]);
        if (fa != fb) return static_cast<unsigned char>(fa) < static_cast<unsigned char>(fb);
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

bool ModifyTextForm::Ok(const std::string& editText) { return TakeText(m_text, editText); }

void GoToForm::Open() {
    // m_page is a reference, so this resets the caller's own variable at once, before any OK.
    m_page = 0;
    m_focus = Control::Book;
}

bool GoToForm::Ok() {
    const Control before = m_focus;
    if (m_bookText.empty()) {
        ErrorBox("Unacceptable book name! Enter again.");
        m_focus = Control::Book;
    } else {
        m_focus = Control::Page;
    }
    // With the focus on the book box, OK just moves on to the page box, or stays after the error;
    // the page is not read yet.
    if (before == Control::Book) return false;
    bool ends = false;
    int page = 0;
    // A page is digits only, as the grids' page cell: "abc" is no page 0.
    if (!m_pageText.empty() && ReadTypedWholeNumber(m_pageText, kLastPage, page)) {
        m_page = static_cast<int16_t>(page);
        ends = true;
    } else {
        ErrorBox("Unacceptable page number!");
        m_focus = Control::Page;
    }
    if (m_focus == Control::Page) return ends;
    if (m_bookText.empty()) {
        ErrorBox("Unacceptable book name!");
        m_focus = Control::Book;
    } else {
        m_focus = Control::Page;
    }
    return ends;
}

void SelectLotForm::Open() {
    m_entries = Frame().GetCvNumberTexts();
    std::sort(m_entries.begin(), m_entries.end(), ListBoxLess);
}

void SelectLotForm::OnListDoubleClick(int index) {
    if (index < 0 || index >= static_cast<int>(m_entries.size())) return;
    m_text = m_entries[static_cast<size_t>(index)];
    m_editText = m_text;
    m_editSelected = true;
}

bool SelectLotForm::Ok(const std::string& editText) { return TakeText(m_text, editText); }
