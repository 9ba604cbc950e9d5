// The drawing window's Edit commands on "SAMPLE" opened as a user opens
// it: Rect. Copy over lot 1 at half size moved and pasted, a Cut aborted by
// the right button, Merge Point from the point toolbar's button and
// Undelete, all with real mouse events and dialogs.

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "cad/CadMenus.h"
#include "cad/ui/ScaleDlg.h"
#include "cad/ui/ValueDlgs.h"
#include "cad_pixels.h"
#include "cad_pick_feeder.h"
#include "cad_window_support.h"
#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "menu_shots.h"
#include "model/Location.h"
#include "model/MapObj.h"
#include "model/Station.h"
#include "plan/ClipRect.h"
#include "shell/JobCommands.h"
#include "platform/qt/PickLoop.h"
#include "platform/qt/QtPainter.h"
#include "platform/qt/StatusPanes.h"
#include "support/DrawingBuilder.h"

namespace {

// Checks editing commands by their effect on the drawing's points: each test opens the sample
// drawing, runs a command, by its id or its shortcut key, and compares coordinates or counts from
// before and after. Commands that wait for picks block while they run, so their mouse actions are
// queued beforehand and played from inside the command. A dialog that opens on the way is answered
// by a script object, which has to exist before the command starts. World coordinates are turned
// into widget pixels for the clicks, so comparisons that depend on a click allow for rounding,
// while copied coordinates are held to a tight tolerance. The clipboard belongs to the shared
// workspace, and whether it is null tells if a copy is still pending.
enum : int {
    kEditCut = 57635,
    kEditRectCopy = 7053,
    kEditMove = 7219,
    kEditPaste = 7039,
    kEditUndelete = 7310,
    kMergePointButton = 61449,
};

// World coordinates held by value, so a list of these stays usable after the drawing it was read
// from has changed or been closed.
struct EditPoint {
    double x;
    double y;
};

class CadEditWindowTest : public CadWindowTest {
protected:
    static QPoint PixelOf(CCadView& view, double x, double y) { return ClientPixel(view, x, y); }
    // The command runs inside the feeder, which plays the actions while the command waits for
    // picks. Three things must hold: the command reports success, the feeder reports a proper end,
    // and no action is left over. A leftover means the command stopped asking for picks sooner
    // than the test expects, so the list must match the command's steps exactly.
    void RunPicks(int id, std::vector<std::function<void()>> actions) {
        size_t left = 0;
        EXPECT_TRUE(FeedPicks(m_frame, [&] { EXPECT_TRUE(m_frame.RunCommand(id)) << id; }, std::move(actions),
                              &left))
            << id;
        EXPECT_EQ(left, 0u) << id;
    }
    // Every point of the drawing.
    static std::vector<EditPoint> PointsOf(const GraphicContainer& drawing) {
        std::vector<EditPoint> out;
        for (const auto& [key, cell] : drawing.GetCells())
            for (Discrete* p : cell->Points().Items()) {
                double x, y;
                p->GetLocation(x, y);
                out.push_back({x, y});
            }
        return out;
    }
    // The tolerance applies to x and y separately. One match is enough, so duplicates go
    // unnoticed; the tests compare list sizes as well to catch points that were added or lost.
    static bool Holds(const std::vector<EditPoint>& points, EditPoint want) {
        return std::any_of(points.begin(), points.end(), [want](EditPoint p) {
            return std::fabs(p.x - want.x) < 1e-6 && std::fabs(p.y - want.y) < 1e-6;
        });
    }
    // Lot 1's corner stations 1 to 5: their box, widened by 5 %.
    EditPoint LotOneCorner(bool upper) const {
        // The start values are inverted so that the first station replaces all four. The stations
        // are used without a null check, so the sample job must be open before this is called.
        double xMin = 1e300, yMin = 1e300, xMax = -1e300, yMax = -1e300;
        for (const char* name : {"1", "2", "3", "4", "5"}) {
            double e = 0, n = 0;
            theMapObj()->FindStation(name)->GetCoordinates(e, n);
            xMin = std::min(xMin, e);
            yMin = std::min(yMin, n);
            xMax = std::max(xMax, e);
            yMax = std::max(yMax, n);
        }
        // The longer side sets one margin for both axes: a box of 40 by 20 grows by 2 on every
        // side. This keeps the corner stations clear of the window's edge, where rounding a click
        // to a whole pixel could leave them out.
        const double margin = 0.05 * std::max(xMax - xMin, yMax - yMin);
        return upper ? EditPoint{xMax + margin, yMax + margin} : EditPoint{xMin - margin, yMin - margin};
    }
    // The Scale dialog answered with the factor and "Clip With Text".
    static std::unique_ptr<ModalScript> AnswerScale(const char* factor) {
        // The factor is captured as a bare pointer, so the text must outlive the script; a string
        // literal does. A failed ASSERT leaves only this lambda, not the test, which is why the
        // caller also checks m_ran.
        return std::make_unique<ModalScript>([factor](QDialog& dialog) {
            auto* scale = dynamic_cast<CScaleDlg*>(&dialog);
            ASSERT_NE(scale, nullptr);
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Scale"));
            EXPECT_EQ(scale->FactorEdit()->text(), QStringLiteral("1.0"));
            EXPECT_TRUE(scale->ClipWithTextBox()->isChecked());
            scale->FactorEdit()->setText(QString::fromLatin1(factor));
            QTest::mouseClick(scale->OkButton(), Qt::LeftButton);
        });
    }
};

// Follows one copy through its whole life: window picked, scale answered, frame moved, pasted,
// then saved and reloaded. Each stage uses the clipboard left by the one before, so the order of
// the blocks matters.
TEST_F(CadEditWindowTest, RectCopyOfLotOneAtHalfSizeMovedAndPastedAddsOneHalfSizedPointPerPoint) {
    CadViewWidget* widget = OpenSampleDrawing();
    ASSERT_NE(widget, nullptr);
    CCadView& view = widget->View();
    GraphicContainer* drawing = view.GetGraphicContainer();
    ASSERT_NE(drawing, nullptr);
    const std::vector<EditPoint> before = PointsOf(*drawing);
    const EditPoint low = LotOneCorner(false), high = LotOneCorner(true);
    std::vector<EditPoint> inside;
    for (EditPoint p : before)
        if (p.x >= low.x && p.x <= high.x && p.y >= low.y && p.y <= high.y) inside.push_back(p);
    // The five corner stations should lie inside the window; with fewer points the later per-point
    // checks would prove little or pass on an empty list.
    ASSERT_GE(inside.size(), 5u);
    const QPoint from = PixelOf(view, low.x, low.y), to = PixelOf(view, high.x, high.y);

    // A negative factor is a reduction: -2 is expected to arrive in the clipboard as 0.5, not as a
    // mirrored or doubled copy. The script must stay in scope until the command returns.
    auto scale = AnswerScale("-2");
    RunPicks(kEditRectCopy, {[&] { QTest::mouseMove(widget, from); },
                             [&] { QTest::mouseClick(widget, Qt::LeftButton, {}, from); },
                             [&] { QTest::mouseMove(widget, (from + to) / 2); },
                             [&] { QTest::mouseClick(widget, Qt::LeftButton, {}, to); }});
    EXPECT_TRUE(scale->m_ran);
    CadClipboard* clipboard = theWorkspace().GetClipboard();
    ASSERT_NE(clipboard, nullptr);
    EXPECT_DOUBLE_EQ(clipboard->GetScaleFactor(), 0.5);
    // The window as the clicks gave it: the shown one halved about its centre.
    const ClipRect& halved = *clipboard->GetSelectionRect();
    // The stored window has half the picked size about the same centre, so its full width is the
    // distance from the centre back to the picked edge. With a picked window from 100 to 140 the
    // stored one runs from 110 to 130, and 120 - 20 gives 100 again. The result is kept by value
    // because the clipboard is gone after the paste.
    const EditPoint corner{(halved.GetLeft() + halved.GetRight()) / 2 - (halved.GetRight() - halved.GetLeft()),
                           (halved.GetBottom() + halved.GetTop()) / 2 - (halved.GetTop() - halved.GetBottom())};
    // The clicks fell on whole pixels, so the recovered corner may differ from the requested one
    // by up to 2 % of the window's size. Later sums use the recovered corner, since the copy was
    // made from that.
    EXPECT_NEAR(corner.x, low.x, 0.02 * (high.x - low.x));
    EXPECT_NEAR(corner.y, low.y, 0.02 * (high.y - low.y));

    // Move the frame a third of the window to the right, then click.
    QImage during, bitmapDuring;
    const QPoint centre = (from + to) / 2;
    const QPoint shifted = centre + QPoint(widget->width() / 3, 0);
    RunPicks(kEditMove, {[&] { QTest::mouseMove(widget, centre + QPoint(10, 0)); },
                         [&] { QTest::mouseMove(widget, shifted); },
                         [&] {
                             // Both images have to be taken before the click, while the move is
                             // still in progress and the frame is being dragged. The deep copy
                             // keeps the bitmap as it is now, whatever is painted later.
                             during = widget->WindowImage();
                             bitmapDuring = dynamic_cast<QtCanvas&>(view.GetCanvas()).BitmapImage().copy();
                             SaveShotAs(m_frame.grab(), "cad_clipboard_drag.png");
                             QTest::mouseClick(widget, Qt::LeftButton, {}, shifted);
                         }});
    ASSERT_NE(theWorkspace().GetClipboard(), nullptr);
    double fx1, fy1, fx2, fy2;
    // Read before the paste, which clears the clipboard; these values then give the place where
    // the copy must land.
    ASSERT_TRUE(theWorkspace().GetClipboard()->GetFrame(fx1, fy1, fx2, fy2));
    // The frame's top side shows on the window, never in the bitmap.
    const QPoint left = PixelOf(view, fx1, fy2), right = PixelOf(view, fx2, fy2);
    // Compares one pixel row, the frame's top side, leaving out two pixels at each end to stay off
    // the corners. The mask drops the alpha byte, so only colour counts.
    auto differing = [&](const QImage& a, const QImage& b) {
        int count = 0;
        for (int x = left.x() + 2; x < right.x() - 2; ++x)
            if ((a.pixel(x, left.y()) & 0xffffff) != (b.pixel(x, left.y()) & 0xffffff)) ++count;
        return count;
    };
    ASSERT_FALSE(during.isNull());
    ASSERT_GT(right.x() - left.x(), 20);
    // More than half of the row must differ, so a frame 200 pixels wide needs over 100 differing
    // pixels. That leaves room for places where frame and drawing happen to have the same colour.
    EXPECT_GT(differing(during, bitmapDuring), (right.x() - left.x()) / 2);

    EXPECT_TRUE(m_frame.RunCommand(kEditPaste));
    QApplication::processEvents();
    EXPECT_EQ(theWorkspace().GetClipboard(), nullptr);
    const std::vector<EditPoint> after = PointsOf(*drawing);
    // One copy per point inside, and a bare point at each edge a line of
    // lot 2 was cut at.
    EXPECT_GE(after.size(), before.size() + inside.size());
    // A copy must leave its originals alone, so every earlier point has to be found again at its
    // old place.
    for (EditPoint p : before) EXPECT_TRUE(Holds(after, p)) << p.x << " " << p.y;
    // Each copy lies at half its original's offset from the window's
    // lower left corner, from the frame's corner.
    for (EditPoint p : inside)
        EXPECT_TRUE(Holds(after, {fx1 + (p.x - corner.x) * 0.5, fy1 + (p.y - corner.y) * 0.5})) << p.x << " " << p.y;
    // The window shows the copy and no frame.
    const QImage shown = widget->WindowImage();
    const QImage bitmap = dynamic_cast<QtCanvas&>(view.GetCanvas()).BitmapImage();
    // The same row that differed during the drag must now match the bitmap exactly, which shows
    // that the frame was wiped from the window.
    EXPECT_EQ(differing(shown, bitmap), 0);
    // Offsets from the window's corner are halved and added to the frame's corner: with the corner
    // at 100, a point at 120 and the frame at 300, the copy lies at 310.
    const EditPoint copy{fx1 + (inside[0].x - corner.x) * 0.5, fy1 + (inside[0].y - corner.y) * 0.5};
    const QPoint at = PixelOf(view, copy.x, copy.y);
    int ink = 0;
    // Searches a block of 7 by 7 pixels, because rounding may put the drawn point slightly beside
    // the computed pixel. Any colour other than the background counts as ink.
    for (int dx = -3; dx <= 3; ++dx)
        for (int dy = -3; dy <= 3; ++dy)
            if ((shown.pixel(at + QPoint(dx, dy)) & 0xffffff) != (Screen() & 0xffffff)) ++ink;
    EXPECT_GT(ink, 0);
    SaveShotAs(m_frame.grab(), "cad_clipboard_pasted.png");

    // The job closed (which saves it) and opened again holds the copy.
    std::vector<EditPoint> expected;
    // Worked out before the job closes, so that the checks on the reopened drawing need nothing
    // from the old one.
    for (EditPoint p : inside) expected.push_back({fx1 + (p.x - corner.x) * 0.5, fy1 + (p.y - corner.y) * 0.5});
    m_frame.WindowsService().CloseAllDocuments();
    QApplication::processEvents();
    Workspace& ws = theWorkspace();
    ASSERT_EQ(ws.CloseJob(), 1);
    ASSERT_EQ(ws.OpenJob(), 1);
    GraphicContainer* reopened = theMapObj()->FindGraphicContainer("SAMPLE");
    ASSERT_NE(reopened, nullptr);
    const std::vector<EditPoint> saved = PointsOf(*reopened);
    EXPECT_EQ(saved.size(), after.size());
    for (EditPoint p : expected) EXPECT_TRUE(Holds(saved, p)) << p.x << " " << p.y;
}

// Two left clicks set the window and the right click comes while the cut piece is being moved.
// That the last two actions are consumed shows the command was still running after the window was
// complete.
TEST_F(CadEditWindowTest, CutOfLotOneAbortedByTheRightButtonMovesNothingAndLeavesNoClipboard) {
    CadViewWidget* widget = OpenSampleDrawing();
    ASSERT_NE(widget, nullptr);
    CCadView& view = widget->View();
    GraphicContainer* drawing = view.GetGraphicContainer();
    const std::vector<EditPoint> before = PointsOf(*drawing);
    const EditPoint low = LotOneCorner(false), high = LotOneCorner(true);
    const QPoint from = PixelOf(view, low.x, low.y), to = PixelOf(view, high.x, high.y);
    RunPicks(kEditCut, {[&] { QTest::mouseClick(widget, Qt::LeftButton, {}, from); },
                        [&] { QTest::mouseMove(widget, to); },
                        [&] { QTest::mouseClick(widget, Qt::LeftButton, {}, to); },
                        [&] { QTest::mouseMove(widget, to + QPoint(40, 20)); },
                        [&] { QTest::mouseClick(widget, Qt::RightButton, {}, to + QPoint(40, 20)); }});
    EXPECT_EQ(theWorkspace().GetClipboard(), nullptr);
    const std::vector<EditPoint> after = PointsOf(*drawing);
    // Equal size together with every old point found rules out both a lost point and a stray copy.
    EXPECT_EQ(after.size(), before.size());
    for (EditPoint p : before) EXPECT_TRUE(Holds(after, p)) << p.x << " " << p.y;
}

// The Edit menu shows "Ctrl+X" beside Cut: the key runs it as the menu does.
TEST_F(CadEditWindowTest, CtrlXRunsCut) {
    CadViewWidget* widget = OpenSampleDrawing();
    ASSERT_NE(widget, nullptr);
    QAction* cut = m_frame.MenuAction(kEditCut);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
    // Qt does not fire the shortcut of a disabled action, so the command states are refreshed
    // before the key is sent.
    m_frame.UpdateCommandStates();
    widget->setFocus();
    size_t left = 0;
    // The single right click ends the pick that the key should start. If the key starts nothing,
    // the click stays in the queue and the count of leftovers is 1.
    const bool ended = FeedPicks(
        m_frame, [&] { QTest::keyClick(widget, Qt::Key_X, Qt::ControlModifier); },
        {[&] { QTest::mouseClick(widget, Qt::RightButton, {}, QPoint(20, 20)); }}, &left);
    EXPECT_TRUE(ended);
    EXPECT_EQ(left, 0u) << "Ctrl+X started no pick";
    EXPECT_EQ(theWorkspace().GetClipboard(), nullptr);
}

// Ctrl+S saves the job from the drawing window: a point added to the
// drawing is there when the job is opened again.
TEST_F(CadEditWindowTest, CtrlSSavesTheJob) {
    CadViewWidget* widget = OpenSampleDrawing();
    ASSERT_NE(widget, nullptr);
    QAction* save = m_frame.MenuAction(kCadSave);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    GraphicContainer& drawing = *widget->View().GetGraphicContainer();
    DrawingBuilder(drawing).Point(12345.0, 6789.0);
    // Counted after the new point is added, so a job reopened without it would come out one short.
    const std::size_t points = InventoryOf(drawing).points.size();
    m_frame.UpdateCommandStates();
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();
    JobCommands::CloseOpenJob();
    m_frame.WindowsService().CloseAllDocuments();
    OpenSampleJobInFrame(m_frame, 1280, 800);
    GraphicContainer* reopened = theMapObj()->FindGraphicContainer("SAMPLE");
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(InventoryOf(*reopened).points.size(), points);
}

// Merging has to keep the removed point as deleted rather than destroy it, since Undelete needs
// it. The deleted count therefore goes from 0 to 1 and back while the number of live points drops
// by one and recovers.
TEST_F(CadEditWindowTest, MergePointFromItsButtonThenUndeleteBringsTheMergedPointBack) {
    CadViewWidget* widget = OpenSampleDrawing();
    ASSERT_NE(widget, nullptr);
    CCadView& view = widget->View();
    GraphicContainer* drawing = view.GetGraphicContainer();
    // Two points a third of a metre apart near station 1.
    double e = 0, n = 0;
    theMapObj()->FindStation("1")->GetCoordinates(e, n);
    drawing->AddPointAt(e + 8.0, n + 8.0);
    drawing->AddPointAt(e + 8.3, n + 8.2);
    const size_t count = PointsOf(*drawing).size();
    // The click goes midway between the two points, about 0.18 from each, well within the distance
    // of 3 entered in the dialog.
    const QPoint at = PixelOf(view, e + 8.15, n + 8.1);
    auto distance = std::make_unique<ModalScript>([](QDialog& dialog) {
        auto* shift = dynamic_cast<CShiftDistDlg*>(&dialog);
        ASSERT_NE(shift, nullptr);
        shift->Edit()->setText(QStringLiteral("3.000"));
        QTest::mouseClick(shift->OkButton(), Qt::LeftButton);
    });
    // The left click picks the spot and the right click ends the command; without the latter the
    // command would go on waiting for picks.
    RunPicks(kMergePointButton, {[&] { QTest::mouseMove(widget, at); },
                                 [&] { QTest::mouseClick(widget, Qt::LeftButton, {}, at); },
                                 [&] { QTest::mouseClick(widget, Qt::RightButton, {}, at); }});
    EXPECT_TRUE(distance->m_ran);
    EXPECT_EQ(PointsOf(*drawing).size(), count - 1);
    EXPECT_EQ(drawing->GetDeletedCount(), 1u);
    EXPECT_TRUE(m_frame.RunCommand(kEditUndelete));
    const std::vector<EditPoint> after = PointsOf(*drawing);
    EXPECT_EQ(after.size(), count);
    // The second of the two added points is looked for at its exact old coordinates, so a point
    // restored at the merged position would not pass.
    EXPECT_TRUE(Holds(after, {e + 8.3, n + 8.2}));
    EXPECT_EQ(drawing->GetDeletedCount(), 0u);
}

}  // namespace
