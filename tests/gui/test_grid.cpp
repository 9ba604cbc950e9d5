// The grid contract on the Qt grid, offscreen, through real key and mouse
// events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDialog>
#include <QRadioButton>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <QFontMetricsF>
#include <QStyle>
#include <cmath>

#include "platform/Codes.h"
#include "platform/qt/QtGrid.h"
#include "platform/qt/QtPrintService.h"
#include "platform/qt/TextGuard.h"
#include "varlo/VarloGrid.h"
#include "platform/Fakes.h"
#include <QInputMethodEvent>
#include "gui/modal_script.h"
#include "support/TempFolder.h"
#include <QFileDialog>
#include <filesystem>
#include "tests/platform/test_grid_sessions.h"

namespace {

// A code without a case here is pressed as F1, so a new grid key needs its own case before a
// session can use it.
int QtKeyOf(int key) {
    switch (key) {
        case kGridKeyEnter: return Qt::Key_Return;
        case kGridKeyTab: return Qt::Key_Tab;
        case kGridKeyEscape: return Qt::Key_Escape;
        case kGridKeyUp: return Qt::Key_Up;
        case kGridKeyDown: return Qt::Key_Down;
        case kGridKeyLeft: return Qt::Key_Left;
        case kGridKeyRight: return Qt::Key_Right;
        case kGridKeyPageUp: return Qt::Key_PageUp;
        case kGridKeyPageDown: return Qt::Key_PageDown;
        case kGridKeyHome: return Qt::Key_Home;
        case kGridKeyEnd: return Qt::Key_End;
        case kGridKeyDelete: return Qt::Key_Delete;
        case kGridKeyF12: return Qt::Key_F12;
        case kGridKeyBackTab: return Qt::Key_Backtab;
        default: return Qt::Key_F1;
    }
}

// Lets the shared grid sessions drive a real QtGrid: each step becomes a Qt key or mouse event
// sent to the widget, while results are read from the engine behind it. The tests below reuse it
// and reach through m_grid for the model, the viewport and the scroll bars.
class QtGridDriver : public GridDriver {
public:
    // The grid is sized and shown, and its events are run, before a step asks for a cell's
    // rectangle: the mouse steps aim at positions that exist only once the widget is laid out.
    QtGridDriver() {
        m_grid.resize(500, 300);
        m_grid.show();
        QApplication::processEvents();
    }
    QtGrid m_grid;
    GridSurface& Surface() override { return m_grid.Surface(); }
    // Goes byte by byte, so it suits ASCII text; tests that need other letters send key events
    // carrying the text themselves. FocusTarget is asked again for each character, because an
    // earlier one may have opened or closed the editor.
    void Type(const std::string& text) override {
        for (char ch : text) {
            if (ch == '\r')
                QTest::keyClick(m_grid.FocusTarget(), Qt::Key_Return);
            else if (ch == '\t')
                QTest::keyClick(m_grid.FocusTarget(), Qt::Key_Tab);
            else if (ch == 0x1B)
                QTest::keyClick(m_grid.FocusTarget(), Qt::Key_Escape);
            else
                QTest::keyClicks(m_grid.FocusTarget(), QString(QChar(ch)));
        }
    }
    void Key(int key) override { QTest::keyClick(m_grid.FocusTarget(), static_cast<Qt::Key>(QtKeyOf(key))); }
    void Click(int col, int row) override {
        QTest::mouseClick(m_grid.viewport(), Qt::LeftButton, {}, m_grid.CellRect(col, row).center());
    }
    // Sends the double-click event alone, without the press and release that a mouse would give
    // before it.
    void DoubleClick(int col, int row) override {
        const QPointF p = m_grid.CellRect(col, row).center();
        QMouseEvent e(QEvent::MouseButtonDblClick, p, m_grid.viewport()->mapToGlobal(p), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_grid.viewport(), &e);
    }
    // Aims at the middle of the section, clear of the edges where a header starts a resize.
    // sectionViewportPosition already takes scrolling into account, so the point is right for the
    // header's viewport.
    void HeadingClick(int col) override {
        QHeaderView* h = m_grid.horizontalHeader();
        const QPoint p(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, p);
    }
    void SideHeadingClick(int row) override {
        QHeaderView* h = m_grid.verticalHeader();
        const QPoint p(h->width() / 2, h->sectionViewportPosition(row) + h->sectionSize(row) / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, p);
    }
    // Chooses the menu entry whose action data equals `item`; with 0, or a number the menu does
    // not have, the menu is dismissed with Escape.
    void RightClick(int col, int row, int item) override {
        // Queued before the press: a popup that runs its own event loop keeps mousePress from
        // returning until it is closed, so the answer must already be waiting.
        QTimer::singleShot(0, [item] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            for (QAction* a : menu->actions())
                if (item != 0 && a->data().toInt() == item) {
                    menu->setActiveAction(a);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            QTest::keyClick(menu, Qt::Key_Escape);
        });
        QTest::mousePress(m_grid.viewport(), Qt::RightButton, {}, m_grid.CellRect(col, row).center());
        QTest::mouseRelease(m_grid.viewport(), Qt::RightButton, {}, m_grid.CellRect(col, row).center());
    }
    // Open means visible: the editor widget is there throughout and is only shown and hidden.
    bool EditorOpen() override { return m_grid.Editor()->isVisible(); }
};

TEST(QtGridContract, SessionsOnTheQtGrid) {
    for (const GridSession& s : GridSessions()) {
        SCOPED_TRACE(s.m_name);
        // A new grid for each session, so that no cursor, text or open editor carries over from
        // the one before.
        QtGridDriver d;
        EXPECT_EQ(RunGridSession(d, s), s.m_expected);
        EXPECT_EQ(d.m_grid.Engine().GetCurrentCol(), s.m_endCol);
        EXPECT_EQ(d.m_grid.Engine().GetCurrentRow(), s.m_endRow);
        EXPECT_EQ(d.EditorOpen(), s.m_endEditing);
    }
}

// A handler that stops for a message box must not find an editor open
// behind it, nor leave one when the box closes.
class BoxOnChange : public SessionListener {
public:
    // Starts as true, so the test's EXPECT_FALSE also fails when the handler is never called.
    bool m_editorOpenInHandler = true;
    // Must be set before the listener is attached, since OnCellChange uses it unchecked.
    QLineEdit* m_editor = nullptr;
    void OnCellChange(int oc, int nc, int orow, int nr) override {
        SessionListener::OnCellChange(oc, nc, orow, nr);
        m_editorOpenInHandler = m_editor->isVisible();
        // The closing of the box is queued first, because QMessageBox::information does not return
        // until the box has been answered.
        QTimer::singleShot(0, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
        });
        QMessageBox::information(nullptr, "Warning", "Row 1 checked");
    }
};

TEST(QtGridContract, ModalBoxFromCellChangeLeavesNoEditor) {
    QtGridDriver d;
    GridSurface& g = d.Surface();
    g.SetNumberCols(3);
    g.SetNumberRows(3);
    BoxOnChange l;
    l.m_grid = &g;
    l.m_editor = d.m_grid.Editor();
    g.SetListener(&l);
    d.Type("a");
    EXPECT_TRUE(d.EditorOpen());
    // Return stores the text and moves the cursor; that raises OnCellChange and its box, so this
    // call comes back only after the box has closed.
    d.Type("\r");
    QApplication::processEvents();
    EXPECT_FALSE(l.m_editorOpenInHandler);
    EXPECT_FALSE(d.EditorOpen());
    std::string t;
    g.GetCellText(0, 0, t);
    EXPECT_EQ(t, "a");
    // The grid must still take keys after the box: the next character has to reach the listener as
    // the last entry of its log.
    d.Type("b");
    EXPECT_EQ(l.m_log.back(), "char b");
    // The listener is declared after the driver and so is destroyed before it; detaching it keeps
    // the grid from holding a pointer to a dead object.
    g.SetListener(nullptr);
}

// A click that Qt turns into a double click because it came soon after
// another and near it (a row stored by the first click, a message box
// closed by it) still moves the cursor when it lands on another cell; a
// double click on the cell pressed stays a double click.
TEST(QtGridContract, AQuickClickOnAnotherCellMovesTheCursor) {
    struct DoubleClicks : GridListener {
        int count = 0;
        void OnDClicked(int, int) override { ++count; }
    } doubleClicks;
    QtGridDriver d;
    GridSurface& g = d.Surface();
    g.SetNumberCols(3);
    g.SetNumberRows(3);
    g.SetListener(&doubleClicks);
    // Makes (0, 1) the cell last pressed, against which the double click at (2, 2) is compared.
    d.Click(0, 1);
    ASSERT_EQ(d.m_grid.Engine().GetCurrentRow(), 1);
    // Sends one bare mouse event, so the test decides itself what Qt reports as a double click. A
    // release carries no held buttons, as buttons() gives the state after the event.
    auto send = [&d](QEvent::Type type, int col, int row) {
        const QPointF p = d.m_grid.CellRect(col, row).center();
        QMouseEvent e(type, p, d.m_grid.viewport()->mapToGlobal(p), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(d.m_grid.viewport(), &e);
    };
    send(QEvent::MouseButtonDblClick, 2, 2);
    send(QEvent::MouseButtonRelease, 2, 2);
    EXPECT_EQ(d.m_grid.Engine().GetCurrentCol(), 2);
    EXPECT_EQ(d.m_grid.Engine().GetCurrentRow(), 2);
    // The event counted as a plain click: the cursor went from (0, 1) to (2, 2) and no double
    // click was reported.
    EXPECT_EQ(doubleClicks.count, 0);
    // Pressed, then double-clicked where it was pressed: a double click.
    d.Click(1, 0);
    // Same event type, but on the cell just pressed, so this time the count goes from 0 to 1.
    send(QEvent::MouseButtonDblClick, 1, 0);
    send(QEvent::MouseButtonRelease, 1, 0);
    EXPECT_EQ(d.m_grid.Engine().GetCurrentCol(), 1);
    EXPECT_EQ(d.m_grid.Engine().GetCurrentRow(), 0);
    EXPECT_EQ(doubleClicks.count, 1);
    g.SetListener(nullptr);
}

// The engine keeps Windows-1252 bytes while Qt works in Unicode, so typed letters have to be
// converted on the way into the cell. The euro is the telling case: it has a byte in Windows-1252
// but none in Latin-1.
TEST(QtGridContract, WindowsCharactersSurviveTheEditor) {
    QtGridDriver d;
    GridSurface& g = d.Surface();
    g.SetNumberCols(1);
    g.SetNumberRows(2);
    SessionListener l;
    l.m_grid = &g;
    g.SetListener(&l);
    // A letter without a Windows-1252 form is refused before it gets here
    // (UnstorableTextGuard, below).
    for (const char* typed : {"\xC2\xB0", "x", "\xE2\x82\xAC"})
        QTest::sendKeyEvent(QTest::Click, d.m_grid.FocusTarget(), Qt::Key_unknown, QString::fromUtf8(typed),
                            Qt::NoModifier);
    // Leaving the row stores the editor's text; until then the cell cannot be expected to hold it.
    d.Key(kGridKeyDown);
    std::string t;
    g.GetCellText(0, 0, t);
    // Three letters give three bytes: U+00B0 becomes B0, x stays x, and U+20AC becomes 80.
    EXPECT_EQ(t, "\xB0x\x80");  // degree sign and euro
    g.SetListener(nullptr);
}

// A letter the job's Windows-1252 texts cannot hold is refused where it
// enters, with a box naming it: typed into a grid cell or a line edit,
// composed by an input method, pasted by keys, by the context menu or by
// the grid's Paste. Letters Windows-1252 has pass.
TEST(UnstorableTextGuard, ALetterOutsideWindows1252IsRefusedAtTheField) {
    FakeMessageService messages;
    UnstorableTextGuard guard;
    // Installed on the application, the filter sees the events of the grid and of the line edit
    // alike.
    qApp->installEventFilter(&guard);
    const QString macron = QString::fromUtf8("\xC4\xAA");  // I with macron
    const std::string told = "The letter \"\xC4\xAA\" cannot be stored in the job !";
    auto typeText = [](QWidget* target, const QString& text) {
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, text, Qt::NoModifier);
    };

    QtGridDriver d;
    GridSurface& g = d.Surface();
    g.SetNumberCols(1);
    g.SetNumberRows(3);
    SessionListener l;
    l.m_grid = &g;
    g.SetListener(&l);
    // Before the editor opens and while it is open.
    typeText(d.m_grid.FocusTarget(), macron);
    // With the letter typed before this loop, the refused one comes twice, once with the editor
    // closed and once with it open. A and the e with acute pass between, so the cell ends as
    // "A\xE9" and two boxes have been shown.
    for (const QString& typed : {QString("A"), macron, QString::fromUtf8("\xC3\xA9")})
        typeText(d.m_grid.FocusTarget(), typed);
    d.Key(kGridKeyDown);
    std::string cell;
    g.GetCellText(0, 0, cell);
    EXPECT_EQ(cell, "A\xE9");
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{told, told}));
    EXPECT_EQ(messages.m_calls.front().caption, "Warning");
    // The grid's Paste.
    QApplication::clipboard()->setText("12" + macron);
    // An empty cell is chosen, so that the check shows the whole paste refused: not even the "12"
    // before the letter goes in.
    g.GotoCell(0, 2);
    d.m_grid.PasteFromClipboard();
    g.GetCellText(0, 2, cell);
    EXPECT_EQ(cell, "");
    EXPECT_EQ(messages.Texts().size(), 3u);
    g.SetListener(nullptr);

    QLineEdit edit;
    edit.show();
    edit.setFocus();
    QApplication::processEvents();
    // Counting starts afresh for the line edit: the typed letter, the composed one and Ctrl+V must
    // give three boxes and leave "Ali" alone. The clipboard still holds the text set for the
    // grid's paste.
    messages.m_calls.clear();
    typeText(&edit, "Ali");
    typeText(&edit, macron);
    QInputMethodEvent composed;
    composed.setCommitString(macron);
    QApplication::sendEvent(&edit, &composed);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), "Ali");
    EXPECT_EQ(messages.Texts().size(), 3u);
    // Pasted another way (the context menu's Paste): taken out again.
    messages.m_calls.clear();
    // Called directly, paste() sends no key event that could be stopped beforehand, so the letter
    // goes in and is removed afterwards. Unlike the refused pastes above, the "12" stays.
    edit.paste();
    QApplication::processEvents();
    EXPECT_EQ(edit.text(), "Ali12");
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{told});
    qApp->removeEventFilter(&guard);
}

TEST(QtGridContract, HeadingsAndColoursComeFromTheEngine) {
    QtGridDriver d;
    GridSurface& g = d.Surface();
    g.SetNumberCols(1);
    g.SetNumberRows(3);
    // Row -1 is the heading row of the engine; the model gives its text as header data, while row
    // 1 is row 1 in both.
    g.QuickSetText(0, -1, "Summary");
    g.QuickSetText(0, 1, "Done !");
    g.QuickSetTextColor(0, 1, GridRgb(255, 0, 0));
    QAbstractItemModel* m = d.m_grid.model();
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Summary");
    EXPECT_EQ(m->data(m->index(1, 0)).toString(), "Done !");
    EXPECT_EQ(m->data(m->index(1, 0), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    // Only the engine is told of the new row; the model's count has to follow by itself, from 3 to
    // 4, and then down to 2.
    g.AppendRow();
    EXPECT_EQ(m->rowCount(), 4);
    g.SetNumberRows(2);
    EXPECT_EQ(m->rowCount(), 2);
}

TEST(QtGridContract, PagesFollowTheWindowAndScrollingPastTheEndHitsBottom) {
    QtGridDriver d;
    GridSurface& g = d.Surface();
    g.SetNumberCols(1);
    g.SetNumberRows(200);
    // The page is asked of the grid and not written as a number, since the rows that fit depend on
    // the font and the style.
    const int page = g.GetVisibleRows();
    ASSERT_GT(page, 1);
    auto currentRowInView = [&] {
        const QRect r = d.m_grid.CellRect(0, g.GetCurrentRow());
        // The whole row must be inside: QRect::bottom() is the last pixel row within the
        // rectangle, hence the strict comparison with the height.
        return r.top() >= 0 && r.bottom() < d.m_grid.viewport()->height();
    };
    d.Key(kGridKeyPageDown);
    EXPECT_EQ(g.GetCurrentRow(), page);
    // The scroll bar counts in rows, so its value can be compared directly with the engine's top
    // row.
    EXPECT_EQ(d.m_grid.verticalScrollBar()->value(), g.GetTopRow());
    EXPECT_TRUE(currentRowInView());
    d.Key(kGridKeyEnd);
    EXPECT_EQ(g.GetCurrentRow(), 199);
    EXPECT_EQ(d.m_grid.verticalScrollBar()->value(), g.GetTopRow());
    EXPECT_TRUE(currentRowInView());
    // Attached only once the cursor is on the last row, so that the log holds nothing but what the
    // wheel causes.
    SessionListener l;
    l.m_grid = &g;
    l.m_appendOnHitBottom = true;
    g.SetListener(&l);
    const QPointF at(10, 10);
    // One notch towards the end. The view is there already and cannot scroll, so the grid reports
    // the bottom; the listener then appends a row, which makes 201.
    QWheelEvent wheel(at, d.m_grid.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(d.m_grid.viewport(), &wheel);
    EXPECT_EQ(l.m_log, (std::vector<std::string>{"hitbottom 200 1 0"}));
    EXPECT_EQ(d.m_grid.model()->rowCount(), 201);
    g.SetListener(nullptr);
}

// The width a column fitted to its texts needs, measured as the grid always
// has: every line of every text one by one, at the cells' font and at the
// heading's, each rounded up, with the margins drawn around it; never below
// the engine's width.
int WidthMeasuredLineByLine(QtGrid& grid, int col) {
    // The engine's width is the floor: a column of blank or short texts stays at least this wide.
    int width = grid.Engine().GetColWidth(col);
    const QStyle* style = grid.style();
    const int margins = 2 * style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 3;
    const int headingMargins = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &grid) + 1;
    const QFontMetricsF cells(grid.font());
    const QFontMetricsF heading(grid.horizontalHeader()->font());
    const QString text = QString::fromLatin1(grid.Engine().ColFitText(col));
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // Rounded up before the margins are added: an advance of 40.2 counts as 41. Each line is
        // measured at both fonts, whichever row it comes from.
        width = std::max(width, static_cast<int>(std::ceil(cells.horizontalAdvance(line))) + margins);
        width = std::max(width,
                         static_cast<int>(std::ceil(heading.horizontalAdvance(line))) + headingMargins);
    }
    return width;
}

// Auto-size on the Qt grid: each column is as wide as the widest line of its
// texts at either font, whether the heading's font or the cells' is the
// larger, texts repeated or not, the longest text not the widest; a new font
// or new texts are measured again, narrower as well as wider.
TEST(QtGridContract, AutoSizedWidthsHoldEveryLineAtBothFonts) {
    QtGrid grid;
    grid.resize(900, 300);
    // The heading starts with its own larger, bold font; the cells' font overtakes it further
    // down, so both orders are tried.
    QFont headingFont = grid.font();
    headingFont.setPixelSize(18);
    headingFont.setBold(true);
    grid.horizontalHeader()->setFont(headingFont);
    grid.show();
    CGridCtrl control(grid.Engine());
    // Chosen to defeat shortcuts: column 0 repeats its texts, column 2 has twelve narrow letters
    // beside four wide ones, and one text there has a second line wider than its first.
    const std::vector<std::vector<std::string>> rows = {
        {"      UPI         ", "    Bearing  ", " Remark ", "x"},
        {"010712001000", "45.3015", "WWWW", " "},
        {"010712001000", "45.3015", "iiiiiiiiiiii", "short"},
        {"010712001001", "359.5959", "first line\nWWWWWWWW second", " "},
        {"010712001001", "45.3015", "WWWW", "a much longer remark"},
    };
    control.SetRowCount(static_cast<int>(rows.size()));
    control.SetColumnCount(4);
    control.SetFixedRowCount(1);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) {
            control.SetItemText(static_cast<int>(r), static_cast<int>(c), rows[r][c]);
            control.SetItemFormat(static_cast<int>(r), static_cast<int>(c), kGridFormatText);
        }
    // Compares the four columns of the widget with the line-by-line measure; `when` names the
    // stage in a failure.
    auto expectMeasured = [&](const char* when) {
        SCOPED_TRACE(when);
        for (int c = 0; c < 4; ++c) EXPECT_EQ(grid.columnWidth(c), WidthMeasuredLineByLine(grid, c)) << c;
    };
    control.AutoSize();
    QApplication::processEvents();
    expectMeasured("heading font the larger");
    // The wrapped text's second line is the widest of its column.
    const QFontMetricsF cells(grid.font());
    EXPECT_GT(grid.columnWidth(2), cells.horizontalAdvance(QStringLiteral("WWWWWWWW second")));

    QFont large = grid.font();
    large.setPixelSize(30);
    // AutoSize is not called again here: a change of font alone must bring the columns to their
    // new widths.
    grid.setFont(large);
    QApplication::processEvents();
    // Had the heading taken over the new size, the cells' font would no longer be the larger one
    // and the next check would prove less.
    ASSERT_EQ(grid.horizontalHeader()->font().pixelSize(), 18);
    expectMeasured("cells' font the larger");

    // Kept so the test can show a real narrowing: agreeing with the measure alone would not tell
    // that the column had shrunk.
    const int before = grid.columnWidth(2);
    control.SetItemText(3, 2, "WW");
    control.SetItemText(1, 2, "WW");
    control.SetItemText(2, 2, "ii");
    control.SetItemText(4, 2, "WW");
    control.AutoSize();
    QApplication::processEvents();
    expectMeasured("narrower texts");
    EXPECT_LT(grid.columnWidth(2), before);
    control.SetItemText(2, 3, "a far far longer remark than before");
    control.AutoSize();
    QApplication::processEvents();
    expectMeasured("a wider text");
}

TEST(QtGridContract, ClipboardCarriesWindowsText) {
    QtGridDriver d;
    GridSurface& g = d.Surface();
    g.SetNumberCols(2);
    g.SetNumberRows(2);
    g.QuickSetText(0, 0, "12\xB0");
    g.QuickSetText(1, 0, "x");
    g.SelectRange(0, 0, 1, 0);
    d.m_grid.CopyToClipboard();
    // Cells are parted by a tab and the row ends with CR LF; the byte B0 becomes the Unicode
    // degree sign, two bytes in UTF-8.
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("12\xC2\xB0\tx\r\n"));
    g.GotoCell(0, 1);
    d.m_grid.PasteFromClipboard();
    std::string t;
    g.GetCellText(0, 1, t);
    // The first copied cell lands at the cursor, converted back to the single byte it started as.
    EXPECT_EQ(t, "12\xB0");
}

TEST(QtPrinting, PrintDialogOffersAllOrSelection) {
    for (int pick : {kPrintAll, kPrintSelection, kPrintCancel}) {
        // Queued before AskPrintRange, which waits in its modal dialog until this answer comes.
        QTimer::singleShot(0, [pick] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            const auto radios = dialog->findChildren<QRadioButton*>();
            if (pick == kPrintCancel) {
                dialog->reject();
                return;
            }
            // The buttons are found by their visible captions, so changing "All" or "Selection" in
            // the dialog means changing them here.
            for (QRadioButton* r : radios)
                if (r->text() == (pick == kPrintAll ? "All" : "Selection")) r->setChecked(true);
            dialog->accept();
        });
        EXPECT_EQ(QtPrintService().AskPrintRange(), pick);
    }
}

TEST(QtPrinting, ColourDialogStartsOnTheColourGiven) {
    // Invalid until the dialog is met, so the comparison with blue also fails when no colour
    // dialog appears.
    QColor seen;
    QTimer::singleShot(0, [&seen] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        seen = dialog->currentColor();
        dialog->setCurrentColor(QColor(0, 128, 0));
        dialog->accept();
    });
    GridColour c = GridRgb(0, 0, 255);
    // The colour goes in and out through the same variable: blue opens the dialog, and the green
    // chosen there replaces it.
    EXPECT_TRUE(QtColourDialog().ChooseColour(c));
    EXPECT_EQ(seen, QColor(0, 0, 255));
    EXPECT_EQ(c, GridRgb(0, 128, 0));
}

TEST(QtPrinting, PagesRenderAndMakeOnePdf) {
    GridPrintPage page;
    page.m_topHeadings = {"Summary"};
    page.m_sideHeadings = {"1", "2"};
    page.m_rows = {{"Processing Route K1 "}, {"Done !"}};
    const QImage image = QtPrintService::RenderPage(page, QSize(595, 842));
    EXPECT_FALSE(image.isNull());
    // The wording is not read back; a single pixel that is not white proves that something was
    // drawn.
    bool ink = false;
    for (int y = 0; y < image.height() && !ink; ++y)
        for (int x = 0; x < image.width() && !ink; ++x) ink = image.pixel(x, y) != QColor(Qt::white).rgb();
    EXPECT_TRUE(ink);
    const QByteArray pdf = QtPrintService::PdfOf({page, page});
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // 42 rows are too many for one page and fit on two.
    EXPECT_EQ(QtPrintService().PageCount(42), 2);
}

// Report > Print...: a name typed without an extension is written as a PDF
// of that name with ".pdf"; a name with one is kept.
TEST(QtPrinting, ANameTypedWithoutExtensionGetsPdf) {
    TempFolder folder("vlx-report-print");
    GridPrintPage page;
    page.m_rows = {{"Done !"}};
    struct Case {
        // "complog" must become "complog.pdf", while "log.PDF" keeps its extension, capitals
        // included.
        const char* typed;
        const char* written;
    } cases[] = {{"complog", "complog.pdf"}, {"log.PDF", "log.PDF"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QtPrintService service;
        const std::string start = folder.path().string();
        service.SetStartFolder([start] { return start; });
        // Set up before PrintPages, whose file dialog blocks until the script has typed the name
        // and pressed Return.
        ModalScript save([&](QDialog& dialog) {
            auto* chooser = qobject_cast<QFileDialog*>(&dialog);
            ASSERT_NE(chooser, nullptr);
            // This is the object name Qt gives the name field of its own file dialog; a native
            // dialog would have no such child.
            auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(QString::fromLatin1(c.typed));
            QTest::keyClick(name, Qt::Key_Return);
        });
        EXPECT_TRUE(service.PrintPages({page}));
        EXPECT_TRUE(save.m_ran);
        EXPECT_TRUE(std::filesystem::exists(folder.path() / c.written));
        // No file may be left under the bare name either, beside the one with the extension.
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "complog"));
    }
}

}  // namespace
