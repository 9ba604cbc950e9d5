/*
 * Turns a string into the engine's key and character input, keeps the open editor's text itself,
 * and answers popups from a queue filled beforehand.
 */
#include "platform/GridFake.h"

void FakeGrid::Type(const std::string& text) {
    for (unsigned char ch : text) {
        if (ch == '\r') {
            PressKey(kGridKeyEnter);
        } else if (ch == '\t') {
            PressKey(kGridKeyTab);
        } else if (ch == 0x1B) {
            PressKey(kGridKeyEscape);
        } else if (m_editorOpen && ((ch >= 0x20 && ch <= 0x7E) || ch >= 0xA0)) {
            // The engine hears nothing of these bytes; m_editorOpen is read anew for each one, as
            // a key before it may have closed the editor.
            m_editor += static_cast<char>(ch);
        } else {
            UserChar(ch);
        }
    }
}

int FakeGrid::RedrawCountOfRow(int row) const {
    auto it = m_rowRedraws.find(row);
    return it == m_rowRedraws.end() ? 0 : it->second;
}

void FakeGrid::Redraw(int col, int row) {
    if (row == -2)
        ++m_redrawAll;  // a whole column, or everything
    else
        ++m_rowRedraws[row];
    (void)col;
}

int FakeGrid::ShowPopup(int, int, const std::vector<GridMenuItem>& items) {
    m_popups.push_back(items);
    if (m_popupAnswers.empty()) return 0;
    const int item = m_popupAnswers.front();
    m_popupAnswers.pop_front();
    return item;
}
