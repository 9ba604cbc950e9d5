/*
 * Plays user input on a grid and records what the grid reports back. A session prepares the grid,
 * a driver turns its script into typing, keys and clicks, and a listener writes each notification
 * as a line of text while it may also act on the grid, as by opening the editor or moving on. The
 * resulting log is returned to the caller, who compares it with the session's expected lines and
 * checks the end state. Log lines give cells as column,row and keys as numbers, so "key 1" is
 * Enter and "key 5" is Down. Their order is part of the contract.
 */
#pragma once
// Scripted user sessions on a grid, each with the notifications it must
// give. The same table runs on the headless grid and on the Qt grid.

#include <functional>
#include <string>
#include <vector>

#include "platform/Format.h"
#include "platform/Grid.h"

// What a session does to a grid, whichever grid it is.
class GridDriver {
public:
    virtual ~GridDriver() = default;
    virtual GridSurface& Surface() = 0;
    // Printable bytes are typed; '\r' Enter, '\t' Tab, 0x1B Escape.
    virtual void Type(const std::string& text) = 0;
    // Takes the kGridKey values. Enter sent here and '\r' sent through Type are both reported as
    // "key 1".
    virtual void Key(int key) = 0;
    // Stands for a press and a release. The move to the cell falls between the two reports, as the
    // "down" and "up" lines in the sessions show.
    virtual void Click(int col, int row) = 0;
    virtual void DoubleClick(int col, int row) = 0;
    virtual void HeadingClick(int col) = 0;
    // A click on a row's number.
    virtual void SideHeadingClick(int row) = 0;
    // Right click; the popup, when shown, answers `item` (0: dismissed).
    virtual void RightClick(int col, int row, int item) = 0;
    virtual bool EditorOpen() = 0;
};

// Logs every notification; its options make it act as the grids' owners do.
class SessionListener : public GridListener {
public:
    // Not owned, and used without a check, so it must be set before the listener is attached to a
    // grid.
    GridSurface* m_grid = nullptr;
    std::vector<std::string> m_log;
    // Once the editor is open, further characters go into it unreported: typing "ab" logs "char a"
    // alone.
    bool m_startEditOnChar = true;
    // Gives the grid one more row when it reports its bottom, so that the pending move has
    // somewhere to go.
    bool m_appendOnHitBottom = false;
    bool m_refuseAllMoves = false;
    // Refuses the move that follows these keys.
    std::vector<int> m_refuseAfterKeys;
    // On the first arrival at (m_nestFromCol, m_nestFromRow): GotoCell there.
    int m_nestFromCol = -1, m_nestFromRow = -1, m_nestToCol = -1, m_nestToRow = -1;
    // Every cell change sends the cursor back where it came from.
    bool m_bounce = false;
    int m_menuItem = 0;

    // The refusal by key looks at the last key reported, which works because the grid reports a
    // key before it asks about the move. That key is remembered until another is reported, so a
    // later move without a key is judged by it too.
    bool OnCanMove(int oc, int orow, int nc, int nr) override {
        bool ok = !m_refuseAllMoves;
        for (int k : m_refuseAfterKeys)
            if (k == m_lastKey) ok = false;
        m_log.push_back(Format("canmove %d,%d>%d,%d%s", oc, orow, nc, nr, ok ? "" : " no"));
        return ok;
    }
    // The arguments come as both columns, then both rows, unlike OnCanMove, which takes whole
    // cells; mixing them up still compiles. The text of the cell just left is logged to show that
    // an edit is committed before this call.
    void OnCellChange(int oc, int nc, int orow, int nr) override {
        std::string left;
        m_grid->GetCellText(oc, orow, left);
        m_log.push_back(Format("change %d,%d>%d,%d [%s]", oc, orow, nc, nr, left.c_str()));
        if (!m_nestDone && nc == m_nestFromCol && nr == m_nestFromRow) {
            // Set before the move, because GotoCell calls this method again before it returns and
            // the nested move must happen once.
            m_nestDone = true;
            const int r = m_grid->GotoCell(m_nestToCol, m_nestToRow);
            m_log.push_back(Format("goto %d at %d,%d", r, m_grid->GetCurrentCol(), m_grid->GetCurrentRow()));
        }
        if (m_bounce) {
            // Each bounce calls this method again from inside itself. The recursion ends when the
            // grid refuses a move by returning 0.
            const int r = m_grid->GotoCell(oc, orow);
            if (r == 0) m_log.push_back("goto refused");
        }
    }
    // Comes before the key is reported. If a row is appended here, the key and the move follow; if
    // not, the session logs nothing more.
    void OnHitBottom(int rows, int past, int found) override {
        m_log.push_back(Format("hitbottom %d %d %d", rows, past, found));
        if (m_appendOnHitBottom) m_grid->AppendRow();
    }
    void OnLClicked(int c, int r, bool down) override {
        m_log.push_back(Format("click %d,%d %s", c, r, down ? "down" : "up"));
    }
    void OnDClicked(int c, int r) override { m_log.push_back(Format("dclick %d,%d", c, r)); }
    // After true the grid goes on to move to the row, as the row heading session shows.
    bool OnSideHeadingClicked(int r) override {
        m_log.push_back(Format("rowheading %d", r));
        return true;
    }
    void OnTopHeadingClicked(int c, bool down) override {
        m_log.push_back(Format("heading %d %s", c, down ? "down" : "up"));
    }
    void OnKeyDown(int key) override {
        // Kept for OnCanMove, which is called after this when the key leads to a move.
        m_lastKey = key;
        m_log.push_back(Format("key %d", key));
    }
    void OnCharDown(unsigned char ch) override {
        m_log.push_back(Format("char %c", ch));
        if (m_startEditOnChar) {
            // The character is handed over to start the edit, so it becomes part of the text: "a"
            // then "b" gives "ab". A read-only cell answers 0.
            const int r = m_grid->StartEdit(ch);
            if (r == 0) m_log.push_back("edit refused");
        }
    }
    bool OnMenuStart(int c, int r, GridSection s) override {
        m_log.push_back(Format("menustart %d,%d %d", c, r, static_cast<int>(s)));
        // Emptied first, so that the two items do not pile up when the menu is opened again.
        m_grid->EmptyMenu();
        m_grid->AddMenuItem(501, "BKL");
        m_grid->AddMenuItem(502, "PAKU");
        return true;
    }
    void OnMenuCommand(int c, int r, GridSection s, int item) override {
        m_log.push_back(Format("menu %d,%d %d %d", c, r, static_cast<int>(s), item));
    }

private:
    int m_lastKey = 0;
    bool m_nestDone = false;
};

// One row of the table. The setup may be left empty, but the script is called without a check and
// must be set.
struct GridSession {
    const char* m_name;
    int m_rows;
    int m_cols;
    // Runs before the listener is attached, so cells can be filled and the cursor placed without
    // adding to the log. It can also set the listener's options.
    std::function<void(GridSurface&, SessionListener&)> m_setup;
    std::function<void(GridDriver&)> m_script;
    // Compared as a whole, so a missing, extra or reordered notification fails the session.
    std::vector<std::string> m_expected;
    // Checked after the script: current col and row, editor open.
    int m_endCol;
    int m_endRow;
    // Entries that leave this out expect the editor to be closed at the end.
    bool m_endEditing = false;
};

// Order matters: the size comes first because setups go to cells and hide columns, and the
// listener comes last so that only the script is logged. The listener is local, so it is detached
// before returning, while the grid keeps its end state for the caller.
inline std::vector<std::string> RunGridSession(GridDriver& d, const GridSession& s) {
    GridSurface& g = d.Surface();
    SessionListener listener;
    listener.m_grid = &g;
    g.SetNumberCols(s.m_cols);
    g.SetNumberRows(s.m_rows);
    if (s.m_setup) s.m_setup(g, listener);
    g.SetListener(&listener);
    s.m_script(d);
    g.SetListener(nullptr);
    return listener.m_log;
}

// Builds the table anew on each call. Each entry gives the name, rows, columns, setup, script,
// expected log, end column and end row. Rows come before columns there, while cells are column
// first.
inline std::vector<GridSession> GridSessions() {
    auto none = [](GridSurface&, SessionListener&) {};
    return {
        {"TypingThenEnter", 3, 3, none, [](GridDriver& d) { d.Type("ab\r"); },
         {"char a", "key 1", "canmove 0,0>1,0", "change 0,0>1,0 [ab]"}, 1, 0},
        {"EnterOnUneditedCell", 3, 3,
         [](GridSurface& g, SessionListener&) { g.QuickSetText(0, 0, "x"); },
         [](GridDriver& d) { d.Key(kGridKeyEnter); },
         {"key 1", "canmove 0,0>1,0", "change 0,0>1,0 [x]"}, 1, 0},
        {"EscapeDropsEdit", 3, 3,
         [](GridSurface& g, SessionListener&) { g.QuickSetText(0, 0, "old"); },
         [](GridDriver& d) { d.Type("z\x1B"); d.Key(kGridKeyDown); },
         {"char z", "key 5", "canmove 0,0>0,1", "change 0,0>0,1 [old]"}, 0, 1},
        {"DownWhileEditing", 3, 3, none, [](GridDriver& d) { d.Type("7"); d.Key(kGridKeyDown); },
         {"char 7", "key 5", "canmove 0,0>0,1", "change 0,0>0,1 [7]"}, 0, 1},
        {"ClickCommitsEdit", 3, 3, none, [](GridDriver& d) { d.Type("q"); d.Click(2, 1); },
         {"char q", "click 2,1 down", "canmove 0,0>2,1", "change 0,0>2,1 [q]", "click 2,1 up"}, 2, 1},
        {"NestedGoto", 4, 3,
         [](GridSurface&, SessionListener& l) {
             // Tab arrives at 1,0 and the listener at once goes on to 0,2. The nested question and
             // change are logged before "goto 1 at 0,2", since that line is written after GotoCell
             // returns.
             l.m_nestFromCol = 1;
             l.m_nestFromRow = 0;
             l.m_nestToCol = 0;
             l.m_nestToRow = 2;
         },
         [](GridDriver& d) { d.Key(kGridKeyTab); },
         {"key 2", "canmove 0,0>1,0", "change 0,0>1,0 []", "canmove 1,0>0,2", "change 1,0>0,2 []",
          "goto 1 at 0,2"},
         0, 2},
        {"RefusedMove", 3, 3, [](GridSurface&, SessionListener& l) { l.m_refuseAllMoves = true; },
         [](GridDriver& d) { d.Type("k\r"); },
         {"char k", "key 1", "canmove 0,0>1,0 no"}, 0, 0},
        {"HiddenColumnSkipped", 2, 3,
         [](GridSurface& g, SessionListener&) { g.SetColHidden(1, true); },
         [](GridDriver& d) { d.Key(kGridKeyEnter); d.Key(kGridKeyLeft); },
         {"key 1", "canmove 0,0>2,0", "change 0,0>2,0 []", "key 6", "canmove 2,0>0,0",
          "change 2,0>0,0 []"},
         0, 0},
        // Enter where only hidden columns follow leaves the cell in place;
        // Right goes on to the next row.
        {"TrailingHiddenColumnsEndTheRow", 2, 3,
         [](GridSurface& g, SessionListener&) {
             // Leaves 1,0 as the last shown cell of its row. Enter commits "t" and reports a
             // change from the cell to itself, without asking whether the move is allowed. Right
             // then leads to 0,1.
             g.SetColHidden(2, true);
             g.GotoCell(1, 0);
         },
         [](GridDriver& d) { d.Type("t\r"); d.Key(kGridKeyRight); },
         {"char t", "key 1", "change 1,0>1,0 [t]", "key 7", "canmove 1,0>0,1", "change 1,0>0,1 [t]"},
         0, 1},
        {"HiddenCellTakesNoTyping", 1, 2,
         [](GridSurface& g, SessionListener&) {
             // Code can still place the cursor on a hidden column. Typing "x" there is not
             // reported and stores nothing, so Enter logs a change with empty text.
             g.SetColHidden(1, true);
             g.GotoCell(1, 0);
         },
         [](GridDriver& d) { d.Type("x\r"); },
         {"key 1", "change 1,0>1,0 []"}, 1, 0},
        {"LastColumnWraps", 2, 2,
         [](GridSurface& g, SessionListener&) { g.GotoCell(1, 0); },
         [](GridDriver& d) { d.Key(kGridKeyTab); d.Key(kGridKeyEnd); d.Key(kGridKeyTab); d.Key(kGridKeyTab); },
         {"key 2", "canmove 1,0>0,1", "change 1,0>0,1 []", "key 2", "canmove 0,1>1,1",
          "change 0,1>1,1 []", "key 2", "change 1,1>1,1 []"},
         1, 1},
        // Shift+Tab goes back a shown cell, from the first to the end of the
        // row above, committing what was typed; at the very first cell it is
        // no key.
        {"BackTabGoesBackACell", 2, 3,
         [](GridSurface& g, SessionListener&) {
             // With column 2 hidden, 1 is the last shown column. Going back from 0,1 therefore
             // lands on 1,0 and not on 2,0.
             g.SetColHidden(2, true);
             g.GotoCell(1, 1);
         },
         [](GridDriver& d) {
             d.Type("b");
             d.Key(kGridKeyBackTab);
             d.Key(kGridKeyBackTab);
             d.Key(kGridKeyBackTab);
             // The fourth press finds the cursor at 0,0 and adds nothing to the log.
             d.Key(kGridKeyBackTab);
         },
         {"char b", "key 16", "canmove 1,1>0,1", "change 1,1>0,1 [b]", "key 16", "canmove 0,1>1,0",
          "change 0,1>1,0 []", "key 16", "canmove 1,0>0,0", "change 1,0>0,0 []"},
         0, 0},
        // A row's number takes the cursor to its first shown cell, with
        // what was typed committed; Home where the cursor is already on the
        // first row is no key.
        {"RowHeadingGoesToTheRowsFirstCell", 3, 3,
         [](GridSurface& g, SessionListener&) {
             // Column 0 is hidden, so the first shown cell of row 2 is 1,2, where the session
             // ends.
             g.SetColHidden(0, true);
             g.GotoCell(2, 0);
         },
         [](GridDriver& d) {
             d.Key(kGridKeyHome);
             d.Type("h");
             d.SideHeadingClick(2);
         },
         {"char h", "rowheading 2", "canmove 2,0>1,2", "change 2,0>1,2 [h]"}, 1, 2},
        // An arrow that cannot move is no key at all.
        {"ArrowsThatCannotMove", 2, 2, none,
         [](GridDriver& d) {
             d.Key(kGridKeyUp);
             d.Key(kGridKeyLeft);
             d.Key(kGridKeyRight);
             // The cursor is now in the last column, 1, where Right stops. Of the four keys, only
             // the first Right is reported.
             d.Key(kGridKeyRight);
         },
         {"key 7", "canmove 0,0>1,0", "change 0,0>1,0 []"}, 1, 0},
        {"HitBottomNothingAppended", 2, 1,
         [](GridSurface& g, SessionListener&) { g.GotoCell(0, 1); },
         [](GridDriver& d) { d.Key(kGridKeyDown); },
         {"hitbottom 2 1 0"}, 0, 1},
        {"HitBottomAppends", 2, 1,
         [](GridSurface& g, SessionListener& l) {
             // Row 1 is the last of two, so Down hits the bottom. The row appended by the listener
             // becomes row 2, and the move then goes there.
             g.GotoCell(0, 1);
             l.m_appendOnHitBottom = true;
         },
         [](GridDriver& d) { d.Key(kGridKeyDown); },
         {"hitbottom 2 1 0", "key 5", "canmove 0,1>0,2", "change 0,1>0,2 []"}, 0, 2},
        {"PopupChoice", 3, 3, none, [](GridDriver& d) { d.RightClick(1, 2, 502); },
         {"menustart 1,2 0", "menu 1,2 0 502"}, 0, 0},
        {"DoubleClickOnlyReported", 3, 3, none, [](GridDriver& d) { d.DoubleClick(1, 1); },
         {"dclick 1,1"}, 0, 0},
        {"HeadingClickOnlyReported", 3, 3, none, [](GridDriver& d) { d.HeadingClick(2); },
         {"heading 2 down", "heading 2 up"}, 0, 0},
        {"ReadOnlyRefusesEdit", 3, 3,
         [](GridSurface& g, SessionListener&) { g.QuickSetReadOnly(0, 0, true); },
         [](GridDriver& d) { d.Type("x"); },
         {"char x", "edit refused"}, 0, 0},
        {"NestingLimit", 3, 3, [](GridSurface&, SessionListener& l) { l.m_bounce = true; },
         [](GridDriver& d) { d.Key(kGridKeyRight); },
         [] {
             // The key makes the first change and each arrival sends the cursor back, which gives
             // 16 nested changes. The next GotoCell is refused, and that is logged once, by the
             // innermost call.
             std::vector<std::string> log{"key 7"};
             for (int i = 0; i < 16; ++i) {
                 // Even steps go right and odd steps go back. The last step, 15, is odd, so the
                 // cursor ends at 0,0.
                 const bool odd = i % 2 == 1;
                 log.push_back(odd ? "canmove 1,0>0,0" : "canmove 0,0>1,0");
                 log.push_back(odd ? "change 1,0>0,0 []" : "change 0,0>1,0 []");
             }
             log.push_back("goto refused");
             return log;
         }(),
         0, 0},
        {"ReportGridKeepsCell", 3, 1,
         [](GridSurface&, SessionListener& l) {
             // With one column, Enter and Tab would go on to the next row. The listener refuses
             // after these keys, so the cell stays at 0,0.
             l.m_refuseAfterKeys = {kGridKeyLeft, kGridKeyRight, kGridKeyEnter, kGridKeyTab};
         },
         [](GridDriver& d) {
             // Right and Left have no other column to go to, so they are not reported and the
             // listener is never asked.
             d.Key(kGridKeyRight);
             d.Key(kGridKeyLeft);
             // Enter is reported and its move to 0,1 refused, yet the editor is closed when the
             // session ends.
             d.Type("r\r");
             d.Key(kGridKeyTab);
         },
         {"char r", "key 1", "canmove 0,0>0,1 no", "key 2", "canmove 0,0>0,1 no"}, 0, 0},
    };
}
