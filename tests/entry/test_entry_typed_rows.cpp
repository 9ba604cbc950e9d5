// Keys typed into the line-shaped entry grids, as a surveyor types them, and
// the job they leave: a row stored on the grid's last row runs on into a new
// row whose From is the stored To, on every grid; a row whose bearing and
// distance were never given is not stored as 0.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "entry/DataEntryView.h"
#include "entry_grid_fixture.h"
#include "model/POLine.h"
#include "model/Station.h"
#include "platform/Format.h"

namespace {

enum class Shape { FieldBook, Line, Ak, Po };

const char* ShapeName(Shape shape) {
    switch (shape) {
        case Shape::FieldBook: return "field book";
        case Shape::Line: return "line";
        case Shape::Ak: return "AK line";
        case Shape::Po: return "PO line";
    }
    return "";
}

class EntryTypedRowsTest : public EntryGridTest {
protected:
    ~EntryTypedRowsTest() override { m_view.reset(); }

    // A new job with the field book FB1 and no window open.
    void NewJob() {
        m_view.reset();
        m_grid.SetNumberRows(0);
        m_store = std::make_unique<MapObj>();
        SetMapObj(m_store.get());
        m_workspace.SetJobInfo(std::make_unique<JobInfo>());
        m_book = AddFieldBook("FB1");
    }

    // `count` lines the grid of `shape` lists, joining stations 1001, 1002 ...
    void AddListed(Shape shape, int count) {
        for (int i = 0; i < count; ++i) {
            const std::string from = Format("%d", 1001 + i), to = Format("%d", 1002 + i);
            if (shape == Shape::FieldBook || shape == Shape::Line) {
                AddLine(from, to, 10.0, 5.0);
                continue;
            }
            std::unique_ptr<ReducedLine> line;
            if (shape == Shape::Po)
                line = std::make_unique<POLine>();
            else
                line = std::make_unique<ReducedLine>();
            line->SetFromStation(from);
            line->SetToStation(to);
            line->SetBearing(10.0, kAnglePacked);
            line->SetDistance(5.0, kMetre);
            line->SetKind(shape == Shape::Po ? kLinePO : kLineAk);
            line->SetNumber(Job().NextLineNumber());
            std::string reference = "R0";
            line->SetFieldBookByName(reference);
            EXPECT_EQ(line->StoreInJob(), kDone);
            line.release();
        }
    }

    // Opens the grid of `shape` as the data-entry window does, at the
    // install defaults of the workspace.
    void OpenShape(Shape shape) {
        m_workspace.SetCurrentFieldBook(m_book);
        m_workspace.SetShowMarker(shape == Shape::FieldBook ? 1 : 0);
        const char mode = shape == Shape::Ak   ? kEntryModeAkLines
                          : shape == Shape::Po ? kEntryModePoLines
                                               : kEntryModeFieldBook;
        m_view = std::make_unique<DataEntryView>(&m_grid, mode);
        m_messages.m_calls.clear();
    }

    // The keys of one leg: From, To, bearing, distance, and the reference
    // or CP number where the grid has one.
    static std::string Leg(Shape shape, const std::string& from, const std::string& to,
                           const std::string& bearing, const std::string& distance) {
        std::string keys = from + "\r";
        // The field-book grid's mark popup after a station without a mark
        // is closed; the mark cells take no keys.
        keys += to + "\r" + bearing + "\r" + distance + "\r";
        if (shape == Shape::Ak) keys += "R\r";
        if (shape == Shape::Po) keys += "CP\r";
        return keys;
    }

    // "from-to bearing distance" of the stored line, or "none".
    std::string Stored(const std::string& from, const std::string& to) {
        ReducedLine* line = m_store->FindLine(from, to);
        if (!line) return "none";
        std::string book;
        line->GetFieldBookName(book);
        return Format("%s-%s %.4f %.3f %s", line->GetFromName().c_str(), line->GetToName().c_str(),
                      line->GetBearing().GetValue(), line->GetDistance().GetValue(), book.c_str());
    }

    // Puts the cursor on a cell as the grid's own moves do: the cell left
    // is not committed on the way.
    void Place(int col, int row) {
        if (col == m_grid.GetCurrentCol() && row == m_grid.GetCurrentRow()) return;
        m_view->Grid()->m_skip = kSkipNextChange;
        m_grid.GotoCell(col, row);
    }

    std::unique_ptr<DataEntryView> m_view;
};

// The last row of a grid that opened with one row more than its lines: the
// stored row runs on into a new row whose From is the To just stored, leg
// after leg, and the line stored before keeps what it had.
TEST_F(EntryTypedRowsTest, LegsTypedOnTheLastRowRunOnIntoNewRows) {
    struct Leg {
        const char* from;
        const char* to;
        const char* bearing;
        const char* distance;
        const char* stored;  // bearing and distance as stored
    };
    const Leg legs[] = {{"1", "2", "45.3020", "12.3", "45.3020 12.300"},
                        {"2", "3", "90", "5", "90.0000 5.000"},
                        {"3", "4", "135.1530", "7.25", "135.1530 7.250"},
                        {"4", "5", "180", "9", "180.0000 9.000"}};
    for (Shape shape : {Shape::FieldBook, Shape::Line, Shape::Ak, Shape::Po}) {
        for (int loaded : {29, 34}) {
            SCOPED_TRACE(Format("%s grid, %d lines", ShapeName(shape), loaded));
            NewJob();
            AddListed(shape, loaded);
            OpenShape(shape);
            ASSERT_EQ(m_grid.GetNumberRows(), loaded + 1);
            const std::string before = Stored(Format("%d", loaded), Format("%d", loaded + 1));
            m_grid.GotoCell(0, loaded);
            const char* book = shape == Shape::Ak ? "R" : shape == Shape::Po ? "CP" : "FB1";
            for (size_t i = 0; i < std::size(legs); ++i) {
                const Leg& leg = legs[i];
                SCOPED_TRACE(Format("leg %s-%s", leg.from, leg.to));
                m_grid.Type(EntryTypedRowsTest::Leg(shape, leg.from, leg.to, leg.bearing, leg.distance));
                EXPECT_EQ(Stored(leg.from, leg.to),
                          Format("%s-%s %s %s", leg.from, leg.to, leg.stored, book));
                // The next row waits at its From, filled with the To.
                const int next = loaded + static_cast<int>(i) + 1;
                EXPECT_EQ(m_grid.GetCurrentRow(), next);
                EXPECT_EQ(m_grid.GetCurrentCol(), 0);
                EXPECT_EQ(Cell(0, next), leg.to);
            }
            EXPECT_EQ(Stored(Format("%d", loaded), Format("%d", loaded + 1)), before);
            EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{});
        }
    }
}

// Esc drops a bearing being typed; Enter on through the empty bearing and
// distance gives them no 0 of the buffer, and the row is not stored.
TEST_F(EntryTypedRowsTest, ARowWithoutBearingOrDistanceIsNotStored) {
    struct Case {
        Shape shape;
        const char* keys;
        // The bearing cell at the end: the PO grid keeps the cursor on the
        // empty bearing, so the CP number lands there and is refused.
        const char* bearingCell;
    } cases[] = {
        {Shape::Ak, "12\r13\r45.30\x1B\r\r\r\rCP\r", ""},
        {Shape::Po, "12\r13\r45.30\x1B\r\r\r\rCP\r", "CP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ShapeName(c.shape));
        m_view.reset();
        m_grid.SetNumberRows(0);
        OpenShape(c.shape);
        m_grid.GotoCell(0, 0);
        m_grid.Type(c.keys);
        EXPECT_EQ(Stored("12", "13"), "none");
        EXPECT_EQ(Cell(2, 0), c.bearingCell);
        EXPECT_EQ(Cell(3, 0), "");
        // The cursor is on the first value missing.
        EXPECT_EQ(m_grid.GetCurrentCol(), kColBearing);
        EXPECT_EQ(m_grid.GetCurrentRow(), 0);
    }
}

// A bearing or distance cell holds one number: a comma or a blank inside
// it ("45,3020", "12 5") is refused with the cell's message and the text
// stays to be mended, on a new row, on a stored row and on Update; it is
// never read as the number before the comma. So is a number without a digit
// (".", "-"), and a bearing whose seconds are 60, at any number of degrees.
TEST_F(EntryTypedRowsTest, ABearingOrDistanceHoldingMoreThanItsNumberIsRefused) {
    struct Case {
        const char* bearing;
        const char* distance;  // null: the bearing is refused first
        const char* message;
    };
    const Case cases[] = {
        {"45,3020", nullptr, "Invalid Bearing !"},
        {"45 3020", nullptr, "Invalid Bearing !"},
        {"45.3020x", nullptr, "Invalid Bearing !"},
        {"45.3020", "12,5", "Invalid Distance !"},
        {"45.3020", "12 5", "Invalid Distance !"},
        {".", nullptr, "Invalid Bearing !"},
        {"300.0060", nullptr, "Invalid Bearing !"},
        {"359.5560", nullptr, "Invalid Bearing !"},
        {"100.0060", nullptr, "Invalid Bearing !"},
        {"45.3020", "-", "Invalid Distance !"},
        {"45.3020", ".", "Invalid Distance !"},
        {"45.3020", "-.", "Invalid Distance !"},
    };
    for (Shape shape : {Shape::FieldBook, Shape::Line, Shape::Ak, Shape::Po}) {
        const bool fieldBook = shape == Shape::FieldBook;
        const int bearingCol = fieldBook ? 6 : kColBearing;
        const int distanceCol = fieldBook ? 7 : kColDistance;
        const char* book = shape == Shape::Ak ? "R" : shape == Shape::Po ? "CP" : "FB1";
        for (const Case& c : cases) {
            SCOPED_TRACE(Format("%s grid, %s %s", ShapeName(shape), c.bearing,
                                c.distance ? c.distance : ""));
            NewJob();
            OpenShape(shape);
            m_grid.GotoCell(0, 0);
            m_grid.Type(std::string("1\r2\r") + c.bearing + "\r" +
                        (c.distance ? std::string(c.distance) + "\r" : ""));
            EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{c.message});
            EXPECT_EQ(Stored("1", "2"), "none");
            const int col = c.distance ? distanceCol : bearingCol;
            EXPECT_EQ(m_grid.GetCurrentCol(), col);
            EXPECT_EQ(Cell(col, 0), c.distance ? c.distance : c.bearing);
            // Mended, the row is stored as typed.
            const std::string tail = shape == Shape::Ak ? "R\r" : shape == Shape::Po ? "CP\r" : "";
            m_grid.Type((c.distance ? "" : "45.3020\r") + std::string("12.5\r") + tail);
            EXPECT_EQ(Stored("1", "2"), Format("1-2 45.3020 12.500 %s", book));
        }
    }
}

// The same on a stored row: typed over the line's values, then Update with
// the refused text still in the cell; the line keeps what it had.
TEST_F(EntryTypedRowsTest, AStoredRowKeepsItsValuesWhenACellHoldsMoreThanItsNumber) {
    for (Shape shape : {Shape::FieldBook, Shape::Line, Shape::Ak, Shape::Po}) {
        const bool fieldBook = shape == Shape::FieldBook;
        for (bool distance : {false, true}) {
            SCOPED_TRACE(Format("%s grid, %s", ShapeName(shape), distance ? "distance" : "bearing"));
            NewJob();
            AddListed(shape, 1);
            OpenShape(shape);
            const std::string before = Stored("1001", "1002");
            const int col = (fieldBook ? 6 : kColBearing) + (distance ? 1 : 0);
            const char* typed = distance ? "12,5" : "45,3020";
            const char* message = distance ? "Invalid Distance !" : "Invalid Bearing !";
            Place(col, 0);
            m_grid.Type(std::string(typed) + "\r");
            EXPECT_EQ(Cell(col, 0), typed);
            m_view->RunCommand(kCmdEntryUpdate);
            EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{message, message}));
            EXPECT_EQ(Stored("1001", "1002"), before);
        }
    }
}

// The computed-line grid stores each row whole as its reference is
// committed: a bearing or distance holding more than its number, or no
// digit (".", "-"), or a bearing of 60 seconds, is told in a box as it is
// left and again when the row is committed, the cursor stays on it, and
// the line keeps every value and its reference; "-0" is a distance of 0,
// stored and shown without a sign.
TEST_F(EntryTypedRowsTest, AComputedLineKeepsItsValuesWhenACellHoldsMoreThanItsNumber) {
    struct Case {
        int col;
        const char* text;
        const char* refused;
        const char* stored;
    };
    const Case cases[] = {
        {kColBearing, "10,3000", "Invalid Bearing !", "3-4 20.0000 6.000 "},
        {kColBearing, "10 3000", "Invalid Bearing !", "3-4 20.0000 6.000 "},
        {kColDistance, "12,5", "Invalid Distance !", "3-4 20.0000 6.000 "},
        {kColBearing, "10.3000", nullptr, "3-4 10.3000 6.000 C"},
        {kColDistance, "-", "Invalid Distance !", "3-4 20.0000 6.000 "},
        {kColDistance, "-.", "Invalid Distance !", "3-4 20.0000 6.000 "},
        {kColBearing, ".", "Invalid Bearing !", "3-4 20.0000 6.000 "},
        {kColBearing, "300.0060", "Invalid Bearing !", "3-4 20.0000 6.000 "},
        {kColDistance, "-0", nullptr, "3-4 20.0000 0.000 C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        m_store = std::make_unique<MapObj>();
        SetMapObj(m_store.get());
        const ReducedLine* stored = AddComputedLine("3", "4", 20.0, 6.0);
        ASSERT_NE(stored, nullptr);
        m_messages.m_calls.clear();
        // A window of its own: its cursor starts on the first cell.
        FakeGrid grid;
        DataEntryView view(&grid, kEntryModeCompLines);
        grid.GotoCell(c.col, 0);
        grid.Type(std::string(c.text) + "\r");
        if (c.refused) {
            EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{c.refused});
            EXPECT_EQ(grid.GetCurrentCol(), c.col);
        }
        grid.GotoCell(4, 0);
        grid.Type("c\r");
        EXPECT_EQ(Stored("3", "4"), c.stored);
        if (c.refused) {
            EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{c.refused, c.refused}));
            EXPECT_EQ(grid.GetCurrentCol(), c.col);
            // Closing asks, and Yes keeps the window open on the cell.
            m_messages.m_answers = {kAnswerYes};
            EXPECT_FALSE(view.QueryClose());
            EXPECT_EQ(Stored("3", "4"), c.stored);
        }
        EXPECT_FALSE(std::signbit(stored->GetDistance().GetValue()));
    }
}

// ---- Numbers with no digit or with 60 seconds, station ids, From + 1 -------------------

// "." typed over a stored line's bearing, left with Enter and then with a
// click on another row, or stored by Update: the line keeps its bearing.
TEST_F(EntryTypedRowsTest, APointTypedOverAStoredBearingIsRefused) {
    for (Shape shape : {Shape::FieldBook, Shape::Line, Shape::Ak, Shape::Po}) {
        SCOPED_TRACE(ShapeName(shape));
        NewJob();
        AddListed(shape, 2);
        OpenShape(shape);
        const std::string before = Stored("1001", "1002");
        const int col = shape == Shape::FieldBook ? 6 : kColBearing;
        Place(col, 0);
        m_grid.Type(".\r");
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Invalid Bearing !"});
        EXPECT_EQ(Cell(col, 0), ".");
        EXPECT_EQ(m_grid.GetCurrentCol(), col);
        m_grid.GotoCell(0, 1);
        EXPECT_EQ(Stored("1001", "1002"), before);
        m_view->RunCommand(kCmdEntryUpdate);
        EXPECT_EQ(Stored("1001", "1002"), before);
    }
}

// In region mode 23 stations are numbered: a station typed with zeros
// before its number is the station without them, in every line grid, as
// one typed with blanks around it already is; the field-book grid shows the
// mark of that station. Other regions keep "01" as typed.
TEST_F(EntryTypedRowsTest, AStationTypedWithLeadingZerosIsTheNumberedStation) {
    for (Shape shape : {Shape::FieldBook, Shape::Line, Shape::Ak, Shape::Po}) {
        for (const int16_t region : {kRegion23, kRegion21}) {
            SCOPED_TRACE(Format("%s grid, region %d", ShapeName(shape), region));
            NewJob();
            m_workspace.SetRegionMode(kRegion23);
            auto station = std::make_unique<Station>("1");
            station->SetMarkerText("BKL", "5", "1");
            m_store->AddStation(station.release());
            m_workspace.SetRegionMode(region);
            OpenShape(shape);
            m_grid.GotoCell(0, 0);
            m_grid.Type(Leg(shape, "01", " 002", "45.3020", "12.5"));
            const bool numbered = region == kRegion23;
            const char* book = shape == Shape::Ak ? "R" : shape == Shape::Po ? "CP" : "FB1";
            EXPECT_EQ(Stored("1", "2"), numbered ? Format("1-2 45.3020 12.500 %s", book) : "none");
            EXPECT_EQ(Stored("01", "002"),
                      numbered ? "none" : Format("01-002 45.3020 12.500 %s", book));
            EXPECT_EQ(m_store->FindStation("01") != nullptr, !numbered);
            EXPECT_EQ(m_store->GetStations().size(), 3u - (numbered ? 1u : 0u));
            // Station 1's stone number, shown for 01.
            if (shape == Shape::FieldBook) {
                EXPECT_EQ(Cell(2, 0), numbered ? "5/1" : "");
            }
        }
    }
    m_workspace.SetRegionMode(kRegion23);
}

// Leaving the From cell of a new row proposes the next station as To, but
// a From of 2147483647 or more has no next one: nothing is proposed (the
// sum would overflow into "-2147483648").
TEST_F(EntryTypedRowsTest, AFromWithoutANextNumberProposesNoTo) {
    struct Case {
        const char* from;
        const char* proposed;
    };
    const Case cases[] = {
        {"2147483646", "2147483647"},
        {"2147483647", ""},
        {"99999999999", ""},
        {"2147483647A", ""},
    };
    for (Shape shape : {Shape::FieldBook, Shape::Line}) {
        const int toCol = shape == Shape::FieldBook ? 3 : kColTo;
        for (const Case& c : cases) {
            SCOPED_TRACE(Format("%s grid, %s", ShapeName(shape), c.from));
            NewJob();
            OpenShape(shape);
            Place(0, 0);
            m_grid.Type(std::string(c.from) + "\r");
            EXPECT_EQ(Cell(toCol, 0), c.proposed);
            EXPECT_EQ(m_grid.GetCurrentCol(), toCol);
        }
    }
}

}  // namespace
