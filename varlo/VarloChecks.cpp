/*
 * Builds the rows of text that are shown before the submission files are written, reading the job
 * particulars through VarloJobInfo and the books and plans through theMapObj. ListVarloChecks
 * hands one vector through the three list functions, and each appends to it, so the order of the
 * calls is the order on screen. Trouble is told only as rows that begin with "**Warning"; no
 * function returns a status. The field book pass also writes job values into the books it lists.
 */
#include "varlo/VarloChecks.h"

#include "drawing/GraphicContainer.h"
#include "model/CalVol.h"
#include "model/JobInfo.h"
#include "model/LineFieldBook.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "platform/Format.h"
#include "varlo/SubmissionFiles.h"

void ListJobChecks(std::vector<std::string>& rows) {
    const JobInfo& job = VarloJobInfo();
    const std::string& reference = job.GetSurveyFileRef();
    if (!reference.empty()) {
        // The width of 18 only pads: a longer reference is shown whole, not cut.
        rows.push_back(Format("Survey File Number : %-18s", reference.c_str()));
    } else {
        rows.push_back("Survey File Number :");
        rows.push_back("**Warning : Check Job Info for Survey File Number !**");
    }
    rows.push_back(" ");
    const SurveyDate& done = job.GetCompletionDate();
    const SurveyDate& approved = job.GetApprovedDate();
    rows.push_back(Format("Completed Date    : %02d/%02d/%04d", done.m_day, done.m_month, done.m_year));
    rows.push_back(Format("CV. Approved Date : %02d/%02d/%04d", approved.m_day, approved.m_month,
                          approved.m_year));
    rows.push_back(" ");
    rows.push_back("Cal Vol       Start Page       End Page");
    rows.push_back("---------------------------------------");
    bool any = false;
    for (int slot = 0; slot < JobInfo::kCalVolCount; ++slot) {
        const CalVol& volume = job.GetCalVol(slot);
        // A volume number of 0 marks an unused slot. The loop goes on past it, so a volume in a
        // later slot is still listed when an earlier one is empty.
        if (volume.GetVolume() == 0) continue;
        any = true;
        rows.push_back(Format(" %-4d            %-3d             %-3d", volume.GetVolume(),
                              volume.GetStartPage(), volume.GetEndPage()));
    }
    if (!any) {
        rows.push_back("   0               0               0 ");
        rows.push_back("**Warning : Cal Vol Not Defined !**");
    }
}

void ListFieldBooks(std::vector<std::string>& rows) {
    rows.push_back(" ");
    rows.push_back("Field Book No          Survey File Number         Field Assistant");
    rows.push_back("-----------------------------------------------------------------");
    const MapObj* store = theMapObj();
    // Tested after the heading is added, so without a store the list is the bare heading with no
    // warning.
    if (!store) return;
    const JobInfo& job = VarloJobInfo();
    for (const auto& [name, book] : store->GetFieldBooks()) {
        if (!book || book->GetKind() != kFieldBook || book->GetName().empty()) continue;
        // Both gaps are filled before the row is composed, because the row and the comparison
        // below read the values back from the book. The store pointer is const, but the books
        // reached through it are not.
        if (book->GetSurveyFileNumber().empty()) book->SetSurveyFileNumber(job.GetSurveyFileRef());
        if (book->GetFieldAssistant().empty()) book->SetFieldAssistant(job.GetSurveyedBy());
        rows.push_back(Format("  %8s             %-18s         %s", book->GetName().c_str(),
                              book->GetSurveyFileNumber().c_str(),
                              book->GetFieldAssistant().c_str()));
        // A number corrected in Job Information stays in the books that
        // carry their own.
        if (book->GetSurveyFileNumber() != job.GetSurveyFileRef())
            rows.push_back(Format("**Warning : Field Book %s Survey File Number differs from Job "
                                  "Info (%s) !**",
                                  book->GetName().c_str(), job.GetSurveyFileRef().c_str()));
    }
}

void ListCpNumbers(std::vector<std::string>& rows) {
    const JobInfo& job = VarloJobInfo();
    rows.push_back(" ");
    rows.push_back("UPI = State Code  District Code  Town Code  Section Code");
    rows.push_back("--------------------------------------------------------");
    // Codes below 10 get a leading zero, so state 3 shows as "03"; the section is right-aligned in
    // three places.
    rows.push_back(Format("          %02d          %02d             %02d         %3s",
                          job.GetStateCode(), job.GetDistrictCode(), job.GetMukimCode(),
                          job.GetSection().c_str()));
    rows.push_back(" ");
    bool any = false;
    if (const MapObj* store = theMapObj()) {
        for (const auto& [name, container] : store->GetGraphicContainers()) {
            // The plans whose numbers the lots, and so the files, carry.
            if (!container || !container->GivesLotsItsNumber()) continue;
            // Both strings are made afresh for each plan, so nothing of the previous plan's lots
            // or number can carry over into this row.
            std::string lots;
            container->GetLotList(lots);
            std::string number;
            container->GetPlanNumber(number);
            rows.push_back(Format("CP Number %s includes Lots %s", number.c_str(), lots.c_str()));
            any = true;
        }
    }
    // A missing store ends here too, since the flag then stays false.
    if (!any) rows.push_back("**Warning : No CP Number specified ! Please check the plan layer !**");
}

std::vector<std::string> ListVarloChecks() {
    std::vector<std::string> rows;
    ListJobChecks(rows);
    ListFieldBooks(rows);
    ListCpNumbers(rows);
    return rows;
}
