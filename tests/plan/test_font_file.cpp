// The stroke-font file: its exact bytes, reading it back, every way a
// damaged file is refused without touching the loaded font, and the
// shipped font found where the program looks for it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "plan/CharDrv.h"
#include "plan/TextDrv.h"
#include "platform/Archive.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "support/TempFolder.h"
#include "support/TempPaths.h"
#include "test_font_fixture.h"

namespace {

namespace fs = std::filesystem;

// Low byte first, as the archive stores it: Word(0x8001) is the bytes 01 80.
std::string Word(uint16_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
std::string DWord(uint32_t v) { return Word(static_cast<uint16_t>(v)) + Word(static_cast<uint16_t>(v >> 16)); }
std::string Double(double v) {
    std::string bytes(8, '\0');
    std::memcpy(bytes.data(), &v, 8);  // the tests run on little-endian machines
    return bytes;
}
// The first object of a class is written with the tag 0xFFFF, the schema, the length of the name
// and the name without a terminator; later ones use a back-reference to the class instead.
std::string NewClass(const std::string& name, uint16_t schema = 1) {
    return Word(0xFFFF) + Word(schema) + Word(static_cast<uint16_t>(name.size())) + name;
}

// An archive made without bytes stores, one made from bytes loads, and the same Serialize serves
// both.
std::string Store(TextDrv& font) {
    Archive ar;
    font.Serialize(ar);
    return ar.TakeBuffer();
}

// The smallest sound font: " ", "!", "#" and "A".
void FillSoundFont(TextDrv& font) {
    // The space and the number sign carry a width and no strokes. A font lacking either of them,
    // or the exclamation mark, is not accepted from a file.
    font.AddGlyph(' ', MakeGlyph(0.5, {}));
    font.AddGlyph('!', MakeGlyph(0.25, {{{0.125, 0}, {0.125, 1}}}));
    font.AddGlyph('#', MakeGlyph(0.1, {}));
    font.AddGlyph('A', MakeGlyph(1.0, {{{0.25, 0}, {0.75, 1}}}));
}

// Sets an environment variable, or unsets it for null, for one test.
class ScopedEnv {
public:
    // Keeps only the pointer to the name, so the name must outlive the object, as the literals
    // used here do.
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        // Copied, because the text that getenv points to may change with the next setenv. An empty
        // optional means the variable was not set, which is restored by unsetting it rather than
        // by giving it an empty value.
        if (const char* old = std::getenv(name)) m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

fs::path SourceFontFile() { return fs::path(VLX_SOURCE_DIR) / "data" / TextDrv::kFontFileName; }

// Loading makes objects from the class names in the file, so the registered names and schema 1 are
// part of the file format.
TEST(FontFile, TheFontClassesAreCreatedByName) {
    for (const char* name : {"TextDrv", "CharDrv", "FontPoint"}) {
        const CRuntimeClass* cls = CRuntimeClass::FromName(name);
        ASSERT_NE(cls, nullptr) << name;
        EXPECT_EQ(cls->m_wSchema, 1) << name;
        EXPECT_EQ(cls->m_pBaseClass, RUNTIME_CLASS(CObject)) << name;
        std::unique_ptr<CObject> made(cls->CreateObject());
        ASSERT_NE(made, nullptr) << name;
        EXPECT_EQ(made->GetRuntimeClass(), cls) << name;
    }
    // A new font: empty, size 3, the rest of the text state 0.
    TextDrv font;
    EXPECT_TRUE(font.IsEmpty());
    EXPECT_EQ(font.GetSize(), 3.0);
    EXPECT_EQ(font.GetAngle(), 0.0);
    EXPECT_EQ(font.GetAlignment(), 0);
    EXPECT_EQ(font.GetStringLength(), 0);
    EXPECT_EQ(font.GetTotalAdvance(), 0.0);
    // The products stay 0 next to a size of 3 until a style is set, so the size alone does not
    // tell whether a style has been given.
    EXPECT_EQ(font.GetSizeSine(), 0.0);
    EXPECT_EQ(font.GetSizeCosine(), 0.0);
    FontPoint point;
    EXPECT_EQ(point.GetX(), 0.0);
    EXPECT_EQ(point.GetY(), 0.0);
}

TEST(FontFile, OneGlyphWithTwoPointsIsWrittenAsTheFileLayout) {
    TextDrv font;
    // MakeGlyph takes plain coordinates and negates the x of a stroke's first point, so 0.25 is
    // stored as -0.25.
    font.AddGlyph('A', MakeGlyph(1.0, {{{0.25, 0.5}, {0.75, 1}}}));
    // Classes and objects share one index: CharDrv is 1, the glyph 2, FontPoint 3 and the first
    // point 4. The second point therefore begins with 0x8003, the class bit and index 3. The last
    // double is the advance.
    const std::string expected = Word(1) + Word(0x41) + NewClass("CharDrv") + Word(2) +
                                 NewClass("FontPoint") + Double(-0.25) + Double(0.5) +
                                 std::string("\x03\x80", 2) + Double(0.75) + Double(1.0) +
                                 Double(1.0);
    EXPECT_EQ(Store(font), expected);

    TextDrv loaded;
    Archive ar(expected);
    loaded.Serialize(ar);
    EXPECT_TRUE(ar.AtEnd());
    ASSERT_EQ(loaded.GetGlyphCount(), 1u);
    const CharDrv* glyph = loaded.FindGlyph('A');
    ASSERT_NE(glyph, nullptr);
    ASSERT_EQ(glyph->GetPoints().size(), 2u);
    EXPECT_EQ(glyph->GetPoints()[0]->GetX(), -0.25);
    EXPECT_EQ(glyph->GetPoints()[0]->GetY(), 0.5);
    EXPECT_EQ(glyph->GetPoints()[1]->GetX(), 0.75);
    EXPECT_EQ(glyph->GetPoints()[1]->GetY(), 1.0);
    EXPECT_EQ(glyph->GetAdvance(), 1.0);
    // The drawn flag has no bytes in the file; a loaded glyph starts with it set.
    EXPECT_EQ(glyph->GetDrawnFlag(), 1);
}

TEST(FontFile, ALargeCountFollowsTheMarker) {
    TextDrv font;
    // The counter is wider than a code, because a uint16_t could never exceed 0xFFFF and the loop
    // would not end.
    for (uint32_t code = 0; code <= 0xFFFF; ++code)
        font.AddGlyph(static_cast<uint16_t>(code), std::make_unique<CharDrv>());
    const std::string bytes = Store(font);
    // 65536 glyphs do not fit a 16-bit count, so the first word holds the marker 0xFFFF and the
    // real count follows in 32 bits.
    EXPECT_EQ(bytes.substr(0, 6), Word(0xFFFF) + DWord(0x10000));

    TextDrv loaded;
    Archive ar(bytes);
    loaded.Serialize(ar);
    EXPECT_EQ(loaded.GetGlyphCount(), 0x10000u);
    EXPECT_NE(loaded.FindGlyph(0xFFFF), nullptr);
}

// A workspace whose install folder is a fresh temporary folder.
class FontFileTest : public ::testing::Test {
protected:
    // The workspace is published by pointer and withdrawn in the destructor's body, before the
    // members go. The paths are declared first, so they are in place before the workspace and
    // outlast it.
    FontFileTest() { SetWorkspace(&m_workspace); }
    ~FontFileTest() override { SetWorkspace(nullptr); }

    void WriteFontFile(const std::string& bytes, const char* name = TextDrv::kFontFileName) {
        ASSERT_TRUE(ReplaceFileContents(ThePaths().InstallDir() / name, bytes));
    }

    ScopedTempPaths m_paths{{.makeDataDir = false}};
    Workspace m_workspace;
};

TEST_F(FontFileTest, ReadsTheFileFromTheInstallFolderInAnyCase) {
    TextDrv sound;
    FillSoundFont(sound);
    // The name is written in mixed case so that the lookup has to ignore case even where the file
    // system does not.
    WriteFontFile(Store(sound), "QMFont.VLX");

    TextDrv& font = m_workspace.GetTextDrv();
    EXPECT_TRUE(font.IsEmpty());
    EXPECT_EQ(font.LoadFontFile(), 1);
    EXPECT_EQ(font.GetGlyphCount(), 4u);
    ASSERT_NE(font.FindGlyph('A'), nullptr);
    EXPECT_EQ(font.FindGlyph('A')->GetAdvance(), 1.0);
    // Read back, the font stores the same bytes.
    EXPECT_EQ(Store(font), Store(sound));
}

TEST_F(FontFileTest, AMissingFileChangesNothing) {
    TextDrv& font = m_workspace.GetTextDrv();
    EXPECT_EQ(font.LoadFontFile(), 0);
    EXPECT_TRUE(font.IsEmpty());

    FillTestFont(font);
    const size_t glyphs = font.GetGlyphCount();
    EXPECT_EQ(font.ReadFontFile(), 0);
    EXPECT_EQ(font.GetGlyphCount(), glyphs);

    // A folder by the name is no font file either.
    fs::create_directories(ThePaths().InstallDir() / TextDrv::kFontFileName);
    EXPECT_EQ(font.ReadFontFile(), 0);
    EXPECT_EQ(font.GetGlyphCount(), glyphs);
}

// A code given twice is damage: the file is refused as a bad index before
// the earlier glyph, which the archive still indexes, is freed. A later
// back-reference to that glyph must then reach nothing freed.
TEST_F(FontFileTest, ARepeatedCodeIsRefusedAsABadIndex) {
    TextDrv sound;
    FillSoundFont(sound);
    // Codes are stored in ascending order and A is the highest here, so bytes added at the end
    // form a further entry after A.
    std::string later = Store(sound);
    // Five entries: the fifth names "A" again with a glyph of its own.
    later.replace(0, 2, Word(5));
    // The class back-reference 0x8001 announces a new glyph of the class at index 1, here with no
    // points and an advance of 2.
    later += Word('A') + Word(0x8001) + Word(0) + Double(2.0);
    // The CharDrv description is index 1 and the first glyph index 2; the
    // third entry refers back to that first glyph.
    const std::string backReference = Word(3) + Word('A') + NewClass("CharDrv") + Word(0) +
                                      Double(1.0) + Word('A') + Word(0x8001) + Word(0) +
                                      Double(2.0) + Word('B') + Word(2);

    TextDrv& font = m_workspace.GetTextDrv();
    FillTestFont(font);
    const std::string before = Store(font);
    for (const std::string& bytes : {later, backReference}) {
        SCOPED_TRACE(bytes.size());
        TextDrv fresh;
        Archive ar(bytes);
        try {
            // Serialize reports damage by throwing, while ReadFontFile turns it into the answer 0.
            // Both ways are tried on the same bytes.
            fresh.Serialize(ar);
            ADD_FAILURE() << "read without an error";
        } catch (const ArchiveError& error) {
            EXPECT_EQ(error.GetKind(), ArchiveError::Kind::BadIndex);
        }

        WriteFontFile(bytes);
        EXPECT_EQ(font.ReadFontFile(), 0);
        // Compared as a plain truth value, so that a failure does not print whole fonts of binary
        // bytes.
        EXPECT_TRUE(Store(font) == before);
    }
}

// Each damaged file answers 0 and leaves the font that was loaded before
// exactly as it was; the sanitizer build checks that nothing leaks.
TEST_F(FontFileTest, DamagedFilesAreRefused) {
    TextDrv sound;
    FillSoundFont(sound);
    const std::string good = Store(sound);

    struct Case {
        std::string what;
        std::string bytes;
    };
    std::vector<Case> cases;
    // Every shorter prefix of the file is a case, from no bytes at all to one byte missing.
    for (size_t length = 0; length < good.size(); ++length)
        cases.push_back({"cut after " + std::to_string(length) + " bytes", good.substr(0, length)});

    // Replaces the first match only, which is where the class is described; later glyphs and
    // points refer back to it.
    auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string bytes = good;
        const size_t at = bytes.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        bytes.replace(at, from.size(), to);
        return bytes;
    };
    // The new name has the same length, so nothing after it shifts and only the name is wrong.
    cases.push_back({"unknown class name", replaced(NewClass("CharDrv"), NewClass("CharDrx"))});
    cases.push_back({"glyph schema 2", replaced(NewClass("CharDrv"), NewClass("CharDrv", 2))});
    cases.push_back({"point schema 2", replaced(NewClass("FontPoint"), NewClass("FontPoint", 2))});
    cases.push_back({"a point where a glyph belongs",
                     Word(1) + Word(' ') + NewClass("FontPoint") + Double(0) + Double(0)});
    cases.push_back({"a glyph where a point belongs",
                     Word(1) + Word('!') + NewClass("CharDrv") + Word(1) + Word(0x8001) +
                         Word(0) + Double(0.5) + Double(0.5)});
    cases.push_back({"a null glyph", Word(1) + Word(' ') + Word(0)});
    // Padded, so that the counts pass and the reference itself is judged.
    const std::string padding(32, '\0');
    cases.push_back({"a null point", Word(1) + Word('!') + NewClass("CharDrv") + Word(1) + Word(0) +
                                         Double(0.5) + padding});
    {
        // The font takes each glyph as a unique_ptr, so one glyph under two codes would have two
        // owners.
        std::string shared = good;
        shared.replace(0, 2, Word(5));
        shared += Word('B') + Word(2);  // the glyph of " " again
        cases.push_back({"a glyph shared by two codes", shared});
    }
    // Word(4) is the first point again: CharDrv is 1, the glyph 2, FontPoint 3, the point 4.
    cases.push_back({"a point shared within a glyph",
                     Word(1) + Word('!') + NewClass("CharDrv") + Word(2) + NewClass("FontPoint") +
                         Double(-0.125) + Double(0) + Word(4) + Double(0.25)});
    // The second glyph is new, index 5, but its only point refers back to point 4 of the first
    // glyph.
    cases.push_back({"a point shared by two glyphs",
                     Word(2) + Word('!') + NewClass("CharDrv") + Word(1) + NewClass("FontPoint") +
                         Double(-0.125) + Double(0) + Double(0.25) + Word('"') + Word(0x8001) +
                         Word(1) + Word(4) + Double(0.25) + padding});
    // The count claims far more glyphs than the bytes that follow could hold, so it must end in a
    // refusal and not in an attempt to make room for them.
    cases.push_back({"a huge glyph count", Word(0xFFFF) + DWord(0x7FFFFFFF) + good.substr(2)});
    cases.push_back({"a huge point count", Word(1) + Word('!') + NewClass("CharDrv") +
                                               Word(0xFFFF) + DWord(0x10000000) +
                                               std::string(64, '\0')});
    cases.push_back({"a glyph count beyond the glyphs", Word(5) + good.substr(2)});
    {
        TextDrv leading;
        FillSoundFont(leading);
        auto glyph = std::make_unique<CharDrv>();
        glyph->AddPoint(0.5, 0.0);  // continues a stroke never started
        glyph->AddPoint(-0.25, 1.0);
        glyph->SetAdvance(1.0);
        leading.AddGlyph('B', std::move(glyph));
        cases.push_back({"a glyph opening with a continuation", Store(leading)});
    }
    for (uint16_t missing : {uint16_t{' '}, uint16_t{'!'}, uint16_t{'#'}}) {
        TextDrv lacking;
        FillSoundFont(lacking);
        TextDrv copy;
        for (const auto& [code, glyph] : lacking.GetGlyphs())
            if (code != missing) copy.AddGlyph(code, MakeGlyph(glyph->GetAdvance(), {}));
        cases.push_back({std::string("a font without \"") + char(missing) + "\"", Store(copy)});
    }
    {
        TextDrv infinite;
        FillSoundFont(infinite);
        // These bytes read without trouble; only a check of the values themselves can turn the
        // file down.
        infinite.AddGlyph('B', MakeGlyph(std::numeric_limits<double>::infinity(), {}));
        cases.push_back({"an infinite advance", Store(infinite)});
        TextDrv nan;
        FillSoundFont(nan);
        nan.AddGlyph('B', MakeGlyph(1.0, {{{0, 0}, {std::nan(""), 1}}}));
        cases.push_back({"a point that is no number", Store(nan)});
    }

    TextDrv& font = m_workspace.GetTextDrv();
    FillTestFont(font);
    const std::string before = Store(font);
    // Kept to compare addresses: the very same glyph object must survive, which a font emptied and
    // filled again with equal glyphs would not ensure.
    const CharDrv* a = font.FindGlyph('A');
    for (const Case& c : cases) {
        WriteFontFile(c.bytes);
        EXPECT_EQ(font.ReadFontFile(), 0) << c.what;
        EXPECT_EQ(font.FindGlyph('A'), a) << c.what;
        EXPECT_TRUE(Store(font) == before) << c.what;
    }

    // An empty font stays empty.
    TextDrv empty;
    // The last case is the font with a point that is no number, so the damage sits in the final
    // glyph, after four that are in order.
    WriteFontFile(cases.back().bytes);
    EXPECT_EQ(empty.LoadFontFile(), 0);
    EXPECT_TRUE(empty.IsEmpty());
}

// ---- The shipped font -------------------------------------------------------

TEST(ShippedFont, LoadsFromTheBuildTreeThroughTheHomeVariableAndNotFromAnEmptyFolder) {
    const Paths saved = ThePaths();
    TempFolder temp;
    {
        // A build tree: nothing installed beside the program.
        ScopedEnv home("VLXWIN32_HOME", nullptr);
        SetPaths(Paths::FromEnvironment(temp.path() / "bin", SourceFontFile().parent_path()));
        TextDrv font;
        EXPECT_EQ(font.LoadFontFile(), 1);
        EXPECT_FALSE(font.IsEmpty());
    }
    {
        const fs::path home = temp.path() / "home";
        fs::create_directories(home);
        ASSERT_TRUE(CopyFile(SourceFontFile(), home / "QMFONT.VLX", false));
        ScopedEnv env("VLXWIN32_HOME", home.c_str());
        SetPaths(Paths::FromEnvironment(temp.path() / "bin", SourceFontFile().parent_path()));
        TextDrv font;
        EXPECT_EQ(font.LoadFontFile(), 1);
        EXPECT_FALSE(font.IsEmpty());
    }
    {
        const fs::path empty = temp.path() / "empty";
        fs::create_directories(empty);
        ScopedEnv env("VLXWIN32_HOME", empty.c_str());
        SetPaths(Paths::FromEnvironment(temp.path() / "bin", SourceFontFile().parent_path()));
        TextDrv font;
        // The variable wins even though the data folder passed along does hold the font: there is
        // no falling back.
        EXPECT_EQ(font.LoadFontFile(), 0);
        EXPECT_TRUE(font.IsEmpty());
    }
    SetPaths(saved);
}

// Run by the install test with the prefix it installed into.
TEST(ShippedFont, LoadsFromAnInstallPrefix) {
    const char* prefix = std::getenv("VLX_TEST_INSTALL_PREFIX");
    if (!prefix) GTEST_SKIP() << "run by the qmfont_from_install_prefix test";
    const Paths saved = ThePaths();
    // The empty second argument leaves no build-tree folder to turn to, so the font must come from
    // the prefix.
    SetPaths(Paths::FromEnvironment(fs::path(prefix) / "bin", {}));
    EXPECT_EQ(ThePaths().InstallDir(), fs::path(prefix) / "share" / "vlxwin32");
    TextDrv font;
    EXPECT_EQ(font.LoadFontFile(), 1);
    // 95 printable ASCII characters and the two composed glyphs.
    EXPECT_EQ(font.GetGlyphCount(), 97u);
    EXPECT_TRUE(FileExists(fs::path(prefix) / "share" / "vlxwin32" / "qmfont-notice.txt"));
    SetPaths(saved);
}

class ShippedFontGlyphs : public ::testing::Test {
protected:
    // Loaded once for the whole suite and shared by its tests. Setting a size or measuring changes
    // this one font, so a test must set the text state it depends on.
    static void SetUpTestSuite() {
        std::string bytes;
        ASSERT_TRUE(ReadFile(SourceFontFile(), bytes));
        s_bytes = new std::string(bytes);
        s_font = new TextDrv;
        Archive ar(*s_bytes);
        s_font->Serialize(ar);
        ASSERT_TRUE(ar.AtEnd());
    }
    static void TearDownTestSuite() {
        delete s_font;
        delete s_bytes;
        s_font = nullptr;
        s_bytes = nullptr;
    }

    struct Box {
        // Turned inside out, so that the first point sets all four bounds; a glyph without points
        // keeps these values.
        double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    };
    static Box BoxOf(const CharDrv& glyph) {
        Box box;
        for (const auto& point : glyph.GetPoints()) {
            // The sign only marks the start of a stroke, so it is taken off before comparing.
            const double x = std::fabs(point->GetX());
            box.minX = std::min(box.minX, x);
            box.maxX = std::max(box.maxX, x);
            box.minY = std::min(box.minY, point->GetY());
            box.maxY = std::max(box.maxY, point->GetY());
        }
        return box;
    }

    static std::string* s_bytes;
    static TextDrv* s_font;
};
std::string* ShippedFontGlyphs::s_bytes = nullptr;
TextDrv* ShippedFontGlyphs::s_font = nullptr;

TEST_F(ShippedFontGlyphs, HoldsPrintableAsciiAndTheTwoComposedGlyphs) {
    std::set<uint16_t> expected{128, 130};
    for (uint16_t code = 0x20; code <= 0x7E; ++code) expected.insert(code);
    std::set<uint16_t> codes;
    for (const auto& [code, glyph] : s_font->GetGlyphs()) codes.insert(code);
    EXPECT_EQ(codes, expected);
    EXPECT_TRUE(s_font->IsSound());
    // Written in ascending code order: storing it again gives its bytes.
    EXPECT_EQ(Store(*s_font), *s_bytes);
}

TEST_F(ShippedFontGlyphs, KeepsTheGlyphRules) {
    for (const auto& [code, glyph] : s_font->GetGlyphs()) {
        // This takes in the glyphs without points, the space and the number sign, for which the
        // answer must be yes as well.
        EXPECT_TRUE(glyph->BeginsWithStrokeStart()) << code;
        // Every point lies within the glyph's advance, from its left bound.
        for (const auto& point : glyph->GetPoints()) {
            EXPECT_LE(std::fabs(point->GetX()), glyph->GetAdvance()) << code;
            EXPECT_GE(point->GetY(), -0.5) << code;
            EXPECT_LE(point->GetY(), 1.5) << code;
        }
    }
    // The space and "#" are drawn as gaps; "#" is exactly 0.1 wide.
    EXPECT_TRUE(s_font->FindGlyph(' ')->GetPoints().empty());
    EXPECT_TRUE(s_font->FindGlyph('#')->GetPoints().empty());
    EXPECT_EQ(s_font->FindGlyph('#')->GetAdvance(), 0.1);

    // Capitals stand on the baseline and are one unit high.
    for (char c : std::string("EHIT")) {
        const Box box = BoxOf(*s_font->FindGlyph(c));
        EXPECT_EQ(box.minY, 0.0) << c;
        EXPECT_EQ(box.maxY, 1.0) << c;
    }
    // Descenders go below it.
    EXPECT_LT(BoxOf(*s_font->FindGlyph('g')).minY, 0.0);

    // The degree sign and the superscript two are raised and smaller.
    const Box two = BoxOf(*s_font->FindGlyph('2'));
    const Box squared = BoxOf(*s_font->FindGlyph(128));
    EXPECT_GE(squared.minY, 0.35);
    EXPECT_LE(squared.maxY - squared.minY, 0.65 * (two.maxY - two.minY));
    EXPECT_LT(s_font->FindGlyph(128)->GetAdvance(), s_font->FindGlyph('2')->GetAdvance());
    const Box degree = BoxOf(*s_font->FindGlyph(130));
    EXPECT_GE(degree.minY, 0.5);
    EXPECT_LE(degree.maxY - degree.minY, 0.5);
    // Needed beside the two checks above: a glyph without points would pass both, its box having
    // minY 1e9 and a negative height.
    EXPECT_FALSE(s_font->FindGlyph(130)->GetPoints().empty());
}

// A fitted bearing is drawn with the count as blanks between its degrees,
// minutes and seconds: the spaced text must stay between the line's ends,
// one size clear of each, however long the line.
TEST_F(ShippedFontGlyphs, AFittedBearingStaysBetweenTheEndsOfItsLine) {
    const std::string deg = "284\xB0", min = "05'", sec = "15\"";
    const double size = 3.0;
    const double blank = s_font->FindGlyph(' ')->GetAdvance() * size;
    for (double length : {40.0, 254.94, 1000.0}) {
        SCOPED_TRACE(length);
        s_font->SetSizeAndAngle(size, 0.0, 24);
        // 0.6 and 0.8 of the length make a slanted line of just that length, since 0.36 + 0.64 =
        // 1. The count is for each of the two gaps.
        const int16_t count = s_font->FitSpacing(0.0, 0.0, length * 0.6, length * 0.8, deg + min + sec);
        ASSERT_GT(count, 0);
        const std::string gap(static_cast<size_t>(count), ' ');
        double advance = 0.0;
        s_font->MeasureString(deg + gap + min + gap + sec, advance);
        EXPECT_LE(advance * size, length - 2.0 * size + 1e-9);
        // Rounding down costs less than one blank in each of the two gaps, which bounds how far
        // the text may fall short. At length 40 the room is 40 - 2 * 3 = 34.
        EXPECT_GT(advance * size, length - 2.0 * size - 2.0 * blank);
    }
}

}  // namespace
