// Every id box of the program's table (kIdBoxes), through the form or
// dialog that owns it: an id is read whole ("1.5" is never record 1, nor
// "1x"), refused with the form as typed; and storing under the id of a
// record the form did not open asks first, No keeping the record.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compute/Base.h"
#include "compute/BaseDef.h"
#include "compute/Block.h"
#include "compute/BlockDef.h"
#include "compute/ConnectionLine.h"
#include "compute/ConnectionLineDef.h"
#include "compute/CoordConnection.h"
#include "compute/ConnectivityDef.h"
#include "compute/DirectLine.h"
#include "compute/DirectLineDef.h"
#include "compute/Lot.h"
#include "compute/LotDef.h"
#include "compute/RouteBuilder.h"
#include "compute/RouteDefineForm.h"
#include "compute/Traverse.h"
#include "compute/TraverseDef.h"
#include "model/JobInfo.h"
#include "model/TypedBoxes.h"
#include "platform/Format.h"
#include "support/TempPaths.h"
#include "platform/Codes.h"
#include "route_job_builder.h"

namespace {

constexpr char kIdBoxOldRoute[] = "1,2,3,1";
constexpr char kIdBoxNewRoute[] = "1,3,2,1";

// One id box at work: record "1" filed with the old route, then `save`
// types an id and the new route and saves (`refused`: the form expects to
// keep it as typed); `stored` is record 1's route; `keys` the keys the
// job files the kind's records under (comparisons: their places).
struct IdBoxWork {
    std::function<void()> fileRecordOne;
    std::function<void(const std::string& id, bool refused)> save;
    std::function<std::string()> stored;
    std::function<std::vector<std::string>()> keys;
};

template <class Map>
std::vector<std::string> KeysOf(const Map& map) {
    std::vector<std::string> keys;
    for (const auto& entry : map) keys.push_back(entry.first);
    return keys;
}

std::vector<std::string> LotKeys(const MapObj& job) {
    std::vector<std::string> keys;
    for (const auto& entry : job.GetLots()) keys.push_back(Format("%ld", static_cast<long>(entry.first)));
    return keys;
}

template <class Definition>
void FileRoute(Definition* definition) {
    definition->SetRoute(kIdBoxOldRoute);
    definition->AddToJob();
}

// The route definition dialogs share their id box and Done.
template <class Form, class... Args>
std::function<void(const std::string&, bool)> SaveByDone(Args... args) {
    return [args...](const std::string& id, bool refused) {
        Form form(args...);
        form.OpenDefinition();
        form.m_idText = id;
        form.m_routeText = kIdBoxNewRoute;
        form.OnDone();
        if (!refused) return;
        EXPECT_EQ(form.m_idText, id) << "the form is kept as typed";
        EXPECT_EQ(form.m_routeText, kIdBoxNewRoute);
    };
}

std::string RouteOf(const Loop* loop) { return loop ? loop->GetRouteText() : std::string("(none)"); }

IdBoxWork WorkOf(IdBoxForm box, MapObj& job) {
    switch (box) {
        case IdBoxForm::Lot:
            return {[] { FileRoute(new Lot("1", 1)); }, SaveByDone<LotDefForm>(),
                    [&job] { return RouteOf(job.FindLot(1)); }, [&job] { return LotKeys(job); }};
        case IdBoxForm::Traverse:
            return {[] { FileRoute(new Traverse("1")); }, SaveByDone<TraverseDefForm>(),
                    [&job] { return RouteOf(job.FindTraverse("1")); },
                    [&job] { return KeysOf(job.GetTraverses()); }};
        case IdBoxForm::Connectivity:
            return {[] { FileRoute(new CoordConnection("1")); }, SaveByDone<ConnectivityDefForm>(),
                    [&job] { return RouteOf(job.FindCoordConnection("1")); },
                    [&job] { return KeysOf(job.GetCoordConnections()); }};
        case IdBoxForm::DirectLine:
            return {[] { FileRoute(new DirectLine("1")); }, SaveByDone<DirectLineDefForm>(kKindDirectLine),
                    [&job] { return RouteOf(job.FindDirectLine("1")); },
                    [&job] { return KeysOf(job.GetDirectLines()); }};
        case IdBoxForm::ConnectionLine:
            return {[] { FileRoute(new ConnectionLine("1")); }, SaveByDone<ConnectionLineDefForm>(),
                    [&job] { return RouteOf(job.FindConnectionLine("1")); },
                    [&job] { return KeysOf(job.GetConnectionLines()); }};
        case IdBoxForm::Block:
            return {[] {
                        auto* block = new Block("1");
                        block->SetLotText("1");
                        FileRoute(block);
                    },
                    [](const std::string& id, bool refused) {
                        BlockDefForm form;
                        form.OpenDefinition();
                        form.m_idText = id;
                        form.m_lotText = "1";
                        form.m_routeText = kIdBoxNewRoute;
                        const int16_t saved = form.SaveBlock();
                        if (!refused) return;
                        EXPECT_EQ(saved, 0);
                        EXPECT_EQ(form.m_idText, id);
                        EXPECT_EQ(form.m_routeText, kIdBoxNewRoute);
                    },
                    [&job] { return RouteOf(job.FindBlock("1")); },
                    [&job] { return KeysOf(job.GetBlocks()); }};
        case IdBoxForm::Base:
            return {[&job] {
                        job.DeleteAllBases();
                        auto* base = new Base("1");
                        for (bool po : {true, false}) {
                            auto line = std::make_unique<DirectLine>("BASE");
                            line->SetRoute(kIdBoxOldRoute);
                            po ? base->SetPoBase(std::move(line)) : base->SetNewBase(std::move(line));
                        }
                        job.AddBase(base);
                    },
                    [](const std::string& id, bool refused) {
                        BaseDefForm form;
                        form.Open();
                        for (int box : {BaseDefForm::kPoAt, BaseDefForm::kPoTo, BaseDefForm::kNewAt,
                                        BaseDefForm::kNewTo})
                            form.Text(box) = "1";
                        form.Text(BaseDefForm::kPoList) = kIdBoxNewRoute;
                        form.Text(BaseDefForm::kNewList) = kIdBoxNewRoute;
                        form.Text(BaseDefForm::kRouteId) = id;
                        form.OnSave();
                        if (!refused) return;
                        EXPECT_EQ(form.Text(BaseDefForm::kRouteId), id);
                        EXPECT_EQ(form.Text(BaseDefForm::kPoList), kIdBoxNewRoute);
                    },
                    [&job] {
                        return job.GetBases().empty() ? std::string("(none)")
                                                      : job.GetBases()[0]->GetPoBase()->GetRouteText();
                    },
                    [&job] {
                        std::vector<std::string> places;
                        for (size_t place = 1; place <= job.GetBases().size(); ++place)
                            places.push_back(std::to_string(place));
                        return places;
                    }};
        case IdBoxForm::SketchNewLot:
            // "Define New Lot", then the route picked saved under it.
            return {[] { FileRoute(new Lot("1", 1)); },
                    [](const std::string& id, bool refused) {
                        NewLotForm dialog;
                        if (dialog.OnOK(id) != NewLotForm::Close::Ok) return;
                        RouteBuilder builder;
                        builder.SetKind(kKindLot);
                        builder.SetRouteId(dialog.m_lotNumber);
                        builder.SetStationList("1,3,2");
                        EXPECT_EQ(builder.SaveRoute(), refused ? kFailed : kDone);
                    },
                    [&job] {
                        // The route picked is closed when saved.
                        const std::string route = RouteOf(job.FindLot(1));
                        return route == "1,3,2,1" ? std::string(kIdBoxNewRoute) : route;
                    },
                    [&job] { return LotKeys(job); }};
        case IdBoxForm::SketchRoute:
            return {[] { FileRoute(new Traverse("1")); },
                    [](const std::string& id, bool refused) {
                        RouteBuilder builder;
                        builder.SetKind(kKindTraverse);
                        builder.SetRouteId(id);
                        builder.SetStationList(kIdBoxNewRoute);
                        EXPECT_EQ(builder.SaveRoute(), refused ? kFailed : kDone);
                    },
                    [&job] { return RouteOf(job.FindTraverse("1")); },
                    [&job] { return KeysOf(job.GetTraverses()); }};
    }
    ADD_FAILURE() << "no work for an id box of the table";
    return {[] {}, [](const std::string&, bool) {}, [] { return std::string(); },
            [] { return std::vector<std::string>(); }};
}

// A record filed under `key` as the older forms did (the text typed).
void OldKeyedRecord(IdBoxForm form, const std::string& key) {
    switch (form) {
        case IdBoxForm::Traverse:
        case IdBoxForm::SketchRoute: FileRoute(new Traverse(key)); break;
        case IdBoxForm::Connectivity: FileRoute(new CoordConnection(key)); break;
        case IdBoxForm::DirectLine: FileRoute(new DirectLine(key)); break;
        case IdBoxForm::ConnectionLine: FileRoute(new ConnectionLine(key)); break;
        case IdBoxForm::Block: {
            auto* block = new Block(key);
            block->SetLotText("1");
            FileRoute(block);
            break;
        }
        default: break;
    }
}

class IdBoxesTest : public RouteJob {
protected:
    IdBoxesTest() {
        SetFrameService(&m_frame);
        for (const char* name : {"1", "2", "3"}) Fresh(name);
        Line("1", "2", 0.0, 10.0);
        Line("2", "3", 90.0, 10.0);
        Line("3", "1", 225.0, 14.142);
    }
    ~IdBoxesTest() override { SetFrameService(nullptr); }
    FakeFrameService m_frame;
};

TEST_F(IdBoxesTest, EveryIdBoxReadsItsIdWholeAndAsksBeforeReplacingARecord) {
    for (const IdBox& box : kIdBoxes) {
        SCOPED_TRACE(box.record + std::string(" box ") + std::to_string(static_cast<int>(box.form)));
        m_store = std::make_unique<MapObj>();
        SetMapObj(m_store.get());
        IdBoxWork work = WorkOf(box.form, *m_store);
        work.fileRecordOne();
        ASSERT_EQ(work.stored(), kIdBoxOldRoute);
        // Never the record of its first nine digits, nor of a number
        // wrapped round 32 bits.
        for (const char* id : {"1.5", "1x", "1e2", "1 5", "123456789x", "1000000000", "4294967297",
                               "2147483648", "9007199254", "0", "-1", "0000000000"}) {
            SCOPED_TRACE(id);
            m_messages.m_calls.clear();
            work.save(id, true);
            EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{kInvalidId});
            EXPECT_EQ(work.stored(), kIdBoxOldRoute);
        }
        m_messages.m_calls.clear();
        m_messages.m_answers = {kNo};
        work.save("1", true);
        ASSERT_FALSE(m_messages.m_calls.empty());
        EXPECT_NE(m_messages.m_calls[0].text.find("1 Already Exists !\nReplace It ?"), std::string::npos)
            << m_messages.m_calls[0].text;
        // The same question in every form and in the drawing window: a
        // stray Enter replaces nothing.
        EXPECT_TRUE(m_messages.m_calls[0].defaultNo);
        EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
        EXPECT_EQ(work.stored(), kIdBoxOldRoute);
        m_messages.m_answers.clear();
        EXPECT_EQ(work.keys(), std::vector<std::string>{"1"}) << "nothing filed beside record 1";
    }
}

// " 1", "01", "1 " and "1" are one record: each asks before replacing
// record 1 (named "1") and, on Yes, replaces it; nothing is filed beside it.
TEST_F(IdBoxesTest, EveryIdBoxTakesTheNumberTypedAsOneRecord) {
    for (const IdBox& box : kIdBoxes) {
        SCOPED_TRACE(box.record + std::string(" box ") + std::to_string(static_cast<int>(box.form)));
        m_store = std::make_unique<MapObj>();
        SetMapObj(m_store.get());
        IdBoxWork work = WorkOf(box.form, *m_store);
        for (const char* id : {" 1", "01", "1 ", "0000000001", "1"}) {
            SCOPED_TRACE(std::string("'") + id + "'");
            work.fileRecordOne();
            ASSERT_EQ(work.stored(), kIdBoxOldRoute);
            m_messages.m_calls.clear();
            m_messages.m_answers = {kYes};
            work.save(id, false);
            ASSERT_FALSE(m_messages.m_calls.empty());
            // The record named by its number, whatever was typed.
            EXPECT_NE(m_messages.m_calls[0].text.find(" 1 Already Exists !\nReplace It ?"), std::string::npos)
                << m_messages.m_calls[0].text;
            EXPECT_EQ(work.stored(), kIdBoxNewRoute);
            EXPECT_EQ(work.keys(), std::vector<std::string>{"1"});
        }
        m_messages.m_answers.clear();
    }
}

// A new record typed "07" is filed as "7", and so it reads back from the
// job file; an older job's "01" is still found by 1 and replaced in
// place, never doubled.
TEST_F(IdBoxesTest, ARecordIsFiledUnderItsNumberAndSoItReopens) {
    ScopedTempPaths paths;
    const std::filesystem::path file = paths.path() / "IDS.vlx";
    // Region 23 turns coordinate connections into traverses on reading.
    m_workspace.SetRegionMode(kRegion22);
    for (const IdBox& box : kIdBoxes) {
        if (box.form == IdBoxForm::Base) continue;  // comparisons go by place
        SCOPED_TRACE(box.record + std::string(" box ") + std::to_string(static_cast<int>(box.form)));
        m_store = std::make_unique<MapObj>();
        SetMapObj(m_store.get());
        m_messages.m_calls.clear();
        WorkOf(box.form, *m_store).save("07", false);
        for (const std::string& text : m_messages.Texts())
            EXPECT_EQ(text.find("Exists"), std::string::npos) << text;
        ASSERT_EQ(m_store->SaveAs(file), 1) << ::testing::PrintToString(m_messages.Texts());
        m_store = std::make_unique<MapObj>();
        SetMapObj(m_store.get());
        ASSERT_EQ(m_store->LoadFile(file), 1);
        EXPECT_EQ(WorkOf(box.form, *m_store).keys(), std::vector<std::string>{"7"});
    }
    // Keys an older job filed as typed.
    for (const IdBox& box : kIdBoxes) {
        if (box.form == IdBoxForm::Base || box.form == IdBoxForm::Lot || box.form == IdBoxForm::SketchNewLot)
            continue;  // comparisons by place, lots by number: never filed as typed
        SCOPED_TRACE(box.record + std::string(" box ") + std::to_string(static_cast<int>(box.form)));
        const int16_t kind = box.form == IdBoxForm::Traverse || box.form == IdBoxForm::SketchRoute
                                 ? kKindTraverse
                             : box.form == IdBoxForm::Connectivity   ? kKindCoordConnection
                             : box.form == IdBoxForm::DirectLine     ? kKindDirectLine
                             : box.form == IdBoxForm::ConnectionLine ? kKindConnectionLine
                                                                     : kKindBlock;
        m_store = std::make_unique<MapObj>();
        SetMapObj(m_store.get());
        IdBoxWork work = WorkOf(box.form, *m_store);
        OldKeyedRecord(box.form, "01");
        EXPECT_EQ(m_store->HeldIdKey(kind, " 1"), "01");
        EXPECT_EQ(m_store->HeldIdKey(kind, "2"), "");
        m_messages.m_calls.clear();
        m_messages.m_answers = {kYes};
        work.save("1", false);
        EXPECT_EQ(m_messages.m_calls.size(), 1u) << "asked before replacing 01";
        EXPECT_EQ(work.keys(), std::vector<std::string>{"01"});
        m_messages.m_answers.clear();
        // Both kept by an older job: each list entry opens its own record;
        // a number typed opens the one filed under it.
        OldKeyedRecord(box.form, "1");
        EXPECT_EQ(m_store->HeldIdKey(kind, "01"), "01");
        EXPECT_EQ(m_store->HeldIdKey(kind, " 1"), "1");
        EXPECT_EQ(m_store->HeldIdKey(kind, "001"), "1");
    }
}

// The record of a typed number, however an older job keyed it: blanks
// around it or zeros before it; never another number beginning or ending
// with its digits.
TEST_F(IdBoxesTest, TheHeldKeyOfANumberIsFoundHoweverItWasKeyed) {
    const struct {
        const char* held;
        const char* typed;
        const char* found;
    } cases[] = {{"07", "7", "07"},     {" 7", "7", " 7"},    {"7 ", "7", "7 "},   {"7\t", " 7 ", "7\t"},
                 {"0007", "07", "0007"}, {"70", "7", ""},      {"17", "7", ""},     {"7A", "7", ""},
                 {"0", "0", "0"},       {"T1", "T1", "T1"},   {"T1", "t1", ""},    {"07", "70", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.held + "' typed '" + c.typed + "'");
        m_store = std::make_unique<MapObj>();
        SetMapObj(m_store.get());
        // Neighbours on both sides of the runs a lookup reads.
        for (const char* other : {"!", "6", "8", "9 ", "Z"}) FileRoute(new Traverse(other));
        FileRoute(new Traverse(c.held));
        EXPECT_EQ(m_store->HeldIdKey(kKindTraverse, c.typed), c.found);
    }
}

// The next id is the largest held + 1: never wrapped at 16 bits.
TEST_F(IdBoxesTest, TheNextIdProposedIsTheLargestPlusOne) {
    for (const int largest : {65535, 65536, 123456789}) {
        SCOPED_TRACE(largest);
        m_store = std::make_unique<MapObj>();
        SetMapObj(m_store.get());
        m_workspace.SetJobInfo(std::make_unique<JobInfo>());
        const std::string id = IdKeyOf(largest);
        const std::string next = IdKeyOf(largest + 1);
        SaveByDone<TraverseDefForm>()(id, false);
        SaveByDone<ConnectivityDefForm>()(id, false);
        SaveByDone<DirectLineDefForm>(kKindDirectLine)(id, false);
        SaveByDone<ConnectionLineDefForm>()(id, false);
        ASSERT_NE(m_store->FindTraverse(id), nullptr);
        TraverseDefForm traverses;
        traverses.OpenDefinition();
        EXPECT_EQ(traverses.m_idText, next);
        ConnectivityDefForm connections;
        connections.OpenDefinition();
        EXPECT_EQ(connections.m_idText, next);
        DirectLineDefForm directLines(kKindDirectLine);
        directLines.OpenDefinition();
        EXPECT_EQ(directLines.m_idText, next);
        ConnectionLineDefForm connectionLines;
        connectionLines.OpenDefinition();
        EXPECT_EQ(connectionLines.m_idText, next);
        RouteBuilder builder;
        builder.SetKind(kKindTraverse);
        builder.SetNextFreeId();
        EXPECT_EQ(builder.GetRouteId(), next);
        // The counter the file keeps in 16 bits holds at its top.
        EXPECT_EQ(m_workspace.GetJobInfo()->GetDefinitionCounter(kKindTraverse), largest > 65535 ? 65535 : largest);
    }
}

// A job an earlier version saved holding "01" beside "1" (and " 7" beside
// "7"), filed by it as records of their own, in every kind keyed by a typed
// id: opened here, every record stays under its key and the open names
// them; the traverse form's Save renumbers them only when the user agrees.
TEST_F(IdBoxesTest, AnEarlierVersionsIdsThatReadAsOneAreKeptApartAndNamed) {
    ScopedTempPaths paths;
    // Region 23 turns coordinate connections into traverses on reading.
    m_workspace.SetRegionMode(kRegion22);
    const IdBoxForm forms[] = {IdBoxForm::Traverse, IdBoxForm::DirectLine, IdBoxForm::ConnectionLine,
                               IdBoxForm::Connectivity, IdBoxForm::Block};
    for (const IdBoxForm form : forms)
        for (const char* key : {"01", "1"}) OldKeyedRecord(form, key);
    for (const char* key : {" 7", "7", "8"}) OldKeyedRecord(IdBoxForm::Traverse, key);
    const std::filesystem::path folder = paths.path() / "OLD";
    std::filesystem::create_directories(folder);
    ASSERT_EQ(m_store->SaveAs(folder / "OLD.vlx"), 1);
    SetMapObj(nullptr);

    std::string folderText = folder.string();
    ASSERT_TRUE(m_workspace.SetJobFolder(folderText));
    m_workspace.SetJobName("OLD");
    m_messages.m_calls.clear();
    ASSERT_EQ(m_workspace.OpenJob(), 1);
    EXPECT_EQ(m_messages.Texts(),
              std::vector<std::string>{
                  "Records of this job that an earlier version filed under ids of their own now "
                  "read as one number:\nTraverse \"01\", \"1\"\nTraverse \" 7\", \"7\"\nDirect "
                  "Line \"01\", \"1\"\nConnection Line \"01\", \"1\"\nCoordinate Connection "
                  "\"01\", \"1\"\nBlock \"01\", \"1\"\nThey are kept apart under the ids shown; "
                  "none has been renumbered or merged. Give one of each a new id to tell them "
                  "apart."});
    MapObj* job = theMapObj();
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(KeysOf(job->GetTraverses()), (std::vector<std::string>{" 7", "01", "1", "7", "8"}));
    EXPECT_EQ(KeysOf(job->GetBlocks()), (std::vector<std::string>{"01", "1"}));

    TraverseDefForm form;
    form.OpenDefinition();
    std::vector<std::string> listed;
    for (int index = 0; index < static_cast<int>(form.m_entries.size()); ++index)
        listed.push_back(form.GetItemId(index));
    m_messages.m_calls.clear();
    m_messages.m_answers = {kNo};
    form.SaveSequence();
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    const std::string& question = m_messages.m_calls[0].text;
    EXPECT_EQ(question.rfind("Ids an earlier version filed apart read as one number", 0), 0u) << question;
    EXPECT_TRUE(question.ends_with("\nSave the sequence ?")) << question;
    for (const char* named : {"\"01\" becomes", "\"1\" becomes", "\" 7\" becomes", "\"7\" becomes"})
        EXPECT_NE(question.find(named), std::string::npos) << named;
    EXPECT_EQ(question.find("\"8\""), std::string::npos) << "only those read as one are named";
    EXPECT_EQ(KeysOf(job->GetTraverses()), (std::vector<std::string>{" 7", "01", "1", "7", "8"}));

    // Agreed, they are numbered in the order listed.
    m_messages.m_answers = {kYes};
    form.SaveSequence();
    EXPECT_EQ(KeysOf(job->GetTraverses()), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    for (int index = 0; index < static_cast<int>(listed.size()); ++index) {
        const Traverse* now = job->FindTraverse(Format("%d", index + 1));
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->GetId(), Format("%d", index + 1));
    }
    m_messages.m_answers.clear();
    m_workspace.DiscardJob();
}

}  // namespace
