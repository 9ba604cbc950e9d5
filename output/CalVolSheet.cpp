// "Input Cal Vol For Main Sheet" without the widgets.

#include "output/CalVolSheet.h"

#include <cstdint>

#include "model/CalVol.h"
#include "model/JobInfo.h"
#include "model/TokenReader.h"
#include "platform/Codes.h"
#include "platform/Format.h"
#include "platform/Services.h"

namespace {

// The current slot of the particulars, or null when it names none.
const CalVol* CurrentSlot(const JobInfo& job) {
    // The slot number comes from the job and indexes the table, so both ends are checked before
    // GetCalVol sees it; callers take null as volume 0 and pages 0.
    const int32_t slot = job.GetCurrentVolumeSlot();
    if (slot < 0 || slot >= JobInfo::kCalVolCount) return nullptr;
    return &job.GetCalVol(slot);
}

void Warn(const char* text, const char* caption, MsgIcon icon) {
    Messages().MessageBox(text, caption, MsgButtons::Ok, icon);
}

}  // namespace

// Without a current slot both presets become 0, which Open turns into 1, so this has to run before
// Open.
void CalVolSheetForm::PresetFrom(const JobInfo& job) {
    const CalVol* slot = CurrentSlot(job);
    m_volume = slot ? slot->GetVolume() : 0;
    m_startPage = slot ? slot->GetStartPage() : 0;
}

void CalVolSheetForm::Open(const JobInfo& job) {
    // The default is written to the member, not only to the text, because the tests below compare
    // m_volume again.
    if (m_volume == 0) m_volume = 1;
    if (m_startPage == 0) m_startPage = 1;
    m_volumeText = Format("%d", m_volume);
    m_startText = Format("%d", m_startPage);
    Select(Field::Volume);

    const CalVol* slot = CurrentSlot(job);
    const int16_t slotStart = slot ? slot->GetStartPage() : 0;
    const int16_t slotEnd = slot ? slot->GetEndPage() : 0;
    m_endText = Format("%d", slotEnd);
    m_line1000.clear();
    m_line1001.clear();

    // A volume of 1 may be the default just set above; only with both slot pages at 0 is the user
    // asked for a number.
    if (m_volume == 1 && slotStart == 0 && slotEnd == 0) {
        m_line1000 = "Please Enter the Col Vol Number !";
    } else if (job.GetCurrentPage() == slotEnd) {
        // The volume is used up, so its own start page is offered again: if the volume is also
        // unchanged, Ok sees the same volume and goes on one page further instead of making a new
        // entry.
        m_startText = Format("%d", slotStart);
        m_line1000 = "Report Needs More Pages To Print ! ";
        m_line1001 = "Extend The End Page Or Enter A New Col Vol !";
    } else {
        m_line1000 = job.GetCurrentPage() == slotStart ? "Start With This Col Vol ?"
                                                        : "Start With New Col Vol ?";
    }
    // The end page offered is one OK takes: an end page on or before the
    // start page, or one that does not extend the volume the report goes
    // on in, would be refused, so 0 (the system's own count) is offered.
    if (slotEnd != 0) {
        // Read back from the text, since the branch above may have replaced it while m_startPage
        // kept the preset.
        const int start = ParseInt(m_startText);
        const bool sameVolume = slot && slot->GetVolume() == m_volume && slot->GetStartPage() == start;
        // With a slot of pages 10 to 20, a start of 25 gives "0" because 20 is not after 25; a
        // start of 10 in the same volume gives "0" because 20 adds no page.
        if (slotEnd <= start || sameVolume) m_endText = "0";
    }
}

CalVolSheetForm::OkResult CalVolSheetForm::Ok(JobInfo& job) {
    // An empty volume or start page keeps the dialog open without a message, while an empty end
    // page counts as 0.
    if (m_volumeText.empty()) return kOkStays;
    // Each box is digits only, as a grid's page cell: "12abc" is no 12.
    int volume = 0;
    if (!ReadTypedWholeNumber(m_volumeText, INT16_MAX, volume)) {
        Messages().Beep();
        Warn("Invalid CV", "Warning", MsgIcon::Warning);
        Select(Field::Volume);
        return kOkStays;
    }
    if (m_startText.empty()) return kOkStays;
    int start = 0;
    if (!ReadTypedWholeNumber(m_startText, kMaxStartPage, start) || start < 1) {
        Messages().Beep();
        Warn("Invalid Page", "Warning", MsgIcon::Warning);
        Select(Field::StartPage);
        return kOkStays;
    }
    int end = 0;
    if (!m_endText.empty() && !ReadTypedWholeNumber(m_endText, kEndPageLimit, end)) {
        Messages().Beep();
        Warn("Invalid Page", "Warning", MsgIcon::Warning);
        Select(Field::EndPage);
        return kOkStays;
    }
    // An end of 0 skips this test because it asks for the system's count; start 10 with end 10 is
    // refused.
    if (end != 0 && end <= start) {
        Select(Field::EndPage);
        Warn("End Page Is Less Then/Equal To Start Page !\nEnter 0 For System Generation ",
             "Error", MsgIcon::Error);
        m_endText = "0";
        return kOkStays;
    }
    // The limit itself is refused, so 199 is the highest end page; a start of 199 or 200 therefore
    // goes only with an end of 0.
    if (end >= kEndPageLimit) {
        Messages().Beep();
        Warn("Invalid Page", "Warning", MsgIcon::Warning);
        return kOkStays;
    }

    // Bounds checked above: volume fits, as its text was read as 16 bits.
    const auto volume16 = static_cast<int16_t>(volume);
    const auto start16 = static_cast<int16_t>(start);
    const CalVol* slot = CurrentSlot(job);
    // Volume and start page must both match: the same volume with another start page is handled
    // below as a new one.
    if (slot && slot->GetVolume() == volume16 && slot->GetStartPage() == start16) {
        // The report goes on in the same volume.
        if (end != 0 && end <= slot->GetEndPage()) {
            // For a slot ending at page 20, an end of 20 or less is refused here; 21 or 0 goes
            // through.
            Select(Field::EndPage);
            Warn("Please Add More Pages Or Enter 0 For System Generation ", "Error",
                 MsgIcon::Error);
            m_endText = "0";
            return kOkStays;
        }
        job.SetCurrentVolume(volume16);
        // The report continues after its current page, not at the typed start: from page 20 it
        // goes to 21.
        job.SetCurrentPage(static_cast<int16_t>(job.GetCurrentPage() + 1));
        return kOkEnds;
    }

    // Set before the question, so answering No still continues at the typed volume and page, only
    // without an entry in the table.
    job.SetCurrentVolume(volume16);
    job.SetCurrentPage(start16);
    if (Messages().AskYesNo("Create A New Col Vol ?", "Ask") != kYes) return kOkEnds;
    int freeSlot = -1;
    for (int i = 0; i < JobInfo::kCalVolCount; ++i) {
        // Volume 0 marks an unused entry, and the first one found is taken.
        if (job.GetCalVol(i).GetVolume() == 0) {
            freeSlot = i;
            break;
        }
    }
    if (freeSlot >= 0) {
        job.SetCurrentVolumeSlot(freeSlot);
        CalVol& entry = job.GetCalVol(freeSlot);
        entry.SetName("JK");
        entry.SetVolume(volume16);
        entry.SetStartPage(start16);
        // An end of 0 is not stored; the entry keeps the end page it had.
        if (end != 0) entry.SetEndPage(static_cast<int16_t>(end));
    }
    // Shown when no entry was free, and also when the last one has just been filled; in the first
    // case the volume and page set above still stand.
    if (freeSlot < 0 || freeSlot == JobInfo::kCalVolCount - 1)
        Warn("System Only Can Keep Maximun 5 Col Vol !", "Warning", MsgIcon::Warning);
    return kOkEnds;
}

// Enter on the start page goes straight to OK and passes over the end page, which has to be
// reached another way.
CalVolSheetForm::Field CalVolSheetForm::NextOnEnter(Field from) {
    switch (from) {
        case Field::Volume: return Field::StartPage;
        default: return Field::OkButton;
    }
}
