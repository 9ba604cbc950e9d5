// The compact, fixed-width, spaced and DXF texts of a bearing, byte for
// byte, by annotation, region mode and DXF setting.

#include <string>

#include "model/Angle.h"
#include "test_attribute_fixture.h"

namespace {

class AngleTexts : public DisplayValueTest {
protected:
    // 45 degrees 6 minutes 9 seconds, rounded to the second.
    Angle Bearing(uint8_t annotation, int16_t spacing = 1) {
        Angle angle;
        angle.SetValueAndUnit(45.0609, kAnglePacked);
        angle.SetRounding(kRound1Second);
        angle.SetAnnotation(annotation);
        angle.SetSpacing(spacing);
        return angle;
    }
};

struct TextCase {
    uint8_t annotation;
    int16_t region;
    int16_t spacing;
    int16_t dxfVersion;
    const char* compact;  // GetText and FormatDms
    const char* spaced;   // GetSpacedText
    const char* dxf;      // GetDxfText
};

TEST_F(AngleTexts, EveryFormOfOneBearing) {
    const TextCase cases[] = {
        {0, 23, 1, 12, "45" DEG "06'09\"", "45" DEG " 06' 09\"", "45%%d 06' 09%%34"},
        {0, 22, 3, 0, "45" DEG "06'09\"", "45" DEG "   06'   09\"", "45\xF8   06'   09\""},
        {2, 23, 1, 12, "45" DEG "06'09\"KI", "45" DEG " 06' 09\" KI", "45%%d 06' 09%%34 KI"},
        {3, 22, 1, 12, "45" DEG "06'09\"(C)", "45" DEG " 06' 09\"(C)", "45%%d 06' 09%%34(C)"},
        {5, 21, 1, 14, "45" DEG "06'09\"", "45" DEG " 06' 09\"", "45%%d 06' 09%%34"},
        // A region outside the three sets takes the last row of each form.
        {2, 0, 1, 12, "45" DEG "06'09\"(C)", "45" DEG " 06' 09\" KI", "45%%d 06' 09%%34 KI"},
        // The plain DXF text marks computed values " KI" in every region.
        {2, 21, 1, 0, "45" DEG "06'09\"", "45" DEG " 06' 09\"", "45\xF8 06' 09\" KI"},
        {2, 22, 1, 0, "45" DEG "06'09\"(C)", "45" DEG " 06' 09\"(C)", "45\xF8 06' 09\" KI"},
        // DXF spacing: the spacing's own blanks, as drawn, so that the
        // reader takes them back.
        {2, 23, 5, 12, "45" DEG "06'09\"KI", "45" DEG "     06'     09\" KI",
         "45%%d     06'     09%%34 KI"},
        {0, 23, 2, 12, "45" DEG "06'09\"", "45" DEG "  06'  09\"", "45%%d  06'  09%%34"},
        {0, 23, 0, 12, "45" DEG "06'09\"", "45" DEG "06'09\"", "45%%d06'09%%34"},
        // The fixed-width form ignores spacing, region and DXF setting.
        {10, 22, 4, 0, " 45" DEG " 06' 09\"", " 45" DEG " 06' 09\"", " 45%%d 06' 09\""},
        {10, 23, 1, 12, " 45" DEG " 06' 09\"", " 45" DEG " 06' 09\"", " 45%%d 06' 09\""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "annotation " << int(c.annotation) << " region "
                                        << c.region << " spacing " << c.spacing << " dxf "
                                        << c.dxfVersion);
        m_workspace.SetRegionMode(c.region);
        m_workspace.SetDxfVersion(c.dxfVersion);
        const Angle angle = Bearing(c.annotation, c.spacing);
        std::string text = "unchanged";
        angle.GetText(text);
        EXPECT_EQ(text, c.compact);
        angle.FormatDms(text, 2, 0.5);
        EXPECT_EQ(text, c.compact);
        angle.GetSpacedText(text);
        EXPECT_EQ(text, c.spaced);
        angle.GetDxfText(text);
        EXPECT_EQ(text, c.dxf);
    }
}

TEST_F(AngleTexts, ThreeFigureDegreesAndPaddedFixedWidth) {
    Angle angle;
    angle.SetValueAndUnit(5.0001, kAnglePacked);
    angle.SetRounding(kRound1Second);
    std::string text;
    angle.GetText(text);
    EXPECT_EQ(text, "5" DEG "00'01\"");
    angle.SetAnnotation(kAngleFixedWidth);
    angle.GetText(text);
    EXPECT_EQ(text, "  5" DEG " 00' 01\"");

    angle.SetAnnotation(0);
    angle.SetValueAndUnit(359.5959, kAnglePacked);
    angle.GetText(text);
    EXPECT_EQ(text, "359" DEG "59'59\"");
}

TEST_F(AngleTexts, TextsShowTheRoundedValue) {
    Angle angle;
    angle.SetValueAndUnit(45.0606, kAnglePacked);
    angle.SetRounding(kRound10Seconds);
    std::string text;
    angle.GetText(text);
    EXPECT_EQ(text, "45" DEG "06'10\"");
    angle.GetSpacedText(text);
    EXPECT_EQ(text, "45" DEG " 06' 10\"");
    angle.GetDxfText(text);
    EXPECT_EQ(text, "45%%d 06' 10%%34");
}

TEST_F(AngleTexts, OverlongDxfTextFallsBackToTheFixedForm) {
    Angle angle = Bearing(0, 150);  // 150 blanks twice
    std::string text;
    angle.GetDxfText(text);
    EXPECT_EQ(text, " 45%%d 06' 09\"");
    m_workspace.SetDxfVersion(kDxfMapInfo);
    angle.GetDxfText(text);
    EXPECT_EQ(text, " 45\xF8 06' 09\"");

    // Up to 225 characters the spaced form stays: 105 blanks twice make 224,
    // 106 twice make 226.
    m_workspace.SetDxfVersion(kDxfVersion12);
    angle.SetSpacing(105);
    angle.GetDxfText(text);
    EXPECT_EQ(text, "45%%d" + std::string(105, ' ') + "06'" + std::string(105, ' ') + "09%%34");
    angle.SetSpacing(106);
    angle.GetDxfText(text);
    EXPECT_EQ(text, " 45%%d 06' 09\"");
}

TEST_F(AngleTexts, TextLengthCountsTheSpacingTwice) {
    Angle angle = Bearing(0, 1);
    EXPECT_EQ(angle.GetTextLength(), 11);
    angle.SetSpacing(4);
    EXPECT_EQ(angle.GetTextLength(), 9 + 8);
    // Built anew each time: annotation and region count.
    angle.SetAnnotation(kAngleComputed);
    m_workspace.SetRegionMode(kRegion22);
    EXPECT_EQ(angle.GetTextLength(), 12 + 8);
}

TEST_F(AngleTexts, AdjustSpacing) {
    struct Case {
        int16_t spacing;
        int16_t delta;
        int16_t after;
    };
    const Case cases[] = {{0, -1, 0}, {3, -1, 2}, {1, -1, 0}, {0, 2, 2}, {5, 3, 8}};
    for (const Case& c : cases) {
        Angle angle;
        angle.SetSpacing(c.spacing);
        angle.AdjustSpacing(c.delta);
        EXPECT_EQ(angle.GetSpacing(), c.after) << c.spacing << " by " << c.delta;
    }
}

}  // namespace
