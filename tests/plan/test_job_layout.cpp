// Job files of a labelled job read by a reader written from the job file's
// documented layout (tests/support/JobLayoutReader.h): version 30, every
// record as that layout gives it, and whatever this program keeps beyond it
// (which drawing texts the labelling made) after the last record. Jobs the
// earlier build wrote as version 31 open with their labels' marks and are
// saved as version 30; a damaged mark record leaves the job whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "compute/Base.h"
#include "compute/Block.h"
#include "compute/ConnectionLine.h"
#include "compute/CoordConnection.h"
#include "compute/DirectLine.h"
#include "compute/Lot.h"
#include "compute/MeanLine.h"
#include "compute/Traverse.h"
#include "compute/lot_job_builder.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "drawing/MapTable.h"
#include "drawing/PlanRect.h"
#include "drawing/SheetLibrary.h"
#include "model/Angle.h"
#include "model/ActiveView.h"
#include "model/Attribute.h"
#include "model/JobInfo.h"
#include "model/LineFieldBook.h"
#include "model/Location.h"
#include "model/LotText.h"
#include "model/MapObj.h"
#include "model/ObservedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "plan/GraphicText.h"
#include "plan/Plan.h"
#include "plan/PlanTypes.h"
#include "platform/Archive.h"
#include "platform/Format.h"
#include "support/DrawingBuilder.h"
#include "support/DrawingContents.h"
#include "support/JobLayoutReader.h"
#include "support/ScriptedDrawingView.h"

namespace {

// One text as the user sees it, with who made it.
std::string TextKey(const GraphicText& text) {
    std::string shown;
    text.GetText(shown);
    double x, y;
    text.GetPosition(x, y);
    const Attribute* content = text.GetAttribute();
    return Format("%d|%d|%s|%.6f|%.6f|%.6f|maker %d", text.GetRole(),
                  content ? content->GetType() : -1, shown.c_str(), x, y, text.GetAngle(),
                  text.GetMaker());
}

// Every text of every drawing of the store, with who made it.
std::multiset<std::string> MarksOf(const MapObj& store) {
    std::multiset<std::string> out;
    for (const auto& [name, drawing] : store.GetGraphicContainers())
        for (const GraphicText* text : TextsOnce(*drawing)) out.insert(name + "|" + TextKey(*text));
    return out;
}

// What follows the last record: each tag with the bytes of its record.
struct Trailer {
    std::vector<std::string> tags;
    std::map<uint32_t, uint8_t> marks;  // text index -> maker
    size_t sheetLinksEnd = 0;           // offset in the trailer after the sheet links
    uint32_t sealedEntries = 0, sealedObjects = 0;
    std::vector<std::string> unknownPlans;
};

Trailer ReadTrailer(std::string_view rest) {
    Trailer out;
    size_t pos = 0;
    auto byte = [&] { return static_cast<uint8_t>(rest.at(pos++)); };
    auto word = [&] {
        const uint16_t lo = byte();
        return static_cast<uint16_t>(lo | (byte() << 8));
    };
    auto dword = [&] {
        const uint32_t lo = word();
        return lo | (static_cast<uint32_t>(word()) << 16);
    };
    auto text = [&] {
        const size_t n = byte();  // the tags and names here are short
        std::string s(rest.substr(pos, n));
        pos += n;
        return s;
    };
    while (pos < rest.size()) {
        const std::string tag = text();
        out.tags.push_back(tag);
        if (tag == "LABELSEAL") {
            // The count of marks, the archive's objects, the digest, then
            // the plans read without a record that could be used.
            out.sealedEntries = dword();
            out.sealedObjects = dword();
            dword();
            dword();
            for (uint32_t n = word(); n > 0; --n) out.unknownPlans.push_back(text());
            continue;
        }
        const uint32_t n = word();
        for (uint32_t i = 0; i < n; ++i) {
            if (tag == "SHEETLIB") {
                text();
                text();
                byte();
            } else if (tag == "LABELMARKS") {
                const uint32_t index = dword();
                out.marks[index] = byte();
            } else {
                ADD_FAILURE() << "unknown tag " << tag;
                return out;
            }
        }
        if (tag == "SHEETLIB") out.sheetLinksEnd = pos;
    }
    return out;
}

}  // namespace

// Two lots with their marks and stone numbers, labelled on a plan, with one
// object of every other class the job file holds, a sheet library the plan
// uses and a bearing and distance table.
class JobLayoutTest : public LotJob {
protected:
    JobLayoutTest() {
        MarkedSquareLots();
        EverySurveyClass();

        m_plan = new PreCompPlan("CP 1");
        m_store->AddGraphicContainer(m_plan);
        m_plan->SetPlanType(kPlanFormatA);
        m_plan->SetScale(1000);
        m_plan->SetSheetRect(MapRegion(900, 900, 1300, 1200));
        m_plan->SetId(1);
        m_view.ShowDrawing(m_plan);
        EXPECT_EQ(m_plan->SetLotsFromText("7-8"), 1);
        for (const auto& [key, line] : m_store->GetLines())
            if (Linear* drawn = m_plan->MakeJobLineFeature(*line)) {
                drawn->SetLineClass(0);
                m_plan->AddLine(drawn);
            }
        EXPECT_EQ(m_plan->AutoLabel(), 1);
        EXPECT_EQ(m_plan->AddTable(1200, 1000, 1280, 1100), 1);
        for (const auto& [key, cell] : m_plan->GetCells())
            for (Linear* line : cell->Lines().Items())
                if (m_plan->GetTables().back()->GetRowCount() < 2)
                    m_plan->GetTables().back()->AddRowFromLine(*line);

        auto* library = new SheetLibrary("LIB1");
        auto* sheet = new PlanRect();
        sheet->SetName("CP 1");
        sheet->SetLotList("7-8");
        library->AddSheet(sheet);
        m_store->AddSheetLibrary(library);
        m_plan->SetSheetLibrary(library);
        m_plan->SetShowSheets(1);

        auto* sketch = new PreCompGraphic("SKETCH");
        m_store->AddGraphicContainer(sketch);
        sketch->SetId(2);
        DrawingBuilder build(*sketch);
        Discrete* a = build.Point(1000, 1000);
        Discrete* b = build.Point(1020, 1000);
        build.Line({a, b});
        build.Text("BATU", 1005, 1005);
        auto* surveyed = new SurveyLine;
        surveyed->BindObservedLine(m_store->FindLine("P0", "P1"));
        sketch->AddSurveyLine(surveyed);
        auto* computed = new CadCompGraphic("COMP");
        m_store->AddGraphicContainer(computed);
        computed->SetId(3);
    }
    ~JobLayoutTest() override { m_view.ShowDrawing(nullptr); }

    void EverySurveyClass() {
        auto* book = new LineFieldBook("FB1");
        m_store->AddFieldBook(book);
        auto* observed = FileLine<ObservedLine>("Q0", "Z1", 0.0, 5.0, kLineObserved);
        std::string bookName = "FB1";
        observed->SetFieldBookByName(bookName);
        PO("Z1", "Z2", 90.0, 4.0)->SetAdjusted(1);
        auto* block = new Block("B1");
        block->SetRoute("P0,P1,Q1,Q0,P0");
        m_store->AddBlock(block);
        auto* traverse = new Traverse("T1");
        traverse->SetRoute("P0,P1,P2");
        m_store->AddTraverse(traverse);
        auto* special = new Lot(9);
        m_store->AddLot(special);
        special->SetSpecialLot("7");
        auto* direct = new DirectLine("D1");
        direct->SetRoute("P0,P2");
        m_store->AddDirectLine(direct);
        auto* mean = new MeanLine("M1", 2);
        mean->SetBearing(12.3456);
        m_store->AddMeanLine(mean);
        auto* connection = new ConnectionLine("K1");
        connection->SetRoute("P0,Q2");
        connection->SetNote("PA 123");
        m_store->AddConnectionLine(connection);
        auto* coord = new CoordConnection("5");
        coord->SetRoute("P1,Q1");
        m_store->AddCoordConnection(coord);
        auto* base = new Base("BS1");
        base->SetPoBase(std::make_unique<DirectLine>("P1"));
        base->SetNewBase(std::make_unique<DirectLine>("N1"));
        m_store->AddBase(base);
        auto* route = new DirectLine("BR1");
        route->SetRoute("P0,Q0");
        m_store->AddBaseRouteLine(route);
    }

    // Job > Save: the bytes the program writes.
    std::string Saved() {
        m_workspace.SetVersionRead(m_workspace.GetVersionWritten());
        Archive out;
        m_store->Serialize(out);
        return out.TakeBuffer();
    }
    // The file as the reader of the documented layout reads it; a failure
    // names where the layout was left.
    static JobLayout LayoutOf(const std::string& bytes) {
        try {
            return JobLayoutReader(bytes).Parse();
        } catch (const LayoutError& e) {
            ADD_FAILURE() << e.what();
        }
        return {};
    }
    // The job opened from `bytes` in place of the one in hand.
    // `whole`: the reading ends at the file's end.
    void Open(const std::string& bytes, bool whole = true) {
        m_view.ShowDrawing(nullptr);
        m_plan = nullptr;
        auto reopened = std::make_unique<MapObj>();
        SetMapObj(reopened.get());
        Archive in(bytes);
        reopened->Serialize(in);
        if (whole) {
            EXPECT_TRUE(in.AtEnd());
        }
        m_store = std::move(reopened);
        m_plan = dynamic_cast<PreCompPlan*>(m_store->FindGraphicContainerText("CP 1"));
        ASSERT_NE(m_plan, nullptr);
        m_view.ShowDrawing(m_plan);
    }
    // The job as saved, and where its mark record and the record's entries
    // begin in it.
    struct SavedMarks {
        std::string bytes;
        size_t marksAt = 0;
        size_t entriesAt = 0;
        size_t entries = 0;
        size_t sealAt = 0;  // the record's seal, after its entries
    };
    SavedMarks SaveWithMarks() {
        SavedMarks saved;
        saved.bytes = Saved();
        const JobLayout layout = JobLayoutReader(saved.bytes).Parse();
        const Trailer trailer =
            ReadTrailer(std::string_view(saved.bytes).substr(layout.endOfRecords));
        saved.marksAt = layout.endOfRecords + trailer.sheetLinksEnd;
        saved.entriesAt = saved.marksAt + 1 + std::string("LABELMARKS").size() + 2;
        saved.entries = trailer.marks.size();
        saved.sealAt = saved.entriesAt + saved.entries * 5;
        return saved;
    }
    // The job opened from `bytes` (read as far as it goes) and its plan
    // labelled again: what the plan shows, who made each aside; `marked`
    // the texts the file marked as not made by hand.
    std::multiset<std::string> RelabelledAfterOpen(const std::string& bytes,
                                                   size_t* marked = nullptr) {
        Open(bytes, false);
        if (marked) {
            *marked = 0;
            for (const GraphicText* text : TextsOnce(*m_plan))
                *marked += text->GetMaker() != kMadeByHand;
        }
        m_messages.m_answers = {kYes};
        EXPECT_EQ(m_plan->AutoLabel(), 1);
        std::multiset<std::string> shown;
        for (const GraphicText* text : TextsOnce(*m_plan)) {
            const std::string key = TextKey(*text);
            shown.insert(key.substr(0, key.rfind("|maker")));
        }
        return shown;
    }
    GraphicText* FirstOfKind(uint8_t kind) const {
        for (GraphicText* text : TextsOnce(*m_plan))
            if (text->GetMaker() == kMadeByLabelling && text->GetAttribute() &&
                text->GetAttribute()->GetType() == kind)
                return text;
        return nullptr;
    }

    ScriptedDrawingView m_view;
    PreCompPlan* m_plan = nullptr;
};

// A labelled job, with a label moved and one edited by hand, is version 30
// as the layout gives it; the marks come after the last record, and the
// records are byte for byte those of the same job with no text marked.
TEST_F(JobLayoutTest, ASavedJobIsVersion30ToItsLastRecordWithTheMarksAfterIt) {
    GraphicText* moved = FirstOfKind(kAttributeLength);
    GraphicText* edited = FirstOfKind(kAttributeAngle);
    ASSERT_NE(moved, nullptr);
    ASSERT_NE(edited, nullptr);
    double x, y;
    moved->GetPosition(x, y);
    moved->SetPosition(x + 3.0, y);
    edited->SetAttribute(std::make_unique<Angle>(90.0001, kAnglePacked));
    const std::string bytes = Saved();

    JobLayout layout = LayoutOf(bytes);
    EXPECT_EQ(layout.version, 30);
    EXPECT_EQ(bytes[0], '\x1E');
    // Every class the job holds was read by its record.
    for (const char* cls :
         {"JobInfo", "LineFieldBook", "Station", "MarkerNumber", "Location", "ReducedLine",
          "ObservedLine", "POLine", "Traverse", "Lot", "SpecialLot", "DirectLine",
          "ConnectionLine", "CoordConnection", "Block", "MeanLine", "Base", "Angle", "Length",
          "Area", "Text", "LotText", "StoneNum", "Discrete", "Linear", "SurveyLine",
          "PreCompPlan", "PreCompGraphic", "CadCompGraphic", "GridCode", "GraphicText",
          "PlanRect", "SheetLibrary", "MapTable", "DataSource"})
        EXPECT_GT(layout.objects[cls], 0) << cls;
    EXPECT_GT(layout.texts, 20u);

    // After the last record: the sheet links, then the marks, where such a
    // reader does not look.
    ASSERT_LT(layout.endOfRecords, bytes.size());
    const Trailer trailer = ReadTrailer(std::string_view(bytes).substr(layout.endOfRecords));
    EXPECT_EQ(trailer.tags, (std::vector<std::string>{"SHEETLIB", "LABELMARKS", "LABELSEAL"}));
    EXPECT_EQ(trailer.sealedEntries, trailer.marks.size());
    EXPECT_EQ(trailer.sealedObjects, layout.objectCount);
    EXPECT_TRUE(trailer.unknownPlans.empty());
    std::map<uint8_t, int> byMaker;
    for (const auto& [index, maker] : trailer.marks) ++byMaker[maker];
    EXPECT_GT(byMaker[kMadeByLabelling], 10);
    EXPECT_EQ(byMaker[kLabelMovedByHand], 1);
    EXPECT_EQ(byMaker[kLabelEditedByHand], 1);
    // Each mark names a text the layout reader read.
    std::set<uint32_t> textIndexes;
    for (const auto& [index, end] : layout.textEnds) textIndexes.insert(index);
    for (const auto& [index, maker] : trailer.marks) EXPECT_TRUE(textIndexes.count(index)) << index;

    // The same job with every text made by hand: the same records, and
    // after the sheet links an empty record with its seal (the labelled
    // plan's texts are all the user's).
    for (const auto& [name, drawing] : m_store->GetGraphicContainers())
        for (GraphicText* text : TextsOnce(*drawing)) text->SetMaker(kMadeByHand);
    const std::string plain = Saved();
    const size_t linksEnd = layout.endOfRecords + trailer.sheetLinksEnd;
    EXPECT_EQ(plain.substr(0, linksEnd), bytes.substr(0, linksEnd));
    const Trailer plainTrailer = ReadTrailer(std::string_view(plain).substr(layout.endOfRecords));
    EXPECT_EQ(plainTrailer.tags, trailer.tags);
    EXPECT_TRUE(plainTrailer.marks.empty());
    EXPECT_EQ(plainTrailer.sealedEntries, 0u);
}

// The marks come back with the job, so labelling again after a save still
// tells the labelling's own texts from the user's; saved again, the same
// bytes.
TEST_F(JobLayoutTest, TheMarksComeBackWithTheJob) {
    GraphicText* moved = FirstOfKind(kAttributeAngle);
    ASSERT_NE(moved, nullptr);
    double x, y;
    moved->GetPosition(x, y);
    moved->SetPosition(x, y + 2.0);
    TextsOnce(*m_store->FindGraphicContainerText("SKETCH"))[0]->SetMaker(kLaidByFieldDiagram);
    const std::string bytes = Saved();
    const std::multiset<std::string> before = MarksOf(*m_store);
    EXPECT_EQ(before.count("CP 1|" + TextKey(*moved)), 1u);
    EXPECT_EQ(moved->GetMaker(), kLabelMovedByHand);

    Open(bytes);
    EXPECT_EQ(MarksOf(*m_store), before);
    EXPECT_EQ(Saved(), bytes);
    // A label moved after the open is told from the place it was read at.
    GraphicText* again = FirstOfKind(kAttributeLength);
    ASSERT_NE(again, nullptr);
    again->GetPosition(x, y);
    again->SetPosition(x - 1.0, y);
    Saved();
    EXPECT_EQ(again->GetMaker(), kLabelMovedByHand);
}

// A job file the earlier build wrote: version 31, one byte after each text
// saying who made it, the sheet links after the last record, and the rules
// version 31 of a job begun there. It opens with its marks and the rules of
// version 30, and is saved as version 30.
TEST_F(JobLayoutTest, AVersion31FileOpensWithItsMarksAndIsSavedAs30) {
    GraphicText* moved = FirstOfKind(kAttributeArea);
    ASSERT_NE(moved, nullptr);
    double x, y;
    moved->GetPosition(x, y);
    moved->SetPosition(x + 1.5, y - 1.5);
    m_workspace.SetJobRulesVersion(kJobFileVersion);
    const std::string current = Saved();
    const std::multiset<std::string> marks = MarksOf(*m_store);
    const JobLayout layout = JobLayoutReader(current).Parse();
    const Trailer trailer = ReadTrailer(std::string_view(current).substr(layout.endOfRecords));

    std::string old = current.substr(0, layout.endOfRecords) +
                      current.substr(layout.endOfRecords, trailer.sheetLinksEnd);
    old[0] = static_cast<char>(kJobFileVersionTextMaker);
    old[layout.rulesVersionAt] = static_cast<char>(kJobFileVersionTextMaker);
    std::vector<std::pair<uint32_t, size_t>> ends = layout.textEnds;
    std::sort(ends.begin(), ends.end(),
              [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [index, end] : ends) {
        const auto found = trailer.marks.find(index);
        old.insert(end, 1, static_cast<char>(found == trailer.marks.end() ? 0 : found->second));
    }
    EXPECT_THROW(JobLayoutReader(old).Parse(), LayoutError);

    m_workspace.SetJobRulesVersion(23);
    Open(old);
    EXPECT_EQ(m_workspace.GetVersionRead(), kJobFileVersionTextMaker);
    EXPECT_EQ(m_workspace.GetJobRulesVersion(), kJobFileVersion);
    EXPECT_EQ(MarksOf(*m_store), marks);
    EXPECT_EQ(m_plan->GetSheetLibrary(), m_store->FindSheetLibrary("LIB1"));
    EXPECT_EQ(Saved(), current);
}

// A job without a text of the labelling's nor a labelled plan ends at its
// last record, as does a file of the drawings alone.
TEST_F(JobLayoutTest, WithoutMarksOrLinksTheFileEndsAtItsLastRecord) {
    m_plan->SetSheetLibrary(nullptr);
    for (const auto& [name, drawing] : m_store->GetGraphicContainers()) {
        drawing->SetLabelled(0);
        for (GraphicText* text : TextsOnce(*drawing)) text->SetMaker(kMadeByHand);
    }
    const std::string bytes = Saved();
    EXPECT_EQ(JobLayoutReader(bytes).Parse().endOfRecords, bytes.size());

    for (const auto& [name, drawing] : m_store->GetGraphicContainers())
        for (GraphicText* text : TextsOnce(*drawing)) text->SetMaker(kMadeByLabelling);
    m_workspace.SetSerializationMode(kSerializeGraphicsWhenStoring);
    const std::string graphics = Saved();
    m_workspace.SetSerializationMode(kSerializeWholeJob);
    const JobLayout layout = JobLayoutReader(graphics).Parse(true);
    EXPECT_EQ(layout.version, 30);
    EXPECT_EQ(layout.endOfRecords, graphics.size());
}

// A mark record cut short, or naming what is no text of the job, or a maker
// this program does not know, or without the seal that says it is this
// file's: the job opens whole, the record marks nothing, and the labelled
// plan is told that who made its texts is not known.
TEST_F(JobLayoutTest, ADamagedMarkRecordLeavesTheJobWhole) {
    const std::string good = Saved();
    const JobLayout layout = JobLayoutReader(good).Parse();
    const Trailer trailer = ReadTrailer(std::string_view(good).substr(layout.endOfRecords));
    const size_t marksAt = layout.endOfRecords + trailer.sheetLinksEnd;
    const std::string head = good.substr(0, marksAt);
    const std::string tag = std::string(1, '\x0A') + "LABELMARKS";
    ASSERT_EQ(good.substr(marksAt, tag.size()), tag);
    const size_t texts = MarksOf(*m_store).size();

    auto entry = [](uint32_t index, uint8_t maker) {
        std::string e(5, '\0');
        for (int i = 0; i < 4; ++i) e[i] = static_cast<char>((index >> (8 * i)) & 0xFF);
        e[4] = static_cast<char>(maker);
        return e;
    };
    const uint32_t firstText = layout.textEnds.front().first;
    struct Case {
        const char* what;
        std::string record;
        size_t marked;  // texts of the labelling's after the open
    };
    const std::vector<Case> cases = {
        {"an index of no text", tag + std::string("\x02\x00", 2) + entry(2, 1) + entry(firstText, 1), 0},
        {"whole but without its seal", tag + std::string("\x01\x00", 2) + entry(firstText, 1), 0},
        {"an index past the file", tag + std::string("\x01\x00", 2) + entry(0x7FFFFFF0, 1), 0},
        {"an unknown maker", tag + std::string("\x01\x00", 2) + entry(firstText, 9), 0},
        {"a count past the entries", tag + std::string("\x03\x00", 2) + entry(firstText, 1), 0},
        {"cut in an entry", tag + std::string("\x02\x00", 2) + entry(firstText, 1) + "\x05\x00", 0},
        {"an unknown tag", std::string("\x05OTHER", 6) + tag, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(head + c.record, false);
        if (HasFatalFailure()) return;
        EXPECT_EQ(MarksOf(*m_store).size(), texts);
        size_t marked = 0;
        for (const auto& [name, drawing] : m_store->GetGraphicContainers())
            for (const GraphicText* text : TextsOnce(*drawing))
                if (text->GetMaker() != kMadeByHand) ++marked;
        EXPECT_EQ(marked, c.marked);
        EXPECT_TRUE(m_plan->LabelMarksUnknown());
        EXPECT_EQ(m_plan->GetSheetLibrary(), m_store->FindSheetLibrary("LIB1"));
    }
}

// How each label of the labelling stands, to tell what a save must find
// changed by hand: a label moved (its place, angle or height) or edited
// (what it shows) since it was laid.
namespace {

struct LaidLabel {
    std::string shown;
    double x = 0.0, y = 0.0, angle = 0.0;
    float height = 0.0f;
    uint8_t maker = kMadeByHand;
};

std::map<const GraphicText*, LaidLabel> LaidLabels(const GraphicContainer& plan) {
    std::map<const GraphicText*, LaidLabel> out;
    for (const GraphicText* text : TextsOnce(plan)) {
        LaidLabel laid;
        text->GetText(laid.shown);
        text->GetPosition(laid.x, laid.y);
        laid.angle = text->GetAngle();
        laid.height = text->GetHeight();
        laid.maker = text->GetMaker();
        out.emplace(text, laid);
    }
    return out;
}

// The mark a save gives a text, found by comparing it with how it was laid.
uint8_t MarkFromScratch(const GraphicText& text, const LaidLabel& laid) {
    if (laid.maker != kMadeByLabelling && laid.maker != kLabelMovedByHand) return laid.maker;
    std::string shown;
    text.GetText(shown);
    if (shown != laid.shown) return kLabelEditedByHand;
    double x, y;
    text.GetPosition(x, y);
    if (laid.maker == kMadeByLabelling && (x != laid.x || y != laid.y ||
                                           text.GetAngle() != laid.angle ||
                                           text.GetHeight() != laid.height))
        return kLabelMovedByHand;
    return laid.maker;
}

}  // namespace

// Each way the program can move, edit, delete or put back a label, taken
// after a save: the next save marks every label as a comparison of each
// with how it was laid would, and the one changed as the user left it.
TEST_F(JobLayoutTest, EveryChangeAfterASaveIsMarkedByTheNextSave) {
    struct Case {
        const char* what;
        uint8_t kind;  // the content of the label changed
        std::function<void(GraphicText&)> change;
        uint8_t maker;  // the label's mark after the save
    };
    auto centre = [](const GraphicText& text) { return TextBoxCentre(text); };
    // Text Input > Edit on the text, its dialog answered with the text's
    // own fields, the place and bearing changed by the given amounts.
    auto editPicked = [&](GraphicText& t, double dx, double dy, double turn) {
        const auto [cx, cy] = centre(t);
        TextAttributeFields fields;
        t.GetFontFlags(fields.bold, fields.italic, fields.underline, fields.fourth);
        t.GetPosition(fields.x, fields.y);
        fields.x += dx;
        fields.y += dy;
        fields.font = t.GetFont();
        fields.colour = t.GetColour();
        fields.height = t.GetHeight();
        t.GetBearing(fields.bearing);
        fields.bearing += turn;
        m_view.m_textAttributeAnswers = {fields};
        m_view.m_script = {{1, cx, cy}};
        EXPECT_EQ(m_plan->EditPickedText(), 1);
    };
    const std::vector<Case> cases = {
        {"moved", kAttributeLength,
         [](GraphicText& t) {
             double x, y;
             t.GetPosition(x, y);
             t.SetPosition(x + 2.0, y);
         },
         kLabelMovedByHand},
        {"moved by Text Input > Edit", kAttributeArea,
         [&](GraphicText& t) { editPicked(t, 0.0, 1.5, 0.0); }, kLabelMovedByHand},
        {"turned by Text Input > Edit", kAttributeAngle,
         [&](GraphicText& t) { editPicked(t, 0.0, 0.0, 10.0); }, kLabelMovedByHand},
        {"content changed in place, as the Text Attribute form does", kAttributeLotText,
         [](GraphicText& t) { t.EditAttribute()->SetLotNumber(99); },
         kLabelEditedByHand},
        {"content replaced", kAttributeLotText,
         [](GraphicText& t) { t.SetAttribute(std::make_unique<LotText>(77)); },
         kLabelEditedByHand},
        {"dragged", kAttributeLength,
         [&](GraphicText& t) {
             const auto [cx, cy] = centre(t);
             double x, y;
             t.GetPosition(x, y);
             m_view.m_script = {{1, cx, cy}, {1, x + 3.0, y - 1.0}};
             EXPECT_EQ(m_plan->MoveTextByDrag(), 1);
         },
         kLabelMovedByHand},
        {"moved and turned onto a reference", kAttributeAngle,
         [&](GraphicText& t) {
             double x, y;
             t.GetPosition(x, y);
             const double angle = t.GetAngle();
             t.SetPosition(x + 1.0, y + 1.0);
             t.SetAngle(angle + 0.25);
             EXPECT_EQ(m_plan->MoveRotateText(&t, x, y, angle, t.GetAlignment()), 1);
         },
         kLabelMovedByHand},
        {"stepped with the arrow keys", kAttributeLength,
         [](GraphicText& t) { t.ShiftByPaperDistance(1.0, kShiftBack); },
         kLabelMovedByHand},
        {"turned with a polygon", kAttributeArea,
         [](GraphicText& t) {
             double x, y;
             t.GetPosition(x, y);
             t.RotateAbout(x - 5.0, y, 0.3);
         },
         kLabelMovedByHand},
        {"resized with every text of its kind", kAttributeArea,
         [&](GraphicText&) { m_plan->SetTextHeightByKind(kAttributeArea, 4.0f); },
         kLabelMovedByHand},
        {"moved, deleted, saved, then undeleted", kAttributeAngle,
         [&](GraphicText& t) {
             double x, y;
             t.GetPosition(x, y);
             t.SetPosition(x, y + 2.5);
             m_plan->DeleteText(&t);
             Saved();
             EXPECT_EQ(m_plan->Undelete(), 1);
         },
         kLabelMovedByHand},
        {"moved after an earlier change was saved", kAttributeLength,
         [&](GraphicText& t) {
             for (GraphicText* other : TextsOnce(*m_plan))
                 if (other != &t && other->GetMaker() == kMadeByLabelling) {
                     double x, y;
                     other->GetPosition(x, y);
                     other->SetPosition(x, y - 1.0);
                     break;
                 }
             Saved();
             t.SetHeight(t.GetHeight() * 2.0f);
         },
         kLabelMovedByHand},
    };
    const std::string fresh = Saved();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(fresh);
        if (HasFatalFailure()) return;
        Saved();
        GraphicText* target = FirstOfKind(c.kind);
        ASSERT_NE(target, nullptr);
        const std::map<const GraphicText*, LaidLabel> laid = LaidLabels(*m_plan);
        // Whatever the case saves on the way is marked from the same laid
        // places.
        c.change(*target);
        Saved();
        EXPECT_EQ(target->GetMaker(), c.maker);
        for (GraphicText* text : TextsOnce(*m_plan)) {
            const auto was = laid.find(text);
            if (was == laid.end()) continue;
            EXPECT_EQ(text->GetMaker(), MarkFromScratch(*text, was->second)) << TextKey(*text);
        }
    }
}

// Centring the sheet moves every label as the program's move, not the
// user's: a label the user moved before is still told, the others not.
TEST_F(JobLayoutTest, CentringThePlanAfterASaveMarksOnlyTheLabelMovedByHand) {
    Saved();
    GraphicText* moved = FirstOfKind(kAttributeLength);
    ASSERT_NE(moved, nullptr);
    double x, y;
    moved->GetPosition(x, y);
    moved->SetPosition(x + 2.0, y);
    Location first, second;
    first.SetXY(1000.0, 1000.0);
    second.SetXY(1100.0, 1060.0);
    EXPECT_EQ(m_plan->CentrePlan(first, second), 1);
    Saved();
    for (GraphicText* text : TextsOnce(*m_plan)) {
        if (text->GetMaker() != kMadeByHand) {
            EXPECT_EQ(text->GetMaker(), text == moved ? kLabelMovedByHand : kMadeByLabelling)
                << TextKey(*text);
        }
    }
}

// Labelling again after a save finds a label moved since and keeps its
// place, with today's value.
TEST_F(JobLayoutTest, LabellingAgainAfterASaveKeepsALabelMovedSince) {
    Saved();
    GraphicText* moved = FirstOfKind(kAttributeLength);
    ASSERT_NE(moved, nullptr);
    std::string shown;
    moved->GetText(shown);
    double x, y;
    moved->GetPosition(x, y);
    moved->SetPosition(x + 2.0, y + 1.0);
    m_messages.m_answers = {kYes};
    EXPECT_EQ(m_plan->AutoLabel(), 1);
    size_t there = 0;
    for (GraphicText* text : TextsOnce(*m_plan)) {
        double tx, ty;
        text->GetPosition(tx, ty);
        std::string now;
        text->GetText(now);
        if (tx == x + 2.0 && ty == y + 1.0 && now == shown) {
            ++there;
            EXPECT_EQ(text->GetMaker(), kLabelMovedByHand);
        }
    }
    EXPECT_EQ(there, 1u);
}

// A mark record that cannot be read whole is not the plan's record: the
// plan is labelled again as one of an earlier build, each label once, as
// when the job had no record at all. Marks read before the damage would
// make the labels after it count as the user's and double them.
TEST_F(JobLayoutTest, APlanWhoseMarkRecordIsCutShortIsLabelledAgainOnce) {
    const SavedMarks saved = SaveWithMarks();
    const std::string& good = saved.bytes;
    const size_t marksAt = saved.marksAt;
    const size_t entriesAt = saved.entriesAt;
    ASSERT_GT(saved.entries, 20u);

    // What the plan shows after labelling again, who made each aside.
    const auto relabelled = [&](const std::string& bytes) { return RelabelledAfterOpen(bytes); };
    const std::multiset<std::string> once = relabelled(good.substr(0, marksAt));
    const std::multiset<std::string> whole = relabelled(good);
    EXPECT_EQ(whole, once);
    // Cut where the count still fits in what is left: entries are read
    // until the cut.
    const size_t half = saved.entries / 2;
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut half-way through its entries", good.substr(0, entriesAt + half * 5)},
        {"cut inside an entry", good.substr(0, entriesAt + half * 5 + 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(relabelled(c.bytes), once);
    }
}

// A mark record read to its end whose entries are out of step with what
// was written (a byte lost or put in, an index going back, a text marked
// as made by hand, which no save writes) is no record of the plan's: it
// marks no text, and the plan is labelled again as one of an earlier build
// is, each label once. The marks of its first entries would leave the
// labels after them as the user's and double them.
TEST_F(JobLayoutTest, AMarkRecordOutOfStepMarksNothing) {
    const SavedMarks saved = SaveWithMarks();
    // The marks, and their seal after them.
    const std::string good = saved.bytes.substr(0, saved.sealAt);
    const std::string seal = saved.bytes.substr(saved.sealAt);
    ASSERT_GT(saved.entries, 20u);
    ASSERT_EQ(seal.substr(0, 10), std::string("\x09LABELSEAL"));
    // The entry half-way through.
    const size_t half = saved.entriesAt + saved.entries / 2 * 5;

    size_t marked = 0;
    const std::multiset<std::string> once =
        RelabelledAfterOpen(good.substr(0, saved.marksAt), &marked);
    ASSERT_EQ(marked, 0u);

    std::string lost = good;
    lost.erase(half + 1, 1);
    lost += '\x01';
    lost += seal;
    std::string putIn = good;
    putIn.insert(half + 2, 1, '\x00');
    putIn.pop_back();
    putIn += seal;
    std::string goingBack = good;
    goingBack.replace(half, 4, good.substr(saved.entriesAt, 4));
    goingBack += seal;
    std::string byHand = good;
    byHand[half + 4] = '\x00';
    byHand += seal;
    const struct {
        const char* what;
        const std::string& bytes;
    } cases[] = {
        {"a byte lost, one more at the end", lost},
        {"a byte put in, the last one gone", putIn},
        {"an index going back", goingBack},
        {"a text marked as made by hand", byHand},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RelabelledAfterOpen(c.bytes, &marked), once);
        EXPECT_EQ(marked, 0u);
    }
}

// A job of thousands of texts in several drawings, written in another order
// than they were made (a plan and a drawing named to come before and after
// "CP 1"), some texts filed across cells, and more objects than a short
// archive index counts: every record a save writes is read whole, marks the
// same texts after each save and open, and the indexes it names rise.
TEST_F(JobLayoutTest, AMarkRecordOfThousandsOfTextsInSeveralDrawingsIsReadWhole) {
    auto* later = new PreCompGraphic("ZZ NOTES");
    m_store->AddGraphicContainer(later);
    later->SetId(4);
    auto* earlier = new PreCompPlan("AA PLAN");
    m_store->AddGraphicContainer(earlier);
    earlier->SetPlanType(kPlanFormatA);
    earlier->SetScale(1000);
    earlier->SetSheetRect(MapRegion(900, 900, 1300, 1200));
    earlier->SetId(5);
    const uint8_t makers[] = {kMadeByLabelling, kLabelMovedByHand, kMadeByHand, kLabelEditedByHand,
                              kLaidByFieldDiagram};
    constexpr int kEach = 15000;
    for (GraphicContainer* drawing : {static_cast<GraphicContainer*>(later),
                                      static_cast<GraphicContainer*>(earlier)}) {
        DrawingBuilder build(*drawing);
        for (int i = 0; i < kEach; ++i) {
            // Every seventh a long one, across the cells beside it.
            GraphicText* text = build.Text(i % 7 ? Format("T%d", i) : std::string(60, 'W'),
                                           900.0 + (i % 150) * 2.6, 900.0 + (i / 150) * 2.9);
            text->SetMaker(makers[i % 5]);
        }
    }
    m_view.ShowDrawing(m_plan);
    size_t notByHand = 0;
    for (const auto& [name, drawing] : m_store->GetGraphicContainers())
        for (const GraphicText* text : TextsOnce(*drawing)) notByHand += text->GetMaker() != kMadeByHand;
    const std::multiset<std::string> made = MarksOf(*m_store);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const SavedMarks saved = SaveWithMarks();
        ASSERT_EQ(saved.entries, notByHand);
        const Trailer trailer = ReadTrailer(std::string_view(saved.bytes).substr(
            JobLayoutReader(saved.bytes).Parse().endOfRecords));
        ASSERT_FALSE(trailer.marks.empty());
        EXPECT_GT(trailer.marks.rbegin()->first, 0x7FFFu);
        Open(saved.bytes);
        EXPECT_EQ(MarksOf(*m_store), made);
    }
}

// A record laid out by hand as the documented layout has it, followed by
// the seal the save wrote, marks the same texts as the record the save
// wrote; with an entry more (naming an object that is no drawing text, or
// who-made-it a later build may add) it is no record of these texts and
// marks none.
TEST_F(JobLayoutTest, AMarkRecordLaidOutByHandMarksTheSameTexts) {
    const SavedMarks saved = SaveWithMarks();
    const Trailer trailer = ReadTrailer(std::string_view(saved.bytes).substr(
        JobLayoutReader(saved.bytes).Parse().endOfRecords));
    ASSERT_GT(trailer.marks.size(), 20u);
    const std::string seal = saved.bytes.substr(saved.sealAt);
    Open(saved.bytes);
    const std::multiset<std::string> marked = MarksOf(*m_store);
    auto laidOut = [&](const std::map<uint32_t, uint8_t>& entries) {
        Archive record;
        record.WriteString("LABELMARKS");
        record.WriteCount(static_cast<uint32_t>(entries.size()));
        for (const auto& [index, maker] : entries) {
            record.WriteDWord(index);
            record.WriteByte(maker);
        }
        return saved.bytes.substr(0, saved.marksAt) + record.TakeBuffer() + seal;
    };
    Open(laidOut(trailer.marks));
    EXPECT_EQ(MarksOf(*m_store), marked);
    EXPECT_FALSE(m_plan->LabelMarksUnknown());

    // Index 1 is read first: the job's first object, no drawing text.
    std::map<uint32_t, uint8_t> withObject = trailer.marks;
    ASSERT_EQ(withObject.count(1), 0u);
    withObject[1] = kMadeByLabelling;
    // Between two texts' entries: an object read, no text the record marks.
    std::map<uint32_t, uint8_t> withMaker = trailer.marks;
    uint32_t between = trailer.marks.begin()->first + 1;
    while (withMaker.count(between)) ++between;
    ASSERT_LT(between, trailer.marks.rbegin()->first);
    withMaker[between] = 9;
    for (const auto& entries : {withObject, withMaker}) {
        Open(laidOut(entries), false);
        size_t made = 0;
        for (const GraphicText* text : TextsOnce(*m_plan)) made += text->GetMaker() != kMadeByHand;
        EXPECT_EQ(made, 0u);
        EXPECT_TRUE(m_plan->LabelMarksUnknown());
    }
}

// Beside the labelled plan, a plan never labelled and an empty one: the
// file is version 30 to its last record, the marks come back for the
// labelled plan alone, and the plan never labelled is labelled after the
// open without a question, its texts then the labelling's.
TEST_F(JobLayoutTest, APlanNeverLabelledAndAnEmptyPlanSaveAndOpenBesideALabelledOne) {
    auto* empty = new PreCompPlan("EMPTY");
    m_store->AddGraphicContainer(empty);
    empty->SetId(4);
    auto* fresh = new PreCompPlan("CP 2");
    m_store->AddGraphicContainer(fresh);
    fresh->SetPlanType(kPlanFormatA);
    fresh->SetScale(1000);
    fresh->SetSheetRect(MapRegion(900, 900, 1300, 1200));
    fresh->SetId(5);
    m_view.ShowDrawing(fresh);
    ASSERT_EQ(fresh->SetLotsFromText("7"), 1);
    m_view.ShowDrawing(m_plan);
    const std::multiset<std::string> marks = MarksOf(*m_store);

    const std::string bytes = Saved();
    const JobLayout layout = LayoutOf(bytes);
    EXPECT_EQ(layout.version, 30);
    Open(bytes);
    EXPECT_EQ(MarksOf(*m_store), marks);
    EXPECT_EQ(Saved(), bytes);

    auto* reread = dynamic_cast<PreCompPlan*>(m_store->FindGraphicContainerText("CP 2"));
    ASSERT_NE(reread, nullptr);
    m_view.ShowDrawing(reread);
    m_messages.m_calls.clear();
    ASSERT_EQ(reread->AutoLabel(), 1);
    for (const std::string& text : m_messages.Texts())
        EXPECT_EQ(text.find("Label Again"), std::string::npos) << text;
    size_t made = 0;
    for (const GraphicText* text : TextsOnce(*reread)) made += text->GetMaker() == kMadeByLabelling;
    EXPECT_GT(made, 10u);
    const std::multiset<std::string> both = MarksOf(*m_store);
    Open(Saved());
    EXPECT_EQ(MarksOf(*m_store), both);
}
