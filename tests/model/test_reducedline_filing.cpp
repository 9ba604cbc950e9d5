// Filing a new line next to the job's lines between the same stations:
// stored, replaced, refused, and where the replaced line goes.

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "test_reducedline_fixture.h"

namespace {

constexpr char kBox[] = "Identical Line Found ! Second Instance Will be Ignored";
constexpr char kQuiet[] = "Identical Line Found ! Ignored !";

// The line the job holds before a new line from A to B (number 7) is
// filed.
struct Held {
    const char* from;  // null: the job holds no line
    const char* to;
    int32_t number;
    uint8_t kind;
};

struct FilingCase {
    const char* name;
    Held held;
    bool update;  // UpdateInJob instead of StoreInJob
    char mode;    // the main frame's field-book mode
    int16_t answer;
    std::vector<std::string> status;
    std::vector<std::string> boxes;
    bool filed;        // the new line is under A-B afterwards
    bool heldDeleted;  // the held line went to the deleted-lines list
};

void PrintTo(const FilingCase& c, std::ostream* out) { *out << c.name; }

const FilingCase kCases[] = {
    {"new pair", {nullptr, nullptr, 0, 0}, false, 0, 1, {"A - B Line Stored !"}, {}, true, false},
    {"same number reversed", {"B", "A", 7, kLineObserved}, false, 0, 1,
     {"A - B Line Updated !"}, {}, true, true},
    {"same number same way", {"A", "B", 7, kLineObserved}, false, 0, 1,
     {"A - B Line Updated !"}, {}, true, true},
    {"other number, kind 9", {"A", "B", 3, kLineDirect}, false, 0, 1, {}, {}, true, true},
    {"other number, kind 9 reversed", {"B", "A", 3, kLineDirect}, false, 0, 1, {}, {}, true,
     true},
    {"other number, kind 7", {"A", "B", 3, kLineDirectComputed}, false, 0, 1, {}, {}, true, true},
    {"other number, kind 11", {"A", "B", 3, kLineAdopted}, false, 0, 1, {}, {}, true, true},
    {"other number, kind 1", {"A", "B", 3, kLineObserved}, false, 0, 0, {}, {kBox}, false, false},
    {"other number, kind 1, importing", {"A", "B", 3, kLineObserved}, false,
     kFieldBookModeLineImport, 0, {kQuiet}, {}, false, false},
    {"other number, kind 1 reversed", {"B", "A", 3, kLineObserved}, false, 0, 0, {}, {kBox},
     false, false},
    {"other number, kind 14", {"A", "B", 3, kLineAk}, false, 0, 0, {}, {kBox}, false, false},
    {"other number, kind 4, importing", {"B", "A", 3, kLinePO}, false, kFieldBookModeLineImport,
     0, {kQuiet}, {}, false, false},
    {"a kind-0 line is no line", {"A", "B", 3, kLineNotValid}, false, 0, 1,
     {"A - B Line Stored !"}, {}, true, false},
    {"update, new pair", {nullptr, nullptr, 0, 0}, true, 0, kLineFiledNew,
     {"A - B Line Updated !"}, {}, true, false},
    {"update, same number reversed", {"B", "A", 7, kLineAk}, true, 0, 1,
     {"A - B Line Updated !"}, {}, true, true},
    {"update, other number, kind 9 reversed", {"B", "A", 3, kLineDirect}, true, 0, 1, {}, {},
     true, true},
    {"update, other number, kind 1, importing", {"A", "B", 3, kLineObserved}, true,
     kFieldBookModeLineImport, 0, {}, {kBox}, false, false},
};

class LineFiling : public LineTest, public ::testing::WithParamInterface<FilingCase> {};

TEST_P(LineFiling, FilesReplacesOrRefuses) {
    const FilingCase& c = GetParam();
    m_frame.m_fieldBookMode = c.mode;
    ReducedLine* held = c.held.from ? FileLine(c.held.from, c.held.to, c.held.number, c.held.kind)
                                    : nullptr;
    const std::string heldKey = held ? std::string(c.held.from) + "-" + c.held.to : "";

    auto line = NewLine<ObservedLine>("A", "B", 7, kLineObserved);
    ReducedLine* raw = line.get();
    const int16_t answer = c.update ? line->UpdateInJob() : line->StoreInJob();
    if (answer) line.release();  // the job owns a filed line

    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(StatusTexts(), c.status);
    EXPECT_EQ(BoxTexts(), c.boxes);
    for (const RecordedMessage& box : m_messages.m_calls) EXPECT_EQ(box.caption, "");
    EXPECT_EQ(Filed("A-B") == raw, c.filed);
    if (held) {
        EXPECT_EQ(IsDeleted(held), c.heldDeleted);
        // Refused: the held line is untouched, under its own key.
        if (!c.heldDeleted && held->GetKind() != kLineNotValid) {
            EXPECT_EQ(Filed(heldKey), held);
        }
        if (c.heldDeleted && heldKey != "A-B") {
            EXPECT_EQ(Filed(heldKey), nullptr);
        }
    }
    // Nothing is left merely displaced: a line the store drops is either
    // deleted or still filed.
    if (c.held.kind != kLineNotValid) {
        EXPECT_EQ(m_store->GetDisplacedCount(), 0u);
    }
    if (c.filed) {
        EXPECT_EQ(m_store->FindLineByNumber(7), raw);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LineFiling, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FilingCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

using LineFilingTest = LineTest;

// The refused line's lookup found the held line the other way round.
TEST_F(LineFilingTest, ARefusalLeavesTheFoundLineMarkedReversed) {
    ReducedLine* held = FileLine("B", "A", 3, kLineObserved);
    held->SetBearing(10.2030, kAnglePacked);
    auto line = NewLine("A", "B", 4, kLineDirect);
    EXPECT_EQ(line->StoreInJob(), 0);
    EXPECT_EQ(held->GetReversed(), 1);
    std::string from, to;
    double bearing = 0, distance = 0;
    held->GetEndsAndValues(from, to, bearing, distance);
    EXPECT_EQ(from, "A");
    EXPECT_EQ(to, "B");
    EXPECT_DOUBLE_EQ(bearing, 190.2030);
}

// A replaced line may still be drawn: it stays alive on the deleted-lines
// list until the store purges it, and leaves the number index.
TEST_F(LineFilingTest, ASameNumberReplacementKeepsTheOldLineOnTheDeletedList) {
    ReducedLine* old = FileLine("A", "B", 7, kLineObserved);
    old->SetDistance(1.0, kMetre);
    auto line = NewLine<ObservedLine>("A", "B", 7, kLineObserved);
    line->SetDistance(2.0, kMetre);
    ReducedLine* raw = line.release();
    ASSERT_EQ(raw->StoreInJob(), 1);
    EXPECT_EQ(m_store->GetDeletedLineCount(), 1u);
    EXPECT_TRUE(IsDeleted(old));
    EXPECT_EQ(old->GetDistance().GetValue(), 1.0);  // alive
    EXPECT_EQ(m_store->FindLine("A", "B"), raw);
    EXPECT_EQ(m_store->FindLineByNumber(7), raw);
    EXPECT_EQ(m_store->GetDisplacedCount(), 0u);

    // The same through UpdateInJob, the held line stored the other way.
    ReducedLine* reversed = FileLine("D", "C", 9, kLineObserved);
    auto update = NewLine<ObservedLine>("C", "D", 9, kLineObserved);
    ReducedLine* updated = update.release();
    ASSERT_EQ(updated->UpdateInJob(), 1);
    EXPECT_TRUE(IsDeleted(reversed));
    EXPECT_EQ(Filed("D-C"), nullptr);
    EXPECT_EQ(Filed("C-D"), updated);
    EXPECT_EQ(m_store->GetDisplacedCount(), 0u);
}

// The line filed again after an edit finds itself: it stays filed, off
// the deleted list.
TEST_F(LineFilingTest, ALineFiledAgainAfterAnEditStaysItself) {
    ReducedLine* line = FileLine<ObservedLine>("A", "B", 7, kLineObserved);
    line->SetBearing(1.0, kAnglePacked);
    EXPECT_EQ(line->StoreInJob(), 1);
    EXPECT_EQ(line->UpdateInJob(), 1);
    EXPECT_EQ(Filed("A-B"), line);
    EXPECT_FALSE(IsDeleted(line));
    EXPECT_EQ(m_store->GetDeletedLineCount(), 0u);
    EXPECT_EQ(StatusTexts(),
              (std::vector<std::string>{"A - B Line Updated !", "A - B Line Updated !"}));

    // Its ends swapped: found under its old key the other way round, it
    // moves to its new key.
    line->SetFromStation("B");
    line->SetToStation("A");
    EXPECT_EQ(line->StoreInJob(), 1);
    EXPECT_EQ(Filed("A-B"), nullptr);
    EXPECT_EQ(Filed("B-A"), line);
    EXPECT_EQ(line->GetReversed(), 0);
    EXPECT_FALSE(IsDeleted(line));
    EXPECT_EQ(m_store->GetLines().size(), 1u);
    EXPECT_EQ(m_store->GetDisplacedCount(), 0u);
    EXPECT_EQ(StatusTexts().back(), "B - A Line Updated !");
}

TEST_F(LineFilingTest, WithoutAJobNothingIsFiled) {
    auto line = NewLine("A", "B", 7, kLineObserved);
    SetMapObj(nullptr);
    EXPECT_EQ(line->StoreInJob(), 0);
    EXPECT_EQ(line->UpdateInJob(), 0);
    EXPECT_EQ(line->AddToJob(), 0);
    SetMapObj(m_store.get());
    EXPECT_TRUE(m_store->GetLines().empty());
}

}  // namespace
