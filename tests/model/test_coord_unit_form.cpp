// The coordinate-unit conversion form: the unit table of the length
// values, the job's unit at opening, and outputs that follow the inputs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/CoordUnitForm.h"
#include "model/Length.h"
#include "platform/Fakes.h"

TEST(CoordUnitForm, OpensOnTheJobUnitWithMetreOut) {
    struct Case {
        int jobUnit;
        int inUnit;
        const char* outEasting;
    } cases[] = {
        {kMetre, kMetre, "1000.000"},
        {kFeet, kFeet, "304.800"},  // 1000 x 0.30479973469697
        {kLink, kLink, "201.168"},
        {kChain, kChain, "20116.782"},
        {7, kMetre, "1000.000"},
    };
    for (const Case& c : cases) {
        CoordUnitForm form;
        form.m_easting = 1000;
        form.m_northing = 37480;
        form.OnInitDialog(c.jobUnit);
        EXPECT_EQ(form.m_inUnit, c.inUnit) << c.jobUnit;
        EXPECT_EQ(form.m_outUnit, kMetre);
        EXPECT_EQ(form.m_inEasting, "1000.000");
        EXPECT_EQ(form.m_inNorthing, "37480.000");
        EXPECT_EQ(form.m_outEasting, c.outEasting) << c.jobUnit;
    }
}

TEST(CoordUnitForm, UsesTheLengthTableNotTheConverterConstants) {
    EXPECT_EQ(LengthUnitFactor(kFeet, kMetre), 0.30479973469697);
    EXPECT_EQ(LengthUnitFactor(kMetre, kLink), 4.9709738647177);
    EXPECT_EQ(LengthUnitFactor(kLink, kLink), 1.0);
    CoordUnitForm form;
    form.m_easting = 52310;
    form.m_northing = 37480;
    form.OnInitDialog(kMetre);
    form.m_inUnit = kLink;
    form.m_outUnit = kLink;
    form.Convert();
    EXPECT_EQ(form.m_outEasting, "52310.000");
    EXPECT_EQ(form.m_outNorthing, "37480.000");
    EXPECT_EQ(form.m_easting, 52310.0);
}

TEST(CoordUnitForm, ValuesFollowWhatIsTyped) {
    CoordUnitForm form;
    form.OnInitDialog(kFeet);
    // Typed after the last radio click: the values OK hands back are the
    // conversion of the new text.
    form.m_inEasting = "2000";
    form.m_inNorthing = " 100 ";
    form.Convert();
    EXPECT_EQ(form.m_outEasting, "609.599");
    EXPECT_EQ(form.m_outNorthing, "30.480");
    EXPECT_DOUBLE_EQ(form.m_easting, 2000 * 0.30479973469697);
    EXPECT_TRUE(form.Ok());
    // No button of a group checked converts as metres.
    form.m_inUnit = CoordUnitForm::kNoUnit;
    form.Convert();
    EXPECT_EQ(form.m_outEasting, "2000.000");
}

// An input read as a grid cell: what is no number shows no output, and OK
// refuses it with its message instead of handing back 0.
TEST(CoordUnitForm, AnInputThatIsNoNumberIsRefusedAtOk) {
    for (const char* typed : {"abc", "1e2", "12abc", "480112.345 390215.678", ""}) {
        SCOPED_TRACE(typed);
        FakeMessageService messages;
        CoordUnitForm form;
        form.OnInitDialog(kMetre);
        form.m_inNorthing = typed;
        form.Convert();
        EXPECT_EQ(form.m_outNorthing, "");
        EXPECT_EQ(form.m_refused, CoordUnitForm::kNorthingBox);
        EXPECT_FALSE(form.Ok());
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Invalid Coordinate !"});
    }
}
