// Job particulars: defaults, numbering, computation volumes and the record
// in its old and current forms.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/CalVol.h"
#include "model/JobInfo.h"
#include "model/SurveyDate.h"
#include "platform/Archive.h"
#include "test_workspace_fixture.h"

namespace {

using JobInfoTest = WorkspaceTest;

// The office name is set to one text before the particulars are made and to another straight
// after. Reading back the first text proves the name is taken once, at construction, and not
// looked up in the workspace when asked for.
TEST_F(JobInfoTest, NewParticularsHoldTheDefaults) {
    m_workspace.SetOfficeName("JURUUKUR BERSATU");
    JobInfo job;
    m_workspace.SetOfficeName("LATER");

    EXPECT_EQ(job.GetComputedBy(), "KOMPUTER");
    EXPECT_EQ(job.GetSurveyClass(), kSurveyClassFirst);
    EXPECT_EQ(job.GetAreaType(), kAreaMukim);
    EXPECT_EQ(job.GetDistanceUnit(), kDistanceMetre);
    EXPECT_EQ(job.GetDistanceDecimals(), 3);
    EXPECT_EQ(job.GetAreaDecimals(), 0);
    EXPECT_EQ(job.GetSheetType(), kSheetPetaKadaster);
    // The office name is the workspace's when the particulars were made.
    EXPECT_EQ(job.GetOfficeName(), "JURUUKUR BERSATU");
    // A new volume has a name but no numbers. Page 0 stands for unknown, which is what lets a
    // later start page fill the end page.
    for (int slot = 0; slot < JobInfo::kCalVolCount; ++slot) {
        const CalVol& volume = job.GetCalVol(slot);
        EXPECT_EQ(volume.GetName(), "JK") << slot;
        EXPECT_EQ(volume.GetVolume(), 0) << slot;
        EXPECT_EQ(volume.GetStartPage(), 0) << slot;
        EXPECT_EQ(volume.GetEndPage(), 0) << slot;
    }
    EXPECT_EQ(job.GetApprovedDate(), SurveyDate());
    // Compared with explicit zeros, so this expectation does not lean on what the default
    // constructor of a date yields.
    EXPECT_EQ(job.GetCompletionDate(), SurveyDate(0, 0, 0));
    EXPECT_EQ(job.GetCurrentVolumeSlot(), 0);
    EXPECT_EQ(job.GetLastLineNumber(), 0);
    EXPECT_EQ(job.GetDefinitionCounter(kKindTraverse), 0);
    EXPECT_TRUE(job.GetStateName().empty());
    EXPECT_TRUE(job.GetSection().empty());
    EXPECT_TRUE(job.GetSurveyedBy().empty());
    EXPECT_TRUE(job.GetStandardSheet().empty());
}

// Classes 1 to 3 have names. Values on either side, such as 0, 4 and -1, give four blanks and not
// an empty text, so printed output keeps its width.
TEST_F(JobInfoTest, SurveyClassNames) {
    const struct {
        int16_t surveyClass;
        const char* name;
    } cases[] = {{0, "    "}, {1, "SATU"}, {2, "DUA"}, {3, "TIGA"}, {4, "    "}, {-1, "    "}};
    JobInfo job;
    for (const auto& c : cases) {
        job.SetSurveyClass(c.surveyClass);
        // Starts with old text so that an unnamed class has to overwrite the caller's string. A
        // getter that returned early for class 4 would leave "old" here and fail.
        std::string name = "old";
        job.GetSurveyClassName(name);
        EXPECT_EQ(name, c.name) << c.surveyClass;
    }
}

// The start page setter also writes the end page while that is still 0: start 12 alone gives pages
// 12 to 12. With the end already 40, start 12 gives 12 to 40, so setting the start cannot shorten
// a known range.
TEST(CalVol, StartPageFillsAnUnknownEndPageOnly) {
    CalVol open;
    open.SetStartPage(12);
    EXPECT_EQ(open.GetStartPage(), 12);
    EXPECT_EQ(open.GetEndPage(), 12);

    CalVol closed;
    closed.SetEndPage(40);
    closed.SetStartPage(12);
    EXPECT_EQ(closed.GetStartPage(), 12);
    EXPECT_EQ(closed.GetEndPage(), 40);
}

// The setter copies its argument: moving the local day to 9 leaves the stored date on day 3. The
// getter on non-const particulars works the other way, so writing through its result changes the
// job.
TEST_F(JobInfoTest, DatesAreCopiedNotShared) {
    JobInfo job;
    SurveyDate date(3, 11, 2004);
    job.SetCheckedDate(date);
    date.m_day = 9;
    EXPECT_EQ(job.GetCheckedDate(), SurveyDate(3, 11, 2004));
    job.GetApprovedDate().m_year = 2010;  // the getter gives the date itself
    EXPECT_EQ(job.GetApprovedDate().m_year, 2010);
}

// Ties a kind to the method that hands out its next number, so one set of checks can run over
// several counters. The kind addresses the counter for setting, reading and storing; the function
// steps it.
struct CounterCase {
    const char* name;
    int16_t kind;
    std::function<uint16_t(JobInfo&)> next;
};

// Both direct line rows call the same method, which shows that the two kinds share one counter: a
// number stored under the generated kind moves what the plain kind proposes next. Mean lines are
// absent because storing a number does not move their counter.
const CounterCase kCounterCases[] = {
    {"block", kKindBlock, [](JobInfo& j) { return j.NextBlockNumber(); }},
    {"traverse", kKindTraverse, [](JobInfo& j) { return j.NextTraverseNumber(); }},
    {"direct line", kKindDirectLine, [](JobInfo& j) { return j.NextDirectLineNumber(); }},
    {"generated direct line", kKindGeneratedDirectLine,
     [](JobInfo& j) { return j.NextDirectLineNumber(); }},
    {"connection line", kKindConnectionLine, [](JobInfo& j) { return j.NextConnectionNumber(); }},
    {"coordinate connection", kKindCoordConnection,
     [](JobInfo& j) { return j.NextCoordConnectionNumber(); }},
};

TEST_F(JobInfoTest, StoringADefinitionNumberMovesItsCounter) {
    for (const CounterCase& c : kCounterCases) {
        JobInfo job;
        job.SetDefinitionCounter(c.kind, 2);
        // A number above the counter becomes the counter: from 2, storing 5 jumps to 5 without
        // passing through 3 and 4.
        job.StoreDefinitionNumber(c.kind, 5);
        EXPECT_EQ(job.GetDefinitionCounter(c.kind), 5) << c.name;
        // A number below the counter advances it by one.
        job.StoreDefinitionNumber(c.kind, 3);
        EXPECT_EQ(job.GetDefinitionCounter(c.kind), 6) << c.name;
        // Equal to the counter: the counter stays.
        job.StoreDefinitionNumber(c.kind, 6);
        EXPECT_EQ(job.GetDefinitionCounter(c.kind), 6) << c.name;
        // Stepping adds one and returns the result, 6 to 7. The counter therefore holds the last
        // number used, not the next free one.
        EXPECT_EQ(c.next(job), 7) << c.name;
        // Other kinds' counters are untouched.
        EXPECT_EQ(job.GetDefinitionCounter(kKindMeanLine), 0) << c.name;
    }
}

// The counters are 16 bits in the file. Stepped they wrap; a stored id
// holds them at the top instead of wrapping them to a low, taken number
// (the forms propose from the ids held as well).
TEST_F(JobInfoTest, SixteenBitCountersWrapWhenSteppedAndHoldAtTheTopForAStoredId) {
    for (const CounterCase& c : kCounterCases) {
        JobInfo job;
        job.SetDefinitionCounter(c.kind, 65535);
        // The step is done in 16 bits: 65535 + 1 is 65536, whose low 16 bits are 0.
        EXPECT_EQ(c.next(job), 0) << c.name;
        job.SetDefinitionCounter(c.kind, 65535);
        // A number below the counter normally advances it by one. At 65535 that advance has to be
        // held back, or the counter would wrap to 0.
        job.StoreDefinitionNumber(c.kind, 3);
        EXPECT_EQ(job.GetDefinitionCounter(c.kind), 65535) << c.name;
        job.SetDefinitionCounter(c.kind, 10);
        // An id wider than 16 bits is capped, not truncated. Keeping just the low 16 bits of
        // 123456789 would leave the counter at 52501.
        job.StoreDefinitionNumber(c.kind, 123456789);
        EXPECT_EQ(job.GetDefinitionCounter(c.kind), 65535) << c.name;
    }
    JobInfo job;
    // The graphic counter has accessors of its own and no definition kind, so it is checked apart
    // from the table. It wraps the same way and counts on from 0.
    job.SetGraphicCounter(65535);
    EXPECT_EQ(job.NextGraphicNumber(), 0);
    EXPECT_EQ(job.NextGraphicNumber(), 1);
}

// Storing mean line number 9 leaves the counter at 4, unlike the kinds in the table above. Its
// value moves just through the direct setter, yet it still has a place in the record and has to
// survive a round trip.
TEST_F(JobInfoTest, MeanLineCounterIsOnlyReset) {
    JobInfo job;
    job.SetDefinitionCounter(kKindMeanLine, 4);
    job.StoreDefinitionNumber(kKindMeanLine, 9);
    EXPECT_EQ(job.GetDefinitionCounter(kKindMeanLine), 4);
    job.SetDefinitionCounter(kKindMeanLine, 0);
    EXPECT_EQ(job.GetDefinitionCounter(kKindMeanLine), 0);
    // A kind without a counter changes nothing and counts 0.
    job.StoreDefinitionNumber(kKindLot, 9);
    EXPECT_EQ(job.GetDefinitionCounter(kKindLot), 0);
}

// The last number starts at 0, so the first line gets 1. This counter is 32 bits and signed: one
// step past 2147483647 wraps to the lowest value, written as a subtraction because 2147483648 does
// not fit an int literal.
TEST_F(JobInfoTest, LineNumbersCountOnFromTheLastOne) {
    JobInfo job;
    EXPECT_EQ(job.NextLineNumber(), 1);
    EXPECT_EQ(job.NextLineNumber(), 2);
    EXPECT_EQ(job.GetLastLineNumber(), 2);
    job.SetLastLineNumber(2147483647);
    EXPECT_EQ(job.NextLineNumber(), -2147483647 - 1);
}

// Reading an object back starts from a class name, so the name must lead to a class that can
// create an instance. Renaming a class or changing its schema number would break this link with
// files already saved.
TEST(JobInfoClasses, AreRegisteredByNameWithSchemaOne) {
    for (const char* name : {"JobInfo", "SurveyDate", "CalVol"}) {
        const CRuntimeClass* cls = CRuntimeClass::FromName(name);
        ASSERT_NE(cls, nullptr) << name;
        EXPECT_EQ(cls->m_wSchema, 1) << name;
        EXPECT_EQ(cls->m_pBaseClass, RUNTIME_CLASS(CObject)) << name;
        // CreateObject returns a new heap object that the caller owns, hence the unique_ptr.
        // Asking the object for its class name shows the factory makes the registered class and
        // not a base.
        std::unique_ptr<CObject> made(cls->CreateObject());
        ASSERT_NE(made, nullptr) << name;
        EXPECT_STREQ(made->GetRuntimeClass()->m_lpszClassName, name);
    }
}

// ---- The record

// Particulars with a distinct value in every stored field.
void FillEveryField(JobInfo& job) {
    job.SetApprovedDate(SurveyDate(1, 2, 2001));
    job.SetComputedDate(SurveyDate(3, 4, 2002));
    job.SetCheckedDate(SurveyDate(5, 6, 2003));
    job.SetCompletionDate(SurveyDate(7, 8, 2004));
    // Values are built from the slot, so slot 2 holds JK2, volume 102 and pages 202 to 302.
    // Swapped slots or swapped fields then show up in the comparison.
    for (int slot = 0; slot < JobInfo::kCalVolCount; ++slot) {
        CalVol& volume = job.GetCalVol(slot);
        volume.SetName("JK" + std::to_string(slot));
        volume.SetVolume(static_cast<int16_t>(100 + slot));
        volume.SetEndPage(static_cast<int16_t>(300 + slot));
        volume.SetStartPage(static_cast<int16_t>(200 + slot));
    }
    job.SetAreaType(kAreaSmallTown);
    job.SetStateName("PERAK");
    job.SetDistrict("KINTA");
    job.SetMukim("ULU KINTA");
    job.SetSection("012");
    job.SetSurveyFileRef("PU 123/2004");
    // Holds a byte outside ASCII, so the text must pass through the archive byte for byte. The
    // space after the escape matters: a digit directly behind it would be read as part of the hex
    // number.
    job.SetLandOfficeFileRef("PTG \xB2 9");
    job.SetSurveyClass(kSurveyClassThird);
    job.SetDistanceUnit(kDistanceChain);
    job.SetSurveyedBy("AHMAD");
    job.SetComputedBy("SITI");
    job.SetCheckedBy("LIM");
    job.SetApprovedBy("RAJU");
    job.SetStateCode(8);
    // Negative on purpose: the code is stored as a 16-bit word, and a read that lost the sign
    // would give 65534.
    job.SetDistrictCode(-2);
    job.SetMukimCode(3);
    job.SetSectionCode(12);
    job.SetLineFlag(1);
    // Larger than 16 bits can hold. If the record narrowed it to a word, 4464 would come back.
    job.SetLastLineNumber(70000);
    job.SetDefinitionCounter(kKindBlock, 11);
    job.SetDefinitionCounter(kKindTraverse, 12);
    job.SetDefinitionCounter(kKindDirectLine, 13);
    job.SetDefinitionCounter(kKindConnectionLine, 14);
    job.SetDefinitionCounter(kKindCoordConnection, 15);
    job.SetDefinitionCounter(kKindMeanLine, 65535);
    job.SetGraphicCounter(17);
    job.SetStandardSheet("3760");
    job.SetSheetType(kSheetSyitRso);
    job.SetDistanceDecimals(2);
    job.SetAreaDecimals(4);
    job.SetOfficeName("PEJABAT UKUR");
}

// Compares field by field so that a failure names the field. A field added to the record needs a
// line here and a distinct value in FillEveryField, otherwise the round trip test would pass
// without covering it.
void ExpectSameStoredFields(const JobInfo& a, const JobInfo& b) {
    EXPECT_EQ(a.GetApprovedDate(), b.GetApprovedDate());
    EXPECT_EQ(a.GetComputedDate(), b.GetComputedDate());
    EXPECT_EQ(a.GetCheckedDate(), b.GetCheckedDate());
    EXPECT_EQ(a.GetCompletionDate(), b.GetCompletionDate());
    for (int slot = 0; slot < JobInfo::kCalVolCount; ++slot) {
        EXPECT_EQ(a.GetCalVol(slot).GetName(), b.GetCalVol(slot).GetName()) << slot;
        EXPECT_EQ(a.GetCalVol(slot).GetVolume(), b.GetCalVol(slot).GetVolume()) << slot;
        EXPECT_EQ(a.GetCalVol(slot).GetStartPage(), b.GetCalVol(slot).GetStartPage()) << slot;
        EXPECT_EQ(a.GetCalVol(slot).GetEndPage(), b.GetCalVol(slot).GetEndPage()) << slot;
    }
    EXPECT_EQ(a.GetAreaType(), b.GetAreaType());
    EXPECT_EQ(a.GetStateName(), b.GetStateName());
    EXPECT_EQ(a.GetDistrict(), b.GetDistrict());
    EXPECT_EQ(a.GetMukim(), b.GetMukim());
    EXPECT_EQ(a.GetSection(), b.GetSection());
    EXPECT_EQ(a.GetSurveyFileRef(), b.GetSurveyFileRef());
    EXPECT_EQ(a.GetLandOfficeFileRef(), b.GetLandOfficeFileRef());
    EXPECT_EQ(a.GetSurveyClass(), b.GetSurveyClass());
    EXPECT_EQ(a.GetDistanceUnit(), b.GetDistanceUnit());
    EXPECT_EQ(a.GetSurveyedBy(), b.GetSurveyedBy());
    EXPECT_EQ(a.GetComputedBy(), b.GetComputedBy());
    EXPECT_EQ(a.GetCheckedBy(), b.GetCheckedBy());
    EXPECT_EQ(a.GetApprovedBy(), b.GetApprovedBy());
    EXPECT_EQ(a.GetStateCode(), b.GetStateCode());
    EXPECT_EQ(a.GetDistrictCode(), b.GetDistrictCode());
    EXPECT_EQ(a.GetMukimCode(), b.GetMukimCode());
    EXPECT_EQ(a.GetSectionCode(), b.GetSectionCode());
    EXPECT_EQ(a.GetLineFlag(), b.GetLineFlag());
    EXPECT_EQ(a.GetLastLineNumber(), b.GetLastLineNumber());
    // The generated direct line kind is left out because it shares the direct line counter.
    for (int16_t kind : {kKindBlock, kKindTraverse, kKindDirectLine, kKindConnectionLine,
                         kKindCoordConnection, kKindMeanLine})
        EXPECT_EQ(a.GetDefinitionCounter(kind), b.GetDefinitionCounter(kind)) << kind;
    EXPECT_EQ(a.GetGraphicCounter(), b.GetGraphicCounter());
    EXPECT_EQ(a.GetStandardSheet(), b.GetStandardSheet());
    EXPECT_EQ(a.GetSheetType(), b.GetSheetType());
    EXPECT_EQ(a.GetDistanceDecimals(), b.GetDistanceDecimals());
    EXPECT_EQ(a.GetAreaDecimals(), b.GetAreaDecimals());
    EXPECT_EQ(a.GetOfficeName(), b.GetOfficeName());
}

TEST_F(JobInfoTest, CurrentRecordRoundTripsEveryStoredField) {
    JobInfo job;
    FillEveryField(job);
    // These three are set to non-zero values so that the zeros expected after reading prove they
    // were left out of the record.
    job.SetCurrentVolumeSlot(3);
    job.SetCurrentVolume(103);
    job.SetCurrentPage(250);

    Archive out;
    out.WriteObject(&job);
    const std::string bytes = out.TakeBuffer();

    // Changed between writing and reading. The object being read is constructed with this name, so
    // getting the original back proves the stored text replaced the default.
    m_workspace.SetOfficeName("ANOTHER OFFICE");
    Archive in(bytes);
    std::unique_ptr<JobInfo> read = in.ReadOwned<JobInfo>();
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(in.AtEnd());
    ExpectSameStoredFields(job, *read);
    // Where the main sheet continues is not stored.
    EXPECT_EQ(read->GetCurrentVolumeSlot(), 0);
    EXPECT_EQ(read->GetCurrentVolume(), 0);
    EXPECT_EQ(read->GetCurrentPage(), 0);
}

// The version read steers loading alone. Saving after opening a version 10 file must produce the
// same bytes as saving a new job, or the written record would lack the later fields.
TEST_F(JobInfoTest, RecordIsWrittenWholeWhateverTheVersionRead) {
    JobInfo job;
    FillEveryField(job);
    Archive current;
    job.Serialize(current);
    m_workspace.SetVersionRead(10);
    Archive whileReadingOld;
    job.Serialize(whileReadingOld);
    EXPECT_EQ(current.Buffer(), whileReadingOld.Buffer());
}

// Fields 1 to 36 as every version holds them, then `tail`.
std::string OldRecord(const std::string& section, uint16_t sectionCode,
                      const std::string& sheetField) {
    Archive ar;
    // The four dates are day, month and year words with the day counting up, so the last one, the
    // completion date, reads as 4/6/1998.
    for (uint16_t d = 1; d <= 4; ++d) {
        ar.WriteWord(d);
        ar.WriteWord(6);
        ar.WriteWord(1998);
    }
    // Five volumes, a name and three words apiece. The second word is the start page, 10 times the
    // slot, so slot 4 starts at page 40.
    for (uint16_t v = 0; v < 5; ++v) {
        ar.WriteString("JK");
        ar.WriteWord(v);
        ar.WriteWord(static_cast<uint16_t>(10 * v));
        ar.WriteWord(0);
    }
    ar.WriteByte(kAreaTown);
    ar.WriteString("SELANGOR");
    ar.WriteString("PETALING");
    ar.WriteString("DAMANSARA");
    ar.WriteString(section);
    ar.WriteString("PU 1");
    ar.WriteString("PT 2");
    ar.WriteWord(2);
    ar.WriteByte(kDistanceFeet);
    ar.WriteString("A");
    ar.WriteString("B");
    ar.WriteString("C");
    ar.WriteString("D");
    ar.WriteWord(10);
    ar.WriteWord(4);
    ar.WriteWord(5);
    ar.WriteWord(sectionCode);
    ar.WriteByte(1);
    ar.WriteLong(321);
    // Seven 16-bit counters numbered by position: the block counter comes first and reads 1, the
    // graphic counter comes last and reads 7.
    for (uint16_t counter = 1; counter <= 7; ++counter) ar.WriteWord(counter);
    // The meaning of this text depends on the version it is read at: a sheet description at
    // version 10, the standard sheet number in the later versions tested.
    ar.WriteString(sheetField);
    return ar.TakeBuffer();
}

// The record does not carry its own version, so the workspace must be told before Serialize runs.
// The end check catches a version reading too few fields, which the field values alone might not
// reveal.
std::unique_ptr<JobInfo> ReadAtVersion(uint8_t version, const std::string& bytes) {
    theWorkspace().SetVersionRead(version);
    auto job = std::make_unique<JobInfo>();
    Archive in(bytes);
    job->Serialize(in);
    EXPECT_TRUE(in.AtEnd()) << "version " << int(version) << " left bytes unread";
    return job;
}

TEST_F(JobInfoTest, VersionTenTakesTheSheetKindFromItsDescription) {
    const struct {
        const char* description;
        uint8_t sheetType;
    } cases[] = {
        {"SYIT PIAWAI 123", kSheetSyitPiawai},   {"PETA KADASTER", kSheetPetaKadaster},
        {"LEMBAR PIAWAI 7", kSheetLembarPiawai}, {"ABC", kSheetPetaKadaster},
        {"SYIT ATAS PETA", kSheetSyitPiawai},  // the last word tested wins
    };
    m_workspace.SetOfficeName("OFIS");
    for (const auto& c : cases) {
        std::unique_ptr<JobInfo> job = ReadAtVersion(10, OldRecord("SEK 4", 4, c.description));
        EXPECT_EQ(job->GetSheetType(), c.sheetType) << c.description;
        // The description serves just to choose the sheet type; it must not turn up as a standard
        // sheet number.
        EXPECT_TRUE(job->GetStandardSheet().empty()) << c.description;
        // Fields the file does not hold keep the values of new particulars.
        EXPECT_EQ(job->GetDistanceDecimals(), 3);
        EXPECT_EQ(job->GetAreaDecimals(), 0);
        EXPECT_EQ(job->GetOfficeName(), "OFIS");
        EXPECT_EQ(job->GetSection(), "SEK 4");
    }
    std::unique_ptr<JobInfo> job = ReadAtVersion(10, OldRecord("S", 4, "X"));
    EXPECT_EQ(job->GetCompletionDate(), SurveyDate(4, 6, 1998));
    EXPECT_EQ(job->GetCalVol(4).GetStartPage(), 40);
    EXPECT_EQ(job->GetMukim(), "DAMANSARA");
    EXPECT_EQ(job->GetDistanceUnit(), kDistanceFeet);
    EXPECT_EQ(job->GetLastLineNumber(), 321);
    EXPECT_EQ(job->GetDefinitionCounter(kKindBlock), 1);
    EXPECT_EQ(job->GetGraphicCounter(), 7);
}

// One byte follows the old fields here. Version 18 is the last without distance decimals, so the
// default of 3 must remain.
TEST_F(JobInfoTest, VersionsThirteenToEighteenAddTheSheetType) {
    std::string bytes = OldRecord("S", 4, "4126");
    bytes.push_back(static_cast<char>(kSheetSyitRso));
    std::unique_ptr<JobInfo> job = ReadAtVersion(18, bytes);
    EXPECT_EQ(job->GetStandardSheet(), "4126");
    EXPECT_EQ(job->GetSheetType(), kSheetSyitRso);
    EXPECT_EQ(job->GetDistanceDecimals(), 3);
}

// Appends the three bytes that follow the old fields from version 19 on: the sheet type byte, then
// the distance decimals word.
std::string WithSheetAndDecimals(std::string bytes, uint8_t sheetType, uint16_t decimals) {
    Archive tail;
    tail.WriteByte(sheetType);
    tail.WriteWord(decimals);
    return bytes + tail.TakeBuffer();
}

// The stored text "KG BARU" is dropped and the code takes its place, padded with zeros to at least
// three digits: 7 gives "007". Code 65535 must print unsigned and uncut, not as -1.
TEST_F(JobInfoTest, VersionTwentyReplacesTheSectionByItsCode) {
    const struct {
        uint16_t code;
        const char* section;
    } cases[] = {{7, "007"}, {123, "123"}, {65535, "65535"}};
    for (const auto& c : cases) {
        std::unique_ptr<JobInfo> job =
            ReadAtVersion(20, WithSheetAndDecimals(OldRecord("KG BARU", c.code, "4126"), 1, 2));
        EXPECT_EQ(job->GetSection(), c.section) << c.code;
        EXPECT_EQ(job->GetSheetType(), kSheetLembarPiawai);
        EXPECT_EQ(job->GetDistanceDecimals(), 2);
        EXPECT_EQ(job->GetAreaDecimals(), 0);
        EXPECT_EQ(job->GetStandardSheet(), "4126");
    }
}

// The same text and code 7 as at version 20, but here both survive side by side. The replacement
// must therefore depend on the version and not on the code being present.
TEST_F(JobInfoTest, VersionTwentySixKeepsTheSectionTextAndNoAreaDecimals) {
    m_workspace.SetOfficeName("OFIS");
    std::unique_ptr<JobInfo> job =
        ReadAtVersion(26, WithSheetAndDecimals(OldRecord("KG BARU", 7, "4126"), 2, 1));
    EXPECT_EQ(job->GetSection(), "KG BARU");
    EXPECT_EQ(job->GetSectionCode(), 7);
    EXPECT_EQ(job->GetDistanceDecimals(), 1);
    EXPECT_EQ(job->GetAreaDecimals(), 0);
    EXPECT_EQ(job->GetOfficeName(), "OFIS");
}

TEST_F(JobInfoTest, VersionTwentySevenAddsAreaDecimalsAndThirtyTheOffice) {
    m_workspace.SetOfficeName("OFIS");
    Archive areaDecimals;
    areaDecimals.WriteWord(5);
    const std::string v27 =
        WithSheetAndDecimals(OldRecord("KG", 7, "1"), 0, 3) + areaDecimals.TakeBuffer();
    std::unique_ptr<JobInfo> job = ReadAtVersion(27, v27);
    EXPECT_EQ(job->GetAreaDecimals(), 5);
    EXPECT_EQ(job->GetOfficeName(), "OFIS");

    Archive office;
    office.WriteString("UKUR JAYA");
    // The version 27 bytes are reused unchanged with the office text behind them, so the stored
    // office must now win over the workspace's name.
    job = ReadAtVersion(30, v27 + office.TakeBuffer());
    EXPECT_EQ(job->GetOfficeName(), "UKUR JAYA");
}

TEST_F(JobInfoTest, ARecordCutShortFailsTheRead) {
    JobInfo job;
    FillEveryField(job);
    Archive out;
    job.Serialize(out);
    std::string bytes = out.TakeBuffer();
    // The office name is the last field, so losing three bytes cuts into its text: twelve
    // characters are announced and nine remain.
    bytes.resize(bytes.size() - 3);
    JobInfo read;
    Archive in(bytes);
    // Caught by hand because the kind of error matters too: running out of bytes must be reported
    // as end of file, not as some other archive failure.
    try {
        read.Serialize(in);
        FAIL() << "a short record must not read";
    } catch (const ArchiveError& error) {
        EXPECT_EQ(error.GetKind(), ArchiveError::Kind::EndOfFile);
    }
}

}  // namespace
