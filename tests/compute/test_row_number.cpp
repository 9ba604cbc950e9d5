/*
 * Feeds pairs of box texts to ReadRowSelection and checks which box it refuses, what the two rows
 * become and what warning is shown. The rows start at 5 and 9 for each pair, so an untouched row
 * is recognisable by its old value. A fake message service is installed around the loop and taken
 * out before it goes out of scope.
 */
#include <gtest/gtest.h>

#include <string>

#include "compute/RowNumber.h"
#include "platform/Fakes.h"
#include "platform/Services.h"

namespace {

// Each box is one row number, read whole; an empty box keeps its member,
// and a refusal names its box and changes neither member.
TEST(RowNumber, EachBoxIsReadWholeOrRefused) {
    // The pairs refused at To have a good first box and still expect 5 and 9, so the 2 must not be
    // stored before the second box has passed. The upper limit lies between 999999 and 1000000,
    // and " 0010 " reads as decimal 10.
    const struct {
        const char* from;
        const char* to;
        RowBox refused;
        int fromRow, toRow;
    } cases[] = {
        {"12", "", RowBox::None, 12, 9},
        {"", "41", RowBox::None, 5, 41},
        {" 0010 ", "999999", RowBox::None, 10, 999999},
        {"12345", "20", RowBox::None, 12345, 20},
        {"abc", "3", RowBox::From, 5, 9},
        {"1e2", "3", RowBox::From, 5, 9},
        {"12a4", "3", RowBox::From, 5, 9},
        {"-12", "3", RowBox::From, 5, 9},
        {"- 5", "3", RowBox::From, 5, 9},
        {"2", "12 5", RowBox::To, 5, 9},
        {"2", "1000000", RowBox::To, 5, 9},
        {"2", ".", RowBox::To, 5, 9},
    };
    FakeMessageService messages;
    SetMessageService(&messages);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " / " + c.to);
        messages.m_calls.clear();
        int fromRow = 5, toRow = 9;
        EXPECT_EQ(ReadRowSelection(c.from, c.to, fromRow, toRow), c.refused);
        EXPECT_EQ(fromRow, c.fromRow);
        EXPECT_EQ(toRow, c.toRow);
        if (c.refused == RowBox::None) {
            EXPECT_TRUE(messages.m_calls.empty());
        } else {
            ASSERT_EQ(messages.m_calls.size(), 1u);
            EXPECT_EQ(messages.m_calls[0].text, "Invalid Number !");
            EXPECT_EQ(messages.m_calls[0].caption, "Warning");
        }
    }
    SetMessageService(nullptr);
}

}  // namespace
