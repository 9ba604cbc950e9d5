// The drawing view's value input through the value dialogs' forms, its
// text keys (typing and the step modes), Zoom In, Pan, the zoom factor and
// the navigation keys, and the sheet tables.

#include <cmath>
#include <functional>

#include "cad/SheetSizes.h"
#include "cad/ValueForms.h"
#include "platform/Format.h"
#include "cad_picking_fixture.h"
#include "drawing/GraphicContainer.h"
#include "model/Angle.h"
#include "model/AutoSave.h"
#include "model/LengthConverter.h"
#include "model/LotText.h"
#include "plan/GraphicText.h"
#include "support/DrawingBuilder.h"

namespace {

// ---- The forms

TEST(ValueForms, OpenShowAndOkAsTheDialogsDo) {
    BearingForm bearing;
    bearing.Open();
    EXPECT_EQ(bearing.edit, "-1.000");
    EXPECT_EQ(bearing.OnOk(), FormClose::Ok);
    EXPECT_EQ(bearing.bearing, -1.0);
    // An emptied bearing box closes as Cancel; it is not read as zero or as the -1.000 the form
    // opens with.
    bearing.edit.clear();
    EXPECT_EQ(bearing.OnOk(), FormClose::Cancel);

    HorzVertForm horzVert;  // the distance not set
    horzVert.Open();
    EXPECT_EQ(horzVert.edit, "0.000");
    EXPECT_TRUE(horzVert.horizontal);
    horzVert.horizontal = false;
    EXPECT_EQ(horzVert.OnOk(), FormClose::Ok);
    EXPECT_EQ(horzVert.distance, 0.0);
    EXPECT_EQ(horzVert.direction, kDirectionVertical);
    // Here an empty box neither accepts nor cancels: OnOk answers Stay and refills the box with
    // 0.000, so the dialog remains open for another try. The bearing and shift forms cancel on the
    // same input.
    horzVert.edit.clear();
    EXPECT_EQ(horzVert.OnOk(), FormClose::Stay);
    EXPECT_EQ(horzVert.edit, "0.000");

    ShiftDistForm shift;
    shift.Open();
    EXPECT_EQ(shift.edit, "0.000");
    shift.edit.clear();
    EXPECT_EQ(shift.OnOk(), FormClose::Cancel);

    // Easting comes before northing in this initializer, while the last two members are the edit
    // strings that Open fills from the values.
    XYForm xy{100.0, 200.0, 0, {}, {}};
    xy.Open();
    EXPECT_EQ(xy.northingEdit, "200.000");
    xy.eastingEdit.clear();
    xy.northingEdit = "250";
    EXPECT_EQ(xy.OnOk(), FormClose::Ok);
    EXPECT_EQ(xy.easting, 100.0);  // an empty box keeps its value
    EXPECT_EQ(xy.northing, 250.0);

    PartsForm parts;
    parts.Open();
    EXPECT_EQ(parts.edit, "0");
    // The first pair is spelled out because the list's element type is deduced from it; the braced
    // ones after it then convert. Zero and negative counts pass the form as typed, so a caller
    // that needs a positive number has to check for itself.
    for (const auto& [text, want] : {std::pair{"0", 0}, {"-3", -3}, {"7", 7}}) {
        parts.edit = text;
        EXPECT_EQ(parts.OnOk(), FormClose::Ok);
        EXPECT_EQ(parts.parts, want) << text;
    }

    EXPECT_EQ(UnitBoxText(0), "m");
    EXPECT_EQ(UnitBoxText(1), "ft");
    EXPECT_EQ(UnitBoxText(2), "lk");
    // An index past the three known units gives an empty text, not a default unit.
    EXPECT_EQ(UnitBoxText(3), "");
}

TEST(ValueForms, BearingDistanceCancelsWhenEitherBoxIsEmptyAndReadsLongValuesWhole) {
    BrgDistForm form;
    form.Open();
    EXPECT_EQ(form.bearingEdit, "0.0000");
    // Enter goes on from a box only when something is typed in it: "" holds the focus, "1" lets it
    // pass.
    EXPECT_FALSE(BrgDistForm::EnterMovesOn(""));
    EXPECT_TRUE(BrgDistForm::EnterMovesOn("1"));
    // Each box is emptied in turn while the other holds a good value, so both halves of the
    // either-box rule are tested on their own.
    form.bearingEdit = "45.3000";
    form.distanceEdit = "";
    EXPECT_EQ(form.OnOk(), FormClose::Cancel);
    form.bearingEdit = "";
    form.distanceEdit = "12.5";
    EXPECT_EQ(form.OnOk(), FormClose::Cancel);
    // A nine-character buffer would have cut this to 12345.67.
    form.bearingEdit = "123.4530";
    form.distanceEdit = "12345.678";
    EXPECT_EQ(form.OnOk(), FormClose::Ok);
    EXPECT_EQ(form.distance, 12345.678);
    // The form hands the bearing back as the number typed, 123.453, without turning it into
    // decimal degrees or radians. That conversion comes later, in the view.
    EXPECT_EQ(form.bearing, 123.453);
}

// ---- The view's value input

// Answers each dialog with the test's edit of the form; Cancel without one.
class ScriptedValueDialogs : public CadValueDialogs {
public:
    // A script edits the form it is given and returns true to accept it; false, or an empty
    // function, stands for Cancel.
    std::function<bool(BearingForm&)> bearing;
    std::function<bool(BrgDistForm&)> brgDist;
    std::function<bool(XYForm&)> xy;
    std::function<bool(ShiftDistForm&)> shift;
    std::function<bool(HorzVertForm&)> horzVert;
    std::function<bool(PartsForm&)> parts;
    // Counts the dialogs asked for, cancelled ones included, so that a test can prove none was
    // opened.
    int opened = 0;

    int16_t Bearing(BearingForm& f) override { return Answer(bearing, f); }
    int16_t BrgDist(BrgDistForm& f) override { return Answer(brgDist, f); }
    int16_t XY(XYForm& f) override { return Answer(xy, f); }
    int16_t ShiftDistance(ShiftDistForm& f) override { return Answer(shift, f); }
    int16_t HorzVert(HorzVertForm& f) override { return Answer(horzVert, f); }
    int16_t Parts(PartsForm& f) override { return Answer(parts, f); }

private:
    // F is deduced from the script and from the form, so an override that pairs a script with the
    // wrong form type does not compile.
    template <class F>
    int16_t Answer(const std::function<bool(F&)>& script, F& form) {
        ++opened;
        // The script works on a copy, as Cancel must leave the caller's form as it was. The copy
        // is written back only after the script has accepted.
        F working = form;
        // Open turns the form's values into edit texts, and has to run first so that the script
        // sees the boxes as the user would.
        working.Open();
        if (!script || !script(working)) return 0;
        form = working;
        return 1;
    }
};

// Adds a drawing and scripted dialogs to the picking fixture. The dialogs are registered globally
// and the view holds a bare pointer to the drawing, so both links last exactly as long as the
// fixture object.
class CadInputTest : public CadPickingTest {
protected:
    CadInputTest() {
        SetCadValueDialogs(&m_dialogs);
        m_view->SetGraphicContainer(&m_drawing);
    }
    ~CadInputTest() override {
        // The destructor body runs before the members are destroyed, so the view and the global
        // dialog pointer let go of m_drawing and m_dialogs while these still exist.
        m_view->SetGraphicContainer(nullptr);
        SetCadValueDialogs(nullptr);
    }
    ScriptedValueDialogs m_dialogs;
    GraphicContainer m_drawing{"SKETCH"};
    // Built from m_drawing, and so declared after it: members are initialized in the order of
    // their declaration.
    DrawingBuilder m_build{m_drawing};
};

TEST_F(CadInputTest, LinksWithDistanceScalingAtScale500ShowAndReadBackOneMetre) {
    m_drawing.SetLengthUnit(LengthConverter::kLink);
    m_drawing.SetDistanceScaling(1);
    m_drawing.SetScale(500);
    LengthConverter converter;
    double links = 0.0;
    converter.Convert(LengthConverter::kMetre, 1.0, LengthConverter::kLink, links);
    std::string shown;
    m_dialogs.shift = [&shown](ShiftDistForm& f) {
        shown = f.edit;
        // Unit 2 is the index that UnitBoxText shows as "lk".
        EXPECT_EQ(f.unit, 2);
        return f.OnOk() == FormClose::Ok;
    };
    // The distance goes in and comes back in metres; only the form sees the shown unit.
    double distance = 1.0;
    EXPECT_EQ(m_view->InputShiftDistance(distance), 1);
    // With distance scaling on, the shown value is the length in links times scale / 1000. One
    // metre is about 4.97 links, and 500 / 1000 halves that to about 2.49.
    EXPECT_EQ(shown, Format("%.3lf", links / 1000.0 * 500.0));
    EXPECT_NEAR(m_view->DistanceToShown(1.0), links / 1000.0 * 500.0, 1e-12);
    // The converter's own constants differ from each other in the last
    // places.
    EXPECT_NEAR(m_view->DistanceFromShown(links / 1000.0 * 500.0), 1.0, 1e-7);

    // The horizontal/vertical input hands the direction back too.
    m_dialogs.horzVert = [](HorzVertForm& f) {
        f.horizontal = false;
        // The 10 is in shown units, scaled links here, so the result is compared with
        // DistanceFromShown(10.0) and not with 10 metres.
        f.edit = "10";
        return f.OnOk() == FormClose::Ok;
    };
    int16_t direction = kDirectionHorizontal;
    EXPECT_EQ(m_view->InputHorzVertDistance(distance, direction), 1);
    EXPECT_EQ(direction, kDirectionVertical);
    EXPECT_NEAR(distance, m_view->DistanceFromShown(10.0), 1e-12);
}

TEST_F(CadInputTest, BearingDistanceFromTheOriginAsksForAPointFirst) {
    Discrete* start = m_build.Point(100.0, 100.0);
    (void)start;
    m_view->OnPlotAll();
    // The last bearing and distance are what the dialog offers next, which is why the script finds
    // 90.0000 in the box and has to type only the distance.
    m_workspace.SetLastBearing(90.0);
    m_workspace.SetLastDistance(25.0);
    m_dialogs.brgDist = [](BrgDistForm& f) {
        EXPECT_EQ(f.bearingEdit, "90.0000");
        f.distanceEdit = "30";
        return f.OnOk() == FormClose::Ok;
    };
    // (0, 0): the point is picked on the drawing's point at (100, 100).
    PainterPoint logical;
    // World coordinates go to logical ones and then to device pixels, because the scripted pick
    // speaks in pixels. Rounding loses a fraction of a pixel, yet the result must be right to
    // 1e-5: the pick has to yield the drawing point's own coordinates, not those of the pixel.
    m_view->WorldToScreen(100, 100, logical);
    double dx = 0, dy = 0;
    m_view->GetMapping().ToDevice(logical.x, logical.y, dx, dy);
    Script({At(kPickPoint, std::lround(dx), std::lround(dy))});
    // Both coordinates at zero mean that there is no starting point yet, so the view asks for one.
    // Bearing 90 is due east, hence 100 + 30 = 130 for x and an unchanged y.
    double x = 0.0, y = 0.0;
    EXPECT_EQ(m_view->InputPointByBrgDist(x, y), 1);
    // The packed bearing turns to radians by the general factor.
    EXPECT_NEAR(x, 130.0, 1e-5);
    EXPECT_NEAR(y, 100.0, 1e-5);
    EXPECT_EQ(m_workspace.GetLastDistance(), 30.0);
    EXPECT_EQ(m_workspace.GetLastEasting(), x);
    // The pane gives northing first, so y is formatted before x.
    EXPECT_EQ(Pane(1).back(), Format("N %-.3lf m E %-.3lf m", y, x));

    // (0, 5): no pick.
    m_frame.m_calls.clear();
    x = 0.0;
    // One coordinate other than zero is enough to count as a starting point. The same script types
    // 30 again at bearing 90, giving (30, 5).
    y = 5.0;
    EXPECT_EQ(m_view->InputPointByBrgDist(x, y), 1);
    EXPECT_NEAR(x, 30.0, 1e-5);
    EXPECT_NEAR(y, 5.0, 1e-5);
    for (const RecordedFrameCall& call : m_frame.m_calls) EXPECT_NE(call.kind, RecordedFrameCall::Kind::Pick);

    // A failed pick opens no dialog; Cancel keeps the last values.
    m_dialogs.opened = 0;
    // Back to (0, 0) so that the pick is asked for again; this time the script ends it without a
    // point.
    x = y = 0.0;
    Script({Code(kPickEnded)});
    EXPECT_EQ(m_view->InputPointByBrgDist(x, y), 0);
    EXPECT_EQ(m_dialogs.opened, 0);
    m_dialogs.brgDist = nullptr;
    // With y at 5 the pick is skipped, so the 0 returned below comes from the cancelled dialog and
    // not from a failed pick.
    y = 5.0;
    EXPECT_EQ(m_view->InputPointByBrgDist(x, y), 0);
    EXPECT_EQ(m_workspace.GetLastDistance(), 30.0);
}

TEST_F(CadInputTest, CoordinatesBearingAndPartsComeBackAsEntered) {
    m_drawing.SetLengthUnit(LengthConverter::kFeet);
    // The last coordinates are kept in the shown unit: 10.0 appears as 10.000 although the drawing
    // is in feet.
    m_workspace.SetLastEasting(10.0);
    m_workspace.SetLastNorthing(20.0);
    m_dialogs.xy = [](XYForm& f) {
        EXPECT_EQ(f.eastingEdit, "10.000");
        f.eastingEdit = "100";
        return f.OnOk() == FormClose::Ok;
    };
    double x = 0.0, y = 0.0;
    EXPECT_EQ(m_view->InputPointByXY(x, y), 1);
    // What is remembered is the 100 feet as typed, while x comes back in metres, about 30.48.
    // Converting the remembered value too would change it each time the dialog is offered again.
    EXPECT_EQ(m_workspace.GetLastEasting(), 100.0);
    LengthConverter converter;
    double metres = 0.0;
    converter.Convert(LengthConverter::kFeet, 100.0, LengthConverter::kMetre, metres);
    EXPECT_NEAR(x, metres, 1e-12);

    m_dialogs.bearing = [](BearingForm& f) { return f.OnOk() == FormClose::Ok; };
    // The caller's 45 is not offered to the form. Accepting the untouched box returns the form's
    // own -1.
    double bearing = 45.0;
    EXPECT_EQ(m_view->InputBearing(bearing), 1);
    EXPECT_EQ(bearing, -1.0);

    m_dialogs.parts = [](PartsForm& f) {
        f.edit = "-2";
        return f.OnOk() == FormClose::Ok;
    };
    int16_t count = 5;
    EXPECT_EQ(m_view->InputNumberOfParts(count), 1);
    EXPECT_EQ(count, -2);
    // Without a script the dialog is cancelled, and count must keep the -2 from the accepted one.
    m_dialogs.parts = nullptr;
    EXPECT_EQ(m_view->InputNumberOfParts(count), 0);
    EXPECT_EQ(count, -2);
}

// ---- Text keys

TEST_F(CadInputTest, EnterWhileTypingCommitsAndContinuesOneLineLower) {
    m_drawing.SetScale(500);
    // A reference to the view's live state, so the checks below see each key's effect without
    // fetching it again.
    ViewTextState& text = m_view->GetTextState();
    text.anchorX = 100.0;
    text.anchorY = 200.0;
    text.size = 2.5f;
    // Operation code, edit flag and mode letter are all checked again after Enter, because the
    // next line can be typed only if the commit leaves them standing.
    m_view->GetFlags().operationCode = 90;
    m_view->GetFlags().edit = 1;
    m_view->SetModeLetter(50);
    for (char c : std::string("LOT 5")) m_view->OnChar(c);
    EXPECT_EQ(text.typed, "LOT 5");
    // Character 8 is Backspace. It takes off the 5 but leaves the blank before it, and the commit
    // below keeps that trailing blank.
    m_view->OnChar(8);
    EXPECT_EQ(text.typed, "LOT ");
    m_view->OnKeyDown(13);
    ASSERT_EQ(InventoryOf(m_drawing).texts.size(), 1u);
    std::string committed;
    InventoryOf(m_drawing).texts[0]->GetText(committed);
    EXPECT_EQ(committed, "LOT ");
    // (2.5 + 1) x 500 / 1000 lower, typing again.
    EXPECT_DOUBLE_EQ(text.anchorY, 200.0 - 1.75);
    EXPECT_EQ(text.typed, "");
    EXPECT_EQ(m_view->GetModeLetter(), 50);
    EXPECT_EQ(m_view->GetFlags().edit, 1);
    EXPECT_EQ(m_view->GetFlags().operationCode, 90);
    EXPECT_EQ(Pane(0).back(), "Press ENTER to accept, RMB to abort");

    // The right button abandons the line.
    m_view->OnChar('X');
    m_view->OnRButtonDown();
    EXPECT_EQ(text.typed, "");
    EXPECT_EQ(m_view->GetFlags().edit, 0);
    EXPECT_EQ(m_view->GetModeLetter(), 0);
    EXPECT_EQ(Pane(0).back(), "Process Abort !!");
    // Still just the line committed by Enter: the abandoned X leaves no text in the drawing.
    EXPECT_EQ(InventoryOf(m_drawing).texts.size(), 1u);
}

// One key pressed once in one mode, with the outcome expected for a text that starts at (100, 100)
// with spacing 3.
struct TextKeyCase {
    char mode;
    // A virtual-key code: 37 left, 38 up, 39 right, 40 down, 13 Enter, 27 Esc.
    int key;
    double dx, dy;         // the text's move
    int spacing;           // its spacing after (from 3)
    int beeps;
    bool stays;            // still in the mode, edit flag set
    // Null means that the key must write nothing to the status pane.
    const char* status;
};

TEST_F(CadInputTest, TextKeysByModeWithATextInHand) {
    m_workspace.SetTextStep(2.0);  // 2 world units at 1:1000
    const char* kPrepared = "Press ENTER/LMB to accept, RMB to abort";
    // In modes 81 and 82 the arrows move the text by one step. In 83 left widens the spacing from
    // 3 to 4, right narrows it to 2, and up and down only beep. In 87 up moves the text, but left
    // does nothing and does not beep.
    const TextKeyCase cases[] = {
        {81, 37, -2, 0, 3, 0, true, kPrepared},
        {81, 39, 2, 0, 3, 0, true, kPrepared},
        {81, 38, 0, 2, 3, 0, true, kPrepared},
        {81, 40, 0, -2, 3, 0, true, kPrepared},
        {82, 37, -2, 0, 3, 0, true, kPrepared},
        {82, 40, 0, -2, 3, 0, true, kPrepared},
        {83, 37, 0, 0, 4, 0, true, kPrepared},
        {83, 39, 0, 0, 2, 0, true, kPrepared},
        {83, 38, 0, 0, 3, 1, true, kPrepared},
        {83, 40, 0, 0, 3, 1, true, kPrepared},
        {87, 38, 0, 2, 3, 0, true, kPrepared},
        {87, 37, 0, 0, 3, 0, true, kPrepared},
        {81, 13, 0, 0, 3, 0, false, "Text Created !!"},
        {83, 13, 0, 0, 3, 0, false, "Text Created !!"},
        {81, 27, 0, 0, 3, 0, false, "Process Abort !!"},
        {83, 27, 0, 0, 3, 0, false, "Process Abort !!"},
        {87, 27, 0, 0, 3, 0, false, "Process Abort !!"},
        {'A', 37, 0, 0, 3, 0, true, nullptr},  // not a text mode: nothing
    };
    for (const TextKeyCase& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.mode)) + " key " + std::to_string(c.key));
        // A new text for each row, so that moves and spacings from earlier rows cannot add up.
        GraphicText* text = m_build.Text("N 12", 100.0, 100.0);
        auto bearing = std::make_unique<Angle>();
        bearing->SetSpacing(3);
        // The spacing belongs to the attribute, whose ownership passes to the text here; later
        // checks must go through GetAttribute.
        text->SetAttribute(std::move(bearing));
        m_view->SetModeLetter(c.mode);
        m_view->GetFlags().edit = 1;
        m_view->SetTextInHand(text);
        // Clears what was recorded before, so that the beeps and status texts counted below belong
        // to this key alone.
        m_messages.m_calls.clear();
        m_frame.m_calls.clear();
        m_view->HandleTextKey(c.key);
        double x = 0, y = 0;
        text->GetPosition(x, y);
        EXPECT_NEAR(x, 100.0 + c.dx, 1e-9);
        EXPECT_NEAR(y, 100.0 + c.dy, 1e-9);
        EXPECT_EQ(text->GetAttribute()->GetSpacing(), c.spacing);
        int beeps = 0;
        for (const auto& call : m_messages.m_calls) beeps += call.kind == RecordedMessage::Kind::Beep;
        EXPECT_EQ(beeps, c.beeps);
        EXPECT_EQ(m_view->GetFlags().edit, c.stays ? 1 : 0);
        EXPECT_EQ(m_view->GetModeLetter(), c.stays ? c.mode : 0);
        // Enter and Esc must also drop the text in hand; otherwise later keys would go on changing
        // a text that is finished.
        EXPECT_EQ(m_view->GetTextInHand() != nullptr, c.stays);
        if (c.status) {
            ASSERT_FALSE(Pane(0).empty());
            EXPECT_EQ(Pane(0).back(), c.status);
        } else {
            EXPECT_TRUE(Pane(0).empty());
        }
    }
}

TEST_F(CadInputTest, EscInTheStepModesRestoresWhatTheyChanged) {
    m_workspace.SetTextStep(2.0);
    GraphicText* text = m_build.Text("N 12", 100.0, 100.0);
    // Angle and alignment get values of their own so that a restore can be told from a reset to
    // defaults.
    text->SetAngle(0.5);
    text->SetAlignment(8);
    auto bearing = std::make_unique<Angle>();
    bearing->SetSpacing(3);
    text->SetAttribute(std::move(bearing));
    for (char mode : {81, 82}) {
        m_view->SetModeLetter(mode);
        m_view->GetFlags().edit = 1;
        m_view->SetTextInHand(text);
        // Right and then up, a step of 2 each, bring the text to (102, 102) before Esc.
        m_view->HandleTextKey(39);
        m_view->HandleTextKey(38);
        // Changed on the text itself and not by a key. Esc can bring these back only from a
        // remembered state, not by taking the steps back one by one.
        text->SetAngle(1.0);
        text->SetAlignment(6);
        m_view->HandleTextKey(27);
        double x = 0, y = 0;
        text->GetPosition(x, y);
        EXPECT_DOUBLE_EQ(x, 100.0);
        EXPECT_DOUBLE_EQ(y, 100.0);
        EXPECT_EQ(text->GetAngle(), 0.5);
        EXPECT_EQ(text->GetAlignment(), 8);
    }
    // Mode 83 changes the spacing and not the position, so it gets its own check: two left keys
    // take 3 to 5, and Esc must return to 3.
    m_view->SetModeLetter(83);
    m_view->GetFlags().edit = 1;
    m_view->SetTextInHand(text);
    m_view->HandleTextKey(37);
    m_view->HandleTextKey(37);
    EXPECT_EQ(text->GetAttribute()->GetSpacing(), 5);
    m_view->HandleTextKey(27);
    EXPECT_EQ(text->GetAttribute()->GetSpacing(), 3);
}

// A text stepped with the keys is an edit in hand until Enter or Esc: every
// writing of the job meanwhile sees it as it stood, and the steps are kept
// for the user after it; Enter ends the edit.
TEST_F(CadInputTest, ASaveWhileATextIsSteppedWritesItAsItStood) {
    m_workspace.SetTextStep(2.0);
    GraphicText* text = m_build.Text("N 12", 100.0, 100.0);
    text->SetAngle(0.5);
    text->SetAlignment(8);
    auto bearing = std::make_unique<Angle>();
    bearing->SetSpacing(3);
    text->SetAttribute(std::move(bearing));
    for (char mode : {81, 82, 83}) {
        SCOPED_TRACE(int(mode));
        m_view->SetModeLetter(mode);
        m_view->GetFlags().edit = 1;
        m_view->SetTextInHand(text);
        m_view->HandleTextKey(37);
        m_view->HandleTextKey(37);
        // The steps alone make the text an edit in hand; nothing else registers it.
        EXPECT_TRUE(EditInHand::Held());
        double sx = 0, sy = 0;
        int16_t spacing = 0;
        // The callable stands in for a save. While it runs the text is back at (100, 100) with
        // spacing 3, and when it returns the steps are applied again.
        EditInHand::PutBackWhile([&] {
            text->GetPosition(sx, sy);
            spacing = text->GetAttribute()->GetSpacing();
        });
        EXPECT_DOUBLE_EQ(sx, 100.0);
        EXPECT_DOUBLE_EQ(sy, 100.0);
        EXPECT_EQ(spacing, 3);
        double x = 0, y = 0;
        text->GetPosition(x, y);
        // Two left keys show up as spacing 5 in mode 83 and as a shift in x in the other two
        // modes, which proves that the steps survived the save.
        if (mode == 83)
            EXPECT_EQ(text->GetAttribute()->GetSpacing(), 5);
        else
            EXPECT_NE(x, 100.0);
        EXPECT_EQ(text->GetAngle(), 0.5);
        EXPECT_EQ(text->GetAlignment(), 8);
        // Esc ends the edit and also returns the text to its start, which the next mode in the
        // loop relies on.
        m_view->HandleTextKey(27);
        EXPECT_FALSE(EditInHand::Held());
    }
    m_view->SetModeLetter(81);
    m_view->GetFlags().edit = 1;
    m_view->SetTextInHand(text);
    m_view->HandleTextKey(39);
    m_view->HandleTextKey(13);
    EXPECT_FALSE(EditInHand::Held());
}

TEST_F(CadInputTest, EnterInTheAbuttalModePlacesTheNextLotNumberOneStepOn) {
    m_workspace.SetTextStep(4.0);
    GraphicText* text = m_build.Text("12", 100.0, 100.0);
    text->SetAttribute(std::make_unique<LotText>(12));
    text->SetHeight(3.0f);
    // Counter and attribute both start at 12, and both the counter and the new text must arrive at
    // 13.
    m_view->GetFlags().lotCounter = 12;
    m_view->GetFlags().stepDirection = 3;  // lower
    m_view->SetModeLetter(87);
    m_view->GetFlags().edit = 1;
    m_view->SetTextInHand(text);
    m_view->HandleTextKey(13);
    EXPECT_EQ(m_view->GetFlags().lotCounter, 13);
    GraphicText* next = m_view->GetTextInHand();
    ASSERT_NE(next, nullptr);
    // Enter leaves the placed text alone and takes up a new object, so the drawing ends with two
    // texts.
    ASSERT_NE(next, text);
    int32_t number = 0;
    next->GetAttribute()->GetLotNumber(number);
    EXPECT_EQ(number, 13);
    double x = 0, y = 0;
    next->GetPosition(x, y);
    EXPECT_DOUBLE_EQ(x, 100.0);
    // One text step of 4 lower, 100 - 4 = 96. The height of 3 is carried over to the new text but
    // does not set the distance.
    EXPECT_DOUBLE_EQ(y, 96.0);
    EXPECT_EQ(next->GetHeight(), 3.0f);
    EXPECT_EQ(m_view->GetModeLetter(), 87);
    EXPECT_EQ(m_view->GetFlags().edit, 1);
    EXPECT_EQ(InventoryOf(m_drawing).texts.size(), 2u);
}

// ---- Zoom In, Pan, the zoom factor and the keys

ClipRect ClipOf(const CCadView& view) { return view.GetViewClipRect(); }

TEST_F(CadInputTest, ZoomByFactorWidensAroundTheCentre) {
    // Writes the window straight into the view, without a redraw, so that the zoom starts from
    // exact numbers.
    ClipRect& clip = const_cast<ClipRect&>(m_view->GetViewClipRect());
    clip.SetFromCorners(0, 0, 100, 50);
    // The factor is the share added on each side: 100 + 2 x 0.2 x 100 = 140 wide and 50 + 2 x 0.2
    // x 50 = 70 high.
    m_view->ZoomByFactor(0.2);
    // Widened again to the client's aspect by the redraw; the asked window
    // is 140 x 70 around (50, 25).
    const ClipRect& after = m_view->GetViewClipRect();
    EXPECT_NEAR((after.GetLeft() + after.GetRight()) / 2, 50.0, 1e-6);
    EXPECT_NEAR((after.GetBottom() + after.GetTop()) / 2, 25.0, 1e-6);
    // A height of 70 needs only about 93 of width at 4:3, so 140 stands and the height is what the
    // redraw widens.
    EXPECT_NEAR(after.GetRight() - after.GetLeft(), std::max(140.0, 70.0 * 4 / 3), 1e-6);
    // The window from before the zoom is kept as the saved one, so its right edge is still 100.
    EXPECT_NEAR(m_view->GetSavedClipRect().GetRight(), 100.0, 1e-9);
}

TEST_F(CadInputTest, ArrowKeysMoveTwentyUnitsAndKeypadKeysZoom) {
    const struct {
        int key;
        double dx, dy;
    } moves[] = {{38, 0, 20}, {33, 0, 20}, {40, 0, -20}, {34, 0, -20}, {37, -20, 0}, {39, 20, 0}};
    for (const auto& m : moves) {
        // Has to be a copy: GetViewClipRect returns a reference to the live window, which the key
        // is about to change.
        const ClipRect before = ClipOf(*m_view);
        m_view->OnKeyDown(m.key);
        const ClipRect& after = m_view->GetViewClipRect();
        EXPECT_NEAR(after.GetLeft() - before.GetLeft(), m.dx, 1e-6) << m.key;
        EXPECT_NEAR(after.GetBottom() - before.GetBottom(), m.dy, 1e-6) << m.key;
    }
    const double width = m_view->GetViewClipRect().GetRight() - m_view->GetViewClipRect().GetLeft();
    m_view->OnKeyDown(107);  // keypad plus: in
    // Plus takes a fifth of the width off each side and minus adds a fifth, so one of each gives
    // 0.6 x 1.4 = 0.84 of the width and not the old window.
    EXPECT_NEAR(m_view->GetViewClipRect().GetRight() - m_view->GetViewClipRect().GetLeft(), width * 0.6, 1e-6);
    m_view->OnKeyDown(109);  // keypad minus: out
    EXPECT_NEAR(m_view->GetViewClipRect().GetRight() - m_view->GetViewClipRect().GetLeft(), width * 0.6 * 1.4,
                1e-6);
    // While a text is typed the keys are the text's.
    const ClipRect before = ClipOf(*m_view);
    m_view->GetFlags().edit = 1;
    m_view->OnKeyDown(38);
    EXPECT_EQ(m_view->GetViewClipRect().GetLeft(), before.GetLeft());
    EXPECT_EQ(m_view->GetViewClipRect().GetBottom(), before.GetBottom());
}

TEST_F(CadInputTest, ZoomInShowsTheBoxAndEscOrTheRightButtonLeaveTheWindow) {
    m_view->SetWorldWindow(0, 0, 400, 300);
    const ClipRect start = ClipOf(*m_view);
    for (int16_t end : {kPickEnded, kPickRightButton}) {
        // The first click fixes a corner and the moves drag the box. Ending before the second
        // click must leave the window as it was.
        Script({At(kPickMoved, 50, 50), At(kPickPoint, 100, 100), At(kPickMoved, 150, 150), At(kPickMoved, 200, 180),
                Code(end)});
        m_view->OnZoomIn();
        EXPECT_EQ(m_view->GetViewClipRect().GetLeft(), start.GetLeft());
        EXPECT_EQ(m_view->GetViewClipRect().GetTop(), start.GetTop());
        EXPECT_TRUE(WindowIsBitmap()) << Differing();
    }
    // Two clicks: the box becomes the window; then Esc ends the command.
    const auto a = World(100, 100), b = World(200, 175);
    // After a finished box the command asks for another one, so the script needs a closing Esc to
    // get out.
    Script({At(kPickPoint, 100, 100), At(kPickMoved, 150, 150), At(kPickPoint, 200, 175), Code(kPickEnded)});
    m_view->OnZoomIn();
    const ClipRect& after = m_view->GetViewClipRect();
    EXPECT_NEAR(after.GetLeft(), a.first, 1e-6);
    EXPECT_NEAR(after.GetRight(), b.first, 1e-6);
    EXPECT_NEAR((after.GetBottom() + after.GetTop()) / 2, (a.second + b.second) / 2, 1e-6);
    EXPECT_EQ(m_view->GetFlags().zoomBox, 0);  // the redraw clears it
    // The redraw's end, then the prompt of the next box.
    const std::vector<std::string> texts = Pane(0);
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[texts.size() - 2], "Display Completed..");
    EXPECT_EQ(texts.back(), "Pick Two Corners Of The Window To Zoom In ..");
    EXPECT_TRUE(WindowIsBitmap()) << Differing();
}

TEST_F(CadInputTest, PanMovesTheWindowByTheMousePath) {
    m_view->SetWorldWindow(0, 0, 400, 300);
    const ClipRect start = ClipOf(*m_view);
    // The right button comes after the first click and a move, so the pan is under way when it is
    // given up; the window must not have shifted.
    Script({At(kPickPoint, 100, 100), At(kPickMoved, 150, 120), Code(kPickRightButton)});
    m_view->OnPan();
    EXPECT_EQ(m_view->GetViewClipRect().GetLeft(), start.GetLeft());
    EXPECT_TRUE(WindowIsBitmap()) << Differing();

    // Taken while the old mapping still holds, since the pan itself changes it.
    const auto from = World(100, 100), to = World(160, 130);
    Script({At(kPickPoint, 100, 100), At(kPickMoved, 150, 120), At(kPickPoint, 160, 130), Code(kPickEnded)});
    m_view->OnPan();
    // The window moves against the mouse so that the drawing follows it: a drag to the right makes
    // the left edge smaller, hence from minus to.
    EXPECT_NEAR(m_view->GetViewClipRect().GetLeft() - start.GetLeft(), from.first - to.first, 1e-6);
    EXPECT_NEAR(m_view->GetViewClipRect().GetBottom() - start.GetBottom(), from.second - to.second, 1e-6);
    EXPECT_TRUE(WindowIsBitmap()) << Differing();
}

// ---- Sheet tables

TEST(SheetSizes, DrawingAreaAndPaperOfEveryFormat) {
    struct Row {
        int16_t format;
        double w, h;
    };
    const Row areas[] = {{0, 450, 393}, {1, 273, 564}, {2, 564, 273}, {3, 919, 781}, {4, 310, 270},
                         {5, 190, 390}, {6, 390, 190}, {7, 1150, 800}, {8, 800, 550}, {9, 560, 386},
                         {10, 410, 263}, {11, 263, 200}, {12, 800, 1150}, {13, 550, 800}, {14, 386, 560},
                         {15, 287, 386}, {16, 200, 263}, {17, 966, 697}, {18, 966, 697}, {19, 673, 490},
                         {20, 466, 343}, {21, 319, 240}, {22, 697, 966}, {23, 697, 966}, {24, 490, 673},
                         {25, 343, 466}, {26, 240, 319}, {27, 390, 442}, {28, 390, 442}, {29, 390, 442},
                         {30, 390, 442}, {31, 390, 442}, {32, 1105, 750}, {33, 750, 1105}, {34, 820, 560},
                         {35, 584, 807}, {36, 584, 386}, {37, 410, 560}};
    for (const Row& r : areas) {
        // Starting from -1, an output that the call left unset would not match any row.
        double w = -1, h = -1;
        EXPECT_TRUE(SheetAreaMillimetres(r.format, 1, 0, w, h)) << r.format;
        EXPECT_EQ(w, r.w) << r.format;
        EXPECT_EQ(h, r.h) << r.format;
    }
    // The CP value 0: the old margins of formats A, B and C.
    const Row old[] = {{0, 440, 380}, {1, 260, 554}, {2, 554, 260}, {3, 919, 781}};
    for (const Row& r : old) {
        double w = -1, h = -1;
        SheetAreaMillimetres(r.format, 0, 0, w, h);
        EXPECT_EQ(w, r.w) << r.format;
        EXPECT_EQ(h, r.h) << r.format;
    }
    double w = 0, h = 0;
    // The last argument can override the table: with 44, format 15 shrinks from 287 x 386 to 280 x
    // 300.
    SheetAreaMillimetres(15, 1, 44, w, h);
    EXPECT_EQ(w, 280);
    EXPECT_EQ(h, 300);
    for (int16_t outside : {-1, 38, 48, 50, 99}) {
        w = 7;
        h = 8;
        // A format without an area returns false and leaves both outputs untouched, so callers
        // keep whatever they had put there.
        EXPECT_FALSE(SheetAreaMillimetres(outside, 1, 0, w, h));
        EXPECT_EQ(w, 7);
        EXPECT_EQ(h, 8);
    }

    // The paper table covers other formats than the area table: 48 has a paper size but no area,
    // while 3 and 27 have an area but no paper size.
    const Row papers[] = {{0, 594, 420}, {2, 594, 420}, {9, 594, 420}, {1, 420, 594}, {14, 420, 594},
                          {4, 420, 297}, {6, 420, 297}, {10, 420, 297}, {5, 297, 420}, {15, 297, 420},
                          {7, 1189, 841}, {8, 841, 594}, {11, 297, 210}, {48, 297, 210}, {12, 841, 1189},
                          {13, 594, 841}, {16, 210, 297}, {17, 966, 697}, {18, 966, 697}, {19, 673, 490},
                          {20, 466, 343}, {21, 319, 240}, {22, 697, 966}, {23, 697, 966}, {24, 490, 673},
                          {25, 343, 466}, {26, 240, 319}, {32, 1105, 750}, {33, 750, 1105}, {34, 820, 560},
                          {35, 584, 807}, {36, 584, 386}, {37, 410, 560}};
    for (const Row& r : papers) {
        double pw = -1, ph = -1;
        EXPECT_TRUE(PaperSizeMillimetres(r.format, pw, ph)) << r.format;
        EXPECT_EQ(pw, r.w) << r.format;
        EXPECT_EQ(ph, r.h) << r.format;
    }
    for (int16_t outside : {3, 27, 31, 38, 50}) {
        w = 7;
        EXPECT_FALSE(PaperSizeMillimetres(outside, w, h)) << outside;
        EXPECT_EQ(w, 7);
    }
}

TEST_F(CadInputTest, SheetAreaIsInWorldUnitsAtTheScaleAndFollowsTheSettings) {
    m_workspace.SetCP(0);
    double w = 0, h = 0;
    m_view->GetSheetArea(0, 500, w, h);
    // Millimetres on paper become world units by scale / 1000: with CP 0, 440 x 500 / 1000 = 220
    // and 380 x 500 / 1000 = 190.
    EXPECT_EQ(w, 220.0);
    EXPECT_EQ(h, 190.0);
    m_workspace.SetCP(1);
    m_view->GetSheetArea(0, 1000, w, h);
    // CP 1 switches to the wider area, and at 1:1000 a millimetre is one world unit, so 450 stays
    // 450.
    EXPECT_EQ(w, 450.0);
    w = h = -5;
    m_view->GetSheetArea(99, 1000, w, h);
    EXPECT_EQ(w, -5);
    double pw = 0, ph = 0;
    CCadView::GetPaperSize(16, pw, ph);
    // The paper size takes no scale and stays in millimetres.
    EXPECT_EQ(pw, 210);
}

}  // namespace
