// Title blocks: each text's wording, place from the paper corner, height and
// wrap width, the job fields that fall back to bare labels, the texts filed
// as sheet furniture, and long place names that wrap without any two rows
// sharing ink.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/CalVol.h"
#include "model/JobInfo.h"
#include "plan/GraphicText.h"
#include "plan/PlanTypes.h"
#include "plan/TextDrv.h"
#include "plan_kind_fixture.h"
#include "support/ShippedStrokeFont.h"

namespace {

constexpr int16_t kStatePerakForTest = 8;

// One expected text: paper millimetres from the corner the block uses.
struct TitleRow {
    std::string text;
    double a, b;
    float height;
    double wrapMm;
};

class TitleBlockTest : public PlanKindTest {
protected:
    TitleBlockTest() {
        auto job = std::make_unique<JobInfo>();
        m_job = job.get();
        m_ws.SetJobInfo(std::move(job));
    }
    // A job with every field the blocks print.
    void FullJob() {
        m_job->SetStateName("SELANGOR");
        m_job->SetStateCode(10);
        m_job->SetDistrict("PETALING");
        m_job->SetMukim("DAMANSARA");
        m_job->SetAreaType(1);
        m_job->SetSection("12");
        m_job->SetSurveyFileRef("PUK/1/2");
        m_job->SetLandOfficeFileRef("PTG/9");
        m_job->SetStandardSheet("93A");
        m_job->SetSheetType(1);
        m_job->SetSurveyClass(2);
        m_job->SetSurveyedBy("ALI");
        m_job->SetComputedBy("SITI");
        m_job->SetCheckedBy("ABU");
        m_job->SetApprovedBy("AHMAD");
        m_job->SetCompletionDate(SurveyDate(5, 6, 2024));
        CalVol& volume = m_job->GetCalVol(0);
        volume.SetVolume(12);
        volume.SetStartPage(3);
        volume.SetEndPage(7);
    }
    // A new plan of the type at the scale, shown in the view.
    PreCompPlan& NewSheet(uint8_t type, uint16_t scale, double x2, double y2) {
        m_plans.push_back(std::make_unique<PreCompPlan>("CP1"));
        m_current = m_plans.back().get();
        m_view->ShowDrawing(m_current);
        m_current->SetPlanType(type);
        m_current->SetScale(scale);
        m_current->SetSheetRect(MapRegion(0, 0, x2, y2));
        return *m_current;
    }
    // Every text of the plan once, by its string.
    std::map<std::string, GraphicText*> Texts() const {
        std::map<std::string, GraphicText*> out;
        std::set<GraphicText*> seen;
        for (const auto& [key, cell] : m_current->GetCells())
            for (GraphicText* text : cell->Texts().Items()) {
                if (!seen.insert(text).second) continue;
                std::string s;
                text->GetText(s);
                out.emplace(s, text);
            }
        return out;
    }
    size_t TextCount() const {
        std::set<GraphicText*> seen;
        for (const auto& [key, cell] : m_current->GetCells())
            for (GraphicText* text : cell->Texts().Items()) seen.insert(text);
        return seen.size();
    }
    // Checks the rows against the filed texts; `fromTop` measures b down
    // from the paper's top edge, else up from its bottom edge.
    void ExpectRows(const std::vector<TitleRow>& rows, bool fromTop) {
        double x1, y1, x2, y2;
        m_current->GetExtent(x1, y1, x2, y2);
        const double s = m_current->GetScale() / 1000.0;
        const auto texts = Texts();
        for (const TitleRow& row : rows) {
            SCOPED_TRACE(row.text);
            const auto found = texts.find(row.text);
            ASSERT_NE(found, texts.end());
            const GraphicText& text = *found->second;
            double x, y;
            text.GetPosition(x, y);
            EXPECT_NEAR(x, x1 + row.a * s, 1e-6);
            EXPECT_NEAR(y, fromTop ? y2 - row.b * s : y1 + row.b * s, 1e-6);
            EXPECT_EQ(text.GetHeight(), row.height);
            EXPECT_EQ(text.GetWrapWidth(), static_cast<int16_t>(std::lround(row.wrapMm * s)));
            EXPECT_EQ(text.GetRole(), kTextSheetFurniture);
        }
    }
    bool Has(const std::string& text) const { return Texts().count(text) == 1; }

    // The ink of each title text as the screen draws it in the shipped
    // stroke font.
    std::vector<StrokeInkBox> InkOfTexts() {
        m_view->m_runBreakers = true;
        std::vector<StrokeInkBox> inks;
        for (const auto& [string, text] : Texts()) {
            const StrokeInkBox ink = DrawnStrokeInk(*text);
            if (ink.x1 <= ink.x2) inks.push_back(ink);
        }
        return inks;
    }

    JobInfo* m_job = nullptr;
    std::vector<std::unique_ptr<PreCompPlan>> m_plans;
    PreCompPlan* m_current = &m_plan;
};

TEST_F(TitleBlockTest, ApprovalBlockTextsPlacesAndHeights) {
    FullJob();
    Sheet(kPlanFormatAO, 1000, 0, 0, 500, 700);
    m_plan.DrawApprovalTitleBlock();
    const std::vector<TitleRow> rows = {
        {"NEGERI  SELANGOR", 30, 30, 5.5f, 105},
        {"DAERAH  PETALING", 30, 45, 5.5f, 105},
        {"MUKIM   DAMANSARA", 30, 60, 5.5f, 105},
        {"SKALA  1 : 1000", 30, 105, 4.0f, 105},
        {"No. Fail              PUK/1/2", 30, 185, 3.0f, 105},
        {"Lembar Piawai ", 30, 195, 3.0f, 105},
        {"Diukur oleh            ALI", 30, 205, 3.0f, 105},
        {"Ukuran Siap pada       05/06/2024", 30, 215, 3.0f, 105},
        {"BK ", 30, 225, 3.0f, 105},
        {"JK               12 3-7", 30, 235, 3.0f, 105},
        {"Disediakan oleh", 30, 500, 2.5f, 105},
        {"Diperiksa oleh       ABU", 30, 530, 2.5f, 105},
        {"Diluluskan oleh       AHMAD", 30, 560, 2.5f, 105},
        {"PENGARAH UKUR", 80, 590, 2.5f, 105},
    };
    ExpectRows(rows, true);
    EXPECT_EQ(TextCount(), rows.size());
}

// Negeri Sembilan and Kuala Lumpur print the state name alone in the
// approval, section and short blocks; an empty date and mukim print bare
// labels in the approval block.
TEST_F(TitleBlockTest, StateLineAndEmptyFields) {
    struct Case {
        int16_t code;
        const char* stateLine;
    };
    const Case cases[] = {{5, "NEGERI SEMBILAN"}, {14, "WILAYAH"}, {10, "NEGERI  WILAYAH"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        m_job->SetStateCode(c.code);
        m_job->SetStateName(c.code == 5 ? "NEGERI SEMBILAN" : "WILAYAH");
        for (uint8_t type : {kPlanFormatAO, kPlanFormatA, kPlanFieldDiagram}) {
            SCOPED_TRACE(int{type});
            PreCompPlan& plan = NewSheet(type, 1000, 500, 700);
            if (type == kPlanFormatAO)
                plan.DrawApprovalTitleBlock();
            else if (type == kPlanFormatA)
                plan.DrawSectionTitleBlock();
            else
                plan.DrawShortTitleBlock();
            EXPECT_TRUE(Has(c.stateLine));
        }
    }
    m_job->SetMukim("");
    m_job->SetAreaType(1);
    m_job->SetDistrict("");
    NewSheet(kPlanFormatAO, 1000, 500, 700).DrawApprovalTitleBlock();
    EXPECT_TRUE(Has("Ukuran Siap pada       "));
    EXPECT_TRUE(Has("MUKIM"));
    EXPECT_TRUE(Has("DAERAH"));
}

// Perak's sheets add the datum two spacings below "BK "; stamp kind 8 has
// no declaration but keeps the date, dots and licence lines.
TEST_F(TitleBlockTest, SectionBlockDatumAndStampKinds) {
    FullJob();
    Sheet(kPlanFormatA, 1000, 0, 0, 500, 700);
    m_plan.DrawSectionTitleBlock();
    EXPECT_FALSE(Has("Asas Kodinet 0"));
    EXPECT_TRUE(Has("Saya bertanggungjawab atas salah betulnya ukuran ini."));

    m_job->SetStateCode(8);
    PreCompPlan& perak = NewSheet(kPlanFormatA, 1000, 500, 700);
    perak.SetStampKind(8);
    perak.DrawSectionTitleBlock();
    const auto texts = Texts();
    ASSERT_TRUE(texts.count("Asas Kodinet 0"));
    ASSERT_TRUE(texts.count("BK "));
    double bx, by, kx, ky;
    texts.at("BK ")->GetPosition(bx, by);
    texts.at("Asas Kodinet 0")->GetPosition(kx, ky);
    EXPECT_NEAR(kx, bx, 1e-9);
    EXPECT_NEAR(by - ky, 20.0, 1e-9);
    EXPECT_FALSE(Has("Saya bertanggungjawab atas salah betulnya ukuran ini."));
    EXPECT_FALSE(
        Has("Bahawa saya bertanggungjawab sepenuhnya ke atas salah betulnya ukuran ini."));
    EXPECT_TRUE(Has("Bertarikh................haribulan............................tahun........"));
    EXPECT_TRUE(Has(std::string(119, '.')));
    EXPECT_TRUE(Has("Juruukur Tanah Yang Dilesen Di Bawah Akta 458"));
}

// Type 5 (B3) in the default region mode, on its 190 x 390 mm sheet (a
// paper of 283.5 x 420 mm): place column from (220, 13.5), spacing 10; the
// file column from (210, 150), spacing 7; signatures from (210, 320),
// spacing 15; wrap 70 mm; the declaration 50 mm below the stamp. Names that
// fit the 61.5 mm left of the paper's edge keep these places.
TEST_F(TitleBlockTest, SectionBlockOfTypeFive) {
    FullJob();
    m_job->SetMukim("KLANG");
    LoadShippedStrokeFont(m_ws.GetTextDrv());
    Sheet(kPlanFormatB3, 1000, 0, 0, 190, 390);
    m_plan.DrawSectionTitleBlock();
    const std::vector<TitleRow> rows = {
        {"NEGERI  SELANGOR", 220, 13.5, 4.0f, 70},
        {"DAERAH  PETALING", 220, 23.5, 4.0f, 70},
        {"MUKIM   KLANG", 220, 33.5, 4.0f, 70},
        {"SEKSYEN 12", 220, 43.5, 4.0f, 70},
        {"LOT", 220, 53.5, 4.0f, 70},
        {"SKALA  1 : 1000", 220, 63.5, 3.0f, 70},
        {"Fail Ukur PUK/1/2", 210, 150, 2.5f, 70},
        {"Fail Pej Tanah PTG/9", 210, 157, 2.5f, 70},
        {"Lembar Piawai 93A", 210, 164, 2.5f, 70},
        {"JK 12 3-7", 210, 171, 2.5f, 70},
        {"BK ", 210, 185, 2.5f, 70},
        {"Disediakan oleh", 210, 320, 2.5f, 70},
        {"Diperiksa oleh  ABU", 210, 335, 2.5f, 70},
        {"Diluluskan oleh", 210, 350, 2.5f, 70},
    };
    ExpectRows(rows, true);
    // The stamp of type 5 hangs 210 mm right of and 220 mm below the
    // paper's top-left corner.
    const std::vector<TitleRow> declaration = {
        {"Saya bertanggungjawab atas salah betulnya ukuran ini.", 210, 270, 2.0f, 70},
        {"Bertarikh................haribulan............................tahun........", 210,
         278, 2.0f, 70},
        {std::string(98, '.'), 210, 290, 2.0f, 70},
        // The row of full stops breaks into two lines: 3 mm lower.
        {"Juruukur Tanah Yang Dilesen Di Bawah Akta 458", 210, 298, 2.0f, 70},
    };
    ExpectRows(declaration, true);
}

TEST_F(TitleBlockTest, EnglishBlockOfTypeTwentySeven) {
    FullJob();
    m_plan.SetPlanNumber("12345");
    Sheet(kPlanFormatCP, 2000, 0, 0, 800, 500);
    m_plan.DrawEnglishTitleBlock();
    const std::vector<TitleRow> rows = {
        {"2nd Class Survey", 22, 115, 4.0f, 90},
        {"Skew Grid Bearing & Co-ordinates", 22, 109, 4.0f, 90},
        {"PTG/9", 115, 100, 5.0f, 200},
        {"Certified that this plan correctly represent a Survey", 115, 70, 3.0f, 200},
        {"personally executed by me", 115, 60, 3.0f, 200},
        {".................. Surveyor", 115, 40, 3.0f, 200},
        {"05.06.2024  Date", 115, 30, 3.0f, 200},
        {"SKEL   1 : 2000", 172.5, 30, 5.0f, 200},
        {"12345", 356, 28, 6.5f, 0},
    };
    ExpectRows(rows, false);
    EXPECT_EQ(TextCount(), rows.size());
}

TEST_F(TitleBlockTest, LandAcquisitionBlockOfTypeTwentySeven) {
    FullJob();
    m_plan.SetPlanNumber("777");
    Sheet(kPlanFormatCP, 1000, 0, 0, 800, 500);
    m_plan.DrawBruneiTitleBlock();
    const std::vector<TitleRow> rows = {
        {"LOT - LOT", 22, 105, 4.0f, 90},
        {"Berhubung Dengan Pengambilan Balik Bagi Tanah Lot-Lot No.", 22, 99, 2.0f, 90},
        {"Kerana Terlibat Dalam Rancangan Pembesaran Jalan Kebangsaan", 22, 87, 2.0f, 90},
        {"Diantara Simpang Kawasan Perumahan ", 22, 81, 2.0f, 90},
        {"KAMPUNG 12", 22, 75, 4.0f, 90},
        {"MUKIM DAMANSARA", 22, 63, 4.0f, 90},
        {"DAERAH PETALING", 22, 51, 4.0f, 90},
        {"Lembaran", 22, 39, 2.0f, 90},
        {"Lihat Pelan No.", 22, 33, 2.0f, 90},
        {"Rujukan Kebenaran :   Bil:", 115, 100, 2.0f, 95},
        {"Rujukan Pejabat Tanah :  Bil: PTG/9", 115, 90, 2.0f, 95},
        {"Rujukan Ukur :  Bil: PUK/1/2", 115, 80, 2.0f, 95},
        {"Peringkat Ukuran : Ke - 2", 115, 70, 2.0f, 95},
        {"Diukur Oleh : ALI", 115, 60, 2.0f, 95},
        {"Tarikh Selesai : 05.06.2024", 115, 50, 2.0f, 95},
        {"Buku Ukuran : ", 115, 40, 2.0f, 95},
        {"R.S.O Vol : ", 115, 30, 2.0f, 95},
        {"Dibuat oleh : SITI ", 315, 110, 2.0f, 95},
        {"Dibenarkan oleh : AHMAD ", 315, 86, 2.0f, 95},
        {"Tarikh :", 315, 39, 2.0f, 95},
        {"Juruukur Agung", 370, 55, 2.0f, 95},
        {"Zadoru Darodu Doruduziri", 364, 52, 2.0f, 95},
        {"Sekil 1/1000", 315, 26, 4.0f, 0},
        {"CP777BM", 356, 28, 6.5f, 0},
    };
    ExpectRows(rows, false);
    // Checked-by twice, as the department's sheets print it.
    EXPECT_EQ(TextCount(), rows.size() + 2);

    PreCompPlan& gp = NewSheet(29, 1000, 800, 500);
    gp.SetPlanNumber("777");
    gp.DrawBruneiTitleBlock();
    EXPECT_TRUE(Has("GP777BM"));
}

TEST_F(TitleBlockTest, ShortBlock) {
    FullJob();
    m_job->SetAreaType(0);
    Sheet(kPlanFieldDiagram, 500, 0, 0, 300, 200);
    m_plan.DrawShortTitleBlock();
    const std::vector<TitleRow> rows = {
        {"NEGERI  SELANGOR", 15, 15, 4.0f, 90},
        {"DAERAH  PETALING", 15, 24, 4.0f, 90},
        {"BANDAR  DAMANSARA", 15, 33, 4.0f, 90},
        {"SKALA  1 : 500", 15, 42, 3.0f, 90},
        {"PUK/1/2", 15, 51, 3.0f, 90},
    };
    ExpectRows(rows, true);
    EXPECT_EQ(TextCount(), rows.size());
}

// An area kind the blocks do not know prints no area line.
TEST_F(TitleBlockTest, UnknownAreaKindHasNoAreaLine) {
    FullJob();
    m_job->SetAreaType(7);
    Sheet(kPlanFieldDiagram, 1000, 0, 0, 300, 200);
    m_plan.DrawShortTitleBlock();
    EXPECT_EQ(TextCount(), 4u);
    for (const auto& [text, label] : Texts()) EXPECT_EQ(text.find("DAMANSARA"), std::string::npos);
}

// Place names, file references and names longer than a title block's wrap:
// each wraps into several lines, and every row below it in its column moves
// down, so no two texts of a block share ink and all stay on the paper. The
// rows above the first long one keep their places.
TEST_F(TitleBlockTest, LongPlaceNamesWrapWithoutCoveringTheRowsBelow) {
    FullJob();
    m_job->SetStateName("JOHOR DARUL TAKZIM BAHAGIAN SELATAN TIMUR");
    m_job->SetDistrict("DAERAH KOTA TINGGI SELATAN DAN PENGERANG TIMUR");
    m_job->SetMukim("PENGERANG TIMUR LAUT DAN SUNGAI RENGIT BARAT DAYA");
    m_job->SetSection("007 BANDAR PENAWAR TIMUR DAN TELUK RAMUNIA SELATAN");
    m_job->SetSurveyFileRef("PUK/JHR/KTG/2024/0001234 BAHAGIAN UKUR KADASTER SELATAN");
    m_job->SetLandOfficeFileRef("PTG/JHR/KTG/2024/0009876 PEJABAT TANAH KOTA TINGGI");
    m_job->SetCheckedBy("ABU BAKAR BIN ABDULLAH PENOLONG PENGARAH UKUR KADASTER");
    LoadShippedStrokeFont(m_ws.GetTextDrv());
    struct Case {
        const char* name;
        uint8_t type;
        uint16_t scale;
        double x2, y2;
        int16_t region;
        void (Plan::*draw)();
        const char* first;  // the top row, long too: it keeps its place
        double firstTopMm;  // down from the paper's top
    };
    const Case cases[] = {
        {"field diagram", kPlanFieldDiagram, 1500, 450, 300, 0, &Plan::DrawShortTitleBlock,
         "NEGERI  JOHOR DARUL TAKZIM BAHAGIAN SELATAN TIMUR", 15},
        {"field diagram 1:400", kPlanFieldDiagram, 400, 120, 80, 0, &Plan::DrawShortTitleBlock,
         "NEGERI  JOHOR DARUL TAKZIM BAHAGIAN SELATAN TIMUR", 15},
        {"plan type 0", kPlanFormatA, 1000, 500, 700, 0, &Plan::DrawSectionTitleBlock,
         "NEGERI  JOHOR DARUL TAKZIM BAHAGIAN SELATAN TIMUR", 20},
        {"approval plan", kPlanFormatAO, 1000, 500, 700, 0, &Plan::DrawApprovalTitleBlock,
         "NEGERI  JOHOR DARUL TAKZIM BAHAGIAN SELATAN TIMUR", 30},
        {"land acquisition", kPlanFormatCP, 1000, 800, 500, kRegion22,
         &Plan::DrawBruneiTitleBlock, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_ws.SetRegionMode(c.region);
        m_view->m_planScale = static_cast<int16_t>(c.scale);
        PreCompPlan& plan = NewSheet(c.type, c.scale, c.x2, c.y2);
        (plan.*c.draw)();
        double px1, py1, px2, py2;
        plan.GetExtent(px1, py1, px2, py2);
        const std::vector<StrokeInkBox> inks = InkOfTexts();
        ASSERT_GT(inks.size(), 4u);
        size_t wrapped = 0;
        for (size_t i = 0; i < inks.size(); ++i) {
            const StrokeInkBox& a = inks[i];
            SCOPED_TRACE(a.text);
            EXPECT_TRUE(a.x1 >= px1 && a.x2 <= px2 && a.y1 >= py1 && a.y2 <= py2);
            // Taller than one line of its own height: wrapped.
            const GraphicText& text = *Texts().at(a.text);
            if (a.y2 - a.y1 > 2.0 * text.GetHeight() * c.scale / 1000.0) ++wrapped;
            for (size_t j = i + 1; j < inks.size(); ++j)
                EXPECT_FALSE(a.Overlaps(inks[j])) << "and " << inks[j].text;
        }
        EXPECT_GE(wrapped, 2u);
        if (c.first) {
            double x, y;
            Texts().at(c.first)->GetPosition(x, y);
            EXPECT_NEAR(y, py2 - c.firstTopMm * c.scale / 1000.0, 1e-6);
        }
    }
}

// With the font loaded, names that fit keep every row where the blocks
// have always put it.
TEST_F(TitleBlockTest, NamesThatFitKeepTheirPlacesWithTheFont) {
    FullJob();
    LoadShippedStrokeFont(m_ws.GetTextDrv());
    m_view->m_planScale = 500;
    Sheet(kPlanFieldDiagram, 500, 0, 0, 300, 200);
    m_plan.DrawShortTitleBlock();
    ExpectRows({{"NEGERI  SELANGOR", 15, 15, 4.0f, 90},
                {"DAERAH  PETALING", 15, 24, 4.0f, 90},
                {"MUKIM   DAMANSARA", 15, 33, 4.0f, 90},
                {"SKALA  1 : 500", 15, 42, 3.0f, 90},
                {"PUK/1/2", 15, 51, 3.0f, 90}},
               true);
    m_view->m_planScale = 1000;
    NewSheet(kPlanFormatA, 1000, 500, 700).DrawSectionTitleBlock();
    ExpectRows({{"NEGERI  SELANGOR", 30, 20, 5.0f, 100},
                {"DAERAH  PETALING", 30, 35, 5.0f, 100},
                {"MUKIM   DAMANSARA", 30, 50, 5.0f, 100},
                {"SEKSYEN 12", 30, 65, 5.0f, 100},
                {"LOT", 30, 80, 5.0f, 100},
                {"SKALA  1 : 1000", 30, 95, 3.5f, 100},
                {"Fail Ukur PUK/1/2", 17, 175, 2.5f, 100},
                {"JK 12 3-7", 17, 205, 2.5f, 100},
                {"BK ", 17, 215, 2.5f, 100},
                {"Diperiksa oleh  ABU", 17, 340, 2.5f, 100}},
               true);
}

// On a Perak A3 sheet "Asas Kodinet 0" stands where the stamp hangs: the
// stamp goes below it, its declaration with it, and Change Stamp replaces
// that stamp where it now stands instead of adding a second one.
TEST_F(TitleBlockTest, AStampMovedBelowTheFileRowsIsTheOneChangeStampReplaces) {
    FullJob();
    m_job->SetStateCode(kStatePerakForTest);
    LoadShippedStrokeFont(m_ws.GetTextDrv());
    Sheet(kPlanFormatA3, 1000, 0, 0, 310, 270);
    m_plan.SetStampKind(1);
    m_plan.DrawSectionTitleBlock();
    auto stamps = [&] {
        std::vector<GraphicText*> found;
        for (const auto& [text, label] : Texts())
            if (text.rfind("Saya, AHMAD", 0) == 0) found.push_back(label);
        return found;
    };
    ASSERT_EQ(stamps().size(), 1u);
    double x1, y1, x2, y2;
    m_plan.GetExtent(x1, y1, x2, y2);
    double sx, sy, kx, ky;
    stamps().front()->GetPosition(sx, sy);
    Texts().at("Asas Kodinet 0")->GetPosition(kx, ky);
    EXPECT_NEAR(sx, x1 + 15.0, 1e-9);
    EXPECT_LT(sy, y2 - 130.0);  // lower than its place
    EXPECT_LT(sy, ky - 2.5);    // below the row it would cross
    m_plan.SetStampKind(3);
    double nx = 0.0, ny = 0.0;
    m_plan.PlaceStamp(nx, ny);
    ASSERT_EQ(stamps().size(), 1u);
    EXPECT_NEAR(nx, sx, 1e-9);
    EXPECT_NEAR(ny, sy, 1e-9);
    std::string shown;
    stamps().front()->GetText(shown);
    EXPECT_NE(shown.find("memperakui bahawa kerja"), std::string::npos);
}

}  // namespace
