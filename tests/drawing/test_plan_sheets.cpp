// Plan sheets and sheet libraries: the rectangle, picking a sheet through
// the input source, centring a sheet on its lots, plan names, CP numbers,
// the stored layouts and drawing a library.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "drawing/MapRegion.h"
#include "drawing/PlanRect.h"
#include "drawing/SheetLibrary.h"
#include "plan_sheet_fixture.h"
#include "platform/Archive.h"
#include "support/RecordBytes.h"

namespace {

using ViewKind = RecordedViewCall::Kind;
using DeviceKind = RecordedDeviceCall::Kind;

struct SheetRect {
    double x1, y1, x2, y2;
};

// Takes a const reference so that a temporary such as MapRegion() can be passed. The four numbers
// are copied out before the temporary dies.
SheetRect RectOf(const MapRegion& region) {
    SheetRect r{};
    region.GetRect(r.x1, r.y1, r.x2, r.y2);
    return r;
}

// Returns a sheet the caller owns until it goes to AddSheet, which takes it over. A sheet that is
// not added, or is unlinked later, has to be deleted by the test.
PlanRect* NewSheet(double x1, double y1, double x2, double y2, const std::string& name = "") {
    auto* sheet = new PlanRect;
    sheet->SetRect(x1, y1, x2, y2);
    sheet->SetName(name);
    return sheet;
}

// A command that only picks a sheet of the library, as the Sheet commands
// begin: 1 with the sheet picked.
class SheetPickOnly : public CadCommand {
public:
    explicit SheetPickOnly(const SheetLibrary& library) : m_library(library) {}
    CadStep Start() override { return m_step.Start(); }
    CadStep OnInput(const CadEvent& event) override {
        // Take receives this step by reference and it counts only for the outcome Again, where it
        // is handed back to keep the command running. Finish(0) is a harmless starting value for
        // the other outcomes.
        CadStep again = CadStep::Finish(0);
        switch (m_step.Take(m_library, event, m_picked, again)) {
        case SheetPickStep::Outcome::Picked: return CadStep::Finish(1);
        case SheetPickStep::Outcome::Again: return again;
        case SheetPickStep::Outcome::Aborted: break;
        }
        // An aborted pick leaves the switch and ends here with 0, which is how callers tell it
        // from a sheet picked.
        return CadStep::Finish(0);
    }
    // Held by reference, so the library must outlive the command. PickSheetOf meets this by
    // running the command to its end before it returns.
    const SheetLibrary& m_library;
    SheetPickStep m_step;
    PlanRect* m_picked = nullptr;
};

// Runs the whole input loop in one call, using up the events of the view's script. The result is 1
// with the sheet in picked, or 0 with picked null, because m_picked starts as null and is copied
// out whatever the result.
int16_t PickSheetOf(const SheetLibrary& library, PlanRect*& picked) {
    SheetPickOnly command(library);
    const int16_t result = RunCadCommand(command);
    picked = command.m_picked;
    return result;
}

class SheetTest : public PlanSheetTest {
public:
    // A sheet of the size given, at (0, 0), with the lot list.
    PlanRect& SizedSheet(double width, double height, const std::string& lots) {
        // The sheet starts at the origin, so any other position found afterwards was worked out by
        // CheckLotsWithinSheet. Calling this again also undoes the rectangle that an earlier check
        // left behind.
        m_sheet->SetSizeFromOrigin(width, height);
        m_sheet->SetLotList(lots);
        return *m_sheet;
    }
    // Compares the fixture's own sheet, not one passed in, so it goes together with SizedSheet.
    void ExpectRect(const SheetRect& expected) {
        const SheetRect r = RectOf(*m_sheet);
        EXPECT_DOUBLE_EQ(r.x1, expected.x1);
        EXPECT_DOUBLE_EQ(r.y1, expected.y1);
        EXPECT_DOUBLE_EQ(r.x2, expected.x2);
        EXPECT_DOUBLE_EQ(r.y2, expected.y2);
    }
    // Public because the scenarios are lambdas that receive a SheetTest&. The test body belongs to
    // a class derived from SheetTest, and protected members could not be reached through such a
    // reference.
    std::unique_ptr<PlanRect> m_sheet = std::make_unique<PlanRect>();
};

// The edge cases of sheets and libraries, one scenario each.
TEST_F(SheetTest, EdgeCases) {
    struct Case {
        const char* edge;
        std::function<void(SheetTest&)> run;
    };
    const Case cases[] = {
        {"a default region is (0, 0)-(1000, 1000)",
         [](SheetTest&) {
             const SheetRect r = RectOf(MapRegion());
             EXPECT_EQ(std::vector<double>({r.x1, r.y1, r.x2, r.y2}),
                       std::vector<double>({0, 0, 1000, 1000}));
             EXPECT_EQ(PlanRect().GetStampKind(), 1);
         }},
        {"an edge is inside and the earlier sheet wins",
         [](SheetTest& t) {
             // A covers 0 to 100 and B covers 50 to 150 on both axes. The point (100, 100) is A's
             // corner and also lies inside B, so it shows both that edges count and that the order
             // of adding decides. The point (150, 150) is B's corner and outside A, so B is found.
             SheetLibrary library("SET");
             PlanRect* first = NewSheet(0, 0, 100, 100, "A");
             PlanRect* second = NewSheet(50, 50, 150, 150, "B");
             library.AddSheet(first);
             library.AddSheet(second);
             // Outside both, then on the first's corner inside the overlap.
             t.m_view->m_script = {{1, 200, 200}, {1, 100, 100}};
             PlanRect* picked = nullptr;
             EXPECT_EQ(PickSheetOf(library, picked), 1);
             EXPECT_EQ(picked, first);
             t.m_view->m_script = {{1, 150, 150}};
             EXPECT_EQ(PickSheetOf(library, picked), 1);
             EXPECT_EQ(picked, second);
             // The calls are not cleared between the two picks, so the count covers both: one beep
             // for each sheet found and none for the miss at (200, 200).
             EXPECT_EQ(t.m_view->CountOf(ViewKind::Beep), 2u);
         }},
        {"a sheet exactly as wide as its lots is centred",
         [](SheetTest& t) {
             t.BoxLot(1, "E", 1000, 2000, 1100, 2050);
             // The lots' box is 100 wide and 50 high with its centre at (1050, 2025). A sheet of
             // 100 by 80 around that centre runs from 1000 to 1100 and from 1985 to 2065. The
             // widths are equal, so the size test has to let equality through.
             PlanRect& sheet = t.SizedSheet(100, 80, "1");
             EXPECT_EQ(sheet.CheckLotsWithinSheet(), 1);
             t.ExpectRect({1000, 1985, 1100, 2065});
             EXPECT_TRUE(t.m_messages.Texts().empty());
         }},
        {"an empty lot list never centres and shows nothing",
         [](SheetTest& t) {
             // The check gathers the lots' extent in the sheet's own rectangle, starting from an
             // inside-out box that the first lot would shrink to its size. With no lot to read,
             // that starting box is what remains.
             PlanRect& sheet = t.SizedSheet(100, 80, "");
             EXPECT_EQ(sheet.CheckLotsWithinSheet(), 0);
             EXPECT_TRUE(t.m_messages.m_calls.empty());
             // The start box stays; the caller puts the sheet back.
             t.ExpectRect({99999999.0, 99999999.0, -9999999.0, -9999999.0});
         }},
        {"5,7-9 centres on lots 5, 7, 8 and 9",
         [](SheetTest& t) {
             t.BoxLot(5, "F", 0, 0, 10, 10);
             t.BoxLot(7, "G", 20, 0, 30, 10);
             t.BoxLot(8, "H", 40, 0, 50, 30);
             t.BoxLot(9, "I", 60, -10, 70, 10);
             // Lot 6 lies between the listed numbers 5 and 7. If it were taken in, the box would
             // reach 510 and no longer fit a sheet of 100, so the check would fail instead of
             // centring.
             t.BoxLot(6, "J", 500, 500, 510, 510);  // not listed
             PlanRect& sheet = t.SizedSheet(100, 100, "5,7-9");
             EXPECT_EQ(sheet.CheckLotsWithinSheet(), 1);
             // Lots' box (0, -10)-(70, 30), centre (35, 10).
             t.ExpectRect({-15, -40, 85, 60});
         }},
        {"5,7-9 without lot 8 names 8 and does not centre",
         [](SheetTest& t) {
             t.BoxLot(5, "F", 0, 0, 10, 10);
             t.BoxLot(7, "G", 20, 0, 30, 10);
             t.BoxLot(9, "I", 60, -10, 70, 10);
             PlanRect& sheet = t.SizedSheet(100, 100, "5,7-9");
             // Lots are taken in list order and the work stops at the first one missing. Lot 9
             // reaches down to y = -10, yet the rectangle left behind has its bottom at 0, which
             // shows that lot 9 was not reached.
             EXPECT_EQ(sheet.CheckLotsWithinSheet(), 0);
             ASSERT_EQ(t.m_messages.m_calls.size(), 1u);
             EXPECT_EQ(t.m_messages.m_calls[0].text, "Lot 8 Not Found !");
             EXPECT_EQ(t.m_messages.m_calls[0].caption, "Warning");
             // Left with the extent of lots 5 and 7; the caller restores it.
             t.ExpectRect({0, 0, 30, 10});
         }},
        {"empty items of the list, which the New Plan Sheet box takes, name no lot 0",
         [](SheetTest& t) {
             t.BoxLot(5, "F", 0, 0, 10, 10);
             t.BoxLot(7, "G", 20, 0, 30, 10);
             for (const char* lots : {"5,,7", "5,7,", " ,5, ,7"}) {
                 SCOPED_TRACE(lots);
                 // The lots and the message record are shared by the three lists, since a fresh
                 // job is made once per scenario. Without clearing, a warning caused by one list
                 // would be blamed on the next.
                 t.m_messages.m_calls.clear();
                 PlanRect& sheet = t.SizedSheet(100, 100, lots);
                 // Each spelling comes down to lots 5 and 7, whose box (0, 0)-(30, 10) has its
                 // centre at (15, 5). Half the sheet is 50, giving -35 to 65 across and -45 to 55
                 // up.
                 EXPECT_EQ(sheet.CheckLotsWithinSheet(), 1);
                 EXPECT_TRUE(t.m_messages.Texts().empty());
                 t.ExpectRect({-35, -45, 65, 55});
             }
         }},
        {"a lot number is read up to its first non-digit",
         [](SheetTest& t) {
             t.BoxLot(5, "F", 0, 0, 10, 10);
             PlanRect& sheet = t.SizedSheet(20, 20, "5A");
             EXPECT_EQ(sheet.CheckLotsWithinSheet(), 1);
             t.ExpectRect({-5, -5, 15, 15});
         }},
        {"lots higher than the sheet are refused",
         [](SheetTest& t) {
             t.BoxLot(3, "K", 0, 0, 50, 120);
             // The width of 50 would fit, so the refusal comes from the height alone: 120 against
             // 100.
             PlanRect& sheet = t.SizedSheet(100, 100, "3");
             EXPECT_EQ(sheet.CheckLotsWithinSheet(), 0);
             EXPECT_EQ(t.m_messages.Texts(),
                       std::vector<std::string>({"Lot Boundary Outside of Plan Sheet !"}));
             EXPECT_EQ(t.m_messages.m_calls[0].caption, "Warning");
         }},
        {"CP1, CP1_1, CP1_2 and the unnamed sheet",
         [](SheetTest& t) {
             PlanRect& sheet = *t.m_sheet;
             sheet.SetName("CP1");
             std::vector<std::string> names;
             for (int i = 0; i < 3; ++i) {
                 std::string name = "untouched";
                 // The first call hands out the plain name and later ones add a rising suffix, so
                 // the sheet itself changes with each call. The string is reset every round to
                 // show that it is really written.
                 sheet.MakeNextName(name);
                 names.push_back(name);
             }
             EXPECT_EQ(names, std::vector<std::string>({"CP1", "CP1_1", "CP1_2"}));
             PlanRect unnamed;
             std::string out = "untouched";
             unnamed.MakeNextName(out);
             EXPECT_EQ(out, "untouched");
             EXPECT_EQ(unnamed.GetNameCounter(), 0);
         }},
        {"a library written and read back keeps order and every field",
         [](SheetTest&) {
             SheetLibrary library("SET A");
             // Every field gets a value that depends on i, so sheets read back in the wrong order
             // would show. Scales, for example, are 500, 1000 and 1500.
             for (int i = 0; i < 3; ++i) {
                 PlanRect* sheet = NewSheet(i, 2 * i, 100 + i, 200 + i, "CP" + std::to_string(i));
                 sheet->SetStampKind(static_cast<uint8_t>(4 + i));
                 sheet->SetAutoCentre(static_cast<uint8_t>(i % 2));
                 sheet->SetScale(static_cast<uint16_t>(500 * (i + 1)));
                 sheet->SetFormat(static_cast<uint8_t>(10 + i));
                 sheet->SetNameCounter(static_cast<uint16_t>(7 * i));
                 sheet->SetLotList(std::to_string(i) + ",15-18");
                 library.AddSheet(sheet);
             }
             Archive out;
             out.WriteObject(&library);
             const std::string bytes = out.TakeBuffer();
             Archive in(bytes);
             auto read = in.ReadOwned<SheetLibrary>();
             ASSERT_TRUE(read);
             // Being at the end shows that the reader took exactly the bytes the writer produced.
             // A field written but not read would leave some over.
             EXPECT_TRUE(in.AtEnd());
             EXPECT_EQ(read->GetName(), "SET A");
             ASSERT_EQ(read->GetCount(), 3);
             for (int i = 0; i < 3; ++i) {
                 SCOPED_TRACE(i);
                 const PlanRect& a = *library.GetSheets()[static_cast<size_t>(i)];
                 const PlanRect& b = *read->GetSheets()[static_cast<size_t>(i)];
                 const SheetRect ra = RectOf(a), rb = RectOf(b);
                 EXPECT_EQ(std::vector<double>({ra.x1, ra.y1, ra.x2, ra.y2}),
                           std::vector<double>({rb.x1, rb.y1, rb.x2, rb.y2}));
                 EXPECT_EQ(b.GetName(), a.GetName());
                 EXPECT_EQ(b.GetStampKind(), a.GetStampKind());
                 EXPECT_EQ(b.GetAutoCentre(), a.GetAutoCentre());
                 EXPECT_EQ(b.GetScale(), a.GetScale());
                 EXPECT_EQ(b.GetFormat(), a.GetFormat());
                 EXPECT_EQ(b.GetNameCounter(), a.GetNameCounter());
                 EXPECT_EQ(b.GetLotList(), a.GetLotList());
             }
         }},
        {"RemoveSheet of a stranger answers 0 and changes nothing",
         [](SheetTest&) {
             SheetLibrary library("SET");
             PlanRect* kept = NewSheet(0, 0, 1, 1);
             library.AddSheet(kept);
             PlanRect stranger;
             EXPECT_EQ(library.RemoveSheet(&stranger), 0);
             ASSERT_EQ(library.GetCount(), 1);
             EXPECT_EQ(library.GetSheets()[0].get(), kept);
             // Unlinked, not deleted: the caller owns it again.
             EXPECT_EQ(library.RemoveSheet(kept), 1);
             EXPECT_EQ(library.GetCount(), 0);
             delete kept;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        // Each scenario on a fresh job and fresh services.
        FreshJob();
        // The sheet is not part of the job, so FreshJob is followed by a new one. Otherwise the
        // rectangle, lot list and name counter of one scenario would carry over into the next.
        m_sheet = std::make_unique<PlanRect>();
        c.run(*this);
    }
}

TEST_F(SheetTest, PickSheetPromptsRetriesAndAborts) {
    SheetLibrary library("SET");
    library.AddSheet(NewSheet(0, 0, 100, 100));
    for (int16_t abort : {0, 2}) {
        SCOPED_TRACE(abort);
        FreshJob();
        // The first event misses the sheet and brings the retry prompt. The abort is placed at
        // (50, 50), inside the sheet, so a code of 0 or 2 wrongly taken as a pick would set
        // picked.
        m_view->m_script = {{1, 500, 500}, {abort, 50, 50}};
        PlanRect* picked = nullptr;
        EXPECT_EQ(PickSheetOf(library, picked), 0);
        EXPECT_EQ(picked, nullptr);
        // An abort with the right button adds the input source's own text.
        std::vector<std::string> expected = {
            "Pick A Point Inside The Required Sheet.....",
            "Plan Rect Not Found !! Pick A Point Inside The Required Sheet....."};
        // The extra text stands before the command's own because the input source reports the
        // abort first and the command answers it afterwards.
        if (abort == 2) expected.push_back("Input Processing Abort !!");
        expected.push_back("Process Abort !!");
        EXPECT_EQ(StatusTexts(), expected);
        EXPECT_EQ(m_view->CountOf(ViewKind::Beep), 0u);
    }
}

TEST_F(SheetTest, CpNumbersNameSheetsInOrderWhileBothLast) {
    // Numbers are handed out pairwise until either list runs out. With CP12 and CP13 for three
    // sheets, the third keeps OLD2 and is not auto-centred; with three numbers for two sheets,
    // CP14 is left over. The answer is 1 even when there are no numbers.
    struct Case {
        std::vector<std::string> numbers;
        int sheets;
        std::vector<std::string> names;
        std::vector<int> centred;
    };
    const Case cases[] = {
        {{"CP12", "CP13"}, 3, {"CP12", "CP13", "OLD2"}, {1, 1, 0}},
        {{"CP12", "CP13", "CP14"}, 2, {"CP12", "CP13"}, {1, 1}},
        {{}, 1, {"OLD0"}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheets);
        m_frame.m_cvNumbers = c.numbers;
        SheetLibrary library("SET");
        for (int i = 0; i < c.sheets; ++i) {
            PlanRect* sheet = NewSheet(0, 0, 1, 1, "OLD" + std::to_string(i));
            if (i == 0) sheet->SetLotList("");  // no lot list: still auto-centred
            library.AddSheet(sheet);
        }
        EXPECT_EQ(library.AssignCpNumbers(), 1);
        std::vector<std::string> names;
        std::vector<int> centred;
        for (const auto& sheet : library.GetSheets()) {
            names.push_back(sheet->GetName());
            centred.push_back(sheet->GetAutoCentre());
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(centred, c.centred);
    }
}

// A lot station without coordinates counts as the never-set point, so the
// lots reach to the origin and the sheet is refused; nothing is read
// through a missing location.
TEST_F(SheetTest, LotStationWithoutCoordinatesRefusesTheSheet) {
    StationAt("M1", 5000, 5000);
    StationAt("M2", 5050, 5000);
    StationWithout("M3");
    LotOver(4, {"M1", "M2", "M3"});
    PlanRect& sheet = SizedSheet(100, 100, "4");
    EXPECT_EQ(sheet.CheckLotsWithinSheet(), 0);
    EXPECT_EQ(m_messages.Texts(),
              std::vector<std::string>({"Lot Boundary Outside of Plan Sheet !"}));
    // A refused sheet keeps the lots' extent. Its left edge comes from M3, its right edge from M2
    // at 5050, and the span between them is far more than the sheet's 100.
    const SheetRect r = RectOf(sheet);
    EXPECT_DOUBLE_EQ(r.x1, kUnsetCoordinate);
    EXPECT_DOUBLE_EQ(r.x2, 5050);
}

TEST_F(SheetTest, SheetsDrawOutlineAndLabelAndTheDrawingShowsItsLibrary) {
    ASSERT_TRUE(LoadShippedFont());
    SheetLibrary library("SET");
    PlanRect* sheet = NewSheet(100, 200, 540, 580, "CP12");
    sheet->SetScale(1000);
    library.AddSheet(sheet);
    m_drawing->SetSheetLibrary(&library);
    m_drawing->Show().geometry = 0;

    // The order matters: the records are cleared at each pass, so after the loop they hold the
    // pass with sheets shown. The checks on the rectangle, pen and label below read that pass.
    for (int show : {0, 1}) {
        SCOPED_TRACE(show);
        m_view->m_calls.clear();
        m_device->m_calls.clear();
        m_drawing->SetShowSheets(static_cast<uint8_t>(show));
        EXPECT_EQ(m_drawing->Draw(), 1);
        EXPECT_EQ(m_view->CountOf(ViewKind::Rectangle), static_cast<size_t>(show));
    }
    const auto rectangles = m_view->CallsOf(ViewKind::Rectangle);
    ASSERT_EQ(rectangles.size(), 1u);
    EXPECT_EQ(rectangles[0].values, std::vector<double>({100, 200, 540, 580}));
    // White pen of width code 2 on the black screen.
    bool pen = false;
    for (const auto& call : m_device->m_calls)
        if (call.kind == DeviceKind::SetPen && call.colour == 0xFFFFFF && call.fontKind == 2)
            pen = true;
    EXPECT_TRUE(pen);
    // The label: 3 mm, its left-bottom corner on the sheet's first corner.
    bool label = false;
    for (const auto& call : m_device->m_calls)
        if (call.kind == DeviceKind::SetTextStyle && call.height == 3.0 && call.code == 8)
            label = true;
    EXPECT_TRUE(label);
    std::vector<std::string> texts;
    for (const auto& call : m_device->m_calls)
        if (call.kind == DeviceKind::DrawTextWrapped) {
            texts.push_back(call.text);
            EXPECT_EQ(call.x1, 100);
            EXPECT_EQ(call.y1, 200);
        }
    // The label joins the scale and the name, with a leading blank. Comparing the whole list also
    // shows that no other wrapped text was drawn.
    EXPECT_EQ(texts, std::vector<std::string>({" 1 : 1000 CP12"}));

    // Kill All erases every sheet, then deletes them.
    m_view->m_calls.clear();
    // After this call the pointer sheet is dangling and must not be used. The first recorded call
    // has to be the change to draw mode 0, since the rectangle that follows is meant to erase the
    // outline.
    EXPECT_EQ(library.KillAll(), 1);
    EXPECT_EQ(library.GetCount(), 0);
    ASSERT_FALSE(m_view->m_calls.empty());
    EXPECT_EQ(m_view->m_calls.front().kind, ViewKind::DrawMode);
    EXPECT_EQ(m_view->m_calls.front().code, 0);
    EXPECT_EQ(m_view->CountOf(ViewKind::Rectangle), 1u);
    // The drawing belongs to the fixture and outlives the local library, whose address it was
    // given. Unlinking it here keeps the drawing from holding a pointer to a destroyed object.
    m_drawing->SetSheetLibrary(nullptr);
}

// A file naming one sheet twice would give it two owners.
TEST_F(SheetTest, ALibraryNamingOneSheetTwiceIsRefused) {
    RecordBytes r;
    // The count promises two entries, but one full sheet record follows. The second entry is a
    // bare object number.
    r.NewClass("SheetLibrary").Word(2);
    r.NewClass("PlanRect").Double(0).Double(0).Double(1).Double(1);
    r.Byte(1).Byte(0).Word(1000).Byte(0).String("CP1").Word(0).String("");
    // Classes and objects share one numbering: the library's class is 1, the library 2, the
    // sheet's class 3 and the sheet 4. Adding a class or object before this point would shift the
    // number.
    r.Word(4);  // the same sheet again
    r.String("SET");
    Archive in(r.str());
    try {
        in.ReadObject(nullptr);
        FAIL() << "read";
    } catch (const ArchiveError& error) {
        // The kind matters, not just that something was thrown: badly built test bytes could fail
        // for another reason, such as running out of data, and would then pass unnoticed.
        EXPECT_EQ(error.GetKind(), ArchiveError::Kind::BadIndex);
    }
}

}  // namespace
