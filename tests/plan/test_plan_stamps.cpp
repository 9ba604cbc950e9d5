// The surveyor's stamp: its place, wrap width and height by plan type and
// scale, the eight wordings with the approving surveyor's name, the user's
// own stamp text from file, and the stamp a plan files and draws.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "model/JobInfo.h"
#include "model/Text.h"
#include "plan/GraphicText.h"
#include "plan/PlanTypes.h"
#include "plan_kind_fixture.h"
#include "support/TempPaths.h"

namespace {

// Builds stamps both directly on a GraphicText and through a plan, and checks their place, their
// wording and the messages raised. BuildStamp takes the stamp kind, plan type, scale and the
// paper's top-left corner. It picks the offsets by type and CP format and the words by kind, with
// the approving name from the job in m_ws. Kind 5 reads its words from a file instead, so m_paths
// supplies separate install and user directories. The constructor sets up a job with a name, which
// single tests replace or remove.
class PlanStampTest : public PlanKindTest {
protected:
    PlanStampTest() {
        auto job = std::make_unique<JobInfo>();
        job->SetApprovedBy("AHMAD BIN ALI");
        m_ws.SetJobInfo(std::move(job));
    }
    static std::string TextOf(const GraphicText& text) {
        std::string s;
        text.GetText(s);
        return s;
    }
    // Binary mode keeps the line ends and the high byte exactly as given, which the file test
    // depends on. The stream is a temporary, so the file is closed and complete when the statement
    // ends.
    static void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Kind 5 on a Format A plan.
    std::string FileStamp() {
        GraphicText stamp;
        EXPECT_EQ(stamp.BuildStamp(5, 0, 1000, 0, 0), 1);
        return TextOf(stamp);
    }

    ScopedTempPaths m_paths;
};

// Offsets and wrap are paper millimetres times scale / 1000: type 0 in the newer format at 1:2500
// gives 17 * 2.5 = 42.5 right, 230 * 2.5 = 575 down and a wrap of 250. The wrap drops its
// fraction, so 80 * 0.333 = 26.64 becomes 26, whereas the plan number's wrap is rounded.
TEST_F(PlanStampTest, PlaceWrapAndHeightByTypeFormatAndScale) {
    struct Case {
        int8_t type;
        int16_t scale;
        int16_t cp;
        double right, down;  // world metres from the paper's top-left corner
        int16_t wrap;
    };
    const Case cases[] = {
        {0, 1000, 0, 20, 230, 100},   {0, 2500, 1, 42.5, 575, 250}, {0, 1000, -1, 17, 230, 100},
        {1, 1000, 1, 300, 340, 100},  {2, 500, 0, 60, 150, 50},     {4, 1000, 1, 15, 130, 70},
        {5, 2000, 1, 420, 440, 140},  {6, 333, 1, 36.63, 69.93, 26}, {6, 1000, 0, 110, 210, 80},
        // A scale past 32767 stays a scale, as the plan holds it.
        {0, static_cast<int16_t>(40000), 1, 680, 9200, 4000},
    };
    // The stamp takes the font current in the view, so a distinctive value is set here and looked
    // for below.
    m_view->m_currentFont = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.type} << " 1:" << c.scale << " cp " << c.cp);
        m_ws.SetCP(c.cp);
        GraphicText stamp;
        ASSERT_EQ(stamp.BuildStamp(3, c.type, c.scale, 5000, 8000), 1);
        double x, y;
        stamp.GetPosition(x, y);
        EXPECT_NEAR(x, 5000 + c.right, 1e-9);
        // World y grows upwards, so the way down from the top edge of the paper is subtracted.
        EXPECT_NEAR(y, 8000 - c.down, 1e-9);
        EXPECT_EQ(stamp.GetWrapWidth(), c.wrap);
        // The height is in paper millimetres and stays at 2 for each scale, unlike the wrap width.
        EXPECT_EQ(stamp.GetHeight(), 2.0f);
        EXPECT_EQ(stamp.GetRole(), kTextSheetFurniture);
        EXPECT_EQ(stamp.GetAlignment(), kAlignTopLeft);
        EXPECT_EQ(stamp.GetFont(), 3);
        ASSERT_NE(stamp.GetAttribute(), nullptr);
        EXPECT_EQ(stamp.GetAttribute()->GetType(), kAttributeText);
    }
    EXPECT_TRUE(m_messages.m_calls.empty());
}

// A result of 0 promises that the text is untouched: no attribute, the ordinary role and the old
// position. A caller can therefore try a stamp without first checking the type.
TEST_F(PlanStampTest, TypesWithoutAStampLeaveTheTextAlone) {
    for (int8_t type : {int8_t{3}, int8_t{7}, int8_t{27}, int8_t{46}, int8_t{-1}}) {
        SCOPED_TRACE(int{type});
        GraphicText stamp;
        stamp.SetPosition(1, 2);
        EXPECT_EQ(stamp.BuildStamp(1, type, 1000, 500, 500), 0);
        EXPECT_EQ(stamp.GetAttribute(), nullptr);
        EXPECT_EQ(stamp.GetRole(), kTextOrdinary);
        double x, y;
        stamp.GetPosition(x, y);
        EXPECT_EQ(x, 1);
        EXPECT_EQ(y, 2);
    }
}

TEST_F(PlanStampTest, WordingsByKind) {
    const std::string name = "AHMAD BIN ALI";
    const std::string kind3 =
        "Saya, " + name +
        " seorang Juruukur Tanah Berlesen di bawah Akta 458 - Akta Juruukur Berlesen 1958 ( "
        "Disemak 1991 ) memperakui bahawa kerja ukur darimana pelan ini telah disediakan, telah "
        "dijalankan dan ditanda di atas tanah oleh saya atau di bawah arahan dan penyeliaan "
        "saya sendiri secara langsung di tempat kerjaluar semata-mata mengikut "
        "peraturan-peraturan Juruukur Tanah Berlesen dan bahawa pelan ini adalah merupakan "
        "dengan betulnya kerja ukur yang telah siap pada _____________ haribulan "
        "_________________________ tahun ___________________.";
    std::string kind4 = kind3;
    const std::string fifth = "saya sendiri secara langsung";
    // Kind 4 differs from kind 3 in one word. The longer phrase finds the right "saya" among
    // several, and the 4 is the length of that word, so the rest of the phrase stays.
    kind4.replace(kind4.find(fifth), 4, "______________________");
    struct Case {
        uint8_t kind;
        std::string text;  // whole, or the start and end below
        std::string starts;
        std::string ends;
    };
    // A case gives either the whole text or just its start and end, and an empty text field
    // selects the second way. Kind 5 is absent because its words come from a file.
    const Case cases[] = {
        {1,
         "Saya, " + name +
             " seorang Juruukur Tanah Berlesen di bawah Akta 458 - Akta Juruukur Berlesen 1958 "
             "( Disemak 1991 ), memperakui bahawa pelan ini telah disusun oleh saya dengan "
             "sepenuhnya daripada PA. Siap pada _____________ haribulan "
             "________________________ tahun ___________________.",
         "", ""},
        {2, "", "Saya, " + name + " seorang Juruukur Tanah Berlesen di bawah Akta 458",
         "Pelan Aku. Bahagian kerja saya telah dijalankan dan ditanda di atas tanah oleh saya "
         "atau di bawah arahan dan penyeliaan saya sendiri secara langsung di tempat kerjaluar "
         "semata-mata mengikut peraturan-peraturan Juruukur Tanah Berlesen dan bahawa pelan ini "
         "adalah merupakan dengan betulnya kerja ukur yang telah siap pada _____________ "
         "haribulan _________________________ tahun __________________."},
        {3, kind3, "", ""},
        {4, kind4, "", ""},
        {6, "", "Saya, " + name + " seorang Juruukur Tanah yang dilesen di bawah Akta Jurukur",
         "disempurnakan pada _____________ haribulan __________ 20________ dan sebahagian lagi "
         "telah disusun dari Pelan Akui."},
        {7, "",
         "Saya, " + name +
             " seorang Juruukur Tanah yang dilesen di bawah Akta Jurukur Tanah Berlesen 1958 "
             "(Akta 458), memperakui bahawa pengukuran darimana pelan ini",
         "disempurnakan pada _____________ haribulan __________ 20________."},
        {8,
         "Saya,seorang Juruukur tanah Berlesen di bawah Akta Juruukur Tanah Berlesen 1958, "
         "memperakui bahawa pelan ini telah disusun oleh saya dengan sepenuhnya daripada "
         "PA.............. ",
         "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.kind});
        GraphicText stamp;
        ASSERT_EQ(stamp.BuildStamp(c.kind, 0, 1000, 0, 0), 1);
        const std::string text = TextOf(stamp);
        if (!c.text.empty()) {
            EXPECT_EQ(text, c.text);
        } else {
            EXPECT_EQ(text.substr(0, c.starts.size()), c.starts);
            // Has to stop the test when the text is too short, because the unsigned subtraction
            // below would wrap around and substr would throw.
            ASSERT_GE(text.size(), c.ends.size());
            EXPECT_EQ(text.substr(text.size() - c.ends.size()), c.ends);
        }
        // Kind 8 is the one wording here without a name, so the name must be missing there and
        // present in the others.
        EXPECT_EQ(text.find(name) != std::string::npos, c.kind != 8);
    }
    EXPECT_TRUE(m_messages.m_calls.empty());
}

// The percent signs in the name must come out unchanged. If the name were used as part of a format
// string, %s and %d would ask for arguments that do not exist.
TEST_F(PlanStampTest, NameIsTakenAsTextNotAsAFormat) {
    m_ws.GetJobInfo()->SetApprovedBy("A %s %d B");
    GraphicText stamp;
    ASSERT_EQ(stamp.BuildStamp(7, 0, 1000, 0, 0), 1);
    EXPECT_EQ(TextOf(stamp).substr(0, 16), "Saya, A %s %d B ");
}

// An unknown kind does not stop the stamp: the result is still 1 and the text gets its place and
// wrap width, just without words. A caller learns of the problem from the message, not from the
// return value.
TEST_F(PlanStampTest, UnknownKindWarnsAndStillPlacesAnEmptyStamp) {
    for (uint8_t kind : {uint8_t{0}, uint8_t{9}, uint8_t{255}}) {
        SCOPED_TRACE(int{kind});
        // Cleared for each kind so that exactly one warning can be counted per call.
        m_messages.m_calls.clear();
        GraphicText stamp;
        EXPECT_EQ(stamp.BuildStamp(kind, 0, 1000, 0, 0), 1);
        ASSERT_EQ(m_messages.m_calls.size(), 1u);
        EXPECT_EQ(m_messages.m_calls[0].text, "No stamp Speficied !");
        EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
        EXPECT_EQ(m_messages.m_calls[0].buttons, MsgButtons::Ok);
        ASSERT_NE(stamp.GetAttribute(), nullptr);
        std::string text = "x";
        stamp.GetAttribute()->GetText(text);
        EXPECT_EQ(text, "");
        EXPECT_EQ(stamp.GetWrapWidth(), 100);
    }
}

// The order of search is the user's directory, then the install directory, then the built-in
// words. The steps build on each other, as the install file written first stays in place to the
// end.
TEST_F(PlanStampTest, OwnStampTextComesFromTheStampFile) {
    const auto install = m_paths.Settings().installDir / "lsstamp.txt";
    const auto user = m_paths.Settings().configDir / "lsstamp.txt";
    // Neither file: the system's own words.
    EXPECT_EQ(FileStamp(), "No Stamp specified !");
    // Three lines, the last without a line end, read in file order.
    WriteFile(install, "Saya, JURUUKUR \xC9LITE\nbaris dua\r\nbaris tiga");
    EXPECT_EQ(FileStamp(), "Saya, JURUUKUR \xC9LITE\nbaris dua\nbaris tiga");
    // The user's own copy wins, whatever the case of its name.
    WriteFile(m_paths.Settings().configDir / "LSSTAMP.TXT", "MINE\n");
    EXPECT_EQ(FileStamp(), "MINE\n");
    // Removed so that the next step leaves a single user file, even where file names differing in
    // case are two files.
    std::filesystem::remove(m_paths.Settings().configDir / "LSSTAMP.TXT");
    WriteFile(user, "");
    // An empty user file still counts as found: the result is empty and does not fall back to the
    // install file, so a user can switch the words off this way.
    EXPECT_EQ(FileStamp(), "");
    // A line longer than one read comes whole, in pieces.
    WriteFile(user, std::string(2500, 'x') + "\n");
    EXPECT_EQ(FileStamp(), std::string(2500, 'x') + "\n");
    EXPECT_TRUE(m_messages.m_calls.empty());
}

// Without a job the name is simply empty, which leaves two blanks between the comma and the next
// word. Stamps can thus be built before a job is open.
TEST_F(PlanStampTest, NamedKindsWithoutAJobHaveNoName) {
    m_ws.SetJobInfo(nullptr);
    GraphicText stamp;
    ASSERT_EQ(stamp.BuildStamp(1, 0, 1000, 0, 0), 1);
    EXPECT_EQ(TextOf(stamp).substr(0, 16), "Saya,  seorang J");
}

TEST_F(PlanStampTest, PlanFilesAndDrawsItsStamp) {
    m_ws.SetCP(1);
    Sheet(kPlanFormatA, 1000, 0, 0, 450, 393);
    m_plan.SetStampKind(3);
    double x = -1, y = -1;
    m_device->m_calls.clear();
    // PlaceStamp does three things in one call: it returns the position, files the text in the
    // plan's cells and draws it once. The position is -129 + 17 = -112 and 406.5 - 230 = 176.5.
    m_plan.PlaceStamp(x, y);
    EXPECT_DOUBLE_EQ(x, -129 + 17);
    EXPECT_DOUBLE_EQ(y, 406.5 - 230);
    std::vector<GraphicText*> texts;
    // A text can be filed in more than one cell, so pointers already seen are skipped; otherwise
    // the count of one would depend on where the cell borders fall.
    for (const auto& [key, cell] : m_plan.GetCells())
        for (GraphicText* t : cell->Texts().Items())
            if (std::find(texts.begin(), texts.end(), t) == texts.end()) texts.push_back(t);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->GetRole(), kTextSheetFurniture);
    EXPECT_EQ(TextOf(*texts[0]).substr(0, 19), "Saya, AHMAD BIN ALI");
    EXPECT_EQ(m_device->CountOf(RecordedDeviceCall::Kind::DrawTextWrapped), 1u);

    // A sheet without a stamp: nothing, and the position as it was.
    PreCompPlan st("ST");
    st.SetPlanType(kPlanFormatAO);
    st.SetSheetRect(MapRegion(0, 0, 894, 781));
    // Values that no stamp would give here, so an overwritten position shows up even if it were
    // set to zero.
    x = y = -1;
    m_device->m_calls.clear();
    st.PlaceStamp(x, y);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    EXPECT_TRUE(st.GetCells().empty());
    EXPECT_EQ(m_device->CountOf(RecordedDeviceCall::Kind::DrawTextWrapped), 0u);
}

}  // namespace
