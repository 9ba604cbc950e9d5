// The field books a sheet's footer prints: those of every line written on
// the page, each once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/ReportDevice.h"
#include "test_output_fixture.h"

namespace {

class ReportFieldBooks : public OutputTest {};

struct BooksCase {
    const char* name;
    std::vector<std::string> added;  // in turn, on a page with its heading
    std::string onPage;
};

TEST_F(ReportFieldBooks, EachBookIsAddedOnce) {
    const std::vector<BooksCase> cases = {
        {"first list", {"12,13"}, "12,13"},
        {"new books appended", {"12", "12,13"}, "12,13"},
        {"nothing new", {"12", "12,13", "13"}, "12,13"},
        {"whole numbers only", {"12", "1,2"}, "12,1,2"},
        {"range after its first book", {"12", "12-15"}, "12-15"},
        {"range twice", {"12", "12-15", "12-15"}, "12-15"},
        {"range ends the scan", {"12", "13-15,20"}, "12,13-15,20"},
        {"range end matched whole", {"12-150", "12-15"}, "12-150-15"},
        {"empty items", {"12", ",,13,"}, "12,13"},
    };
    for (const BooksCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto device = OpenReport(kReportSubSheet);
        ASSERT_EQ(device->WriteSheetHeading(), 1);
        for (const std::string& list : c.added) device->AddFieldBooks(list);
        EXPECT_EQ(device->GetFieldBooksOnPage(), c.onPage);
        EXPECT_EQ(device->GetCurrentFieldBooks(), c.added.back());
    }
}

// A page without its heading gets it, and starts its list afresh.
TEST_F(ReportFieldBooks, ANewPageStartsWithTheLatestList) {
    auto device = OpenReport(kReportSubSheet);
    device->AddFieldBooks("12");
    EXPECT_TRUE(device->IsHeadingWritten());
    device->AddFieldBooks("13");
    EXPECT_EQ(device->GetFieldBooksOnPage(), "12,13");

    // The page ends while "13" is the latest list; the next heading starts
    // the next page with it.
    for (int i = device->GetLineCounter(); i < device->GetPageLength(); ++i)
        device->WriteLine("l\r\n");
    EXPECT_EQ(device->GetSheetCount(), 1);
    EXPECT_EQ(device->GetFieldBooksOnPage(), "13");

    // A page ended by EnsureLines has no heading yet: the next list writes
    // it and stands alone.
    EXPECT_EQ(device->EnsureLines(1), 0);
    EXPECT_EQ(device->EnsureLines(100), 1);
    device->AddFieldBooks("14,15");
    EXPECT_TRUE(device->IsHeadingWritten());
    EXPECT_EQ(device->GetFieldBooksOnPage(), "14,15");

    device->ClearFieldBooks();
    EXPECT_EQ(device->GetFieldBooksOnPage(), "");
    device->AddFieldBooks("16");
    EXPECT_EQ(device->GetFieldBooksOnPage(), "16");
}

}  // namespace
