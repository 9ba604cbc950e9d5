// The one-field dialogs without widgets.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compute/SmallDialogs.h"
#include "platform/Fakes.h"

namespace {

// Ok receives the edit text as its argument and copies it to m_text when it accepts it. An empty
// text is refused with one beep and a false result, which keeps the dialog open.
TEST(ModifyTextForm, EmptyOkBeepsAndStays) {
    FakeMessageService messages;
    ModifyTextForm form;
    form.m_text = "12";
    EXPECT_FALSE(form.Ok(""));
    EXPECT_EQ(messages.BeepCount(), 1);
    EXPECT_TRUE(form.Ok("13"));
    EXPECT_EQ(form.m_text, "13");
}

// The focused control decides what Ok examines. From Book, a good name moves the focus to Page
// without ending, even though the page is still empty. From Page, the number is examined, and " 12
// " ends the dialog with 12. From Other, both are examined in turn, so two empty boxes give the
// book message, then the page message, and leave the focus on Page.
TEST(GoToForm, OkRunsTheThreeTests) {
    struct Case {
        const char* book;
        const char* page;
        GoToForm::Control focus;
        bool ends;
        int16_t pageNumber;
        std::vector<std::string> messages;
        GoToForm::Control after;
    } cases[] = {
        {"B1", "", GoToForm::Control::Book, false, 0, {}, GoToForm::Control::Page},
        {"B1", "", GoToForm::Control::Page, false, 0, {"Unacceptable page number!"},
         GoToForm::Control::Page},
        {"B1", " 12 ", GoToForm::Control::Page, true, 12, {}, GoToForm::Control::Page},
        // A page is digits only: "12abc" is no page 12, "-3" no page.
        {"B1", "12abc", GoToForm::Control::Page, false, 0, {"Unacceptable page number!"},
         GoToForm::Control::Page},
        {"B1", "-3", GoToForm::Control::Page, false, 0, {"Unacceptable page number!"},
         GoToForm::Control::Page},
        {"", "", GoToForm::Control::Book, false, 0, {"Unacceptable book name! Enter again."},
         GoToForm::Control::Book},
        {"", "7", GoToForm::Control::Other, true, 7,
         {"Unacceptable book name! Enter again.", "Unacceptable book name!"},
         GoToForm::Control::Book},
        {"", "", GoToForm::Control::Other, false, 0,
         {"Unacceptable book name! Enter again.", "Unacceptable page number!"},
         GoToForm::Control::Page},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.book) + "/" + c.page);
        FakeMessageService messages;
        // Starting at 99 makes it visible that Open resets the page to 0. The form writes straight
        // into this variable, so the result is read here and not from the form.
        int16_t page = 99;
        GoToForm form(page);
        form.Open();
        EXPECT_EQ(page, 0);
        form.m_bookText = c.book;
        form.m_pageText = c.page;
        form.m_focus = c.focus;
        EXPECT_EQ(form.Ok(), c.ends);
        EXPECT_EQ(page, c.pageNumber);
        // Comparing the whole list checks the order of the messages as well as their texts.
        EXPECT_EQ(messages.Texts(), c.messages);
        for (const RecordedMessage& call : messages.m_calls) {
            EXPECT_EQ(call.caption, "ERROR");
            EXPECT_EQ(call.icon, MsgIcon::Error);
        }
        EXPECT_EQ(form.m_focus, c.after);
    }
}

TEST(SelectLotForm, ListsTheFramesCvNumbersSorted) {
    FakeMessageService messages;
    FakeFrameService frame;
    frame.m_cvNumbers = {"12/40", "b 3", "A 9", "12/4"};
    SelectLotForm form;
    form.Open();
    // 12/4 sorts before 12/40 because it is a prefix of it, and digits come before letters.
    EXPECT_EQ(form.m_entries, (std::vector<std::string>{"12/4", "12/40", "A 9", "b 3"}));
    // The index counts from zero in m_entries, so 2 picks "A 9" and puts it in the edit box,
    // selected.
    form.OnListDoubleClick(2);
    EXPECT_EQ(form.m_editText, "A 9");
    EXPECT_TRUE(form.m_editSelected);
    // The edit box still holds "A 9" at this point, so the refusal shows that Ok judges the text
    // passed to it.
    EXPECT_FALSE(form.Ok(""));
    EXPECT_EQ(messages.BeepCount(), 1);
    EXPECT_TRUE(form.Ok("A 9"));
    EXPECT_EQ(form.m_text, "A 9");
}

}  // namespace
