// The drawing view's side of the Edit commands on real surfaces: the
// window selection, and a Polygon Copy whose frame and copies show on the
// window only and leave the view's world window as it was.

#include "cad/ScaleForm.h"
#include "cad_picking_fixture.h"
#include "drawing/Discrete.h"
#include "drawing/EditCommands.h"
#include "drawing/GraphicContainer.h"

namespace {

// Answers "Scale" with the factor.
class FactorScaleDialog : public CadScaleDialog {
public:
    explicit FactorScaleDialog(double factor) : m_factor(factor) {}
    int16_t Scale(ScaleForm& form) override {
        form.factor = m_factor;
        return 1;
    }

private:
    double m_factor;
};

class CadClipboardViewTest : public CadPickingTest {
protected:
    ~CadClipboardViewTest() override {
        m_workspace.SetClipboard(nullptr);
        SetCadScaleDialog(nullptr);
    }
};

TEST_F(CadClipboardViewTest, SelectWindowGivesTheOrderedCornersAndErasesItsRectangle) {
    Script({At(kPickMoved, 100, 100), At(kPickPoint, 100, 100), At(kPickMoved, 150, 80),
            At(kPickPoint, 200, 50)});
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    EXPECT_EQ(m_view->SelectWindow(x1, y1, x2, y2), 1);
    const auto [ax, ay] = World(100, 100);
    const auto [bx, by] = World(200, 50);
    EXPECT_DOUBLE_EQ(x1, std::min(ax, bx));
    EXPECT_DOUBLE_EQ(y1, std::min(ay, by));
    EXPECT_DOUBLE_EQ(x2, std::max(ax, bx));
    EXPECT_DOUBLE_EQ(y2, std::max(ay, by));
    EXPECT_TRUE(WindowIsBitmap());
    // Anything but a click after the first corner gives 0, the rectangle gone.
    Script({At(kPickPoint, 100, 100), At(kPickMoved, 150, 80), Code(kPickRightButton)});
    EXPECT_EQ(m_view->SelectWindow(x1, y1, x2, y2), 0);
    EXPECT_TRUE(WindowIsBitmap());
}

TEST_F(CadClipboardViewTest, PolygonCopyShowsOnTheWindowOnlyAndKeepsTheWorldWindow) {
    GraphicContainer drawing("SKETCH");
    drawing.AddPointAt(60, 60);
    m_view->SetGraphicContainer(&drawing);
    const ViewWindow before = m_view->GetWorldWindow();
    FactorScaleDialog scale(1.0);
    SetCadScaleDialog(&scale);
    // A square round (60, 60) in world units (pixels of this window), then
    // the frame placed 100 to the right.
    const auto corner = [&](double x, double y) {
        PainterPoint logical;
        m_view->WorldToScreen(x, y, logical);
        double dx = 0, dy = 0;
        m_view->GetMapping().ToDevice(logical.x, logical.y, dx, dy);
        return std::pair<int32_t, int32_t>{int32_t(std::lround(dx)), int32_t(std::lround(dy))};
    };
    const auto [p1x, p1y] = corner(20, 20);
    const auto [p2x, p2y] = corner(100, 20);
    const auto [p3x, p3y] = corner(100, 100);
    const auto [p4x, p4y] = corner(20, 100);
    const auto [mx, my] = corner(160, 60);
    Script({At(kPickPoint, p1x, p1y), At(kPickPoint, p2x, p2y), At(kPickPoint, p3x, p3y),
            At(kPickPoint, p4x, p4y), Code(kPickRightButton), At(kPickPoint, mx, my)});
    PolygonCopyCommand copy(drawing);
    EXPECT_EQ(RunCadCommand(copy), 1);
    ASSERT_NE(m_workspace.GetClipboard(), nullptr);
    EXPECT_EQ(m_view->GetWorldWindow(), before);
    // The frame and the copy are on the window, not in the bitmap.
    EXPECT_GT(Differing(), 0);
    EXPECT_EQ(ClearClipboard(), 1);
    EXPECT_TRUE(WindowIsBitmap());
    m_view->SetGraphicContainer(nullptr);
}

}  // namespace
