// Field books: names cut by the constructors and stored as given by the
// setters, the record by version, and filing in the job store.

#include <gtest/gtest.h>

#include <string>

#include "model/LineFieldBook.h"
#include "platform/Archive.h"
#include "test_mapobj_fixture.h"

using FieldBookTest = JobStoreTest;

// Both constructors keep the first ten characters and touch nothing else, so blanks at either end
// count towards the ten.
TEST_F(FieldBookTest, ConstructorsCutTheNameToTenCharacters) {
    LineFieldBook fresh;
    EXPECT_EQ(fresh.GetName(), "");
    EXPECT_EQ(fresh.GetKind(), kFieldBook);
    EXPECT_EQ(fresh.GetFieldAssistant(), "");
    EXPECT_EQ(fresh.GetSurveyFileNumber(), "");
    EXPECT_EQ(fresh.GetOpenWindowCount(), 0);

    LineFieldBook twelve("ABCDEFGHIJKL");
    EXPECT_EQ(twelve.GetName(), "ABCDEFGHIJ");
    EXPECT_EQ(twelve.GetKind(), kFieldBook);

    LineFieldBook blanks(" FB 12 ");  // not trimmed
    EXPECT_EQ(blanks.GetName(), " FB 12 ");

    // The caller's string is cut too when it was longer.
    std::string longName = "0123456789ABC";
    // This constructor takes the string by non-const reference and shortens it in place: thirteen
    // characters go in and "0123456789" is left in the caller's variable.
    LineFieldBook fromString(longName);
    EXPECT_EQ(fromString.GetName(), "0123456789");
    EXPECT_EQ(longName, "0123456789");
    std::string shortName = "FB1";
    LineFieldBook fromShort(shortName);
    EXPECT_EQ(shortName, "FB1");
    // Exactly ten characters is the limit itself, so neither the name nor the caller's string
    // changes.
    std::string exact = "0123456789";
    LineFieldBook fromExact(exact);
    EXPECT_EQ(exact, "0123456789");
}

TEST_F(FieldBookTest, SettersStoreAnyLength) {
    LineFieldBook book("FB");
    // Twenty-four characters, the last a blank, come back whole: the limit of ten belongs to the
    // constructors, not to the setter.
    book.SetName("A NAME OF MORE THAN TEN ");
    EXPECT_EQ(book.GetName(), "A NAME OF MORE THAN TEN ");
    book.SetNameText("\tX");
    std::string out;
    book.GetNameChars(out);
    EXPECT_EQ(out, "\tX");
    book.SetKind(kReferenceRecord);
    book.SetFieldAssistant("AHMAD");
    book.SetSurveyFileNumber("PUPK 12/2020");
    book.SetOpenWindowCount(2);
    EXPECT_EQ(book.GetKind(), kReferenceRecord);
    EXPECT_EQ(book.GetFieldAssistant(), "AHMAD");
    EXPECT_EQ(book.GetSurveyFileNumber(), "PUPK 12/2020");
    EXPECT_EQ(book.GetOpenWindowCount(), 2);
}

TEST_F(FieldBookTest, RecordByVersion) {
    LineFieldBook book("FB 7");
    book.SetKind(kReferenceRecord);
    book.SetFieldAssistant("ALI");
    book.SetSurveyFileNumber("F/1");
    book.SetOpenWindowCount(3);  // not stored
    Archive out;
    book.Serialize(out);
    // The record is the name, the kind as one byte (2 for kReferenceRecord), the assistant and the
    // survey file number, in that order.
    EXPECT_EQ(out.Buffer(), RecordBytes().String("FB 7").Byte(2).String("ALI").String("F/1").str());

    LineFieldBook read;
    // An archive built on bytes reads and a default one writes, so the same Serialize call now
    // goes the other way.
    Archive in(out.Buffer());
    read.Serialize(in);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(read.GetName(), "FB 7");
    EXPECT_EQ(read.GetKind(), kReferenceRecord);
    EXPECT_EQ(read.GetFieldAssistant(), "ALI");
    EXPECT_EQ(read.GetSurveyFileNumber(), "F/1");
    EXPECT_EQ(read.GetOpenWindowCount(), 0);

    // Version 12: name and kind only; the name is trimmed after reading.
    m_workspace.SetVersionRead(12);
    // Two leading blanks and the trailing line end are stored, and "FB 9" is what must remain of
    // them.
    const std::string old = RecordBytes().String("  FB 9\r\n").Byte(1).str();
    LineFieldBook v12;
    Archive oldIn(old);
    v12.Serialize(oldIn);
    EXPECT_TRUE(oldIn.AtEnd());
    EXPECT_EQ(v12.GetName(), "FB 9");
    EXPECT_EQ(v12.GetKind(), kFieldBook);
    EXPECT_EQ(v12.GetFieldAssistant(), "");
    EXPECT_EQ(v12.GetSurveyFileNumber(), "");

    // Version 13 is the first side of the boundary where the two extra texts are in the record;
    // the trim after reading still applies, so "FB\t" becomes "FB".
    m_workspace.SetVersionRead(13);
    const std::string v13Bytes = RecordBytes().String("FB\t").Byte(1).String("A").String("B").str();
    LineFieldBook v13;
    Archive v13In(v13Bytes);
    v13.Serialize(v13In);
    EXPECT_TRUE(v13In.AtEnd());
    EXPECT_EQ(v13.GetName(), "FB");
    EXPECT_EQ(v13.GetFieldAssistant(), "A");
}

TEST_F(FieldBookTest, FilingInTheJobStore) {
    // Once filed, the book is the store's to free. The test has no delete of its own and must not
    // use the pointer after DeleteFieldBook.
    auto* book = new LineFieldBook("FB1");
    EXPECT_EQ(book->AddToJob(), 1);
    EXPECT_EQ(m_store->FindFieldBook("FB1"), book);
    // The lookup tells upper from lower case.
    EXPECT_EQ(m_store->FindFieldBook("fb1"), nullptr);
    EXPECT_EQ(m_store->DeleteFieldBook("FB1"), 1);
    EXPECT_EQ(m_store->DeleteFieldBook("FB1"), 0);
    EXPECT_EQ(m_store->FindFieldBook("FB1"), nullptr);

    // Without a current store there is nowhere to file a book, so AddToJob answers 0 and the local
    // object stays with the test.
    SetMapObj(nullptr);
    LineFieldBook unfiled("X");
    EXPECT_EQ(unfiled.AddToJob(), 0);
    SetMapObj(m_store.get());
}

TEST(TrimBlanksTest, BlanksTabsAndLineEnds) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"", ""},           {"   ", ""},         {" a ", "a"},   {"\ta b\r\n", "a b"},
        {"\r", ""},         {"a\r", "a"},        {"\xA0x", "\xA0x"},  // no-break space stays
        {"\n\t x \t\n", "x"},
    };
    for (const Case& c : cases) {
        std::string s = c.in;
        // TrimBlanks edits the string in place and works from both ends alone: the blank inside
        // "\ta b\r\n" survives.
        TrimBlanks(s);
        EXPECT_EQ(s, c.out) << "\"" << c.in << "\"";
    }
}
