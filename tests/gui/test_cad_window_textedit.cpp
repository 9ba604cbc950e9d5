// The text commands on "SAMPLE" opened as a user opens it: a text typed
// from Text Input > Input, moved with the Text bar's Move by a real drag,
// reversed twice, stepped twice along itself with Incremental, then sorted
// into the label layers; the job saved and opened again keeps it there.

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "cad/ui/TextSwitchDlgs.h"
#include "cad_pick_feeder.h"
#include "cad_text_bar_window.h"
#include "cad_window_support.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "menu_shots.h"
#include "model/MapObj.h"
#include "plan/GraphicText.h"
#include "plan/TextDrv.h"
#include "platform/qt/StatusPanes.h"
#include "shell/Toolbars.h"
#include "support/DrawingBuilder.h"

namespace {

enum : int {
    kInputMenu = 32840,
    kMoveButton = 686,
    kReversedButton = 685,
    kIncrementalButton = 679,
    kSortTextMenu = 7355,
};

// The helpers build the actions that Run plays one by one. An action reads m_widget only when it
// runs, so a test must set m_widget before it starts a command.
class CadTextEditWindowTest : public CadTextBarWindowTest {
protected:
    std::function<void()> MoveTo(QPoint pixel) {
        return [this, pixel] { QTest::mouseMove(m_widget, pixel); };
    }
    std::function<void()> RightClick() { return ClickAt(QPoint(5, 5), Qt::RightButton); }
    // The pixel is worked out when the list of picks is built, not when the click happens. A list
    // made before a command starts therefore aims at where the text stood then.
    QPoint OnText(const GraphicText& text) {
        const auto [x, y] = TextBoxCentre(text);
        return Pixel(x, y);
    }
    // Goes through the grid cells, so it sees only texts filed in one. The match is exact, the
    // first of several equal texts wins, and null means none was found.
    static GraphicText* Find(const GraphicContainer& drawing, const std::string& wanted) {
        for (const auto& [key, cell] : drawing.GetCells())
            for (GraphicText* text : cell->Texts().Items()) {
                std::string shown;
                text->GetText(shown);
                if (shown == wanted) return text;
            }
        return nullptr;
    }

};

// One text is carried through all the stages, each starting from the position and angle the last
// one left, so the stages cannot be reordered or run alone.
TEST_F(CadTextEditWindowTest, TypedTextMovedReversedSteppedSortedAndSaved) {
    m_widget = OpenSampleDrawing();
    ASSERT_NE(m_widget, nullptr);
    CCadView& view = m_widget->View();
    GraphicContainer* drawing = view.GetGraphicContainer();
    ASSERT_NE(drawing, nullptr);
    // Multiplied by scale / 1000, a plan size becomes a drawing distance: at a scale of 500 a size
    // of 2.0 covers 1.0.
    const double scale = drawing->GetScale();

    // Text Input: a click for the anchor, "LOT 1" typed, Enter, Esc.
    const QPoint anchorPixel(m_widget->width() / 3, m_widget->height() / 3);
    double ax = 0.0, ay = 0.0;
    view.ScreenToWorld({anchorPixel.x(), anchorPixel.y()}, ax, ay);
    Run(kInputMenu, {ClickAt(anchorPixel)});
    // The command keeps its typing mode after the click. The same value is expected again after
    // Enter, since only Esc ends the typing.
    EXPECT_EQ(view.GetModeLetter(), 50);
    EXPECT_EQ(m_frame.Panes().PaneText(0), QStringLiteral("Press ENTER to accept, RMB to abort"));
    QTest::keyClicks(m_widget, QStringLiteral("LOT 1"));
    QApplication::processEvents();
    EXPECT_EQ(view.GetTextState().typed, "LOT 1");
    SaveShotAs(m_frame.grab(), "cad_text_input.png");
    // Read before Enter, because accepting the text moves the anchor on to the next line.
    const double anchorX = view.GetTextState().anchorX, anchorY = view.GetTextState().anchorY;
    const float height = view.GetTextState().size;
    QTest::keyClick(m_widget, Qt::Key_Return);
    QApplication::processEvents();
    GraphicText* text = Find(*drawing, "LOT 1");
    ASSERT_NE(text, nullptr);
    double x = 0.0, y = 0.0;
    text->GetPosition(x, y);
    EXPECT_NEAR(x, anchorX, 1e-9);
    EXPECT_NEAR(y, anchorY, 1e-9);
    EXPECT_EQ(text->GetAlignment(), 8);
    EXPECT_EQ(text->GetFont(), view.GetCurrentFont());
    EXPECT_FLOAT_EQ(text->GetHeight(), height);
    EXPECT_EQ(text->GetColour(), view.CurrentColourCode());
    // The typing cursor one line lower.
    EXPECT_EQ(view.GetModeLetter(), 50);
    // Y grows upwards in the drawing, so the next line has a smaller y. The advance is the text
    // height plus 1.0: with a height of 2.0 and a scale of 1000 the anchor drops by 3.0.
    EXPECT_NEAR(view.GetTextState().anchorY, anchorY - (height + 1.0) * scale / 1000.0, 1e-9);
    QTest::keyClick(m_widget, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(view.GetFlags().edit, 0);

    // Move: a real drag to a new place; the text is filed there.
    const QPoint drop = anchorPixel + QPoint(120, 60);
    // The first click picks the text up, the two moves drag it by way of a nearby point, the
    // second click puts it down, and the right button ends the command.
    Run(kMoveButton, {ClickAt(OnText(*text)), MoveTo(OnText(*text) + QPoint(40, 20)), MoveTo(drop),
                      ClickAt(drop), RightClick()});
    double dropX = 0.0, dropY = 0.0;
    view.ScreenToWorld({drop.x(), drop.y()}, dropX, dropY);
    text->GetPosition(x, y);
    // The drop is given in whole pixels, so the position is only held to within 2.0 plan units,
    // which is 1.0 in the drawing at a scale of 500.
    EXPECT_NEAR(x, dropX, 2.0 * scale / 1000.0);
    EXPECT_NEAR(y, dropY, 2.0 * scale / 1000.0);
    // Compared with an empty list rather than tested for emptiness, so that a failure prints the
    // faults.
    EXPECT_EQ(DrawingFaults(*drawing), std::vector<std::string>{});

    // Reversed Rotation twice: the angle and the alignment come back.
    const double angle = text->GetAngle();
    // Both clicks use the pixel computed before the first reversal, so the second one hits only if
    // the turned text still covers that point.
    Run(kReversedButton, {ClickAt(OnText(*text)), ClickAt(OnText(*text)), RightClick()});
    // Two half turns may leave the angle a full turn higher. The remainder brings a difference of
    // 2 pi back to 0, so only a real change of direction fails.
    EXPECT_NEAR(std::remainder(text->GetAngle() - angle, 2.0 * M_PI), 0.0, 1e-9);
    EXPECT_EQ(text->GetAlignment(), 8);
    EXPECT_EQ(DrawingFaults(*drawing), std::vector<std::string>{});

    // Incremental: the step accepted as shown, Right twice, then Enter
    // (which asks for the next text: the right button ends it).
    text->GetPosition(x, y);
    const double step = m_session.m_workspace.GetTextStep() * scale / 1000.0;
    // Set up before the command starts, because the dialog opens inside Run and has to be answered
    // there.
    ModalScript steps([](QDialog& dialog) {
        auto* offset = dynamic_cast<COffsetStepDlg*>(&dialog);
        ASSERT_NE(offset, nullptr);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Offset Step Size"));
        QTest::keyClick(offset->Edit(), Qt::Key_Return);  // to OK
        QTest::keyClick(offset->OkButton(), Qt::Key_Return);
    });
    Run(kIncrementalButton, {ClickAt(OnText(*text))});
    EXPECT_TRUE(steps.m_ran);
    EXPECT_EQ(view.GetModeLetter(), 'Q');
    QTest::keyClick(m_widget, Qt::Key_Right);
    QTest::keyClick(m_widget, Qt::Key_Right);
    size_t left = 0;
    // Enter makes the command wait for another pick before the key call returns, so the right
    // click has to be fed from within it. A count of 0 left over shows that it was taken.
    EXPECT_TRUE(FeedPicks(m_frame, [this] { QTest::keyClick(m_widget, Qt::Key_Return); }, {RightClick()}, &left));
    EXPECT_EQ(left, 0u);
    QApplication::processEvents();
    double sx = 0.0, sy = 0.0;
    text->GetPosition(sx, sy);
    // The steps follow the text's own direction: at angle 0 two steps of 0.5 add 1.0 to x and
    // leave y alone, at 90 degrees they add it to y instead.
    EXPECT_NEAR(sx, x + 2.0 * step * std::cos(text->GetAngle()), 1e-9);
    EXPECT_NEAR(sy, y + 2.0 * step * std::sin(text->GetAngle()), 1e-9);
    EXPECT_EQ(view.GetModeLetter(), 0);
    EXPECT_EQ(DrawingFaults(*drawing), std::vector<std::string>{});

    // Sort Text answered Yes (the session's message service says Yes).
    m_session.m_messages.m_answers = {kYes};
    Run(kSortTextMenu, {});
    // Stops the test here if nothing was asked, since back() on an empty list is undefined.
    ASSERT_FALSE(m_session.m_messages.m_calls.empty());
    EXPECT_EQ(m_session.m_messages.m_calls.back().caption, "Ask");
    GraphicContainer* marks = theMapObj()->FindGraphicContainer("SAMPLE_MARK");
    ASSERT_NE(marks, nullptr);
    // Compares pointers: the sort must hand over the same text object, not a copy, and the next
    // check makes sure it has left the source drawing.
    EXPECT_EQ(Find(*marks, "LOT 1"), text);
    EXPECT_EQ(Find(*drawing, "LOT 1"), nullptr);
    // The titles from the view up to the frame.
    QString title;
    for (QWidget* w = m_widget; w; w = w->parentWidget()) title += w->windowTitle() + QStringLiteral("|");
    for (const char* suffix : {"_BRG", "_DIST", "_LOT", "_AREA", "_MARK", "_ID", "_STONENUM"}) {
        EXPECT_EQ(view.GetOverlays().count(std::string("SAMPLE") + suffix), 1u) << suffix;
        EXPECT_TRUE(title.contains(QStringLiteral("SAMPLE") + QString::fromLatin1(suffix))) << suffix;
    }
    SaveShotAs(m_frame.grab(), "cad_text_sorted.png");

    // Saved with the job and opened again, it is still there.
    m_frame.WindowsService().CloseAllDocuments();
    QApplication::processEvents();
    Workspace& ws = theWorkspace();
    // No separate save is requested, so the text must be stored by the time the job has closed.
    ASSERT_EQ(ws.CloseJob(), 1);
    ASSERT_EQ(ws.OpenJob(), 1);
    // Everything is looked up afresh, because the earlier drawing and text pointers belong to the
    // job that was closed.
    GraphicContainer* reopened = theMapObj()->FindGraphicContainer("SAMPLE_MARK");
    ASSERT_NE(reopened, nullptr);
    GraphicText* kept = Find(*reopened, "LOT 1");
    ASSERT_NE(kept, nullptr);
    kept->GetPosition(x, y);
    // Measured against the position before sorting, so this also shows that the sort did not shift
    // the text.
    EXPECT_NEAR(x, sx, 1e-6);
    EXPECT_NEAR(y, sy, 1e-6);
}

}  // namespace

namespace {

// The Qt dialogs over their forms: 242's Enter walk and Change, 104's
// modes, 215's Enter to OK.
TEST(TextSwitchDialogsQt, EnterWalksTheBoxesAndEachDialogFollowsItsForm) {
    TextSizeForm size;
    size.flags = {true, false, false, false, false, true};
    // The differing heights make a mix-up of rows visible: only the Lot row holds 3.5.
    size.heights = {2.0, 2.0, 2.5, 3.5, 2.0, 2.0};
    size.Open();
    CTextSizeDlg sizeDialog(size);
    // The dialog has to be shown, as a widget in a hidden window cannot become the focus widget.
    sizeDialog.show();
    QApplication::processEvents();
    EXPECT_EQ(sizeDialog.windowTitle(), QStringLiteral("Change Text Size (mm )"));
    EXPECT_EQ(sizeDialog.Edit(kSizeRowLot)->text(), QStringLiteral(" 3.50"));
    // Bearing -> Distance -> Area -> Lot -> Stone -> Coordinates, then stays.
    QWidget* focused = sizeDialog.Edit(kSizeRowBearing);
    for (int row : {kSizeRowDistance, kSizeRowArea, kSizeRowLot, kSizeRowStone, kSizeRowCoordinates}) {
        QTest::keyClick(focused, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), sizeDialog.Edit(row)) << row;
        focused = sizeDialog.Edit(row);
    }
    // Enter in the last box must not reach a default button and close the dialog.
    QTest::keyClick(focused, Qt::Key_Return);
    EXPECT_TRUE(sizeDialog.isVisible());
    // Stone Number ticked with 0: stays open on its box.
    sizeDialog.Edit(kSizeRowStone)->setText(QStringLiteral("0"));
    QTest::mouseClick(sizeDialog.ChangeButton(), Qt::LeftButton);
    EXPECT_TRUE(sizeDialog.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), sizeDialog.Edit(kSizeRowStone));
    sizeDialog.Edit(kSizeRowStone)->setText(QStringLiteral("2.75"));
    QTest::mouseClick(sizeDialog.ChangeButton(), Qt::LeftButton);
    EXPECT_EQ(sizeDialog.result(), QDialog::Accepted);
    // The accepted value is written back into the form the dialog was built on. 2.75 has an exact
    // binary form, so plain equality is enough.
    EXPECT_EQ(size.heights[kSizeRowStone], 2.75);

    // These dialogs are never shown, since enabled and checked states can be read without it. Font
    // and size are open only in Change mode, and the size box starts unticked in each mode because
    // changeSize is 0.
    for (uint8_t mode : {kTextSwitchDelete, kTextSwitchChange, kTextSwitchMove}) {
        TextSwitchForm switches;
        switches.mode = mode;
        switches.changeSize = 0;
        switches.Open();
        CTextSwDlg dialog(switches);
        EXPECT_EQ(dialog.windowTitle().toStdString(), switches.Caption());
        for (int kind = 0; kind < kTextSwitchKinds; ++kind) EXPECT_TRUE(dialog.KindBox(kind)->isChecked());
        EXPECT_EQ(dialog.FontButton()->isEnabled(), mode == kTextSwitchChange);
        EXPECT_EQ(dialog.SizeBox()->isEnabled(), mode == kTextSwitchChange);
        EXPECT_FALSE(dialog.SizeBox()->isChecked());
        EXPECT_EQ(dialog.FontBox()->isChecked(), mode == kTextSwitchChange);
    }

    OffsetStepForm step;
    step.step = 2.0;
    step.Open();
    COffsetStepDlg stepDialog(step);
    stepDialog.show();
    QApplication::processEvents();
    stepDialog.Edit()->setText(QStringLiteral("-1"));
    // Enter in the box only moves the focus, even with a negative step. The value is judged when
    // OK is pressed.
    QTest::keyClick(stepDialog.Edit(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), stepDialog.OkButton());
    QTest::keyClick(stepDialog.OkButton(), Qt::Key_Return);
    EXPECT_TRUE(stepDialog.isVisible());  // refused without a message
    stepDialog.Edit()->setText(QStringLiteral("1.5"));
    QTest::mouseClick(stepDialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(stepDialog.result(), QDialog::Accepted);
    EXPECT_EQ(step.step, 1.5);
}

}  // namespace
