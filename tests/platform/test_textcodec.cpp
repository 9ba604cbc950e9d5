#include "platform/TextCodec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Fakes.h"
#include "platform/UserText.h"
#include "support/TempFolder.h"

namespace {

TEST(TextCodec, EveryByteRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(one)), one) << "byte " << b;
        EXPECT_EQ(UnicodeToCp1252(Cp1252ToUnicode(static_cast<uint8_t>(b))), b) << "byte " << b;
        all += one;
    }
    const std::string utf8 = Cp1252ToUtf8(all);
    EXPECT_EQ(Utf8ToCp1252(utf8), all);
}

TEST(TextCodec, TableOfTheUpperHalf) {
    struct Case {
        uint8_t byte;
        uint32_t codepoint;
        const char* utf8;
    };
    const Case cases[] = {
        {0x41, 0x0041, "A"},
        {0x80, 0x20AC, "\xE2\x82\xAC"},
        {0x81, 0x0081, "\xC2\x81"},  // no cp1252 character: the C1 control, as Windows does
        {0x82, 0x201A, "\xE2\x80\x9A"},
        {0x83, 0x0192, "\xC6\x92"},
        {0x85, 0x2026, "\xE2\x80\xA6"},
        {0x88, 0x02C6, "\xCB\x86"},
        {0x8A, 0x0160, "\xC5\xA0"},
        {0x8C, 0x0152, "\xC5\x92"},
        {0x8D, 0x008D, "\xC2\x8D"},
        {0x8E, 0x017D, "\xC5\xBD"},
        {0x8F, 0x008F, "\xC2\x8F"},
        {0x90, 0x0090, "\xC2\x90"},
        {0x91, 0x2018, "\xE2\x80\x98"},
        {0x94, 0x201D, "\xE2\x80\x9D"},
        {0x96, 0x2013, "\xE2\x80\x93"},
        {0x97, 0x2014, "\xE2\x80\x94"},
        {0x98, 0x02DC, "\xCB\x9C"},
        {0x99, 0x2122, "\xE2\x84\xA2"},
        {0x9C, 0x0153, "\xC5\x93"},
        {0x9D, 0x009D, "\xC2\x9D"},
        {0x9E, 0x017E, "\xC5\xBE"},
        {0x9F, 0x0178, "\xC5\xB8"},
        {0xA0, 0x00A0, "\xC2\xA0"},
        {0xB0, 0x00B0, "\xC2\xB0"},  // degree sign
        {0xB2, 0x00B2, "\xC2\xB2"},  // superscript two
        {0xF8, 0x00F8, "\xC3\xB8"},
        {0xFF, 0x00FF, "\xC3\xBF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << int(c.byte));
        EXPECT_EQ(Cp1252ToUnicode(c.byte), c.codepoint);
        EXPECT_EQ(UnicodeToCp1252(c.codepoint), c.byte);
        EXPECT_EQ(Cp1252ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8);
        EXPECT_EQ(Utf8ToCp1252(c.utf8), std::string(1, static_cast<char>(c.byte)));
    }
}

TEST(TextCodec, CodePointsWithoutCp1252Form) {
    // 0x80 and 0x9F hold the euro sign and Y diaeresis, so U+0080 and U+009F
    // have no byte; neither has anything past the table.
    for (uint32_t cp : {0x0080u, 0x009Fu, 0x0100u, 0x20ADu, 0xFFFDu, 0xFEFFu, 0x1F600u, 0x110000u, 0xFFFFFFFFu})
        EXPECT_EQ(UnicodeToCp1252(cp), -1) << std::hex << cp;
}

TEST(TextCodec, Utf8ToCp1252ReplacesWhatItCannotRead) {
    struct Case {
        std::string utf8;
        std::string cp1252;
    };
    const Case cases[] = {
        {"45\xC2\xB0" " 12' \xE2\x80\x9C" "ok\xE2\x80\x9D", "45\xB0 12' \x93ok\x94"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
        // Characters with no cp1252 form, one replacement each.
        {"\xE4\xB8\xAD", "?"},
        {"x\xF0\x9F\x98\x80y", "x?y"},
        {"\xC2\x80", "?"},
        {"\xEF\xBB\xBF" "A", "?A"},
        // Ill-formed: one replacement per maximal ill-formed part; the byte
        // that breaks a sequence starts the next one.
        {"a\x80" "b", "a?b"},
        {"\xC3", "?"},
        {"\xC3(", "?("},
        {"\xE2\x82", "?"},
        {"\xE2\x82x", "?x"},
        {"\xE2\x82\xC2\xB0", "?\xB0"},
        {"\xC0\xAF", "??"},          // overlong '/'
        {"\xE0\x80\xAF", "???"},      // overlong, three bytes
        {"\xED\xA0\x80", "???"},      // surrogate
        {"\xF4\x90\x80\x80", "????"},  // beyond U+10FFFF
        {"\xF8\x88\x80\x80\x80", "?????"},
        {"\xFE\xFF", "??"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << testing::PrintToString(c.utf8);
    EXPECT_EQ(Utf8ToCp1252("\xFF" "a\xE4\xB8\xAD", '_'), "_a_");
}

TEST(TextCodec, Utf8ToCp1252ExactRefusesWhatItCannotWrite) {
    EXPECT_EQ(Utf8ToCp1252Exact("\xC3\x89\xC3\x91 ?\xE2\x82\xAC"), "\xC9\xD1 ?\x80");
    EXPECT_EQ(Utf8ToCp1252Exact(""), "");
    // One character without a form, or one ill-formed byte, refuses all.
    for (const char* utf8 : {"a\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "a\x80", "\xC9\xD1", "\xC3"})
        EXPECT_EQ(Utf8ToCp1252Exact(utf8), std::nullopt) << testing::PrintToString(utf8);
}

}  // namespace

// Text files a user edits or brings are read by one rule: a UTF-8 byte
// order mark is stepped over; the whole file is UTF-8 when it is
// well-formed UTF-8, otherwise Windows-1252, decided once for the file.
TEST(UserText, OneDecisionForTheWholeFile) {
    const std::string bom = "\xEF\xBB\xBF";
    const struct {
        const char* name;
        std::string bytes;
        UserTextEncoding encoding;
        std::string core;  // as the core keeps text
        std::string utf8;
    } cases[] = {
        {"ASCII", "FONT 0\r\n", UserTextEncoding::kUtf8, "FONT 0\r\n", "FONT 0\r\n"},
        {"UTF-8", "caf\xC3\xA9 \xE2\x82\xAC", UserTextEncoding::kUtf8, "caf\xE9 \x80", "caf\xC3\xA9 \xE2\x82\xAC"},
        {"UTF-8 with a mark", bom + "caf\xC3\xA9", UserTextEncoding::kUtf8, "caf\xE9", "caf\xC3\xA9"},
        {"a letter Windows-1252 lacks", "\xC5\x81\xC3\xB3" "dz", UserTextEncoding::kUtf8, "?\xF3" "dz",
         "\xC5\x81\xC3\xB3" "dz"},
        {"Windows-1252", "caf\xE9 \x80 90\xB0", UserTextEncoding::kWindows1252, "caf\xE9 \x80 90\xB0",
         "caf\xC3\xA9 \xE2\x82\xAC 90\xC2\xB0"},
        // One byte that is no UTF-8 makes the whole file Windows-1252: its
        // other bytes are not read as UTF-8 line by line.
        {"mixed", "\xC3\xA9\n\xE9", UserTextEncoding::kWindows1252, "\xC3\xA9\n\xE9", "\xC3\x83\xC2\xA9\n\xC3\xA9"},
        {"a mark, then Windows-1252", bom + "\xE9", UserTextEncoding::kWindows1252, "\xE9", "\xC3\xA9"},
        {"empty", "", UserTextEncoding::kUtf8, "", ""},
        {"a mark alone", bom, UserTextEncoding::kUtf8, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UserTextEncodingOf(c.bytes), c.encoding);
        EXPECT_EQ(UserTextAsCore(c.bytes), c.core);
        EXPECT_EQ(UserTextAsUtf8(c.bytes), c.utf8);
    }
    EXPECT_TRUE(IsWellFormedUtf8("\xF0\x9F\x98\x80"));
    EXPECT_FALSE(IsWellFormedUtf8("\xC0\xAF"));      // overlong
    EXPECT_FALSE(IsWellFormedUtf8("\xED\xA0\x80"));  // surrogate
    EXPECT_FALSE(IsWellFormedUtf8("\xE2\x82"));      // cut short
}

// The opener reads the file through that rule, whole or line by line; a
// file that is not there, or a folder, opens as nothing.
TEST(UserText, TheOpenerReadsFilesByThatRule) {
    TempFolder folder;
    const std::filesystem::path file = folder.path() / "codec.txt";
    std::ofstream(file, std::ios::binary) << "\xEF\xBB\xBF" "01 JOHOR\r\n02 K\xC3\x89" "DAH\r\n";
    std::string text;
    ASSERT_TRUE(ReadUserTextFile(file, text));
    EXPECT_EQ(text, "01 JOHOR\r\n02 K\xC9" "DAH\r\n");
    std::istringstream lines = UserTextLines(file);
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, "01 JOHOR\r");
    std::FILE* stream = OpenUserTextFile(file);
    ASSERT_NE(stream, nullptr);
    std::string read;
    for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream)) read.push_back(static_cast<char>(c));
    std::fclose(stream);
    EXPECT_EQ(read, text);

    EXPECT_FALSE(ReadUserTextFile(folder.path() / "missing.txt", text));
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(OpenUserTextFile(folder.path() / "missing.txt"), nullptr);
    EXPECT_EQ(OpenUserTextFile(folder.path()), nullptr);
    EXPECT_FALSE(std::getline(UserTextLines(folder.path() / "missing.txt"), line));
}

namespace {

// A letter Windows-1252 lacks is read as "?" and named once for the file
// read, with the line it stands on; by whole-file reads and by the opener's
// stream alike.
TEST(UserText, ALetterTheCodePageLacksIsNamedOncePerFile) {
    TempFolder folder;
    const std::filesystem::path file = folder.path() / "codes.txt";
    std::ofstream(file, std::ios::binary) << "01 JOHOR\n02 \xC5\x81" "ODZ\n03 \xC5\x81" "A\n";
    FakeMessageService messages;
    const std::vector<std::string> said = {
        file.string() + " line 2: the letter U+0141 has no Windows-1252 form and is read as \"?\" !"};

    std::string text;
    ASSERT_TRUE(ReadUserTextFile(file, text));
    EXPECT_EQ(text, "01 JOHOR\n02 ?ODZ\n03 ?A\n");
    EXPECT_EQ(messages.Texts(), said);

    messages.m_calls.clear();
    std::FILE* stream = OpenUserTextFile(file);
    ASSERT_NE(stream, nullptr);
    std::string read;
    for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream)) read.push_back(static_cast<char>(c));
    std::fclose(stream);
    EXPECT_EQ(read, text);
    EXPECT_EQ(messages.Texts(), said);

    // Every letter kept: nothing said.
    messages.m_calls.clear();
    std::ofstream(file, std::ios::binary) << "02 K\xC3\x89" "DAH\n";
    ASSERT_TRUE(ReadUserTextFile(file, text));
    EXPECT_TRUE(messages.Texts().empty());
}

}  // namespace
