#pragma once
// A headless grid that plays the user on the engine: typing, keys, clicks,
// double clicks, heading clicks and popup choices. It records what a window
// would show (editor, redraws, top row) for tests.

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/GridEngine.h"

class FakeGrid : public GridEngine, private GridPresenter {
public:
    FakeGrid() { SetPresenter(this); }

    // The user.
    // Each byte: a printable one is typed (into the editor when open),
    // '\r' presses Enter, '\t' Tab, 0x1B Escape.
    void Type(const std::string& text);
    void PressKey(int key) { UserKey(key); }
    void Click(int col, int row) {
        UserPress(col, row);
        UserRelease(col, row);
    }
    void DoubleClick(int col, int row) { UserDoubleClick(col, row); }
    void HeadingClick(int col) { Click(col, -1); }
    void HeadingDoubleClick(int col) { UserDoubleClick(col, -1); }
    // The next popup answers `item` (0: dismissed).
    void ChoosePopupItem(int item) { m_popupAnswers.push_back(item); }
    // Drops the answers no popup took.
    void ClearPopupAnswers() { m_popupAnswers.clear(); }
    void RightClick(int col, int row) { UserRightClick(col, row); }

    // What a window would show.
    bool EditorOpen() const { return m_editorOpen; }
    const std::string& EditorBuffer() const { return m_editor; }
    int RedrawCountOfRow(int row) const;
    int RedrawAllCount() const { return m_redrawAll; }
    void ResetRedrawCounts() {
        m_rowRedraws.clear();
        m_redrawAll = 0;
    }
    const std::vector<std::vector<GridMenuItem>>& PopupsShown() const { return m_popups; }
    // Layouts asked of the window since the last reset.
    int LayoutCount() const { return m_layouts; }
    void ResetLayoutCount() { m_layouts = 0; }

private:
    void OpenEditor(int, int, const std::string& text) override {
        m_editorOpen = true;
        m_editor = text;
    }
    void CloseEditor() override { m_editorOpen = false; }
    std::string EditorText() const override { return m_editor; }
    void ShapeChanged(int, int) override {}
    void Redraw(int col, int row) override;
    void CurrentChanged(int, int) override {}
    void TopRowChanged(int) override {}
    void LayoutChanged() override { ++m_layouts; }
    int ShowPopup(int, int, const std::vector<GridMenuItem>& items) override;

    bool m_editorOpen = false;
    std::string m_editor;
    std::map<int, int> m_rowRedraws;
    int m_redrawAll = 0;
    int m_layouts = 0;
    std::deque<int> m_popupAnswers;
    std::vector<std::vector<GridMenuItem>> m_popups;
};
