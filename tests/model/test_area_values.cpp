// Areas: the unit chosen by size, the texts with their unit words on the
// screen and in DXF, the hectare line of reports and the unit table.

#include <memory>
#include <string>

#include "model/Area.h"
#include "support/RecordingOutputDevice.h"
#include "test_attribute_fixture.h"

namespace {

using AreaValues = DisplayValueTest;

std::string TextOf(const Area& area) {
    std::string text;
    area.GetText(text);
    return text;
}

struct AutoCase {
    const char* what;
    int16_t region;
    bool job;
    int16_t jobDecimals;
    double value;
    uint8_t unit;
    double stored;
    uint8_t storedUnit;
    uint8_t decimals;
    const char* text;
};

TEST_F(AreaValues, SetValueAutoUnitChoosesUnitAndDecimals) {
    const AutoCase cases[] = {
        {"just below the switch", 23, false, 0, 19999.5, kSquareMetre, 19999.5, kSquareMetre, 0,
         "20000 m" SQ},
        {"below the switch, job decimals", 23, true, 2, 19999.5, kSquareMetre, 19999.5,
         kSquareMetre, 2, "19999.50 m" SQ},
        {"small area", 23, true, 0, 0.5, kSquareMetre, 0.5, kSquareMetre, 1, "0.5 m" SQ},
        {"square feet stay below the switch", 23, false, 0, 1500.0, kSquareFoot, 1500.0,
         kSquareFoot, 0, "1500 kp"},
        {"large area in hectares", 23, false, 0, 25000.0, kSquareMetre, 2.5, kHectare, 3,
         "2.500 Ha"},
        {"large area, job decimals outside region 21", 23, true, 2, 25000.0, kSquareMetre, 2.5,
         kHectare, 3, "2.500 Ha"},
        {"large area, job decimals in region 21", 21, true, 2, 25000.0, kSquareMetre, 2.5,
         kHectare, 0, "3 Ha"},
        {"square feet to hectares", 23, false, 0, 300000.0, kSquareFoot, 300000.0 * 9.290315311e-06,
         kHectare, 3, "2.787 Ha"},
        {"acres to hectares", 23, false, 0, 30000.0, kAcre, 30000.0 * 0.404686267, kHectare, 0,
         "12141 Ha"},
        {"given in hectares", 23, false, 0, 1.5, kHectare, 1.5, kHectare, 3, "1.500 Ha"},
        {"hectares by size", 23, false, 0, 150.0, kHectare, 150.0, kHectare, 1, "150.0 Ha"},
        {"hectares below one", 23, false, 0, 0.25, kHectare, 0.25, kHectare, 4, "0.2500 Ha"},
        {"hectares with region 21 decimals", 21, true, 2, 1.5, kHectare, 1.5, kHectare, 2,
         "1.50 Ha"},
        {"ten hectares and more", 23, false, 0, 45.5, kHectare, 45.5, kHectare, 2, "45.50 Ha"},
        {"a thousand hectares and more", 23, false, 0, 1000.0, kHectare, 1000.0, kHectare, 0,
         "1000 Ha"},
    };
    for (const AutoCase& c : cases) {
        SCOPED_TRACE(c.what);
        m_workspace.SetRegionMode(c.region);
        m_workspace.SetJobInfo(nullptr);
        if (c.job) OpenJob(1, c.jobDecimals);
        Area area;
        area.SetValueAutoUnit(c.value, c.unit);
        double value = -1;
        area.GetValueInto(value);
        EXPECT_DOUBLE_EQ(value, c.stored);
        EXPECT_EQ(area.GetUnit(), c.storedUnit);
        EXPECT_EQ(area.GetDecimals(), c.decimals);
        EXPECT_EQ(TextOf(area), c.text);
    }
}

// The value is converted from the unit given with it, not from the unit the
// area held before: setting an area twice gives the same result.
TEST_F(AreaValues, SetValueAutoUnitTwiceGivesTheSameArea) {
    Area area;
    area.SetValueAutoUnit(25000.0, kSquareMetre);
    EXPECT_EQ(TextOf(area), "2.500 Ha");
    area.SetValueAutoUnit(25000.0, kSquareMetre);
    EXPECT_EQ(TextOf(area), "2.500 Ha");

    // Square feet are not taken for square metres after a hectare value.
    area.SetValueAutoUnit(300000.0, kSquareFoot);
    EXPECT_EQ(TextOf(area), "2.787 Ha");

    // Small values after hectares take their own unit again.
    area.SetValueAutoUnit(850.0, kSquareMetre);
    EXPECT_EQ(TextOf(area), "850 m" SQ);
}

TEST_F(AreaValues, UnitWordsOnTheScreen) {
    struct Case {
        int16_t region;
        double value;
        uint8_t unit;
        uint8_t decimals;
        const char* text;
    };
    const Case cases[] = {
        {23, 2.5, kHectare, 3, "2.500 Ha"},
        {23, 850.0, kSquareMetre, 0, "850 m" SQ},
        {22, 850.0, kSquareMetre, 0, "850 m" SQ},
        {21, 850.0, kSquareMetre, 0, "850 sqm"},
        {23, 12.5, kSquareFoot, 1, "12.5 kp"},
        {23, 12.25, kSquareLink, 2, "12.25 lk" SQ},
        {23, 3.0, kAcre, 2, "3.00 ek"},
        {23, 1.23456, kHectare, 7, "1.2346 Ha"},  // 4 or more write 4
        {23, 99.0, 5, 0, "99"},                   // no word for unknown units
        {23, 2.5, kSquareMetre, 0, "3 m" SQ},     // a tie rounds away from zero
    };
    for (const Case& c : cases) {
        m_workspace.SetRegionMode(c.region);
        Area area;
        area.SetValue(c.value, c.unit);
        if (c.unit > kHectare) area.SetUnit(c.unit);
        area.SetDecimals(c.decimals);
        const std::string text = TextOf(area);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(area.GetTextLength(), int(text.size()) + 1);
    }
}

TEST_F(AreaValues, UnitWordsOnTheDxfWriter) {
    ScopedRecordingDevice device;
    device->m_deviceType = kDeviceDxf;
    struct Case {
        int16_t format;
        const char* text;
    };
    const Case cases[] = {
        {0, "850 m"}, {1, "850 %%200"}, {2, "850 m2"}, {3, "850 m"}, {4, "850 m" SQ}, {5, "850"},
    };
    Area area;
    area.SetValue(850.0, kSquareMetre);
    for (const Case& c : cases) {
        m_workspace.SetDxfSquareMetreFormat(c.format);
        EXPECT_EQ(TextOf(area), c.text) << "format " << c.format;
    }
    // Region 21 writes its own word on every device.
    m_workspace.SetRegionMode(kRegion21);
    EXPECT_EQ(TextOf(area), "850 sqm");

    area.SetValue(7.0, kSquareLink);
    EXPECT_EQ(TextOf(area), "7 lk2");

    // Printers and report devices write the screen words.
    device->m_deviceType = kDevicePrinter;
    EXPECT_EQ(TextOf(area), "7 lk" SQ);
}

TEST_F(AreaValues, HectareLine) {
    struct Case {
        int16_t region;
        double value;
        uint8_t unit;
        const char* line;
        double hectares;
    };
    const Case cases[] = {
        // Rounded to whole square metres first, then 1.2346 ha.
        {23, 12345.6, kSquareMetre, " 1.235 HEKTAR \r\n", 1.2346},
        {22, 12345.6, kSquareMetre, " 1.2346 ", 1.2346},
        {21, 12345.6, kSquareMetre, " 1.235 HEKTAR \r\n", 1.2346},
        // A value of 1 or less is not rounded.
        {23, 0.6, kSquareMetre, " 0.0001 HEKTAR \r\n", 0.00006},
        {23, 2500.0, kHectare, " 2500 HEKTAR \r\n", 2500.0},
        {23, 250.0, kHectare, " 250.0 HEKTAR \r\n", 250.0},
        {23, 25.0, kHectare, " 25.00 HEKTAR \r\n", 25.0},
        {23, 10.0, kAcre, " 4.047 HEKTAR \r\n", 4.04686267},
    };
    for (const Case& c : cases) {
        m_workspace.SetRegionMode(c.region);
        Area area;
        area.SetValue(c.value, c.unit);
        area.SetDecimals(0);
        std::string line;
        area.FormatHectareLine(line);
        EXPECT_EQ(line, c.line) << c.value << " region " << c.region;
        // The area is left in hectares.
        EXPECT_EQ(area.GetUnit(), kHectare);
        double value = 0;
        area.GetValueInto(value);
        EXPECT_DOUBLE_EQ(value, c.hectares);
    }

    // The region-22 lot line goes on in acres from the hectares left behind.
    Area area;
    area.SetValue(12345.6, kSquareMetre);
    m_workspace.SetRegionMode(kRegion22);
    std::string line;
    area.FormatHectareLine(line);
    EXPECT_DOUBLE_EQ(area.ConvertValue(kAcre), 1.2346 * 2.47105);
}

TEST_F(AreaValues, UnitTableAsPrinted) {
    Area links;
    links.SetValue(1000.0, kSquareLink);
    double out = -1;
    links.GetValueIn(kHectare, out);
    EXPECT_DOUBLE_EQ(out, 1000.0 * 4.04686267e-06);
    EXPECT_DOUBLE_EQ(links.ConvertValue(kSquareMetre), 1000.0 * 0.040468559);

    Area hectares;
    hectares.SetValue(2.0, kHectare);
    hectares.GetValueIn(kSquareLink, out);
    EXPECT_DOUBLE_EQ(out, 2.0 * 247105);
    hectares.GetValueIn(kSquareFoot, out);
    EXPECT_DOUBLE_EQ(out, 2.0 * 107638.9731);
    EXPECT_EQ(hectares.GetUnit(), kHectare);  // converting does not change it
}

TEST_F(AreaValues, SetAndSetValue) {
    Area area;
    area.Set(500.0, kSquareMetre, 0);
    EXPECT_EQ(area.GetDecimals(), 0);
    area.Set(0.5, kSquareMetre, 0);
    EXPECT_EQ(area.GetDecimals(), 1);
    area.Set(500.0, kAcre, 2);
    EXPECT_EQ(area.GetUnit(), kAcre);
    EXPECT_EQ(area.GetDecimals(), 2);

    // Hectares keep the decimals, except for a non-zero argument in region 21.
    area.Set(3.0, kHectare, 3);
    EXPECT_EQ(area.GetUnit(), kHectare);
    EXPECT_EQ(area.GetDecimals(), 2);
    m_workspace.SetRegionMode(kRegion21);
    area.Set(3.0, kHectare, 3);
    EXPECT_EQ(area.GetDecimals(), 3);
    area.Set(3.0, kHectare, 0);
    EXPECT_EQ(area.GetDecimals(), 3);

    // SetValue takes the unit only when it is known.
    area.SetValue(7.0, 5);
    EXPECT_EQ(area.GetUnit(), kHectare);
    area.SetValue(7.0, kSquareFoot);
    EXPECT_EQ(area.GetUnit(), kSquareFoot);
}

TEST_F(AreaValues, NewAndClonedAreas) {
    Area area;
    EXPECT_EQ(area.GetUnit(), kSquareMetre);
    EXPECT_EQ(area.GetShowUnit(), 1);
    EXPECT_EQ(area.GetDecimals(), 0);
    EXPECT_EQ(area.GetFormat(), 0);
    EXPECT_EQ(area.GetType(), kAttributeArea);

    area.SetValue(850.0, kSquareMetre);
    area.SetDecimals(2);
    area.SetShowUnit(0);
    area.SetFormat(6);
    std::unique_ptr<Attribute> clone;
    ASSERT_EQ(area.Clone(clone), 1);
    ASSERT_TRUE(clone->IsKindOf(RUNTIME_CLASS(Area)));
    EXPECT_EQ(clone->GetDecimals(), 2);
    EXPECT_EQ(clone->GetShowUnit(), 0);
    EXPECT_EQ(clone->GetFormat(), 0);  // the layout code is not copied
    std::string text;
    clone->GetText(text);
    EXPECT_EQ(text, "850.00 m" SQ);

    // A clone goes through the choice of unit: a large area comes out in
    // hectares, with the original's decimals.
    Area large;
    large.SetValue(25000.0, kSquareMetre);
    large.SetDecimals(1);
    ASSERT_EQ(large.Clone(clone), 1);
    EXPECT_EQ(clone->GetUnit(), kHectare);
    clone->GetText(text);
    EXPECT_EQ(text, "2.5 Ha");
}

}  // namespace
