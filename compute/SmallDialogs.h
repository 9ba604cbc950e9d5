#pragma once
// The one-field dialogs without their widgets: "Modify Stations " (713) and
// "Modify Lot Element" (710), "Go To" (123) and "Select Lot" (222). The Qt
// dialogs are in compute/ui/SmallDlgs.h.

#include <cstdint>
#include <string>
#include <vector>

// The order of a sorted list box: ASCII letters folded, then bytes.
bool ListBoxLess(const std::string& a, const std::string& b);

// Dialogs 713 and 710: one text, preset by the caller and given back on OK.
class ModifyTextForm {
public:
    std::string m_text;
    // OK with the edit's text: true ends the dialog with OK; an empty text
    // beeps and the dialog stays.
    bool Ok(const std::string& editText);
};

class GoToForm {
public:
    enum class Control { Book, Page, Other };

    explicit GoToForm(int16_t& page) : m_page(page) {}

    // The caller's page becomes 0; the Book No. box has the focus.
    void Open();
    // OK or Enter with the focus where it is: true ends the dialog with OK.
    bool Ok();

    std::string m_bookText;
    std::string m_pageText;
    Control m_focus = Control::Book;

private:
    int16_t& m_page;
};

class SelectLotForm {
public:
    // The frame's CV-number texts, sorted.
    void Open();
    // The entry into the edit, all of it selected, with the focus.
    void OnListDoubleClick(int index);
    bool Ok(const std::string& editText);

    std::string m_text;
    std::string m_editText;
    bool m_editSelected = false;
    std::vector<std::string> m_entries;
};
