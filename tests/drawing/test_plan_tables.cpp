// Plan tables: the frame and its bands in the shipped stroke font at
// 1:1000, rows added from lines with their id texts, numbering across a
// drawing's tables (also after the job is written and read), deleting rows,
// DXF output, and the stored layouts with their damaged forms.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "drawing/DataSource.h"
#include "drawing/Discrete.h"
#include "drawing/Linear.h"
#include "drawing/MapTable.h"
#include "drawing/SheetLibrary.h"
#include "model/JobFile.h"
#include "model/Angle.h"
#include "model/Length.h"
#include "plan/GraphicText.h"
#include "plan_sheet_fixture.h"
#include "platform/Archive.h"
#include "support/DrawingBuilder.h"
#include "support/RecordBytes.h"
#include "support/TempFolder.h"

namespace {

using TableCall = RecordedDeviceCall::Kind;

struct TableText {
    double x;
    double y;
    std::string text;
};

class TableTest : public PlanSheetTest {
public:
    TableTest() { EXPECT_TRUE(LoadShippedFont()); }

    // The stroke width of the table at text size 2, 1:1000: 37 "A"s.
    double FrameWidth() {
        const double advance = m_ws.GetTextDrv().FindGlyph('A')->GetAdvance();
        return 37.0 * advance * 2.0;
    }
    // A line of the drawing from (x1, y1) to (x2, y2) standing for job
    // line `id`.
    Linear* DrawingLine(double x1, double y1, double x2, double y2, int32_t id = 0) {
        DrawingBuilder build(*m_drawing);
        Linear* line = build.Line({build.Point(x1, y1), build.Point(x2, y2)});
        line->SetObservedLineId(id);
        return line;
    }
    // A line of the given bearing (degrees) and length from (x, y).
    Linear* LineOnBearing(double x, double y, double degrees, double length) {
        const double radians = degrees * std::numbers::pi / 180.0;
        return DrawingLine(x, y, x + length * std::sin(radians), y + length * std::cos(radians));
    }
    MapTable& NewTable(double left, double bottom) {
        m_drawing->AddTable(left, bottom, left, bottom);
        return *m_drawing->GetTables().back();
    }
    std::vector<TableText> DrawnTexts() const {
        std::vector<TableText> texts;
        for (const auto& call : m_device->m_calls)
            if (call.kind == TableCall::DrawTextWrapped) texts.push_back({call.x1, call.y1, call.text});
        return texts;
    }
    // Texts drawn with their x at `x`.
    std::vector<std::string> TextsAt(double x) const {
        std::vector<std::string> out;
        for (const TableText& t : DrawnTexts())
            if (std::abs(t.x - x) < 1e-9) out.push_back(t.text);
        return out;
    }
    struct Rect {
        double left, bottom, right, top;
    };
    static Rect RectOf(const MapTable& table) {
        Rect r{};
        table.GetRect(r.left, r.bottom, r.right, r.top);
        return r;
    }
    size_t TextsCalled(const std::string& text) const {
        size_t n = 0;
        for (const TableText& t : DrawnTexts()) n += t.text == text ? 1 : 0;
        return n;
    }
    std::vector<RecordedDeviceCall> Lines() const {
        std::vector<RecordedDeviceCall> lines;
        for (const auto& call : m_device->m_calls)
            if (call.kind == TableCall::DrawLine) lines.push_back(call);
        return lines;
    }
};

TEST_F(TableTest, EmptyTableDrawsOneBandWithHeadingsAndRules) {
    MapTable& table = NewTable(100, 500);
    m_view->m_calls.clear();
    m_device->m_calls.clear();
    EXPECT_EQ(table.Draw(1), 1);
    const Rect r = RectOf(table);
    EXPECT_DOUBLE_EQ(r.right - r.left, FrameWidth());
    EXPECT_DOUBLE_EQ(r.top, 504.0);  // two text heights of 2 m
    const auto rectangles = m_view->CallsOf(RecordedViewCall::Kind::Rectangle);
    ASSERT_EQ(rectangles.size(), 1u);
    EXPECT_EQ(rectangles[0].values, std::vector<double>({100, 500, r.right, 504}));
    // Heading rule on the bottom (one band), column rules at 4/32 and 20/32.
    const double u = FrameWidth() / 32.0;
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_DOUBLE_EQ(lines[0].y1, 500.0);
    EXPECT_DOUBLE_EQ(lines[0].y2, 500.0);
    EXPECT_DOUBLE_EQ(lines[1].x1, 100 + 4 * u);
    EXPECT_DOUBLE_EQ(lines[2].x1, 100 + 20 * u);
    EXPECT_DOUBLE_EQ(lines[2].y1, 504.0);
    EXPECT_DOUBLE_EQ(lines[2].y2, 500.0);
    // Headings centred on the columns, their tops one millimetre down.
    const auto texts = DrawnTexts();
    ASSERT_EQ(texts.size(), 3u);
    const std::vector<std::pair<std::string, double>> headings = {
        {"No", 100 + 2 * u}, {"Bering", 100 + 12 * u}, {"Jarak", 100 + 26 * u}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(texts[i].text, headings[i].first);
        EXPECT_DOUBLE_EQ(texts[i].x, headings[i].second);
        EXPECT_DOUBLE_EQ(texts[i].y, 503.0);
    }
    EXPECT_TRUE(m_messages.m_calls.empty());
}

TEST_F(TableTest, FirstRowLowersTheBottomByHalfTheTable) {
    MapTable& table = NewTable(0, 500);
    table.Draw(1);
    Linear* line = DrawingLine(10, 10, 60, 10);
    m_device->m_calls.clear();
    EXPECT_EQ(table.AddRowFromLine(*line), 1);
    const Rect r = RectOf(table);
    EXPECT_DOUBLE_EQ(r.bottom, 498.0);  // the empty table was 4 m high
    // Two bands of 4 m and one millimetre for the row.
    EXPECT_DOUBLE_EQ(r.top, 498.0 + 8.0 + 1.0);
    EXPECT_DOUBLE_EQ(table.GetRowHeight(), 4.5);
    // The last drawing's heading rule lies one band below the top.
    const auto lines = Lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_DOUBLE_EQ(lines[lines.size() - 3].y1, r.top - 4.0);
    // The row: number, bearing and distance with their tops one pitch down.
    const double u = FrameWidth() / 32.0;
    EXPECT_EQ(TextsAt(2 * u).back(), "1");
    ASSERT_EQ(table.GetRowCount(), 1);
    const DataSource& row = *table.GetRows()[0];
    ASSERT_NE(row.GetIdText(), nullptr);
    std::string shown;
    row.GetIdText()->GetText(shown);
    EXPECT_EQ(shown, "1");
    EXPECT_EQ(row.GetIdText()->GetRole(), kTextPlanTable);
    EXPECT_DOUBLE_EQ(row.GetDistance()->GetValue(), 50.0);
}

TEST_F(TableTest, AddingALineWithoutEndPointsChangesNothing) {
    MapTable& table = NewTable(0, 500);
    table.Draw(1);
    const Rect before = RectOf(table);
    Linear bare;
    EXPECT_EQ(table.AddRowFromLine(bare), 0);
    EXPECT_EQ(table.GetRowCount(), 0);
    const Rect after = RectOf(table);
    EXPECT_EQ(after.bottom, before.bottom);
    EXPECT_EQ(after.top, before.top);
}

TEST_F(TableTest, IdTextsSitBesideTheirLines) {
    struct Case {
        double bearing;
        double offset;       // metres at 1:1000
        double towards;      // degrees
    };
    // 350 + 90 = 440 degrees is not brought below a full circle.
    const Case cases[] = {{10, 2.0, 100}, {350, 4.0, 80}, {45, 4.0, 135}, {0, 2.0, 90}};
    MapTable& table = NewTable(-500, -500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bearing);
        Linear* line = LineOnBearing(1000, 1000, c.bearing, 100);
        ASSERT_EQ(table.AddRowFromLine(*line), 1);
        const GraphicText* id = table.GetRows().back()->GetIdText();
        ASSERT_NE(id, nullptr);
        const double b = c.bearing * std::numbers::pi / 180.0;
        const double t = c.towards * std::numbers::pi / 180.0;
        double x = 0.0, y = 0.0;
        id->GetPosition(x, y);
        EXPECT_NEAR(x, 1000 + 50 * std::sin(b) + c.offset * std::sin(t), 1e-6);
        EXPECT_NEAR(y, 1000 + 50 * std::cos(b) + c.offset * std::cos(t), 1e-6);
        EXPECT_FLOAT_EQ(id->GetHeight(), 2.0f);
    }
}

TEST_F(TableTest, DeletingTheOnlyRowShowsTheLineLabelsAgain) {
    Linear* line = DrawingLine(10, 10, 60, 10, 70001);
    // A label over four cells is erased once for each of them.
    auto* label = new GraphicText;
    label->SetText("LABEL");
    label->SetPosition(998, 1001);
    label->SetLineNumber(static_cast<uint16_t>(70001));
    m_drawing->AddText(label);
    MapTable& table = NewTable(0, 500);
    m_device->m_calls.clear();
    ASSERT_EQ(table.AddRowFromLine(*line), 1);
    EXPECT_EQ(TextsCalled("LABEL"), 4u);
    GraphicText* id = table.GetRows()[0]->GetIdText();
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->GetLineNumber(), static_cast<uint16_t>(70001));  // the low 16 bits
    EXPECT_EQ(label->GetVisible(), 0);

    m_messages.m_calls.clear();
    EXPECT_EQ(table.DeleteRow(2), 1);  // no such row: only erased and drawn
    EXPECT_EQ(table.GetRowCount(), 1);
    EXPECT_EQ(table.DeleteRow(1), 1);
    EXPECT_EQ(table.GetRowCount(), 0);
    EXPECT_EQ(label->GetVisible(), 1);
    // The id text is out of the cells and kept for undelete.
    EXPECT_TRUE(m_drawing->HoldsDeleted(id));
    for (const auto& [key, cell] : m_drawing->GetCells()) EXPECT_FALSE(cell->Texts().Contains(id));
    EXPECT_TRUE(m_messages.m_calls.empty());
    EXPECT_EQ(StatusTexts().back(), "Text Deleted!");
}

TEST_F(TableTest, RowsAreNumberedAcrossTablesAlsoAfterTheJobIsReadAgain) {
    MapTable& first = NewTable(0, 500);
    MapTable& second = NewTable(300, 500);
    for (int i = 0; i < 5; ++i)
        (i < 3 ? first : second).AddRowFromLine(*DrawingLine(10 * i, 0, 10 * i, 50, 100 + i));
    const double u = FrameWidth() / 32.0;
    auto numbers = [&](GraphicContainer& drawing) {
        m_device->m_calls.clear();
        drawing.DrawTables(1);
        return std::make_pair(TextsAt(2 * u), TextsAt(300 + 2 * u));
    };
    auto drawn = numbers(*m_drawing);
    EXPECT_EQ(drawn.first, std::vector<std::string>({"No", "1", "2", "3"}));
    EXPECT_EQ(drawn.second, std::vector<std::string>({"No", "4", "5"}));
    EXPECT_EQ(m_drawing->TotalTableRows(), 5);

    // The job with its drawing and a sheet library, written and read.
    auto* library = new SheetLibrary("SET A");
    auto* sheet = new PlanRect;
    sheet->SetName("CP12");
    sheet->SetNameCounter(2);
    library->AddSheet(sheet);
    m_store->AddSheetLibrary(library);
    m_store->AddGraphicContainer(m_drawing.release());
    TempFolder folder;
    const std::filesystem::path path = folder.path() / "TABLES.vlx";
    ASSERT_EQ(m_store->SaveAs(path), 1);
    auto read = std::make_unique<MapObj>();
    JobFileError error;
    ASSERT_EQ(read->LoadFile(path, &error), 1) << error.reason;
    SetMapObj(m_store.get());
    GraphicContainer* again = read->FindGraphicContainer("PLAN");
    ASSERT_NE(again, nullptr);
    m_view->ShowDrawing(again);
    drawn = numbers(*again);
    EXPECT_EQ(drawn.first, std::vector<std::string>({"No", "1", "2", "3"}));
    EXPECT_EQ(drawn.second, std::vector<std::string>({"No", "4", "5"}));
    // Each row's id text is the text filed in the drawing.
    for (const auto& table : again->GetTables())
        for (const auto& row : table->GetRows()) {
            GraphicText* id = row->GetIdText();
            ASSERT_NE(id, nullptr);
            std::vector<int32_t> keys;
            again->GetTextCells(*id, keys);
            ASSERT_FALSE(keys.empty());
            EXPECT_TRUE(again->FindCell(keys[0])->Texts().Contains(id));
        }
    const SheetLibrary* libraryAgain = read->FindSheetLibrary("SET A");
    ASSERT_NE(libraryAgain, nullptr);
    ASSERT_EQ(libraryAgain->GetCount(), 1);
    EXPECT_EQ(libraryAgain->GetSheets()[0]->GetName(), "CP12");
    EXPECT_EQ(libraryAgain->GetSheets()[0]->GetNameCounter(), 2);
    m_view->ShowDrawing(nullptr);
    read.reset();
    SetMapObj(m_store.get());
}

TEST_F(TableTest, WrittenAndReadBackKeepsTheRectangleRowsAndOneSharedIdText) {
    MapTable& table = NewTable(0, 500);
    table.SetTextSize(3);
    for (int i = 0; i < 2; ++i) table.AddRowFromLine(*DrawingLine(0, 10 * i, 40, 10 * i + 5));
    Archive out;
    out.WriteObject(m_drawing.get());
    const std::string bytes = out.TakeBuffer();
    Archive in(bytes);
    auto read = in.ReadOwned<GraphicContainer>();
    ASSERT_TRUE(read);
    EXPECT_TRUE(in.AtEnd());
    ASSERT_EQ(read->GetTables().size(), 1u);
    const MapTable& a = table;
    const MapTable& b = *read->GetTables()[0];
    const Rect ra = RectOf(a), rb = RectOf(b);
    EXPECT_EQ(std::vector<double>({ra.left, ra.bottom, ra.right, ra.top}),
              std::vector<double>({rb.left, rb.bottom, rb.right, rb.top}));
    EXPECT_EQ(b.GetTextSize(), 3);
    ASSERT_EQ(b.GetRowCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const DataSource& row = *b.GetRows()[static_cast<size_t>(i)];
        EXPECT_DOUBLE_EQ(row.GetBearing()->GetValue(),
                         a.GetRows()[static_cast<size_t>(i)]->GetBearing()->GetValue());
        GraphicText* id = row.GetIdText();
        ASSERT_NE(id, nullptr);
        std::vector<int32_t> keys;
        read->GetTextCells(*id, keys);
        ASSERT_FALSE(keys.empty());
        EXPECT_TRUE(read->FindCell(keys[0])->Texts().Contains(id));
    }
    EXPECT_TRUE(in.ReleaseUnadopted().empty());

    // A table kind nothing creates but files carry: its fields after the
    // table's.
    UserMapTable user;
    user.SetRect(1, 2, 3, 4);
    user.SetUserFields("NOTE", {7, 8, 9});
    Archive userOut;
    userOut.WriteObject(&user);
    const std::string userBytes = userOut.TakeBuffer();
    // Class tag, schema, name; no rows; four doubles, text size; the text
    // and three words.
    EXPECT_EQ(userBytes.size(), 6 + 12 + 2 + 4 * 8 + 2 + 5 + 6u);
    // Left, top, bottom, right: bottom before right.
    double stored[4];
    std::memcpy(stored, userBytes.data() + 6 + 12 + 2, sizeof stored);
    EXPECT_EQ(std::vector<double>(stored, stored + 4), std::vector<double>({1, 4, 2, 3}));
    Archive userIn(userBytes);
    auto userAgain = userIn.ReadOwned<UserMapTable>();
    ASSERT_TRUE(userAgain);
    const Rect ru = RectOf(*userAgain);
    EXPECT_EQ(std::vector<double>({ru.left, ru.bottom, ru.right, ru.top}),
              std::vector<double>({1, 2, 3, 4}));
    EXPECT_EQ(userAgain->GetUserText(), "NOTE");
    EXPECT_EQ(userAgain->GetUserValues(), (std::array<uint16_t, 3>{7, 8, 9}));
}

TEST_F(TableTest, OnADxfDeviceTablesAreDxfEntitiesOnTheDrawingsLayer) {
    MapTable& table = NewTable(0, 500);
    table.AddRowFromLine(*DrawingLine(0, 0, 40, 5));
    m_device->m_deviceType = kDeviceDxf;
    m_device->m_calls.clear();
    m_messages.m_calls.clear();
    m_drawing->DrawTables(1);
    size_t lines = 0, texts = 0;
    std::vector<std::string> written;
    for (const auto& call : m_device->m_calls) {
        EXPECT_NE(call.kind, TableCall::SetPen);
        EXPECT_NE(call.kind, TableCall::DrawLine);
        if (call.kind == TableCall::WriteDxfLine) {
            ++lines;
            EXPECT_EQ(call.layer, "PLAN");
        }
        if (call.kind == TableCall::WriteDxfText) {
            ++texts;
            EXPECT_EQ(call.layer, "PLAN");
            EXPECT_EQ(call.height, 2.0);
            written.push_back(call.text);
        }
    }
    EXPECT_EQ(lines, 3u);
    ASSERT_EQ(texts, 7u);  // three headings, the row's three texts, its id text
    EXPECT_EQ(written[0], "No");
    EXPECT_EQ(written[3], "1");
    EXPECT_EQ(written[6], "1");
    EXPECT_TRUE(m_messages.m_calls.empty());
}

// A text over four cells leaves every one of them and is kept for
// undelete; without a drawing window the drawing itself keeps it.
TEST_F(TableTest, DeleteTextTakesTheTextOutOfItsCells) {
    for (bool window : {true, false}) {
        SCOPED_TRACE(window);
        auto* text = new GraphicText;
        text->SetText("CORNER");
        text->SetPosition(998.0, 1001.0);
        m_drawing->AddText(text);
        std::vector<int32_t> keys;
        m_drawing->GetTextCells(*text, keys);
        ASSERT_EQ(keys.size(), 4u);
        if (!window) m_view->ShowDrawing(nullptr);
        m_frame.m_calls.clear();
        EXPECT_EQ(m_drawing->DeleteText(text), 1);
        for (int32_t key : keys) EXPECT_FALSE(m_drawing->FindCell(key)->Texts().Contains(text));
        EXPECT_TRUE(m_drawing->HoldsDeleted(text));
        EXPECT_EQ(StatusTexts(), std::vector<std::string>({"Text Deleted!"}));
        m_view->ShowDrawing(m_drawing.get());
    }
}

TEST_F(TableTest, TextSizeIdTextsAndCopies) {
    Linear* line = DrawingLine(10, 10, 60, 10, 9);
    auto* label = new GraphicText;
    label->SetText("LABEL");
    label->SetPosition(30, 12);
    label->SetLineNumber(9);
    m_drawing->AddText(label);
    MapTable& table = NewTable(0, 500);
    ASSERT_EQ(table.AddRowFromLine(*line), 1);
    GraphicText* id = table.GetRows()[0]->GetIdText();
    table.SetTextSize(3);
    EXPECT_EQ(table.GetTextSize(), 3);
    EXPECT_FLOAT_EQ(id->GetHeight(), 3.0f);
    const Rect r = RectOf(table);
    EXPECT_DOUBLE_EQ(r.right - r.left, FrameWidth() * 1.5);

    // A copy: its own values, linked as partners, and a copy of the id text
    // for the copy's drawing to file.
    MapTable copy;
    EXPECT_EQ(table.CopyTo(copy), 1);
    const Rect rc = RectOf(copy);
    EXPECT_EQ(std::vector<double>({rc.left, rc.bottom, rc.right, rc.top}),
              std::vector<double>({r.left, r.bottom, r.right, r.top}));
    EXPECT_EQ(copy.GetTextSize(), 3);
    EXPECT_EQ(copy.GetFirstRowNumber(), 0);
    ASSERT_EQ(copy.GetRowCount(), 1);
    const DataSource& row = *copy.GetRows()[0];
    EXPECT_NE(row.GetBearing(), table.GetRows()[0]->GetBearing());
    EXPECT_EQ(row.GetBearing()->GetPartner(), row.GetDistance());
    EXPECT_EQ(row.GetDistance()->GetPartner(), row.GetBearing());
    ASSERT_NE(row.GetIdText(), nullptr);
    EXPECT_NE(row.GetIdText(), id);
    std::unique_ptr<GraphicText> copiedId(row.GetIdText());
    double x1, y1, x2, y2;
    id->GetPosition(x1, y1);
    copiedId->GetPosition(x2, y2);
    EXPECT_EQ(x1, x2);
    EXPECT_EQ(y1, y2);

    // Removing the id texts keeps the rows and shows the labels again.
    EXPECT_EQ(label->GetVisible(), 0);
    table.RemoveIdTexts();
    EXPECT_EQ(table.GetRowCount(), 1);
    EXPECT_EQ(table.GetRows()[0]->GetIdText(), nullptr);
    EXPECT_TRUE(m_drawing->HoldsDeleted(id));
    EXPECT_EQ(label->GetVisible(), 1);
    EXPECT_EQ(m_view->m_calls.back().kind, RecordedViewCall::Kind::DrawMode);
    EXPECT_EQ(m_view->m_calls.back().code, 1);
}

// ---- Stored layouts and damaged files

RecordBytes& AngleBody(RecordBytes& r) {
    return r.Double(12.3045).Word(1).Byte(3).Byte(1).Byte(10).Null();
}
RecordBytes& LengthBody(RecordBytes& r, bool layoutByte) {
    r.Double(25.5).Byte(3).Byte(0).Byte(10).Null();
    return layoutByte ? r.Byte(0) : r;
}
// A version-15 row: a whole text record (no class), bearing, distance.
RecordBytes OldRow() {
    RecordBytes r;
    r.NewClass("DataSource");
    for (int i = 0; i < 8; ++i) r.Double(i);
    r.Byte(22);
    r.NewClass("Text").String("7").Word(0).Word(0);
    r.Double(5).Double(6).Double(0).Byte(0).Long(6).Byte(0).Byte(0).Word(16).Float(2.88f);
    r.Word(0).Byte(0).Float(2.0f);
    r.NewClass("Angle");
    AngleBody(r);
    r.NewClass("Length");
    LengthBody(r, false);
    return r;
}

class TableRecordTest : public TableTest {
public:
    // Reads one object at the version; 0 when refused, with the kind.
    int ReadTableBytes(const std::string& bytes, uint8_t version, int objects = 1) {
        m_ws.SetVersionRead(version);
        Archive in(bytes);
        try {
            for (int i = 0; i < objects; ++i)
                if (CObject* obj = in.ReadObject(nullptr)) m_read.emplace_back(in.Adopt(obj));
        } catch (const ArchiveError& error) {
            m_kind = error.GetKind();
            return 0;
        }
        return 1;
    }
    std::vector<std::unique_ptr<CObject>> m_read;
    ArchiveError::Kind m_kind = ArchiveError::Kind::EndOfFile;
};

TEST_F(TableRecordTest, AVersion15RowSkipsItsTextAndHasNoIdText) {
    ASSERT_EQ(ReadTableBytes(OldRow().str(), 15), 1);
    const auto* row = dynamic_cast<DataSource*>(m_read.at(0).get());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetIdText(), nullptr);
    EXPECT_DOUBLE_EQ(row->GetBearing()->GetValue(), 12.3045);
    EXPECT_DOUBLE_EQ(row->GetDistance()->GetValue(), 25.5);
    // Drawn, it tells the id text is missing, each time.
    MapTable table;
    table.AddRow(static_cast<DataSource*>(m_read[0].release()));
    m_read.clear();
    table.Draw(1);
    table.Draw(0);
    EXPECT_EQ(m_messages.Texts(),
              std::vector<std::string>({"Error In Creating ID", "Error In Creating ID"}));
}

// The old row's text and its content are freed once the row is read: a
// later reference to the content is refused instead of reaching freed
// memory (the content is object 4: after the row's class and the row, and
// the content's class).
TEST_F(TableRecordTest, AReferenceToAFreedOldRowTextIsRefused) {
    RecordBytes r = OldRow();
    r.Word(4);
    EXPECT_EQ(ReadTableBytes(r.str(), 15, 2), 0);
    EXPECT_EQ(m_kind, ArchiveError::Kind::BadIndex);
}

TEST_F(TableRecordTest, OwnedMembersNamedTwiceOrMissingAreRefused) {
    // Table: class 1, table 2; first row: class 3, row 4, Angle class 5,
    // bearing 6, Length class 7, distance 8.
    auto table = [](const std::function<void(RecordBytes&)>& secondRow) {
        RecordBytes r;
        r.NewClass("MapTable").Word(2);
        r.NewClass("DataSource");
        r.NewClass("Angle");
        AngleBody(r);
        r.NewClass("Length");
        LengthBody(r, true);
        r.Null();
        secondRow(r);
        r.Double(0).Double(10).Double(0).Double(10).Word(2);
        return r.str();
    };
    struct Case {
        const char* damage;
        std::function<void(RecordBytes&)> secondRow;
    };
    const Case cases[] = {
        {"the first row again", [](RecordBytes& r) { r.Word(4); }},
        {"the first row's bearing", [](RecordBytes& r) { r.Word(0x8003).Word(6).Word(8).Null(); }},
        {"a null bearing",
         [](RecordBytes& r) {
             r.Word(0x8003).Null().Word(0x8007);
             LengthBody(r, true).Null();
         }},
        {"a null distance",
         [](RecordBytes& r) {
             r.Word(0x8003).Word(0x8005);
             AngleBody(r).Null().Null();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        m_read.clear();
        EXPECT_EQ(ReadTableBytes(table(c.secondRow), 30), 0);
        EXPECT_EQ(m_kind, ArchiveError::Kind::BadIndex);
    }
    // Sound, the same table reads.
    EXPECT_EQ(ReadTableBytes(table([](RecordBytes& r) {
                                 r.Word(0x8003).Word(0x8005);
                                 AngleBody(r).Word(0x8007);
                                 LengthBody(r, true).Null();
                             }),
                             30),
              1);
}

}  // namespace
