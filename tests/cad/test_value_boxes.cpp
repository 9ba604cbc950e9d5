// Every number, bearing and count box of the drawing window's dialogs read
// as the entry grids read a cell: text that is no value of the box's kind
// ("abc", "1e2", two numbers, a bearing of 60 minutes) is refused with its
// message and the dialog stays, the form's value untouched.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "cad/AreaForms.h"
#include "cad/DisplayForms.h"
#include "cad/LabelForms.h"
#include "cad/LayerForms.h"
#include "cad/PrintForms.h"
#include "cad/ScaleForm.h"
#include "cad/SheetForms.h"
#include "cad/TextDialogForms.h"
#include "cad/TextSwitchForms.h"
#include "cad/ValueForms.h"
#include "model/Workspace.h"
#include "platform/Fakes.h"
#include "platform/Format.h"

namespace {

// One outcome type for all the dialogs, since some forms answer with a FormClose and others with a
// bool.
enum class VbClose { Ok, Stay, Cancel };

VbClose VbOf(FormClose close) {
    // Whatever is neither Ok nor Stay counts as Cancel.
    return close == FormClose::Ok ? VbClose::Ok : close == FormClose::Stay ? VbClose::Stay : VbClose::Cancel;
}
// A bool cannot tell a cancel from a refusal. False is taken as Stay, so a box of such a form
// cannot be expected to cancel.
VbClose VbOf(bool ok) { return ok ? VbClose::Ok : VbClose::Stay; }

// The tests compare these names instead of the enum values, so that a failure prints a readable
// word.
std::string VbName(VbClose close) {
    return close == VbClose::Ok ? "Ok" : close == VbClose::Stay ? "Stay" : "Cancel";
}

// Marks a text that must be refused. NaN can't collide with a real expected value, but it is
// unequal even to itself, so it has to be tested with std::isnan and not with ==.
constexpr double kVbRefused = std::numeric_limits<double>::quiet_NaN();

// One box of one dialog.
struct VbBox {
    const char* name;
    // The text typed into the box (the form's other boxes holding good
    // values), then OK: how the dialog closes and the box's value after.
    std::function<std::pair<VbClose, double>(const std::string&)> ok;
    // Expected again after a refusal and after an empty box, so it must match what the ok function
    // sets, or the form's default where it sets nothing.
    double before;        // the value the form held
    const char* refusal;  // what a text that is no value of its kind is told
    VbClose onEmpty;      // an empty box: silently
    const char* good;
    double goodValue;
    double at456;       // "45.6000": a number, no bearing (kVbRefused: refused)
    double atMinusFive; // "-5"
};

// Builds the table that two of the tests walk through. Each ok function makes a new form on each
// call, so one typed text can't affect the next. To cover a further box, add an entry whose other
// boxes hold good values.
std::vector<VbBox> VbBoxes() {
    std::vector<VbBox> boxes;
    boxes.push_back({"Enter Bearing",
                     [](const std::string& text) {
                         // A bearing with a minus is taken here, so "-5" gives -5, while "45.6000"
                         // is refused for its 60 minutes. An empty box cancels the dialog.
                         BearingForm f;
                         f.bearing = 12.0;
                         f.edit = text;
                         const VbClose close = VbOf(f.OnOk());
                         return std::pair{close, f.bearing};
                     },
                     12.0, kInvalidBearing, VbClose::Cancel, "45.3020", 45.302, kVbRefused, -5.0});
    boxes.push_back({"Enter Bearing & Distance: bearing",
                     [](const std::string& text) {
                         BrgDistForm f;
                         f.bearing = 12.0;
                         f.distance = 3.0;
                         f.bearingEdit = text;
                         // The distance is good, so a refusal can only come from the bearing; the
                         // check on f.refused then proves that the form points at the right box.
                         f.distanceEdit = "10";
                         const VbClose close = VbOf(f.OnOk());
                         if (close == VbClose::Stay) { EXPECT_EQ(f.refused, BrgDistForm::kBearing); }
                         return std::pair{close, f.bearing};
                     },
                     12.0, kInvalidBearing, VbClose::Cancel, "359.5959", 359.5959, kVbRefused, kVbRefused});
    boxes.push_back({"Enter Bearing & Distance: distance",
                     [](const std::string& text) {
                         BrgDistForm f;
                         f.bearing = 12.0;
                         f.distance = 3.0;
                         f.bearingEdit = "45";
                         // As a distance "45.6000" is the plain number 45.6; the limit of 60
                         // minutes applies to bearings only. A negative distance is refused.
                         f.distanceEdit = text;
                         const VbClose close = VbOf(f.OnOk());
                         if (close == VbClose::Stay) { EXPECT_EQ(f.refused, BrgDistForm::kDistance); }
                         return std::pair{close, f.distance};
                     },
                     3.0, kInvalidDistance, VbClose::Cancel, "12.345", 12.345, 45.6, kVbRefused});
    auto xy = [](bool northing) {
        // Captured by value, because the lambda is stored in the table and outlives this call. The
        // flag selects both the box that gets the text and the value that is reported.
        return [northing](const std::string& text) {
            XYForm f;
            f.easting = 100.0;
            f.northing = 200.0;
            // The other box repeats the value the form already holds, so it passes and changes
            // nothing.
            f.northingEdit = northing ? text : "200";
            f.eastingEdit = northing ? "100" : text;
            const VbClose close = VbOf(f.OnOk());
            if (close == VbClose::Stay) { EXPECT_EQ(f.refused, northing ? XYForm::kNorthing : XYForm::kEasting); }
            return std::pair{close, northing ? f.northing : f.easting};
        };
    };
    // An empty coordinate box is no refusal: the dialog closes with Ok and the northing stays at
    // 200.
    boxes.push_back({"Enter Coordinates: northing", xy(true), 200.0, kInvalidCoordinate, VbClose::Ok,
                     "480112.345", 480112.345, 45.6, -5.0});
    boxes.push_back({"Enter Coordinates: easting", xy(false), 100.0, kInvalidCoordinate, VbClose::Ok,
                     "390215.678", 390215.678, 45.6, -5.0});
    auto shift = [](bool lengthOnly) {
        return [lengthOnly](const std::string& text) {
            ShiftDistForm f;
            f.distance = 1.0;
            // This flag decides about the sign: without it "-5" is an offset to the other side and
            // passes, with it a negative distance is refused.
            f.lengthOnly = lengthOnly;
            f.edit = text;
            const VbClose close = VbOf(f.OnOk());
            return std::pair{close, f.distance};
        };
    };
    boxes.push_back({"Enter Distance (an offset)", shift(false), 1.0, kInvalidDistance, VbClose::Cancel, "2.5",
                     2.5, 45.6, -5.0});
    boxes.push_back({"Enter Distance (the pick tolerance)", shift(true), 1.0, kInvalidDistance,
                     VbClose::Cancel, "2.5", 2.5, 45.6, kVbRefused});
    boxes.push_back({"Draw ToolKit - Horz / Vert Line",
                     [](const std::string& text) {
                         // Takes a minus as the offset does, but an empty box keeps this dialog
                         // open instead of cancelling it.
                         HorzVertForm f;
                         f.distance = 1.0;
                         f.edit = text;
                         const VbClose close = VbOf(f.OnOk());
                         return std::pair{close, f.distance};
                     },
                     1.0, kInvalidDistance, VbClose::Stay, "7.25", 7.25, 45.6, -5.0});
    boxes.push_back({"Input Number Of Parts",
                     [](const std::string& text) {
                         PartsForm f;
                         f.parts = 2;
                         f.edit = text;
                         const VbClose close = VbOf(f.OnOk());
                         // The parts are a whole number, so "45.6000" is refused and not cut to
                         // 45, while "-5" passes.
                         return std::pair{close, double(f.parts)};
                     },
                     2.0, kInvalidNumber, VbClose::Cancel, "7", 7.0, kVbRefused, -5.0});
    boxes.push_back({"Extent: left",
                     [](const std::string& text) {
                         ExtentForm f;
                         f.Open();
                         // Typed after Open, which sets up the four edges; index 0 is the left
                         // one, and the same index is expected in m_refused.
                         f.m_edits[0] = text;
                         const VbClose close = VbOf(f.Ok());
                         if (close == VbClose::Stay) { EXPECT_EQ(f.m_refused, 0); }
                         return std::pair{close, f.m_left};
                     },
                     0.0, kInvalidCoordinate, VbClose::Ok, "-250.5", -250.5, 45.6, -5.0});
    boxes.push_back({"Scale (text scale)",
                     [](const std::string& text) {
                         TextScaleForm f;
                         f.m_scale = 1000;
                         // Open comes after the value is set and before the text is typed, so that
                         // it can show the old value and can't replace the new text. The forms
                         // below keep the same order.
                         f.Open();
                         f.m_edit = text;
                         const VbClose close = VbOf(f.Ok());
                         return std::pair{close, double(f.m_scale)};
                     },
                     1000.0, kInvalidNumber, VbClose::Stay, "500", 500.0, kVbRefused, kVbRefused});
    boxes.push_back({"Grid Size",
                     [](const std::string& text) {
                         GridSizeForm f;
                         f.m_interval = 100.0;
                         f.Open();
                         // The interval may have decimals, so "45.6000" is 45.6, but it has to be
                         // positive.
                         f.m_edit = text;
                         const VbClose close = VbOf(f.Ok());
                         return std::pair{close, f.m_interval};
                     },
                     100.0, kInvalidDistance, VbClose::Stay, "250", 250.0, 45.6, kVbRefused});
    auto setOut = [](bool areaBox) {
        return [areaBox](const std::string& text) {
            AreaSetOutForm f;
            // The area and the tolerance share one form. Both start with good values from Open,
            // and only the chosen one is overwritten with the text.
            f.total = 1000.0;
            f.area = 500.0;
            f.tolerance = 0.5;
            f.Open();
            (areaBox ? f.areaEdit : f.toleranceEdit) = text;
            const VbClose close = VbOf(f.OnOk());
            if (close == VbClose::Stay) {
                // The fault names the box to return to. It is checked on empty text too, since an
                // empty box also keeps this dialog open.
                EXPECT_EQ(f.fault, areaBox ? AreaSetOutForm::Box::Area : AreaSetOutForm::Box::Tolerance);
            }
            return std::pair{close, areaBox ? f.area : f.tolerance};
        };
    };
    // 0 and below are taken as the dialog has always taken them.
    boxes.push_back({"Area Setting Out: area", setOut(true), 500.0, kInvalidArea, VbClose::Stay, "250.5", 250.5,
                     45.6, -5.0});
    // The tolerance is taken as an absolute value.
    boxes.push_back({"Area Setting Out: tolerance", setOut(false), 0.5, kInvalidNumber, VbClose::Stay, "1.5",
                     1.5, 45.6, 5.0});
    boxes.push_back({"Area Label Unit: decimals",
                     [](const std::string& text) {
                         AreaUnitForm f;
                         f.decimals = 2;
                         f.Open();
                         f.decimalsEdit = text;
                         const VbClose close = VbOf(f.OnOk());
                         // A count of decimals is whole and not negative, so both "45.6000" and
                         // "-5" are refused. An empty box closes with Ok and leaves 2.
                         return std::pair{close, double(f.decimals)};
                     },
                     2.0, kInvalidNumber, VbClose::Ok, "3", 3.0, kVbRefused, kVbRefused});
    boxes.push_back({"Merge Layer: source X",
                     [](const std::string& text) {
                         MergeLayerForm f;
                         f.Open();
                         // The four coordinate boxes matter in this mode, so it is selected before
                         // they are filled.
                         f.Select(kMergeByCoordinates);
                         f.sourceXEdit = text;
                         // The other three boxes get a plain good number, which leaves source X as
                         // the only one that can be refused.
                         f.sourceYEdit = f.targetXEdit = f.targetYEdit = "1";
                         const VbClose close = VbOf(f.OnOk());
                         if (close == VbClose::Stay) { EXPECT_EQ(f.refused, MergeLayerForm::kSourceX); }
                         return std::pair{close, f.sourceX};
                     },
                     0.0, kInvalidCoordinate, VbClose::Ok, "12.5", 12.5, 45.6, -5.0});
    // A negative factor is the reciprocal.
    boxes.push_back({"Scale (copy)",
                     [](const std::string& text) {
                         ScaleForm f;
                         f.factor = 1.0;
                         f.Open();
                         // "-5" gives a factor of 1 / 5 = 0.2, so a minus here means a reduction
                         // and not a mirrored copy.
                         f.edit = text;
                         const VbClose close = VbOf(f.OnOk());
                         return std::pair{close, f.factor};
                     },
                     1.0, kInvalidNumber, VbClose::Stay, "2.5", 2.5, 45.6, 0.2});
    boxes.push_back({"Label Lot Number: step",
                     [](const std::string& text) {
                         LabelLotForm f;
                         f.step = 1.0;
                         f.Open();
                         f.edit = text;
                         const VbClose close = VbOf(f.OnOk());
                         return std::pair{close, f.step};
                     },
                     1.0, kInvalidDistance, VbClose::Stay, "3.5", 3.5, 45.6, kVbRefused});
    boxes.push_back({"Stone Number: diameter",
                     [](const std::string& text) {
                         StoneNumberForm f;
                         f.diameter = 3;
                         f.Open();
                         // Both halves of the stone number are filled, so that the diameter alone
                         // decides the outcome.
                         f.upperEdit = "12";
                         f.lowerEdit = "5";
                         f.diameterEdit = text;
                         const VbClose close = VbOf(f.OnOk());
                         return std::pair{close, double(f.diameter)};
                     },
                     3.0, kInvalidNumber, VbClose::Stay, "6", 6.0, kVbRefused, kVbRefused});
    boxes.push_back({"Polygon Label Setting: text size",
                     [](const std::string& text) {
                         PolyLabelForm f;
                         f.height = 2.0;
                         f.Open();
                         f.heightEdit = text;
                         const VbClose close = VbOf(f.OnOk());
                         return std::pair{close, f.height};
                     },
                     2.0, kInvalidNumber, VbClose::Stay, "3.5", 3.5, 45.6, kVbRefused});
    // The box takes four characters: "45.6000" is read as "45.6".
    boxes.push_back({"Table Size",
                     [](const std::string& text) {
                         // The limit of four characters matters for other texts too: the good
                         // value with blanks, " 12 ", is exactly four long and still arrives
                         // whole.
                         TableSizeForm f;
                         f.size = 3;
                         f.Open();
                         f.edit = text;
                         const VbClose close = VbOf(f.OnOk());
                         return std::pair{close, double(f.size)};
                     },
                     3.0, kInvalidNumber, VbClose::Ok, "12", 12.0, kVbRefused, kVbRefused});
    boxes.push_back({"Text Size: bearing height",
                     [](const std::string& text) {
                         TextSizeForm f;
                         f.heights.fill(2.0);
                         // Only this row is ticked, so the other heights need no text in their
                         // boxes.
                         f.ticked[kSizeRowBearing] = true;
                         f.edits[kSizeRowBearing] = text;
                         // This dialog stores through its change button, so OnChange takes the
                         // place of OnOk.
                         const VbClose close = VbOf(f.OnChange());
                         if (close == VbClose::Stay) { EXPECT_EQ(f.focus, kSizeRowBearing); }
                         return std::pair{close, f.heights[kSizeRowBearing]};
                     },
                     2.0, kInvalidNumber, VbClose::Stay, "2.5", 2.5, 45.6, kVbRefused});
    boxes.push_back({"Offset Step Size",
                     [](const std::string& text) {
                         OffsetStepForm f;
                         f.step = 1.0;
                         f.Open();
                         f.edit = text;
                         const VbClose close = VbOf(f.OnOk());
                         return std::pair{close, f.step};
                     },
                     1.0, kInvalidDistance, VbClose::Stay, "0.5", 0.5, 45.6, kVbRefused});
    boxes.push_back({"Window Print Setting: scale",
                     [](const std::string& text) {
                         WinPrintForm f;
                         // No scale is set beforehand: the 1000 expected after a refusal is the
                         // form's own default.
                         f.Open();
                         f.scaleEdit = text;
                         const VbClose close = VbOf(f.OnOk());
                         return std::pair{close, double(f.scale)};
                     },
                     1000.0, kInvalidNumber, VbClose::Stay, "500", 500.0, kVbRefused, kVbRefused});
    boxes.push_back({"New Plan Sheet: scale",
                     [](const std::string& text) {
                         NewPlanSheetForm f;
                         // The name has to be filled in, so that the fault can only be the scale.
                         f.nameEdit = "CP1";
                         f.scaleEdit = text;
                         const VbClose close = VbOf(f.OnOk());
                         if (close == VbClose::Stay) { EXPECT_EQ(f.fault, NewPlanSheetForm::Box::Scale); }
                         return std::pair{close, double(f.scale)};
                     },
                     1000.0, kInvalidNumber, VbClose::Stay, "500", 500.0, kVbRefused, kVbRefused});
    boxes.push_back({"Font: size",
                     [](const std::string& text) {
                         FontForm f;
                         f.m_face = "Arial";
                         f.m_height = 2.0;
                         f.Open(true);
                         f.m_sizeText = text;
                         const VbClose close = VbOf(f.Ok());
                         return std::pair{close, f.m_height};
                     },
                     2.0, kInvalidNumber, VbClose::Stay, "4", 4.0, 45.6, kVbRefused});
    // A negative spacing is 0.
    boxes.push_back({"Text Label: spacing",
                     [](const std::string& text) {
                         TextLabelForm f;
                         // Kind 3 is the one whose spacing box can be edited; in the other kinds
                         // it is read-only.
                         f.m_kind = 3;
                         f.m_spacing = 1;
                         f.Open();
                         f.m_spacingText = text;
                         const VbClose close = VbOf(f.Ok());
                         return std::pair{close, double(f.m_spacing)};
                     },
                     1.0, kInvalidNumber, VbClose::Stay, "2", 2.0, kVbRefused, 0.0});
    auto attr = [](bool bearingBox) {
        return [bearingBox](const std::string& text) {
            BrgDistAttrForm f;
            f.m_bearing = 12.0;
            f.m_distance = 3.0;
            f.Open();
            f.m_bearingText = bearingBox ? text : "45";
            f.m_distanceText = bearingBox ? "10" : text;
            const VbClose close = VbOf(f.Ok());
            // An empty text also gives Stay, but silently, so the flag for the refused box is
            // checked only when something was typed.
            if (close == VbClose::Stay && !text.empty()) { EXPECT_EQ(f.m_distanceRefused, !bearingBox); }
            return std::pair{close, bearingBox ? f.m_bearing : f.m_distance};
        };
    };
    boxes.push_back({"Bearing & Distance label: bearing", attr(true), 12.0, kInvalidBearing, VbClose::Stay,
                     "90.3000", 90.3, kVbRefused, kVbRefused});
    boxes.push_back({"Bearing & Distance label: distance", attr(false), 3.0, kInvalidDistance, VbClose::Stay,
                     "12.5", 12.5, 45.6, kVbRefused});
    return boxes;
}

TEST(ValueBoxes, EveryBoxReadsItsKindWholeAndRefusesTheRestWithItsMessage) {
    Workspace workspace;
    // These tests have no fixture, so the workspace is installed by hand and taken out again at
    // the end.
    SetWorkspace(&workspace);
    for (const VbBox& box : VbBoxes()) {
        struct Typed {
            std::string text;
            double want;  // kVbRefused: refused with the box's message
        };
        // The first five texts are no number for any box: letters, an exponent, two numbers, a
        // comma as decimal point, a point without digits. The next two depend on the box. The last
        // two are the good value, bare and with blanks around it.
        const Typed typed[] = {
            {"abc", kVbRefused}, {"1e2", kVbRefused},        {"12 5", kVbRefused},
            {"45,3", kVbRefused}, {".", kVbRefused},         {"45.6000", box.at456},
            {"-5", box.atMinusFive}, {box.good, box.goodValue}, {std::string(" ") + box.good + " ", box.goodValue},
        };
        for (const Typed& t : typed) {
            SCOPED_TRACE(std::string(box.name) + " <" + t.text + ">");
            // A new fake for each text, so that its list holds only the messages of this one call.
            FakeMessageService messages;
            const auto [close, value] = box.ok(t.text);
            if (std::isnan(t.want)) {
                EXPECT_EQ(VbName(close), VbName(VbClose::Stay));
                EXPECT_EQ(messages.Texts(), std::vector<std::string>{box.refusal});
                // EXPECT lets the test go on after a missing message, so the list may be empty
                // here and must be checked before it is indexed.
                if (!messages.m_calls.empty()) { EXPECT_EQ(messages.m_calls[0].caption, "Warning"); }
                EXPECT_EQ(value, box.before);
            } else {
                EXPECT_EQ(VbName(close), VbName(VbClose::Ok));
                EXPECT_TRUE(messages.Texts().empty());
                EXPECT_NEAR(value, t.want, 1e-9);
            }
        }
        SCOPED_TRACE(std::string(box.name) + " empty");
        FakeMessageService messages;
        const auto [close, value] = box.ok("");
        EXPECT_EQ(VbName(close), VbName(box.onEmpty));
        // An empty box is silent whether the dialog stays, cancels or closes with Ok, and the
        // value keeps what it held.
        EXPECT_TRUE(messages.Texts().empty());
        EXPECT_EQ(value, box.before);
    }
    // The workspace is a local, so it is uninstalled before it goes out of scope and leaves a
    // dangling pointer behind.
    SetWorkspace(nullptr);
}

// A number no survey holds, such as a northing of twenty digits, is refused
// by every box with the box's own message; before, the coordinate boxes
// made a point of it that no view could show.
TEST(ValueBoxes, EveryBoxRefusesANumberNoSurveyHolds) {
    Workspace workspace;
    SetWorkspace(&workspace);
    for (const VbBox& box : VbBoxes()) {
        // "1e20" is refused for its form, as "1e2" is, while the digit strings are refused for
        // their size.
        for (const std::string text : {"99999999999999999999", "-99999999999999999999", "1e20"}) {
            SCOPED_TRACE(std::string(box.name) + " <" + text + ">");
            FakeMessageService messages;
            const auto [close, value] = box.ok(text);
            // The table size box holds four characters: "9999" of them.
            if (std::string(box.name) == "Table Size" && text[0] == '9') {
                // Only the text starting with 9 takes this way. The negative one is cut to "-999"
                // and refused for its sign, and "1e20" fits whole into four characters, so both go
                // on to the checks below.
                EXPECT_EQ(value, 9999.0);
                continue;
            }
            EXPECT_EQ(VbName(close), VbName(VbClose::Stay));
            EXPECT_EQ(messages.Texts(), std::vector<std::string>{box.refusal});
            EXPECT_EQ(value, box.before);
        }
    }
    SetWorkspace(nullptr);
}

// Each kind of number takes values up to its bound either side of 0 and
// refuses the next, with its own message.
TEST(ValueBoxes, EachKindHoldsWhatASurveyHoldsAndNoMore) {
    // The bounds are read from the table itself, so a new kind is covered without a change here.
    for (const TypedKind& kind : kTypedKinds) {
        SCOPED_TRACE(std::string(kind.refusal) + " " + Format("%.0f", kind.limit));
        FakeMessageService messages;
        const std::string bound = Format("%.3f", kind.limit);
        // One whole unit past the bound, so that the difference survives the formatting to three
        // decimals.
        const std::string past = Format("%.3f", kind.limit + 1.0);
        for (const std::string& text : {bound, "-" + bound}) {
            double value = 0.0;
            EXPECT_TRUE(ReadNumberBox(text, value, kind)) << text;
            EXPECT_EQ(std::fabs(value), kind.limit);
        }
        double positive = 0.0;
        EXPECT_TRUE(ReadPositiveBox(bound, positive, kind));
        for (const std::string& text : {past, "-" + past, std::string("99999999999999999999")}) {
            // A value that none of the texts could give, so the check below shows that a refused
            // read leaves its output alone.
            double value = 7.0;
            EXPECT_FALSE(ReadNumberBox(text, value, kind)) << text;
            EXPECT_FALSE(ReadPositiveBox(text, value, kind)) << text;
            EXPECT_EQ(value, 7.0);
        }
        // Three texts, each refused once by each of the two readers, make six messages. The
        // accepted reads before them must add none.
        EXPECT_EQ(messages.Texts(), std::vector<std::string>(6, kind.refusal));
    }
    // Whatever reads a typed number without a kind holds the widest of a
    // coordinate and a distance.
    double value = 0.0;
    // The bound is ten million and belongs to the range: it passes with either sign as such, while
    // a thousandth more is refused.
    EXPECT_TRUE(ReadTypedNumber("-10000000", value));
    EXPECT_FALSE(ReadTypedNumber("10000000.001", value));
    EXPECT_FALSE(ReadTypedNumber("99999999999999999999", value));
}

// A minus belongs to its number only when the number follows it at once:
// "- 5" holds a blank inside, as "12 5" does.
TEST(ValueBoxes, ASignedBoxRefusesABlankAfterTheSign) {
    const struct {
        const char* text;
        bool ok;
        int value;
    } cases[] = {{"-5", true, -5}, {" -5 ", true, -5}, {"5", true, 5}, {"- 5", false, 0},
                 {"-\t5", false, 0}, {"12 5", false, 0}, {"-", false, 0}, {"- ", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FakeMessageService messages;
        int value = 0;
        EXPECT_EQ(ReadSignedWholeNumberBox(c.text, 100, value), c.ok);
        // Stays at 0 after a refusal, which is why the refused cases carry 0.
        EXPECT_EQ(value, c.value);
        // Counted before the parts dialog reads the same text, because its refusal would add a
        // second message to the same fake.
        EXPECT_EQ(messages.Texts().size(), c.ok ? 0u : 1u);
        // The parts dialog, the text label spacing and the print shift read
        // their boxes so.
        PartsForm parts;
        parts.parts = 2;
        parts.edit = c.text;
        EXPECT_EQ(parts.OnOk() == FormClose::Ok, c.ok);
        // 2 is what the form held before, so a refused text must leave it there.
        EXPECT_EQ(parts.parts, c.ok ? c.value : 2);
    }
}

// "-1.000", the value "Enter Bearing" opens with, still asks for a right
// angle; a minus before any other bearing turns the other way round.
TEST(ValueBoxes, TheRightAngleAndSignedCountsStillPass) {
    FakeMessageService messages;
    BearingForm bearing;
    // Open puts "-1.000" into the box, and OK straight after it is the user accepting that
    // default.
    bearing.Open();
    ASSERT_EQ(bearing.OnOk(), FormClose::Ok);
    EXPECT_EQ(bearing.bearing, -1.0);
    // The minus does not lift the check on the minutes: 60 of them are refused with either sign.
    bearing.edit = "-45.6000";
    EXPECT_EQ(bearing.OnOk(), FormClose::Stay);
    bearing.edit = "-0";
    ASSERT_EQ(bearing.OnOk(), FormClose::Ok);
    EXPECT_EQ(bearing.bearing, 0.0);
    // -0.0 compares equal to 0.0, so the check above would pass on a negative zero; only the sign
    // bit shows that "-0" became a plain 0.
    EXPECT_FALSE(std::signbit(bearing.bearing));
    PartsForm parts;
    parts.edit = "--3";
    EXPECT_EQ(parts.OnOk(), FormClose::Stay);
    parts.edit = "40000";  // past a 16-bit count
    EXPECT_EQ(parts.OnOk(), FormClose::Stay);
    // One message for each of the three refusals, in order; the two accepted bearings added none.
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{kInvalidBearing, kInvalidNumber, kInvalidNumber}));
}

}  // namespace
