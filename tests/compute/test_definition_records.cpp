// Stored records of the survey definitions: the layout each class writes,
// every class read back and written again, the layouts of older files by
// version, and damaged files.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "compute/Base.h"
#include "compute/Block.h"
#include "compute/ConnectionLine.h"
#include "compute/CoordConnection.h"
#include "compute/DirectLine.h"
#include "compute/Lot.h"
#include "compute/MeanLine.h"
#include "compute/SurveyDefinition.h"
#include "compute/Traverse.h"
#include "model/test_mapobj_fixture.h"
#include "model/test_record_bytes.h"
#include "platform/Archive.h"

namespace {

// Checks the binary records of the survey definitions against byte strings put together field by
// field. An object goes through StoreRecord to bytes and through LoadRecord into a fresh object,
// and then getters and a second write show what survived. Records of earlier versions are only
// read, the version number choosing the layout, while damaged ones are read straight from an
// Archive and must throw. The cases share the fixture's workspace and job store, which has to hold
// the lots that special-lot routes name before such a route is parsed.
class DefinitionRecords : public JobStoreTest {
protected:
    // Files the lots before any case runs, since parsing "213,-200" looks for lots 213 and 200 in
    // the job. AddToJob hands each raw pointer to the store, so nothing here deletes them.
    DefinitionRecords() {
        for (int number : {200, 213, 224}) (new Lot(number))->AddToJob();
    }
};

// The special-lot part of a lot: its route lists 213 and, excluded, 200.
RecordBytes& SpecialLotRecord(RecordBytes& b, double area) {
    // Starts with a class header, so it fits where an owning lot stores its special lot as an
    // object, and only for the first SpecialLot in an archive; a later one would need a class
    // back-reference. Returning b lets the caller chain the lot fields that follow the slot.
    return b.NewClass("SpecialLot")
        .String("")
        .String("213,-200")
        .Word(1)
        .Long(200)  // excluded lots first, one word each
        .Word(1)
        .Long(213)
        .Double(area);
}

// Every definition class is known by its name, with schema 1 and its base,
// so a reader can make it by name.
TEST(DefinitionClasses, RegisteredByName) {
    // Pairs each class name with the name of its direct base. Lot and SpecialLot are siblings
    // under Loop, which is why neither can stand in for the other when a record is read.
    const std::vector<std::pair<const char*, const char*>> classes = {
        {"SurveyDefinition", "CObject"}, {"Loop", "SurveyDefinition"},
        {"Traverse", "Loop"},            {"Lot", "Loop"},
        {"SpecialLot", "Loop"},          {"DirectLine", "Loop"},
        {"ConnectionLine", "Loop"},      {"CoordConnection", "Loop"},
        {"Block", "Loop"},               {"MeanLine", "SurveyDefinition"},
        {"Base", "SurveyDefinition"},
    };
    for (const auto& [name, base] : classes) {
        SCOPED_TRACE(name);
        const CRuntimeClass* cls = CRuntimeClass::FromName(name);
        // Stops the test at a missing class, because the lines below dereference the pointer.
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(cls->m_wSchema, 1);
        ASSERT_NE(cls->m_pBaseClass, nullptr);
        EXPECT_STREQ(cls->m_pBaseClass->m_lpszClassName, base);
        // CreateObject returns a new object that the caller must free, so it goes into a
        // unique_ptr at once.
        std::unique_ptr<CObject> made(cls->CreateObject());
        ASSERT_NE(made, nullptr);
        // A class that lacked its own runtime information would answer with its base's here, and
        // its records would then be stored under the wrong name.
        EXPECT_EQ(made->GetRuntimeClass(), cls);
    }
}

// Each class written at the current version, read back, and written again.
TEST_F(DefinitionRecords, EveryClassWrittenAndReadBack) {
    // One round trip: make builds the object, bytes is the exact record expected from it, and
    // after may be null when the bytes already say everything.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CObject>()> make;  // filled with non-defaults
        std::string bytes;
        // Runs after reading, as the job store does after a load; then checks
        // what the bytes do not show.
        std::function<void(CObject&)> after;
    };
    // Built up in a named variable because SpecialLotRecord takes a non-const reference, which a
    // temporary cannot bind to. The order is id, route, lot number, area, control-lot flag,
    // special-lot slot, then the mean-line-only flag, PA text, report byte, suffix and extra text.
    RecordBytes lotBytes;
    lotBytes.String("12").String("1,2,3,1").Long(12).Double(345.5).Byte(0);
    SpecialLotRecord(lotBytes, 10.5)
        .Byte(1)
        .String("PA 7")
        .Byte(1)
        .Byte(kLotSuffixSouth)
        .String("X");
    RecordBytes specialBytes;
    // The same fields as in SpecialLotRecord but without the class header, as StoreRecord writes
    // this object directly and not as a member of a lot.
    specialBytes.String("").String("213,-200").Word(1).Long(200).Word(1).Long(213).Double(99.25);

    const std::vector<Case> cases = {
        {"survey definition", [] { return std::make_unique<SurveyDefinition>("S1"); },
         RecordBytes().String("S1").str(), nullptr},
        {"loop",
         [] {
             auto d = std::make_unique<Loop>("L1");
             d->SetRoute("1-3,A");
             return d;
         },
         RecordBytes().String("L1").String("1-3,A").str(), nullptr},
        {"traverse",
         [] {
             auto d = std::make_unique<Traverse>("T1");
             d->SetRoute("A,B,C");
             // The flag is the one result that is kept: its byte follows the route at once, with
             // neither the distance nor the ratio set below between them.
             d->SetOnLineSearchDone(1);
             d->SetTotalDistance(120.5);  // not stored
             d->SetPrecisionRatio(9000);  // not stored
             return d;
         },
         RecordBytes().String("T1").String("A,B,C").Byte(1).str(),
         [](CObject& o) {
             auto& d = static_cast<Traverse&>(o);
             EXPECT_EQ(d.GetOnLineSearchDone(), 1);
             EXPECT_EQ(d.GetTotalDistance(), 0);
             EXPECT_EQ(d.GetPrecisionRatio(), 0);
         }},
        {"coordinate connection",
         [] {
             auto d = std::make_unique<CoordConnection>("K1");
             d->SetRoute("A,B");
             d->SetRatio(5000);  // not stored
             return d;
         },
         RecordBytes().String("K1").String("A,B").str(), nullptr},
        {"direct line",
         [] {
             auto d = std::make_unique<DirectLine>("D1");
             // SetRoute also fixes the end stations, so the record holds the route "A,B,C" and
             // then its first and last names, "A" and "C", ahead of the reference name.
             d->SetRoute("A,B,C");
             d->SetReferenceName("RR 3");
             return d;
         },
         RecordBytes().String("D1").String("A,B,C").String("A").String("C").String("RR 3").str(),
         nullptr},
        {"connection line",
         [] {
             auto d = std::make_unique<ConnectionLine>("C1");
             d->SetRoute("P,Q");
             // Set to something other than the constructor's kConnectionLineType, so a reader that
             // skipped the byte would show up in the second write.
             d->SetLineType(kBoundaryLineType);
             d->SetNote("PA 9/2");
             return d;
         },
         RecordBytes()
             .String("C1")
             .String("P,Q")
             .String("P")
             .String("Q")
             .Byte(kBoundaryLineType)
             .String("PA 9/2")
             .str(),
         nullptr},
        {"block",
         [] {
             auto d = std::make_unique<Block>("B1");
             d->SetRoute("1,2,-7,3,-6,4,5,6,7,8,1");
             d->SetLotText("1-3N");
             // Zero is the non-default here, since a new block starts with the control-lot flag at
             // 1.
             d->SetControlLot(0);
             d->SetMeanLineCount(2);
             d->SetMeanLineOnly(1);
             return d;
         },
         RecordBytes()
             .String("B1")
             .String("1,2,-7,3,-6,4,5,6,7,8,1")
             .String("1-3N")
             .Byte(0)
             .Word(2)
             .Byte(1)
             .str(),
         nullptr},
        {"mean line",
         [] {
             auto d = std::make_unique<MeanLine>("B1", 2);
             // Each field gets its own value, so two fields swapped in the record would change the
             // bytes. The index 2 and the spare byte 5 come before the adopted flag.
             d->SetSpareByte(5);
             d->SetAdopted(1);
             d->SetBearing(123.4530);
             d->SetDistance(45.678);
             d->SetRoutes("7,8,1,2", "2,3,4,5,6,7");
             return d;
         },
         RecordBytes()
             .String("B1")
             .Word(2)
             .Byte(5)
             .Byte(1)
             .Double(123.4530)
             .Double(45.678)
             .String("7,8,1,2")
             .String("2,3,4,5,6,7")
             .str(),
         [](CObject& o) { EXPECT_EQ(static_cast<MeanLine&>(o).GetJobLine(), nullptr); }},
        {"special lot",
         [] {
             auto d = std::make_unique<SpecialLot>();
             d->SetRoute("213,-200");
             // Links the lots the route names, which gives the record one excluded number (200)
             // and one included number (213) to write. EXPECT is used because an ASSERT cannot
             // stand in a function that returns a value.
             EXPECT_EQ(d->ParseLotList(), 1);
             d->SetArea(99.25);
             return d;
         },
         specialBytes.str(),
         [](CObject& o) {
             auto& d = static_cast<SpecialLot&>(o);
             // The stored words are not used: the load re-links the lists.
             EXPECT_TRUE(d.GetIncludedLots().empty());
             EXPECT_TRUE(d.GetExcludedLots().empty());
             // Has to run before the second write: right after loading both lists are empty, and
             // the counts and lot numbers in the record come from the linked lists.
             EXPECT_EQ(d.ParseLotList(SpecialLot::Relink::kAfterLoad), 1);
         }},
        {"lot",
         [] {
             // The tagged constructor keeps "12" as the id in every region mode; the plain ones
             // would turn it into "12L" in mode 21 and change the first string of the record.
             auto d = std::make_unique<Lot>(Lot::kKeepId, "12", 12);
             d->SetRoute("1,2,3,1");
             d->SetArea(345.5);
             d->SetControlLot(0);
             // Creates the special lot and links its lists from the job, so the next line may use
             // GetSpecialLot without a null test.
             EXPECT_EQ(d->SetSpecialLot("213,-200"), 1);
             d->GetSpecialLot()->SetArea(10.5);
             d->SetMeanLineOnly(1);
             d->SetPaText("PA 7");
             d->SetReportByte(1);
             d->SetSuffixCode(kLotSuffixSouth);
             d->SetExtraText("X");
             d->SetPerimeter(88);  // not stored
             d->SetRunFlag(kRunOpen);
             return d;
         },
         lotBytes.str(),
         [](CObject& o) {
             auto& d = static_cast<Lot&>(o);
             ASSERT_NE(d.GetSpecialLot(), nullptr);
             // Loading the lot brings back its special lot unlinked, so the lists are linked again
             // here before the lot is written a second time.
             EXPECT_EQ(d.GetSpecialLot()->ParseLotList(SpecialLot::Relink::kAfterLoad), 1);
             EXPECT_EQ(d.GetPerimeter(), 0);
             // The run flag was set to kRunOpen before writing; a lot that has been read starts
             // again with no run.
             EXPECT_EQ(d.GetRunFlag(), kRunNone);
         }},
        {"base",
         [] {
             // The base owns two direct lines stored as objects. The class DirectLine takes
             // archive index 1 and the PO base index 2, so the second line repeats no class name:
             // its tag is 0x8000 plus class index 1, or 0x8001.
             auto d = std::make_unique<Base>("1");
             auto po = std::make_unique<DirectLine>("BASE");
             po->SetRoute("A,B,C");
             auto now = std::make_unique<DirectLine>("BASE");
             now->SetRoute("A,D,C");
             d->SetPoBase(std::move(po));
             d->SetNewBase(std::move(now));
             d->SetDifferences(0.001, 0.02);  // not stored
             return d;
         },
         RecordBytes()
             .String("1")
             .NewClass("DirectLine")  // the PO base comes first
             .String("BASE")
             .String("A,B,C")
             .String("A")
             .String("C")
             .String("")
             .Word(0x8001)  // the class again
             .String("BASE")
             .String("A,D,C")
             .String("A")
             .String("C")
             .String("")
             .str(),
         [](CObject& o) {
             auto& d = static_cast<Base&>(o);
             ASSERT_NE(d.GetPoBase(), nullptr);
             EXPECT_EQ(d.GetPoBase()->GetRouteText(), "A,B,C");
             EXPECT_EQ(d.GetNewBase()->GetRouteText(), "A,D,C");
             // The difference of 0.001 set before writing does not come back, as the record ends
             // with the second line.
             EXPECT_EQ(d.GetBearingDifference(), 0);
         }},
        {"base without routes", [] { return std::make_unique<Base>("2"); },
         RecordBytes().String("2").Word(0).Word(0).str(), nullptr},
        {"lot without special lot", [] { return std::make_unique<Lot>(7); },
         RecordBytes()
             .String("")
             .String("")
             .Long(7)
             .Double(0)
             .Byte(1)
             .Word(0)
             .Byte(0)
             .String("")
             .Byte(0)
             .Byte(0)
             .String("")
             .str(),
         nullptr},
    };
    // The last two cases cover empty owned members: a null pointer takes one zero word, so a base
    // without routes is its id and two such words.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CObject> original = c.make();
        const std::string written = StoreRecord(*original);
        EXPECT_EQ(written, c.bytes);

        // Goes through the runtime class so the new object has the same class as the original but
        // default values; whatever matches afterwards came from the record or from the after step.
        std::unique_ptr<CObject> read(original->GetRuntimeClass()->CreateObject());
        ASSERT_NE(read, nullptr);
        // LoadRecord returns whether the archive is at its end, so bytes left over fail here even
        // if the fields look right.
        EXPECT_TRUE(LoadRecord(m_workspace, *read, written, kJobFileVersion));
        if (c.after) c.after(*read);
        // Comparing with the first output, not with the members, also covers stored fields that
        // have no check of their own.
        EXPECT_EQ(StoreRecord(*read), written);
    }
}

// The layouts of older files, one fixture on each side of every version
// threshold: each reads its fields and uses exactly its bytes.
TEST_F(DefinitionRecords, OlderLayoutsByVersion) {
    // Here make supplies an empty object, and check compares the fields the record holds as well
    // as the defaults left for fields its version lacks.
    struct Case {
        const char* name;
        uint8_t version;
        std::function<std::unique_ptr<CObject>()> make;
        std::string bytes;
        std::function<void(const CObject&)> check;
    };
    // The casts in these helpers are unchecked and rely on make in the same case creating the
    // class that check asks for.
    const auto traverse = [](const CObject& o) -> const Traverse& {
        return static_cast<const Traverse&>(o);
    };
    const auto connection = [](const CObject& o) -> const ConnectionLine& {
        return static_cast<const ConnectionLine&>(o);
    };
    const auto block = [](const CObject& o) -> const Block& {
        return static_cast<const Block&>(o);
    };
    const auto lot = [](const CObject& o) -> const Lot& { return static_cast<const Lot&>(o); };
    // These four fields open the lot record in every version tested below; the differences begin
    // after the area.
    const auto lotHead = [] {
        return RecordBytes().String("12").String("1,2,3,1").Long(12).Double(345.5);
    };
    // Fields a lot of that version holds: mean-line-only flag, PA text,
    // report byte, suffix, extra text (beyond them the defaults).
    struct LotTail {
        uint8_t control, meanLineOnly;
        const char* pa;
        uint8_t report, suffix;
        const char* extra;
    };
    // The tail grows by version: the control-lot flag from 5, the mean-line-only flag and PA text
    // from 12, the report byte from 21, the suffix from 22 and the extra text from 26. The
    // returned function copies both captures, because it is called long after t has gone out of
    // scope.
    const auto checkLot = [lot](LotTail t) {
        return [lot, t](const CObject& o) {
            const Lot& l = lot(o);
            EXPECT_EQ(l.GetLotNumber(), 12);
            double area = 0;
            l.GetArea(area);
            EXPECT_EQ(area, 345.5);
            EXPECT_EQ(l.GetRouteText(), "1,2,3,1");
            EXPECT_EQ(l.IsControlLot(), t.control);
            // Holds for every case using this check, since each of them stores a zero word in the
            // special-lot slot.
            EXPECT_EQ(l.GetSpecialLot(), nullptr);
            EXPECT_EQ(l.GetMeanLineOnly(), t.meanLineOnly);
            EXPECT_EQ(l.GetPaText(), t.pa);
            EXPECT_EQ(l.GetReportByte(), t.report);
            EXPECT_EQ(l.GetSuffixCode(), t.suffix);
            EXPECT_EQ(l.GetExtraText(), t.extra);
            EXPECT_EQ(l.GetPrecisionRatio(), 0);  // the old results are dropped
        };
    };
    const auto makeLot = [] { return std::make_unique<Lot>(); };

    const std::vector<Case> cases = {
        {"traverse v4: old results dropped", 4, [] { return std::make_unique<Traverse>(); },
         RecordBytes().String("T1").String("1,2,3").Double(123.4).Long(77).Byte(1).str(),
         [traverse](const CObject& o) {
             // Version 4 puts a double and a long between the route and the flag. They must still
             // be read past, or the flag would be taken from the first byte of the double.
             EXPECT_EQ(traverse(o).GetRouteText(), "1,2,3");
             EXPECT_EQ(traverse(o).GetOnLineSearchDone(), 1);
             EXPECT_EQ(traverse(o).GetTotalDistance(), 0);
             EXPECT_EQ(traverse(o).GetPrecisionRatio(), 0);
         }},
        {"traverse v5", 5, [] { return std::make_unique<Traverse>(); },
         RecordBytes().String("T1").String("1,2,3").Byte(1).str(),
         [traverse](const CObject& o) { EXPECT_EQ(traverse(o).GetOnLineSearchDone(), 1); }},
        {"coordinate connection v4", 4, [] { return std::make_unique<CoordConnection>(); },
         RecordBytes().String("K1").String("A,B").Double(9.5).Long(3).str(),
         [](const CObject& o) {
             const auto& k = static_cast<const CoordConnection&>(o);
             EXPECT_EQ(k.GetRouteText(), "A,B");
             // The 9.5 and 3 in the record are consumed but not kept.
             EXPECT_EQ(k.GetTotalDistance(), 0);
             EXPECT_EQ(k.GetRatio(), 0);
         }},
        {"coordinate connection v5", 5, [] { return std::make_unique<CoordConnection>(); },
         RecordBytes().String("K1").String("A,B").str(),
         [](const CObject& o) {
             EXPECT_EQ(static_cast<const CoordConnection&>(o).GetId(), "K1");
         }},
        {"connection line v22: no line type", 22, [] { return std::make_unique<ConnectionLine>(); },
         RecordBytes().String("C1").String("P,Q").String("P").String("Q").str(),
         [connection](const CObject& o) {
             EXPECT_EQ(connection(o).GetFromName(), "P");
             EXPECT_EQ(connection(o).GetToName(), "Q");
             // With no byte in the record the line keeps the type its constructor gives it.
             EXPECT_EQ(connection(o).GetLineType(), kConnectionLineType);
         }},
        {"connection line v23", 23, [] { return std::make_unique<ConnectionLine>(); },
         RecordBytes().String("C1").String("P,Q").String("P").String("Q").Byte(2).str(),
         [connection](const CObject& o) {
             // The stored byte 2 is the boundary type, and 1 in the next case is the island-lot
             // type, so these numbers are fixed by existing files and cannot be reassigned.
             EXPECT_EQ(connection(o).GetLineType(), kBoundaryLineType);
             EXPECT_EQ(connection(o).GetNote(), "");
         }},
        {"connection line v29: no note", 29, [] { return std::make_unique<ConnectionLine>(); },
         RecordBytes().String("C1").String("P,Q").String("P").String("Q").Byte(1).str(),
         [connection](const CObject& o) {
             EXPECT_EQ(connection(o).GetLineType(), kIslandLotConnectionLine);
             EXPECT_EQ(connection(o).GetNote(), "");
         }},
        {"connection line v30", 30, [] { return std::make_unique<ConnectionLine>(); },
         RecordBytes()
             .String("C1")
             .String("P,Q")
             .String("P")
             .String("Q")
             .Byte(1)
             .String("PA 12")
             .str(),
         [connection](const CObject& o) { EXPECT_EQ(connection(o).GetNote(), "PA 12"); }},
        {"block v4: no control-lot flag", 4, [] { return std::make_unique<Block>(); },
         RecordBytes().String("B1").String("1,2,3,1").String("1-3N").Word(2).str(),
         [block](const CObject& o) {
             EXPECT_EQ(block(o).GetLotText(), "1-3N");
             // Before version 5 the count follows the lot text directly, and the missing
             // control-lot flag leaves the default of 1, not 0.
             EXPECT_EQ(block(o).GetControlLot(), 1);
             EXPECT_EQ(block(o).GetMeanLineCount(), 2);
             EXPECT_EQ(block(o).GetMeanLineOnly(), 0);
         }},
        {"block v5", 5, [] { return std::make_unique<Block>(); },
         RecordBytes().String("B1").String("1,2,3,1").String("1-3N").Byte(0).Word(2).str(),
         [block](const CObject& o) {
             EXPECT_EQ(block(o).GetControlLot(), 0);
             EXPECT_EQ(block(o).GetMeanLineCount(), 2);
         }},
        {"block v11: no mean-line-only flag", 11, [] { return std::make_unique<Block>(); },
         RecordBytes().String("B1").String("1,2,3,1").String("1-3N").Byte(0).Word(3).str(),
         [block](const CObject& o) {
             EXPECT_EQ(block(o).GetMeanLineCount(), 3);
             EXPECT_EQ(block(o).GetMeanLineOnly(), 0);
         }},
        {"block v12", 12, [] { return std::make_unique<Block>(); },
         RecordBytes().String("B1").String("1,2,3,1").String("1-3N").Byte(0).Word(3).Byte(1).str(),
         [block](const CObject& o) { EXPECT_EQ(block(o).GetMeanLineOnly(), 1); }},
        {"lot v4: old results in place of the flag", 4, makeLot,
         lotHead().Double(9.9).Long(3).Word(0).str(), checkLot({1, 0, "", 0, 0, ""})},
        {"lot v5", 5, makeLot, lotHead().Byte(0).Word(0).str(), checkLot({0, 0, "", 0, 0, ""})},
        {"lot v11", 11, makeLot, lotHead().Byte(0).Word(0).str(),
         checkLot({0, 0, "", 0, 0, ""})},
        {"lot v12", 12, makeLot, lotHead().Byte(0).Word(0).Byte(1).String("PA 1").str(),
         checkLot({0, 1, "PA 1", 0, 0, ""})},
        {"lot v20", 20, makeLot, lotHead().Byte(0).Word(0).Byte(1).String("PA 1").str(),
         checkLot({0, 1, "PA 1", 0, 0, ""})},
        {"lot v21", 21, makeLot,
         lotHead().Byte(0).Word(0).Byte(1).String("PA 1").Byte(1).str(),
         checkLot({0, 1, "PA 1", 1, 0, ""})},
        {"lot v22", 22, makeLot,
         lotHead().Byte(0).Word(0).Byte(1).String("PA 1").Byte(1).Byte(kLotSuffixNorth).str(),
         checkLot({0, 1, "PA 1", 1, kLotSuffixNorth, ""})},
        {"lot v25", 25, makeLot,
         lotHead().Byte(0).Word(0).Byte(1).String("PA 1").Byte(1).Byte(kLotSuffixNorth).str(),
         checkLot({0, 1, "PA 1", 1, kLotSuffixNorth, ""})},
        {"lot v26", 26, makeLot,
         lotHead()
             .Byte(0)
             .Word(0)
             .Byte(1)
             .String("PA 1")
             .Byte(1)
             .Byte(kLotSuffixNorth)
             .String("EXTRA")
             .str(),
         checkLot({0, 1, "PA 1", 1, kLotSuffixNorth, "EXTRA"})},
        {"lot v4 with its special lot", 4, makeLot,
         [&] {
             // The lambda is called on the spot to get a named RecordBytes for SpecialLotRecord;
             // the reference capture is used only while the table is being built.
             RecordBytes b = lotHead();
             // The old results stand where version 5 has the control-lot flag, so the special
             // lot's class header comes directly after the long.
             b.Double(9.9).Long(3);
             return SpecialLotRecord(b, 50).str();
         }(),
         [lot](const CObject& o) {
             const SpecialLot* special = lot(o).GetSpecialLot();
             ASSERT_NE(special, nullptr);
             EXPECT_EQ(special->GetRouteText(), "213,-200");
             EXPECT_EQ(special->GetArea(), 50);
             // Empty although the record lists lot 213, because LoadRecord alone does not link the
             // lots; only the route and the area are filled in.
             EXPECT_TRUE(special->GetIncludedLots().empty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CObject> read = c.make();
        bool atEnd = false;
        // The two checks cover both directions: a layout that reads too much runs out of data and
        // throws, one that reads too little leaves atEnd false.
        ASSERT_NO_THROW(atEnd = LoadRecord(m_workspace, *read, c.bytes, c.version));
        EXPECT_TRUE(atEnd);
        c.check(*read);
    }
}

// A mean line read from a file holds its stored fields and no job line,
// even when read over one that had found its line.
TEST_F(DefinitionRecords, MeanLineReadHasNoJobLine) {
    MeanLine original("B7", 3);
    original.SetRoutes("6,7,8,1,2,3", "3,4,5,6");
    original.SetBearing(90.3015);
    original.SetDistance(12.345);
    original.SetAdopted(1);
    const std::string bytes = StoreRecord(original);

    ReducedLine* jobLine = AddLine("3", "6", 1, kLineDirect);
    MeanLine read;
    // Gives the object a job line first, so the null found after loading proves that reading
    // clears the pointer and does not merely leave a default.
    read.SetJobLine(jobLine);
    EXPECT_TRUE(LoadRecord(m_workspace, read, bytes, kJobFileVersion));
    EXPECT_EQ(read.GetJobLine(), nullptr);
    EXPECT_EQ(read.GetId(), "B7");
    EXPECT_EQ(read.GetIndex(), 3);
    EXPECT_EQ(read.GetFirstRoute(), "6,7,8,1,2,3");
    EXPECT_EQ(read.GetSecondRoute(), "3,4,5,6");
    // Exact comparison is right for these doubles, since they are stored bit for bit with no
    // conversion to text.
    EXPECT_EQ(read.GetBearing(), 90.3015);
    EXPECT_EQ(read.GetDistance(), 12.345);
    EXPECT_EQ(read.GetAdopted(), 1);
}

// Damaged files fail with the archive's error and free each object once:
// an owned member named twice (the second adoption is refused), a member
// of the wrong class, and lot lists that run past the end of the data.
TEST_F(DefinitionRecords, DamagedRecordsFailCleanly) {
    // Writes only the fields of a direct line. The caller puts the class header before them, which
    // keeps the archive indexes visible where the records are built.
    const auto directLine = [](RecordBytes& b) -> RecordBytes& {
        return b.String("BASE").String("A,B").String("A").String("B").String("");
    };
    // Two lots in one archive: the first with a special lot; the second's
    // special-lot slot is a back-reference to that same object (index 4:
    // class Lot 1, lot 2, class SpecialLot 3, special lot 4).
    RecordBytes twoLots;
    // Ends with the control-lot flag, so that the class header written by SpecialLotRecord falls
    // in the special-lot slot.
    twoLots.NewClass("Lot").String("").String("").Long(1).Double(0).Byte(1);
    SpecialLotRecord(twoLots, 0).Byte(0).String("").Byte(0).Byte(0).String("");
    // The tag 0x8001 reuses class index 1 for the second lot. Its record stops at the slot, as
    // reading must fail on the 0x0004 and never gets to the rest.
    twoLots.Word(0x8001).String("").String("").Long(2).Double(0).Byte(1).Word(0x0004);

    // A lot whose special-lot slot names the lot itself (object index 2).
    RecordBytes selfLot;
    // A lot gets its index before its fields are read, so 2 already names an object here. The
    // lookup succeeds and the class is what fails: a Lot is not a SpecialLot, hence BadClass and
    // not BadIndex.
    selfLot.NewClass("Lot").String("").String("").Long(1).Double(0).Byte(1).Word(0x0002);

    RecordBytes base;
    base.String("1").NewClass("DirectLine");
    // The base itself is read inline and takes no index, so DirectLine is 1 and the PO base 2. The
    // class would fit this time; the refusal comes from the line already having an owner.
    directLine(base).Word(0x0002);  // the new base is the PO base again

    RecordBytes wrongClass;
    // The traverse record is complete in itself, so the error can only come from its class:
    // Traverse and DirectLine share the base Loop but neither derives from the other.
    wrongClass.String("1").NewClass("Traverse").String("T").String("A,B").Byte(0);

    RecordBytes longList;
    longList.NewClass("Lot").String("").String("").Long(1).Double(0).Byte(1);
    // The excluded list announces five lots but only two numbers follow, so the third read meets
    // the end of the data.
    longList.NewClass("SpecialLot").String("").String("1").Word(5).Long(1).Long(2);

    struct Case {
        const char* name;
        std::string bytes;
        // The lot records begin with a class header and need ReadOwned, while the base records
        // begin with the id and need Serialize on an existing base.
        bool objects;  // read as lot references, else inline into a base
        ArchiveError::Kind kind;
    };
    const std::vector<Case> cases = {
        {"special lot owned by two lots", twoLots.str(), true, ArchiveError::Kind::BadIndex},
        {"lot as its own special lot", selfLot.str(), true, ArchiveError::Kind::BadClass},
        {"base line owned twice", base.str(), false, ArchiveError::Kind::BadIndex},
        {"traverse as a base line", wrongClass.str(), false, ArchiveError::Kind::BadClass},
        {"lot list past the end", longList.str(), true, ArchiveError::Kind::EndOfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The layout depends on the version held by the workspace. LoadRecord is given it as an
        // argument, but here the archive is opened directly, so it must be set before reading.
        m_workspace.SetVersionRead(kJobFileVersion);
        // The archive, the lots and the base are declared outside the try block, so what was read
        // before the error outlives the throw. They go at the end of each pass in reverse order,
        // the archive last.
        Archive ar(c.bytes);
        std::vector<std::unique_ptr<Lot>> lots;
        Base into;
        try {
            // Reads until the data ends because the shared special lot shows only in the second
            // lot; by then the first is already in the vector and still owns it.
            if (c.objects) {
                while (!ar.AtEnd()) lots.push_back(ar.ReadOwned<Lot>());
            } else {
                into.Serialize(ar);
            }
            // Reached only if the damaged record was accepted. An exception of another type is not
            // caught below and fails the test through the framework.
            ADD_FAILURE() << "read without error";
        } catch (const ArchiveError& e) {
            // Compares the kind of error, not just that one was thrown, so a record that breaks at
            // an earlier field for some other reason does not pass as the case meant.
            EXPECT_EQ(e.GetKind(), c.kind) << e.what();
        }
    }
    // The sanitizer build checks that nothing leaked and nothing was freed
    // twice as the lots, the base and the archives went.
}

}  // namespace
