// The forms of "Text Attribute", "Text Label", "Bearing & Distance" and
// "Font": what they show, what their buttons do, and the refusals.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cad/TextDialogForms.h"
#include "cad/TextFonts.h"
#include "model/Angle.h"
#include "model/Area.h"
#include "model/Coordinates.h"
#include "model/Length.h"
#include "model/StoneNum.h"
#include "model/Text.h"
#include "model/Workspace.h"
#include "plan/GraphicText.h"
#include "platform/Fakes.h"
#include "text_dialogs_fake.h"

namespace {

// Installs a workspace for the length of one test and keeps the form beside the text it edits. A
// test fills the form through Load, types into its public boxes and calls Ok, then reads the
// fields, the attribute or the messages the fake recorded.
class TextFormTest : public ::testing::Test {
protected:
    TextFormTest() { SetWorkspace(&m_workspace); }
    // A destructor body runs before the members are destroyed, so the installed pointer is cleared
    // while m_workspace still exists.
    ~TextFormTest() override { SetWorkspace(nullptr); }

    // A text of the content, loaded into the form as the edit command does.
    TextAttrForm& Load(std::unique_ptr<Attribute> content) {
        // The text takes ownership. A test that looks at the attribute afterwards keeps a raw
        // pointer taken before the move, and that pointer is good only until the next Load
        // replaces the attribute.
        m_text.SetAttribute(std::move(content));
        TextAttributeFields fields;
        fields.x = 1234.5;
        fields.y = 987.25;
        // Packed degrees, minutes and seconds: 45.3020 is 45 degrees 30 minutes 20 seconds, so the
        // digits after the point are not a decimal fraction.
        fields.bearing = 45.3020;
        fields.height = 2.5f;
        m_form.Load(m_text, fields);
        // The same member comes back from each call, so a reference kept from an earlier Load
        // still names the form after a later one.
        return m_form;
    }

    Workspace m_workspace;
    FakeMessageService m_messages;
    // Declared before m_form, so the form, which works on this text after Load, is destroyed
    // first.
    GraphicText m_text;
    TextAttrForm m_form;
};

TEST(TextFonts, TableBothWays) {
    EXPECT_EQ(FontFaceName(0), "Arial");
    EXPECT_EQ(FontFaceName(14), "Times New Roman");
    EXPECT_EQ(FontFaceName(16), "Quillmap");
    // 2 is the place of Courier New itself. The others lie outside the table, whose last index is
    // 16: 17 is the first past the end, and -1 must not read before the start.
    for (int16_t index : {int16_t{2}, int16_t{17}, int16_t{-1}, int16_t{300}})
        EXPECT_EQ(FontFaceName(index), "Courier New") << index;
    EXPECT_EQ(FontIndexOfFace("Quillmap"), 16);
    // The whole name has to match: "Courier" finds its own entry 1, not "Courier New" at 2.
    EXPECT_EQ(FontIndexOfFace("Courier"), 1);
    // Case counts; anything else is Courier New.
    for (const char* face : {"Courier New", "arial", "Helvetica", ""})
        EXPECT_EQ(FontIndexOfFace(face), 2) << face;
}

TEST_F(TextFormTest, OpensWithTheTextsValuesAndKindName) {
    struct Case {
        // A factory instead of a ready attribute, because Load takes ownership and a unique_ptr
        // cannot be moved out of a const case.
        std::function<std::unique_ptr<Attribute>()> make;
        const char* content;
        const char* type;
        bool swap;
    };
    const Case cases[] = {
        {[] { auto a = std::make_unique<Text>(); a->AssignText("LOT 1"); return std::unique_ptr<Attribute>(std::move(a)); },
         "LOT 1", "Text", false},
        {[] { auto a = std::make_unique<Angle>(); a->SetValueAndUnit(270.0, kAnglePacked); return std::unique_ptr<Attribute>(std::move(a)); },
         "270.0000", "Bearing", true},
        {[] { auto a = std::make_unique<Length>(); a->SetLengthAndUnit(12.3456, kMetre); return std::unique_ptr<Attribute>(std::move(a)); },
         "12.3456", "Distance", false},
        {[] { auto a = std::make_unique<StoneNum>(); a->SetNumbers("12", "34"); return std::unique_ptr<Attribute>(std::move(a)); },
         "12/34", "Stone Number", false},
        {[] { auto a = std::make_unique<Coordinates>(); a->SetCoordinates(1.5, 2.25); return std::unique_ptr<Attribute>(std::move(a)); },
         "1.500,2.250", "Coordinates", false},
    };
    for (const Case& c : cases) {
        TextAttrForm& form = Load(c.make());
        EXPECT_EQ(form.m_content, c.content);
        EXPECT_EQ(form.m_typeText, c.type);
        // Of the five kinds here only the bearing enables the swap button; a turn by 180 degrees
        // means nothing for the others.
        EXPECT_EQ(form.m_swapEnabled, c.swap) << c.type;
        // These four boxes come from the fields that Load passes, not from the attribute, so they
        // read the same for each kind: four decimals for the bearing, two for the coordinates, one
        // for the size.
        EXPECT_EQ(form.m_rotationText, "45.3020");
        EXPECT_EQ(form.m_xText, "1234.50");
        EXPECT_EQ(form.m_yText, "987.25");
        EXPECT_EQ(form.m_sizeText, "2.5");
    }
}

TEST_F(TextFormTest, SwapTurnsABearingBy180AndBack) {
    auto angle = std::make_unique<Angle>();
    angle->SetValueAndUnit(270.0, kAnglePacked);
    TextAttrForm& form = Load(std::move(angle));
    form.OnSwap();
    // 270 + 180 = 450, less a full turn is 90. The second swap gives 90 + 180 = 270, so two swaps
    // restore the content exactly.
    EXPECT_EQ(form.m_content, "90.0000");
    form.OnSwap();
    EXPECT_EQ(form.m_content, "270.0000");
    form.m_content.clear();
    // An empty box holds no bearing to turn. It has to stay empty and not become "180.0000", as it
    // would if it were read as 0.
    form.OnSwap();
    EXPECT_EQ(form.m_content, "");
}

// The text counts as changed when OK stores the new content, not when the
// form opens: a save while the form is open (the hourly save) still finds
// the change at the next save.
TEST_F(TextFormTest, OkCountsTheTextAsChangedWhenItStoresTheContent) {
    auto text = std::make_unique<Text>();
    text->AssignText("LOT 1");
    TextAttrForm& form = Load(std::move(text));
    // Taken after Load, so that the comparisons below see only what happens while the form is
    // open, not the setting of the attribute.
    const uint32_t opened = m_text.GetChangeStamp();
    form.m_content = "LOT 2";
    EXPECT_EQ(m_text.GetChangeStamp(), opened);
    ASSERT_TRUE(form.Ok());
    EXPECT_TRUE(GraphicText::IsLater(m_text.GetChangeStamp(), opened));
    std::string shown;
    m_text.GetText(shown);
    EXPECT_EQ(shown, "LOT 2");
}

TEST_F(TextFormTest, DistanceInFeetThroughTheLabelDialog) {
    auto length = std::make_unique<Length>();
    length->SetLengthAndUnit(12.3456, kMetre);
    length->SetFormat(0);
    // Taken before the move empties the unique_ptr. The checks after Ok rely on Ok writing into
    // this same Length instead of putting a new one in its place.
    Attribute* value = length.get();
    TextAttrForm& form = Load(std::move(length));
    ScriptedTextDialogs dialogs;
    // Runs inside OnLabel and plays the user: it gets the label form already opened, with lists
    // and selection in place, and what it returns is the dialog's answer, 1 for OK and 0 for
    // cancel.
    dialogs.onTextLabel = [](TextLabelForm& label) {
        EXPECT_EQ(label.m_unitList, (std::vector<std::string>{"Metre", "Feet", "Link", "Chain"}));
        EXPECT_EQ(label.m_unitSel, 0);
        EXPECT_EQ(label.m_printUnitList, std::vector<std::string>{"None"});
        label.OnUnit(kFeet);
        return OkAnswer(label.Ok());
    };
    EXPECT_EQ(form.OnLabel(dialogs), 1);
    // 12.3456 m / 0.3048 = 40.50394 feet, shown to four decimals. The box already shows the new
    // unit here, before the outer form's own Ok.
    EXPECT_EQ(form.m_content, "40.5039");
    ASSERT_TRUE(form.Ok());
    EXPECT_EQ(value->GetUnit(), kFeet);
    EXPECT_EQ(value->GetShowUnit(), 1);
    // Format 0 becomes 2.
    EXPECT_EQ(value->GetFormat(), 2);
}

TEST_F(TextFormTest, LabelCancelChangesNothing) {
    auto length = std::make_unique<Length>();
    length->SetLengthAndUnit(12.3456, kMetre);
    TextAttrForm& form = Load(std::move(length));
    ScriptedTextDialogs dialogs;
    dialogs.onTextLabel = [](TextLabelForm& label) {
        // The unit is changed in the label form before the cancel, so the test would fail if the
        // label worked directly on the outer form's values.
        label.OnUnit(kFeet);
        return int16_t{0};
    };
    EXPECT_EQ(form.OnLabel(dialogs), 0);
    EXPECT_EQ(form.m_content, "12.3456");
    EXPECT_EQ(form.m_unit, kMetre);
}

TEST_F(TextFormTest, ContentRefusalsUnderError) {
    struct Case {
        std::function<std::unique_ptr<Attribute>()> make;
        std::string content;
        const char* message;  // null: accepted
    };
    auto stone = [] { return std::unique_ptr<Attribute>(std::make_unique<StoneNum>()); };
    auto coords = [] { return std::unique_ptr<Attribute>(std::make_unique<Coordinates>()); };
    auto area = [] { return std::unique_ptr<Attribute>(std::make_unique<Area>()); };
    auto angle = [] { return std::unique_ptr<Attribute>(std::make_unique<Angle>()); };
    // For stone numbers and coordinates both halves must be there, and blanks around the separator
    // are fine. An area or a bearing may have a word after its number, but not instead of it. In
    // packed form "45.6000" has 60 minutes and "12.3060" has 60 seconds, while "12.3059" is the
    // last value that passes.
    const Case cases[] = {
        {stone, "12/", "Wrong Format !! Use 999/999"},
        {stone, "1234", "Wrong Format !! Use 999/999"},
        {stone, "12 / 34", nullptr},
        {coords, "100.5 200.5", "Wrong Format !! Use 999,999"},
        {coords, "100.5,", "Wrong Format !! Use 999,999"},
        {area, "hectares", "Wrong Format !! Use 999.9999"},
        {area, "1500 meter", nullptr},
        {angle, "abc", "Wrong Format !! Use 999.9999"},
        {angle, "-12.3000", nullptr},
        // Minutes and seconds below 60; each coordinate a number.
        {angle, "45.6000", "Wrong Format !! Use 999.9999"},
        {angle, "12.3060 kanan", "Wrong Format !! Use 999.9999"},
        {angle, "12.3059 kanan", nullptr},
        {coords, "100.5,abc", "Wrong Format !! Use 999,999"},
        {coords, "1e2,5", "Wrong Format !! Use 999,999"},
        {coords, " 100.5 , 200.5 ", nullptr},
    };
    for (const Case& c : cases) {
        // The fake belongs to the fixture and keeps its calls across the loop; without the clear,
        // a refusal in one case would be counted in the next.
        m_messages.m_calls.clear();
        TextAttrForm& form = Load(c.make());
        form.m_content = c.content;
        EXPECT_EQ(form.Ok(), c.message == nullptr) << c.content;
        if (c.message) {
            // ASSERT and not EXPECT, because the lines below index the first call and must not run
            // on an empty list.
            ASSERT_EQ(m_messages.m_calls.size(), 1u) << c.content;
            EXPECT_EQ(m_messages.m_calls[0].text, c.message);
            EXPECT_EQ(m_messages.m_calls[0].caption, "Error");
            EXPECT_EQ(m_messages.m_calls[0].buttons, MsgButtons::Ok);
            EXPECT_EQ(form.m_content, c.content);  // the user's text stays
        } else {
            EXPECT_TRUE(m_messages.m_calls.empty()) << c.content;
        }
    }
}

TEST_F(TextFormTest, StoneNumbersTrimmedAndLongContentWhole) {
    auto stone = std::make_unique<StoneNum>();
    Attribute* value = stone.get();
    TextAttrForm& form = Load(std::move(stone));
    form.m_content = "12 / 34";
    ASSERT_TRUE(form.Ok());
    std::string upper, lower;
    value->GetNumbers(upper, lower);
    EXPECT_EQ(upper, "12");
    EXPECT_EQ(lower, "34");
    // Far past 51 characters: split whole, nothing overrun or cut.
    const std::string longUpper(60, '7');
    form.m_content = longUpper + "/" + std::string(40, '8');
    // A second Ok without a new Load: the form stays tied to its text after the first, and value
    // still points to the attribute it writes.
    ASSERT_TRUE(form.Ok());
    value->GetNumbers(upper, lower);
    EXPECT_EQ(upper, longUpper);
    EXPECT_EQ(lower, std::string(40, '8'));
}

TEST_F(TextFormTest, EmptyContentAndNonNumbersInBoxes) {
    auto text = std::make_unique<Text>();
    text->AssignText("A");
    Attribute* value = text.get();
    TextAttrForm& form = Load(std::move(text));
    form.m_content.clear();
    EXPECT_FALSE(form.Ok());
    EXPECT_TRUE(m_messages.m_calls.empty());  // silent
    // A box that holds no value of its kind is refused on its own, before
    // anything is taken: the text keeps its content and place.
    struct Case {
        // A pointer to member, so that one loop can type into a different box in each case through
        // form.*c.box.
        std::string TextAttrForm::*box;
        const char* typed;
        TextAttrForm::Box refused;
        const char* said;
    } cases[] = {
        {&TextAttrForm::m_xText, "abc", TextAttrForm::kXBox, "Invalid Coordinate !"},
        {&TextAttrForm::m_yText, "1e2", TextAttrForm::kYBox, "Invalid Coordinate !"},
        {&TextAttrForm::m_rotationText, "45.6000", TextAttrForm::kRotationBox, "Invalid Bearing !"},
        {&TextAttrForm::m_sizeText, "0", TextAttrForm::kSizeBox, "Invalid Number !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Loading again puts good values back into every box. Otherwise the bad text of the
        // previous case would still be there and could be the one refused.
        Load(std::make_unique<Text>());
        m_messages.m_calls.clear();
        form.m_content = "NEW TEXT";
        form.*c.box = c.typed;
        EXPECT_FALSE(form.Ok());
        EXPECT_EQ(form.m_refused, c.refused);
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{c.said});
        // Checked whichever box was refused. For the size box, the last case, the other boxes are
        // good, so a form that stored values as it read them would be caught if they differed.
        EXPECT_EQ(form.m_fields.x, 1234.5);
        EXPECT_EQ(form.m_fields.bearing, 45.3020);
    }
    auto fresh = std::make_unique<Text>();
    fresh->AssignText("A");
    // The loop's Loads replaced the Text this pointed to, so it must be set again before it is
    // read below.
    value = fresh.get();
    Load(std::move(fresh));
    form.m_content = "NEW TEXT";
    form.m_xText = " 1500.25 ";
    form.m_yText = "";  // left alone
    form.m_rotationText = "123.4530";
    form.m_sizeText = "3.25";
    ASSERT_TRUE(form.Ok());
    std::string shown;
    value->GetText(shown);
    EXPECT_EQ(shown, "NEW TEXT");
    EXPECT_EQ(form.m_fields.x, 1500.25);
    EXPECT_EQ(form.m_fields.y, 987.25);
    // "123.4530" is 123 degrees 45 minutes 30 seconds and is stored packed, as typed, not turned
    // into decimal degrees.
    EXPECT_EQ(form.m_fields.bearing, 123.453);
    EXPECT_EQ(form.m_fields.height, 3.25f);
}

TEST_F(TextFormTest, FontButtonRefreshesTheSize) {
    auto text = std::make_unique<Text>();
    text->AssignText("A");
    TextAttrForm& form = Load(std::move(text));
    ScriptedTextDialogs dialogs;
    dialogs.onFont = [](FontForm& font) {
        EXPECT_EQ(font.m_sizeText, "2.5");
        EXPECT_EQ(font.m_face, "Arial");
        // The selection is a position in the form's sorted list, not a font index, so the face is
        // searched for by name. The font index 14 checked below comes from the name again.
        font.m_faceSel = static_cast<int>(std::find(font.m_faces.begin(), font.m_faces.end(),
                                                    "Times New Roman") - font.m_faces.begin());
        font.m_sizeText = "4";
        font.m_colourSel = 3;
        return OkAnswer(font.Ok());
    };
    EXPECT_EQ(form.OnFont(dialogs), 1);
    EXPECT_EQ(form.m_fields.font, 14);
    EXPECT_EQ(form.m_fields.colour, 3);
    // The box is written anew from the stored height, which is why the typed "4" comes back with
    // one decimal.
    EXPECT_EQ(form.m_sizeText, "4.0");
}

TEST(TextLabelFormTable, ListsByKind) {
    struct Case {
        uint8_t kind;
        size_t decimals, rounding, unit, printUnit;
        bool spacingEditable;
    };
    // Each row gives the expected list lengths. Only kind 3 has a choice of roundings and an
    // editable spacing; kind 8 has no lists at all.
    const Case cases[] = {
        {0, 1, 1, 1, 0, false}, {1, 1, 1, 0, 0, false}, {2, 7, 1, 5, 1, false},
        {3, 1, 4, 1, 0, true},  {5, 7, 1, 4, 1, false}, {7, 1, 1, 1, 0, false},
        {9, 7, 1, 1, 0, false}, {4, 0, 1, 0, 0, false}, {8, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        TextLabelForm form;
        form.m_kind = c.kind;
        form.m_decimals = 2;
        form.m_rounding = 45;
        // Open builds the lists and finds the selections from the values set above, so those must
        // be set first.
        form.Open();
        EXPECT_EQ(form.m_decimalsList.size(), c.decimals) << int(c.kind);
        EXPECT_EQ(form.m_roundingList.size(), c.rounding) << int(c.kind);
        EXPECT_EQ(form.m_unitList.size(), c.unit) << int(c.kind);
        EXPECT_EQ(form.m_printUnitList.size(), c.printUnit) << int(c.kind);
        EXPECT_EQ(!form.m_spacingReadOnly, c.spacingEditable) << int(c.kind);
        // A single NONE/None/Decimal is selected; a rounding of 45 is not.
        if (c.unit == 1) {
            EXPECT_EQ(form.m_unitSel, 0) << int(c.kind);
        }
        if (c.decimals == 7) {
            // The position equals the number of decimals: 2 decimals select entry 2.
            EXPECT_EQ(form.m_decimalsSel, 2) << int(c.kind);
        }
        if (c.kind == 3) {
            EXPECT_EQ(form.m_roundingSel, -1);
        }
    }
}

TEST(TextLabelFormTable, BearingSpacingAndAreaUnits) {
    TextLabelForm bearing;
    bearing.m_kind = 3;
    bearing.m_spacing = 2;
    bearing.Open();
    EXPECT_EQ(bearing.m_spacingText, "2");
    bearing.m_spacingText.clear();
    EXPECT_FALSE(bearing.Ok());
    bearing.m_spacingText = "-4";
    ASSERT_TRUE(bearing.Ok());
    EXPECT_EQ(bearing.m_spacing, 0);
    bearing.OnRounding(2);
    // Entry 2 of the rounding list stands for 30. Without a selection, -1, the rounding falls back
    // to 1 and no list entry is read.
    EXPECT_EQ(bearing.m_rounding, 30);
    bearing.OnRounding(-1);
    EXPECT_EQ(bearing.m_rounding, 1);

    TextLabelForm area;
    area.m_kind = 2;
    area.m_unit = kHectare;
    area.m_area = 1.5;
    area.Open();
    area.OnUnit(kSquareMetre);
    // 1.5 hectares x 10000 = 15000 square metres. The tolerance leaves room for rounding in the
    // conversion.
    EXPECT_NEAR(area.m_area, 15000.0, 1e-6);
    EXPECT_EQ(area.m_unit, kSquareMetre);
}

TEST(BrgDistFormTable, OpensSelectionsAndOk) {
    BrgDistAttrForm form;
    // Neither this rounding nor the spacing below is in its list. Here Open falls back to an
    // entry, whereas the label form leaves a rounding of 45 unselected.
    form.m_rounding = 45;
    form.m_spacing = 9;
    form.m_bearing = 45.302;
    form.m_distance = 12.5;
    form.m_valuesGiven = 1;
    form.Open();
    EXPECT_EQ(form.m_roundingSel, 3);  // "1  minute"
    EXPECT_EQ(form.m_roundingList[3], "1  minute");
    EXPECT_EQ(form.m_spacingSel, 0);  // "Auto Adjust"
    EXPECT_EQ(form.m_formatSel, 4);
    EXPECT_EQ(form.m_bearingText, " 45.3020");
    EXPECT_EQ(form.m_distanceText, "  12.500");
    // The boxes hold text padded to eight characters, so Ok has to accept the leading blanks that
    // Open itself wrote.
    ASSERT_TRUE(form.Ok());
    EXPECT_EQ(form.m_rounding, 60);
    EXPECT_EQ(form.m_spacing, 0);
    // No rounding selected stores 30; an empty box keeps the dialog open.
    form.m_roundingSel = -1;
    form.m_distanceText.clear();
    EXPECT_FALSE(form.Ok());
    // The rounding is stored although Ok was refused, so a refusal here does not mean that the
    // form's fields are all unchanged.
    EXPECT_EQ(form.m_rounding, 30);
}

TEST(BrgDistFormTable, ValuesHiddenUnlessGivenAndUnitConverts) {
    BrgDistAttrForm form;
    form.Open();
    EXPECT_EQ(form.m_bearingText, "");
    form.m_distanceText = "12.3456";
    form.OnUnit(kFeet);
    EXPECT_EQ(form.m_distanceText, "40.5039");
    EXPECT_EQ(form.m_unit, kFeet);
    form.m_bearingText = "10";
    form.OnSwap();
    // 10 + 180 = 190, written back with four decimals whatever the user typed.
    EXPECT_EQ(form.m_bearingText, "190.0000");
}

TEST(FontFormTable, FacesSortedSelectionAndBlackScreen) {
    FontForm form;
    form.m_face = "Foo";
    form.m_colour = 23;
    form.Open(true);
    // One face for each font index from 0 to 16. It is an ASSERT because front and back need a
    // list that is not empty.
    ASSERT_EQ(form.m_faces.size(), 17u);
    EXPECT_EQ(form.m_faces.front(), "Arial");
    EXPECT_EQ(form.m_faces.back(), "Wingdings");
    EXPECT_TRUE(std::is_sorted(form.m_faces.begin(), form.m_faces.end()));
    // "Foo" is not in the list, so the first face is selected; the colour 23 likewise falls back
    // to the first entry on a black screen.
    EXPECT_EQ(form.m_faceSel, 0);
    EXPECT_EQ(form.m_colourSel, 0);
    EXPECT_EQ(form.m_colours[0], "BLACK");
    EXPECT_EQ(form.m_sizeText, "1.0");
    // "Quillmap" chosen gives font index 16.
    form.m_faceSel = static_cast<int>(
        std::find(form.m_faces.begin(), form.m_faces.end(), "Quillmap") - form.m_faces.begin());
    ASSERT_TRUE(form.Ok());
    EXPECT_EQ(FontIndexOfFace(form.m_face), 16);
    form.m_sizeText.clear();
    EXPECT_FALSE(form.Ok());

    // A white screen keeps 23, which the list lacks: nothing selected, and
    // OK keeps it.
    FontForm white;
    white.m_colour = 23;
    white.m_face = "Courier New";
    white.Open(false);
    // -1 must not be used as an index by Ok, which is why the colour is still 23 below.
    EXPECT_EQ(white.m_colourSel, -1);
    EXPECT_EQ(white.m_faces[static_cast<size_t>(white.m_faceSel)], "Courier New");
    ASSERT_TRUE(white.Ok());
    EXPECT_EQ(white.m_colour, 23);
}

}  // namespace
