// Route files read into the job: the department's one-letter records and
// the transfer format's keyword records, their messages and status texts,
// block limits, and definitions imported under ids the job already holds.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "compute/Block.h"
#include "compute/ConnectionLine.h"
#include "compute/CoordConnection.h"
#include "compute/DirectLine.h"
#include "compute/Lot.h"
#include "compute/Traverse.h"
#include "compute/route_job_builder.h"
#include "entry/TextFileReader.h"
#include "platform/Codes.h"
#include "platform/Format.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

enum class Dialect { kDepartment, kTransfer };

class RouteImportTest : public RouteJob {
protected:
    static fs::path Fixture(const std::string& name) {
        return fs::path(VLX_FIXTURES_DIR) / "imports" / name;
    }
    fs::path Write(const std::string& bytes) {
        const fs::path path = m_temp.path() / Format("routes%d.tps", ++m_files);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // As the import commands run it: a reader in the input-source slot,
    // opened on the file, the import, then an interactive source again.
    int16_t Import(const fs::path& path, Dialect dialect) {
        SetInputProcessor(std::make_unique<TextFileReader>());
        EXPECT_EQ(theInputProcessor().Open(path.string()), 1) << path;
        const int16_t answer = dialect == Dialect::kTransfer
                                   ? theInputProcessor().ImportPmxRoutes()
                                   : theInputProcessor().ImportVarloRoutes();
        theInputProcessor().Close();
        SetInputProcessor(nullptr);
        return answer;
    }
    int16_t ImportText(const std::string& bytes, Dialect dialect) {
        return Import(Write(bytes), dialect);
    }

    std::vector<std::string> StatusTexts() const {
        std::vector<std::string> texts;
        for (const RecordedFrameCall& call : m_frame.m_calls)
            if (call.kind == RecordedFrameCall::Kind::Status && call.value == 0)
                texts.push_back(call.text);
        return texts;
    }

    JobInfo& Job() { return *m_workspace.GetJobInfo(); }

    template <class T>
    static std::string Route(const T* definition) {
        return definition ? definition->GetRouteText() : "<none>";
    }
    std::string TraverseRoute(const std::string& id) const {
        return Route(m_store->FindTraverse(id));
    }
    std::string ConnectionRoute(const std::string& id) const {
        return Route(m_store->FindConnectionLine(id));
    }
    std::string LotRoute(int32_t number) const { return Route(m_store->FindLot(number)); }
    // The keys a collection of the job files its records under, in order.
    template <class Map>
    static std::vector<std::string> Keys(const Map& map) {
        std::vector<std::string> held;
        for (const auto& entry : map) held.push_back(entry.first);
        return held;
    }

    void AddTraverse(const std::string& id, const std::string& route) {
        auto* traverse = new Traverse(id);
        traverse->SetRoute(route);
        traverse->AddToJob();
    }
    void AddConnectionLine(const std::string& id, const std::string& route) {
        auto* line = new ConnectionLine(id);
        line->SetRoute(route);
        line->AddToJob();
    }
    Lot* AddLot(int32_t number, const std::string& route) {
        auto* lot = new Lot(Format("%d", number), number);
        lot->SetRoute(route);
        lot->AddToJob();
        return lot;
    }

    // "S1,T1,S2,T2,..." as one route.
    static std::string JoinedStations(int count) {
        std::string route;
        for (int i = 1; i <= count; ++i) route += Format("%sS%d,T%d", i > 1 ? "," : "", i, i);
        return route;
    }

    // Station lines "S<n>,T<n>" for a block.
    static std::string StationLines(int count) {
        std::string lines;
        for (int i = 1; i <= count; ++i) lines += Format("S%d,T%d\r\n", i, i);
        return lines;
    }

    FakeFrameService m_frame;
    TempFolder m_temp;
    int m_files = 0;
};

// ---- The department's records

TEST_F(RouteImportTest, DepartmentFileWithMixedLineEnds) {
    AddTraverse("1", "X,Y");
    Job().SetDefinitionCounter(kKindTraverse, 4);
    Job().SetDefinitionCounter(kKindCoordConnection, 2);
    Job().SetDefinitionCounter(kKindConnectionLine, 6);

    EXPECT_EQ(Import(Fixture("varlo_routes.tps"), Dialect::kDepartment), 1);

    // A taken traverse id moves up by 1000; a free one is kept.
    EXPECT_EQ(TraverseRoute("1"), "X,Y");
    EXPECT_EQ(TraverseRoute("1001"), "A,B,C,D");
    EXPECT_EQ(TraverseRoute("7"), "P1,P2");
    // Lots are closed on their first station, once.
    EXPECT_EQ(LotRoute(12), "A,B,C,D,A");
    EXPECT_EQ(LotRoute(13), "E,F,G,H,E");
    EXPECT_EQ(LotRoute(15), "A,B,C,D,E,A");
    ASSERT_NE(m_store->FindLot(12), nullptr);
    EXPECT_EQ(m_store->FindLot(12)->GetId(), "12");
    // "BEND4" opens no block end; "BLOCK,3" is a connection line whose id
    // the B record took already.
    EXPECT_EQ(ConnectionRoute("3"), "BEND4,X1,X2");
    EXPECT_EQ(ConnectionRoute("1003"), "Q,R");
    EXPECT_EQ(ConnectionRoute("9"), "S,T");
    ASSERT_NE(m_store->FindConnectionLine("3"), nullptr);
    EXPECT_EQ(m_store->FindConnectionLine("3")->GetFromName(), "BEND4");
    EXPECT_EQ(m_store->FindConnectionLine("3")->GetToName(), "X2");
    EXPECT_TRUE(m_store->GetBlocks().empty());

    const Station* fixed = m_store->FindStation("CP1");
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->GetStatus(), kStationFixed);
    double easting = 0, northing = 0;
    ASSERT_EQ(fixed->GetCoordinates(easting, northing), 1);
    EXPECT_DOUBLE_EQ(easting, 2000.0);
    EXPECT_DOUBLE_EQ(northing, 1000.0);

    // The department's traverses count as coordinate connections.
    EXPECT_EQ(Job().GetDefinitionCounter(kKindTraverse), 4);
    EXPECT_EQ(Job().GetDefinitionCounter(kKindCoordConnection), 4);
    EXPECT_EQ(Job().GetDefinitionCounter(kKindConnectionLine), 9);
    // Each record moved up is named, with the one that holds its number.
    ASSERT_EQ(m_messages.Texts().size(), 1u) << ::testing::PrintToString(m_messages.Texts());
    EXPECT_NE(m_messages.Texts()[0].find("Traverse 1 as 1001 (Traverse 1 holds 1)"), std::string::npos)
        << m_messages.Texts()[0];
    EXPECT_NE(m_messages.Texts()[0].find("Connection Line 3 as 1003 (Connection Line 3 holds 3)"),
              std::string::npos)
        << m_messages.Texts()[0];
    EXPECT_TRUE(StatusTexts().empty());
}

TEST_F(RouteImportTest, TakenIdsMoveUpUntilFree) {
    AddTraverse("5", "A,B");
    AddTraverse("1005", "C,D");
    AddConnectionLine("5", "E,F");
    AddConnectionLine("1005", "G,H");
    AddConnectionLine("2005", "I,J");
    EXPECT_EQ(ImportText("T,5\nK,L\nEND\nC,5\r\nM,N\r\nEND\r\n", Dialect::kDepartment), 1);
    EXPECT_EQ(TraverseRoute("1005"), "C,D");
    EXPECT_EQ(TraverseRoute("2005"), "K,L");
    EXPECT_EQ(ConnectionRoute("2005"), "I,J");
    EXPECT_EQ(ConnectionRoute("3005"), "M,N");
    EXPECT_EQ(m_store->GetDisplacedCount(), 0u);

    // Ids that are no number count as 0; numbers past 32 bits stop there.
    AddConnectionLine("X", "O,P");
    AddTraverse("99999999999", "Q,R");
    EXPECT_EQ(ImportText("B,X\nS,T\nEND\nT,99999999999\nU,V\nEND\n", Dialect::kDepartment), 1);
    EXPECT_EQ(ConnectionRoute("1000"), "S,T");
    EXPECT_EQ(TraverseRoute("2147484647"), "U,V");
}

TEST_F(RouteImportTest, DepartmentLotClosing) {
    struct Case {
        const char* block;
        const char* route;  // of lot 1, "<none>" when none is made
    };
    const Case cases[] = {
        {"A,B,C\nD,E\n", "A,B,C,D,E,A"},
        {"A,B,C\nD,A\n", "A,B,C,D,A"},
        // The closing station alone on the last line is not doubled.
        {"A,B,C\nA\n", "A,B,C,A"},
        {"A,B,C,A\n", "A,B,C,A"},
        // Only the last name counts, not a name that ends with it.
        {"A,B,CA\n", "A,B,CA,A"},
        {"A,B\r\nC\r\nD\r\n", "A,B,C,D,A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        m_store->DeleteAllLots();
        EXPECT_EQ(ImportText(std::string("L,1,10,02,05,001,1.0\n") + c.block + "END\n",
                             Dialect::kDepartment),
                  1);
        EXPECT_EQ(LotRoute(1), c.route);
        EXPECT_TRUE(m_messages.m_calls.empty());
    }
}

TEST_F(RouteImportTest, DepartmentLotWithoutASecondNameEndsAtOnce) {
    // The lines after the first are read as records: "B,C" heads a
    // connection line "C".
    EXPECT_EQ(ImportText("L,14\nA\nB,C\nX,Y\nEND\n", Dialect::kDepartment), 1);
    EXPECT_TRUE(m_store->GetLots().empty());
    EXPECT_EQ(ConnectionRoute("C"), "X,Y");

    for (const char* first : {"A,\n", ",A\n"}) {
        SCOPED_TRACE(first);
        EXPECT_EQ(ImportText(std::string("L,14\n") + first + "T,2\nB,C\nEND\n",
                             Dialect::kDepartment),
                  1);
        EXPECT_TRUE(m_store->GetLots().empty());
        EXPECT_EQ(TraverseRoute("2"), "B,C");
        m_store->DeleteAllTraverses();
    }
    EXPECT_TRUE(m_messages.m_calls.empty());
}

TEST_F(RouteImportTest, DepartmentUnknownRecordAndBrokenStationAreLeftOutAndNamed) {
    struct Case {
        const char* file;
        const char* told;
        int16_t answer;
        bool traverseMade;  // the record after the failure
    };
    // The files are routes1.tps, routes2.tps, ... in the order of the cases.
    const Case cases[] = {
        {"X,1\nA,B\nEND\nT,1\nA,B\nEND\n",
         "routes1.tps : 1 records taken, 1 left out\nroutes1.tps line 1 : \"X,1\" is no record of "
         "the route file !",
         0, true},
        {"\nT,1\nA,B\nEND\n",
         "routes2.tps : 1 records taken, 1 left out\nroutes2.tps line 1 : \"\" is no record of the "
         "route file !",
         0, true},
        {"K,CP1,P\n1000.0\nEND\nT,1\nA,B\nEND\n",
         "routes3.tps : 1 records taken, 1 left out\nroutes3.tps line 1 : the fixed station CP1 has "
         "no coordinate line and END !",
         0, true},
        {"K,CP1,P\n1000.0,2000.0\n1.0,2.0\nEND\nT,1\nA,B\nEND\n",
         "routes4.tps : 1 records taken, 2 left out\nroutes4.tps line 1 : the fixed station CP1 has "
         "no coordinate line and END\nroutes4.tps line 3 : \"1.0,2.0\" is no record of the route "
         "file !",
         0, true},
        {"K,CP1,P\n1000.0,2000.0\n",
         "routes5.tps : 0 records taken, 1 left out\nroutes5.tps line 1 : the fixed station CP1 has "
         "no coordinate line and END !",
         0, false},
        {"K,CP1,P\n",
         "routes6.tps : 0 records taken, 1 left out\nroutes6.tps line 1 : the fixed station CP1 has "
         "no coordinate line and END !",
         0, false},
        // A block without station lines is skipped, and the import goes on.
        {"B,4\nEND\nT,1\nA,B\nEND\n", "Wrong File Format", 1, true},
        {"L,4\nEND\nT,1\nA,B\nEND\n", "Wrong File Format", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        m_messages.m_calls.clear();
        m_store->DeleteAllTraverses();
        EXPECT_EQ(ImportText(c.file, Dialect::kDepartment), c.answer);
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{c.told});
        ASSERT_EQ(m_messages.m_calls.size(), 1u);
        EXPECT_EQ(m_messages.m_calls[0].kind, RecordedMessage::Kind::Box);
        EXPECT_EQ(m_messages.m_calls[0].caption, c.answer == 1 ? "" : "Warning");
        EXPECT_EQ(m_store->FindTraverse("1") != nullptr, c.traverseMade);
        EXPECT_EQ(m_store->FindStation("CP1"), nullptr);
    }
}

// ---- The transfer format's records

TEST_F(RouteImportTest, TransferFileWithMixedLineEnds) {
    Perimeter();  // of the block
    AddTraverse("5", "OLD,ROUTE");
    Lot* lot7 = AddLot(7, "X,Y,Z,X");
    AddConnectionLine("5", "E,F");
    AddConnectionLine("1005", "G,H");
    Job().SetDefinitionCounter(kKindTraverse, 2);
    Job().SetDefinitionCounter(kKindCoordConnection, 3);
    Job().SetDefinitionCounter(kKindDirectLine, 4);
    Job().SetDefinitionCounter(kKindConnectionLine, 30);
    Job().SetDefinitionCounter(kKindBlock, 1);

    EXPECT_EQ(Import(Fixture("pmx_routes.tps"), Dialect::kTransfer), 0);

    // A taken traverse id is used as read: the traverse is replaced.
    EXPECT_EQ(TraverseRoute("5"), "A,B,C");
    EXPECT_EQ(m_store->GetTraverses().size(), 1u);
    EXPECT_EQ(Job().GetDefinitionCounter(kKindTraverse), 3);
    // The job's lot takes the route; no second lot.
    EXPECT_EQ(m_store->FindLot(7), lot7);
    EXPECT_EQ(LotRoute(7), "A,B,C,A");
    EXPECT_EQ(ConnectionRoute("2005"), "C1,C2");
    EXPECT_EQ(Job().GetDefinitionCounter(kKindConnectionLine), 31);
    // Counters of coordinate connections and direct lines go up to the id,
    // never down.
    EXPECT_EQ(Route(m_store->FindCoordConnection("7")), "K1,K2");
    EXPECT_EQ(Route(m_store->FindCoordConnection("8")), "K3,K4");
    EXPECT_EQ(Job().GetDefinitionCounter(kKindCoordConnection), 8);
    const DirectLine* direct = m_store->FindDirectLine("12");
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(direct->GetRouteText(), "D1,D2");
    EXPECT_EQ(m_store->FindDirectLineByEnds("D1", "D2"), direct);
    EXPECT_EQ(Job().GetDefinitionCounter(kKindDirectLine), 12);

    // The block's lot list loses the "P"; its lots are formed and filed.
    const Block* block = m_store->FindBlock("4");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetLotText(), "1,2,3");
    EXPECT_EQ(block->GetRouteText(), "1,2,-7,3,-6,4,5,6,7,8,1");
    EXPECT_EQ(LotRoute(1), "1,2,7,8,1");
    EXPECT_EQ(LotRoute(2), "2,3,6,7,2");
    EXPECT_EQ(LotRoute(3), "3,4,5,6,3");
    EXPECT_EQ(Job().GetDefinitionCounter(kKindBlock), 4);

    const Station* fixed = m_store->FindStation("CP9");
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->GetStatus(), kStationFixed);
    double easting = 0, northing = 0;
    ASSERT_EQ(fixed->GetCoordinates(easting, northing), 1);
    EXPECT_DOUBLE_EQ(easting, 2000.0);
    EXPECT_DOUBLE_EQ(northing, 1000.0);

    // "T,1" is no record of this format: it is left out up to its END,
    // which here is TRAV,99's, and named.
    EXPECT_EQ(m_store->FindTraverse("99"), nullptr);
    // First the connection line moved up past the job's 5 and 1005, named.
    ASSERT_EQ(m_messages.Texts().size(), 2u);
    EXPECT_NE(m_messages.Texts()[0].find("Connection Line 5 as 2005 (Connection Line 5 holds 5)"),
              std::string::npos)
        << m_messages.Texts()[0];
    EXPECT_NE(m_messages.Texts()[1].find("pmx_routes.tps : 8 records taken, 1 left out\npmx_routes.tps line "),
              std::string::npos)
        << m_messages.Texts()[1];
    EXPECT_NE(m_messages.Texts()[1].find(" : \"T,1\" is no record of the route file !"), std::string::npos);
    EXPECT_EQ(m_messages.m_calls[1].kind, RecordedMessage::Kind::Box);
    EXPECT_EQ(m_messages.m_calls[1].caption, "Warning");
    EXPECT_EQ(StatusTexts(), (std::vector<std::string>{
                                 "Importing Traverse ID 5",
                                 "Importing Lot number 7",
                                 "Importing Connection Line route 5",
                                 "Importing Coordinates connectivity route 7",
                                 "Importing Coordinates connectivity route 8",
                                 "Importing Direct Line 12",
                                 "Importing Block ID 4",
                                 "Importing Fixed Station CP9",
                             }));
}

TEST_F(RouteImportTest, TransferFailuresSkipOrStop) {
    Perimeter();
    m_messages.m_answers = {kNo};
    EXPECT_EQ(Import(Fixture("pmx_failures.tps"), Dialect::kTransfer), 0);

    // TRAV,8 has no station lines; CONN,20 breaks at its empty line and
    // COOR,21 after it is read as the next record.
    EXPECT_EQ(m_store->FindTraverse("8"), nullptr);
    EXPECT_TRUE(m_store->GetConnectionLines().empty());
    EXPECT_EQ(Route(m_store->FindCoordConnection("21")), "E,F");
    // Headers without an id read their block and make nothing.
    EXPECT_TRUE(m_store->GetDirectLines().empty());
    EXPECT_TRUE(m_store->GetLots().empty());
    // A block route that does not give its lots is reported and dropped;
    // the answer to the question changes nothing.
    EXPECT_TRUE(m_store->GetBlocks().empty());
    // A second coordinate line instead of END leaves the station out, and
    // the line itself up to its END; the traverse after them is read.
    EXPECT_EQ(m_store->FindStation("CP1"), nullptr);
    EXPECT_EQ(TraverseRoute("30"), "A,B");

    ASSERT_EQ(m_messages.m_calls.size(), 3u);
    EXPECT_EQ(m_messages.m_calls[0].kind, RecordedMessage::Kind::Box);
    EXPECT_EQ(m_messages.m_calls[0].text, "Wrong File Format");
    EXPECT_EQ(m_messages.m_calls[0].caption, "");
    EXPECT_EQ(m_messages.m_calls[1].kind, RecordedMessage::Kind::Question);
    EXPECT_EQ(m_messages.m_calls[1].text,
              "Station list is not matched to the number of Lot for Block ID 6 !");
    EXPECT_EQ(m_messages.m_calls[1].caption, "Error");
    EXPECT_EQ(m_messages.m_calls[2].kind, RecordedMessage::Kind::Box);
    EXPECT_EQ(m_messages.m_calls[2].text,
              "pmx_failures.tps : 8 records taken, 2 left out\n"
              "pmx_failures.tps line 23 : the fixed station CP1 has no coordinate line and END\n"
              "pmx_failures.tps line 25 : \"1100.000,2100.000,,,,M\" is no record of the route file !");
    EXPECT_EQ(m_messages.m_calls[2].caption, "Warning");

    EXPECT_EQ(StatusTexts(), (std::vector<std::string>{
                                 "Importing Traverse ID 8",
                                 "Importing Connection Line route 20",
                                 "Importing Coordinates connectivity route 21",
                                 "Importing Direct Line ",
                                 "Importing Lot number ",
                                 "Importing Block ID 6",
                                 "Importing Block ID ",
                                 "Importing Fixed Station CP1",
                                 "Importing Traverse ID 30",
                             }));
}

// A block whose route does not give its lots is reported and dropped, and
// the import reads on. So is one of many lots, at once, and one of more lots
// than a route may hold, before any lot is made.
TEST_F(RouteImportTest, RefusedBlockIsDroppedWhateverTheAnswer) {
    Perimeter();
    const std::pair<const char*, const char*> blocks[] = {
        {"1-3", "1,2,3,4"}, {"1-99999", "A,B"}, {"1-99999,100000-199998", "A,B"},
        {"1-200000", "A,B"}};
    for (const auto& [lots, route] : blocks) {
        for (const int answer : {kYes, kNo}) {
            SCOPED_TRACE(lots);
            m_messages.m_calls.clear();
            m_messages.m_answers = {answer};
            m_store->DeleteAllTraverses();
            EXPECT_EQ(ImportText(Format("BLOCK,6\n%s\n%s\nEND\nTRAV,1\nA,B\nEND\n", lots, route),
                                 Dialect::kTransfer),
                      1);
            EXPECT_EQ(m_messages.Texts(),
                      std::vector<std::string>{
                          "Station list is not matched to the number of Lot for Block ID 6 !"});
            EXPECT_TRUE(m_store->GetBlocks().empty());
            EXPECT_TRUE(m_store->GetLots().empty());
            EXPECT_EQ(TraverseRoute("1"), "A,B");
        }
    }
}

// The question box lets another command run; one that puts its own source
// in the slot must not pull the reader from under the import.
class ReplacingMessages : public FakeMessageService {
public:
    int AskYesNo(const std::string& text, const std::string& caption) override {
        SetInputProcessor(nullptr);
        return FakeMessageService::AskYesNo(text, caption);
    }
};

TEST_F(RouteImportTest, ReaderReplacedDuringTheQuestionReadsOn) {
    Perimeter();
    ReplacingMessages messages;
    SetInputProcessor(std::make_unique<TextFileReader>());
    ASSERT_EQ(theInputProcessor().Open(
                  Write("BLOCK,6\n1-3\n1,2,3,4\nEND\nTRAV,1\nA,B\nEND\n").string()),
              1);
    EXPECT_EQ(theInputProcessor().ImportPmxRoutes(), 1);
    EXPECT_EQ(messages.m_calls.size(), 1u);
    EXPECT_EQ(TraverseRoute("1"), "A,B");
    EXPECT_EQ(theInputProcessor().GetKind(), kInputInteractive);
}

TEST_F(RouteImportTest, TransferBlockLines) {
    Perimeter();
    struct Case {
        const char* file;
        const char* message;  // "" for none
        bool blockMade;
        bool traverseMade;  // the record after the block
    };
    const Case cases[] = {
        {"BLOCK,2\n1-3\n1,2,-7,3,-6,4,5,6,7,8,1\nEND\nTRAV,1\nA,B\nEND\n", "", true, true},
        // The file may end where "END" would be.
        {"BLOCK,2\n1-3\n1,2,-7,3,-6,4,5,6,7,8,1\n", "", true, false},
        {"BLOCK,2\n1-3\n1,2,-7,3,-6,4,5,6,7,8,1\nMORE\nTRAV,1\nA,B\nEND\n", "", false, true},
        {"BLOCK,2\nEND\nTRAV,1\nA,B\nEND\n", "", false, true},
        {"BLOCK,2\n\nTRAV,1\nA,B\nEND\n", "", false, true},
        {"BLOCK,2\n1-3\nEND\nTRAV,1\nA,B\nEND\n", "", false, true},
        {"BLOCK,2\n1-3\n", "Wrong File Format", false, false},
        {"BLOCK,2\n", "Wrong File Format", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        m_messages.m_calls.clear();
        m_store->DeleteAllBlocks();
        m_store->DeleteAllTraverses();
        EXPECT_EQ(ImportText(c.file, Dialect::kTransfer), 1);
        EXPECT_EQ(m_messages.Texts(),
                  *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        EXPECT_EQ(m_store->FindBlock("2") != nullptr, c.blockMade);
        EXPECT_EQ(m_store->FindTraverse("1") != nullptr, c.traverseMade);
    }
}

TEST_F(RouteImportTest, LotListMarkedWithP) {
    Perimeter();
    struct Case {
        const char* lots;
        const char* kept;
    };
    // Trimmed first; any "P" drops the first character, whatever it is.
    const Case cases[] = {{"  P1,2,3 ", "1,2,3"}, {"P1-3", "1-3"}, {" 1-3", "1-3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lots);
        m_store->DeleteAllBlocks();
        ImportText(Format("BLOCK,2\n%s\n1,2,-7,3,-6,4,5,6,7,8,1\nEND\n", c.lots),
                   Dialect::kTransfer);
        const Block* block = m_store->FindBlock("2");
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->GetLotText(), c.kept);
    }
}

// A block's lot list is read item by item whole: a lot number or a range
// of two, each number with at most one capital N or S after it, lot 0
// included. A list with any other item leaves the block out, named with
// its header's line, before the job changes; the import reads on. Good
// lists form their lots as before.
TEST_F(RouteImportTest, BlockLotListReadWhole) {
    Perimeter();
    struct Case {
        const char* lots;
        const char* bad;              // the item named; nullptr when the block is made
        std::vector<int32_t> formed;  // the job's lots when it is made
    };
    const Case cases[] = {
        {"1-3", nullptr, {1, 2, 3}},
        {" 1 ,2, 3,,", nullptr, {1, 2, 3}},
        {"1N-3N", nullptr, {1, 2, 3}},
        {"3S,2S,1S", nullptr, {1, 2, 3}},
        {"P4-6", nullptr, {4, 5, 6}},
        {"0,1,2", nullptr, {0, 1, 2}},
        // Read leniently these were lots 1,0,3; 100,2,3; 12,2,3 and 1,2,3.
        {"1,abc,3", "abc", {}},
        {"1e2,2,3", "1e2", {}},
        {"12X,2,3", "12X", {}},
        {"1,2,3n", "3n", {}},
        {"1,2,3NS", "3NS", {}},
        {"1, ,3", " ", {}},
        {"1,2,-3", "-3", {}},
        {"1-2-3", "1-2-3", {}},
        {"1-abc", "1-abc", {}},
        {"4294967297,2,3", "4294967297", {}},
        {"1-3000000000", "1-3000000000", {}},
        // "P" drops the first character only.
        {"P1,2,3P", "3P", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lots);
        m_messages.m_calls.clear();
        m_store->DeleteAllBlocks();
        m_store->DeleteAllLots();
        m_store->DeleteAllTraverses();
        Job().SetDefinitionCounter(kKindBlock, 1);
        const int16_t answer = ImportText(
            Format("BLOCK,2\n%s\n1,2,-7,3,-6,4,5,6,7,8,1\nEND\nTRAV,1\nA,B\nEND\n", c.lots),
            Dialect::kTransfer);
        EXPECT_EQ(TraverseRoute("1"), "A,B");
        std::vector<int32_t> formed;
        for (const auto& [number, lot] : m_store->GetLots()) formed.push_back(number);
        EXPECT_EQ(formed, c.formed);
        if (!c.bad) {
            EXPECT_EQ(answer, 1);
            EXPECT_TRUE(m_messages.m_calls.empty()) << ::testing::PrintToString(m_messages.Texts());
            EXPECT_NE(m_store->FindBlock("2"), nullptr);
            EXPECT_EQ(Job().GetDefinitionCounter(kKindBlock), 2);
            continue;
        }
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(m_store->FindBlock("2"), nullptr);
        EXPECT_EQ(Job().GetDefinitionCounter(kKindBlock), 1);
        const std::string file = Format("routes%d.tps", m_files);
        EXPECT_EQ(m_messages.Texts(),
                  std::vector<std::string>{Format(
                      "%s : 1 records taken, 1 left out\n%s line 1 : the lot list of block 2 holds "
                      "\"%s\", which is no lot number !",
                      file.c_str(), file.c_str(), c.bad)});
        ASSERT_EQ(m_messages.m_calls.size(), 1u);
        EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
    }
}

// ---- Block limits

TEST_F(RouteImportTest, ConnectionBlockOfFiftyStationLinesIsWhole) {
    for (const char* key : {"CONN", "COOR", "LOT"}) {
        SCOPED_TRACE(key);
        m_messages.m_calls.clear();
        EXPECT_EQ(ImportText(Format("%s,5\n", key) + StationLines(50) + "END\nTRAV,1\nA,B\nEND\n",
                             Dialect::kTransfer),
                  1);
        EXPECT_TRUE(m_messages.m_calls.empty());
        EXPECT_NE(m_store->FindTraverse("1"), nullptr);
        m_store->DeleteAllTraverses();
    }
    const std::string route = JoinedStations(50);
    EXPECT_EQ(ConnectionRoute("5"), route);
    EXPECT_EQ(Route(m_store->FindCoordConnection("5")), route);
    EXPECT_EQ(LotRoute(5), route);

    // Department connection lines have the same limit; its lots none.
    EXPECT_EQ(ImportText("B,6\n" + StationLines(50) + "END\nL,8\n" + StationLines(60) +
                             "S1\nEND\n",
                         Dialect::kDepartment),
              1);
    EXPECT_EQ(ConnectionRoute("6"), route);
    EXPECT_EQ(LotRoute(8), JoinedStations(60) + ",S1");
    EXPECT_TRUE(m_messages.m_calls.empty());
}

TEST_F(RouteImportTest, BlockPastItsLimitMakesNothing) {
    struct Case {
        const char* key;
        int lines;
        Dialect dialect;
    };
    const Case cases[] = {
        {"CONN", 51, Dialect::kTransfer}, {"COOR", 51, Dialect::kTransfer},
        {"LOT", 51, Dialect::kTransfer},  {"DIRECTLINE", 11, Dialect::kTransfer},
        {"B", 51, Dialect::kDepartment},  {"C", 51, Dialect::kDepartment},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        m_messages.m_calls.clear();
        EXPECT_EQ(ImportText(Format("%s,5\n", c.key) + StationLines(c.lines) + "END\n",
                             c.dialect),
                  0);
        // The line past the limit is read as a record, left out up to the
        // block's END and named.
        ASSERT_EQ(m_messages.Texts().size(), 1u);
        EXPECT_NE(m_messages.Texts()[0].find(" is no record of the route file !"), std::string::npos)
            << m_messages.Texts()[0];
        EXPECT_TRUE(m_store->GetConnectionLines().empty());
        EXPECT_TRUE(m_store->GetCoordConnections().empty());
        EXPECT_TRUE(m_store->GetLots().empty());
        EXPECT_TRUE(m_store->GetDirectLines().empty());
    }
    // Ten station lines are a whole direct line.
    m_messages.m_calls.clear();
    EXPECT_EQ(ImportText("DIRECTLINE,5\n" + StationLines(10) + "END\n", Dialect::kTransfer), 1);
    EXPECT_TRUE(m_messages.m_calls.empty());
    ASSERT_NE(m_store->FindDirectLine("5"), nullptr);
    EXPECT_EQ(m_store->FindDirectLine("5")->GetToName(), "T10");
    // Traverses have no limit.
    EXPECT_EQ(ImportText("TRAV,5\n" + StationLines(200) + "END\n", Dialect::kTransfer), 1);
    EXPECT_TRUE(m_messages.m_calls.empty());
    EXPECT_NE(TraverseRoute("5").find(",S200,T200"), std::string::npos);
}

TEST_F(RouteImportTest, CountersRiseToTheIdOnly) {
    struct Case {
        const char* record;
        int16_t kind;
        uint16_t before, after;
    };
    const Case cases[] = {
        {"COOR,7\nA,B\nEND\n", kKindCoordConnection, 3, 7},
        {"COOR,7\nA,B\nEND\n", kKindCoordConnection, 9, 9},
        {"DIRECTLINE,12\nA,B\nEND\n", kKindDirectLine, 4, 12},
        {"BLOCK,9\n1-3\n1,2,-7,3,-6,4,5,6,7,8,1\nEND\n", kKindBlock, 2, 9},
        {"COOR,X7\nA,B\nEND\n", kKindCoordConnection, 3, 3},
        // The counters are 16 bits wide: a larger id stops at their top.
        {"COOR,70000\nA,B\nEND\n", kKindCoordConnection, 3, 65535},
        // The block counter rises before the lots are formed, so also for
        // a block that is refused.
        {"BLOCK,9\n1-3\n1,2,3\nEND\n", kKindBlock, 2, 9},
    };
    Perimeter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        Job().SetDefinitionCounter(kKindConnectionLine, 40);
        Job().SetDefinitionCounter(c.kind, c.before);
        m_messages.m_answers = {kNo};
        EXPECT_EQ(ImportText(c.record, Dialect::kTransfer), 1);
        EXPECT_EQ(Job().GetDefinitionCounter(c.kind), c.after);
        EXPECT_EQ(Job().GetDefinitionCounter(kKindConnectionLine), 40);
    }
}

TEST_F(RouteImportTest, OnlyALineBeginningWithEndClosesABlock) {
    EXPECT_EQ(ImportText("TRAV,1\nBEND4,X1\n END\nENDING\nTRAV,2\nA,B\nEND\n", Dialect::kTransfer),
              1);
    EXPECT_EQ(TraverseRoute("1"), "BEND4,X1, END");
    EXPECT_EQ(TraverseRoute("2"), "A,B");
    EXPECT_TRUE(m_messages.m_calls.empty());
}

TEST_F(RouteImportTest, LongLinesStayWhole) {
    // A block route is written on one line, however long.
    std::string names;
    for (int i = 1; i <= 300; ++i) names += Format("%sSTN%04d", i > 1 ? "," : "", i);
    ASSERT_GT(names.size(), 2000u);
    EXPECT_EQ(ImportText("TRAV,1\n" + names + "\r\nEND\r\nTRAV,2\nA,B\nEND\n", Dialect::kTransfer),
              1);
    EXPECT_EQ(TraverseRoute("1"), names);
    EXPECT_EQ(TraverseRoute("2"), "A,B");
    EXPECT_TRUE(m_messages.m_calls.empty());
}

TEST_F(RouteImportTest, UnknownTransferRecords) {
    for (const char* header : {"T,1", "TRA,1", "END", "", "LO,1", "DIRECT,1", " TRAV,1"}) {
        SCOPED_TRACE(header);
        m_messages.m_calls.clear();
        EXPECT_EQ(ImportText(std::string(header) + "\nA,B\nEND\n", Dialect::kTransfer), 0);
        ASSERT_EQ(m_messages.Texts().size(), 1u);
        EXPECT_NE(m_messages.Texts()[0].find(Format("line 1 : \"%s\" is no record of the route file", header)),
                  std::string::npos)
            << m_messages.Texts()[0];
        EXPECT_TRUE(m_store->GetTraverses().empty());
    }
    // Keys are prefixes of the first field.
    EXPECT_EQ(ImportText("TRAVERSE,3\nA,B\nEND\nLOTS,4\nA,B,A\nEND\n", Dialect::kTransfer), 1);
    EXPECT_EQ(TraverseRoute("3"), "A,B");
    EXPECT_EQ(LotRoute(4), "A,B,A");
}

TEST_F(RouteImportTest, ClosedOrEmptyReaderAnswersOne) {
    TextFileReader closed;
    EXPECT_EQ(closed.ImportPmxRoutes(), 1);
    EXPECT_EQ(closed.ImportVarloRoutes(), 1);
    EXPECT_EQ(ImportText("", Dialect::kTransfer), 1);
    EXPECT_TRUE(m_messages.m_calls.empty());
}

// ---- Definitions imported under ids the job holds

// Every key of every collection names the definition filed under it, and
// a direct line's ends are filed for the line that holds the id.
void ExpectNoStaleKeys(const MapObj& store) {
    for (const auto& [id, traverse] : store.GetTraverses()) EXPECT_EQ(traverse->GetId(), id);
    for (const auto& [id, line] : store.GetConnectionLines()) EXPECT_EQ(line->GetId(), id);
    for (const auto& [id, connection] : store.GetCoordConnections())
        EXPECT_EQ(connection->GetId(), id);
    for (const auto& [id, block] : store.GetBlocks()) EXPECT_EQ(block->GetId(), id);
    for (const auto& [number, lot] : store.GetLots()) EXPECT_EQ(lot->GetLotNumber(), number);
    for (const auto& [id, line] : store.GetDirectLines()) EXPECT_EQ(line->GetId(), id);
    for (const auto& [ends, line] : store.GetDirectLinesByEnds()) {
        EXPECT_EQ(store.FindDirectLine(line->GetId()), line) << ends;
        EXPECT_EQ(line->GetFromName() + "-" + line->GetToName(), ends);
    }
    for (const auto& [name, station] : store.GetStations()) EXPECT_EQ(station->GetName(), name);
}

TEST_F(RouteImportTest, EachKindTwiceUnderOneId) {
    Perimeter();
    ReducedLine* line = Line("A", "B", 45.0, 10.0);
    const std::string once =
        "TRAV,1\nA,B\nEND\n"
        "CONN,1\nA,B\nEND\n"
        "COOR,1\nA,B\nEND\n"
        "DIRECTLINE,1\nA,B\nEND\n"
        "LOT,1\nA,B,C,A\nEND\n"
        "BLOCK,2\n1-3\n1,2,-7,3,-6,4,5,6,7,8,1\nEND\n"
        "FIXED,A\n100.0,200.0,,,,M\nEND\n";
    const std::string twice =
        "TRAV,1\nC,D\nEND\n"
        "CONN,1\nC,D\nEND\n"
        "COOR,1\nC,D\nEND\n"
        "DIRECTLINE,1\nC,D\nEND\n"
        "LOT,1\nC,D,E,C\nEND\n"
        "BLOCK,2\n1-3\n1,2,-7,3,-6,4,5,6,7,8,1\nEND\n"
        "FIXED,A\n300.0,400.0,,,,M\nEND\n";
    const size_t stations = m_store->GetStations().size();
    ASSERT_EQ(ImportText(once, Dialect::kTransfer), 1);
    const Lot* lot1 = m_store->FindLot(1);
    const Block* firstBlock = m_store->FindBlock("2");
    ASSERT_NE(firstBlock, nullptr);
    ASSERT_EQ(ImportText(twice, Dialect::kTransfer), 1);
    // The connection line, which never replaces one, moves on and is named.
    ASSERT_EQ(m_messages.Texts().size(), 1u) << ::testing::PrintToString(m_messages.Texts());
    EXPECT_NE(m_messages.Texts()[0].find("Connection Line 1 as 1001 (Connection Line 1 holds 1)"),
              std::string::npos)
        << m_messages.Texts()[0];
    m_messages.m_calls.clear();

    EXPECT_EQ(TraverseRoute("1"), "C,D");
    EXPECT_EQ(ConnectionRoute("1"), "A,B");
    EXPECT_EQ(ConnectionRoute("1001"), "C,D");
    EXPECT_EQ(Route(m_store->FindCoordConnection("1")), "C,D");
    ASSERT_NE(m_store->FindDirectLine("1"), nullptr);
    EXPECT_EQ(m_store->FindDirectLine("1")->GetRouteText(), "C,D");
    EXPECT_EQ(m_store->FindDirectLineByEnds("A", "B"), nullptr);
    EXPECT_EQ(m_store->FindDirectLineByEnds("C", "D"), m_store->FindDirectLine("1"));
    // The block's lots are the job's lots, formed again.
    EXPECT_EQ(m_store->FindLot(1), lot1);
    EXPECT_EQ(LotRoute(1), "1,2,7,8,1");
    const Block* block = m_store->FindBlock("2");
    ASSERT_NE(block, nullptr);
    EXPECT_NE(block, firstBlock);
    EXPECT_EQ(m_store->GetLots().size(), 3u);
    // The station the line uses is the one fixed, once.
    Station* a = m_store->FindStation("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(line->GetFromStation(), a);
    EXPECT_EQ(a->GetStatus(), kStationFixed);
    double easting = 0, northing = 0;
    a->GetCoordinates(easting, northing);
    EXPECT_DOUBLE_EQ(easting, 400.0);
    EXPECT_DOUBLE_EQ(northing, 300.0);
    // Routes make no stations.
    EXPECT_EQ(m_store->GetStations().size(), stations);
    // Replaced: the traverse, the coordinate connection, the direct line and
    // the block; they live on until the store goes.
    EXPECT_EQ(m_store->GetDisplacedCount(), 4u);
    ExpectNoStaleKeys(*m_store);

    // The department's records twice: a taken id moves on, a lot takes the
    // route, a station is fixed again.
    const std::string department =
        "T,3\nA,B\nEND\nB,3\nA,B\nEND\nL,9\nA,B\nC\nEND\nK,A,P\n500.0,600.0\nEND\n";
    ASSERT_EQ(ImportText(department, Dialect::kDepartment), 1);
    ASSERT_EQ(ImportText(department, Dialect::kDepartment), 1);
    EXPECT_EQ(TraverseRoute("3"), "A,B");
    EXPECT_EQ(TraverseRoute("1003"), "A,B");
    EXPECT_EQ(ConnectionRoute("3"), "A,B");
    EXPECT_EQ(ConnectionRoute("1003"), "A,B");
    EXPECT_EQ(LotRoute(9), "A,B,C,A");
    EXPECT_EQ(m_store->FindStation("A"), a);
    EXPECT_EQ(line->GetFromStation(), a);
    EXPECT_EQ(m_store->GetDisplacedCount(), 4u);
    ExpectNoStaleKeys(*m_store);
    // The second import's moves are named.
    ASSERT_EQ(m_messages.Texts().size(), 1u) << ::testing::PrintToString(m_messages.Texts());
    EXPECT_NE(m_messages.Texts()[0].find("Traverse 3 as 1003"), std::string::npos);
    EXPECT_NE(m_messages.Texts()[0].find("Connection Line 3 as 1003"), std::string::npos);
}

// An id written another way ("07", " 7") is the number the job holds:
// the record of that number is replaced, or the department's id moves on,
// as for the same text; never a second record of the number beside it.
// An older job's key ("07") is the one replaced.
TEST_F(RouteImportTest, AnIdWrittenAnotherWayIsTheRecordOfItsNumber) {
    Perimeter();
    Line("A", "B", 45.0, 10.0);
    AddTraverse("7", "A,B");
    AddConnectionLine("7", "A,B");
    ASSERT_EQ(ImportText("COOR,7\nA,B\nEND\nDIRECTLINE,7\nA,B\nEND\n", Dialect::kTransfer), 1);
    ASSERT_EQ(ImportText("TRAV,07\nC,D\nEND\nCONN,07\nC,D\nEND\n"
                         "COOR, 7\nC,D\nEND\nDIRECTLINE,007\nC,D\nEND\n",
                         Dialect::kTransfer),
              1);
    EXPECT_EQ(Keys(m_store->GetTraverses()), std::vector<std::string>{"7"});
    EXPECT_EQ(TraverseRoute("7"), "C,D");
    EXPECT_EQ(Keys(m_store->GetConnectionLines()), (std::vector<std::string>{"1007", "7"}));
    EXPECT_EQ(ConnectionRoute("1007"), "C,D");
    EXPECT_EQ(Keys(m_store->GetCoordConnections()), std::vector<std::string>{"7"});
    EXPECT_EQ(Route(m_store->FindCoordConnection("7")), "C,D");
    EXPECT_EQ(Keys(m_store->GetDirectLines()), std::vector<std::string>{"7"});
    EXPECT_EQ(m_store->FindDirectLine("7")->GetRouteText(), "C,D");

    // The department's: both move on past the number held.
    ASSERT_EQ(ImportText("T,07\nK,L\nEND\nC,07\nM,N\nEND\n", Dialect::kDepartment), 1);
    EXPECT_EQ(Keys(m_store->GetTraverses()), (std::vector<std::string>{"1007", "7"}));
    EXPECT_EQ(TraverseRoute("1007"), "K,L");
    EXPECT_EQ(Keys(m_store->GetConnectionLines()), (std::vector<std::string>{"1007", "2007", "7"}));
    EXPECT_EQ(ConnectionRoute("2007"), "M,N");

    // An older job's "05" is traverse 5.
    AddTraverse("05", "A,B");
    ASSERT_EQ(ImportText("TRAV,5\nE,F\nEND\n", Dialect::kTransfer), 1);
    ASSERT_EQ(ImportText("T,5\nG,H\nEND\n", Dialect::kDepartment), 1);
    EXPECT_EQ(Keys(m_store->GetTraverses()), (std::vector<std::string>{"05", "1005", "1007", "7"}));
    EXPECT_EQ(TraverseRoute("05"), "E,F");
    EXPECT_EQ(TraverseRoute("1005"), "G,H");
    ExpectNoStaleKeys(*m_store);
    // Each record moved on is named, with the record that holds its number.
    const std::vector<std::string> texts = m_messages.Texts();
    ASSERT_EQ(texts.size(), 3u) << ::testing::PrintToString(texts);
    EXPECT_NE(texts[0].find("Connection Line 07 as 1007 (Connection Line 7 holds 7)"), std::string::npos);
    EXPECT_NE(texts[1].find("Traverse 07 as 1007 (Traverse 7 holds 7)"), std::string::npos);
    EXPECT_NE(texts[1].find("Connection Line 07 as 2007"), std::string::npos);
    EXPECT_NE(texts[2].find("Traverse 5 as 1005 (Traverse 05 holds 5)"), std::string::npos);
}

// Two records of one file whose ids read as one number ("01" and "1", as
// an earlier build wrote them): the first is filed under its number, the
// second moves on to the next free id and both are named; nothing is
// replaced. The same for the department's files.
TEST_F(RouteImportTest, TwoRecordsOfAFileThatReadAsOneNumberAreBothKept) {
    Perimeter();
    Line("A", "B", 45.0, 10.0);
    ASSERT_EQ(ImportText("TRAV,01\nA,B\nEND\nTRAV,1\nC,D\nEND\n"
                         "CONN,01\nA,B\nEND\nCONN,1\nC,D\nEND\n"
                         "COOR,01\nA,B\nEND\nCOOR,1\nC,D\nEND\n"
                         "DIRECTLINE,01\nA,B\nEND\nDIRECTLINE,1\nC,D\nEND\n",
                         Dialect::kTransfer),
              1);
    EXPECT_EQ(Keys(m_store->GetTraverses()), (std::vector<std::string>{"1", "1001"}));
    EXPECT_EQ(TraverseRoute("1"), "A,B");
    EXPECT_EQ(TraverseRoute("1001"), "C,D");
    EXPECT_EQ(Keys(m_store->GetConnectionLines()), (std::vector<std::string>{"1", "1001"}));
    EXPECT_EQ(ConnectionRoute("1001"), "C,D");
    EXPECT_EQ(Keys(m_store->GetCoordConnections()), (std::vector<std::string>{"1", "1001"}));
    EXPECT_EQ(Keys(m_store->GetDirectLines()), (std::vector<std::string>{"1", "1001"}));
    EXPECT_EQ(m_store->GetDisplacedCount(), 0u);
    ASSERT_EQ(m_messages.Texts().size(), 1u) << ::testing::PrintToString(m_messages.Texts());
    for (const char* record : {"Traverse", "Connection Line", "Coordinate Connection", "Direct Line"})
        EXPECT_NE(m_messages.Texts()[0].find(std::string(record) + " 1 as 1001 (" + record + " 1 holds 1)"),
                  std::string::npos)
            << record;
    m_messages.m_calls.clear();

    ASSERT_EQ(ImportText("T,02\nA,B\nEND\nT,2\nC,D\nEND\nC,02\nA,B\nEND\nC,2\nC,D\nEND\n",
                         Dialect::kDepartment),
              1);
    EXPECT_EQ(TraverseRoute("2"), "A,B");
    EXPECT_EQ(TraverseRoute("1002"), "C,D");
    EXPECT_EQ(ConnectionRoute("2"), "A,B");
    EXPECT_EQ(ConnectionRoute("1002"), "C,D");
    ASSERT_EQ(m_messages.Texts().size(), 1u) << ::testing::PrintToString(m_messages.Texts());
    EXPECT_NE(m_messages.Texts()[0].find("Traverse 2 as 1002"), std::string::npos);
    EXPECT_NE(m_messages.Texts()[0].find("Connection Line 2 as 1002"), std::string::npos);
    ExpectNoStaleKeys(*m_store);
}


// A route file whose traverse or connection line the job holds already with
// the very same route was imported before (a second import would file it
// again under an id 1000 higher): named, whatever id it went under and
// however the file ends its lines; other routes, other kinds and ids alone
// are not.
TEST_F(RouteImportTest, ARouteFileWhoseRoutesTheJobHoldsIsKnownAsImported) {
    ASSERT_EQ(ImportText("CONN,1\n1,2\nEND\nCONN,2\nEND\nCONN,3\n3,4\nEND\n", Dialect::kTransfer), 1);
    AddTraverse("7", "5,6,7,5");
    const struct {
        const char* file;
        Dialect dialect;
        const char* named;  // empty: not known as imported
    } cases[] = {
        {"CONN,1\n1,2\nEND\n", Dialect::kTransfer, "Connection Line 1 (1,2)"},
        {"CONN,1\r\n1,2\r\nEND\r\n", Dialect::kTransfer, "Connection Line 1 (1,2)"},
        {"FIXED,9\n1.0,2.0\nEND\nCONN,8\n3,4\nEND\n", Dialect::kTransfer, "Connection Line 8 (3,4)"},
        {"TRAV,2\n5,6\n7,5\nEND\n", Dialect::kTransfer, "Traverse 2 (5,6,7,5)"},
        {"C,4\n1,2\nEND\n", Dialect::kDepartment, "Connection Line 4 (1,2)"},
        {"T,7\n5,6,7,5\nEND\n", Dialect::kDepartment, "Traverse 7 (5,6,7,5)"},
        // The same ids, other routes; a lot, which a second import replaces.
        {"CONN,1\n1,3\nEND\nTRAV,7\n5,6,5\nEND\n", Dialect::kTransfer, ""},
        {"LOT,1\n1,2\nEND\n", Dialect::kTransfer, ""},
        {"CONN,1\nEND\n", Dialect::kTransfer, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(RouteRecordInJob(Write(c.file).string(), c.dialect == Dialect::kTransfer), c.named);
    }
    EXPECT_EQ(RouteRecordInJob((m_temp.path() / "missing.tps").string(), true), "");
}

}  // namespace
