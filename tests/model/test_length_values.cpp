// Distances: decimals from the job, the text in metres or in the length's own
// unit, the suffixes by annotation and region, and the unit table.

#include <memory>
#include <string>

#include "model/Angle.h"
#include "model/Length.h"
#include "test_attribute_fixture.h"

namespace {

using LengthValues = DisplayValueTest;

std::string TextOf(const Length& length) {
    std::string text;
    length.GetText(text);
    return text;
}

// Classes 1, 2 and 3 give 3, 2 and 1 decimals; the other codes tried, 0 and 4, give 3, as does a
// length built before the test opens a job.
TEST_F(LengthValues, DecimalsComeFromTheClassOfSurvey) {
    {
        Length noJob;
        EXPECT_EQ(noJob.GetDecimals(), 3);
    }
    struct Case {
        int16_t surveyClass;
        uint8_t decimals;
        const char* text;
    };
    const Case cases[] = {
        {1, 3, "12.346"}, {2, 2, "12.35"}, {3, 1, "12.3"}, {0, 3, "12.346"}, {4, 3, "12.346"},
    };
    for (const Case& c : cases) {
        OpenJob(c.surveyClass);
        // Built inside the loop, after OpenJob, because a length takes its decimals from the job
        // when it is created.
        Length length;
        length.SetLengthAndUnit(12.3456, kMetre);
        EXPECT_EQ(length.GetDecimals(), c.decimals) << "class " << c.surveyClass;
        EXPECT_EQ(TextOf(length), c.text) << "class " << c.surveyClass;
    }
}

TEST_F(LengthValues, FeetWithAndWithoutTheUnitWord) {
    Length length;
    length.SetLengthAndUnit(41.01, kFeet);
    length.SetDecimals(3);
    length.SetShowUnit(1);
    EXPECT_EQ(TextOf(length), "41.010 '");
    // Any flag but 1 writes metres without a unit word.
    for (uint8_t flag : {0, 2}) {
        length.SetShowUnit(flag);
        EXPECT_EQ(TextOf(length), "12.500") << int(flag);
    }
    std::string number;
    length.FormatDistanceValue(number);
    EXPECT_EQ(number, "12.500");
}

TEST_F(LengthValues, UnitWordsAndDecimals) {
    struct Case {
        double value;
        uint8_t unit;
        uint8_t decimals;
        const char* text;
    };
    // The ties 3.25 and 2.5 are exact in binary, so formatting that rounds half to even would give
    // 3.2 and 2; the expected 3.3 and 3 pin the other rule.
    const Case cases[] = {
        {20.5, kMetre, 2, "20.50"},
        {12.0, kLink, 0, "12 link"},
        {3.25, kChain, 1, "3.3 ch"},  // a tie rounds away from zero
        {1.5, kFeet, 4, "1.5000 '"},
        {1.5, kMetre, 5, "1.50000"},
        {1.5, kMetre, 6, "1.500000"},
        {1.5, kMetre, 9, "1.500000"},  // more than 6 write 6
        {2.5, 7, 0, "3"},              // an unknown unit has no word
    };
    for (const Case& c : cases) {
        Length length;
        length.SetLengthAndUnit(c.value, c.unit);
        length.SetDecimals(c.decimals);
        length.SetShowUnit(1);
        EXPECT_EQ(TextOf(length), c.text);
        // The limit of 6 applies to the text alone: a count of 9 is stored and returned as 9.
        EXPECT_EQ(length.GetDecimals(), c.decimals);
    }
}

TEST_F(LengthValues, SuffixesByAnnotationAndRegion) {
    struct Case {
        uint8_t annotation;
        int16_t region;
        const char* suffix;
    };
    // Annotations 1 and 2 depend on the region: 23 gives KI, 21 gives cal, and 22 or 0 gives (C).
    // Annotation 10 adds three blanks, which still count as text, while 11 and 255 add nothing.
    const Case cases[] = {
        {0, 23, ""},         {1, 23, " KI"},      {1, 21, " cal"},   {1, 22, "(C)"},
        {2, 23, " KI"},      {2, 21, " cal"},     {2, 0, "(C)"},     {3, 23, ""},
        {4, 23, " KI JUM"},  {5, 21, " KI JUM"},  {6, 23, " SA KI"}, {7, 23, " SA"},
        {8, 22, " KI SA"},   {9, 23, " Dpi"},     {10, 23, "   "},   {11, 23, ""},
        {255, 23, ""},
    };
    for (const Case& c : cases) {
        m_workspace.SetRegionMode(c.region);
        Length length;
        length.SetLengthAndUnit(7.0, kMetre);
        length.SetAnnotation(c.annotation);
        EXPECT_EQ(TextOf(length), std::string("7.000") + c.suffix)
            << "annotation " << int(c.annotation) << " region " << c.region;
        // The suffix counts towards the length: "7.000 KI JUM" has 5 + 7 = 12 characters.
        EXPECT_EQ(length.GetTextLength(), int(TextOf(length).size()));
    }
}

// The factors of the two directions are not exact inverses: 100 metres give 328.0839895 feet, but
// that many feet times 0.30479973469697 give about 99.99991 metres. Replacing one factor by the
// reciprocal of the other would fail here.
TEST_F(LengthValues, UnitTableAsPrinted) {
    Length feet;
    feet.SetLengthAndUnit(100.0, kFeet);
    double out = -1.0;
    feet.GetValueInto(out);
    EXPECT_DOUBLE_EQ(out, 100.0 * 0.30479973469697);
    EXPECT_DOUBLE_EQ(feet.GetMetres(), 100.0 * 0.30479973469697);
    feet.GetValueIn(kLink, out);
    EXPECT_DOUBLE_EQ(out, 100.0 * 1.515151515151);
    EXPECT_DOUBLE_EQ(feet.ConvertTo(kChain), 100.0 * 0.015151515151515);
    EXPECT_EQ(feet.GetValue(), 100.0);  // converting does not change it

    Length metres;
    metres.SetLengthAndUnit(100.0, kMetre);
    metres.GetValueIn(kFeet, out);
    EXPECT_DOUBLE_EQ(out, 328.0839895);
    EXPECT_DOUBLE_EQ(metres.ConvertTo(kLink), 497.09738647177);

    Length chain;
    chain.SetLengthAndUnit(2.0, kChain);
    // One chain is 20.11678249 metres in this table. Divided by 66 it gives the foot factor used
    // above, and 100 divided by it gives the 4.9709738647177 links per metre.
    EXPECT_DOUBLE_EQ(chain.GetMetres(), 40.23356498);
    chain.GetValueIn(kFeet, out);
    EXPECT_DOUBLE_EQ(out, 132.0);
}

TEST_F(LengthValues, SetKeepsTheUnitWhenTheCodeIsUnknown) {
    Length length;
    length.Set(5.5, kLink, 2);
    EXPECT_EQ(length.GetValue(), 5.5);
    EXPECT_EQ(length.GetUnit(), kLink);
    EXPECT_EQ(length.GetDecimals(), 2);
    // An unknown code does not reject the call: value and decimals are still stored, so the 6.5
    // now counts as links.
    length.Set(6.5, 4, 1);
    EXPECT_EQ(length.GetValue(), 6.5);
    EXPECT_EQ(length.GetUnit(), kLink);
    EXPECT_EQ(length.GetDecimals(), 1);
    // SetUnit and SetLengthAndUnit store any code unchanged.
    length.SetLengthAndUnit(1.0, 9);
    EXPECT_EQ(length.GetUnit(), 9);
}

TEST_F(LengthValues, CloneAndCopyLeaveTheLinks) {
    Length length;
    length.SetLengthAndUnit(33.3, kChain);
    length.SetDecimals(1);
    length.SetAnnotation(kLengthSa);
    length.SetFormat(9);
    length.SetShowUnit(1);
    Angle bearing;
    length.SetPartner(&bearing);
    bearing.SetPartner(&length);

    OpenJob(3);  // a new length would take 1 decimal; the clone keeps its own
    std::unique_ptr<Attribute> clone;
    ASSERT_EQ(length.Clone(clone), 1);
    // The class is asserted first because the static_cast below does no check of its own.
    ASSERT_TRUE(clone->IsKindOf(RUNTIME_CLASS(Length)));
    auto& copy = static_cast<Length&>(*clone);
    EXPECT_EQ(copy.GetValue(), 33.3);
    EXPECT_EQ(copy.GetUnit(), kChain);
    EXPECT_EQ(copy.GetDecimals(), 1);
    EXPECT_EQ(copy.GetAnnotation(), kLengthSa);
    EXPECT_EQ(copy.GetFormat(), 9);
    EXPECT_EQ(copy.GetShowUnit(), 1);
    EXPECT_EQ(copy.GetPartner(), nullptr);
    EXPECT_EQ(TextOf(copy), TextOf(length));

    Length target;
    Angle other;
    // The target has a partner before the copy, to show that CopyTo neither clears that link nor
    // takes over the source's.
    target.SetPartner(&other);
    other.SetPartner(&target);
    length.CopyTo(target);
    EXPECT_EQ(TextOf(target), TextOf(length));
    EXPECT_EQ(target.GetPartner(), &other);
    EXPECT_EQ(length.GetPartner(), &bearing);

    Length copied(length);
    EXPECT_EQ(copied.GetPartner(), nullptr);
    EXPECT_EQ(TextOf(copied), TextOf(length));
}

TEST_F(LengthValues, NewLengthDefaults) {
    Length length;
    EXPECT_EQ(length.GetValue(), 0.0);
    EXPECT_EQ(length.GetUnit(), kMetre);
    EXPECT_EQ(length.GetFormat(), kLengthDefaultLayout);
    EXPECT_EQ(length.GetAnnotation(), 0);
    EXPECT_EQ(length.GetShowUnit(), 0);
    EXPECT_EQ(length.GetType(), kAttributeLength);
    // No job is opened in this test, hence three decimals.
    EXPECT_EQ(TextOf(length), "0.000");
}

}  // namespace
