// The solar archive "<job>.sun": its layout checked against bytes built
// here, round trips, and what a damaged archive or a failed save leaves.
#include <random>
#include <string>
#include <vector>

#include "platform/Archive.h"
#include "platform/Paths.h"
#include "support/ReadOnlyFolder.h"
#include "solar_fixture.h"

namespace {

// Set in an object tag that names a class already brought in. A tag without this bit is the index
// of an object already written, as in the old-archive test below.
constexpr uint16_t kClassRef = 0x8000;

// One record as the archive holds it.
struct RecordSpec {
    std::string station;
    std::string mark;
    std::string observer;
    std::string book;
    int16_t page = 0;
    int16_t state = 0;
    int16_t day = 0, month = 0, year = 0;
    // The last two go into the bytes only when `origin4` is set. ExpectRecord looks for zeros in
    // their place otherwise.
    double northing = 0, easting = 0, originNorthing = 0, originEasting = 0;
    // Written in the order given here, so keep them in key order where the bytes are compared with
    // a save.
    std::vector<SetSpec> sets;
};

// The record's body; `setClass` is the index of the set class once it has
// been brought in (0 before).
void RecordBodyBytes(RecordBytes& b, const RecordSpec& r, uint16_t& setClass, uint16_t& next,
                     bool origin4 = false, bool partner = true) {
    // Months count from 0, so 11 is December and 0 is January.
    b.Word(static_cast<uint16_t>(r.day)).Word(static_cast<uint16_t>(r.month));
    b.Word(static_cast<uint16_t>(r.year));
    b.Double(r.northing).Double(r.easting);
    if (origin4) b.Double(r.originNorthing).Double(r.originEasting);
    b.Word(static_cast<uint16_t>(r.sets.size()));
    for (const SetSpec& s : r.sets) {
        b.Long(s.key);
        // Classes and objects draw their indexes from one counter. For FirstRecord and
        // SecondRecord the record class is 1, the first record 2, the set class 3 and its sets 4
        // and 5; the second record is 6 and its set 7. The second and third sets therefore carry
        // the tag 0x8003. `setClass` and `next` are references so that this numbering runs on from
        // record to record.
        if (setClass == 0) {
            b.NewClass("SolarObserve");
            setClass = next++;
        } else {
            b.Word(kClassRef | setClass);
        }
        // Needed even though no tag here refers back to a set: a class brought in after some
        // objects takes the next free index. With a first record without sets, the set class comes
        // after two records and is 4, not 3.
        ++next;  // the set's object index
        SetBodyBytes(b, s, partner);
    }
    b.String(r.station).String(r.mark).String(r.observer).String(r.book);
    b.Word(static_cast<uint16_t>(r.page)).Word(static_cast<uint16_t>(r.state));
}

// A whole archive of records under their keys.
std::string ArchiveBytes(const std::vector<RecordSpec>& records, bool origin4 = false,
                         bool partner = true) {
    RecordBytes b;
    b.Word(static_cast<uint16_t>(records.size()));
    uint16_t next = 1;
    uint16_t infoClass = 0;
    uint16_t setClass = 0;
    for (const RecordSpec& r : records) {
        // The key is stored apart from the station and mark in the body, so an archive can hold a
        // key that disagrees with its record.
        b.String(r.station + "_" + r.mark);
        if (infoClass == 0) {
            b.NewClass("SolarInfo");
            infoClass = next++;
        } else {
            b.Word(kClassRef | infoClass);
        }
        // The record takes its index before its body is written, so its sets are numbered after
        // it.
        ++next;
        RecordBodyBytes(b, r, setClass, next, origin4, partner);
    }
    return b.str();
}

RecordSpec FirstRecord() {
    RecordSpec r;
    r.station = "A12";
    r.mark = "A13";
    r.observer = "AHMAD";
    r.book = "FB 12";
    r.page = 34;
    r.state = 9;
    r.day = 15;
    r.month = 11;
    r.year = 2026;
    r.northing = 55961.25;
    r.easting = -21759.5;
    // These differ from the station's values and from zero, so a load that takes two values for
    // four, or four for two, shows up in ExpectRecord.
    r.originNorthing = 55961;
    r.originEasting = -21759;
    r.sets = {MakeSetSpec(1), MakeSetSpec(2)};
    return r;
}

// The origin pair stays zero here, so ExpectRecord gives the same answer for this record with two
// origin values or four.
RecordSpec SecondRecord() {
    RecordSpec r;
    r.station = "B1";
    r.mark = "B2";
    r.observer = "SITI";
    r.book = "FB 7";
    r.page = 2;
    r.state = 20;
    r.day = 3;
    r.month = 0;
    r.year = 2025;
    r.northing = 600000;
    r.easting = 480000;
    r.sets = {MakeSetSpec(3)};
    return r;
}

// A record filled as the dialog fills it.
SolarInfo* MakeRecord(const RecordSpec& r) {
    // The caller owns the returned record until it hands it to the store, which frees it in
    // DeleteAllSolarInfo.
    auto* info = new SolarInfo(r.station, r.mark);
    info->SetObserver(r.observer);
    info->SetFieldBook(r.book);
    info->SetPage(r.page);
    info->SetStateCode(r.state);
    info->SetDate(r.day, r.month, r.year);
    StateOrigin& origin = info->GetStateOrigin();
    origin.m_stationNorthing = r.northing;
    origin.m_stationEasting = r.easting;
    origin.m_originNorthing = r.originNorthing;
    origin.m_originEasting = r.originEasting;
    for (const SetSpec& s : r.sets) info->AddSet(MakeSet(s));
    return info;
}

// Compares the doubles exactly, since a value must come back from the archive unchanged. `origin4`
// says whether the origin pair was in the bytes; if not, the loaded record must hold zeros there.
void ExpectRecord(const SolarInfo& info, const RecordSpec& r, bool origin4) {
    EXPECT_EQ(info.GetStation(), r.station);
    EXPECT_EQ(info.GetReference(), r.mark);
    EXPECT_EQ(info.GetObserver(), r.observer);
    EXPECT_EQ(info.GetFieldBook(), r.book);
    EXPECT_EQ(info.GetPage(), r.page);
    EXPECT_EQ(info.GetStateCode(), r.state);
    EXPECT_EQ(info.GetSurveyDate(), SurveyDate(r.day, r.month, r.year));
    const StateOrigin& origin = info.GetStateOrigin();
    EXPECT_EQ(origin.m_stationNorthing, r.northing);
    EXPECT_EQ(origin.m_stationEasting, r.easting);
    EXPECT_EQ(origin.m_originNorthing, origin4 ? r.originNorthing : 0.0);
    EXPECT_EQ(origin.m_originEasting, origin4 ? r.originEasting : 0.0);
    // ASSERT leaves only this function; the calling test goes on with its next statement.
    ASSERT_EQ(info.GetSets().size(), r.sets.size());
    for (const SetSpec& s : r.sets) {
        const SolarObserve* set = info.FindSet(s.key);
        // Stops before the null set would be used below.
        ASSERT_NE(set, nullptr) << s.key;
        EXPECT_EQ(set->GetSetNumber(), s.number);
        for (int i = 0; i < 10; ++i) EXPECT_EQ(set->GetReading(i), s.readings[i]) << i;
        // Times are numbered from 1 in the set but from 0 in the spec.
        for (int n = 0; n < 4; ++n)
            EXPECT_EQ(set->GetTime(n + 1), SurveyTime(s.times[n][0], s.times[n][1]));
        for (int b = 0; b < 8; ++b) EXPECT_EQ(set->GetBubble(b), s.bubbles[b]);
        EXPECT_EQ(set->GetBubbleDivision(), s.division);
        EXPECT_EQ(set->GetValid(), s.valid);
        // Loading computes nothing, so a set has no result until Compute is called.
        EXPECT_EQ(set->GetResult(), nullptr);
    }
}

class SolarArchiveTest : public SolarTest {};

TEST_F(SolarArchiveTest, LoadsAnArchiveBuiltByHand) {
    Write(SunFile(), ArchiveBytes({FirstRecord(), SecondRecord()}));
    ASSERT_EQ(m_store.LoadSunFile(), 1);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"A12_A13", "B1_B2"}));
    ExpectRecord(*m_store.FindSolarInfo("A12", "A13"), FirstRecord(), false);
    ExpectRecord(*m_store.FindSolarInfo("B1", "B2"), SecondRecord(), false);
    EXPECT_TRUE(m_messages.m_calls.empty());
}

TEST_F(SolarArchiveTest, SavesTheSameBytes) {
    // Handed over out of order: records go by key, sets by number.
    RecordSpec first = FirstRecord();
    SolarInfo* a = MakeRecord(first);
    m_store.AddSolarInfo(MakeRecord(SecondRecord()));
    m_store.AddSolarInfo(a);
    ASSERT_EQ(m_store.SaveSunFile(), 1);
    // `a` was added last but comes first in the file, because A12_A13 sorts before B1_B2. In this
    // region mode the bytes hold two origin values.
    EXPECT_EQ(Read(SunFile()), ArchiveBytes({first, SecondRecord()}));

    // Large counts and long texts take their long forms, as read back.
    a->SetObserver(std::string(300, 'X'));
    ASSERT_EQ(m_store.SaveSunFile(), 1);
    m_store.DeleteAllSolarInfo();
    ASSERT_EQ(m_store.LoadSunFile(), 1);
    EXPECT_EQ(m_store.FindSolarInfo("A12", "A13")->GetObserver(), std::string(300, 'X'));
}

TEST_F(SolarArchiveTest, OriginHoldsFourValuesInRegion21FromVersion28) {
    m_ws.SetRegionMode(kRegion21);
    struct Case {
        uint8_t version;
        bool four;
    };
    // 27 and 28 lie on either side of the limit. 200 expects two values although it is above 28,
    // while the partner test below expects 0x80 and 0xFF to count as 7 or later: high version
    // numbers do not act alike in the two checks.
    for (const Case c : {Case{28, true}, Case{30, true}, Case{27, false}, Case{0, false},
                         Case{200, false}}) {
        SCOPED_TRACE(static_cast<int>(c.version));
        // The archive starts straight with its record count and carries no version, so the version
        // must be set before the load, which picks its layout by it.
        m_ws.SetVersionRead(c.version);
        Write(SunFile(), ArchiveBytes({FirstRecord()}, c.four, c.version >= 7));
        // Without this, the record found below could be the one from the pass before.
        m_store.DeleteAllSolarInfo();
        ASSERT_EQ(m_store.LoadSunFile(), 1);
        ExpectRecord(*m_store.FindSolarInfo("A12", "A13"), FirstRecord(), c.four);
    }
    // Outside region mode 21 two values, whatever the version.
    m_ws.SetRegionMode(kRegion23);
    m_ws.SetVersionRead(30);
    Write(SunFile(), ArchiveBytes({FirstRecord()}, false));
    m_store.DeleteAllSolarInfo();
    ASSERT_EQ(m_store.LoadSunFile(), 1);
    ExpectRecord(*m_store.FindSolarInfo("A12", "A13"), FirstRecord(), false);
}

TEST_F(SolarArchiveTest, WritingRegion21MakesTheVersionReadThatWritten) {
    m_ws.SetRegionMode(kRegion21);
    // Version 20 stands for two origin values, but a save in region mode 21 writes four. If the
    // version read stayed at 20, the next load would take the second pair for the set count and
    // what follows.
    m_ws.SetVersionRead(20);
    m_store.AddSolarInfo(MakeRecord(FirstRecord()));
    ASSERT_EQ(m_store.SaveSunFile(), 1);
    EXPECT_EQ(m_ws.GetVersionRead(), m_ws.GetVersionWritten());
    EXPECT_EQ(Read(SunFile()), ArchiveBytes({FirstRecord()}, true));

    m_ws.SetRegionMode(kRegion23);
    m_ws.SetVersionRead(20);
    // The same record is saved again with two doubles fewer, and the version read is left alone.
    ASSERT_EQ(m_store.SaveSunFile(), 1);
    EXPECT_EQ(m_ws.GetVersionRead(), 20);
    EXPECT_EQ(Read(SunFile()), ArchiveBytes({FirstRecord()}, false));
}

TEST_F(SolarArchiveTest, PartnerReferenceOnlyFromVersion7) {
    struct Case {
        uint8_t version;
        bool partner;
    };
    for (const Case c : {Case{0, false}, Case{6, false}, Case{7, true}, Case{30, true},
                         Case{0xFF, true}, Case{0x80, true}}) {
        SCOPED_TRACE(static_cast<int>(c.version));
        m_ws.SetVersionRead(c.version);
        Write(SunFile(), ArchiveBytes({FirstRecord(), SecondRecord()}, false, c.partner));
        m_store.DeleteAllSolarInfo();
        ASSERT_EQ(m_store.LoadSunFile(), 1);
        // The second record is the one checked: a partner reference wrongly read or skipped in the
        // first record's sets shifts everything behind it.
        ExpectRecord(*m_store.FindSolarInfo("B1", "B2"), SecondRecord(), false);
    }
}

TEST_F(SolarArchiveTest, RoundTripsInRegionModes21And23) {
    // In mode 21 the save itself raises the version read, which is what lets the four origin
    // values be read back.
    for (int16_t region : {kRegion21, kRegion23}) {
        SCOPED_TRACE(region);
        m_ws.SetRegionMode(region);
        m_store.DeleteAllSolarInfo();
        m_store.AddSolarInfo(MakeRecord(FirstRecord()));
        m_store.AddSolarInfo(MakeRecord(SecondRecord()));
        ASSERT_EQ(m_store.SaveSunFile(), 1);
        m_store.DeleteAllSolarInfo();
        ASSERT_EQ(m_store.LoadSunFile(), 1);
        ExpectRecord(*m_store.FindSolarInfo("A12", "A13"), FirstRecord(), region == kRegion21);
        ExpectRecord(*m_store.FindSolarInfo("B1", "B2"), SecondRecord(), region == kRegion21);
    }
}

TEST_F(SolarArchiveTest, ARekeyedRecordIsFiledAndStoredOnce) {
    SolarInfo* record = MakeRecord(FirstRecord());
    m_store.AddSolarInfo(record);
    SolarInfo* other = MakeRecord(SecondRecord());
    m_store.AddSolarInfo(other);
    // The dialog changes the mark and stores the record again.
    record->SetStationAndReference("A12", "A14");
    // The record must leave its old key when it is filed under the new one. Otherwise the archive
    // would hold it twice and the store would free it twice.
    ASSERT_EQ(record->StoreAndSave(), 1);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"A12_A14", "B1_B2"}));
    EXPECT_EQ(m_store.FindSolarInfo("A12", "A14"), record);
    EXPECT_EQ(m_store.FindSolarInfo("A12", "A13"), nullptr);
    RecordSpec moved = FirstRecord();
    moved.mark = "A14";
    EXPECT_EQ(Read(SunFile()), ArchiveBytes({moved, SecondRecord()}));
    // Moved onto the key of another record: that one is displaced, alive.
    record->SetStationAndReference("B1", "B2");
    m_store.AddSolarInfo(record);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"B1_B2"}));
    EXPECT_EQ(m_store.GetDisplacedCount(), 1u);
    // Reads through the displaced pointer, so a store that had deleted the record would be caught
    // here.
    EXPECT_EQ(other->GetObserver(), "SITI");
    // Each record is freed once (the sanitizer watches).
    m_store.DeleteAllSolarInfo();
    EXPECT_TRUE(Keys().empty());
}

TEST_F(SolarArchiveTest, OldArchiveWithARecordUnderTwoKeysLoadsItOnce) {
    // Written before re-keyed records were taken from their old key: the
    // record (now A12-A14) under its old key A12_A13 and, as a
    // back-reference, under A12_A14.
    RecordSpec moved = FirstRecord();
    moved.mark = "A14";
    RecordBytes b;
    // The class takes index 1 and the record index 2, which is why `next` starts at 3. The set
    // class then becomes 3 and the two sets 4 and 5.
    b.Word(2).String("A12_A13").NewClass("SolarInfo");
    uint16_t setClass = 0;
    uint16_t next = 3;
    RecordBodyBytes(b, moved, setClass, next);
    b.String("A12_A14").Word(2);  // object index 2: the record again
    Write(SunFile(), b.str());
    ASSERT_EQ(m_store.LoadSunFile(), 1);
    // The record's own station and mark decide the key after a load, so the stale A12_A13 from the
    // file is gone.
    EXPECT_EQ(Keys(), (std::vector<std::string>{"A12_A14"}));
    ExpectRecord(*m_store.FindSolarInfo("A12", "A14"), moved, false);
}

TEST_F(SolarArchiveTest, MissingArchiveGivesNothingAndNoMessage) {
    m_store.AddSolarInfo(new SolarInfo("P", "Q"));
    // A missing file counts as having nothing to load, not as damage: the records in the store
    // stay and the user hears nothing.
    EXPECT_EQ(m_store.LoadSunFile(), 0);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"P_Q"}));
    EXPECT_TRUE(m_messages.m_calls.empty());
    // Nor without a job.
    m_ws.SetJobName("");
    EXPECT_EQ(m_store.LoadSunFile(), 0);
    EXPECT_EQ(m_store.SaveSunFile(), 0);
}

// A damaged archive: truncated anywhere, or with a byte changed. Nothing of
// it reaches the store, the user is told, and nothing crashes or leaks.
TEST_F(SolarArchiveTest, DamagedArchiveLeavesTheRecordsAsTheyWere) {
    SolarInfo* kept = new SolarInfo("P", "Q");
    m_store.AddSolarInfo(kept);
    const std::string good = ArchiveBytes({FirstRecord(), SecondRecord()});
    const std::string message =
        "The solar file " + PathText(SunFile()) + " is damaged and was not read !";
    // Compares the pointer as well as the keys, so a store that dropped the record and built an
    // equal one would fail.
    auto expectUnchanged = [&](const std::string& what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(Keys(), (std::vector<std::string>{"P_Q"}));
        EXPECT_EQ(m_store.FindSolarInfo("P", "Q"), kept);
    };
    // Every length through the first record's tags and texts, then every
    // seventh (each refusal costs the sanitizer a stack sweep).
    for (size_t length = 0; length < good.size(); length += length < 80 ? 1 : 7) {
        Write(SunFile(), good.substr(0, length));
        // Cleared on each pass so that the count of one below belongs to this load alone.
        m_messages.m_calls.clear();
        ASSERT_EQ(m_store.LoadSunFile(), 0) << length;
        expectUnchanged("truncated at " + std::to_string(length));
        ASSERT_EQ(m_messages.m_calls.size(), 1u);
        EXPECT_EQ(m_messages.m_calls[0].text, message);
        EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
    }
    int damaged = 0;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        // Seeded by the pass number, so a failing case can be repeated from the seed in its trace.
        std::mt19937 random(seed);
        std::string bytes = good;
        const size_t at = random() % bytes.size();
        // The value XORed in runs from 1 to 255 and is never 0, so the byte really changes.
        bytes[at] = static_cast<char>(bytes[at] ^ (1u + random() % 255u));
        Write(SunFile(), bytes);
        m_messages.m_calls.clear();
        if (m_store.LoadSunFile() == 1) {
            // A change the layout cannot tell (inside a value) loads.
            EXPECT_TRUE(m_messages.m_calls.empty());
            // A load that succeeded has put the file's records into the store, so the starting
            // state and `kept` are set up anew for the next pass.
            m_store.DeleteAllSolarInfo();
            kept = new SolarInfo("P", "Q");
            m_store.AddSolarInfo(kept);
            continue;
        }
        ++damaged;
        expectUnchanged("byte " + std::to_string(at) + " changed, seed " + std::to_string(seed));
        ASSERT_EQ(m_messages.Texts(), (std::vector<std::string>{message}));
    }
    // Guards the loop against passing without testing refusals, as it would if nearly every
    // changed byte loaded.
    EXPECT_GT(damaged, 20);
}

TEST_F(SolarArchiveTest, FailedSaveKeepsThePreviousArchive) {
    m_store.AddSolarInfo(MakeRecord(FirstRecord()));
    ASSERT_EQ(m_store.SaveSunFile(), 1);
    const std::string before = Read(SunFile());
    m_store.AddSolarInfo(MakeRecord(SecondRecord()));
    {
        // The inner block limits the guard to the two saves that must fail.
        ReadOnlyFolder readOnly(m_folder);
        EXPECT_EQ(m_store.SaveSunFile(), 0);
        EXPECT_EQ(m_store.FindSolarInfo("A12", "A13")->StoreAndSave(), 0);
    }
    // The store now holds two records, but the file still has the bytes of the first save.
    EXPECT_EQ(Read(SunFile()), before);
    EXPECT_TRUE(m_messages.m_calls.empty());  // the caller tells the user
    WarnSunFileNotWritten();
    ASSERT_EQ(m_messages.m_calls.size(), 1u);
    EXPECT_EQ(m_messages.m_calls[0].text,
              "The solar file " + PathText(SunFile()) + " could not be written !");
    EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
}

TEST_F(SolarArchiveTest, StoreAndSaveFilesTheRecord) {
    auto record = std::unique_ptr<SolarInfo>(MakeRecord(FirstRecord()));
    // release() gives up ownership in the same step, because from here on the store frees the
    // record.
    ASSERT_EQ(record.release()->StoreAndSave(), 1);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"A12_A13"}));
    EXPECT_EQ(Read(SunFile()), ArchiveBytes({FirstRecord()}));
    SetMapObj(nullptr);
    // Lives on the stack, so it must never be filed: the store would try to delete it. With no map
    // object set, StoreAndSave gives 0.
    SolarInfo loose("X", "Y");
    EXPECT_EQ(loose.StoreAndSave(), 0);
    // Puts back the store that the rest of the fixture works with.
    SetMapObj(&m_store);
}

}  // namespace
