// Free texts, numeric texts and lot numbers: their defaults, copies, texts,
// drawing through the current device and stored records. Also the base
// device's answers to the text operations.

#include <functional>
#include <memory>
#include <string>

#include "model/LotText.h"
#include "model/Text.h"
#include "support/RecordingOutputDevice.h"
#include "test_attribute_fixture.h"
#include "test_record_bytes.h"
#include "support/AttributeText.h"

namespace {

using TextValues = DisplayValueTest;

// One row for the tests that run over both text classes: make builds the object behind a Text
// pointer, and type is the code its GetType must give.
struct TextKind {
    const char* name;
    std::function<std::unique_ptr<Text>(const std::string&)> make;
    uint8_t type;
};

const TextKind kTextKinds[] = {
    {"Text", [](const std::string& s) { return std::make_unique<Text>(s); }, 0},
    {"NumText", [](const std::string& s) { return std::make_unique<NumText>(s); }, 10},
};

// A numeric text differs from a free text only in its type code.
TEST_F(TextValues, TextAndNumTextBehaveAlike) {
    for (const TextKind& kind : kTextKinds) {
        SCOPED_TRACE(kind.name);
        auto text = kind.make("LOT 5 MUKIM X");
        EXPECT_EQ(text->GetType(), kind.type);
        EXPECT_EQ(TextOf(*text), "LOT 5 MUKIM X");
        // All 13 characters count, blanks included, and nothing is added for a terminator. LotText
        // differs: its length is one more than its characters.
        EXPECT_EQ(text->GetTextLength(), 13);
        EXPECT_EQ(text->GetDrawnId(), 1);
        EXPECT_EQ(text->GetWrapWidth(), 0);
        // Properties of other classes keep their defaults.
        EXPECT_EQ(text->GetUnit(), kNoUnit);
        EXPECT_EQ(text->GetFormat(), kNoFormat);
        EXPECT_EQ(text->GetRadius(), kNoRadius);

        text->SetText("A");
        EXPECT_EQ(TextOf(*text), "A");
        text->AssignText("");
        EXPECT_EQ(TextOf(*text), "");
        EXPECT_EQ(text->GetTextLength(), 0);

        // The blank after \xB0 ends the hex escape; a letter from A to F there would be taken into
        // it. The byte lies above 0x7F, so the copy must carry non-ASCII text unchanged.
        text->AssignText("JALAN \xB0 BARU");
        text->SetDrawnId(-2);
        text->SetWrapWidth(12);
        std::unique_ptr<Attribute> copy;
        // The copy arrives through an Attribute pointer, so the runtime class is compared as well:
        // a NumText cloned as a plain Text would still have the right words.
        EXPECT_EQ(text->Clone(copy), 1);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetRuntimeClass(), text->GetRuntimeClass());
        EXPECT_EQ(copy->GetType(), kind.type);
        EXPECT_EQ(TextOf(*copy), "JALAN \xB0 BARU");
        EXPECT_EQ(copy->GetDrawnId(), -2);
        EXPECT_EQ(copy->GetWrapWidth(), 12);
    }
    // A default text is empty.
    EXPECT_EQ(TextOf(Text()), "");
    EXPECT_EQ(NumText().GetDrawnId(), 1);
}

TEST_F(TextValues, DrawingKeepsTheDevicesAnswerAsDrawnId) {
    for (const TextKind& kind : kTextKinds) {
        SCOPED_TRACE(kind.name);
        ScopedRecordingDevice device;
        // A new text has drawn id 1, so an answer of 2 shows that Draw stored what the device
        // returned.
        device->m_wrappedAnswer = 2;
        auto text = kind.make("SEMPADAN NEGERI");
        text->SetWrapWidth(8);
        text->Draw(100.5, -20.25);
        ASSERT_EQ(device->m_calls.size(), 1u);
        const RecordedDeviceCall& call = device->m_calls[0];
        EXPECT_EQ(call.kind, RecordedDeviceCall::Kind::DrawTextWrapped);
        EXPECT_EQ(call.x1, 100.5);
        EXPECT_EQ(call.y1, -20.25);
        EXPECT_EQ(call.text, "SEMPADAN NEGERI");
        // The recorded code holds the wrap width that was handed to the device.
        EXPECT_EQ(call.code, 8);
        EXPECT_EQ(text->GetDrawnId(), 2);

        // A second draw with another answer shows that the id is replaced on drawing, not kept
        // from the first time.
        device->m_wrappedAnswer = 1;
        text->Draw(0, 0);
        EXPECT_EQ(text->GetDrawnId(), 1);
    }
}

// The base device draws nothing: its 0 becomes the drawn id.
TEST_F(TextValues, TheBaseDeviceAnswersItsDefaults) {
    OutputDevice device;
    EXPECT_EQ(device.GetFontKind(), kFontTrueType);
    EXPECT_EQ(device.DrawTextWrapped(1, 2, "abc", 10), 0);
    EXPECT_EQ(device.SetTextAlignment(kAlignBottomCentre), kAlignBottomCentre);
    // The alignment comes back as it was passed in, for a bare number as well as for a named
    // constant.
    EXPECT_EQ(device.SetTextAlignment(24), 24);
    device.DrawStoneNumber(1, 2, 4, "12", "4");
    EXPECT_EQ(device.MeasureTextFit(0, 0, 10, 0, "abc"), 0);

    Text text("abc");
    text.Draw(1, 2);  // on the base device, no device being set
    // The id starts at 1, so 0 can only come from the draw itself.
    EXPECT_EQ(text.GetDrawnId(), 0);
}

TEST_F(TextValues, LotNumberTextByRegion) {
    // In kRegion21 the number gets the prefix "LOT "; in the other two regions it stands alone.
    // The rows also cover a negative number and the largest int32_t.
    struct Case {
        int16_t region;
        int32_t lot;
        const char* text;
    };
    const Case cases[] = {
        {kRegion21, 123, "LOT 123"},      {kRegion22, 123, "123"},
        {kRegion23, 123, "123"},          {kRegion21, -7, "LOT -7"},
        {kRegion23, 2147483647, "2147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "region " << c.region << " lot " << c.lot);
        m_workspace.SetRegionMode(c.region);
        LotText lot(c.lot);
        EXPECT_EQ(TextOf(lot), c.text);
        // The expected length is the character count plus one: "LOT 123" has 7 characters and must
        // report 8.
        EXPECT_EQ(lot.GetTextLength(), int(std::string(c.text).size()) + 1);
    }
}

TEST_F(TextValues, LotTextDefaultsCopyAndDrawing) {
    LotText empty;
    // Starting at -1 shows that GetLotNumber really writes the 0 of an empty lot.
    int32_t number = -1;
    empty.GetLotNumber(number);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(empty.GetFormat(), 0);
    EXPECT_EQ(empty.GetType(), kAttributeLotText);
    EXPECT_EQ(LotText(42).GetFormat(), 0);

    LotText lot;
    lot.SetLotNumber(9001);
    lot.SetFormat(6);
    std::unique_ptr<Attribute> copy;
    EXPECT_EQ(lot.Clone(copy), 1);
    ASSERT_EQ(copy->GetRuntimeClass(), RUNTIME_CLASS(LotText));
    copy->GetLotNumber(number);
    EXPECT_EQ(number, 9001);
    EXPECT_EQ(copy->GetFormat(), 6);

    // The region is set after the lot has its number, yet "LOT 9001" is drawn: the prefix follows
    // the region in force at drawing time, not at construction.
    m_workspace.SetRegionMode(kRegion21);
    ScopedRecordingDevice device;
    lot.Draw(5.0, 6.0);
    ASSERT_EQ(device->m_calls.size(), 1u);
    EXPECT_EQ(device->m_calls[0].kind, RecordedDeviceCall::Kind::DrawText);
    EXPECT_EQ(device->m_calls[0].x1, 5.0);
    EXPECT_EQ(device->m_calls[0].y1, 6.0);
    EXPECT_EQ(device->m_calls[0].text, "LOT 9001");
}

TEST_F(TextValues, TextRecordsRoundTrip) {
    for (const TextKind& kind : kTextKinds) {
        SCOPED_TRACE(kind.name);
        auto text = kind.make("RIZAB MELAYU");
        text->SetDrawnId(2);
        text->SetWrapWidth(-3);
        const std::string bytes = StoreRecord(*text);
        // The record is the text, the drawn id and the wrap width, in that order. The width is
        // stored as a 16-bit word, so -3 becomes 65536 - 3 = 0xFFFD and must be read back with its
        // sign.
        EXPECT_EQ(bytes, RecordBytes().String("RIZAB MELAYU").Word(2).Word(0xFFFD).str());

        // The target starts with other words, so a load that left the old text in place would
        // fail.
        auto read = kind.make("old");
        EXPECT_TRUE(LoadRecord(m_workspace, *read, bytes, kJobFileVersion));
        EXPECT_EQ(TextOf(*read), "RIZAB MELAYU");
        EXPECT_EQ(read->GetDrawnId(), 2);
        EXPECT_EQ(read->GetWrapWidth(), -3);
    }
    // Texts of any length survive.
    const std::string longText(70000, 'x');
    // 70000 characters exceed 65535, the most a 16-bit length can express, so the stored length
    // needs a wider form.
    Text big(longText);
    Text read;
    EXPECT_TRUE(LoadRecord(m_workspace, read, StoreRecord(big), kJobFileVersion));
    EXPECT_EQ(TextOf(read), longText);
}

TEST_F(TextValues, LotTextRecordRoundTrip) {
    LotText lot(-123456);
    lot.SetFormat(200);
    const std::string bytes = StoreRecord(lot);
    // Format 200 does not fit a signed byte, where it would read back as -56; it must be treated
    // as unsigned.
    EXPECT_EQ(bytes, RecordBytes().Long(-123456).Byte(200).str());
    LotText read(5);
    EXPECT_TRUE(LoadRecord(m_workspace, read, bytes, kJobFileVersion));
    int32_t number = 0;
    read.GetLotNumber(number);
    EXPECT_EQ(number, -123456);
    EXPECT_EQ(read.GetFormat(), 200);
}

TEST_F(TextValues, TextValuesAreCreatedByName) {
    Text text("A");
    NumText num("12");
    LotText lot(7);
    Archive out;
    out.WriteObject(&text);
    out.WriteObject(&num);
    out.WriteObject(&lot);
    // The first object brings its class header along: three two-byte fields and the four letters
    // of "Text" make 10 bytes.
    EXPECT_EQ(out.Buffer().substr(0, 10), RecordBytes().NewClass("Text").str());

    Archive in(out.Buffer());
    // Objects come back in the order they were written. The caller asks for the base class, and
    // the class name in the archive decides what is built.
    auto t = in.ReadOwned<Attribute>();
    auto n = in.ReadOwned<Attribute>();
    auto l = in.ReadOwned<Attribute>();
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(t->GetRuntimeClass(), RUNTIME_CLASS(Text));
    EXPECT_EQ(n->GetRuntimeClass(), RUNTIME_CLASS(NumText));
    EXPECT_EQ(l->GetRuntimeClass(), RUNTIME_CLASS(LotText));
    EXPECT_EQ(TextOf(*n), "12");
    // No region is set in this test, and the lot reads "7" without a prefix.
    EXPECT_EQ(TextOf(*l), "7");
    // A numeric text is read wherever a text is expected.
    Archive again(out.Buffer());
    EXPECT_NE(again.ReadOwned<Text>(), nullptr);
    EXPECT_NE(again.ReadOwned<Text>(), nullptr);
    // Reading an archive finds classes by name, so a renamed class could no longer be read from
    // stored records. The schema number is pinned for the same reason.
    for (const char* name : {"Text", "NumText", "LotText"}) {
        const CRuntimeClass* cls = CRuntimeClass::FromName(name);
        ASSERT_NE(cls, nullptr) << name;
        EXPECT_EQ(cls->m_wSchema, 1) << name;
    }
}

}  // namespace
