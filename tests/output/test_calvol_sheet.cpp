// "Input Cal Vol For Main Sheet": what it shows on opening and what OK does
// to the job's computation volumes.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/JobInfo.h"
#include "output/CalVolSheet.h"
#include "platform/Fakes.h"

namespace {

using Field = CalVolSheetForm::Field;

// Slot i holds volume v with pages start-end.
void Store(JobInfo& job, int slot, int16_t volume, int16_t start, int16_t end) {
    // Edits the slot in place through the reference. The fixed name matters later: the case that
    // stores a new volume in slot 1 expects to find JK there as well.
    CalVol& entry = job.GetCalVol(slot);
    entry.SetName("JK");
    entry.SetVolume(volume);
    entry.SetEndPage(end);
    entry.SetStartPage(start);
}

// With nothing stored, PresetFrom and Open together must still leave usable text: volume 1, start
// 1 and end 0, with the focus on the volume and its text selected.
TEST(CalVolSheetOpen, AJobWithoutVolumesAsksForTheNumber) {
    JobInfo job;
    CalVolSheetForm form;
    form.PresetFrom(job);
    form.Open(job);
    EXPECT_EQ(form.m_volumeText, "1");
    EXPECT_EQ(form.m_startText, "1");
    EXPECT_EQ(form.m_endText, "0");
    EXPECT_EQ(form.m_line1000, "Please Enter the Col Vol Number !");
    EXPECT_EQ(form.m_line1001, "");
    EXPECT_EQ(form.m_focus, Field::Volume);
    EXPECT_TRUE(form.m_selected);
}

TEST(CalVolSheetOpen, MessagesByTheCurrentPage) {
    struct Case {
        int16_t currentPage;
        const char* start;
        const char* line1000;
        const char* line1001;
        const char* end;
    };
    // The stored volume runs from page 5 to 40, and only the current page varies. Page 40 equals
    // the end page, so the report has run out of room; page 5 equals the start page, so the volume
    // is still at its beginning; page 12 lies between the two.
    const Case cases[] = {
        // The volume's own end page would be refused: 0 is offered.
        {40, "5", "Report Needs More Pages To Print ! ",
         "Extend The End Page Or Enter A New Col Vol !", "0"},
        {5, "7", "Start With This Col Vol ?", "", "40"},
        {12, "7", "Start With New Col Vol ?", "", "40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currentPage);
        JobInfo job;
        Store(job, 0, 12, 5, 40);
        job.SetCurrentPage(c.currentPage);
        CalVolSheetForm form;
        form.m_volume = 12;
        // Differs from the stored start page 5 on purpose, so the start text shows its source: 7
        // is the form's own value, and 5, expected only at page 40, is the volume's.
        form.m_startPage = 7;
        form.Open(job);
        EXPECT_EQ(form.m_volumeText, "12");
        EXPECT_EQ(form.m_startText, c.start);
        EXPECT_EQ(form.m_endText, c.end);
        EXPECT_EQ(form.m_line1000, c.line1000);
        EXPECT_EQ(form.m_line1001, c.line1001);
    }
}

// OK takes the values the dialog offers: a volume whose report filled its
// one page, one whose end page is reached, one the report goes on in.
TEST(CalVolSheetOpen, OkTakesWhatTheDialogOffers) {
    struct Case {
        // In the first two cases the current page equals the end page. Offering that end page back
        // would be refused: 1 is not above start 1, and 40 is not past the volume's 40. The last
        // case has a stored end page of 0.
        int16_t volume, start, end, currentPage;
    } cases[] = {{118, 1, 1, 1}, {12, 5, 40, 40}, {12, 5, 40, 12}, {12, 5, 0, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currentPage);
        FakeMessageService messages;
        // Queued in case OK asks whether to create a volume; No lets it finish without storing
        // one.
        messages.m_answers.push_back(kNo);
        JobInfo job;
        Store(job, 0, c.volume, c.start, c.end);
        job.SetCurrentVolumeSlot(0);
        job.SetCurrentPage(c.currentPage);
        CalVolSheetForm form;
        form.PresetFrom(job);
        // No field is edited between Open and Ok, so OK judges exactly the text the dialog
        // offered.
        form.Open(job);
        EXPECT_EQ(form.Ok(job), CalVolSheetForm::kOkEnds) << form.m_endText;
        for (const auto& call : messages.m_calls) EXPECT_NE(call.caption, "Error") << call.text;
    }
}

// Enter skips the end page: the start page leads straight to the OK button, which then keeps the
// focus.
TEST(CalVolSheetEnter, MovesTheFocusOn) {
    EXPECT_EQ(CalVolSheetForm::NextOnEnter(Field::Volume), Field::StartPage);
    EXPECT_EQ(CalVolSheetForm::NextOnEnter(Field::StartPage), Field::OkButton);
    EXPECT_EQ(CalVolSheetForm::NextOnEnter(Field::EndPage), Field::OkButton);
    EXPECT_EQ(CalVolSheetForm::NextOnEnter(Field::OkButton), Field::OkButton);
}

// One press of OK: the three texts typed, the replies queued, and everything expected afterwards.
// Cases applies each row to a job with volume 12, pages 5 to 40, in slot 0 and current page 9.
struct OkCase {
    const char* name;
    // Runs after the common job is built, to fill further slots; null when a row needs none.
    std::function<void(JobInfo&)> setup;
    const char* volume;
    const char* start;
    const char* end;
    std::vector<int> answers;  // of the question
    CalVolSheetForm::OkResult result;
    std::vector<std::string> messages;  // boxes and questions, in order
    int beeps;
    // The end text after OK, which can differ from what was typed: 5 typed against start 5 comes
    // back as 0.
    const char* endAfter;
    std::function<void(const JobInfo&)> check;
};

// Rebuilds the starting job of Cases and compares each slot with it, so the volume, pages and
// current page here must stay in step with that test. Volume names are not compared.
void NoChange(const JobInfo& job) {
    JobInfo fresh;
    Store(fresh, 0, 12, 5, 40);
    fresh.SetCurrentPage(9);
    for (int i = 0; i < JobInfo::kCalVolCount; ++i) {
        EXPECT_EQ(job.GetCalVol(i).GetVolume(), fresh.GetCalVol(i).GetVolume()) << i;
        EXPECT_EQ(job.GetCalVol(i).GetStartPage(), fresh.GetCalVol(i).GetStartPage()) << i;
        EXPECT_EQ(job.GetCalVol(i).GetEndPage(), fresh.GetCalVol(i).GetEndPage()) << i;
    }
    EXPECT_EQ(job.GetCurrentPage(), 9);
    EXPECT_EQ(job.GetCurrentVolumeSlot(), 0);
}

// Compared character for character, including the line break and the trailing space.
const char* const kEndNotAbove =
    "End Page Is Less Then/Equal To Start Page !\nEnter 0 For System Generation ";
// Expected both when the last free slot has just been filled and when no slot was free, so the
// message alone does not tell whether the volume was stored.
const char* const kFiveOnly = "System Only Can Keep Maximun 5 Col Vol !";

const std::vector<OkCase>& OkCases() {
    // Static because the function returns a reference, which has to outlive the call. The rows pin
    // the page limits: start 0 and 201 are refused while 200 passes, yet 200 as an end page is
    // refused.
    static const std::vector<OkCase> cases = {
        {"empty volume does nothing", nullptr, "", "5", "", {}, CalVolSheetForm::kOkStays, {}, 0,
         "", NoChange},
        {"negative volume", nullptr, "-3", "5", "", {}, CalVolSheetForm::kOkStays,
         {"Invalid CV"}, 1, "", NoChange},
        {"empty start does nothing", nullptr, "12", "", "", {}, CalVolSheetForm::kOkStays, {}, 0,
         "", NoChange},
        {"start 0", nullptr, "12", "0", "", {}, CalVolSheetForm::kOkStays, {"Invalid Page"}, 1,
         "", NoChange},
        {"start 201", nullptr, "12", "201", "", {}, CalVolSheetForm::kOkStays, {"Invalid Page"},
         1, "", NoChange},
        {"end equal to start", nullptr, "12", "5", "5", {}, CalVolSheetForm::kOkStays,
         {kEndNotAbove}, 0, "0", NoChange},
        {"end 200", nullptr, "12", "6", "200", {}, CalVolSheetForm::kOkStays, {"Invalid Page"},
         1, "200", NoChange},
        {"same volume, empty end: next page", nullptr, "12", "5", "", {},
         CalVolSheetForm::kOkEnds, {}, 0, "",
         [](const JobInfo& job) {
             // The report carries on from current page 9 to 10; the typed start 5 does not move it
             // back.
             EXPECT_EQ(job.GetCurrentPage(), 10);
             EXPECT_EQ(job.GetCurrentVolume(), 12);
             EXPECT_EQ(job.GetCalVol(0).GetEndPage(), 40);
             EXPECT_EQ(job.GetCalVol(1).GetVolume(), 0);
         }},
        {"same volume, end not past the volume's", nullptr, "12", "5", "40", {},
         CalVolSheetForm::kOkStays, {"Please Add More Pages Or Enter 0 For System Generation "},
         0, "0", NoChange},
        {"same volume, end past the volume's", nullptr, "12", "5", "60", {},
         CalVolSheetForm::kOkEnds, {}, 0, "60",
         [](const JobInfo& job) {
             EXPECT_EQ(job.GetCurrentPage(), 10);
             EXPECT_EQ(job.GetCalVol(0).GetEndPage(), 40) << "serves only the check";
         }},
        {"start 200 is taken, No keeps the volumes", nullptr, "13", "200", "", {kNo},
         CalVolSheetForm::kOkEnds, {"Create A New Col Vol ?"}, 0, "",
         [](const JobInfo& job) {
             // Answering No still switches the current volume number and page to what was typed.
             // Only the slots and the current slot index stay as they were.
             EXPECT_EQ(job.GetCurrentVolume(), 13);
             EXPECT_EQ(job.GetCurrentPage(), 200);
             EXPECT_EQ(job.GetCurrentVolumeSlot(), 0);
             EXPECT_EQ(job.GetCalVol(1).GetVolume(), 0);
         }},
        {"Yes stores a new volume in the first free slot", nullptr, "14", "3", "90", {kYes},
         CalVolSheetForm::kOkEnds, {"Create A New Col Vol ?"}, 0, "90",
         [](const JobInfo& job) {
             EXPECT_EQ(job.GetCurrentVolumeSlot(), 1);
             EXPECT_EQ(job.GetCalVol(1).GetName(), "JK");
             EXPECT_EQ(job.GetCalVol(1).GetVolume(), 14);
             EXPECT_EQ(job.GetCalVol(1).GetStartPage(), 3);
             EXPECT_EQ(job.GetCalVol(1).GetEndPage(), 90);
             // A new volume begins on its typed start page itself, without the step to the next
             // page that continuing a volume takes.
             EXPECT_EQ(job.GetCurrentPage(), 3);
         }},
        {"fifth volume is stored and warned of",
         [](JobInfo& job) {
             // Fills slots 1 to 3 with volumes 21 to 23. With slot 0 already in use, only slot 4
             // is left for volume 30.
             for (int i = 1; i < 4; ++i) Store(job, i, static_cast<int16_t>(20 + i), 1, 50);
         },
         "30", "1", "", {kYes}, CalVolSheetForm::kOkEnds, {"Create A New Col Vol ?", kFiveOnly},
         0, "",
         [](const JobInfo& job) {
             EXPECT_EQ(job.GetCurrentVolumeSlot(), 4);
             EXPECT_EQ(job.GetCalVol(4).GetVolume(), 30);
         }},
        {"no free slot stores nothing",
         [](JobInfo& job) {
             // Fills slots 1 to 4 with volumes 21 to 24, so all five are taken before OK is
             // pressed.
             for (int i = 1; i < 5; ++i) Store(job, i, static_cast<int16_t>(20 + i), 1, 50);
         },
         "30", "1", "", {kYes}, CalVolSheetForm::kOkEnds, {"Create A New Col Vol ?", kFiveOnly},
         0, "",
         [](const JobInfo& job) {
             EXPECT_EQ(job.GetCurrentVolumeSlot(), 0);
             for (int i = 0; i < 5; ++i) EXPECT_NE(job.GetCalVol(i).GetVolume(), 30);
             // The typed number becomes current although no slot holds it, while the slot index
             // stays at 0.
             EXPECT_EQ(job.GetCurrentVolume(), 30);
         }},
    };
    return cases;
}

TEST(CalVolSheetOk, Cases) {
    for (const OkCase& c : OkCases()) {
        SCOPED_TRACE(c.name);
        FakeMessageService messages;
        for (int answer : c.answers) messages.m_answers.push_back(answer);
        JobInfo job;
        Store(job, 0, 12, 5, 40);
        job.SetCurrentPage(9);
        // Calling an empty std::function throws, so rows with a null setup have to be skipped.
        if (c.setup) c.setup(job);
        CalVolSheetForm form;
        // The texts are set directly, without PresetFrom or Open, so each row tests OK on typed
        // input alone.
        form.m_volumeText = c.volume;
        form.m_startText = c.start;
        form.m_endText = c.end;
        EXPECT_EQ(form.Ok(job), c.result);
        EXPECT_EQ(messages.Texts(), c.messages);
        EXPECT_EQ(messages.BeepCount(), c.beeps);
        EXPECT_EQ(form.m_endText, c.endAfter);
        c.check(job);
    }
}

TEST(CalVolSheetOk, RefusalsSelectTheFieldAtFault) {
    struct Case {
        const char* volume;
        const char* start;
        const char* end;
        Field field;
        // Tells the two sorts of refusal apart: a value outside its range gives Warning, an end
        // page not above the start gives Error.
        const char* caption;
    };
    const Case cases[] = {
        {"-1", "5", "", Field::Volume, "Warning"},
        {"12", "0", "", Field::StartPage, "Warning"},
        {"12", "5", "4", Field::EndPage, "Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume + std::string("/") + c.start + "/" + c.end);
        FakeMessageService messages;
        JobInfo job;
        CalVolSheetForm form;
        form.m_volumeText = c.volume;
        form.m_startText = c.start;
        form.m_endText = c.end;
        // Starts the focus on a field that no row expects, so a match proves that Ok moved it.
        form.m_focus = Field::OkButton;
        form.Ok(job);
        EXPECT_EQ(form.m_focus, c.field);
        EXPECT_TRUE(form.m_selected);
        ASSERT_EQ(messages.m_calls.back().kind, RecordedMessage::Kind::Box);
        EXPECT_EQ(messages.m_calls.back().caption, c.caption);
    }
}

}  // namespace
