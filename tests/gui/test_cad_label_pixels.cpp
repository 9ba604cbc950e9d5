// TrueType labels of the drawing window drawn from kept glyphs and kept
// pixels: each byte's glyph placed as addText places it, point for point,
// over a table of faces, strings and alignments; the pixels of a redraw
// those of a first draw; and a label changed in text, font, size, angle or
// colour, or the window zoomed or panned, drawn as if nothing were kept.

#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cad/CadView.h"
#include "drawing/ContainerFactory.h"
#include "drawing/GraphicContainer.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/GraphicText.h"
#include "platform/Fakes.h"
#include "platform/GlyphOutlines.h"
#include "platform/qt/QtGlyphOutlines.h"
#include "platform/qt/QtPainter.h"
#include "platform/qt/QtTextMetrics.h"

namespace {

// Every byte with a glyph of its own, and a few that have none.
std::string EveryByte() {
    std::string all;
    for (int byte = 0x20; byte < 0x100; ++byte) all.push_back(static_cast<char>(byte));
    return all;
}

TEST(PlacedGlyphs, AreAddTextsOutlinePointForPoint) {
    const QtGlyphOutlines outlines;
    const std::vector<std::string> texts = {
        "LOT 10000", "S 45\xb0" "30'15\"", "AVAWAY To Ty fi fl ffi", " ", "  A  ", "I",
        "\xe9\xe8\xfc\xdf\x80\x85\x96\x97", "Lot 7/DP 12345 (Pt)", "12.345 m", EveryByte(),
        "soft\xadhyphen", "tab\there", "ctl\x01" "byte", "\x81\x8d\x8f\x90\x9d"};
    const char* faces[] = {"Arial", "Times New Roman", "Courier New", "Symbol", "Nonesuch Face"};
    const int32_t alignments[] = {0, 2, 6, 8, 10, 14, 24, 26, 30};
    for (const char* face : faces)
        for (const std::string& text : texts)
            for (int32_t alignment : alignments) {
                SCOPED_TRACE(testing::Message() << face << " '" << text << "' " << alignment);
                GlyphOutline placed, system;
                ASSERT_TRUE(outlines.Outline(face, text, alignment, placed));
                ASSERT_TRUE(outlines.SystemOutline(face, text, alignment, system));
                EXPECT_EQ(placed.types, system.types);
                ASSERT_EQ(placed.points.size(), system.points.size());
                for (size_t i = 0; i < placed.points.size(); ++i) {
                    // Bit for bit: the view truncates these to logical units.
                    EXPECT_EQ(placed.points[i].x, system.points[i].x) << i;
                    EXPECT_EQ(placed.points[i].y, system.points[i].y) << i;
                }
            }
    // The faces of the font table place their glyphs (else the above
    // compared addText with itself); controls go to addText.
    for (const char* face : {"Arial", "Times New Roman", "Courier New"}) {
        EXPECT_TRUE(outlines.PlacesGlyphs(face, "LOT 10000")) << face;
        EXPECT_TRUE(outlines.PlacesGlyphs(face, "S 45\xb0" "30'15\" \xe9\x80")) << face;
        EXPECT_FALSE(outlines.PlacesGlyphs(face, "tab\there")) << face;
    }
}

constexpr int32_t kLabelsWidth = 480;
constexpr int32_t kLabelsHeight = 300;
constexpr double kLabelsX = 400000.0;
constexpr double kLabelsY = 300000.0;

// Labels of every face, size, angle and alignment on a Qt canvas.
class LabelPixels : public ::testing::Test {
protected:
    LabelPixels() {
        SetWorkspace(&m_workspace);
        m_workspace.SetVersionRead(kJobFileVersion);
        m_workspace.SetScreenColour(kScreenBlack);
        SetTextMetricsService(&m_metrics);
        SetGlyphOutlineService(&m_outlines);
        SetOutputDevice(nullptr);
        SetMapObj(&m_store);
        auto drawing = std::make_unique<GraphicContainer>("TEXTS");
        const char* texts[] = {"LOT 10000", "S 45\xb0" "30'15\"", "12.345", "Pt \xe9" "A", "DP 1234"};
        const uint16_t fonts[] = {0, 2, 14, 11, 5};
        for (int i = 0; i < 40; ++i) {
            auto* text = new GraphicText;
            text->SetText(texts[i % 5]);
            text->SetFont(fonts[(i / 5) % 5]);
            text->SetHeight(static_cast<float>(0.6 + 0.45 * (i % 7)));
            text->SetAngle(0.37 * i);
            text->SetAlignment(static_cast<uint32_t>((i % 3) * 2 + ((i / 3) % 2) * 8));
            text->SetColour(static_cast<uint8_t>(1 + i % 6));
            text->SetPosition(kLabelsX + 5.0 + 9.0 * (i % 8), kLabelsY + 5.0 + 9.0 * (i / 8));
            m_texts.push_back(text);
            drawing->AddText(text);
        }
        m_store.AddGraphicContainer(drawing.release());
        m_port.m_clientWidth = kLabelsWidth;
        m_port.m_clientHeight = kLabelsHeight;
        auto canvas = std::make_unique<QtCanvas>(kLabelsWidth, kLabelsHeight);
        m_canvas = canvas.get();
        m_view = std::make_unique<CCadView>(m_port, std::move(canvas));
        m_view->OnCreate();
        m_view->AttachLevel("TEXTS", kDrawingWindowSketch);
        m_view->SetWorldWindow(kLabelsX, kLabelsY, kLabelsX + 80.0, kLabelsY + 50.0);
    }
    ~LabelPixels() override {
        m_view.reset();
        SetMapObj(nullptr);
        SetGlyphOutlineService(nullptr);
        SetTextMetricsService(nullptr);
        SetWorkspace(nullptr);
    }
    QImage Redisplay() {
        m_view->Redisplay();
        return m_canvas->BitmapImage();
    }
    // A first draw: nothing kept, the outlines made by `service`.
    QImage Fresh(const GlyphOutlineService& service) {
        SetGlyphOutlineService(&service);
        QtCanvas::ForgetFilledOutlines();
        const QImage image = Redisplay();
        SetGlyphOutlineService(&m_outlines);
        return image;
    }

    // The outlines as addText makes them, string by string.
    class SystemOutlines final : public GlyphOutlineService {
    public:
        explicit SystemOutlines(const QtGlyphOutlines& outlines) : m_outlines(outlines) {}
        bool Outline(std::string_view face, std::string_view text, int32_t alignment,
                     GlyphOutline& out) const override {
            return m_outlines.SystemOutline(face, text, alignment, out);
        }

    private:
        const QtGlyphOutlines& m_outlines;
    };

    Workspace m_workspace;
    QtTextMetrics m_metrics;
    QtGlyphOutlines m_outlines;
    SystemOutlines m_system{m_outlines};
    MapObj m_store;
    FakeMessageService m_messages;
    FakeViewWindowPort m_port;
    QtCanvas* m_canvas = nullptr;
    std::unique_ptr<CCadView> m_view;
    std::vector<GraphicText*> m_texts;
};

int LabelInk(const QImage& image) {
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ink += (image.pixel(x, y) & 0xffffff) != 0;
    return ink;
}

TEST_F(LabelPixels, PlacedAndKeptAreTheSystemsOutlinesFilled) {
    const QImage system = Fresh(m_system);
    ASSERT_GT(LabelInk(system), 2000);
    EXPECT_EQ(Fresh(m_outlines), system);
    // Zoomed in and out, panned by part of a pixel and back, each drawn
    // and set again from the kept pixels, all kept together: the pixels
    // kept under another mapping are never set.
    struct Window {
        double x0, y0, x1, y1;
    };
    const Window windows[] = {{kLabelsX, kLabelsY, kLabelsX + 80.0, kLabelsY + 50.0},
                              {kLabelsX + 10.0, kLabelsY + 5.0, kLabelsX + 50.0, kLabelsY + 30.0},
                              {kLabelsX - 40.0, kLabelsY - 25.0, kLabelsX + 120.0, kLabelsY + 75.0},
                              {kLabelsX + 0.037, kLabelsY + 0.011, kLabelsX + 80.037, kLabelsY + 50.011},
                              {kLabelsX, kLabelsY, kLabelsX + 80.0, kLabelsY + 50.0}};
    std::vector<QImage> kept;
    for (const Window& w : windows) {
        m_view->SetWorldWindow(w.x0, w.y0, w.x1, w.y1);
        Redisplay();
        kept.push_back(Redisplay());
    }
    EXPECT_EQ(kept.front(), system);
    for (size_t i = 0; i < kept.size(); ++i) {
        const Window& w = windows[i];
        SCOPED_TRACE(testing::Message() << w.x0 - kLabelsX << "," << w.y0 - kLabelsY << " " << w.x1 - w.x0);
        m_view->SetWorldWindow(w.x0, w.y0, w.x1, w.y1);
        EXPECT_EQ(kept[i], Fresh(m_system));
    }
}

TEST_F(LabelPixels, AChangedLabelIsDrawnAsIfNothingWereKept) {
    GraphicText& text = *m_texts[9];
    const std::string content = "DP 1234";
    ASSERT_EQ(text.GetFont(), 2);
    const float height = text.GetHeight();
    const double angle = text.GetAngle();
    const uint8_t colour = text.GetColour();
    const int32_t alignment = text.GetAlignment();
    auto restore = [&] {
        text.SetText(content);
        text.SetFont(2);
        text.SetHeight(height);
        text.SetAngle(angle);
        text.SetColour(colour);
        text.SetAlignment(static_cast<uint32_t>(alignment));
    };
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"text", [&] { text.SetText("DP 1235"); }},
        {"font", [&] { text.SetFont(14); }},
        {"size", [&] { text.SetHeight(height * 1.05f); }},
        {"angle", [&] { text.SetAngle(angle + 0.02); }},
        {"colour", [&] { text.SetColour(3); }},
        {"alignment", [&] { text.SetAlignment(6); }},
    };
    // Each change drawn over what the unchanged label left kept (and the
    // changes before it), then each state drawn with nothing kept.
    restore();
    Redisplay();
    const QImage unchanged = Redisplay();
    std::vector<QImage> kept;
    for (const Change& change : changes) {
        change.apply();
        kept.push_back(Redisplay());
    }
    restore();
    EXPECT_EQ(unchanged, Fresh(m_system));
    for (size_t i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE(changes[i].what);
        changes[i].apply();
        const QImage fresh = Fresh(m_system);
        EXPECT_EQ(kept[i], fresh);
        EXPECT_NE(fresh, i == 0 ? unchanged : kept[i - 1]);
    }
}

}  // namespace
