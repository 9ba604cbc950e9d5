// Coordinate pairs: the signed text by decimals, every drawn layout with
// its texts, alignments and anchors, the stroke-font filler of the
// two-line layout, the drawing scale it is placed by (with and without a
// drawing window) and the stored record.

#include <memory>
#include <string>
#include <vector>

#include "model/ActiveView.h"
#include "model/Coordinates.h"
#include "support/RecordingOutputDevice.h"
#include "test_attribute_fixture.h"
#include "test_record_bytes.h"
#include "support/AttributeText.h"

namespace {

// One text as drawn: the alignment set just before it, its anchor, its text.
struct Drawn {
    // Compared as the bare code passed to the alignment call, so a change of alignment fails a
    // case even when the text and anchor stay the same.
    int32_t alignment;
    double x;
    double y;
    std::string text;
};

// Exact comparison of the doubles is intended: the expected anchors, such as 198.5 and 199.25,
// have exact binary forms, so no tolerance is needed.
bool operator==(const Drawn& a, const Drawn& b) {
    return a.alignment == b.alignment && a.x == b.x && a.y == b.y && a.text == b.text;
}

// GoogleTest finds this operator through the type's namespace and prints mismatched entries with
// it; otherwise a failure would show raw bytes.
std::ostream& operator<<(std::ostream& os, const Drawn& d) {
    return os << "{" << d.alignment << ", " << d.x << ", " << d.y << ", \"" << d.text << "\"}";
}

// Every text must come right after its own alignment call.
std::vector<Drawn> DrawnWithAlignment(const RecordingOutputDevice& device) {
    std::vector<Drawn> drawn;
    const auto& calls = device.m_calls;
    for (size_t i = 0; i < calls.size(); ++i) {
        // A pair has to start with an alignment. A stray text or any other call is reported and
        // skipped, and the scan goes on, so one run shows every misplaced call.
        if (calls[i].kind != RecordedDeviceCall::Kind::SetTextAlignment) {
            ADD_FAILURE() << "call " << i << " is not an alignment";
            continue;
        }
        // The bound is tested first, so an alignment that ends the recording is reported instead
        // of reading past the last call.
        if (i + 1 >= calls.size() || calls[i + 1].kind != RecordedDeviceCall::Kind::DrawText) {
            ADD_FAILURE() << "alignment " << i << " without a text";
            continue;
        }
        drawn.push_back({calls[i].code, calls[i + 1].x1, calls[i + 1].y1, calls[i + 1].text});
        // Steps over the text just taken; the loop's own increment then lands on the next
        // alignment.
        ++i;
    }
    return drawn;
}

// Stands in for the active drawing window and supplies nothing but a plan scale. The workspace is
// handed a plain pointer to it, so a test must clear that pointer before the view goes out of
// scope.
class FakeDrawingView : public ActiveDrawingView {
public:
    explicit FakeDrawingView(int16_t scale) : m_scale(scale) {}
    GraphicContainer* GetGraphicContainer() const override { return nullptr; }
    int16_t GetPlanScale() const override { return m_scale; }

private:
    int16_t m_scale;
};

class CoordinateValues : public DisplayValueTest {
protected:
    // Sets decimals and layout explicitly, so the result does not depend on the workspace decimals
    // that a new value starts with.
    std::unique_ptr<Coordinates> Make(double easting, double northing, uint8_t decimals,
                                      uint8_t layout) {
        auto value = std::make_unique<Coordinates>();
        value->SetCoordinates(easting, northing);
        value->SetDecimals(decimals);
        value->SetFormat(layout);
        return value;
    }

    // Advance widths chosen so that sums and differences are exact.
    void LoadStrokeFont() {
        TextDrv& font = m_workspace.GetTextDrv();
        auto addGlyph = [&font](uint16_t code, double advance) {
            auto glyph = std::make_unique<CharDrv>();
            glyph->SetAdvance(advance);
            font.AddGlyph(code, std::move(glyph));
        };
        // With these widths a line measures its letter plus 0.5 per digit: T1235 is 0.75 + 4 x 0.5
        // = 2.75.
        for (char c = '0'; c <= '9'; ++c) addGlyph(c, 0.5);
        addGlyph('T', 0.75);
        addGlyph('B', 0.5);
        addGlyph('U', 0.75);
        addGlyph('S', 0.625);
        addGlyph('!', 1.0);
        // Ten fillers of 0.1 make one unit of width, which matches the ten fillers drawn per unit
        // of difference.
        addGlyph('#', 0.1);
    }
};

TEST_F(CoordinateValues, NewValuesTakeTheWorkspaceDecimals) {
    Coordinates standard;
    EXPECT_EQ(standard.GetDecimals(), 3);
    EXPECT_EQ(standard.GetFormat(), kCoordsPlain);
    EXPECT_EQ(standard.GetType(), kAttributeCoordinates);
    // Starting from -1 shows that GetCoordinates writes both outputs, since zeros left over from
    // the initialisation would pass unnoticed.
    double e = -1, n = -1;
    standard.GetCoordinates(e, n);
    EXPECT_EQ(e, 0.0);
    EXPECT_EQ(n, 0.0);
    EXPECT_EQ(TextOf(standard), "0.000 0.000");

    m_workspace.SetCoordinatesDecimal(1);
    EXPECT_EQ(Coordinates().GetDecimals(), 1);
}

TEST_F(CoordinateValues, TextBothSignedByDecimals) {
    struct Case {
        double easting;
        double northing;
        uint8_t decimals;
        const char* text;
    };
    // 1234.5, 2.25 and 7.75 are exact in binary and therefore true ties. Rounding half to even
    // would give -1234 and 2.2 where -1235 and 2.3 are expected.
    const Case cases[] = {
        {-1234.5, 0.0, 2, "-1234.50 0.00"},
        {-1234.5, 0.0, 0, "-1235 0"},  // ties away from zero
        {2.25, -7.75, 1, "2.3 -7.8"},
        {412345.6789, 512345.0004, 3, "412345.679 512345.000"},
        {1.0, 2.0, 4, "1.000 2.000"},  // any other code writes 3
        {1.0, 2.0, 255, "1.000 2.000"},
    };
    for (const Case& c : cases) {
        auto value = Make(c.easting, c.northing, c.decimals, kCoordsPlain);
        EXPECT_EQ(TextOf(*value), c.text);
        // The reported length is one more than the number of characters: "-1235 0" has 7 and
        // reports 8.
        EXPECT_EQ(value->GetTextLength(), int(std::string(c.text).size()) + 1);
    }
}

TEST_F(CoordinateValues, CopyKeepsValuesLayoutAndDecimals) {
    auto value = Make(-10.5, 20.25, 1, kCoordsTwoTexts);
    // The workspace now says 3 while the value has 1, so a copy that took its decimals from the
    // workspace instead of the source would be caught.
    m_workspace.SetCoordinatesDecimal(3);
    std::unique_ptr<Attribute> copy;
    EXPECT_EQ(value->Clone(copy), 1);
    ASSERT_EQ(copy->GetRuntimeClass(), RUNTIME_CLASS(Coordinates));
    double e = 0, n = 0;
    copy->GetCoordinates(e, n);
    EXPECT_EQ(e, -10.5);
    EXPECT_EQ(n, 20.25);
    EXPECT_EQ(copy->GetDecimals(), 1);
    EXPECT_EQ(copy->GetFormat(), kCoordsTwoTexts);
    EXPECT_EQ(copy->GetAnnotation(), kCoordsTwoTexts);
}

TEST_F(CoordinateValues, EveryLayoutDrawsItsTexts) {
    struct Case {
        const char* what;
        double easting;
        double northing;
        uint8_t decimals;
        uint8_t layout;
        std::vector<Drawn> drawn;  // anchor (100, 200)
    };
    // In the lettered layouts the letter replaces the sign: T or B for a positive or negative
    // easting, U or S for the northing. A northing of exactly 0 takes S. Layout 5 writes the bare
    // magnitudes, with neither sign nor letter.
    const Case cases[] = {
        {"plain", -1234.5, 0.0, 2, 0, {{8, 100, 200, "-1234.50 0.00"}}},
        {"letters first", -1234.5, 0.0, 2, 1, {{8, 100, 200, "B 1234.50 S 0.00"}}},
        {"letters first, positive", 5.0, 6.0, 1, 1, {{8, 100, 200, "T 5.0 U 6.0"}}},
        {"letters after", 10.0, 20.0, 0, 2, {{8, 100, 200, "10 T20 U"}}},
        {"letters after, negative", -10.0, -20.0, 0, 2, {{8, 100, 200, "10 B20 S"}}},
        {"two lines", 1234.5, -12.3, 3, 3,
         {{0, 100, 198.5, "T 1234.500"}, {8, 100, 200, "S 12.300"}}},
        {"two texts", -3.25, 4.5, 2, 4, {{8, 100, 200, "3.25 B"}, {6, 100, 200, "4.50 U"}}},
        {"two numbers", -3.25, 4.5, 2, 5, {{8, 100, 200, "3.25"}, {0, 100, 200, "4.50"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Draw takes no device argument, so the recorder has to be in place before the call. A new
        // one for each case keeps earlier calls out of the comparison.
        ScopedRecordingDevice device;
        Make(c.easting, c.northing, c.decimals, c.layout)->Draw(100, 200);
        EXPECT_EQ(DrawnWithAlignment(*device), c.drawn);
    }
}

TEST_F(CoordinateValues, UnknownLayoutsDrawNothing) {
    // 6 is the first code past the known layouts and 255 the largest a byte holds. Not even an
    // alignment may be recorded, whereas an unknown decimals code falls back to 3.
    for (uint8_t layout : {6, 7, 255}) {
        ScopedRecordingDevice device;
        Make(1, 2, 2, layout)->Draw(100, 200);
        EXPECT_TRUE(device->m_calls.empty()) << int(layout);
    }
}

// With the stroke font the narrower line is padded with "#" (which takes its
// width but is not drawn) by ten per unit of width difference, measured on
// the letter and the whole number.
TEST_F(CoordinateValues, TwoLinesArePaddedInTheStrokeFont) {
    LoadStrokeFont();
    struct Case {
        const char* what;
        double easting;
        double northing;
        uint8_t decimals;
        const char* first;
        const char* second;
    };
    // Fillers are the width difference times ten, cut to a whole number: 3.75 - 1.0 = 2.75 gives
    // 27, and 1.25 - 1.125 = 0.125 gives 1. Measuring rounds first: 9.6 counts as T10, while
    // cutting it to T9 would measure 1.25 and add 5 fillers.
    const Case cases[] = {
        // T1235 2.75, U12 1.75
        {"north narrower", 1234.5, 12.3, 3, "T 1234.500", "U ##########12.300"},
        // T5 1.25, S7 1.125: a fraction of a filler is dropped
        {"fraction dropped", 5.0, -7.0, 3, "T 5.000", "S #7.000"},
        // B3 1.0, U123456 3.75
        {"east narrower", -3.0, 123456.0, 0, "B ###########################3", "U 123456"},
        {"same width", 12.0, 12.0, 2, "T 12.00", "U 12.00"},
        // Measured as T10 and U99 (1.75 each), not with the decimals drawn.
        {"whole numbers measured", 9.6, 99.0, 1, "T 9.6", "U 99.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedRecordingDevice device;
        device->SetFontKind(kFontStroke);
        Make(c.easting, c.northing, c.decimals, kCoordsTwoLines)->Draw(100, 200);
        const std::vector<Drawn> expected = {{0, 100, 198.5, c.first}, {8, 100, 200, c.second}};
        EXPECT_EQ(DrawnWithAlignment(*device), expected);
    }
}

TEST_F(CoordinateValues, NoPaddingOnTheDxfWriterOrWithoutTheStrokeFont) {
    // The glyph widths are loaded here too, so missing padding comes from the device or font kind
    // and not from an empty font. The values are the pair that gets ten fillers above.
    LoadStrokeFont();
    struct Case {
        const char* what;
        int16_t deviceType;
        int16_t fontKind;
    };
    const Case cases[] = {
        {"DXF writer, stroke font", kDeviceDxf, kFontStroke},
        {"screen, TrueType", kDeviceScreen, kFontTrueType},
        {"printer, another font kind", kDevicePrinter, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedRecordingDevice device;
        device->m_deviceType = c.deviceType;
        device->SetFontKind(c.fontKind);
        Make(1234.5, 12.3, 3, kCoordsTwoLines)->Draw(100, 200);
        const std::vector<Drawn> expected = {{0, 100, 198.5, "T 1234.500"},
                                             {8, 100, 200, "U 12.300"}};
        EXPECT_EQ(DrawnWithAlignment(*device), expected);
    }
    // The printer pads like the screen.
    ScopedRecordingDevice device;
    device->m_deviceType = kDevicePrinter;
    device->SetFontKind(kFontStroke);
    Make(1234.5, 12.3, 3, kCoordsTwoLines)->Draw(100, 200);
    EXPECT_EQ(device->DrawnTexts().at(1), "U ##########12.300");
}

// The first line goes 1.5 mm (on paper, at the scale of the drawing in the
// active window) below the anchor. Without a drawing window (an export from
// the main frame) a new drawing's scale, 1:1000, serves.
TEST_F(CoordinateValues, TwoLinesArePlacedByTheActiveDrawingsScale) {
    struct Case {
        const char* what;
        bool view;
        int16_t scale;
        double firstY;
    };
    // The offset is 1.5 mm times the scale, in metres: 0.75 at 1:500 and 60 at 1:40000, hence
    // 199.25 and 140. Stored in 16 signed bits, 40000 becomes -25536; read as signed, it would put
    // the first line above the anchor.
    const Case cases[] = {
        {"no drawing window", false, 0, 198.5},
        {"1:500", true, 500, 199.25},
        {"1:1000", true, 1000, 198.5},
        {"1:40000 (an unsigned word)", true, static_cast<int16_t>(40000), 140.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeDrawingView view(c.scale);
        m_workspace.SetActiveCadView(c.view ? &view : nullptr);
        ScopedRecordingDevice device;
        Make(1.0, 2.0, 0, kCoordsTwoLines)->Draw(100, 200);
        const std::vector<Drawn> expected = {{0, 100, c.firstY, "T 1"}, {8, 100, 200, "U 2"}};
        EXPECT_EQ(DrawnWithAlignment(*device), expected);
        // The view dies at the end of this pass, so the workspace must let go of it first. The
        // check above is an EXPECT, so this line is reached even when it fails.
        m_workspace.SetActiveCadView(nullptr);
    }
}

TEST_F(CoordinateValues, RecordRoundTrip) {
    auto value = Make(412345.678, -0.5, 2, kCoordsTwoLines);
    const std::string bytes = StoreRecord(*value);
    // Pins the stored order: easting, northing, decimals, layout. Changing it would make the
    // loader misread records already written.
    EXPECT_EQ(bytes, RecordBytes().Double(412345.678).Double(-0.5).Byte(2).Byte(3).str());

    Coordinates read;
    EXPECT_TRUE(LoadRecord(m_workspace, read, bytes, kJobFileVersion));
    double e = 0, n = 0;
    read.GetCoordinates(e, n);
    EXPECT_EQ(e, 412345.678);
    EXPECT_EQ(n, -0.5);
    EXPECT_EQ(read.GetDecimals(), 2);
    EXPECT_EQ(read.GetFormat(), kCoordsTwoLines);

    // Second route: the object is written through the archive and read back as an Attribute, so
    // the reader has to pick the concrete class itself.
    Archive out;
    out.WriteObject(value.get());
    Archive in(out.Buffer());
    auto byName = in.ReadOwned<Attribute>();
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->GetType(), kAttributeCoordinates);
    // The text is the plain signed pair with the stored 2 decimals, although the layout is the
    // two-line one: the layout affects drawing, not this text.
    EXPECT_EQ(TextOf(*byName), "412345.68 -0.50");
    EXPECT_EQ(CRuntimeClass::FromName("Coordinates")->m_wSchema, 1);
}

}  // namespace
