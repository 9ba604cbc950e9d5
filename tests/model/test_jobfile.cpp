// The job file: header, collections, version conditions, graphics-only
// modes, damaged files and failed saves.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>

#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/Linear.h"
#include "drawing/SheetLibrary.h"
#include "output/PrintDevice.h"
#include "plan/GraphicText.h"
#include "plan/ViewTransform.h"
#include "platform/RecordingPainter.h"
#include "support/DrawingBuilder.h"
#include "platform/FileSystem.h"
#include "test_jobfile_fixture.h"

namespace {

// The damage test accepts this text too, because a changed first byte can turn the version into a
// higher one.
const char* const kNewer =
    "This data file has been saved under newer version format. Please update the program "
    "before you proceed !";

// A connection line record as a file of `version` holds it.
void WriteOldConnectionLine(Archive& ar, uint8_t version, const std::string& id) {
    // A class met for the first time is announced by the word 0xFFFF, a word 1, the length of its
    // name and the name without a closing zero. "ConnectionLine" has 14 letters, and a wrong
    // length would shift everything read after it.
    ar.WriteWord(0xFFFF);
    ar.WriteWord(1);
    ar.WriteWord(14);
    ar.WriteBytes("ConnectionLine", 14);
    ar.WriteString(id);
    ar.WriteString("A,C");
    ar.WriteString("A");
    ar.WriteString("C");
    // Records from version 23 on end in one more byte, so a version 11 file must leave it out or
    // the reader would be one byte off.
    if (version >= 23) ar.WriteByte(0);
}

// Items 3 to 15 of an old file: no field books or stations, `lines`, a
// connection line (plan number "") when asked, coordinate connections.
void WriteOldBody(Archive& ar, uint8_t version, const std::vector<ReducedLine*>& lines,
                  bool connection, const std::vector<CoordConnection*>& coords) {
    // The order is fixed and nothing in the file names the items. Stations, lines and lots have
    // their number written with WriteLong and the others with WriteCount, and each must match what
    // the reader expects at that place.
    ar.WriteCount(0);  // field books
    ar.WriteLong(0);   // stations
    ar.WriteLong(static_cast<int32_t>(lines.size()));
    for (ReducedLine* line : lines) ar.WriteObject(line);
    ar.WriteCount(0);  // blocks
    ar.WriteCount(0);  // traverses
    ar.WriteLong(0);   // lots
    ar.WriteCount(0);  // direct lines
    ar.WriteCount(0);  // mean lines
    ar.WriteCount(connection ? 1 : 0);
    if (connection) {
        // The collection stores the key before the object, and the object then repeats it as its
        // own id.
        ar.WriteString("K1");
        WriteOldConnectionLine(ar, version, "K1");
    }
    ar.WriteCount(static_cast<uint32_t>(coords.size()));
    for (CoordConnection* c : coords) {
        ar.WriteString(c->GetId());
        ar.WriteObject(c);
    }
    ar.WriteCount(0);  // drawings
    ar.WriteCount(0);  // sheet libraries
    // The plan numbers enter the file at version 12. That is why the version 11 case below expects
    // an empty note where the later ones expect "PA 7".
    if (version >= 12) ar.WriteString("PA 7");
}

TEST_F(JobFileTest, WrittenFileStartsWithVersionThenJobInfo) {
    FillEveryClass();
    const std::string bytes = SavedBytes();
    // The length 13 is given because the literal holds zero bytes, at the first of which a plain C
    // string would end. It is made up of two bytes each for 0xFFFF, 1 and the length 7, low byte
    // first, then the seven letters.
    const std::string head = std::string(1, static_cast<char>(kJobFileVersion)) +
                             std::string("\xFF\xFF\x01\x00\x07\x00JobInfo", 13);
    EXPECT_EQ(bytes.substr(0, head.size()), head);
}

TEST_F(JobFileTest, NewerVersionsAreRefusedBeforeTheirParticulars) {
    // The first value is one above the newest version known. The other two have the top bit set
    // and would turn negative, and so seem old, if the byte were ever read as a signed char.
    for (uint8_t version : {uint8_t{kJobFileVersionTextMaker + 1}, uint8_t{0x80}, uint8_t{0xFF}}) {
        SCOPED_TRACE(int{version});
        m_messages.m_calls.clear();
        // Nothing after the byte could be parsed as particulars.
        Write(Job(".vlx"), std::string(1, static_cast<char>(version)) + "garbage");
        EXPECT_EQ(m_ws.OpenJob(), 0);
        ASSERT_EQ(m_messages.m_calls.size(), 1u);
        EXPECT_EQ(m_messages.m_calls[0].text, kNewer);
        EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
        // A refused open must leave the workspace as it was, without a store, particulars or open
        // flag, and must not have made a working copy.
        EXPECT_EQ(theMapObj(), nullptr);
        EXPECT_EQ(m_ws.GetJobInfo(), nullptr);
        EXPECT_EQ(m_ws.GetJobOpenFlag(), 0);
        EXPECT_FALSE(Exists(Job(".tmp")));
    }
}

TEST_F(JobFileTest, OldVersionsByTheirConditions) {
    struct Case {
        uint8_t version;
        int16_t region;
        int16_t rulesVersion;
        const char* note;          // of the connection line after the load
        const char* copy;          // old-version copy made
    };
    // Version 29 takes its rules version, 30, from the word in the file. Versions 23 and 11 are
    // older than that word and come out as 23.
    const Case cases[] = {
        {29, kRegion23, 30, "PA 7", ".v20"},
        {23, kRegion23, 23, "PA 7", ".v20"},
        {11, kRegion23, 23, "", ".v20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.version});
        // Each version gets a job name of its own, so the copy and the saved file of one case
        // cannot be mistaken for those of the next.
        UseJob("OLD" + std::to_string(c.version));
        m_ws.SetRegionMode(c.region);
        OldJobFile file(c.version);
        WriteOldBody(file.Rest(), c.version, {}, true, {});
        // These items begin at version 24, and the bases and base route lines of the next block at
        // version 26. Written into an older file they would be left over after the last item its
        // reader knows.
        if (c.version >= 24) {
            file.Rest().WriteWord(30);
            file.Rest().WriteString("");
            file.Rest().WriteLong(0);
            file.Rest().WriteLong(0);
            file.Rest().WriteDouble(0.5);
        }
        if (c.version >= 26) {
            file.Rest().WriteLong(0);
            file.Rest().WriteCount(0);
        }
        const std::string bytes = file.Bytes();
        Write(Job(".vlx"), bytes);
        m_messages.m_calls.clear();
        ASSERT_EQ(m_ws.OpenJob(), 1) << ::testing::PrintToString(m_messages.Texts());
        EXPECT_EQ(m_ws.GetVersionRead(), c.version);
        EXPECT_EQ(m_ws.GetJobRulesVersion(), c.rulesVersion);
        EXPECT_EQ(m_ws.GetJobInfo()->GetStateName(), "PERAK");
        ConnectionLine* line = theMapObj()->FindConnectionLine("K1");
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->GetNote(), c.note);
        // The copy must hold the old file byte for byte. It is checked before the save below
        // replaces the original with the new format.
        EXPECT_EQ(Read(Job(c.copy)), bytes);
        // The next save writes every item at version 30.
        ASSERT_EQ(theMapObj()->SaveJobFile(), 1) << ::testing::PrintToString(m_messages.Texts());
        const std::string saved = Read(Job(".vlx"));
        EXPECT_EQ(saved[0], static_cast<char>(kJobFileVersion));
        // SetMapObj does not free the store it replaces, so the test deletes it first and then
        // clears the pointer, which would otherwise dangle. The particulars are owned by the
        // workspace and go with SetJobInfo(nullptr).
        delete theMapObj();
        SetMapObj(nullptr);
        m_ws.SetJobInfo(nullptr);
        ASSERT_EQ(m_ws.OpenJob(), 1);
        EXPECT_EQ(theMapObj()->FindConnectionLine("K1")->GetNote(), c.note);
        // Reading the new file and writing it again must give the same bytes, so the conversion
        // from the old version is complete after one save.
        EXPECT_EQ(SavedBytes(), saved);
        delete theMapObj();
        SetMapObj(nullptr);
        m_ws.SetJobInfo(nullptr);
    }
}

TEST_F(JobFileTest, RegionModesRepairWhatTheyRead) {
    // The setters below name stations by text and find or make them in the current store, so one
    // has to be in place while the records are built.
    MapObj scratch;
    SetMapObj(&scratch);
    // The largest key still names a traverse of its own, without overflow.
    CoordConnection c5("5"), c12("12"), top("2147483647");
    c5.SetRoute("A,B");
    c12.SetRoute("B,C");
    top.SetRoute("C,A");
    ReducedLine line;
    line.SetFromStation("A");
    line.SetToStation("B");
    line.SetNumber(-3);
    line.SetKind(kLineObserved);
    OldJobFile file(23);
    WriteOldBody(file.Rest(), 23, {&line}, false, {&c5, &c12, &top});
    const std::string bytes = file.Bytes();
    // The scratch store is local, so it must stop being the current one before the test ends. The
    // loads below then go into stores of their own.
    SetMapObj(nullptr);

    struct Case {
        int16_t region;
        std::vector<std::string> traverses, coords;
        int32_t number;
    };
    // In region 23 a coordinate connection becomes the traverse numbered 1000 higher, with a C
    // added: 5 gives 1005C, and 2147483647 gives 2147484647C, which no longer fits 32 bits. Region
    // 21 adds 100000 to the negative line number, so -3 becomes 99997. Region 22 leaves both as
    // read. The keys are listed in text order, which puts "12" before "5".
    const Case cases[] = {
        {kRegion23, {"1005C", "1012C", "2147484647C"}, {}, -3},
        {kRegion21, {}, {"12", "2147483647", "5"}, 99997},
        {kRegion22, {}, {"12", "2147483647", "5"}, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        // The repairs are made while reading, so the mode has to be set before LoadFile. The bytes
        // are the same for all three cases.
        m_ws.SetRegionMode(c.region);
        MapObj store;
        JobFileError error;
        std::filesystem::path path = m_folder / "region.vlx";
        Write(path, bytes);
        ASSERT_EQ(store.LoadFile(path, &error), 1) << error.reason;
        std::vector<std::string> traverses, coords;
        for (const auto& [id, t] : store.GetTraverses()) traverses.push_back(id);
        for (const auto& [id, k] : store.GetCoordConnections()) coords.push_back(id);
        EXPECT_EQ(traverses, c.traverses);
        EXPECT_EQ(coords, c.coords);
        if (!c.traverses.empty()) {
            // The route moves along with the connection to the new traverse.
            EXPECT_EQ(store.FindTraverse("1005C")->GetRouteText(), "A,B");
            EXPECT_EQ(store.FindTraverse("2147484647C")->GetRouteText(), "C,A");
        }
        ASSERT_EQ(store.GetLines().size(), 1u);
        EXPECT_EQ(store.GetLines().begin()->second->GetNumber(), c.number);
    }
}

TEST_F(JobFileTest, TakenTraverseIdKeepsTheCoordinateConnection) {
    // Saved under region 22, which converts nothing, so that the file really holds coordinate
    // connections next to a traverse called 1005C.
    m_ws.SetRegionMode(kRegion22);
    MapObj& store = FillEveryClass();
    store.AddTraverse(new Traverse("1005C"));
    store.AddCoordConnection(new CoordConnection("7"));
    const std::string bytes = SavedBytes();
    Write(Job(".vlx"), bytes);
    // From here on a load converts. Connection 5 wants the id 1005C, which is taken, and
    // connection 7 wants 1007C, which is free.
    m_ws.SetRegionMode(kRegion23);
    MapObj loaded;
    ASSERT_EQ(loaded.LoadFile(Job(".vlx")), 1);
    // Where the id is taken nothing is merged or overwritten: the connection stays under its old
    // key and the traverse keeps its empty route.
    EXPECT_NE(loaded.FindCoordConnection("5"), nullptr);
    EXPECT_EQ(loaded.FindTraverse("1005C")->GetRouteText(), "");
    EXPECT_EQ(loaded.FindCoordConnection("7"), nullptr);
    EXPECT_NE(loaded.FindTraverse("1007C"), nullptr);
}

// A stored lot list of more lots than any route may hold opens as a list
// that does not split: nothing expanded, nothing asked, the list kept as
// stored, and the other special lots linked as usual.
TEST_F(JobFileTest, ASpecialLotListOfTooManyLotsOpensUnlinked) {
    std::string hostile;
    // Eight characters a time make 4000 in all, which would stand for nearly fifty million lots if
    // they were ever expanded.
    for (int i = 0; i < 500; ++i) hostile += "1-99999,";
    for (const std::string& list : {std::string("1-99999,1-99999"), hostile}) {
        SCOPED_TRACE(list.substr(0, 20));
        UseJob(list.size() > 20 ? "HOSTILE" : "TWICE");
        m_ws.SetRegionMode(kRegion22);
        m_ws.SetJobInfo(std::make_unique<JobInfo>());
        SetMapObj(new MapObj);
        MapObj& store = *theMapObj();
        store.AddLot(new Lot(10));
        // Lot 11 is the control: its list names the one lot 10, and it must still be linked when
        // the list of lot 12 is given up.
        auto* included = new Lot(11);
        store.AddLot(included);
        ASSERT_EQ(included->SetSpecialLot("10"), 1);
        auto* lot = new Lot(12);
        store.AddLot(lot);
        ASSERT_EQ(lot->SetSpecialLot("10"), 1);
        // SetSpecialLot made the special lot from a plain list. The oversized one is then put
        // straight on its route, so that it reaches the file as it stands.
        lot->GetSpecialLot()->SetRoute(list);
        ASSERT_EQ(store.SaveJobFile(), 1);
        // The longer list takes 4000 bytes as text, so a file below 6000 shows that the ranges
        // were saved as written and not lot by lot.
        EXPECT_LT(std::filesystem::file_size(Job(".vlx")), 6000u);
        delete theMapObj();
        SetMapObj(nullptr);
        m_ws.SetJobInfo(nullptr);
        m_messages.m_calls.clear();

        ASSERT_EQ(m_ws.OpenJob(), 1);
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{});
        const SpecialLot* special = theMapObj()->FindLot(12)->GetSpecialLot();
        ASSERT_NE(special, nullptr);
        EXPECT_EQ(special->GetRouteText(), list);
        EXPECT_TRUE(special->GetIncludedLots().empty());
        EXPECT_TRUE(special->GetExcludedLots().empty());
        const SpecialLot* sound = theMapObj()->FindLot(11)->GetSpecialLot();
        ASSERT_EQ(sound->GetIncludedLots().size(), 1u);
        EXPECT_EQ(sound->GetIncludedLots()[0], theMapObj()->FindLot(10));
        // The job is dropped by hand and not with CloseJob, which would save it. The open flag has
        // to be cleared as well before the next list is tried.
        delete theMapObj();
        SetMapObj(nullptr);
        m_ws.SetJobInfo(nullptr);
        m_ws.SetJobOpenFlag(0);
    }
}

TEST_F(JobFileTest, GraphicsOnlyModes) {
    FillEveryClass();
    // Under this mode a save writes the drawings alone, while a load still reads everything, as
    // the last part of the test shows.
    m_ws.SetSerializationMode(kSerializeGraphicsWhenStoring);
    const std::string graphics = SavedBytes();
    // Version, particulars, an empty drawing collection and nothing more.
    Archive in(graphics);
    EXPECT_EQ(in.ReadByte(), kJobFileVersion);
    EXPECT_NE(in.ReadRef<JobInfo>(), nullptr);
    EXPECT_EQ(in.ReadCount(), 0u);
    EXPECT_TRUE(in.AtEnd());

    Write(m_folder / "g.vlx", graphics);
    m_ws.SetSerializationMode(kSerializeGraphicsOnly);
    // The particulars are cleared first, so that the state name checked below can have come from
    // nowhere but the file.
    m_ws.SetJobInfo(nullptr);
    MapObj store;
    ASSERT_EQ(store.LoadFile(m_folder / "g.vlx"), 1);
    EXPECT_EQ(m_ws.GetJobInfo()->GetStateName(), "SELANGOR");
    EXPECT_TRUE(store.GetStations().empty());
    // Mode 1 reads the whole job.
    m_ws.SetSerializationMode(kSerializeGraphicsWhenStoring);
    // The lambda is called on the spot. It switches to the whole job just for SavedBytes and then
    // back, so that the load that follows runs under the storing mode again.
    Write(m_folder / "w.vlx", [&] {
        m_ws.SetSerializationMode(kSerializeWholeJob);
        std::string whole = SavedBytes();
        m_ws.SetSerializationMode(kSerializeGraphicsWhenStoring);
        return whole;
    }());
    MapObj whole;
    ASSERT_EQ(whole.LoadFile(m_folder / "w.vlx"), 1);
    EXPECT_EQ(whole.GetStations().size(), 3u);
}

TEST_F(JobFileTest, EveryClassSavedLoadedAndSavedAgainGivesTheSameBytes) {
    FillEveryClass();
    ASSERT_EQ(theMapObj()->SaveJobFile(), 1) << ::testing::PrintToString(m_messages.Texts());
    const std::string first = Read(Job(".vlx"));
    // The first store is freed before the job is opened, so nothing compared below can be left
    // over from it.
    delete theMapObj();
    SetMapObj(nullptr);
    m_ws.SetJobInfo(nullptr);

    ASSERT_EQ(m_ws.OpenJob(), 1);
    MapObj& store = *theMapObj();
    EXPECT_EQ(store.GetFieldBooks().size(), 1u);
    EXPECT_EQ(store.GetStations().size(), 3u);
    EXPECT_EQ(store.GetLines().size(), 3u);
    EXPECT_EQ(store.GetLots().size(), 2u);
    EXPECT_EQ(store.GetBases().size(), 1u);
    EXPECT_EQ(store.GetBaseRouteLines().size(), 1u);
    EXPECT_EQ(store.GetConnectionPlanNumbers(), "PA 9");
    EXPECT_EQ(m_ws.GetSignaturePositionText(), "0.25");
    EXPECT_EQ(m_ws.GetSignaturePositionY(), 0.75);
    EXPECT_EQ(m_ws.GetJobRulesVersion(), 23);  // as the job had it
    // Lines share the stations of the collection.
    ReducedLine* ab = store.FindLine("A", "B");
    ASSERT_NE(ab, nullptr);
    // Compared as pointers: a station of the same name but a separate object would fail, and later
    // changes to it would not reach the line.
    EXPECT_EQ(ab->GetFromStation(), store.FindStation("A"));
    EXPECT_EQ(ab->GetFieldBook(), store.FindFieldBook("FB1"));
    EXPECT_EQ(ab->GetRemark(), "TEPI");
    // The casts show that each line came back as its own class and was not flattened to a
    // ReducedLine.
    EXPECT_NE(dynamic_cast<POLine*>(store.FindLine("C", "A")), nullptr);
    EXPECT_NE(dynamic_cast<ObservedLine*>(store.FindLine("B", "C")), nullptr);
    EXPECT_EQ(store.FindStation("A")->GetReference()->GetName(), "REF1");
    // The special lot names the lot of this job.
    const SpecialLot* special = store.FindLot(11)->GetSpecialLot();
    ASSERT_NE(special, nullptr);
    ASSERT_EQ(special->GetIncludedLots().size(), 1u);
    EXPECT_EQ(special->GetIncludedLots()[0], store.FindLot(10));
    EXPECT_NE(store.FindDirectLineByEnds("A", "B"), nullptr);
    // This covers whatever the checks above do not name: a field lost or altered on the way would
    // change the bytes.
    EXPECT_EQ(SavedBytes(), first);
}

TEST_F(JobFileTest, OldFileGivesTheSameBytesAfterItsFirstSave) {
    MapObj scratch;
    SetMapObj(&scratch);
    ReducedLine line;
    line.SetFromStation("A");
    line.SetToStation("B");
    line.SetNumber(4);
    line.SetKind(kLineObserved);
    CoordConnection c5("5");
    c5.SetRoute("A,B");
    OldJobFile file(23);
    WriteOldBody(file.Rest(), 23, {&line}, true, {&c5});
    SetMapObj(nullptr);
    Write(Job(".vlx"), file.Bytes());
    ASSERT_EQ(m_ws.OpenJob(), 1);
    ASSERT_EQ(theMapObj()->SaveJobFile(), 1) << ::testing::PrintToString(m_messages.Texts());
    const std::string first = Read(Job(".vlx"));
    // Connection 5 was turned into a traverse on reading, so the first save already holds the
    // converted form. The second load finds nothing left to convert, which is what makes the bytes
    // settle.
    EXPECT_EQ(theMapObj()->GetCoordConnections().size(), 0u);
    delete theMapObj();
    SetMapObj(nullptr);
    m_ws.SetJobInfo(nullptr);
    ASSERT_EQ(m_ws.OpenJob(), 1);
    EXPECT_NE(theMapObj()->FindTraverse("1005C"), nullptr);
    EXPECT_EQ(theMapObj()->GetStations().size(), 0u);  // only the line names them
    // Stations that are in no collection still need an owner, and the store keeps and counts them
    // apart from the filed ones.
    EXPECT_EQ(theMapObj()->GetUnfiledCount(), 2u);
    EXPECT_EQ(SavedBytes(), first);
}

TEST_F(JobFileTest, SheetLibrariesAreReadIntoTheStore) {
    OldJobFile file(30);
    Archive& ar = file.Rest();
    // Ten empty collections, from field books to coordinate connections. Places 1, 2 and 5 are the
    // stations, lines and lots, whose numbers are written with WriteLong.
    for (int i = 0; i < 10; ++i) (i == 1 || i == 2 || i == 5) ? ar.WriteLong(0) : ar.WriteCount(0);
    ar.WriteCount(0);  // drawings
    ar.WriteCount(1);
    // One library, written by hand as the key, the class announcement with the 12 letters of its
    // name, no sheets, and the library's own name.
    ar.WriteString("LIB1");
    ar.WriteWord(0xFFFF);
    ar.WriteWord(1);
    ar.WriteWord(12);
    ar.WriteBytes("SheetLibrary", 12);
    ar.WriteCount(0);  // no sheets
    ar.WriteString("LIB1");
    ar.WriteString("");  // connection plan numbers
    ar.WriteWord(30);
    ar.WriteString("");
    ar.WriteLong(0);
    ar.WriteLong(0);
    ar.WriteDouble(0.0);
    ar.WriteLong(0);   // bases
    ar.WriteCount(0);  // base route lines
    Write(Job(".vlx"), file.Bytes());
    MapObj store;
    JobFileError error;
    EXPECT_EQ(store.LoadFile(Job(".vlx"), &error), 1) << error.reason;
    ASSERT_NE(store.FindSheetLibrary("LIB1"), nullptr);
    EXPECT_EQ(store.FindSheetLibrary("LIB1")->GetCount(), 0);
}

TEST_F(JobFileTest, ObjectsFiledTwiceOrDisplacedAreOwnedOnce) {
    // Stations list: A, A again (a back-reference), and a second A.
    MapObj scratch;
    SetMapObj(&scratch);
    // A second object with the name A. It stays out of the scratch store, so the file can hold two
    // different stations under one key.
    Station otherA("A");
    ReducedLine line;
    line.SetFromStation("L");
    line.SetToStation("A");
    line.SetKind(kLineObserved);
    // This A was made in the scratch store when the line above named its end, so the line and the
    // station list will share it.
    Station& a = *scratch.FindStation("A");
    SetMapObj(nullptr);
    OldJobFile file(30);
    Archive& ar = file.Rest();
    ar.WriteCount(0);
    // Three entries for two objects: writing the same pointer again gives a reference back to the
    // first, while otherA is written out in full.
    ar.WriteLong(3);
    ar.WriteObject(&a);
    ar.WriteObject(&a);
    ar.WriteObject(&otherA);
    ar.WriteLong(2);
    ar.WriteObject(&line);
    ar.WriteObject(&line);  // the same line filed twice
    // The empty rest of the file: blocks and traverses, then lots, then the six collections from
    // direct lines to sheet libraries.
    for (int i = 0; i < 2; ++i) ar.WriteCount(0);
    ar.WriteLong(0);
    for (int i = 0; i < 6; ++i) ar.WriteCount(0);
    ar.WriteString("");
    ar.WriteWord(30);
    ar.WriteString("");
    ar.WriteLong(0);
    ar.WriteLong(0);
    ar.WriteDouble(0.5);
    ar.WriteLong(0);
    ar.WriteCount(0);
    Write(Job(".vlx"), file.Bytes());
    MapObj store;
    JobFileError error;
    ASSERT_EQ(store.LoadFile(Job(".vlx"), &error), 1) << error.reason;
    EXPECT_EQ(store.GetStations().size(), 1u);
    // The later A takes the key, but the line still ends at the earlier one. The store therefore
    // has to keep the displaced station until it is itself destroyed, and the repeated entry must
    // not make it free that station twice.
    EXPECT_EQ(store.GetDisplacedCount(), 1u);  // the earlier A
    EXPECT_EQ(store.GetLines().size(), 1u);
    EXPECT_EQ(store.GetUnfiledCount(), 1u);  // L, which only the line names
    EXPECT_EQ(store.GetLines().begin()->second->GetFromStation()->GetName(), "L");
}

TEST_F(JobFileTest, DamagedFilesNeverOpenHalfAndChangeNothing) {
    FillEveryClass();
    const std::string good = SavedBytes();
    delete theMapObj();
    SetMapObj(nullptr);
    m_ws.SetJobInfo(nullptr);
    m_ws.SetRegionMode(kRegion22);

    // The helper puts the same bytes in the job file and its working copy and then opens the job.
    // A changed byte may leave a readable file, for instance a different letter in a name, so
    // success is allowed. What is ruled out is a refusal that leaves something behind.
    auto tryOpen = [&](const std::string& bytes) {
        Write(Job(".vlx"), bytes);
        Write(Job(".tmp"), bytes);
        m_messages.m_calls.clear();
        if (m_ws.OpenJob() == 1) {
            delete theMapObj();
            SetMapObj(nullptr);
            m_ws.SetJobInfo(nullptr);
            m_ws.SetJobOpenFlag(0);
            return;
        }
        // ASSERT ends the lambda and not the test, which is why both loops below ask
        // HasFatalFailure after each call.
        ASSERT_EQ(m_messages.m_calls.size(), 1u);
        const std::string& text = m_messages.m_calls[0].text;
        // Finding the text at position 0 means that the message starts with it. The reason and the
        // byte offset after it differ from one damage to the next and are not compared.
        EXPECT_TRUE(text.rfind("The job file " + Job(".vlx").string() + " is damaged or incomplete (", 0) == 0 ||
                    text == kNewer)
            << text;
        EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
        EXPECT_EQ(theMapObj(), nullptr);
        EXPECT_EQ(m_ws.GetJobInfo(), nullptr);
        EXPECT_EQ(m_ws.GetJobOpenFlag(), 0);
        // A refused open must not have written to either file.
        EXPECT_EQ(Read(Job(".vlx")), bytes);
        EXPECT_EQ(Read(Job(".tmp")), bytes);
    };
    // Every proper beginning of the file is tried, from no bytes at all to all but the last one.
    for (size_t size = 0; size < good.size(); ++size) {
        SCOPED_TRACE(size);
        tryOpen(good.substr(0, size));
        if (HasFatalFailure()) return;
    }
    // The seed is fixed so that a failure can be repeated; the trace gives the position of the
    // changed byte.
    std::mt19937 random(20240611);
    for (int flip = 0; flip < 400; ++flip) {
        std::string bytes = good;
        const size_t at = random() % bytes.size();
        // The mask runs from 1 to 255 and is never 0, so the byte really changes each time.
        bytes[at] = static_cast<char>(bytes[at] ^ (1 + random() % 255));
        SCOPED_TRACE(at);
        tryOpen(bytes);
        if (HasFatalFailure()) return;
    }
}

// A job with drawings cut at any byte: each open refuses with the message
// and frees the half-read store whole (the sanitizer build), and the job
// opens after all once the file is whole again.
TEST_F(JobFileTest, AJobCutInsideItsDrawingsIsRefusedAndFreed) {
    m_ws.SetJobInfo(std::make_unique<JobInfo>());
    SetMapObj(new MapObj);
    for (const char* name : {"A", "B"}) {
        auto* drawing = new GraphicContainer(name);
        // The store owns the drawing from here on, so deleting the store below frees it too.
        theMapObj()->AddGraphicContainer(drawing);
        DrawingBuilder build(*drawing);
        build.Line({build.Point(1000.0, 2000.0), build.Point(1050.0, 2060.0)});
    }
    const std::string good = SavedBytes();
    delete theMapObj();
    SetMapObj(nullptr);
    m_ws.SetJobInfo(nullptr);

    ExpectEveryCutRefused(good);
    // A fatal failure inside the helper only returns from the helper, so the test has to stop here
    // by itself.
    if (HasFatalFailure()) return;
    Write(Job(".vlx"), good);
    Write(Job(".tmp"), good);
    m_messages.m_calls.clear();
    // After all the refusals this open must work in the same workspace without a message, which
    // shows that none of them left a half-open job behind.
    ASSERT_EQ(m_ws.OpenJob(), 1);
    EXPECT_TRUE(m_messages.m_calls.empty());
    ASSERT_NE(theMapObj(), nullptr);
    for (const char* name : {"A", "B"}) {
        const GraphicContainer* drawing = theMapObj()->FindGraphicContainerText(name);
        ASSERT_NE(drawing, nullptr) << name;
        EXPECT_EQ(InventoryOf(*drawing).lines.size(), 1u) << name;
    }
}

TEST_F(JobFileTest, DamagedMessageNamesKindAndOffset) {
    FillEveryClass();
    const std::string good = SavedBytes();
    delete theMapObj();
    SetMapObj(nullptr);
    m_ws.SetJobInfo(nullptr);
    // The version byte and the class announcement take 14 bytes, so a cut at 20 falls six bytes
    // into the particulars. The message names the offset where the data ran out.
    Write(Job(".vlx"), good.substr(0, 20));
    EXPECT_EQ(m_ws.OpenJob(), 0);
    EXPECT_EQ(m_messages.Texts(),
              std::vector<std::string>{"The job file " + Job(".vlx").string() +
                                       " is damaged or incomplete (end of file at byte 20) !\n"
                                       "It has not been opened or changed."});
}

TEST_F(JobFileTest, FailedWriteFlushOrRenameKeepsTheOldFile) {
    FillEveryClass();
    Write(Job(".vlx"), "old job bytes");
    // The three rounds fail the first write, the flush and the rename in turn; a failWriteNumber
    // of 0 lets all writes through. The job file must survive each of them, because it is not
    // replaced before the rename.
    for (int which = 0; which < 3; ++which) {
        SCOPED_TRACE(which);
        FailingFileOps ops;
        ops.failWriteNumber = which == 0 ? 1 : 0;
        ops.failFlush = which == 1;
        ops.failRename = which == 2;
        SetFileOpsForTesting(&ops);
        m_messages.m_calls.clear();
        EXPECT_EQ(theMapObj()->SaveJobFile(), 0);
        // The real file operations are put back before anything is checked, and before ops goes
        // out of scope while still installed.
        SetFileOpsForTesting(nullptr);
        EXPECT_EQ(Read(Job(".vlx")), "old job bytes");
        ASSERT_EQ(m_messages.m_calls.size(), 1u);
        EXPECT_EQ(m_messages.m_calls[0].text,
                  "The job file " + Job(".vlx").string() +
                      " could not be saved : Input/output error !\nThe previous file is unchanged.");
        EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
        // One file in the folder means that the job file is there alone: a temporary file left by
        // the failed save would make it two.
        size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder)) (void)entry, ++files;
        EXPECT_EQ(files, 1u);
    }
}

TEST_F(JobFileTest, ReadOnlyFileAndUnwritableFolder) {
    FailingFileOps ops;
    ops.ownerBitsOnly = true;  // root, as CI runs, may write anything
    ScopedFileOps scoped(&ops);
    FillEveryClass();
    ASSERT_EQ(theMapObj()->SaveJobFile(), 1);
    const std::string saved = Read(Job(".vlx"));
    ::chmod(Job(".vlx").c_str(), 0444);
    // Opened with a warning, and never written over.
    MapObj loaded;
    EXPECT_EQ(loaded.LoadFile(Job(".vlx")), 1);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"This file is set to Read Only!!"});
    m_messages.m_calls.clear();
    EXPECT_EQ(theMapObj()->SaveJobFile(), 0);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"This file is set to Read Only!!"});
    EXPECT_EQ(Read(Job(".vlx")), saved);
    // Removed while the folder can still be written to, since deleting a file needs that right.
    // The next save then has to create the file, which the folder's new mode forbids.
    std::filesystem::remove(Job(".vlx"));
    ::chmod(m_folder.c_str(), 0555);
    m_messages.m_calls.clear();
    // The folder's mode is restored straight after this call and before the checks, so that a
    // failing one cannot leave the folder locked.
    EXPECT_EQ(theMapObj()->SaveJobFile(), 0);
    ::chmod(m_folder.c_str(), 0755);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"File could not be opened "});
    EXPECT_FALSE(Exists(Job(".vlx")));
}

TEST_F(JobFileTest, ExistingFileInAnotherCaseIsWrittenUnderItsName) {
    FillEveryClass();
    Write(m_folder / "abc.VLX", "old");
    ASSERT_EQ(theMapObj()->SaveJobFile(), 1) << ::testing::PrintToString(m_messages.Texts());
    // The save must find the existing file whatever the case of its name and write over that one.
    // A second file beside it would leave two versions of the same job.
    EXPECT_FALSE(Exists(Job(".vlx")));
    EXPECT_EQ(Read(m_folder / "abc.VLX").substr(0, 1), std::string(1, static_cast<char>(kJobFileVersion)));
}

// Runs a save at every progress step, as the hourly auto-save may.
class SavingFrame : public FakeFrameService {
public:
    // The save is tried from inside the running load or save, at a moment when the store may be
    // half read or half written. There may be no current store yet, hence the test for null.
    void StepProgress(int count) override {
        FakeFrameService::StepProgress(count);
        if (MapObj* store = theMapObj()) answers.push_back(store->SaveJobFile());
    }
    // One answer for each nested save, in the order of the steps.
    std::vector<int16_t> answers;
};

TEST_F(JobFileTest, SaveDuringLoadOrSaveDoesNothing) {
    FillEveryClass();
    ASSERT_EQ(theMapObj()->SaveJobFile(), 1) << ::testing::PrintToString(m_messages.Texts());
    const std::string saved = Read(Job(".vlx"));
    SavingFrame frame;
    // The outer save must succeed although a nested one is tried at its steps.
    ASSERT_EQ(theMapObj()->SaveJobFile(), 1) << ::testing::PrintToString(m_messages.Texts());
    delete theMapObj();
    SetMapObj(nullptr);
    m_ws.SetJobInfo(nullptr);
    ASSERT_EQ(m_ws.OpenJob(), 1);
    EXPECT_EQ(Read(Job(".vlx")), saved);
    // Without this check the loop below would also pass if no progress step had ever come.
    ASSERT_FALSE(frame.answers.empty());
    // 0 means that the nested save was turned away; the unchanged file above shows that the outer
    // load and save were not disturbed by it.
    for (int16_t answer : frame.answers) EXPECT_EQ(answer, 0);
}

// ---- Drawings whose line vertices have no points
//
// The reader gives each such vertex a point of its own or refuses the file,
// so that opening, printing and closing the job never frees anything twice
// (the sanitizer build).
class BareVertexJobTest : public JobFileTest {
protected:
    // Each test starts with a store that holds one empty drawing, to which it adds the lines it
    // needs.
    BareVertexJobTest() {
        m_ws.SetJobInfo(std::make_unique<JobInfo>());
        SetMapObj(new MapObj);
        m_drawing = new GraphicContainer("A");
        theMapObj()->AddGraphicContainer(m_drawing);
    }
    // Takes down the output device even when a test stops halfway through a print.
    ~BareVertexJobTest() override { SetOutputDevice(nullptr); }

    // The bytes of the store built so far, then the store freed (the bare
    // locations after it: no feature owns them) and the file written as
    // the job's and as its working copy.
    std::string WriteJob() {
        // The bytes must be taken first, since the next line frees the drawing together with the
        // lines that point to the bare locations.
        const std::string bytes = SavedBytes();
        delete theMapObj();
        SetMapObj(nullptr);
        m_drawing = nullptr;
        m_bare.clear();
        m_ws.SetJobInfo(nullptr);
        Write(Job(".vlx"), bytes);
        Write(Job(".tmp"), bytes);
        return bytes;
    }

    Location* Bare(double x, double y) {
        // The vector holds pointers, so a location keeps its address when the vector grows and
        // earlier results stay valid for the lines.
        m_bare.push_back(std::make_unique<Location>(x, y));
        return m_bare.back().get();
    }

    // Each vertex of each line is shown by a point of the drawing that has
    // the line attached; answers the points, each once.
    static std::set<const Discrete*> CheckEveryVertexHasItsPoint(const GraphicContainer& drawing) {
        const Inventory inventory = InventoryOf(drawing);
        const std::set<const Discrete*> points(inventory.points.begin(), inventory.points.end());
        for (const Linear* line : inventory.lines) {
            for (const Location* vertex : line->GetVertices()) {
                // A vertex knows the feature that shows it. The cast gives null when there is none
                // or when it is something other than a point.
                auto* point = dynamic_cast<const Discrete*>(vertex->GetPointFeature());
                EXPECT_NE(point, nullptr);
                if (!point) continue;
                EXPECT_TRUE(points.count(point));
                EXPECT_EQ(point->GetLocation(), vertex);
                const std::vector<Linear*>& attached = point->GetAttachedLines();
                // Exactly one entry is wanted: none would mean that the point does not know its
                // line, two that the line was attached twice.
                EXPECT_EQ(std::count(attached.begin(), attached.end(), line), 1);
            }
        }
        return points;
    }

    // The drawing printed at 1:1000 on a recording painter; the lines that
    // reached the paper.
    size_t PrintDrawing(GraphicContainer& drawing) {
        auto painter = std::make_unique<RecordingPainter>();
        // The device takes over the painter, so this plain pointer is good just as long as the
        // device is installed. The calls must be counted before SetOutputDevice(nullptr) below.
        RecordingPainter* paper = painter.get();
        auto device = std::make_unique<PrintDevice>(std::move(painter));
        ViewTransform& transform = *device->GetPrintTransform();
        transform = ViewTransform(kTransformPrinter);
        // The window takes in all the points of the test that prints, which lie between 1000 and
        // 1150 one way and 2000 and 2100 the other.
        transform.SetWindow(900, 1900, 1200, 2200);
        transform.SetScale(1000, 0);
        SetOutputDevice(std::move(device));
        drawing.SetShowPoints(1);
        drawing.Draw();
        const size_t lines = paper->Only(PainterCall::Kind::Line).size() +
                             paper->Only(PainterCall::Kind::Polyline).size();
        SetOutputDevice(nullptr);
        return lines;
    }

    // Borrowed from the store, and set to null by WriteJob when the store goes.
    GraphicContainer* m_drawing = nullptr;
    // Owns the locations that no feature owns; they have to outlive the lines that use them.
    std::vector<std::unique_ptr<Location>> m_bare;
};

// A small job as the fuzzer made it: a line of three vertices none of which
// a point shows, and a second line from one of them to a real point.
TEST_F(BareVertexJobTest, ALineWithoutPointsOpensPrintsAndClosesWithItsPointsMade) {
    DrawingBuilder build(*m_drawing);
    Location* a = Bare(1000.0, 2000.0);
    Location* b = Bare(1050.0, 2060.0);
    Location* c = Bare(1100.0, 2000.0);
    auto* bareLine = new Linear;
    for (Location* vertex : {a, b, c}) bareLine->AddVertex(vertex);
    m_drawing->AddLine(bareLine);
    Discrete* real = build.Point(1150.0, 2100.0);
    auto* mixed = new Linear;
    // c belongs to both lines. The reader must make one point for it with both lines attached, not
    // one for each line.
    mixed->AddVertex(c);
    mixed->AddVertex(real->GetLocation());
    real->AttachLine(mixed);
    m_drawing->AddLine(mixed);
    // Noted now, because WriteJob frees the point along with the store.
    const uint8_t realType = real->GetTypeCode();
    const std::string bytes = WriteJob();
    EXPECT_LT(bytes.size(), 1000u);

    ASSERT_EQ(m_ws.OpenJob(), 1);
    EXPECT_TRUE(m_messages.m_calls.empty());
    GraphicContainer* drawing = theMapObj()->FindGraphicContainerText("A");
    ASSERT_NE(drawing, nullptr);
    // Three points made, of type 0, each once; the real point kept.
    const std::set<const Discrete*> points = CheckEveryVertexHasItsPoint(*drawing);
    // One each for a, b and c, plus the real one at 1150. A separate point for each use of c would
    // give five.
    EXPECT_EQ(points.size(), 4u);
    EXPECT_EQ(theMapObj()->GetUnfiledCount(), 0u);
    for (const Discrete* point : points) {
        double x = 0.0, y = 0.0;
        point->GetLocation(x, y);
        // The x coordinate tells the real point from the made ones, and it must have kept its own
        // type.
        EXPECT_EQ(point->GetTypeCode(), x == 1150.0 ? realType : 0) << x;
    }
    EXPECT_GT(PrintDrawing(*drawing), 0u);
    EXPECT_EQ(InventoryOf(*drawing).points.size(), 4u);  // the print made no more
    ASSERT_EQ(m_ws.CloseJob(), 1);

    // Saved at the close with its points: it opens the same again.
    ASSERT_EQ(m_ws.OpenJob(), 1);
    EXPECT_TRUE(m_messages.m_calls.empty());
    drawing = theMapObj()->FindGraphicContainerText("A");
    ASSERT_NE(drawing, nullptr);
    // Still four: the points made at the first open were saved, so the second open finds them and
    // makes no more.
    EXPECT_EQ(CheckEveryVertexHasItsPoint(*drawing).size(), 4u);
    EXPECT_EQ(InventoryOf(*drawing).lines.size(), 2u);
    ASSERT_EQ(m_ws.CloseJob(), 1);
}

// A vertex that is the location a text owns cannot become a point's too:
// the file is refused as damaged and the half-read store freed whole.
TEST_F(BareVertexJobTest, AVertexOwnedByATextIsRefusedAsDamaged) {
    DrawingBuilder build(*m_drawing);
    GraphicText* text = build.Text("LOT 5", 1000.0, 2000.0);
    // The text owns this location. The line below borrows it as a vertex, so a point made for that
    // vertex would give it a second owner.
    text->SetAttachedLocation(std::make_unique<Location>(1010.0, 2010.0));
    Discrete* real = build.Point(1050.0, 2060.0);
    auto* line = new Linear;
    line->AddVertex(text->GetAttachedLocation());
    line->AddVertex(real->GetLocation());
    real->AttachLine(line);
    m_drawing->AddLine(line);
    const std::string bytes = WriteJob();

    EXPECT_EQ(m_ws.OpenJob(), 0);
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    const std::string refused =
        "The job file " + Job(".vlx").string() + " is damaged or incomplete (bad index at byte ";
    // Compared up to the offset, which is left open; the kind of damage, a bad index, is part of
    // what is checked.
    EXPECT_EQ(m_messages.m_calls[0].text.rfind(refused, 0), 0u) << m_messages.m_calls[0].text;
    EXPECT_EQ(theMapObj(), nullptr);
    // The refusal leaves the file as it was written.
    EXPECT_EQ(Read(Job(".vlx")), bytes);
}

// Cut short anywhere, the job of bare vertices is refused with the message
// as every damaged job is, and frees what it read.
TEST_F(BareVertexJobTest, CutShortItIsRefusedWithTheMessage) {
    auto* line = new Linear;
    for (Location* vertex : {Bare(1000.0, 2000.0), Bare(1050.0, 2060.0)}) line->AddVertex(vertex);
    m_drawing->AddLine(line);
    // WriteJob runs before the helper is entered, so the store, the line and the bare locations
    // are gone by the time the first cut is opened.
    ExpectEveryCutRefused(WriteJob());
}

}  // namespace
