// The observation-record read of the text-file input source.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "entry/InputProcessor.h"
#include "entry/InteractiveInput.h"
#include "entry/TextFileReader.h"
#include "support/TempFolder.h"

namespace {

// Writes a text file byte for byte, opens a reader on it and checks what each record read returns:
// 1 for a filled record, 0 for an unreadable line, 4 when there is nothing left or no file. Each
// call uses up one line, so the order of lines in a test is the order of its expected answers.
class ObservationRecords : public ::testing::Test {
protected:
    // A reader open on `bytes`.
    void Open(const std::string& bytes) {
        const std::filesystem::path path = m_temp.path() / "obs.txt";
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the reader opens the file. Binary mode keeps "\r\n" and "\n" as written.
        std::ofstream(path, std::ios::binary) << bytes;
        ASSERT_EQ(m_reader.Open(path.string()), 1);
    }

    // Declared before the reader, so it is destroyed after it.
    TempFolder m_temp;
    TextFileReader m_reader;
};

TEST_F(ObservationRecords, SplitsAtCommasAndTabsIntoTheRecordsFields) {
    Open("A1 , BKB ,12,B 2,PB,0007,123.4530,45.678,skip,skip, FB 1 ,extra\r\n"
         "C\t\tPL,\t3x\t,D,,TT,,-2,359.5959,0.5\tu\tv\tFB2\n");
    ObservationRecord rec;
    ASSERT_EQ(m_reader.ReadObservationRecord(rec), 1);
    EXPECT_EQ(rec.m_fromName, "A1");
    EXPECT_EQ(rec.m_fromMark, "BKB");
    EXPECT_EQ(rec.m_fromStone, 12);
    EXPECT_EQ(rec.m_toName, "B 2");
    EXPECT_EQ(rec.m_toMark, "PB");
    EXPECT_EQ(rec.m_toStone, 7);
    EXPECT_EQ(rec.m_bearing, 123.4530);
    EXPECT_EQ(rec.m_distance, 45.678);
    // The field book is the eleventh field: the two after the distance are passed over, and
    // "extra" is ignored.
    EXPECT_EQ(rec.m_fieldBook, "FB 1");

    // Runs of separators count as one; numbers are read as far as they go.
    ASSERT_EQ(m_reader.ReadObservationRecord(rec), 1);
    EXPECT_EQ(rec.m_fromName, "C");
    EXPECT_EQ(rec.m_fromMark, "PL");
    // "3x" gives 3: reading stops at the first character that is no digit.
    EXPECT_EQ(rec.m_fromStone, 3);
    EXPECT_EQ(rec.m_toName, "D");
    EXPECT_EQ(rec.m_toMark, "TT");
    EXPECT_EQ(rec.m_toStone, -2);
    EXPECT_EQ(rec.m_bearing, 359.5959);
    EXPECT_EQ(rec.m_distance, 0.5);
    EXPECT_EQ(rec.m_fieldBook, "FB2");

    EXPECT_EQ(m_reader.ReadObservationRecord(rec), 4);
    EXPECT_FALSE(m_reader.IsOpen());
    // Reaching the end closed the file, and asking again still answers 4.
    EXPECT_EQ(m_reader.ReadObservationRecord(rec), 4);
}

TEST_F(ObservationRecords, AMissingFieldOrBlankNameIsUnreadable) {
    Open("A,BKB,0,B,PB,0,1,2,x,y\n"     // no field book
         "\n"                            // nothing
         " ,BKB,0,B,PB,0,1,2,x,y,FB\n"  // blank from name
         "A,BKB,0,  ,PB,0,1,2,x,y,FB\n"  // blank to name
         "A,BKB,0,B,PB,0,1,2,x,y,  \n"   // blank field book
         "A, ,x,B, ,0,y,z,x,y,FB\n");    // blank mark, bad numbers: readable
    ObservationRecord rec;
    // An unreadable line, even an empty one, is used up by its call, so five calls lead to the
    // sixth line.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(m_reader.ReadObservationRecord(rec), 0) << i;
    ASSERT_EQ(m_reader.ReadObservationRecord(rec), 1);
    EXPECT_EQ(rec.m_fromMark, "");
    EXPECT_EQ(rec.m_fromStone, 0);
    EXPECT_EQ(rec.m_bearing, 0.0);
    EXPECT_EQ(rec.m_distance, 0.0);
    EXPECT_EQ(m_reader.ReadObservationRecord(rec), 4);
}

TEST_F(ObservationRecords, SourcesWithoutAFileHaveNoRecords) {
    ObservationRecord rec;
    EXPECT_EQ(m_reader.ReadObservationRecord(rec), 4);
    InteractiveInput interactive;
    EXPECT_EQ(interactive.ReadObservationRecord(rec), 4);
    InputProcessor base;
    EXPECT_EQ(base.ReadObservationRecord(rec), 4);
}

}  // namespace
