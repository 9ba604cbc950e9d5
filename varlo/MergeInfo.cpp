/*
 * Turns the workspace's job particulars into a plain text file, one value a line, and reads such a
 * file back. Nothing in the file names a value, so its line position alone tells what it is, and
 * the writer and the reader must keep the same order. Writing builds the whole text first and
 * hands it to a numbered report file. Reading pulls lines from the current input source and files
 * them one by one, stopping where the input ends.
 */
#include "varlo/MergeInfo.h"

#include <memory>

#include "entry/InputProcessor.h"
#include "model/CalVol.h"
#include "model/JobInfo.h"
#include "model/SurveyDate.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "output/ReportFiles.h"
#include "platform/Codes.h"
#include "platform/Format.h"
#include "varlo/ExchangeFile.h"

namespace {

// Without leading zeros, so 5 March 2001 becomes "5/3/2001", the order ParseDate takes apart
// again.
std::string DateLine(const SurveyDate& date) {
    return Format("%d/%d/%d\n", date.m_day, date.m_month, date.m_year);
}

// "day/month/year", each part a number; a missing part reads as 0.
SurveyDate ParseDate(const std::string& text) {
    const size_t first = text.find('/');
    // Without a first slash the second search is not made, because npos + 1 wraps round to 0 and
    // would search from the start again.
    const size_t second = first == std::string::npos ? first : text.find('/', first + 1);
    // Hands ParseInt the text from the given position to its end and relies on it stopping at the
    // next slash: for "5/3/2001" the month is read from "3/2001".
    const auto part = [&text](size_t from) {
        return static_cast<int16_t>(from == std::string::npos || from > text.size()
                                        ? 0
                                        : ParseInt(std::string_view(text).substr(from)));
    };
    // The position is tested before 1 is added, for the same wrap: "5" would otherwise give its
    // day again as month and year. "5/3" gives day 5, month 3, year 0.
    return SurveyDate(part(0), first == std::string::npos ? 0 : part(first + 1),
                      second == std::string::npos ? 0 : part(second + 1));
}

// The next whole line of the current source without its line end; false at
// the end of the input.
bool NextLine(std::string& line) {
    // An empty line is still a line: it comes back as an empty string with true, so the values
    // after it keep their places.
    if (theInputProcessor().ReadWholeLine(line) != kDone) return false;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return true;
}

}  // namespace

std::string FormatMergeInfo(const JobInfo& info) {
    std::string text;
    for (const std::string* value :
         {&info.GetStateName(), &info.GetDistrict(), &info.GetMukim(), &info.GetSection()})
        text += *value + "\n";
    text += Format("%d\n%d\n%d\n", info.GetStateCode(), info.GetDistrictCode(),
                   info.GetMukimCode());
    // The section goes out a second time here, after the three codes. The reader takes this eighth
    // line as a number for the section code, so it must stay even though it repeats the fourth.
    text += info.GetSection() + "\n";
    text += info.GetSurveyFileRef() + "\n" + info.GetLandOfficeFileRef() + "\n";
    text += Format("%d\n%d\n", info.GetSurveyClass(), info.GetDistanceUnit());
    for (const std::string* value : {&info.GetSurveyedBy(), &info.GetApprovedBy(),
                                     &info.GetComputedBy(), &info.GetCheckedBy()})
        text += *value + "\n";
    text += DateLine(info.GetApprovedDate()) + DateLine(info.GetComputedDate()) +
            DateLine(info.GetCheckedDate()) + DateLine(info.GetCompletionDate());
    for (int slot = 0; slot < JobInfo::kCalVolCount; ++slot) {
        const CalVol& volume = info.GetCalVol(slot);
        text += volume.GetName() + "\n";
        text += Format("%d\n%d\n", volume.GetVolume(), volume.GetStartPage());
    }
    text += Format("%d\n", info.GetLineFlag());
    return text;
}

int16_t WriteMergeInfoFile() {
    const JobInfo* info = theWorkspace().GetJobInfo();
    if (!info) return kDone;
    // The particulars are looked up before this call, so a job without them does not open a report
    // file at all.
    return WriteNumberedFile(kReportCodeMergeInfo, [info](OutputDevice& device) {
        device.WriteText(FormatMergeInfo(*info));
    });
}

int ReadMergeInfoFile() {
    Workspace& workspace = theWorkspace();
    if (!workspace.GetJobInfo()) workspace.SetJobInfo(std::make_unique<JobInfo>());
    JobInfo& info = *workspace.GetJobInfo();
    using Setter = void (*)(JobInfo&, const std::string&);
    // One setter per line, in the exact order FormatMergeInfo writes them. A value added or moved
    // there needs the same change here, or the lines after it land in the wrong fields. The
    // lambdas capture nothing, which lets them be plain function pointers.
    static const Setter kLines[] = {
        [](JobInfo& i, const std::string& v) { i.SetStateName(v); },
        [](JobInfo& i, const std::string& v) { i.SetDistrict(v); },
        [](JobInfo& i, const std::string& v) { i.SetMukim(v); },
        [](JobInfo& i, const std::string& v) { i.SetSection(v); },
        [](JobInfo& i, const std::string& v) { i.SetStateCode(int16_t(ParseInt(v))); },
        [](JobInfo& i, const std::string& v) { i.SetDistrictCode(int16_t(ParseInt(v))); },
        [](JobInfo& i, const std::string& v) { i.SetMukimCode(int16_t(ParseInt(v))); },
        [](JobInfo& i, const std::string& v) { i.SetSectionCode(int16_t(ParseInt(v))); },
        [](JobInfo& i, const std::string& v) { i.SetSurveyFileRef(v); },
        [](JobInfo& i, const std::string& v) { i.SetLandOfficeFileRef(v); },
        [](JobInfo& i, const std::string& v) { i.SetSurveyClass(int16_t(ParseInt(v))); },
        [](JobInfo& i, const std::string& v) { i.SetDistanceUnit(uint8_t(ParseInt(v))); },
        [](JobInfo& i, const std::string& v) { i.SetSurveyedBy(v); },
        [](JobInfo& i, const std::string& v) { i.SetApprovedBy(v); },
        [](JobInfo& i, const std::string& v) { i.SetComputedBy(v); },
        [](JobInfo& i, const std::string& v) { i.SetCheckedBy(v); },
        [](JobInfo& i, const std::string& v) { i.SetApprovedDate(ParseDate(v)); },
        [](JobInfo& i, const std::string& v) { i.SetComputedDate(ParseDate(v)); },
        [](JobInfo& i, const std::string& v) { i.SetCheckedDate(ParseDate(v)); },
        [](JobInfo& i, const std::string& v) { i.SetCompletionDate(ParseDate(v)); },
    };
    int read = 0;
    std::string line;
    for (const Setter set : kLines) {
        // Values are set as they are read, so a file that ends here leaves the later particulars
        // as they were before.
        if (!NextLine(line)) return read;
        set(info, line);
        ++read;
    }
    for (int slot = 0; slot < JobInfo::kCalVolCount; ++slot) {
        // A reference into the particulars, so a file that ends after the name has already changed
        // the name and leaves this slot's volume and start page alone.
        CalVol& volume = info.GetCalVol(slot);
        if (!NextLine(line)) return read;
        volume.SetName(line);
        ++read;
        if (!NextLine(line)) return read;
        volume.SetVolume(int16_t(ParseInt(line)));
        ++read;
        if (!NextLine(line)) return read;
        volume.SetStartPage(int16_t(ParseInt(line)));
        ++read;
    }
    if (!NextLine(line)) return read;
    info.SetLineFlag(uint8_t(ParseInt(line)));
    // The line flag is the last value and is counted here: 20 lines from the table, three per
    // volume slot and this one.
    return read + 1;
}
