// The direct-line definition form in both kinds: the search between two end
// stations, saving with the Book box and the direct-line counter, the offset
// line's closing line, Delete All's two questions and the network reset.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compute/DirectLine.h"
#include "compute/DirectLineDef.h"
#include "compute/LineNetwork.h"
#include "compute/RouteComputation.h"
#include "route_job_builder.h"

namespace {

using DirectControl = ConnectivityDefForm::Control;

class DirectLineDefTest : public RouteJob {
protected:
    DirectLineDefTest() {
        SetFrameService(&m_frame);
        // 1-2-3 is a chain; 3-4 a lone measured line; 9 is joined to nothing.
        Fixed("1", 1000.0, 1000.0);
        // With station 1 fixed at 1000, 1000, these lines put 2 30 east of it and 3 40 north of 2.
        // The straight distance from 1 to 3 is therefore 50, which the offset test relies on.
        Line("1", "2", 90.0, 30.0);
        Line("2", "3", 0.0, 40.0);
        Line("3", "4", 90.0, 10.0);
        Fresh("9");
    }
    // The frame service is held by pointer, and m_frame is destroyed right after this body, so the
    // pointer is cleared first.
    ~DirectLineDefTest() override { SetFrameService(nullptr); }

    // Files a direct line without going through a form. The book and route are set before
    // AddToJob, so the line already has its end stations when the job takes it. The returned
    // pointer is not deleted here, since the job goes on using the line.
    DirectLine* StoredLine(const std::string& id, const std::string& route,
                           const std::string& book = "") {
        auto* line = new DirectLine(id);
        line->SetReferenceName(book);
        line->SetRoute(route);
        line->AddToJob();
        return line;
    }
    JobInfo& Info() { return *m_workspace.GetJobInfo(); }

    FakeFrameService m_frame;
};

TEST_F(DirectLineDefTest, OpeningTitlesAndFocusesByKind) {
    StoredLine("1", "1,2,3");
    StoredLine("1A", "2,3,4");
    Info().SetDefinitionCounter(kKindDirectLine, 1);
    DirectLineDefForm direct(kKindDirectLine);
    direct.OpenDefinition();
    EXPECT_EQ(direct.m_title, "Define Direct Line ");
    EXPECT_EQ(direct.m_idText, "2");
    EXPECT_EQ(direct.m_focus, DirectControl::From);
    EXPECT_EQ(direct.m_entries.size(), 2u);

    DirectLineDefForm offset(kKindBaseRoute);
    offset.OpenDefinition();
    EXPECT_EQ(offset.m_title, "Define Offset Line ");
    EXPECT_EQ(offset.m_idText, "");
    EXPECT_EQ(offset.m_focus, DirectControl::RouteId);
    EXPECT_TRUE(offset.m_entries.empty());
}

// Walks the boxes in typing order, with Enter moving From, To, Book and then running the search.
// Saving with Next files the line and readies the form for another: the id moves from 1 to 2, and
// the route and From box are emptied.
TEST_F(DirectLineDefTest, SearchFindsAChainAndSavingStoresTheBookAndRaisesTheCounter) {
    DirectLineDefForm form;
    form.OpenDefinition();
    form.m_fromText = "1";
    form.OnEnter(DirectControl::From);
    EXPECT_EQ(form.m_focus, DirectControl::To);
    form.m_toText = "3";
    form.OnEnter(DirectControl::To);
    EXPECT_EQ(form.m_focus, DirectControl::Book);
    EXPECT_TRUE(form.m_focusSelected);
    form.m_bookText = "cert 12";
    form.OnEnter(DirectControl::Book);
    form.OnEnter(DirectControl::Search);
    EXPECT_EQ(form.m_routeText, "1,2,3");
    EXPECT_EQ(form.m_focus, DirectControl::Next);
    form.OnNext();
    DirectLine* saved = m_store->FindDirectLine("1");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetReferenceName(), "CERT 12");
    EXPECT_EQ(form.m_bookText, "CERT 12");
    EXPECT_EQ(saved->GetFromName(), "1");
    EXPECT_EQ(saved->GetToName(), "3");
    EXPECT_EQ(Info().GetDefinitionCounter(kKindDirectLine), 1);
    EXPECT_EQ(form.m_idText, "2");
    EXPECT_EQ(form.m_routeText, "");
    EXPECT_EQ(form.m_fromText, "");
    EXPECT_EQ(form.m_focus, DirectControl::From);
    // The list pads the id to six characters before the colon.
    EXPECT_EQ(form.m_entries, std::vector<std::string>{"1     : 1,2,3"});
}

TEST_F(DirectLineDefTest, SearchInReverseShowsTheStoredLineWithTheBoxesSwapped) {
    StoredLine("5", "1,2,3", "BOOK");
    DirectLineDefForm form;
    form.OpenDefinition();
    form.m_fromText = "3";
    form.m_toText = "1";
    form.OnSearch();
    EXPECT_EQ(form.m_fromText, "1");
    EXPECT_EQ(form.m_toText, "3");
    EXPECT_EQ(form.m_idText, "5");
    EXPECT_EQ(form.m_bookText, "BOOK");
    EXPECT_EQ(form.m_routeText, "1,2,3");
}

TEST_F(DirectLineDefTest, FailedSearchesTellWhy) {
    struct Case {
        const char* from;
        const char* to;
        const char* text;
        const char* caption;
        int beeps;
    };
    // Stations 3 and 4 are already joined by one measured line, so there is no chain to define and
    // a silent warning is enough. Station 9 has no lines at all, so that search fails with an
    // error and one beep.
    for (const Case& c : {Case{"3", "4", "Line Found As Direct Connected Line !", "Warning", 0},
                          Case{"1", "9", "Auto Search for Direct Line failed !", "ERROR", 1}}) {
        SCOPED_TRACE(c.text);
        m_messages.m_calls.clear();
        DirectLineDefForm form;
        form.OpenDefinition();
        // The count is taken after opening, so the difference below covers the search alone.
        const int beepsBefore = m_messages.BeepCount();
        form.m_fromText = c.from;
        form.m_toText = c.to;
        form.OnSearch();
        // Asserted rather than expected, because back() on the next line needs at least one
        // recorded call.
        ASSERT_EQ(m_messages.Texts(), std::vector<std::string>{c.text});
        EXPECT_EQ(m_messages.m_calls.back().caption, c.caption);
        EXPECT_EQ(m_messages.BeepCount() - beepsBefore, c.beeps);
        EXPECT_EQ(form.m_focus, DirectControl::From);
        EXPECT_EQ(form.m_routeText, "");
    }
}

TEST_F(DirectLineDefTest, SearchNeedsAnIdAndReadsFourCharacters) {
    DirectLineDefForm form;
    form.OpenDefinition();
    form.m_idText = "";
    form.m_fromText = "1";
    form.m_toText = "3";
    form.OnSearch();
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Please Enter Route ID !"});
    EXPECT_EQ(form.m_routeText, "");
    form.m_idText = "12345";
    form.m_toText = "";
    form.OnSearch();  // an empty end ends silently
    // The messages are not cleared in between, so the one counted here is still the missing id
    // from the first search.
    EXPECT_EQ(m_messages.Texts().size(), 1u);
}

TEST_F(DirectLineDefTest, ResavingWithOtherEndsMovesTheEndsKey) {
    StoredLine("1", "1,2");
    DirectLineDefForm form;
    form.OpenDefinition();
    form.m_idText = "1";
    form.m_routeText = "1,2,3";
    form.OnDone();
    // The old 1-2 key has to go, or a lookup by those ends would return a line that now runs to 3.
    EXPECT_EQ(m_store->FindDirectLineByEnds("1", "2"), nullptr);
    EXPECT_EQ(m_store->FindDirectLineByEnds("1", "3"), m_store->FindDirectLine("1"));
    EXPECT_EQ(form.m_entries, std::vector<std::string>{"1     : 1,2,3"});
}

// Station names are case sensitive, so the entry is appended as typed, unlike the book text, which
// is stored in capitals.
TEST_F(DirectLineDefTest, EntriesKeepTheirCase) {
    Fresh("a");
    Line("3", "a", 0.0, 5.0);
    DirectLineDefForm form;
    form.OpenDefinition();
    form.m_routeText = "3";
    form.m_entryText = "a";
    form.OnEnter(DirectControl::Entry);
    EXPECT_EQ(form.m_routeText, "3,a");
}

TEST_F(DirectLineDefTest, LoadingShowsTheEndsAndTheBook) {
    StoredLine("7", "1,2,3", "REF");
    DirectLineDefForm form;
    form.OpenDefinition();
    EXPECT_EQ(form.LoadDefinition(std::string("7")), 1);
    EXPECT_EQ(form.m_routeText, "1,2,3");
    EXPECT_EQ(form.m_fromText, "1");
    EXPECT_EQ(form.m_toText, "3");
    EXPECT_EQ(form.m_bookText, "REF");
    // An unknown id also returns 1 and leaves the route empty, so the return value does not tell
    // whether a record was found.
    EXPECT_EQ(form.LoadDefinition(std::string("8")), 1);
    EXPECT_EQ(form.m_routeText, "");
}

TEST_F(DirectLineDefTest, SavingAnOffsetLineShowsItsClosingLine) {
    DirectLineDefForm form(kKindBaseRoute);
    form.OpenDefinition();
    form.m_idText = "11";
    form.m_fromText = "1";
    form.m_toText = "3";
    form.OnEnter(DirectControl::To);
    // An offset line skips the Book box, so Enter in To goes straight to Search.
    EXPECT_EQ(form.m_focus, DirectControl::Search);
    form.OnSearch();
    EXPECT_EQ(form.m_routeText, "1,2,3");
    form.OnDone();
    DirectLine* offset = m_store->FindBaseRouteLine("11");
    ASSERT_NE(offset, nullptr);
    EXPECT_EQ(m_store->FindDirectLine("11"), nullptr);
    // The closing line runs from the last station back to the first, and
    // its ends are shown in that order.
    EXPECT_EQ(form.m_offsetEnds, "3-1");
    // From 3 back to 1 is 30 west and 40 south, a bearing of 180 plus 36.87 degrees, or 216
    // degrees 52 minutes, written as 216.52. The comparison stops at the minutes.
    EXPECT_EQ(form.m_offsetBearing.substr(0, 6), "216.52");
    EXPECT_EQ(form.m_offsetDistance, "50.000");
    EXPECT_EQ(form.m_idText, "");
    EXPECT_EQ(form.m_focus, DirectControl::RouteId);
    EXPECT_EQ(Info().GetDefinitionCounter(kKindDirectLine), 0);
}

TEST_F(DirectLineDefTest, FailedOffsetSearch) {
    DirectLineDefForm form(kKindBaseRoute);
    form.OpenDefinition();
    // The search accepts an id that is not a number; the message below is about the missing chain
    // alone.
    form.m_idText = "X";
    form.m_fromText = "1";
    form.m_toText = "9";
    form.OnSearch();
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Auto Search for Offset failed !"});
    EXPECT_EQ(m_messages.m_calls.back().caption, "ERROR");
}

TEST_F(DirectLineDefTest, DeleteAllAsksAboutGeneratedAndUserLinesApart) {
    struct Case {
        std::vector<int> answers;
        bool generatedKept;
        bool userKept;
        int counter;
    };
    // The answers are used in the order asked, generated lines first. The second question comes
    // even after a No to the first, and the counter falls from 4 to 0 just when the user's own
    // lines are deleted.
    for (const Case& c : {Case{{kAnswerYes, kAnswerNo}, false, true, 4},
                          Case{{kAnswerNo, kAnswerYes}, true, false, 0}}) {
        SCOPED_TRACE(c.counter);
        // Both passes share one store, so lines kept by the first pass are removed before the
        // second files its own.
        m_store->DeleteAllOfKind(kKindDirectLine);
        m_store->DeleteAllOfKind(kKindGeneratedDirectLine);
        StoredLine("4", "1,2,3");
        StoredLine("1A", "2,3,4");
        Info().SetDefinitionCounter(kKindDirectLine, 4);
        DirectLineDefForm form;
        form.OpenDefinition();
        m_messages.m_calls.clear();
        m_messages.m_answers.assign(c.answers.begin(), c.answers.end());
        form.OnDeleteAll();
        EXPECT_EQ(m_messages.Texts(),
                  (std::vector<std::string>{
                      "Are You Sure You Want To Delete All The System Auto-Searched Direct Line ?",
                      "Are You Sure You Want To Delete All The User-Defined Direct Line ??"}));
        EXPECT_EQ(m_store->FindDirectLine("1A") != nullptr, c.generatedKept);
        EXPECT_EQ(m_store->FindDirectLine("4") != nullptr, c.userKept);
        EXPECT_EQ(Info().GetDefinitionCounter(kKindDirectLine), c.counter);
        // Each bool counts as 0 or 1, so one entry is expected in both cases.
        EXPECT_EQ(form.m_entries.size(), size_t{c.generatedKept} + size_t{c.userKept});
    }
}

TEST_F(DirectLineDefTest, OffsetDeleteAllAsksTwice) {
    DirectLineDefForm form(kKindBaseRoute);
    form.OpenDefinition();
    form.m_idText = "1";
    form.m_routeText = "1,2,3";
    form.OnDone();
    m_messages.m_answers = {kAnswerYes, kAnswerYes};
    form.OnDeleteAll();
    // Nothing was cleared after OnDone, so this also shows that saving the offset line raised no
    // message.
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"Are You Sure ?", "Are You Sure ??"}));
    EXPECT_EQ(m_store->FindBaseRouteLine("1"), nullptr);
    EXPECT_TRUE(form.m_entries.empty());
}

TEST_F(DirectLineDefTest, ClosingResetsTheLineNetworkEitherWay) {
    {
        DirectLineDefForm form;
        form.OpenDefinition();
        form.m_fromText = "1";
        form.m_toText = "3";
        form.OnSearch();
        form.OnExit();
        EXPECT_FALSE(TheLineNetwork().IsBuilt());
        // Searching again after the exit leaves the form to go out of scope without another
        // OnExit, so the check after the block depends on its destructor resetting the shared
        // network.
        form.OnSearch();
    }
    EXPECT_FALSE(TheLineNetwork().IsBuilt());
}

}  // namespace
