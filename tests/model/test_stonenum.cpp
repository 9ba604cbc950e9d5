// Stone numbers: blanks trimmed, the text, the copy, drawing through the
// device's stone-number operation, and the records of old and new files.

#include <memory>
#include <string>

#include "model/StoneNum.h"
#include "support/RecordingOutputDevice.h"
#include "test_attribute_fixture.h"
#include "test_record_bytes.h"
#include "support/AttributeText.h"

namespace {

using StoneNumbers = DisplayValueTest;

// Works through the Attribute base, so it serves clones and objects read from an archive too. The
// "?" start value makes an untouched out argument show up, where an empty string would pass for an
// empty number.
std::string Upper(const Attribute& value) {
    std::string upper = "?", lower = "?";
    value.GetNumbers(upper, lower);
    return upper;
}

std::string Lower(const Attribute& value) {
    std::string upper = "?", lower = "?";
    value.GetNumbers(upper, lower);
    return lower;
}

TEST_F(StoneNumbers, ANewStoneHasNoNumbersAndRadiusFour) {
    StoneNum stone;
    EXPECT_EQ(stone.GetType(), kAttributeStoneNum);
    EXPECT_EQ(stone.GetRadius(), 4);
    EXPECT_EQ(Upper(stone), "");
    EXPECT_EQ(Lower(stone), "");
    // The slash is part of the text even when both numbers are empty, which is why the length is 1
    // and not 0.
    EXPECT_EQ(TextOf(stone), "/");
    EXPECT_EQ(stone.GetTextLength(), 1);
}

TEST_F(StoneNumbers, NumbersAreStoredWithoutOuterBlanks) {
    struct Case {
        const char* upper;
        const char* lower;
        const char* storedUpper;
        const char* storedLower;
    };
    const Case cases[] = {
        {" 12", "4 ", "12", "4"},
        {"\t12A  ", "  ", "12A", ""},
        {"1 2", " 3 4 ", "1 2", "3 4"},  // inner blanks stay
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.upper << "' '" << c.lower << "'");
        StoneNum stone;
        stone.SetNumbers(c.upper, c.lower);
        EXPECT_EQ(Upper(stone), c.storedUpper);
        EXPECT_EQ(Lower(stone), c.storedLower);
        // The expected text is built from the trimmed halves: "\t12A  " with a blank lower number
        // gives "12A/", length 4, and "1 2" with " 3 4 " gives "1 2/3 4", length 7.
        const std::string text = std::string(c.storedUpper) + "/" + c.storedLower;
        EXPECT_EQ(TextOf(stone), text);
        EXPECT_EQ(stone.GetTextLength(), int(text.size()));
    }
}

TEST_F(StoneNumbers, CopyAndDrawing) {
    StoneNum stone;
    stone.SetNumbers("12", "4");
    stone.SetRadius(6);
    std::unique_ptr<Attribute> copy;
    EXPECT_EQ(stone.Clone(copy), 1);
    // The copy must have the exact class StoneNum, not just some Attribute with the same text.
    ASSERT_EQ(copy->GetRuntimeClass(), RUNTIME_CLASS(StoneNum));
    EXPECT_EQ(TextOf(*copy), "12/4");
    EXPECT_EQ(copy->GetRadius(), 6);

    // Draw takes only a position, so the recording device has to be in place before the call.
    // Drawing the copy also checks that the clone carried over both numbers and the radius.
    ScopedRecordingDevice device;
    copy->Draw(1000.25, -500.5);
    ASSERT_EQ(device->m_calls.size(), 1u);
    const RecordedDeviceCall& call = device->m_calls[0];
    EXPECT_EQ(call.kind, RecordedDeviceCall::Kind::DrawStoneNumber);
    EXPECT_EQ(call.x1, 1000.25);
    EXPECT_EQ(call.y1, -500.5);
    // The radius travels in the call's code field, and the two numbers go separately, without the
    // slash that the text form adds.
    EXPECT_EQ(call.code, 6);
    EXPECT_EQ(call.text, "12");
    EXPECT_EQ(call.lower, "4");
}

TEST_F(StoneNumbers, RecordRoundTripAtTheCurrentVersion) {
    StoneNum stone;
    stone.SetNumbers("12A", "");
    stone.SetRadius(-2);
    const std::string bytes = StoreRecord(stone);
    // The radius is stored as a 16-bit word, so -2 becomes 65536 - 2 = 0xFFFE and must read back
    // as -2.
    EXPECT_EQ(bytes, RecordBytes().String("12A").String("").Word(0xFFFE).str());

    StoneNum read;
    // Loading goes into a stone that already has numbers, so the empty lower string in the record
    // must replace "y" and not be skipped.
    read.SetNumbers("x", "y");
    EXPECT_TRUE(LoadRecord(m_workspace, read, bytes, kJobFileVersion));
    EXPECT_EQ(Upper(read), "12A");
    EXPECT_EQ(Lower(read), "");
    EXPECT_EQ(read.GetRadius(), -2);

    // Saving writes the texts whatever version was read last.
    m_workspace.SetVersionRead(20);
    EXPECT_EQ(StoreRecord(stone), bytes);
}

// Files up to version 28 held the numbers as unsigned words; a stored 0
// reads as "0" (a boundary mark's numbers leave it empty).
TEST_F(StoneNumbers, OldFilesHoldNumbersAsWords) {
    // The three words are upper number, lower number and radius, in the same order as the newer
    // record.
    const std::string v28 = RecordBytes().Word(12).Word(0).Word(5).str();
    for (uint8_t version : {1, 28}) {
        SCOPED_TRACE(testing::Message() << "version " << int(version));
        StoneNum stone;
        EXPECT_TRUE(LoadRecord(m_workspace, stone, v28, version));
        EXPECT_EQ(Upper(stone), "12");
        EXPECT_EQ(Lower(stone), "0");
        EXPECT_EQ(stone.GetRadius(), 5);
    }
    StoneNum large;
    // Both values lie above 32767. Read as signed words they would come out as -1 and -25536, so
    // the conversion to text must stay unsigned.
    EXPECT_TRUE(
        LoadRecord(m_workspace, large, RecordBytes().Word(65535).Word(40000).Word(4).str(), 28));
    EXPECT_EQ(TextOf(large), "65535/40000");

    // From version 29 the numbers are strings, so this "0" is stored text and not a converted
    // word.
    const std::string v29 = RecordBytes().String("12").String("0").Word(5).str();
    StoneNum stone;
    EXPECT_TRUE(LoadRecord(m_workspace, stone, v29, 29));
    EXPECT_EQ(TextOf(stone), "12/0");
}

TEST_F(StoneNumbers, CreatedByName) {
    StoneNum stone;
    stone.SetNumbers("3", "9");
    Archive out;
    out.WriteObject(&stone);
    // Six bytes plus the eight letters of the class name make 14.
    EXPECT_EQ(out.Buffer().substr(0, 14), RecordBytes().NewClass("StoneNum").str());
    Archive in(out.Buffer());
    // The caller asks only for an Attribute; the class name in the archive decides that a StoneNum
    // is created.
    auto read = in.ReadOwned<Attribute>();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetType(), kAttributeStoneNum);
    EXPECT_EQ(TextOf(*read), "3/9");
    EXPECT_EQ(CRuntimeClass::FromName("StoneNum")->m_wSchema, 1);
}

}  // namespace
