// Drawing texts: stored records of every file version, placement by bearing,
// justification and label kind, drawing through the device, picking,
// shifting, copying, dragging, deleting, and the texts a file may hold
// without content.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "drawing/GraphicContainer.h"
#include "model/Angle.h"
#include "model/Area.h"
#include "model/Coordinates.h"
#include "model/Length.h"
#include "model/LotText.h"
#include "model/StoneNum.h"
#include "model/Text.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/GraphicText.h"
#include "platform/Archive.h"
#include "platform/Fakes.h"
#include "platform/Services.h"
#include "support/RecordBytes.h"
#include "support/RecordingOutputDevice.h"
#include "support/ScriptedDrawingView.h"
#include "support/ShippedStrokeFont.h"

namespace {

using DeviceKind = RecordedDeviceCall::Kind;
using ViewKind = RecordedViewCall::Kind;
constexpr double kTextPi = std::numbers::pi;

// Gives each test a workspace, a fake frame service and a recording device of its own, so a file
// version, display switch or status pane set in one test cannot reach the next. The tests build
// texts with MakeText, act on them, and then read back either the bytes from Store, the calls the
// device and view recorded, or the getters of the text.
class GraphicTextTest : public ::testing::Test {
protected:
    GraphicTextTest() {
        SetWorkspace(&m_workspace);
        SetFrameService(&m_frame);
    }
    ~GraphicTextTest() override {
        // Both services were installed by address. Clearing them in the destructor body takes them
        // out of use before the members they point to are destroyed, since members go after the
        // body has run.
        SetFrameService(nullptr);
        SetWorkspace(nullptr);
    }

    // A text showing `content` at (x, y), height 2 (TrueType size 2.88).
    static std::unique_ptr<GraphicText> MakeText(std::unique_ptr<Attribute> content, double x = 0,
                                                 double y = 0) {
        auto text = std::make_unique<GraphicText>();
        text->SetAttribute(std::move(content));
        // Needed although a fresh text already has height 2.0: its TrueType size is 2.0 as well
        // until SetHeight derives it as 1.44 times the height, here 1.44 x 2.0 = 2.88, which the
        // box and drawing tests count on.
        text->SetHeight(2.0f);
        text->SetPosition(x, y);
        return text;
    }

    // Serialize works in both directions. An Archive made without bytes collects what the text
    // writes, while one made over a string feeds it back, which is why the text is taken by
    // non-const reference even for storing.
    static std::string Store(GraphicText& text) {
        Archive ar;
        text.Serialize(ar);
        return ar.TakeBuffer();
    }

    Workspace m_workspace;
    FakeFrameService m_frame;
    ScopedRecordingDevice m_device;
};

// ---- Records ------------------------------------------------------------------

// A record as the given file version holds it: "LOT 7" as a Text content at
// (100, 200), angle 0.5, colour 4, alignment 14, italic, font 2, line 9.
std::string RecordOfVersion(uint8_t version, float trueTypeSize, float height) {
    // Fields follow in file order, and the version decides which are present: the box from 8, the
    // height from 10, the visibility from 23, the location from 25. The version itself is not in
    // the bytes, so a caller must pass the same number to SetVersionRead before reading. The box
    // is eight rising doubles, x and y of four corners, so the first corner's x is 10 and the last
    // corner's y is 17.
    RecordBytes r;
    if (version >= 8)
        for (int i = 0; i < 8; ++i) r.Double(10.0 + i);
    r.Byte(22);  // role
    r.NewClass("Text").String("LOT 7").Word(1).Word(0);
    r.Double(100.0).Double(200.0).Double(0.5);
    // The closing byte is the mark of a text turned to stay readable; it is set to 1 so that
    // reading it can be told from the default.
    r.Byte(4).Long(14).Byte(1).Byte(0).Word(2).Float(trueTypeSize).Word(9).Byte(1);
    if (version >= 10) r.Float(height);
    // Stored as hidden, because a text read from an earlier version counts as visible. The 0
    // therefore proves that the byte was read and not defaulted.
    if (version >= 23) r.Byte(0);
    if (version >= 25) r.NewClass("Location").Double(7.5).Double(8.5);
    // Compared for equality, unlike the fields above: the maker byte belongs to one version alone,
    // so a record of version 255 has the location but no such byte.
    if (version == kJobFileVersionTextMaker) r.Byte(kMadeByLabelling);
    return r.str();
}

TEST_F(GraphicTextTest, ReadsEveryVersionOfTheRecord) {
    struct Case {
        uint8_t version;
        float storedSize;
        float storedHeight;
        float height;
        float trueTypeSize;
        bool extentValid;
        uint8_t visible;
        bool location;
    };
    // Which sizes are stored depends on the version. Before 8 the stored size is 1.3 times the
    // height: 2.6 / 1.3 = 2.0, and the TrueType size is made anew as 1.44 x 2.0 = 2.88. Version 8
    // still divides by 1.3 but brings a box, so 2.88 gives about 2.215 and 3.19. Version 9 divides
    // by 1.44, so 2.88 gives 2.0 and stays 2.88. From 10 on, both numbers come from the record.
    const Case cases[] = {
        {0, 2.6f, 0, 2.0f, 2.88f, false, 1, false},
        {7, 2.6f, 0, 2.0f, 2.88f, false, 1, false},
        {8, 2.88f, 0, 2.88f / 1.3f, 1.44f * (2.88f / 1.3f), true, 1, false},
        {9, 2.88f, 0, 2.0f, 2.88f, true, 1, false},
        {22, 3.6f, 2.5f, 2.5f, 3.6f, true, 1, false},
        {23, 3.6f, 2.5f, 2.5f, 3.6f, true, 0, false},
        {25, 3.6f, 2.5f, 2.5f, 3.6f, true, 0, true},
        {30, 3.6f, 2.5f, 2.5f, 3.6f, true, 0, true},
        {31, 3.6f, 2.5f, 2.5f, 3.6f, true, 0, true},
        {255, 3.6f, 2.5f, 2.5f, 3.6f, true, 0, true},  // unsigned: after 30
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.version));
        m_workspace.SetVersionRead(c.version);
        const std::string bytes = RecordOfVersion(c.version, c.storedSize, c.storedHeight);
        Archive ar(bytes);
        GraphicText text;
        text.Serialize(ar);
        // Catches a field gated on the wrong version even if its value looks right, since bytes
        // would then be left over.
        EXPECT_TRUE(ar.AtEnd());
        EXPECT_NEAR(text.GetHeight(), c.height, 1e-5);
        EXPECT_NEAR(text.GetTrueTypeSize(), c.trueTypeSize, 1e-5);
        EXPECT_EQ(text.IsExtentValid(), c.extentValid);
        EXPECT_EQ(text.GetVisible(), c.visible);
        EXPECT_EQ(text.GetAttachedLocation() != nullptr, c.location);
        // The first and the last of the eight stored doubles are checked, which pins both ends of
        // the box. Versions before 8 hold no box, so there is nothing to compare.
        if (c.extentValid) {
            EXPECT_EQ(text.GetBox()[0].x, 10.0);
            EXPECT_EQ(text.GetBox()[3].y, 17.0);
        }
        EXPECT_EQ(text.GetRole(), 22);
        ASSERT_NE(text.GetAttribute(), nullptr);
        EXPECT_EQ(text.GetAttribute()->GetLabel(), nullptr);  // a Text keeps no label
        std::string shown;
        EXPECT_EQ(text.GetText(shown), 1);
        EXPECT_EQ(shown, "LOT 7");
        double x = 0, y = 0;
        text.GetPosition(x, y);
        EXPECT_EQ(x, 100.0);
        EXPECT_EQ(y, 200.0);
        EXPECT_EQ(text.GetAngle(), 0.5);
        EXPECT_EQ(text.GetColour(), 4);
        EXPECT_EQ(text.GetAlignment(), 14);
        // The starting values differ from the expected ones, 9 against 0 for bold and 0 against 1
        // for italic, so a getter that leaves its output alone would fail.
        int16_t bold = 9, italic = 0, underline = 9, fourth = 9;
        text.GetFontFlags(bold, italic, underline, fourth);
        EXPECT_EQ(italic, 1);
        EXPECT_EQ(bold, 0);  // never stored
        EXPECT_EQ(text.GetFont(), 2);
        EXPECT_EQ(text.GetLineNumber(), 9);
        EXPECT_EQ(text.IsUpsideDown(), 1);
        // Only the earlier build's version 31 kept the mark in the record.
        EXPECT_EQ(text.GetMaker(), c.version == 31 ? kMadeByLabelling : kMadeByHand);
    }
}

// A record of the current version reads back and writes back byte for
// byte; who made the text is not part of it, whoever did. A record of the
// earlier build's version 31 gives its mark and is written in the current
// form.
TEST_F(GraphicTextTest, ARecordReadsBackAndWritesBackByteForByte) {
    m_workspace.SetVersionRead(kJobFileVersion);
    const std::string bytes = RecordOfVersion(kJobFileVersion, 3.6f, 2.5f);
    Archive ar(bytes);
    GraphicText text;
    text.Serialize(ar);
    ASSERT_TRUE(ar.AtEnd());
    EXPECT_EQ(Store(text), bytes);
    // The mark is changed on the same text and the bytes must not move, which shows that the maker
    // lives in memory only and is lost when a file of the current version is stored.
    for (uint8_t maker : {kMadeByLabelling, kLabelMovedByHand, kLabelEditedByHand}) {
        text.SetMaker(maker);
        EXPECT_EQ(Store(text), bytes);
    }

    m_workspace.SetVersionRead(kJobFileVersionTextMaker);
    // The same record with the maker byte added at its end. Reading it must use up that byte and
    // keep the mark, yet storing the text again has to give the shorter current form.
    const std::string old = RecordOfVersion(kJobFileVersionTextMaker, 3.6f, 2.5f);
    Archive oldIn(old);
    GraphicText fromOld;
    fromOld.Serialize(oldIn);
    ASSERT_TRUE(oldIn.AtEnd());
    EXPECT_EQ(fromOld.GetMaker(), kMadeByLabelling);
    // The version has to go back to the current one before anything else is read here. Store
    // writes the current form, and reading that as the earlier build's version would look for a
    // maker byte that is not there.
    m_workspace.SetVersionRead(kJobFileVersion);
    EXPECT_EQ(Store(fromOld), bytes);

    // A bearing label keeps its content as the label link says.
    auto angle = std::make_unique<Angle>(45.3015, kAnglePacked);
    // The label takes ownership of the content, so a plain pointer is kept to look at the link
    // from the content back to its label.
    Angle* content = angle.get();
    auto label = MakeText(std::move(angle), 5, 6);
    EXPECT_EQ(content->GetLabel(), label.get());
    const std::string stored = Store(*label);
    Archive in(stored);
    GraphicText back;
    back.Serialize(in);
    ASSERT_NE(back.GetAttribute(), nullptr);
    // The link must lead to the text that was just read, not to the one that was stored: it is set
    // up again on reading, as an address in a file would mean nothing.
    EXPECT_EQ(back.GetAttribute()->GetLabel(), &back);
    EXPECT_EQ(Store(back), stored);

    // Written as an object, it comes back through its class name.
    Archive objects;
    // Unlike Store, which writes the bare record, WriteObject puts the class name in front. That
    // lets ReadOwned create the object itself and hand it over, and the link from content to label
    // must hold on that path too.
    objects.WriteObject(label.get());
    const std::string tagged = objects.TakeBuffer();
    EXPECT_EQ(tagged.substr(0, 8), RecordBytes().NewClass("GraphicText").str().substr(0, 8));
    Archive read(tagged);
    std::unique_ptr<GraphicText> again = read.ReadOwned<GraphicText>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetAttribute()->GetLabel(), again.get());
}

// A text of a file before version 8 has no box until its first hit test.
TEST_F(GraphicTextTest, AnOldTextMeasuresItsBoxOnTheFirstHitTest) {
    m_workspace.SetVersionRead(7);
    const std::string bytes = RecordOfVersion(7, 2.6f, 0);
    Archive ar(bytes);
    GraphicText text;
    text.Serialize(ar);
    // The point tested next lies 0.5 along the text and 1.0 up from its anchor, turned by the
    // angle of 0.5: about (99.96, 201.12). Asking for the hit is what triggers the measuring, so
    // the box must still be invalid here.
    ASSERT_FALSE(text.IsExtentValid());
    // "LOT 7" at alignment 14, angle 0.5, about (100, 200).
    EXPECT_EQ(text.HitTest(100.0 + 0.5 * std::cos(0.5) - 1.0 * std::sin(0.5),
                           200.0 + 0.5 * std::sin(0.5) + 1.0 * std::cos(0.5)),
              kHit);
    EXPECT_TRUE(text.IsExtentValid());
}

// Two texts of a damaged file that claim one content or one location: the
// second claim is a bad index, and nothing is freed twice.
TEST_F(GraphicTextTest, TwoTextsCannotOwnOneObject) {
    m_workspace.SetVersionRead(25);
    // The first round lets the second text claim the content of the first, the second round its
    // location. Both go through the same first record, so the object numbers are the same in
    // either round.
    for (bool location : {false, true}) {
        SCOPED_TRACE(location);
        RecordBytes r;
        // Splits the record around its content: head writes the box and the role, tail what
        // follows up to the visibility. Between them each text can be given a new object, none, or
        // a number that refers back to an object already read.
        auto head = [&r] {
            for (int i = 0; i < 8; ++i) r.Double(0);
            r.Byte(0);
        };
        auto tail = [&r](bool height) {
            r.Double(1).Double(2).Double(0).Byte(0).Long(0).Byte(0).Byte(0).Word(16).Float(2.88f);
            r.Word(0).Byte(0);
            if (height) r.Float(2.0f).Byte(1);
        };
        head();
        r.NewClass("Text").String("A").Word(1).Word(0);  // class 1, object 2
        tail(true);
        r.NewClass("Location").Double(1).Double(2);  // class 3, object 4
        head();
        // To reach the location, the second record must be complete up to there, so it has no
        // content and then names object 4. In the other round it stops right after naming object
        // 2, because the read has to fail at that point.
        if (location) {
            r.Null();
            tail(true);
            r.Word(4);
        } else {
            r.Word(2);
        }
        Archive ar(r.str());
        GraphicText first;
        first.Serialize(ar);
        GraphicText second;
        try {
            second.Serialize(ar);
            ADD_FAILURE() << "read a second owner";
        } catch (const ArchiveError& e) {
            // The kind is checked because a read that merely ran out of bytes could also end in an
            // exception, and that would not show that the double claim was noticed.
            EXPECT_EQ(e.GetKind(), ArchiveError::Kind::BadIndex);
        }
        // The failed second read must leave the first owner whole: its content and location are
        // still its own and are destroyed with it.
        EXPECT_NE(first.GetAttribute(), nullptr);
        EXPECT_NE(first.GetAttachedLocation(), nullptr);
    }
}

// A file may hold a text without content: kept, never drawn, hit or shown,
// wrap width 0, copied without content, and stored back as it came.
TEST_F(GraphicTextTest, ATextWithoutContentActsAsEmpty) {
    RecordingDrawingView view;
    m_workspace.SetVersionRead(kJobFileVersion);
    RecordBytes r;
    for (int i = 0; i < 8; ++i) r.Double(i);
    // The null takes the place of the content, and the one that ends the record stands for the
    // location. The visibility byte is 1, so whatever is not drawn or shown below is held back by
    // the lack of content and not by hiding.
    r.Byte(0).Null().Double(1).Double(2).Double(0).Byte(0).Long(0).Byte(0).Byte(0).Word(16);
    r.Float(2.88f).Word(0).Byte(0).Float(2.0f).Byte(1).Null();
    Archive ar(r.str());
    GraphicText text;
    text.Serialize(ar);
    ASSERT_TRUE(ar.AtEnd());
    EXPECT_EQ(text.GetAttribute(), nullptr);

    // A getter that answers 0 must also leave the caller's string as it was, so the string starts
    // with something that clearing would destroy.
    std::string out = "untouched";
    EXPECT_EQ(text.GetText(out), 0);
    EXPECT_EQ(out, "untouched");
    EXPECT_EQ(text.GetWrapWidth(), 0);
    EXPECT_EQ(text.UpdateExtent(), 0);
    EXPECT_EQ(text.HitTest(0.5, 0.5), kNoHit);
    EXPECT_EQ(text.IsShown(), 0);
    text.Draw(1);
    EXPECT_TRUE(m_device->m_calls.empty());
    EXPECT_TRUE(view.m_calls.empty());
    EXPECT_EQ(text.DragMove(), 0);
    EXPECT_EQ(text.DragTextBlock(), 0);

    GraphicText copy;
    // The target gets a content first. Copying from a text without one must take it away, and
    // still counts as a success.
    copy.SetText("old");
    EXPECT_EQ(text.CopyTo(copy), 1);
    EXPECT_EQ(copy.GetAttribute(), nullptr);

    EXPECT_EQ(Store(text), r.str());
}

// ---- Placement ----------------------------------------------------------------

TEST_F(GraphicTextTest, BearingsTurnTextsToReadLeftToRight) {
    struct Case {
        double bearing;
        double angle;
        uint8_t upsideDown;
    };
    // The angle is 90 degrees less the bearing, turned by 180 where the text would otherwise read
    // backwards. Bearing 300 gives 90 - 300 = -210, turned -30, which is kept as 330 degrees or 11
    // pi / 6 with the mark set. Bearing 180 gives -90 and is turned to 90, the same angle as
    // bearing 0, so only the mark tells the two apart.
    const Case cases[] = {
        {0.0, kTextPi / 2, 0}, {90.0, 0.0, 0}, {180.0, kTextPi / 2, 1}, {270.0, 0.0, 1},
        {45.0, kTextPi / 4, 0}, {300.0, 11 * kTextPi / 6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bearing);
        GraphicText text;
        text.SetBearing(c.bearing);
        EXPECT_NEAR(text.GetAngle(), c.angle, 1e-7);  // the general degree factor
        EXPECT_EQ(text.IsUpsideDown(), c.upsideDown);
        double back = 0.0;
        // GetBearing takes the mark into account: for 330 degrees with the mark set it has to come
        // back to 300 and not to the opposite 120.
        text.GetBearing(back);
        EXPECT_NEAR(back, c.bearing, 1e-6);
    }
    // SetAngle clears the turn: the label reports the plain bearing.
    GraphicText text;
    // Bearing 180 leaves the angle at pi / 2 with the mark set. Setting that very angle again
    // changes nothing but the mark, and so the bearing reported drops from 180 to 0.
    text.SetBearing(180.0);
    text.SetAngle(kTextPi / 2);
    EXPECT_EQ(text.IsUpsideDown(), 0);
    double bearing = -1.0;
    text.GetBearing(bearing);
    EXPECT_NEAR(bearing, 0.0, 1e-9);
}

TEST_F(GraphicTextTest, JustificationDerivesTheAlignment) {
    GraphicText text;  // vertical top
    // Pairs of a horizontal code and the alignment it gives under vertical top. The bottom
    // alignments further down are the same numbers plus 8: 0, 6, 2 become 8, 14, 10.
    const std::pair<uint8_t, int32_t> top[] = {{1, 0}, {2, 6}, {3, 2}};
    for (auto [h, a] : top) {
        text.SetJustification(h);
        EXPECT_EQ(text.GetAlignment(), a);
    }
    // A code outside 1 to 3 is stored as given but has no alignment to derive, so the 2 from the
    // last round of the loop stays.
    text.SetJustification(9);
    EXPECT_EQ(text.GetAlignment(), 2);  // left as it was
    EXPECT_EQ(text.GetHorizontalJustification(), 9);

    // Bottom by a label kind, then each horizontal code.
    text.SetAttribute(std::make_unique<Text>("x"));
    // Kind 19 sets the vertical code to 4 but the alignment to 0. That makes it a good start: the
    // 8 expected for code 1 can only come from deriving the alignment afresh from the vertical
    // code. The content set just before is needed, since a text without one keeps its vertical
    // code.
    text.PlaceByKind(19, 0, 0);
    const std::pair<uint8_t, int32_t> bottom[] = {{1, 8}, {2, 14}, {3, 10}};
    for (auto [h, a] : bottom) {
        text.SetJustification(h);
        EXPECT_EQ(text.GetAlignment(), a);
    }
}

TEST_F(GraphicTextTest, LabelKindsPlaceEachContent) {
    // The order of these names is the order of the columns in the arrays below, which are indexed
    // by them, so the two must be changed together.
    enum Content { kAngle, kLength, kArea, kNone };
    struct Case {
        int kind;
        int32_t alignment[4];  // Angle, Length, Area, no content
        uint8_t vertical[4];
        uint8_t horizontal;
    };
    // Start: alignment 99, vertical top (5), horizontal 1.
    const Case cases[] = {
        {0, {14, 14, 14, 99}, {4, 4, 4, 5}, 2},    {1, {6, 6, 6, 99}, {5, 5, 5, 5}, 2},
        {4, {14, 6, 6, 99}, {4, 5, 5, 5}, 2},      {5, {6, 14, 6, 99}, {5, 4, 5, 5}, 2},
        {6, {10, 8, 8, 99}, {5, 5, 5, 5}, 2},      {7, {8, 10, 10, 99}, {5, 5, 5, 5}, 2},
        {8, {2, 0, 99, 99}, {5, 5, 5, 5}, 2},      {9, {0, 2, 99, 99}, {5, 5, 5, 5}, 2},
        {10, {10, 99, 99, 99}, {5, 5, 5, 5}, 2},   {11, {99, 10, 99, 99}, {5, 5, 5, 5}, 2},
        {12, {99, 0, 99, 99}, {5, 5, 5, 5}, 2},    {13, {0, 99, 99, 99}, {5, 5, 5, 5}, 2},
        {16, {6, 6, 6, 99}, {5, 5, 5, 5}, 2},      {18, {10, 10, 10, 99}, {5, 5, 5, 5}, 3},
        {19, {0, 0, 0, 99}, {4, 4, 4, 5}, 1},      {20, {0, 0, 0, 99}, {5, 5, 5, 5}, 3},
        {23, {14, 14, 14, 99}, {4, 4, 4, 5}, 2},   {26, {6, 6, 6, 99}, {5, 5, 5, 5}, 2},
        {27, {0, 0, 0, 99}, {5, 5, 5, 5}, 1},      {28, {10, 10, 10, 99}, {4, 4, 4, 5}, 3},
        {30, {2, 2, 2, 99}, {5, 5, 5, 5}, 3},      {31, {8, 8, 8, 99}, {4, 4, 4, 5}, 1},
        {33, {0, 0, 0, 99}, {5, 5, 5, 5}, 1},      {35, {14, 14, 14, 99}, {4, 4, 4, 5}, 2},
        {36, {8, 8, 8, 99}, {4, 4, 4, 5}, 1},      {37, {0, 0, 0, 99}, {5, 5, 5, 5}, 1},
        {127, {0, 0, 0, 99}, {5, 5, 5, 5}, 1},     {-1, {0, 0, 0, 99}, {5, 5, 5, 5}, 1},
        {-56, {0, 0, 0, 99}, {5, 5, 5, 5}, 1},  // 200 as a signed byte
    };
    // Kinds 8 to 13 place just the contents they are meant for. Kind 10 on a Length, for instance,
    // leaves the alignment at 99, yet the horizontal code still becomes 2 and the position is
    // still taken.
    for (const Case& c : cases) {
        for (int content = kAngle; content <= kNone; ++content) {
            SCOPED_TRACE(testing::Message() << "kind " << c.kind << " content " << content);
            GraphicText text;
            text.SetAlignment(99);
            if (content == kAngle) text.SetAttribute(std::make_unique<Angle>());
            if (content == kLength) text.SetAttribute(std::make_unique<Length>());
            if (content == kArea) text.SetAttribute(std::make_unique<Area>());
            // The kind goes in as a signed byte, so values above 127 arrive negative. These and
            // unnamed kinds such as 127 share one fallback: alignment 0, vertical 5, horizontal 1.
            text.PlaceByKind(static_cast<int8_t>(c.kind), 3.0, 4.0);
            EXPECT_EQ(text.GetAlignment(), c.alignment[content]);
            EXPECT_EQ(text.GetVerticalJustification(), c.vertical[content]);
            // A text without content starts at 1 and still ends at 2 for each kind in the table,
            // even those that give 1 or 3 to a text with content. The code 2 is thus set before
            // the content is looked at, while position, alignment and vertical code are left
            // alone.
            EXPECT_EQ(text.GetHorizontalJustification(), content == kNone ? 2 : c.horizontal);
            double x = 0, y = 0;
            text.GetPosition(x, y);
            EXPECT_EQ(x, content == kNone ? 0.0 : 3.0);
        }
    }
}

// ---- Drawing ------------------------------------------------------------------

TEST_F(GraphicTextTest, DrawsInTheStyleOfItsFont) {
    RecordingDrawingView view;
    // Font 16 is drawn at the plain height of 2.0, font 0 at the TrueType size of 2.88, so passing
    // the wrong one of the two sizes shows up in the style call.
    for (uint16_t font : {uint16_t{16}, uint16_t{0}}) {
        SCOPED_TRACE(font);
        m_device->m_calls.clear();
        view.m_calls.clear();
        auto text = MakeText(std::make_unique<Text>("LOT 7"), 10, 20);
        text->SetFont(font);
        text->SetAngle(0.25);
        text->SetColour(5);
        text->SetAlignment(14);
        text->SetFontFlags(1, 0, 1, 0);
        text->Draw(1);
        ASSERT_EQ(view.CountOf(ViewKind::DrawMode), 1u);
        EXPECT_EQ(view.CallsOf(ViewKind::DrawMode)[0].code, 1);
        ASSERT_GE(m_device->m_calls.size(), 2u);
        // The style must be the first call, because the text is drawn in whatever style the device
        // holds at that moment. The text itself has to be the last one.
        const RecordedDeviceCall& style = m_device->m_calls[0];
        EXPECT_EQ(style.kind, DeviceKind::SetTextStyle);
        EXPECT_NEAR(style.height, font == 16 ? 2.0 : 2.88, 1e-5);
        EXPECT_EQ(style.angle, 0.25);
        EXPECT_EQ(style.code, 14);
        EXPECT_EQ(style.fontKind, font);
        const RecordedDeviceCall& draw = m_device->m_calls.back();
        EXPECT_EQ(draw.kind, DeviceKind::DrawTextWrapped);
        EXPECT_EQ(draw.x1, 10.0);
        EXPECT_EQ(draw.y1, 20.0);
        EXPECT_EQ(draw.text, "LOT 7");

        text->Draw(0);
        EXPECT_EQ(view.CallsOf(ViewKind::DrawMode).back().code, 0);
    }

    // A hidden text draws nothing at all.
    m_device->m_calls.clear();
    view.m_calls.clear();
    auto hidden = MakeText(std::make_unique<Text>("X"));
    hidden->SetVisible(0);
    hidden->Draw(1);
    EXPECT_TRUE(m_device->m_calls.empty());
    EXPECT_TRUE(view.m_calls.empty());
}

TEST_F(GraphicTextTest, ATextWithALocationDrawsALeaderArrow) {
    RecordingDrawingView view;
    GraphicContainer drawing("D");
    drawing.SetScale(500);
    view.m_container = &drawing;
    // The text stands at the origin and its location 10 units south, so the leader runs straight
    // down and the two heads must come out as mirror images about x = 0.
    auto text = MakeText(std::make_unique<Text>("NOTE"), 0, 0);
    text->SetAttachedLocation(std::make_unique<Location>(0.0, -10.0));
    text->Draw(1);

    std::vector<RecordedDeviceCall> marks;
    std::vector<RecordedDeviceCall> lines;
    for (const RecordedDeviceCall& call : m_device->m_calls) {
        if (call.kind == DeviceKind::SetLineEndMarkers) marks.push_back(call);
        if (call.kind == DeviceKind::DrawLine) lines.push_back(call);
    }
    // The end markers are set once to 2 and once back to 0, so that the setting is not left on the
    // device for lines drawn later.
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].code, 2);
    EXPECT_EQ(marks[0].colour, 2);
    EXPECT_EQ(marks[1].code, 0);
    EXPECT_EQ(marks[1].colour, 0);
    // One line for the leader and two for the head. With the length of 1 and the 18 degrees used
    // below, the head lines end near (-0.309, -9.049) and (0.309, -9.049).
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].x1, 0.0);
    EXPECT_EQ(lines[0].y2, -10.0);
    // Heads of 2 mm at 1:500 from the tip, 18 degrees either side of the
    // bearing back to the text (north).
    const double l = 1.0;
    const double a = kTextPi / 10;
    EXPECT_NEAR(lines[1].x2, -l * std::sin(a), 1e-12);
    EXPECT_NEAR(lines[1].y2, -10.0 + l * std::cos(a), 1e-12);
    EXPECT_NEAR(lines[2].x2, l * std::sin(a), 1e-12);
    EXPECT_NEAR(lines[2].y2, -10.0 + l * std::cos(a), 1e-12);
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(lines[i].x1, 0.0);
        EXPECT_EQ(lines[i].y1, -10.0);
    }
}

TEST_F(GraphicTextTest, StationNumbersCarryADotInRegion23) {
    RecordingDrawingView view(2000);
    for (int16_t region : {kRegion23, kRegion21}) {
        m_workspace.SetRegionMode(region);
        for (int16_t mode : {1, 0}) {
            SCOPED_TRACE(testing::Message() << region << " mode " << mode);
            m_device->m_calls.clear();
            view.m_calls.clear();
            auto text = MakeText(std::make_unique<NumText>("12"), 10, 20);
            // Running north, the text has its upper side to the west. One millimetre at 1:2000 is
            // 2 m, so the dot belongs at 10 - 2 = 8 in x with y unchanged at 20.
            text->SetAngle(kTextPi / 2);
            text->Draw(mode);
            std::vector<RecordedDeviceCall> dots;
            for (const RecordedDeviceCall& call : m_device->m_calls)
                if (call.kind == DeviceKind::DrawStyledPoint) dots.push_back(call);
            if (region != kRegion23) {
                EXPECT_TRUE(dots.empty());
                continue;
            }
            ASSERT_EQ(dots.size(), 1u);
            EXPECT_EQ(dots[0].code, 111);
            // 1 mm at 1:2000 on the upper side of a text running north.
            EXPECT_NEAR(dots[0].x1, 8.0, 1e-12);
            EXPECT_NEAR(dots[0].y1, 20.0, 1e-12);
            // The dot must be drawn in the mode of the number. If it were left in drawing mode,
            // erasing the number with mode 0 would leave the dot standing.
            EXPECT_EQ(view.CallsOf(ViewKind::DrawMode).back().code, mode);
        }
    }
    // The dot goes with the number even when the device refuses the text.
    m_workspace.SetRegionMode(kRegion23);
    m_device->m_calls.clear();
    m_device->m_penAnswer = 0;
    auto refused = MakeText(std::make_unique<NumText>("12"), 10, 20);
    refused->Draw(1);
    EXPECT_EQ(m_device->CountOf(DeviceKind::DrawTextWrapped), 0u);
    EXPECT_EQ(m_device->CountOf(DeviceKind::DrawStyledPoint), 1u);
}

// ---- Boxes and picking --------------------------------------------------------

TEST_F(GraphicTextTest, NoDrawingWindowStillGivesARealBox) {
    ASSERT_EQ(m_workspace.GetActiveCadView(), nullptr);
    auto text = MakeText(std::make_unique<Text>("AB"), 10, 20);
    // With alignment 8 the anchor is the lower left corner, so the box grows right and up from
    // (10, 20). That is why the point one unit below the anchor misses further down.
    text->SetAlignment(8);
    EXPECT_EQ(text->UpdateExtent(), 1);
    // 100 units at f = 2.88 x 1000 / 100000; 110 units high.
    const TextBoxCorners& box = text->GetBox();
    EXPECT_NEAR(box[0].x, 10.0, 1e-5);
    EXPECT_NEAR(box[0].y, 20.0, 1e-5);
    EXPECT_NEAR(box[2].x, 12.88, 1e-5);
    EXPECT_NEAR(box[2].y, 20.0 + 3.168, 1e-5);
    EXPECT_EQ(text->HitTest(11.0, 21.0), kHit);
    EXPECT_EQ(text->HitTest(11.0, 19.0), kNoHit);
}

// Codes the box rules do not name never keep the previous text's box.
TEST_F(GraphicTextTest, OddAlignmentsAreMeasuredAsLeftAlignments) {
    // Measured first and far away, so that a box carried over into the next texts would show
    // corners near 100 where values around 0 are expected.
    auto first = MakeText(std::make_unique<Text>("AB"), 100, 100);
    first->SetAlignment(14);
    first->UpdateExtent();
    struct Case {
        int32_t alignment;
        double topY;  // corner 3's y: above the anchor for bottom alignments
    };
    for (const Case& c : {Case{24, 3.168}, Case{99, 0.0}, Case{-3, 0.0}}) {
        SCOPED_TRACE(c.alignment);
        auto text = MakeText(std::make_unique<Text>("AB"), 0, 0);
        text->SetAlignment(static_cast<uint32_t>(c.alignment));
        text->UpdateExtent();
        EXPECT_NEAR(text->GetBox()[0].x, 0.0, 1e-5);
        EXPECT_NEAR(text->GetBox()[2].y, c.topY, 1e-5);
    }
}

TEST_F(GraphicTextTest, TwoLineLabelsAreHitOnEitherLine) {
    RecordingDrawingView view;
    auto coords = std::make_unique<Coordinates>();
    coords->SetCoordinates(1234.5, 6789.25);
    auto c = MakeText(std::move(coords), 0, 0);
    c->SetAlignment(8);  // as coordinate labels are placed
    // Upper line "T 6789.250" (10 bytes, 14.4 m) above the point, lower
    // "T 1234.500" below it.
    EXPECT_EQ(c->HitTest(5.0, 1.0), kHit);
    EXPECT_EQ(c->HitTest(5.0, -1.0), kHit);
    // One line is 3.168 high at this size, so 4.0 lies above the upper line. The next point is
    // left of the anchor, where a left aligned label has nothing.
    EXPECT_EQ(c->HitTest(5.0, 4.0), kNoHit);
    EXPECT_EQ(c->HitTest(-1.0, 1.0), kNoHit);

    auto stone = std::make_unique<StoneNum>();
    stone->SetNumbers("12", "34");
    auto s = MakeText(std::move(stone), 0, 0);
    s->SetAlignment(14);  // upper number stands on the point
    EXPECT_EQ(s->HitTest(0.5, 1.0), kHit);
    EXPECT_EQ(s->HitTest(0.5, -1.0), kHit);  // lower number, centred below
    EXPECT_EQ(s->HitTest(0.5, -4.0), kNoHit);
}

TEST_F(GraphicTextTest, TheBearingSpacingModeOnlyPicksBearings) {
    RecordingDrawingView view;
    // In this mode a hit depends on the type of the content as well as on the box. Both texts
    // share one anchor and alignment, so one point serves for both, and the later hit on the
    // length with the mode off shows that its miss was due to the mode alone.
    view.m_modeLetter = 'S';
    auto bearing = MakeText(std::make_unique<Angle>(45.3015, kAnglePacked), 0, 0);
    bearing->SetAlignment(8);
    auto distance = std::make_unique<Length>();
    distance->SetLengthAndUnit(25.5, 0);
    auto length = MakeText(std::move(distance), 0, 0);
    length->SetAlignment(8);
    EXPECT_EQ(bearing->HitTest(0.5, 0.5), kHit);
    EXPECT_EQ(length->HitTest(0.5, 0.5), kNoHit);
    view.m_modeLetter = 0;
    EXPECT_EQ(length->HitTest(0.5, 0.5), kHit);

    bearing->SetVisible(0);
    EXPECT_EQ(bearing->HitTest(0.5, 0.5), kNoHit);
}

// A bearing in the stroke font is boxed as the font draws it: a spread
// bearing, far wider there than in the TrueType face, is picked on every
// glyph, from the degrees to the seconds, in each alignment and quadrant,
// and missed past its first and last glyph.
TEST_F(GraphicTextTest, AStrokeBearingIsPickedAnywhereOnItsGlyphs) {
    LoadShippedStrokeFont(m_workspace.GetTextDrv());
    RecordingDrawingView view(1500);
    // Height 2.0 in paper millimetres at 1:1500 gives 3 m on the ground. This is the measure for
    // the upper limit of the strokes and for how far outside the misses are tried.
    const double size = 2.0 * 1500 / 1000.0;
    // One bearing from each quadrant. The two beyond 180 are turned by SetBearing, so the box is
    // also tried on texts that run against their bearing.
    for (const double bearing : {51.2025, 150.3015, 220.3958, 330.5643}) {
        for (const int32_t alignment : {kAlignBottomCentre, kAlignTopCentre, kAlignBottomLeft,
                                        kAlignTopRight}) {
            SCOPED_TRACE(testing::Message() << bearing << " alignment " << alignment);
            auto angle = std::make_unique<Angle>(bearing, kAnglePacked);
            angle->SetSpacing(20);
            auto text = MakeText(std::move(angle), 1000.0, 2000.0);
            text->SetBearing(bearing);
            text->SetAlignment(static_cast<uint32_t>(alignment));
            // The expected extent is taken from the points that drawing really produces and not
            // from glyph widths worked out here, so box and drawing cannot drift apart unnoticed.
            const auto points = DrawnStrokePoints(*text);
            ASSERT_FALSE(points.empty());
            const double c = std::cos(text->GetAngle());
            const double s = std::sin(text->GetAngle());
            // Along the text and up from its lowest stroke point.
            double first = 1e300, last = -1e300, low = 1e300;
            // Projects each point on the text's own axes: x cos + y sin is the distance along it,
            // -x sin + y cos the distance up from it. In these axes the box is upright whatever
            // the angle.
            for (const auto& [x, y] : points) {
                first = std::min(first, x * c + y * s);
                last = std::max(last, x * c + y * s);
                low = std::min(low, -x * s + y * c);
            }
            // Every stroke point, a hair inside the strokes' own outline.
            for (const auto& [x, y] : points) {
                const double along = x * c + y * s;
                const double up = -x * s + y * c;
                // Points on the outline are pulled 0.01 inwards, as rounding could put them on
                // either side of the box's edge. Upwards the limit is one text size above the
                // lowest stroke, so a stroke reaching higher is tried at that height.
                const double a = std::clamp(along, first + 0.01, last - 0.01);
                const double u = std::clamp(up, low + 0.01, low + size - 0.01);
                // Turns the clamped pair back into drawing coordinates, the reverse of the
                // projection above.
                EXPECT_EQ(text->HitTest(a * c - u * s, a * s + u * c), kHit) << x << " " << y;
            }
            const double middle = low + size / 2.0;
            // One whole text size, 3 m, before the first and after the last stroke, at half
            // height, so that a miss can only be due to the distance along the text.
            for (const double beyond : {first - size, last + size}) {
                EXPECT_EQ(text->HitTest(beyond * c - middle * s, beyond * s + middle * c), kNoHit)
                    << beyond;
            }
        }
    }
}

// ---- Editing ------------------------------------------------------------------

TEST_F(GraphicTextTest, ShiftsByPaperMillimetresAndRedraws) {
    RecordingDrawingView view(2000, 500);
    // For a text running north, direction 1 moves back along it, 2 forward, 3 to its lower side
    // (east) and 4 to its upper side (west). Codes 0 and 7 move nothing.
    struct Case {
        int16_t direction;
        double dx;
        double dy;
    };
    // Angle pi/2: the text runs north; 1.5 mm at 1:2000 is 3 m.
    const Case cases[] = {{0, 0, 0}, {1, 0, -3}, {2, 0, 3}, {3, 3, 0}, {4, -3, 0}, {7, 0, 0}};
    for (int32_t varlo : {0, 1}) {
        m_frame.m_varloSetFlag = varlo;
        // With the flag set the distance is taken at the print scale: 1.5 mm at 1:500 is 0.75 m, a
        // quarter of the 3 m at 1:2000.
        const double k = varlo ? 0.25 : 1.0;  // print scale 500
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.direction << " varlo " << varlo);
            m_device->m_calls.clear();
            auto text = MakeText(std::make_unique<Text>("A"), 10, 20);
            text->SetAngle(kTextPi / 2);
            text->ShiftByPaperDistance(1.5, c.direction);
            double x = 0, y = 0;
            text->GetPosition(x, y);
            EXPECT_NEAR(x, 10 + k * c.dx, 1e-12);
            EXPECT_NEAR(y, 20 + k * c.dy, 1e-12);
            // The text is drawn exactly once per call, and that holds for directions that do not
            // move it too.
            EXPECT_EQ(m_device->CountOf(DeviceKind::DrawTextWrapped), 1u);
        }
    }
}

TEST_F(GraphicTextTest, EachKindFollowsItsDisplaySwitch) {
    auto stone = std::make_unique<StoneNum>();
    struct Case {
        std::unique_ptr<Attribute> content;
        TextSwitch which;
    };
    // Filled by push_back because a case owns its content through a unique_ptr, and a braced list
    // of cases would have to copy it.
    std::vector<Case> cases;
    cases.push_back({std::make_unique<Text>("a"), kShowPlainTexts});
    cases.push_back({std::make_unique<NumText>("1"), kShowPlainTexts});
    cases.push_back({std::make_unique<LotText>(), kShowLotNumbers});
    cases.push_back({std::make_unique<Area>(), kShowAreas});
    cases.push_back({std::make_unique<Angle>(), kShowBearings});
    cases.push_back({std::make_unique<Length>(), kShowDistances});
    cases.push_back({std::move(stone), kShowStoneNumbers});
    cases.push_back({std::make_unique<Coordinates>(), kShowCoordinates});
    for (Case& c : cases) {
        SCOPED_TRACE(int(c.which));
        auto text = MakeText(std::move(c.content));
        // Turning on the whole set first means that the one switch put out below is the sole
        // reason for the text to disappear.
        for (int s = 0; s < kTextSwitchCount; ++s)
            m_workspace.SetTextSwitch(static_cast<TextSwitch>(s), 1);
        EXPECT_EQ(text->IsShown(), 1);
        m_workspace.SetTextSwitch(c.which, 0);
        EXPECT_EQ(text->IsShown(), 0);
        // Switched on again before the text is hidden; otherwise the 0 that follows could still
        // come from the switch.
        m_workspace.SetTextSwitch(c.which, 1);
        text->SetVisible(0);
        EXPECT_EQ(text->IsShown(), 0);
    }
}

TEST_F(GraphicTextTest, CopyToLeavesOutBoxLineVisibilityAndLocation) {
    auto text = MakeText(std::make_unique<Text>("LOT 7"), 3, 4);
    // Bearing 200 is one that gets turned, so the copy has a mark to carry over along with the
    // angle.
    text->SetBearing(200.0);
    text->SetColour(6);
    text->SetFontFlags(1, 1, 1, 7);
    text->SetFont(2);
    text->SetRole(kTextPlanTable);
    text->PlaceByKind(18, 3, 4);  // alignment 10, vertical 5, horizontal 3
    text->SetLineNumber(12);
    text->SetVisible(0);
    text->SetReference(1, 2, 3);
    text->SetAttachedLocation(std::make_unique<Location>(1.0, 1.0));
    // Gives the source a valid box. Without it, the invalid box of the copy would not show that
    // the box was left out.
    text->UpdateExtent();

    GraphicText copy;
    EXPECT_EQ(text->CopyTo(copy), 1);
    ASSERT_NE(copy.GetAttribute(), nullptr);
    // The copy must own a content of its own, as two texts sharing one would both destroy it.
    EXPECT_NE(copy.GetAttribute(), text->GetAttribute());
    std::string shown;
    copy.GetText(shown);
    EXPECT_EQ(shown, "LOT 7");
    double x = 0, y = 0;
    copy.GetPosition(x, y);
    EXPECT_EQ(x, 3.0);
    EXPECT_EQ(y, 4.0);
    EXPECT_EQ(copy.GetAngle(), text->GetAngle());
    EXPECT_EQ(copy.IsUpsideDown(), 1);
    EXPECT_EQ(copy.GetColour(), 6);
    int16_t b = 0, i = 0, u = 0, f = 0;
    copy.GetFontFlags(b, i, u, f);
    EXPECT_EQ(b + i + u, 3);
    EXPECT_EQ(f, 7);
    EXPECT_EQ(copy.GetFont(), 2);
    EXPECT_EQ(copy.GetRole(), kTextPlanTable);
    EXPECT_EQ(copy.GetAlignment(), 10);
    EXPECT_EQ(copy.GetVerticalJustification(), 5);
    EXPECT_EQ(copy.GetHorizontalJustification(), 3);
    EXPECT_EQ(copy.GetHeight(), 2.0f);
    EXPECT_NEAR(copy.GetTrueTypeSize(), 2.88, 1e-5);
    // Left out.
    EXPECT_EQ(copy.GetLineNumber(), 0);
    EXPECT_EQ(copy.GetVisible(), 1);
    EXPECT_EQ(copy.GetAttachedLocation(), nullptr);
    EXPECT_FALSE(copy.IsExtentValid());
    double r1 = 9, r2 = 9, r3 = 9;
    copy.GetReference(r1, r2, r3);
    EXPECT_EQ(r1 + r2 + r3, 0.0);
}

TEST_F(GraphicTextTest, DraggingMovesTheTextOrPutsItBack) {
    ScriptedDrawingView view;
    auto text = MakeText(std::make_unique<Text>("A"), 1, 2);
    // A scripted answer is the result of the drag followed by the point where it ended: 1 accepts
    // the place, 2 gives the drag up.
    view.m_script.push_back({1, 30, 40});
    EXPECT_EQ(text->DragMove(), 1);
    double x = 0, y = 0;
    text->GetPosition(x, y);
    EXPECT_EQ(x, 30.0);
    EXPECT_EQ(y, 40.0);
    // Erased, then drawn at the new place.
    auto modes = view.CallsOf(ViewKind::DrawMode);
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[0].code, 0);
    EXPECT_EQ(modes[1].code, 1);

    // A cancelled drag puts the text back where it was and redraws it.
    view.m_calls.clear();
    view.m_script.push_back({2, 0, 0});
    // Runs while the drag is under way. To bring back (30, 40) from here, DragMove must have saved
    // the position before it started, since the text itself now says (99, 99).
    view.m_during = [&] { text->SetPosition(99, 99); };  // the view moved it meanwhile
    EXPECT_EQ(text->DragMove(), 0);
    text->GetPosition(x, y);
    EXPECT_EQ(x, 30.0);
    EXPECT_EQ(y, 40.0);
    EXPECT_EQ(view.CallsOf(ViewKind::DrawMode).back().code, 1);
    // The function refers to the local text, which is destroyed before the view because it was
    // declared later, so it is taken out first.
    view.m_during = nullptr;
}

TEST_F(GraphicTextTest, TextsDrawnInSeveralLinesAreDraggedAsABlock) {
    ScriptedDrawingView view;
    struct Case {
        int32_t alignment;
        int16_t wrap;
        bool coordinates;
        int32_t after;
    };
    // The alignment survives an accepted drag for coordinates, and for plain text at alignment 0
    // with a wrap width. The other cases end at 14: alignment 0 without a width, and 8, 2 and 10
    // with or without one.
    const Case cases[] = {{0, 40, false, 0},  {0, 0, false, 14}, {8, 0, true, 8},
                          {8, 0, false, 14},  {2, 40, false, 14}, {10, 0, false, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.alignment << " " << c.wrap);
        std::unique_ptr<Attribute> content;
        if (c.coordinates) {
            content = std::make_unique<Coordinates>();
        } else {
            auto t = std::make_unique<Text>("A LONG TEXT");
            t->SetWrapWidth(c.wrap);
            t->SetDrawnId(2);
            content = std::move(t);
        }
        auto text = MakeText(std::move(content), 1, 2);
        text->SetAlignment(static_cast<uint32_t>(c.alignment));
        view.m_script.push_back({1, 5, 6});
        EXPECT_EQ(text->DragTextBlock(), 1);
        EXPECT_EQ(text->GetAlignment(), c.after);
        double x = 0, y = 0;
        text->GetPosition(x, y);
        EXPECT_EQ(x, 5.0);
        ASSERT_FALSE(view.m_inputs.empty());
        EXPECT_EQ(view.m_inputs.back().kind, RecordedInputCall::Kind::DragTextBox);
        // The view is handed the old position and the wrap width, which is what it needs to show
        // the block during the drag.
        EXPECT_EQ(view.m_inputs.back().values, (std::vector<double>{1, 2, double(c.wrap)}));
        if (!c.coordinates) { EXPECT_EQ(view.m_dragTexts.back(), "A LONG TEXT"); }
    }
    // DragMove takes the block route for a text drawn in several lines, and
    // a refused drag leaves the text as it was.
    auto t = std::make_unique<Text>("A B");
    // The drawn id of 2 marks the text as drawn in several lines and is what sends DragMove to the
    // block drag.
    t->SetDrawnId(2);
    auto text = MakeText(std::move(t), 1, 2);
    // Alignment 6 is one that an accepted block drag might change to 14, so finding it unchanged
    // shows that the refused drag stopped before that step.
    text->SetAlignment(6);
    view.m_script.push_back({2, 5, 6});
    EXPECT_EQ(text->DragMove(), 0);
    EXPECT_EQ(view.m_inputs.back().kind, RecordedInputCall::Kind::DragTextBox);
    EXPECT_EQ(text->GetAlignment(), 6);
}

TEST_F(GraphicTextTest, WithoutADrawingWindowDragsAnswerZero) {
    auto text = MakeText(std::make_unique<Text>("A"), 1, 2);
    EXPECT_EQ(text->DragMove(), 0);
    double x = 0, y = 0;
    text->GetPosition(x, y);
    EXPECT_EQ(x, 1.0);
}

TEST_F(GraphicTextTest, DeletedTextsAreKeptOnceForUndelete) {
    FakeFrameService& frame = m_frame;
    RecordingDrawingView view;
    GraphicContainer drawing("D");
    view.m_container = &drawing;

    auto angle = std::make_unique<Angle>(10.0, kAnglePacked);
    auto length = std::make_unique<Length>();
    // The two contents refer to each other, but the length stays owned by this test. It outlives
    // the delete, so its side of the link can be looked at afterwards.
    angle->SetPartner(length.get());
    length->SetPartner(angle.get());
    Length* partner = length.get();
    auto text = MakeText(std::move(angle));
    // Ownership must be given up before the delete, because the drawing keeps the text for
    // undelete from then on. If the unique_ptr still held it, it would be destroyed twice.
    GraphicText* raw = text.release();  // taken out of its drawing
    EXPECT_EQ(raw->Delete(), 1);
    EXPECT_TRUE(drawing.HoldsDeleted(raw));
    EXPECT_EQ(drawing.GetDeletedKinds(), (std::vector<std::string>{"3"}));
    // The surviving length must not go on pointing to the content of a deleted text, so deleting
    // cuts the link from the partner's side.
    EXPECT_EQ(partner->GetPartner(), nullptr);
    EXPECT_EQ(view.CallsOf(ViewKind::DrawMode).back().code, 0);
    EXPECT_EQ(frame.m_panes[0], "Text Deleted!");
    // Listed once.
    EXPECT_EQ(drawing.RememberDeleted(raw, kDeletedText), 0);
    EXPECT_EQ(drawing.GetDeletedObjects().size(), 1u);
    EXPECT_EQ(drawing.RememberDeleted(nullptr, kDeletedText), 0);

    auto other = std::make_unique<GraphicText>();
    // The kind listed is the one the caller passes and is not worked out from the object: a text
    // handed in as a line is listed as "2".
    EXPECT_EQ(drawing.RememberDeleted(other.release(), kDeletedLine), 1);
    EXPECT_EQ(drawing.GetDeletedKinds(), (std::vector<std::string>{"3", "2"}));
}

TEST_F(GraphicTextTest, DeletingWithoutADrawingWindowStillErasesAndReports) {
    // There is no drawing to take the text over in this case, so the unique_ptr keeps it and
    // destroys it at the end of the test.
    auto text = MakeText(std::make_unique<Text>("A"));
    EXPECT_EQ(text->Delete(), 1);  // the text stays ours
    EXPECT_EQ(m_frame.m_panes[0], "Text Deleted!");
    // One style call shows that the erasing pass reached the device exactly once, although no view
    // was there to take the draw mode.
    EXPECT_EQ(m_device->CountOf(DeviceKind::SetTextStyle), 1u);
}

TEST_F(GraphicTextTest, InitialisersTakeTheViewsFontAndLinkTheContent) {
    RecordingDrawingView view;
    // Differs from 16, the font of a fresh text, so a title that ignored the view's current font
    // would be noticed.
    view.m_currentFont = 3;
    GraphicText title;
    title.InitTitleText("SURVEYED BY", 1, 2, 2.5f, 40);
    EXPECT_EQ(title.GetFont(), 3);
    EXPECT_EQ(title.GetWrapWidth(), 40);
    EXPECT_NEAR(title.GetTrueTypeSize(), 3.6, 1e-5);
    GraphicText number;
    number.InitNumberText("17", 1, 2, 2.0f);
    EXPECT_EQ(number.GetAttribute()->GetType(), kAttributeNumText);
    GraphicText plain;
    plain.InitText("ABC", 1, 2, 2.0f);
    EXPECT_EQ(plain.GetAttribute()->GetType(), kAttributeText);

    // A fresh text is 2.0 in both sizes until SetHeight.
    GraphicText fresh;
    EXPECT_EQ(fresh.GetHeight(), 2.0f);
    EXPECT_EQ(fresh.GetTrueTypeSize(), 2.0f);
    EXPECT_EQ(fresh.GetFont(), 16);
    EXPECT_EQ(fresh.GetHorizontalJustification(), 1);
    EXPECT_EQ(fresh.GetVerticalJustification(), 5);
    // A text without content gets a new Text content from SetText, so callers need not set an
    // attribute first.
    fresh.SetText("new");
    ASSERT_NE(fresh.GetAttribute(), nullptr);
    EXPECT_EQ(fresh.GetAttribute()->GetType(), kAttributeText);
}

}  // namespace
