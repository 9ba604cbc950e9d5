// The drawing window's modal input on "SAMPLE" opened as a user opens it:
// Zoom In and Pan with real mouse events, the navigation keys, and the
// value dialogs with their keyboard flows, docked at the frame's corner.

#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>

#include <cmath>
#include <deque>
#include <functional>
#include <memory>

#include "cad/CadMenus.h"
#include "cad/ui/ValueDlgs.h"
#include "cad_pick_feeder.h"
#include "cad_window_support.h"
#include "menu_shots.h"
#include "model/MapObj.h"
#include "model/Station.h"
#include "platform/Fakes.h"
#include "platform/qt/PickLoop.h"
#include "platform/qt/StatusPanes.h"

namespace {

// Drives the drawing window with synthetic mouse and key events and judges the result by the
// view's clip rectangle, the window image and the status panes. Commands and value dialogs block
// until they end, so a test queues its input first: RunWithPicks hands a list of actions to the
// pick feeder, while the dialog tests set up a ModalScript before calling the view's Input
// function. World points come from the job's stations and are turned into pixels just before they
// are clicked.
class CadInputWindowTest : public CadWindowTest {
protected:
    // The client pixel of a world point.
    static QPoint Pixel(CCadView& view, double x, double y) { return ClientPixel(view, x, y); }
    // Runs the command; each action runs when the frame waits for the next
    // pick, one event each. A stuck command is ended by Esc.
    void RunWithPicks(int id, std::vector<std::function<void()>> actions) {
        // Receives the number of actions that were not run. Anything above zero means that the
        // command ended before it had asked for as many picks as the test supplied.
        size_t left = 0;
        // RunCommand returns after the command has ended, so the input has to come from inside its
        // wait. The actions may capture the test's locals by reference, because they run before
        // this call returns.
        m_stuck = !FeedPicks(m_frame, [&] { EXPECT_TRUE(m_frame.RunCommand(id)) << id; }, std::move(actions), &left);
        EXPECT_EQ(left, 0u);
        EXPECT_FALSE(m_stuck);
    }
    // The stations of the sample job by name.
    std::pair<double, double> StationAt(const char* name) const {
        // An unknown name records a failure and yields (0, 0). An ASSERT cannot be used here
        // because the function returns a value, so the caller carries on with that point.
        double e = 0, n = 0;
        const Station* station = theMapObj()->FindStation(name);
        EXPECT_NE(station, nullptr) << name;
        if (station) station->GetCoordinates(e, n);
        return {e, n};
    }
    // Tells whether a world point lies strictly inside the visible window. A point exactly on an
    // edge counts as not shown: with a window from 0 to 100, x = 100 gives false.
    static bool Shows(const CCadView& view, std::pair<double, double> p) {
        const ClipRect& clip = view.GetViewClipRect();
        return p.first > clip.GetLeft() && p.first < clip.GetRight() && p.second > clip.GetBottom() &&
               p.second < clip.GetTop();
    }
    // Holds the outcome of the latest RunWithPicks; each run overwrites it.
    bool m_stuck = false;
};

// Draws the zoom box round the bounding rectangle of stations 1 to 5, checks the box while it is
// being dragged, then checks which stations the new window shows.
TEST_F(CadInputWindowTest, ZoomInBoxAroundLotOneShowsLotOneOnly) {
    CadViewWidget* widget = OpenSampleDrawing();
    ASSERT_NE(widget, nullptr);
    CCadView& view = widget->View();
    // Lot 1 runs over stations 1 to 5; lot 2 goes on to 6 and 7.
    double xMin = 1e300, yMin = 1e300, xMax = -1e300, yMax = -1e300;
    // The limits start at plus and minus 1e300, so the first station replaces all four and the
    // others widen them.
    for (const char* name : {"1", "2", "3", "4", "5"}) {
        const auto [x, y] = StationAt(name);
        xMin = std::min(xMin, x);
        yMin = std::min(yMin, y);
        xMax = std::max(xMax, x);
        yMax = std::max(yMax, y);
    }
    // One margin serves both directions, 5% of the longer side: a lot of 40 by 100 gets 5 on every
    // side. Shows() refuses points on the edge, so without it the outermost stations would fail
    // the check.
    const double margin = 0.05 * std::max(xMax - xMin, yMax - yMin);
    // The first corner is the south-west one and the second the north-east one. Pixel rows count
    // downwards, so `to` has the smaller y of the two.
    const QPoint from = Pixel(view, xMin - margin, yMin - margin);
    const QPoint to = Pixel(view, xMax + margin, yMax + margin);
    const QPoint middle = (from + to) / 2;
    QImage during;
    QString coordinates;
    RunWithPicks(kCadButtonZoomIn,
                 {[&] { QTest::mouseMove(widget, from); },
                  [&] { QTest::mouseClick(widget, Qt::LeftButton, {}, from); },
                  [&] { QTest::mouseMove(widget, middle); },
                  [&] { QTest::mouseMove(widget, to); },
                  [&] {
                      // Mid-command: the inverted box over the drawing.
                      during = widget->WindowImage();
                      // Pane text and image are read before the second corner is clicked, since
                      // that click completes the box and changes the window.
                      coordinates = m_frame.Panes().PaneText(2);
                      SaveShotAs(m_frame.grab(), "cad_zoom_in_box.png");
                      QTest::mouseClick(widget, Qt::LeftButton, {}, to);
                  },
                  [&] { QTest::keyClick(widget, Qt::Key_Escape); }});
    EXPECT_TRUE(coordinates.startsWith(QStringLiteral("N "))) << coordinates.toStdString();
    EXPECT_TRUE(coordinates.endsWith(QStringLiteral(" (m)"))) << coordinates.toStdString();
    // Reading a pixel of a null image would give no usable colour, so the test stops here if the
    // capture did not happen.
    ASSERT_FALSE(during.isNull());
    // The box's sides are inverted pixels the bitmap does not hold.
    const QColor onBox = during.pixelColor(QPoint((from.x() + to.x()) / 2, to.y()));
    // The mask drops the alpha byte, so the comparison rests on red, green and blue alone. The
    // sampled pixel is halfway along the side at `to`'s height.
    EXPECT_NE(onBox.rgb() & 0xffffff, Screen() & 0xffffff);
    for (const char* name : {"1", "2", "3", "4", "5"}) EXPECT_TRUE(Shows(view, StationAt(name))) << name;
    for (const char* name : {"6", "7"}) {
        const auto p = StationAt(name);
        // Lot 2's stations may fall within lot 1's bounding rectangle though they are no part of
        // lot 1. A correct zoom would then show them, so such a station is left out of the check.
        const bool insideLotBox = p.first > xMin && p.first < xMax && p.second > yMin && p.second < yMax;
        if (!insideLotBox) {
            EXPECT_FALSE(Shows(view, p)) << name;
        }
    }
    // The next box's prompt gave way to the idle text on Esc.
    EXPECT_EQ(m_frame.Panes().PaneText(0), m_frame.Panes().IdleText());
    SaveShotAs(m_frame.grab(), "cad_zoom_in_lot1.png");
}

// Checks the pan by the distance the window travelled, and the keys by comparison with the window
// that Home restores.
TEST_F(CadInputWindowTest, PanFollowsTheMouseAndHomeAndArrowKeysMoveTheWindow) {
    CadViewWidget* widget = OpenSampleDrawing();
    ASSERT_NE(widget, nullptr);
    CCadView& view = widget->View();
    const ClipRect start = view.GetViewClipRect();
    const QPoint a(300, 300), b(380, 260);
    double ax = 0, ay = 0, bx = 0, by = 0;
    // Both pixels are converted before the command runs, because panning changes what
    // ScreenToWorld returns for them.
    view.ScreenToWorld({a.x(), a.y()}, ax, ay);
    view.ScreenToWorld({b.x(), b.y()}, bx, by);
    // The first click takes hold at a, the move drags halfway, the second click drops at b, and
    // the right click ends the command, which would otherwise wait for another pick.
    RunWithPicks(kCadButtonPan, {[&] { QTest::mouseClick(widget, Qt::LeftButton, {}, a); },
                                 [&] { QTest::mouseMove(widget, (a + b) / 2); },
                                 [&] { QTest::mouseClick(widget, Qt::LeftButton, {}, b); },
                                 [&] { QTest::mouseClick(widget, Qt::RightButton, {}, b); }});
    // The redraw takes the window from the client's corners again: within
    // a pixel.
    const double pixel = (start.GetRight() - start.GetLeft()) / widget->width();
    // The drawing follows the mouse, so the window moves the opposite way. From a to b is 80
    // pixels right and 40 up; at 0.5 m a pixel the left edge should change by -40 m and the bottom
    // by -20 m.
    EXPECT_NEAR(view.GetViewClipRect().GetLeft() - start.GetLeft(), ax - bx, pixel);
    EXPECT_NEAR(view.GetViewClipRect().GetBottom() - start.GetBottom(), ay - by, pixel);

    // Home shows the whole drawing again; an arrow moves the window 20 m.
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_Home);
    EXPECT_NEAR(view.GetViewClipRect().GetLeft(), start.GetLeft(), pixel);
    EXPECT_NEAR(view.GetViewClipRect().GetBottom(), start.GetBottom(), pixel);
    // The window is read again after Home, which matches the start only to within a pixel, so that
    // this difference does not add to the error of the arrow checks.
    const ClipRect home = view.GetViewClipRect();
    QTest::keyClick(widget, Qt::Key_Right);
    EXPECT_NEAR(view.GetViewClipRect().GetLeft() - home.GetLeft(), 20.0, pixel);
    QTest::keyClick(widget, Qt::Key_Up);
    // Measured from the same window as the Right key: that key shifted the window sideways, so the
    // bottom edge still stood at its Home position.
    EXPECT_NEAR(view.GetViewClipRect().GetBottom() - home.GetBottom(), 20.0, pixel);
}

// Abandons a half-drawn zoom box in two ways and expects the window to be exactly as it was.
TEST_F(CadInputWindowTest, EscAndTheRightButtonInZoomInLeaveTheWindowAndNoFigure) {
    CadViewWidget* widget = OpenSampleDrawing();
    ASSERT_NE(widget, nullptr);
    CCadView& view = widget->View();
    const ClipRect start = view.GetViewClipRect();
    const QImage before = widget->WindowImage();
    // NoButton stands for the Esc key here; the last action picks the key or the mouse by this
    // value.
    for (Qt::MouseButton end : {Qt::NoButton, Qt::RightButton}) {
        RunWithPicks(kCadZoomIn, {[&] { QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(200, 200)); },
                                  [&] { QTest::mouseMove(widget, QPoint(400, 350)); },
                                  [&] {
                                      if (end == Qt::RightButton)
                                          QTest::mouseClick(widget, end, {}, QPoint(400, 350));
                                      else
                                          QTest::keyClick(widget, Qt::Key_Escape);
                                  }});
        // Exact equality is meant, unlike in the pan test: an abandoned zoom must not recompute
        // the window at all. The second round also relies on it, as it is compared with the same
        // starting state.
        EXPECT_EQ(view.GetViewClipRect().GetLeft(), start.GetLeft());
        EXPECT_EQ(view.GetViewClipRect().GetTop(), start.GetTop());
        // Comparing the whole image catches remains of the inverted box, which the clip rectangle
        // would not reveal.
        EXPECT_EQ(widget->WindowImage(), before);
    }
}

// ---- The value dialogs

TEST_F(CadInputWindowTest, BearingDistanceDialogAtTheFrameCornerWithItsKeyboardFlow) {
    CadViewWidget* widget = OpenSampleDrawing();
    ASSERT_NE(widget, nullptr);
    // The workspace's last values are what the dialog opens with. Bearings are written as degrees,
    // a point, then two digits each of minutes and seconds, so 45.3 is 45 degrees 30 minutes and
    // shows as 45.3000.
    m_session.m_workspace.SetLastBearing(45.3);
    m_session.m_workspace.SetLastDistance(12.0);
    QRect placed;
    bool bearingFocused = false;
    QString shownBearing;
    // The script has to exist before InputPointByBrgDist is called, since that call stays in the
    // dialog until the script has answered it.
    auto script = std::make_unique<ModalScript>([&](QDialog& dialog) {
        auto* brgDist = dynamic_cast<CBrgDistDlg*>(&dialog);
        // A failed ASSERT leaves this lambda but not the test, which is why m_ran and m_rescued
        // are checked again after the call.
        ASSERT_NE(brgDist, nullptr);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Enter Bearing & Distance"));
        placed = dialog.frameGeometry();
        bearingFocused = brgDist->BearingEdit()->hasFocus();
        shownBearing = brgDist->BearingEdit()->text();
        // The whole text is selected on opening, so the "90" typed below replaces the old bearing
        // instead of being added to it.
        EXPECT_EQ(brgDist->BearingEdit()->selectedText(), shownBearing);
        EXPECT_EQ(brgDist->UnitEdit()->text(), QStringLiteral("m"));
        // The frame with the dialog where it stands over it.
        QPixmap shot = m_frame.grab();
        {
            // The inner block ends the painter before the pixmap is saved; a pixmap should not be
            // used elsewhere while a painter is active on it.
            QPainter painter(&shot);
            // Both positions are on the screen, so their difference is the place within the
            // frame's picture: a dialog at (110, 500) over a frame at (100, 50) is drawn at (10,
            // 450).
            painter.drawPixmap(dialog.geometry().topLeft() - m_frame.geometry().topLeft(), dialog.grab());
        }
        SaveShotAs(shot, "cad_brg_dist_dialog.png");
        QTest::keyClicks(brgDist->BearingEdit(), QStringLiteral("90"));
        // Return walks from bearing to distance to OK, and the third one accepts. The visibility
        // check before it makes sure that Return in a box did not already press OK.
        QTest::keyClick(brgDist->BearingEdit(), Qt::Key_Return);
        EXPECT_TRUE(brgDist->DistanceEdit()->hasFocus());
        QTest::keyClicks(brgDist->DistanceEdit(), QStringLiteral("12345.678"));
        QTest::keyClick(brgDist->DistanceEdit(), Qt::Key_Return);
        EXPECT_TRUE(brgDist->OkButton()->hasFocus());
        EXPECT_TRUE(dialog.isVisible());
        QTest::keyClick(brgDist->OkButton(), Qt::Key_Return);
    });
    // Bearing 90 points due east, so the whole distance goes into x: 0 + 12345.678.
    double x = 0.0, y = 5.0;
    EXPECT_EQ(widget->View().InputPointByBrgDist(x, y), 1);
    EXPECT_TRUE(script->m_ran);
    EXPECT_FALSE(script->m_rescued);
    EXPECT_TRUE(bearingFocused);
    EXPECT_EQ(shownBearing, QStringLiteral("45.3000"));
    EXPECT_EQ(m_session.m_workspace.GetLastDistance(), 12345.678);
    EXPECT_NEAR(x, 12345.678, 1e-3);
    // Docked at the frame's lower-left corner, above the status bar.
    const QRect frame = m_frame.frameGeometry();
    // The width of the window decoration is measured on the left side and used for the bottom as
    // well.
    const int border = m_frame.geometry().left() - frame.left();
    EXPECT_EQ(placed.left(), frame.left() + border);
    // Top plus height is the first row below the dialog. For a frame at top 0 with height 600, a
    // status bar of 20 and a border of 4, it must be 600 - 20 - 4 - 1 = 575.
    EXPECT_EQ(placed.top() + placed.height(),
              frame.top() + frame.height() - m_frame.statusBar()->height() - border - 1);
}

// Point by bearing and distance given what is no bearing or no distance:
// the dialog says so and stays open on that box, its text selected; only
// a bearing and a distance make the point.
TEST_F(CadInputWindowTest, RefusedBoxesKeepTheValueDialogOpenOnThem) {
    CadViewWidget* widget = OpenSampleDrawing();
    ASSERT_NE(widget, nullptr);
    // Nothing is passed this object, yet it collects the dialog's messages, so it must be alive
    // before the dialog opens and until the texts are compared.
    FakeMessageService messages;
    // A snapshot taken straight after each press of OK. The checks run later, when the dialog has
    // closed and its boxes can no longer be asked.
    struct Seen {
        bool open;
        bool bearingFocused;
        bool distanceFocused;
        QString selected;
    };
    std::vector<Seen> seen;
    auto script = std::make_unique<ModalScript>([&](QDialog& dialog) {
        auto* brgDist = dynamic_cast<CBrgDistDlg*>(&dialog);
        ASSERT_NE(brgDist, nullptr);
        // Fills both boxes anew and presses OK, so an attempt does not depend on what the one
        // before left behind.
        auto tryOk = [&](const char* bearing, const char* distance) {
            brgDist->BearingEdit()->setText(QString::fromLatin1(bearing));
            brgDist->DistanceEdit()->setText(QString::fromLatin1(distance));
            QTest::mouseClick(brgDist->OkButton(), Qt::LeftButton);
            QLineEdit* focused = brgDist->BearingEdit()->hasFocus() ? brgDist->BearingEdit() : brgDist->DistanceEdit();
            seen.push_back({dialog.isVisible(), brgDist->BearingEdit()->hasFocus(),
                            brgDist->DistanceEdit()->hasFocus(), focused->selectedText()});
        };
        tryOk("abc", "10");
        // 45.6000 would mean 60 minutes, which is out of range although it is a valid decimal
        // number.
        tryOk("45.6000", "10");
        // A C number parser would read 1e2 as 100; the distance box refuses the exponent form.
        tryOk("45.3000", "1e2");
        tryOk("45.3000", "0");
        // The one valid pair. It closes the dialog and lets InputPointByBrgDist return.
        tryOk("45.3000", "10");
    });
    double x = 1000.0, y = 2000.0;
    EXPECT_EQ(widget->View().InputPointByBrgDist(x, y), 1);
    EXPECT_TRUE(script->m_ran);
    EXPECT_FALSE(script->m_rescued);
    ASSERT_EQ(seen.size(), 5u);
    // The fifth entry is the accepted attempt, so the loop stops at four: two refused for the
    // bearing, then two for the distance.
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(seen[i].open);
        EXPECT_EQ(seen[i].bearingFocused, i < 2);
        EXPECT_EQ(seen[i].distanceFocused, i >= 2);
        EXPECT_FALSE(seen[i].selected.isEmpty());
    }
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Invalid Bearing !", "Invalid Bearing !",
                                                          "Invalid Distance !", "Invalid Distance !"}));
    // 45 30 00 for 10 m from the point.
    EXPECT_NEAR(x, 1000.0 + 10.0 * std::sin((45.0 + 30.0 / 60.0) * M_PI / 180.0), 1e-6);
    // Bearings run clockwise from north, so sine goes with x and cosine with y: 10 m at 45.5
    // degrees gives about 1007.133 and 2007.009.
    EXPECT_NEAR(y, 2000.0 + 10.0 * std::cos((45.0 + 30.0 / 60.0) * M_PI / 180.0), 1e-6);
}

// Runs through the value dialogs one after another, each with its own script. Their rules for an
// empty box differ: it can cancel, be refilled with zero, or keep the former value.
TEST_F(CadInputWindowTest, EmptyBoxesAndNotSetValuesInTheValueDialogs) {
    CadViewWidget* widget = OpenSampleDrawing();
    ASSERT_NE(widget, nullptr);
    CCadView& view = widget->View();

    // An empty distance closes "Enter Bearing & Distance" with Cancel.
    auto script = std::make_unique<ModalScript>([](QDialog& dialog) {
        auto* brgDist = dynamic_cast<CBrgDistDlg*>(&dialog);
        ASSERT_NE(brgDist, nullptr);
        brgDist->DistanceEdit()->clear();
        brgDist->DistanceEdit()->setFocus();
        QTest::keyClick(brgDist->DistanceEdit(), Qt::Key_Return);  // stays in the empty box
        EXPECT_TRUE(brgDist->DistanceEdit()->hasFocus());
        QTest::mouseClick(brgDist->OkButton(), Qt::LeftButton);
    });
    double x = 0.0, y = 5.0;
    EXPECT_EQ(view.InputPointByBrgDist(x, y), 0);
    EXPECT_TRUE(script->m_ran);

    // "Enter Bearing" opens at -1.000 and gives -1.0 back.
    script = std::make_unique<ModalScript>([](QDialog& dialog) {
        auto* bearing = dynamic_cast<CBearingDlg*>(&dialog);
        ASSERT_NE(bearing, nullptr);
        EXPECT_EQ(bearing->Edit()->text(), QStringLiteral("-1.000"));
        QTest::keyClick(bearing->Edit(), Qt::Key_Return);
    });
    // Starts at a value other than the expected one, so -1.0 afterwards proves that the dialog's
    // value was written back.
    double b = 12.0;
    EXPECT_EQ(view.InputBearing(b), 1);
    EXPECT_EQ(b, -1.0);

    // "Draw ToolKit - Horz / Vert Line": the not-set distance shows 0.000;
    // an emptied box is filled with 0.000 and the dialog stays.
    script = std::make_unique<ModalScript>([](QDialog& dialog) {
        auto* horzVert = dynamic_cast<CHorzVertDlg*>(&dialog);
        ASSERT_NE(horzVert, nullptr);
        EXPECT_EQ(horzVert->Edit()->text(), QStringLiteral("0.000"));
        EXPECT_TRUE(horzVert->HorzRadio()->isChecked());
        horzVert->Edit()->clear();
        QTest::mouseClick(horzVert->OkButton(), Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(horzVert->Edit()->text(), QStringLiteral("0.000"));
        // On its round button: the dialog is as wide as its title, so the
        // middle of the stretched radio holds neither button nor text.
        QTest::mouseClick(horzVert->VertRadio(), Qt::LeftButton, {},
                          QPoint(6, horzVert->VertRadio()->height() / 2));
        // The click on the radio button may have moved the focus, so it is put back before the
        // Return flow from box to OK is tried.
        horzVert->Edit()->setFocus();
        QTest::keyClick(horzVert->Edit(), Qt::Key_Return);
        EXPECT_TRUE(horzVert->OkButton()->hasFocus());
        QTest::keyClick(horzVert->OkButton(), Qt::Key_Return);
    });
    // Distance and direction both start at values that differ from the expected results, 0.0 and
    // vertical.
    double distance = kDistanceNotSet;
    int16_t direction = kDirectionHorizontal;
    EXPECT_EQ(view.InputHorzVertDistance(distance, direction), 1);
    EXPECT_EQ(distance, 0.0);
    EXPECT_EQ(direction, kDirectionVertical);

    // "Enter Coordinates": a cleared easting keeps the last one.
    m_session.m_workspace.SetLastEasting(37500.0);
    m_session.m_workspace.SetLastNorthing(52300.0);
    script = std::make_unique<ModalScript>([](QDialog& dialog) {
        auto* xy = dynamic_cast<CXYDlg*>(&dialog);
        ASSERT_NE(xy, nullptr);
        EXPECT_TRUE(xy->NorthingEdit()->hasFocus());
        xy->EastingEdit()->clear();
        QTest::mouseClick(xy->OkButton(), Qt::LeftButton);
    });
    // x and y still come from the cancelled first dialog, not from the workspace, so the exact
    // values below show that both were filled in.
    EXPECT_EQ(view.InputPointByXY(x, y), 1);
    EXPECT_EQ(x, 37500.0);
    EXPECT_EQ(y, 52300.0);

    // "Input Number Of Parts" and "Enter Distance".
    script = std::make_unique<ModalScript>([](QDialog& dialog) {
        auto* parts = dynamic_cast<CPartsDlg*>(&dialog);
        ASSERT_NE(parts, nullptr);
        QTest::keyClicks(parts->Edit(), QStringLiteral("-4"));
        QTest::keyClick(parts->Edit(), Qt::Key_Return);
    });
    int16_t count = 0;
    EXPECT_EQ(view.InputNumberOfParts(count), 1);
    // The minus sign is kept: the dialog hands back a negative count, and the caller has to deal
    // with it.
    EXPECT_EQ(count, -4);
    script = std::make_unique<ModalScript>([](QDialog& dialog) {
        auto* shift = dynamic_cast<CShiftDistDlg*>(&dialog);
        ASSERT_NE(shift, nullptr);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Enter Distance"));
        shift->Edit()->clear();
        QTest::keyClick(shift->Edit(), Qt::Key_Return);
    });
    // An emptied box makes the call return 0, and the caller's 3.0 must survive that.
    distance = 3.0;
    EXPECT_EQ(view.InputShiftDistance(distance), 0);
    EXPECT_EQ(distance, 3.0);
}

}  // namespace
