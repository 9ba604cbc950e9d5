// TrueType texts in the drawing window opened on the sample job: the glyph
// outlines of the system's fonts, labels drawn as filled outlines, the Text
// Attribute dialog on a bearing, and "Font" from the Text bar.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <numbers>

#include "cad/CadMenus.h"
#include "cad/CadRoutesText.h"
#include "cad/ui/TextDialogs.h"
#include "cad_pixels.h"
#include "cad_window_support.h"
#include "drawing/GraphicContainer.h"
#include "menu_shots.h"
#include "model/Angle.h"
#include "model/Text.h"
#include "model/Workspace.h"
#include "plan/TextDrv.h"
#include "plan/GraphicText.h"
#include "platform/GlyphOutlines.h"
#include "platform/Painter.h"
#include "platform/qt/QtGlyphOutlines.h"

namespace {

// Outlines are compared against Liberation Sans: without it they would be
// some other face's, so the test fails rather than skips.
TEST(QtGlyphOutlinesFace, ArialIsLiberationSansAndPlacedByAlignment) {
    ASSERT_EQ(QFontInfo(QFont(FaceOnThisSystem("Arial"))).family(),
              QStringLiteral("Liberation Sans"));
    EXPECT_EQ(FaceOnThisSystem("Times New Roman"), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(FaceOnThisSystem("Courier"), QStringLiteral("Liberation Mono"));
    const QtGlyphOutlines outlines;
    struct Case {
        int32_t alignment;
        double minY, maxY;  // of "H" (no descender)
        double minX;
    };
    // Top: the ascent below the anchor; bottom: above it by the descent
    // and more; baseline: standing on it. Right-aligned ends at x = 0.
    const Case cases[] = {{0, 0.0, 100.0, 0.0}, {8, -100.0, -15.0, 0.0}, {24, -80.0, 0.0, 0.0},
                          {10, -100.0, -15.0, -80.0}};
    for (const Case& c : cases) {
        GlyphOutline out;
        ASSERT_TRUE(outlines.Outline("Arial", "H", c.alignment, out));
        ASSERT_FALSE(out.points.empty());
        EXPECT_EQ(out.types.front(), kPathMoveTo);
        EXPECT_EQ(out.types.back() & kPathCloseFlag, kPathCloseFlag);
        for (size_t i = 0; i < out.points.size(); ++i) {
            EXPECT_GE(out.points[i].y, c.minY - 0.5) << c.alignment;
            EXPECT_LE(out.points[i].y, c.maxY + 0.5) << c.alignment;
            EXPECT_GE(out.points[i].x, c.minX - 0.5) << c.alignment;
            const uint8_t type = out.types[i] & ~kPathCloseFlag;
            EXPECT_TRUE(type == kPathMoveTo || type == kPathLineTo || type == kPathBezierTo);
        }
    }
    // Bytes above 127 are Windows-1252: 0xe9 is e-acute, not a box.
    GlyphOutline e, acute;
    outlines.Outline("Arial", "e", 0, e);
    outlines.Outline("Arial", "\xe9", 0, acute);
    EXPECT_GT(acute.points.size(), e.points.size());
}

class CadTextWindowTest : public CadWindowTest {
protected:
    CadTextWindowTest() { SetGlyphOutlineService(&m_outlines); }
    ~CadTextWindowTest() override { SetGlyphOutlineService(nullptr); }

    // A text of `content` at the window's centre + (dx, dy) widths, filed in
    // the shown drawing; its height makes "LOT 1" a fifth of the window.
    GraphicText* AddText(CCadView& view, std::unique_ptr<Attribute> content, uint16_t font,
                         double degrees, double dx, double dy) {
        GraphicContainer* drawing = view.GetGraphicContainer();
        const ClipRect& clip = view.GetViewClipRect();
        const double width = clip.GetRight() - clip.GetLeft();
        const double height =
            width / 5.0 * 100000.0 / (275.0 * drawing->GetScale()) / 1.44;
        auto* text = new GraphicText;
        text->SetAttribute(std::move(content));
        text->SetPosition((clip.GetLeft() + clip.GetRight()) / 2 + dx * width,
                          (clip.GetTop() + clip.GetBottom()) / 2 + dy * width);
        text->SetAngle(degrees * std::numbers::pi / 180.0);
        text->SetHeight(static_cast<float>(height));
        text->SetFont(font);
        text->SetColour(1);
        drawing->AddText(text);
        return text;
    }
    // Ink pixels of the window inside the text's box.
    int InkInBox(CadViewWidget* widget, const GraphicText& text) {
        return InkPixels(WindowImageInTextBox(*widget, text), Screen());
    }

    QtGlyphOutlines m_outlines;
};

TEST_F(CadTextWindowTest, RegenerateFillsATrueTypeLabelsBox) {
    CadViewWidget* widget = OpenSampleDrawing();
    ASSERT_NE(widget, nullptr);
    CCadView& view = widget->View();
    ASSERT_NE(view.GetGraphicContainer(), nullptr);
    GraphicText* lot = AddText(view, std::make_unique<Text>("LOT 1"), 0, 30.0, 0.0, 0.0);
    // The same box without the label, then with it.
    lot->SetVisible(0);
    EXPECT_TRUE(m_frame.RunCommand(kCadButtonRegenerate));
    QApplication::processEvents();
    const int without = InkInBox(widget, *lot);
    lot->SetVisible(1);
    EXPECT_TRUE(m_frame.RunCommand(kCadButtonRegenerate));
    QApplication::processEvents();
    EXPECT_GT(InkInBox(widget, *lot), without + 200);

    // The picture: Arial at 30 degrees, Times New Roman, a stroke-font
    // bearing without a distance (the stroke font loaded as at start-up).
    ASSERT_EQ(m_session.m_workspace.GetTextDrv().LoadFontFile(), 1);
    AddText(view, std::make_unique<Text>("Times New Roman"), 14, 0.0, -0.3, -0.15);
    auto bearing = std::make_unique<Angle>();
    bearing->SetValueAndUnit(45.3020, kAnglePacked);
    AddText(view, std::move(bearing), 16, 0.0, -0.35, 0.12);
    m_frame.RunCommand(kCadButtonRegenerate);
    QApplication::processEvents();
    SaveShotAs(m_frame.grab(), "cad_window_texts.png");
}

TEST_F(CadTextWindowTest, TextAttributeDialogOnABearing) {
    CadViewWidget* widget = OpenSampleDrawing();
    ASSERT_NE(widget, nullptr);
    CCadView& view = widget->View();
    auto value = std::make_unique<Angle>();
    value->SetValueAndUnit(45.3020, kAnglePacked);
    GraphicText* bearing = AddText(view, std::move(value), 16, 0.0, 0.1, 0.25);
    bearing->SetBearing(45.3020);
    m_frame.RunCommand(kCadButtonRegenerate);
    QApplication::processEvents();
    double x = 0, y = 0;
    bearing->GetPosition(x, y);
    ModalScript script([&](QDialog& dialog) {
        auto* attr = dynamic_cast<CTextAttrDlg*>(&dialog);
        ASSERT_NE(attr, nullptr);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Text Attribute"));
        EXPECT_EQ(attr->TypeEdit()->text(), QStringLiteral("Bearing"));
        EXPECT_TRUE(attr->SwapButton()->isEnabled());
        EXPECT_EQ(attr->ContentEdit()->toPlainText(), QStringLiteral("45.3020"));
        EXPECT_EQ(attr->XEdit()->text(), QString::asprintf("%.2f", x));
        EXPECT_EQ(attr->YEdit()->text(), QString::asprintf("%.2f", y));
        EXPECT_FALSE(attr->RotationEdit()->text().isEmpty());
        EXPECT_FALSE(attr->SizeEdit()->text().isEmpty());
        SaveShotAs(dialog.grab(), "cad_text_attribute_dialog.png");
        QTest::mouseClick(attr->SwapButton(), Qt::LeftButton);
        EXPECT_EQ(attr->ContentEdit()->toPlainText(), QStringLiteral("225.3020"));
        dialog.reject();
    });
    EXPECT_EQ(view.EditTextAttributes(*bearing), 0);
    EXPECT_TRUE(script.m_ran);
    EXPECT_FALSE(script.m_rescued);
}

TEST_F(CadTextWindowTest, FontButtonSetsTheFontOfNewTexts) {
    CadViewWidget* widget = OpenSampleDrawing();
    ASSERT_NE(widget, nullptr);
    ModalScript script([](QDialog& dialog) {
        auto* font = dynamic_cast<CFontDlg*>(&dialog);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Font"));
        SaveShotAs(dialog.grab(), "cad_font_dialog.png");
        font->FaceList()->setCurrentIndex(font->FaceList()->findText(QStringLiteral("Times New Roman")));
        font->SizeEdit()->setText(QStringLiteral("3.5"));
        font->OnOk();
    });
    EXPECT_TRUE(m_frame.RunCommand(kCadButtonTextFont));
    EXPECT_TRUE(script.m_ran);
    EXPECT_EQ(widget->View().GetCurrentFont(), 14);
    EXPECT_EQ(widget->View().GetLabelStyle().currentSize, 3.5f);
}

}  // namespace
