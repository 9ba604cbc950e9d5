// "Field Book Number" and "Change Field Book Number" as forms over a job
// store, with scripted answers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry_grid_fixture.h"

namespace {

// Each test sets the forms' public text members directly, as a user typing into the edits would,
// then calls a handler and checks its return code, the field books in the store and the messages
// recorded in m_messages. m_book, named FB1, comes from the base fixture, so it is in the lists
// although no test here adds it.
class FieldBookDialogTest : public EntryGridTest {
protected:
    // The base fixture is built first, so the job already exists here. These two values are the
    // fallbacks the form shows for a field book that has none of its own.
    FieldBookDialogTest() {
        Job().SetSurveyFileRef("PU/CONTOH/2026/118");
        Job().SetSurveyedBy("Ahmad");
    }
    FieldBookNoForm m_form;
};

// The books are added out of order so that the sorting shows. REF is missing from the expected
// list because its kind is kReferenceRecord: the list goes by kind, not by what the store holds.
TEST_F(FieldBookDialogTest, ListsTheJobsFieldBooksSortedWithTheJobsParticulars) {
    AddFieldBook("fb3");
    AddFieldBook("FB2");
    LineFieldBook* reference = AddFieldBook("REF");
    reference->SetKind(kReferenceRecord);
    m_form.Open();
    EXPECT_EQ(m_form.m_list, (std::vector<std::string>{"FB1", "FB2", "fb3"}));
    EXPECT_EQ(m_form.m_surveyFileText, "PU/CONTOH/2026/118");
    EXPECT_EQ(m_form.m_assistantText, "Ahmad");
}

TEST_F(FieldBookDialogTest, ASelectedFieldBookShowsItsOwnParticularsOrTheJobs) {
    m_book->SetFieldAssistant("Siti");
    m_form.Open();
    // Text left in the edit must not survive a selection. FB1 has no file number of its own, so
    // the job's number replaces "typed", while its own assistant, Siti, wins over the job's Ahmad.
    m_form.m_surveyFileText = "typed";
    m_form.SelectEntry(0);
    EXPECT_EQ(m_form.m_nameText, "FB1");
    EXPECT_EQ(m_form.m_chosen, m_book);
    EXPECT_EQ(m_form.m_surveyFileText, "PU/CONTOH/2026/118");
    EXPECT_EQ(m_form.m_assistantText, "Siti");
}

TEST_F(FieldBookDialogTest, TheNameEditTakesEightCharacters) {
    // Nine characters go in and the last, "7", is dropped; the text is cut to fit, not refused.
    m_form.SetNameText("FB1234567");
    EXPECT_EQ(m_form.m_nameText, "FB123456");
}

TEST_F(FieldBookDialogTest, OpenFindsOrCreatesAFieldBookAfterAYes) {
    m_form.Open();
    // The blanks around the name are trimmed before the lookup, so this finds the existing FB1 and
    // asks nothing. Opening also stores the job's file number in the book, which had none.
    m_form.SetNameText("  FB1 ");
    EXPECT_EQ(m_form.OnOpen(), FieldBookNoForm::kOpenEnds);
    EXPECT_EQ(m_form.m_chosen, m_book);
    EXPECT_EQ(m_book->GetSurveyFileNumber(), "PU/CONTOH/2026/118");
    EXPECT_TRUE(m_messages.Texts().empty());

    m_form.SetNameText("NEW");
    m_messages.m_answers = {kNo};
    EXPECT_EQ(m_form.OnOpen(), FieldBookNoForm::kOpenStays);
    EXPECT_EQ(m_store->FindFieldBook("NEW"), nullptr);
    EXPECT_EQ(m_messages.Texts().back(),
              "This Field Book Does Not Exists !\nDo You Want To Create One ?");
    EXPECT_EQ(m_messages.m_calls.back().caption, "Info");

    // No new answer is scripted, so this call counts on the message fake answering yes once its
    // list is used up. The name is still in the edit after the refused call.
    EXPECT_EQ(m_form.OnOpen(), FieldBookNoForm::kOpenEnds);
    ASSERT_NE(m_store->FindFieldBook("NEW"), nullptr);
    EXPECT_EQ(m_form.m_chosen, m_store->FindFieldBook("NEW"));
    EXPECT_EQ(m_form.m_chosen->GetKind(), kFieldBook);

    // A name of blanks alone trims to nothing, so the dialog stays open.
    m_form.SetNameText("   ");
    EXPECT_EQ(m_form.OnOpen(), FieldBookNoForm::kOpenStays);
}

// Open on a book's typed name keeps that book's own values, as picking it
// does: the job's surveyor never replaces its assistant. A value typed into
// an edit is the user's and is stored.
TEST_F(FieldBookDialogTest, OpenOnATypedNameKeepsTheBooksOwnValues) {
    LineFieldBook* second = AddFieldBook("FB2");
    second->SetFieldAssistant("Lim");
    second->SetSurveyFileNumber("PU/CONTOH/2026/7");
    m_book->SetFieldAssistant("Siti");
    m_book->SetSurveyFileNumber("PU/CONTOH/2026/9");
    // In the second case, picking FB2 fills the edits with Lim and FB2's file number before FB1 is
    // typed. Storing the edits as they stand would then write another book's values into FB1.
    const struct {
        const char* how;
        const char* pick;       // picked from the list first, or null
        const char* assistant;  // typed into its edit, or null
        const char* file;
        const char* assistantAfter;
    } cases[] = {
        {"typed", nullptr, nullptr, "PU/CONTOH/2026/9", "Siti"},
        {"after picking another", "FB2", nullptr, "PU/CONTOH/2026/9", "Siti"},
        {"assistant typed", nullptr, "Ramli", "PU/CONTOH/2026/9", "Ramli"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Put back for each case, since the last one stores Ramli in the book.
        m_book->SetFieldAssistant("Siti");
        m_form.Open();
        // Entry 1 is FB2, because the sorted list holds FB1 and then FB2.
        if (c.pick) m_form.SelectEntry(1);
        if (c.assistant) m_form.m_assistantText = c.assistant;
        m_form.SetNameText("FB1");
        EXPECT_EQ(m_form.OnOpen(), FieldBookNoForm::kOpenEnds);
        EXPECT_EQ(m_form.m_chosen, m_book);
        EXPECT_EQ(m_book->GetFieldAssistant(), c.assistantAfter);
        EXPECT_EQ(m_book->GetSurveyFileNumber(), c.file);
        EXPECT_EQ(second->GetFieldAssistant(), "Lim");
    }
    // A book without values of its own takes the job's, as picked.
    LineFieldBook* bare = AddFieldBook("FB3");
    m_form.Open();
    m_form.SetNameText("FB3");
    EXPECT_EQ(m_form.OnOpen(), FieldBookNoForm::kOpenEnds);
    EXPECT_EQ(bare->GetFieldAssistant(), "Ahmad");
    EXPECT_EQ(bare->GetSurveyFileNumber(), "PU/CONTOH/2026/118");
}

TEST_F(FieldBookDialogTest, OpenRefusesANumberOrAssistantLongerThanItsColumn) {
    // The told field has three states: a text must match the message exactly, an empty string
    // marks the one case that is stored, and null marks a refusal whose message need only mention
    // the field assistant. The limits are met exactly by the last case, with 18 characters of
    // number and 35 of assistant. In the second case the number is measured part by part around
    // the "&": "111/2026" fits, and the message names only the 21-character part.
    const struct {
        const char* number;
        std::string assistant;
        const char* told;  // null: taken
    } cases[] = {
        {"JUPEM/PHG/BTG/2026/0781", "NURUL",
         "The survey file number \"JUPEM/PHG/BTG/2026/0781\" has 23 characters; the .job file "
         "holds 18 !"},
        {"111/2026 & JUPEM/PHG/BTG/26/0781", "NURUL",
         "The survey file number \"JUPEM/PHG/BTG/26/0781\" has 21 characters; the .job file holds "
         "18 !"},
        {"JUPEM/PHG/BTG/0781", std::string(36, 'N'), nullptr},
        {"JUPEM/PHG/BTG/0781", std::string(35, 'N'), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        m_form.Open();
        m_form.SetNameText("FB1");
        m_form.m_surveyFileText = c.number;
        m_form.m_assistantText = c.assistant;
        m_messages.m_calls.clear();
        // A refusal must leave the book untouched, so the number is noted before OnOpen is called.
        const std::string before = m_book->GetSurveyFileNumber();
        // The null test has to come first, as told is dereferenced right after it.
        if (c.told && *c.told == '\0') {
            EXPECT_EQ(m_form.OnOpen(), FieldBookNoForm::kOpenEnds);
            EXPECT_EQ(m_book->GetSurveyFileNumber(), c.number);
            EXPECT_TRUE(m_messages.Texts().empty());
            continue;
        }
        EXPECT_EQ(m_form.OnOpen(), FieldBookNoForm::kOpenStays);
        EXPECT_EQ(m_book->GetSurveyFileNumber(), before);
        ASSERT_EQ(m_messages.Texts().size(), 1u);
        if (c.told)
            EXPECT_EQ(m_messages.Texts()[0], c.told);
        else
            EXPECT_NE(m_messages.Texts()[0].find("field assistant"), std::string::npos);
        EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
    }
}

TEST_F(FieldBookDialogTest, DeleteRemovesTheObservedLinesAndUnlinksTheOthers) {
    ObservedLine* observed = AddLine("1", "2", 10.0, 5.0);
    ObservedLine* ak = AddLine("2", "3", 10.0, 5.0);
    ak->SetKind(kLineAk);
    // Made current so that the end of the test can show the deletion also clearing the workspace's
    // pointer.
    m_workspace.SetCurrentFieldBook(m_book);
    m_form.Open();
    m_form.SetNameText("FB1");
    // No to "Are You Sure ???" deletes nothing.
    m_messages.m_answers = {kYes, kNo};
    EXPECT_FALSE(m_form.OnDelete());
    EXPECT_EQ(m_store->FindFieldBook("FB1"), m_book);

    m_messages.m_calls.clear();
    EXPECT_TRUE(m_form.OnDelete());
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{
                                      "Are You Sure You Want\nTo Delete This Field Book ?",
                                      "Are You Sure ???"}));
    EXPECT_EQ(m_messages.m_calls[1].caption, "Delete Confirmation");
    EXPECT_EQ(m_store->FindFieldBook("FB1"), nullptr);
    EXPECT_EQ(m_store->FindLine("1", "2"), nullptr);
    // The deleted line is still readable through the old pointer: the store counts it as deleted
    // instead of freeing it.
    EXPECT_EQ(observed->GetKind(), kLineObserved);
    EXPECT_EQ(m_store->GetDeletedLineCount(), 1u);
    EXPECT_EQ(m_store->FindLine("2", "3"), ak);
    // The kLineAk line stays in the store and just loses its link to the book.
    EXPECT_EQ(ak->GetFieldBook(), nullptr);
    EXPECT_TRUE(m_form.m_list.empty());
    // After a deletion the name edit holds a single blank, not an empty string.
    EXPECT_EQ(m_form.m_nameText, " ");
    EXPECT_EQ(m_form.m_chosen, nullptr);
    EXPECT_EQ(m_workspace.GetCurrentFieldBook(), nullptr);
}

// The record lives on while a deleted line still names it
// (the sanitizer build would catch a freed one).
TEST_F(FieldBookDialogTest, ADeletedFieldBookStaysAliveForWhatStillNamesIt) {
    ObservedLine* line = AddLine("1", "2", 10.0, 5.0);
    m_form.Open();
    m_form.SetNameText("FB1");
    ASSERT_TRUE(m_form.OnDelete());
    std::string name;
    line->GetFieldBookName(name);
    EXPECT_EQ(name, "FB1");
}

TEST_F(FieldBookDialogTest, DeleteTakesOutOnlyTheListEntryOfThatName) {
    AddFieldBook("FB10");
    m_form.Open();
    // "FB1" begins both entries; "FB10" comes first in the list search.
    m_form.SetNameText("FB1");
    ASSERT_TRUE(m_form.OnDelete());
    EXPECT_EQ(m_form.m_list, std::vector<std::string>{"FB10"});
    // No entry begins with the name: nothing is asked.
    m_messages.m_calls.clear();
    m_form.SetNameText("XX");
    EXPECT_FALSE(m_form.OnDelete());
    EXPECT_TRUE(m_messages.Texts().empty());
}

TEST_F(FieldBookDialogTest, AnOpenWindowRefusesDelete) {
    // This opens the field book window through the base fixture; the next line opens the dialog.
    Open();
    m_form.Open();
    m_form.SetNameText("FB1");
    EXPECT_FALSE(m_form.OnDelete());
    EXPECT_EQ(m_messages.Texts().back(),
              "Please Close The Field Book Window Before You Try To Delete It !");
    EXPECT_EQ(m_messages.m_calls.back().caption, "Info");
    EXPECT_EQ(m_store->FindFieldBook("FB1"), m_book);
}

TEST_F(FieldBookDialogTest, ChangeFieldBookNumberWalksOnEnterAndNeedsEveryField) {
    ChangeFieldBookNoForm form;
    form.Open();
    using Field = ChangeFieldBookNoForm::Field;
    EXPECT_EQ(form.m_focus, Field::FromRow);
    // Enter on an empty field stays where it is; once the field has text, Enter moves to the next
    // one.
    EXPECT_EQ(form.NextOnEnter(Field::FromRow), Field::FromRow);
    form.m_fromText = "2";
    EXPECT_EQ(form.NextOnEnter(Field::FromRow), Field::ToRow);
    EXPECT_EQ(form.NextOnEnter(Field::ToRow), Field::ToRow);
    EXPECT_EQ(form.OnOk(), ChangeFieldBookNoForm::kOkStays);
    form.m_toText = "4x";
    form.m_fieldBookText = " ";
    // A blank book name counts as missing. "4x" is already in place here, yet a single message is
    // expected further down, so missing fields are checked before the digits and are refused
    // silently.
    EXPECT_EQ(form.OnOk(), ChangeFieldBookNoForm::kOkStays);
    form.m_fieldBookText = " FB9 ";
    EXPECT_EQ(form.NextOnEnter(Field::FieldBook), Field::OkButton);
    // Rows are digits only: "4x" is no row 4, and no book is made for it.
    EXPECT_EQ(form.OnOk(), ChangeFieldBookNoForm::kOkStays);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Invalid Number !"});
    EXPECT_EQ(form.m_focus, Field::ToRow);
    // The rows are checked before the book is looked up or created, so a bad row leaves no stray
    // FB9 in the store.
    EXPECT_EQ(m_store->FindFieldBook("FB9"), nullptr);
    m_messages.m_calls.clear();
    // Blanks around a row number are accepted: " 4 " gives row 4.
    form.m_toText = " 4 ";
    EXPECT_EQ(form.OnOk(), ChangeFieldBookNoForm::kOkEnds);
    EXPECT_EQ(form.m_fromRow, 2);
    EXPECT_EQ(form.m_toRow, 4);
    // An unknown name is created without asking.
    ASSERT_NE(form.m_chosen, nullptr);
    EXPECT_EQ(form.m_chosen, m_store->FindFieldBook("FB9"));
    EXPECT_TRUE(m_messages.Texts().empty());
}

// A name with a "/" would come back from the line files as another book
// and a page: both dialogs refuse it, told, and make no book.
TEST_F(FieldBookDialogTest, BothDialogsRefuseANameWithASlash) {
    const std::vector<std::string> told{
        "The field book \"FB/1\" holds a \"/\" : the line files write the page after a \"/\", and "
        "would read it back as another book and page !"};
    m_form.Open();
    m_form.SetNameText("FB/1");
    // A yes is scripted so that the offer to create a book, if it were made, would go through and
    // fail the test. The name must be refused before that question.
    m_messages.m_answers = {kYes};
    EXPECT_EQ(m_form.OnOpen(), FieldBookNoForm::kOpenStays);
    EXPECT_EQ(m_messages.Texts(), told);
    EXPECT_EQ(m_messages.m_calls.back().caption, "Warning");
    EXPECT_EQ(m_store->FindFieldBook("FB/1"), nullptr);

    m_messages.m_calls.clear();
    ChangeFieldBookNoForm form;
    form.Open();
    // Both rows are valid, so the name alone can cause the refusal, and the focus must land on its
    // field.
    form.m_fromText = "1";
    form.m_toText = "2";
    form.m_fieldBookText = "FB/1";
    EXPECT_EQ(form.OnOk(), ChangeFieldBookNoForm::kOkStays);
    EXPECT_EQ(m_messages.Texts(), told);
    EXPECT_EQ(form.m_focus, ChangeFieldBookNoForm::Field::FieldBook);
    EXPECT_EQ(m_store->FindFieldBook("FB/1"), nullptr);
}

}  // namespace
