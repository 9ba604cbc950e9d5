/*
 * Builds a job folder's content from text sources and, separately, hands the built job to a user
 * who has no settings yet. The build reads particulars, then observation lines, then routes into
 * one workspace and store, computes the traverses, makes the drawing and saves. That order
 * matters: lines are numbered from the job's own counter, and the drawing needs the coordinates
 * that computing gives. The steps share the program-wide workspace, store, input processor and
 * output device, so each step that installs a reader or device takes it out again. Helpers answer
 * false with the reason in `error`, and the first failure ends the build.
 */
#include "tools/make-sample-job/SampleJob.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "compute/RouteComputation.h"
#include "compute/Traverse.h"
#include "drawing/ContainerFactory.h"
#include "drawing/GraphicContainer.h"
#include "drawing/LotImport.h"
#include "entry/InputProcessor.h"
#include "entry/TextFileReader.h"
#include "model/CalVol.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/ObservedLine.h"
#include "model/Station.h"
#include "model/SurveyDate.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Codes.h"
#include "platform/Fakes.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace {

// Blank text gives an empty string, which ReadParticulars uses to skip empty lines and refuse
// missing values. The set includes "\r", so the one std::getline leaves from a CR LF file goes
// too. For "  a b\r" first is 2 and last is 4, so three characters, "a b", remain.
std::string Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// Whole numbers only: a typing slip in a source must stop the build rather
// than become 0.
bool WholeNumber(const std::string& text, int& out) {
    // Signs count as non-digits, so an accepted value is never negative. Nine digits reach at most
    // 999999999, which fits a 32-bit int; ten could pass 2147483647.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos ||
        text.size() > 9)
        return false;
    out = ParseInt(text);
    return true;
}

// Splits at each '/' and keeps the order, so "5/3/1998" becomes SurveyDate(5, 3, 1998). An empty
// part, as in "5//1998", fails in WholeNumber, and `out` is set only when all three parts are
// read.
bool ParseDate(const std::string& text, SurveyDate& out) {
    std::vector<int> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, '/')) {
        int value = 0;
        if (!WholeNumber(Trimmed(part), value)) return false;
        parts.push_back(value);
    }
    if (parts.size() != 3) return false;
    out = SurveyDate(static_cast<int16_t>(parts[0]), static_cast<int16_t>(parts[1]),
                     static_cast<int16_t>(parts[2]));
    return true;
}

// "slot name volume first-page": the computation volume the job's reports
// are numbered in.
bool ParseVolume(const std::string& text, JobInfo& job) {
    std::stringstream in(text);
    std::string slotText, name, volumeText, pageText, extra;
    in >> slotText >> name >> volumeText >> pageText;
    int slot = 0, volume = 0, page = 0;
    // A fifth word makes the read into `extra` succeed and is refused. A missing word leaves its
    // string empty, which the later tests refuse. The slot needs only an upper bound, since
    // WholeNumber takes no minus sign.
    if (!(in >> extra).fail() || !WholeNumber(slotText, slot) || slot >= JobInfo::kCalVolCount ||
        name.empty() || !WholeNumber(volumeText, volume) || !WholeNumber(pageText, page))
        return false;
    // The job is first touched here, after all four words have passed. "0 AB 12 5" names slot 0
    // "AB" with volume 12 and start page 5, and makes slot 0, volume 12 and page 5 the job's
    // current ones as well.
    CalVol& calVol = job.GetCalVol(slot);
    calVol.SetName(name);
    calVol.SetVolume(static_cast<int16_t>(volume));
    calVol.SetStartPage(static_cast<int16_t>(page));
    job.SetCurrentVolumeSlot(slot);
    job.SetCurrentVolume(static_cast<int16_t>(volume));
    job.SetCurrentPage(static_cast<int16_t>(page));
    return true;
}

// The table that holds a key decides how its value is read: as text, as a code or as a date. Keys
// must match exactly, including case. Lines take effect as they are read, so a failure leaves the
// earlier ones set in `job`, and a repeated key calls its setter again.
bool ReadParticulars(const fs::path& path, JobInfo& job, std::string& error) {
    std::string bytes;
    if (!ReadFile(path, bytes, &error)) {
        error = path.string() + ": " + error;
        return false;
    }
    using TextSetter = void (JobInfo::*)(const std::string&);
    using CodeSetter = void (JobInfo::*)(int16_t);
    using DateSetter = void (JobInfo::*)(const SurveyDate&);
    const std::map<std::string, TextSetter> texts = {
        {"State", &JobInfo::SetStateName},
        {"District", &JobInfo::SetDistrict},
        {"Mukim", &JobInfo::SetMukim},
        {"Section", &JobInfo::SetSection},
        {"Survey file", &JobInfo::SetSurveyFileRef},
        {"Land office file", &JobInfo::SetLandOfficeFileRef},
        {"Standard sheet", &JobInfo::SetStandardSheet},
        {"Surveyed by", &JobInfo::SetSurveyedBy},
        {"Computed by", &JobInfo::SetComputedBy},
        {"Checked by", &JobInfo::SetCheckedBy},
        {"Approved by", &JobInfo::SetApprovedBy},
    };
    const std::map<std::string, CodeSetter> codes = {
        {"State code", &JobInfo::SetStateCode},
        {"District code", &JobInfo::SetDistrictCode},
        {"Mukim code", &JobInfo::SetMukimCode},
        {"Section code", &JobInfo::SetSectionCode},
        {"Survey class", &JobInfo::SetSurveyClass},
    };
    const std::map<std::string, DateSetter> dates = {
        {"Completion date", &JobInfo::SetCompletionDate},
        {"Computed date", &JobInfo::SetComputedDate},
        {"Checked date", &JobInfo::SetCheckedDate},
        {"Approved date", &JobInfo::SetApprovedDate},
    };

    std::stringstream in(bytes);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (Trimmed(line).empty()) continue;
        const size_t colon = line.find(':');
        // Only the first colon divides the line, so a value may hold colons itself. Without a
        // colon the whole line becomes the key, and the test below refuses it.
        const std::string key = Trimmed(line.substr(0, colon));
        const std::string value = colon == std::string::npos ? "" : Trimmed(line.substr(colon + 1));
        const std::string where = path.string() + ":" + std::to_string(number) + ": ";
        if (colon == std::string::npos || value.empty()) {
            error = where + "expected \"Key: value\"";
            return false;
        }
        if (auto t = texts.find(key); t != texts.end()) {
            (job.*(t->second))(value);
        } else if (auto c = codes.find(key); c != codes.end()) {
            int code = 0;
            // The setters take int16_t, whose largest value is 32767; a greater code would change
            // in the cast.
            if (!WholeNumber(value, code) || code > 32767) {
                error = where + "not a whole number: " + value;
                return false;
            }
            (job.*(c->second))(static_cast<int16_t>(code));
        } else if (auto d = dates.find(key); d != dates.end()) {
            SurveyDate date;
            if (!ParseDate(value, date)) {
                error = where + "not a date d/m/yyyy: " + value;
                return false;
            }
            (job.*(d->second))(date);
        } else if (key == "Volume") {
            if (!ParseVolume(value, job)) {
                error = where + "expected \"slot name volume first-page\": " + value;
                return false;
            }
        } else {
            error = where + "unknown particular: " + key;
            return false;
        }
    }
    return true;
}

// Every record of the observation file, numbered from the job's counter on.
bool ReadLines(const fs::path& path, JobInfo& job, std::string& error) {
    auto reader = std::make_unique<TextFileReader>();
    // The reader is opened before it is installed, so a failed open leaves the program-wide input
    // processor as it was.
    if (reader->Open(path.string()) != kDone) {
        error = path.string() + ": cannot be opened";
        return false;
    }
    SetInputProcessor(std::move(reader));
    // The counter holds the number the next record will get. With a last number of 0 and three
    // records it runs from 1 to 4, and 3 is stored. If no record is read, the stored number stays
    // the same.
    int32_t counter = job.GetLastLineNumber() + 1;
    ObservedLine importer;
    while (importer.ReadLineFile(counter) == kDone) ++counter;
    job.SetLastLineNumber(counter - 1);
    // The reader was moved away above and is now reached through theInputProcessor(), so it must
    // be closed before it is replaced by null.
    theInputProcessor().Close();
    SetInputProcessor(nullptr);
    return true;
}

// Needs a store in place, since the import is given none. Its answer is kept until the reader is
// closed and removed, so both outcomes clean up alike.
bool ReadRoutes(const fs::path& path, std::string& error) {
    auto reader = std::make_unique<TextFileReader>();
    if (reader->Open(path.string()) != kDone) {
        error = path.string() + ": cannot be opened";
        return false;
    }
    SetInputProcessor(std::move(reader));
    const int16_t answer = theInputProcessor().ImportPmxRoutes();
    theInputProcessor().Close();
    SetInputProcessor(nullptr);
    if (answer != kDone) {
        error = path.string() + ": the route import failed";
        return false;
    }
    return true;
}

// The traverses computed as Compute does, so the stations have
// coordinates.
bool ComputeTraverses(MapObj& store, std::string& error) {
    SetOutputDevice(std::make_unique<QuietReportDevice>());
    // The line network is shared by the computations rather than held in `store`, so it is reset
    // before the first traverse and again after the last.
    RouteComputation::ResetLineNetwork();
    bool done = true;
    for (const auto& [id, traverse] : store.GetTraverses()) {
        if (traverse->Compute() != kDone) {
            error = "traverse " + id + " does not compute";
            done = false;
            // Leaves the loop instead of the function, so that the network, the route lists and
            // the output device are still cleared.
            break;
        }
    }
    RouteComputation::ResetLineNetwork();
    store.ClearRouteLists();
    SetOutputDevice(nullptr);
    return done;
}

// The drawing "SAMPLE" as Import Lot makes it: the survey lines of the lots
// and the traverse, a point of its mark's type at each of their stations,
// and the extent Import Lot fits the view to.
bool MakeDrawing(std::string& error) {
    GraphicContainer* drawing = CreateGraphicContainer(kSampleDrawingName, kDrawingWindowSketch);
    if (!drawing) {
        error = "the drawing cannot be made";
        return false;
    }
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The extent comes from the stations' coordinates, so this fails unless ComputeTraverses has
    // run first.
    if (!ExtentOfRoutes(kKindLot, x1, y1, x2, y2)) {
        error = "the lots have no coordinates";
        return false;
    }
    drawing->SetExtent(x1, y1, x2, y2);
    if (drawing->RetrieveLots() != kDone || drawing->ImportTraverse() != kDone) {
        error = "the lots or the traverse cannot be drawn";
        return false;
    }
    return true;
}

// Puts the program-wide workspace, store, input source and output device
// back on every way out.
class BuildScope {
public:
    // The program-wide pointers refer to this object's own members, so it must stay in place and
    // outlive every step that uses them.
    BuildScope() {
        SetWorkspace(&m_workspace);
        SetMapObj(&m_store);
        SetOutputDevice(nullptr);
    }
    // Runs before the members are destroyed, so the program-wide pointers never refer to a dead
    // store or workspace.
    ~BuildScope() {
        SetInputProcessor(nullptr);
        SetOutputDevice(nullptr);
        SetMapObj(nullptr);
        SetWorkspace(nullptr);
    }
    Workspace m_workspace;
    MapObj m_store;
    // Collects the messages raised during the build; BuildSampleJob looks here after reading and
    // again after drawing.
    FakeMessageService m_messages;
    FakeFrameService m_frame;
};

}  // namespace

int16_t BuildSampleJob(const fs::path& sourceDir, const fs::path& output, std::string& error) {
    BuildScope scope;
    Workspace& ws = scope.m_workspace;
    // Made as a new job is, before anything is read into it.
    ws.UseNewJobRules();
    ws.SetJobInfo(std::make_unique<JobInfo>());
    JobInfo& job = *ws.GetJobInfo();

    // The && chain stops at the first source that fails, leaving that reader's `error` in place.
    const bool read = ReadParticulars(sourceDir / "particulars.txt", job, error) &&
                      ReadLines(sourceDir / "lines.txt", job, error) &&
                      ReadRoutes(sourceDir / "routes.pmx", error);
    // The readers report trouble in boxes; a sample that raised one is broken,
    // and the box says best what broke it.
    if (!read && scope.m_messages.m_calls.empty()) return kFailed;
    // A message fails the build even if all three readers answered true, and its text replaces
    // whatever `error` held.
    if (!scope.m_messages.m_calls.empty()) {
        error = "the sources raised: " + scope.m_messages.m_calls.front().text;
        return kFailed;
    }

    if (!ComputeTraverses(scope.m_store, error) || !MakeDrawing(error))
        return kFailed;
    // The list was empty after reading, so anything in it now came from computing or drawing.
    if (const std::vector<std::string> raised = scope.m_messages.Texts(); !raised.empty()) {
        error = "the drawing raised: " + raised.front();
        return kFailed;
    }

    std::error_code ec;
    // `ec` is not examined: if the folder cannot be made, SaveAs fails and that is what gets
    // reported.
    fs::create_directories(output.parent_path(), ec);
    if (scope.m_store.SaveAs(output) != kDone) {
        error = output.string() + ": cannot be written";
        return kFailed;
    }
    return kDone;
}

// The settings file marks a finished first run and is written last. If copying fails midway, the
// next start tries again and keeps the files already copied.
SeedResult SeedFirstRun(const Paths& paths, std::string& error) {
    std::error_code ec;
    if (fs::exists(paths.SettingsFile(), ec)) return SeedResult::kSettingsExist;
    const std::optional<fs::path> sample = FindFile(paths.InstallDir(), kSampleJobName);
    if (!sample || !fs::is_directory(*sample, ec)) return SeedResult::kNoSample;

    // Copy file by file, never over what the user has.
    const fs::path target = paths.DataDir() / kSampleJobName;
    // The settings file records the folder in the program's own text.
    const std::optional<std::string> recorded = CorePath(target);
    // Tested before the folder is created, so a path that cannot be recorded leaves nothing
    // behind.
    if (!recorded) {
        error = target.string() + ": the folder's name has no Windows-1252 form";
        return SeedResult::kFailed;
    }
    fs::create_directories(target, ec);
    if (ec) {
        error = target.string() + ": " + ec.message();
        return SeedResult::kFailed;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(*sample, ec)) {
        // Only regular files directly in the sample folder are copied; subfolders are passed over.
        if (!entry.is_regular_file()) continue;
        const fs::path to = target / entry.path().filename();
        std::error_code missing;
        // symlink_status does not follow links, so even a link whose target is gone counts as the
        // user's file and is kept.
        if (fs::exists(fs::symlink_status(to, missing))) continue;
        std::string why;
        if (!CopyFile(entry.path(), to, false, &why)) {
            error = to.string() + ": " + why;
            return SeedResult::kFailed;
        }
    }
    // If the folder could not be opened, the iterator starts at its end and the loop copies
    // nothing; this test tells that apart from an empty folder.
    if (ec) {
        error = sample->string() + ": " + ec.message();
        return SeedResult::kFailed;
    }

    // The install folder's defaults, the sample as the last job, written by
    // the program's own settings writer (it writes only while particulars
    // exist).
    const Paths saved = ThePaths();
    // The settings calls below take no paths, so the caller's paths are made the program-wide ones
    // for their duration.
    SetPaths(paths);
    Workspace ws;
    SetWorkspace(&ws);
    FakeMessageService messages;
    // Read first, so that the defaults cannot replace the last job recorded next.
    ws.ReadSettings();
    ws.SetLastJobFolder(*recorded);
    ws.SetLastJobName(kSampleJobName);
    ws.SetJobInfo(std::make_unique<JobInfo>());
    ws.WriteSettings();
    SetInputProcessor(nullptr);
    // `ws` is local, so the program-wide pointer must be cleared before the function returns;
    // there is no return between setting it and here.
    SetWorkspace(nullptr);
    SetPaths(saved);

    // The file was absent at the start, so its presence now, with no message raised, shows that
    // the settings were written.
    if (!messages.m_calls.empty() || !FileExists(paths.SettingsFile())) {
        error = paths.SettingsFile().string() + ": cannot be written" +
                (messages.m_calls.empty() ? "" : " (" + messages.m_calls.front().text + ")");
        return SeedResult::kFailed;
    }
    return SeedResult::kSeeded;
}
