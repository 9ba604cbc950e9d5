/*
 * Turns the view's drawing into TIFF and HP-GL files, passes the TIFF on to signing, adds GPS
 * points from a text file to the drawing and turns the texts inside a polygon. Both file
 * conversions work by printing: the default printer is switched to the converter, PrintPlan draws
 * one page on it, the former default is put back, and the output is fetched from a folder and
 * copied to the job folder. The TIFF commands clear the driver's folder before they print, because
 * CollectTiff takes the first job file it finds there and cannot tell an old one from a new one.
 */
#include "output/PlanConversions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "drawing/Discrete.h"
#include "drawing/GraphicContainer.h"
#include "drawing/PolygonOperations.h"
#include "model/ActiveView.h"
#include "model/TokenReader.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "output/PrintDevice.h"
#include "output/ReportFiles.h"
#include "platform/Codes.h"
#include "platform/FileDialog.h"
#include "platform/FileNumbers.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/HpglTarget.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "platform/UserText.h"

namespace fs = std::filesystem;

namespace {

// Sheet types of the orientation table.
enum SheetTypeRange : uint8_t {
    kSheetPortraitA2 = 1,
    kSheetPortraitA3 = 5,
    kSheetLandscapeFirst = 7,
    kSheetLandscapeLast = 11,
    kSheetLandscapeWide = 48,
};
constexpr double kA4Short = 210.0;
constexpr double kA4Long = 297.0;
// Looks for the driver's image before asking again, and for the copy.
constexpr int kTiffTestsPerQuestion = 50;
constexpr int kTargetTests = 50;

void Tell(const std::string& text, const char* caption, MsgIcon icon) {
    Messages().MessageBox(text, caption, MsgButtons::Ok, icon);
}

void Warn(const std::string& text) { Tell(text, "Warning", MsgIcon::Warning); }
void Error(const std::string& text) { Tell(text, "Error", MsgIcon::Error); }

// "AAA*.GRP" against a file name, ignoring case as Windows does.
bool MatchesPattern(std::string_view pattern, std::string_view name) {
    // Only the first star is a wildcard; a second one would be compared as an ordinary character.
    const size_t star = pattern.find('*');
    auto same = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::toupper(static_cast<unsigned char>(x)) ==
                          std::toupper(static_cast<unsigned char>(y));
               });
    };
    if (star == std::string_view::npos) return same(pattern, name);
    const std::string_view head = pattern.substr(0, star), tail = pattern.substr(star + 1);
    // The length test keeps head and tail from sharing characters. For "AAA*.GRP" a name needs at
    // least 3 + 4 = 7 characters, so "AAA.GRP" matches with nothing in place of the star.
    return name.size() >= head.size() + tail.size() && same(head, name.substr(0, head.size())) &&
           same(tail, name.substr(name.size() - tail.size()));
}

fs::path DriverFolder() { return ThePaths().MapWindowsPath(kTiffDriverFolder); }

// The files of the driver's folder matching the pattern, in name order.
std::vector<fs::path> DriverFiles(std::string_view pattern) {
    std::vector<fs::path> found;
    std::error_code ec;
    // A folder that is missing or cannot be read gives an empty list instead of an exception. An
    // error halfway ends the walk and keeps the files found so far.
    for (fs::directory_iterator it(DriverFolder(), ec), end; !ec && it != end; it.increment(ec))
        if (MatchesPattern(pattern, it->path().filename().string())) found.push_back(it->path());
    // Directory iteration has no defined order; sorting makes the first entry, which CollectTiff
    // takes, predictable.
    std::sort(found.begin(), found.end());
    return found;
}

// Copies `from` over `to` whole, so a copy cut short keeps the old `to`:
// empty, or the message of the failed copy naming the file and why.
std::string CopyReplacing(const fs::path& from, const fs::path& to) {
    std::string error;
    if (CopyFile(from, to, true, &error)) return {};
    return "Copy File Failed!\n" + error;
}

bool Exists(const fs::path& path) { return theWorkspace().FileExists(path) == kDone; }

// Remembers the default printer and puts it back on every way out.
class DefaultPrinterKeeper {
public:
    explicit DefaultPrinterKeeper(PlanConversions& conversions) : m_conversions(conversions) {
        // With no default printer to read, m_had stays false and Restore leaves the printers
        // alone.
        m_had = ThePrinters().GetDefaultPrinter(m_name);
    }
    ~DefaultPrinterKeeper() { Restore(); }
    DefaultPrinterKeeper(const DefaultPrinterKeeper&) = delete;
    DefaultPrinterKeeper& operator=(const DefaultPrinterKeeper&) = delete;
    const std::string& Name() const { return m_name; }
    // Goes through SwitchDefaultPrinter, so the restored printer also gets the paper of the
    // current drawing. Clearing m_had makes a second call, such as the destructor's after an
    // explicit Restore, do nothing.
    void Restore() {
        if (m_had) m_conversions.SwitchDefaultPrinter(m_name);
        m_had = false;
    }

private:
    PlanConversions& m_conversions;
    std::string m_name;
    bool m_had = false;
};

// Returns a reference to the pointer so that SetCpSigner can assign through it. A null pointer
// means that no signer is installed.
CpSigningSeam*& InstalledSigner() {
    static CpSigningSeam* signer = nullptr;
    return signer;
}

}  // namespace

// Asks for the installed signer on each call, so a caller sees a change made by SetCpSigner at
// once. The installed object is not owned here and must live until it is replaced or reset with
// null.
CpSigningSeam& TheCpSigner() {
    static CpSigningSeam unavailable;
    return InstalledSigner() ? *InstalledSigner() : unavailable;
}

void SetCpSigner(CpSigningSeam* signer) { InstalledSigner() = signer; }

PaperOrientation OrientationForSheetType(uint8_t type) {
    const bool portrait = type == kSheetPortraitA2 || type == kSheetPortraitA3;
    // Types 1 and 5 are portrait, while 0, 2, 4 and 6 are landscape. Type 3 is left out of both
    // ranges and reaches the portrait answer at the end.
    if (type <= 2 || (type >= 4 && type <= 6))
        return portrait ? PaperOrientation::Portrait : PaperOrientation::Landscape;
    if ((type >= kSheetLandscapeFirst && type <= kSheetLandscapeLast) || type == kSheetLandscapeWide)
        return PaperOrientation::Landscape;
    return PaperOrientation::Portrait;
}

// Starts from A4 and replaces the sides only for a plan with a usable extent and scale, so there
// is a valid paper even for a null drawing. The shorter side goes into shortMm whichever way the
// plan lies; the orientation alone says how the sheet is turned.
PrintPaper PaperForDrawing(const GraphicContainer* drawing) {
    PrintPaper paper;
    paper.shortMm = kA4Short;
    paper.longMm = kA4Long;
    if (!drawing) return paper;
    paper.orientation = OrientationForSheetType(drawing->GetPlanType());
    if (drawing->GetContainerKind() == kContainerPlan && drawing->GetScale() > 0) {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        drawing->GetExtent(x1, y1, x2, y2);
        // The extent is in metres and the paper in millimetres. At scale 500 one metre becomes
        // 1000 / 500 = 2 mm, so an extent of 420 by 297 m gives a sheet of 840 by 594 mm,
        // landscape. The scale test above keeps this from dividing by zero.
        const double mmPerMetre = 1000.0 / drawing->GetScale();
        const double w = std::abs(x2 - x1) * mmPerMetre, h = std::abs(y2 - y1) * mmPerMetre;
        // A plan with either side under 1 mm on paper has no useful extent and stays on A4,
        // oriented by its sheet type.
        if (w >= 1.0 && h >= 1.0) {
            paper.shortMm = std::min(w, h);
            paper.longMm = std::max(w, h);
            // The sheet as it lies: a wide plan on an upright page is cut.
            if (w > h) paper.orientation = PaperOrientation::Landscape;
            // Equal sides match neither test, so a square plan keeps the orientation of its sheet
            // type.
            if (h > w) paper.orientation = PaperOrientation::Portrait;
        }
    }
    return paper;
}

void PrintPlanWithOverlays(ActiveDrawingView& view, PrintDevice& device) {
    GraphicContainer* drawing = view.GetGraphicContainer();
    if (!drawing) return;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    drawing->GetExtent(x1, y1, x2, y2);
    ViewTransform& transform = *device.GetPrintTransform();
    // The reference points at the device's own transform, so this assignment resets it in place.
    // It has to come before the window and the scale, which it would otherwise wipe out.
    transform = ViewTransform(kTransformPrinter);
    transform.SetWindow(x1, y1, x2, y2);
    transform.SetScale(drawing->GetScale(), 0);
    // No plotting origins: the sheet's lower-left corner is the page's.
    // Frames are drawn whatever the plan type.
    device.SetFrameFlag(1);
    // Draw takes no device, so the output must already have been directed to this one. PrintPlan
    // does that with BeginOutput before it calls here.
    drawing->Draw();
    std::vector<GraphicContainer*> overlays;
    view.GetOverlays(overlays);
    for (GraphicContainer* overlay : overlays)
        if (overlay) overlay->Draw();
}

void ShowPrintError(int code) {
    const char* text = "Error Code = 0";
    switch (code) {
    case -5: text = "Out of memory for spooling"; break;
    case -4: text = "Out of disk for spooling"; break;
    case -3: text = "User cancel printing job"; break;
    case -1: text = "Printer not set or unknown error"; break;
    default: break;
    }
    Tell(text, "Info", MsgIcon::Information);
}

void ShowEndDocumentError(const PrintTarget& target) {
    const PrintFileFailure failure = target.FileFailure();
    // Without a file name there is nothing specific to report, so the general printer message is
    // shown instead.
    if (failure.file.empty()) {
        ShowPrintError(-1);
        return;
    }
    Warn(FileNotWrittenText(failure.file, failure.reason));
}

int16_t PlanConversions::SwitchDefaultPrinter(const std::string& name) {
    // The paper is worked out anew on each switch. Switching to the printer that already is the
    // default is therefore not idle: it hands over the size and orientation of the drawing now in
    // the view.
    return ThePrinters().SetDefaultPrinter(name, PaperForDrawing(m_view.GetGraphicContainer()));
}

int16_t PlanConversions::PrintPlan(const std::string& documentName) {
    PrintTarget* target = ThePrinters().DefaultTarget();
    std::unique_ptr<Painter> painter =
        target ? target->StartPage(documentName, ThePrinters().GetPaper()) : nullptr;
    // There is either no default printer or its page could not be started. Nothing has been given
    // to BeginOutput yet, so there is no output to end before returning.
    if (!painter) {
        if (target)
            ShowEndDocumentError(*target);
        else
            ShowPrintError(-1);
        return kFailed;
    }
    auto owned = std::make_unique<PrintDevice>(std::move(painter));
    // The reference is taken before the pointer is moved into BeginOutput, because the device is
    // still needed for the plotter mode and the drawing. It must not be used once the output has
    // ended.
    PrintDevice& device = *owned;
    try {
        BeginOutput(std::move(owned));
        device.SetPlotterMode(target->PlotterMode());
        // The view as shown ('-', '/') is Window Print's; these commands
        // print the sheet.
        PrintPlanWithOverlays(m_view, device);
    } catch (...) {
        // An exception from drawing must not leave the print device as the current output, so the
        // output is ended before the exception travels on.
        output_detail::EndOutputAfterFailure();
        throw;
    }
    // Drawing has to be finished before the document is closed. Whether the print succeeded is
    // known only from EndDocument, which decides the result.
    EndOutput();
    const bool written = target->EndDocument();
    if (!written) ShowEndDocumentError(*target);
    // Runs even when the document could not be ended, since the drawing itself took place. The
    // function can be empty and is tested first.
    if (Frame().GetVarloSetFlag() && m_drawVarloFileSet) m_drawVarloFileSet();
    return written ? kDone : kFailed;
}

void PlanConversions::ClearTempFolder(std::string_view pattern) {
    std::error_code ec;
    fs::create_directories(DriverFolder(), ec);
    // The list is complete before the first removal, so deleting does not disturb the directory
    // walk. A file that cannot be removed stays without a message.
    for (const fs::path& file : DriverFiles(pattern)) fs::remove(file, ec);
}

int16_t PlanConversions::CollectTiff(const fs::path& target) {
    const std::vector<fs::path> jobs = DriverFiles("AAA*.GRP");
    if (jobs.empty()) {
        Error("Documents and Settings\\User\\Local Settings\\Temp\\AAA*.GPR Not Found !");
        return kTiffFailed;
    }
    // The image is expected beside the job file under the same base name: "AAA12.GRP" leads to
    // "AAA12.TIF".
    fs::path source = jobs.front();
    source.replace_extension(".TIF");
    FoundFile found;
    bool waiting = true;
    // The first look costs no question when the image is already there. Otherwise the user is
    // asked at once and then after every 50 further looks, about 5 seconds at the default pause of
    // 100 ms. Answering No clears waiting, which ends the loop without another look.
    for (int tests = 0; waiting && theWorkspace().FileExists(source, &found) != kDone; ++tests) {
        if (tests == 0) {
            waiting = Messages().AskYesNo("The Conversion will take about 20 seconds depending on "
                                          "your computer speed...\n\nPlease wait ! ",
                                          "Warning") == kYes;
        } else if (tests % kTiffTestsPerQuestion == 0) {
            waiting = Messages().AskYesNo("The Conversion process needs longer time...\nContinue? ",
                                          "Warning") == kYes;
        }
        if (waiting) {
            // Lets the frame handle its messages during the wait, so the window does not freeze.
            Frame().PumpWaitingMessages();
            std::this_thread::sleep_for(m_tiffPause);
        }
    }
    // Only a No from the user gets here with waiting cleared; the loop has no time limit of its
    // own.
    if (!waiting) {
        Error("The System Not Able to locate the Tif File !");
        return kTiffFailed;
    }
    source = ResolveExisting(source);
    // The question names the copy in the job folder: it is asked once that
    // file is there, and never about a copy that failed.
    if (const std::string failed = CopyReplacing(source, target); !failed.empty()) {
        Error(failed);
        return kTiffFailed;
    }
    const bool view =
        Messages().AskYesNo(PathText(target) + " File Generated !\nView The File ?", "Info") == kYes;
    if (!view) return kTiffKept;
    Frame().SetStatusText(0, "Done.");
    return kTiffView;
}

void PlanConversions::ShowImage(const fs::path& path) {
    int exitCode = 0;
    // The exit code is not evaluated; just a failed start is reported.
    if (!TheLauncher().StartRole(LaunchRole::ImageViewer, {path.string()}, true, &exitCode))
        Error("Error");
}

// The drawing's name becomes part of paths that are written and deleted, so it is checked before
// any command builds a path from it. Without a drawing the answer is false with no message. After
// a refusal the string still holds the rejected name, so callers must go by the result.
bool PlanConversions::TakePlanName(std::string& name) {
    GraphicContainer* drawing = m_view.GetGraphicContainer();
    if (!drawing) return false;
    drawing->GetPlanNumber(name);
    if (SafeFileName(name)) return true;
    Warn(Format("The drawing name %s cannot be used as a file name !", name.c_str()));
    return false;
}

fs::path PlanConversions::JobFile(const std::string& name) const {
    // The name should have passed TakePlanName: in std::filesystem an absolute path on the right
    // of the slash would replace the job folder.
    return FsPath(theWorkspace().GetJobFolder()) / FsPath(name);
}

bool PlanConversions::PrintOnTiffPrinter(const std::string& name, bool switchTwice) {
    // Must be created before the first switch, otherwise it would remember the TIFF printer as the
    // one to put back.
    DefaultPrinterKeeper kept(*this);
    if (kept.Name() != kTiffPrinterName && !SwitchDefaultPrinter(kTiffPrinterName)) {
        Warn("Convertor Not Found !");
        return false;
    }
    // Sets the orientation also when the TIFF printer already was the
    // default.
    if (switchTwice) SwitchDefaultPrinter(kTiffPrinterName);
    // The result is not passed on. PrintPlan has shown its own error, and CollectTiff reports it
    // when no job file has appeared.
    PrintPlan(name);
    kept.Restore();
    return true;
}

int16_t PlanConversions::ConvertToTiff(const fs::path& target, const std::string& name,
                                       bool switchTwice) {
    // The wait cursor lasts until the function returns, so it covers both the printing and the
    // wait for the image.
    FrameWaitCursor wait;
    if (!PrintOnTiffPrinter(name, switchTwice)) return kTiffFailed;
    return CollectTiff(target);
}

void PlanConversions::OnCpToTiff() {
    // Both kinds are cleared. A leftover job file could be taken for the new one, and a leftover
    // image with the same base name would end the wait in CollectTiff at once with an old plan.
    ClearTempFolder("AAA*.GRP");
    ClearTempFolder("AAA*.TIF");
    std::string name;
    if (!TakePlanName(name)) return;
    const fs::path target = JobFile(NameWithExtension(name, "tif"));
    // A failure has already been reported, and a file that was kept without viewing needs nothing
    // more.
    if (ConvertToTiff(target, name, true) != kTiffView) return;
    for (int tests = 0; tests < kTargetTests; ++tests) {
        if (Exists(target)) {
            ShowImage(target);
            return;
        }
    }
    Warn("Tif File Not Found !");
}

// The lambda holds a reference to the view, as m_view does, so the view must outlive this object.
PlanConversions::PlanConversions(ActiveDrawingView& view)
    : m_drawVarloFileSet([&view] { view.DrawVarloFileSet(); }), m_view(view) {}

void PlanConversions::OnSignCp() {
    // Tested before anything is cleared or printed, so without a signer the command has no effect
    // at all.
    if (!TheCpSigner().Available()) return;
    ClearTempFolder("AAA*.GRP");
    ClearTempFolder("AAA*.Tif");
    std::error_code ec;
    fs::create_directories(ThePaths().MapWindowsPath("c:\\vlxdata"), ec);
    std::string name;
    if (!TakePlanName(name)) return;
    const fs::path target = JobFile(NameWithExtension(name, "tif"));
    // Unlike OnCpToTiff this asks for no second switch: if the TIFF printer already is the
    // default, its paper is left as it was.
    const int16_t collected = ConvertToTiff(target, name, false);
    if (collected == kTiffFailed) return;
    // Viewing is optional here; a kept file goes on to the signing question as well.
    if (collected == kTiffView) ShowImage(target);
    if (Messages().AskYesNo(Format("%s Converted !\nContinue for signing ?",
                                   PathText(target).c_str()),
                            "Info") != kYes)
        return;
    // The user may have spent a while in the viewer and the question, so the file is looked for
    // again before the signer gets its path.
    if (!Exists(target)) {
        Warn("Tif File Not Generated !");
        return;
    }
    if (TheCpSigner().RunDialog(target)) TheCpSigner().Sign(target);
}

void PlanConversions::OnCpToHpgl() {
    std::string name;
    if (!TakePlanName(name)) return;
    const fs::path output = ThePaths().MapWindowsPath(kHpglOutputFolder) / FsPath(name);
    // An older plot of the name must not pass for this one.
    std::error_code ec;
    fs::remove(output, ec);
    // True when the old plot could not be removed. Its time is then noted, because its mere
    // existence would say nothing about the new print.
    const bool stale = fs::exists(output, ec);
    const fs::file_time_type staleTime = stale ? fs::last_write_time(output, ec) : fs::file_time_type{};
    {
        // File > Print with the plotter the user would pick there.
        DefaultPrinterKeeper kept(*this);
        if (!SwitchDefaultPrinter(kHpglPlotterName)) {
            ShowPrintError(-1);
            return;
        }
        // A failed print has told its error.
        if (PrintPlan(name) != kDone) return;
    }
    // With the old plot gone, existence is proof enough. With a stale one still there, the write
    // time must have changed: the same time before and after means that the plotter wrote nothing.
    const bool written =
        fs::exists(output, ec) && (!stale || fs::last_write_time(output, ec) != staleTime);
    const fs::path copy = JobFile(name);
    const std::string failed = written ? CopyReplacing(output, copy) : "Copy File Failed!";
    if (!failed.empty()) {
        Error(failed);
        return;
    }
    Tell(PathText(copy) + " HPGL File Generated !", "Info", MsgIcon::Information);
}

namespace {

// The fields of a line between commas, blanks around them taken off.
std::vector<std::string> GpsFields(std::string_view line) {
    // Empty fields are kept so that positions stay true: "a, ,b" gives "a", "" and "b", and a
    // comma at the end adds an empty last field. There is at least one field, even for an empty
    // line.
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t comma = line.find(',', start);
        std::string_view field = line.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                                                  : comma - start);
        while (!field.empty() && std::isspace(static_cast<unsigned char>(field.front()))) field.remove_prefix(1);
        while (!field.empty() && std::isspace(static_cast<unsigned char>(field.back()))) field.remove_suffix(1);
        fields.emplace_back(field);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return fields;
}

bool GpsNumber(const std::string& field, double& value) {
    // Infinity and NaN are refused as well, as they are no position in a drawing.
    return ReadFileNumber(field, value) && std::isfinite(value);
}

constexpr size_t kGpsLinesNamed = 20;

}  // namespace

GpsLine ReadGpsLine(std::string_view line, double& x, double& y) {
    // Past this test there are at least two fields, which makes the reads of fields[0] and
    // fields[1] below valid.
    if (line.find(',') == std::string_view::npos) return GpsLine::kNoComma;
    const std::vector<std::string> fields = GpsFields(line);
    // A coordinate written with a thousands separator ("2,000.000") splits
    // in two and shifts the fields after it: no point is read from it.
    const auto separated = [&fields](size_t first) {
        // Looks at the two pairs that begin at the easting and at the northing. "2,000.000,500.0"
        // splits into "2", "000.000" and "500.0", and the pair "2" and "000.000" gives the
        // separator away.
        for (size_t i = first; i < first + 2 && i + 1 < fields.size(); ++i)
            if (LooksLikeThousandsGroup(fields[i], fields[i + 1])) return true;
        return false;
    };
    // Easting and northing first (a height or a code may follow), or a
    // point's name and then its easting and northing.
    if (GpsNumber(fields[0], x) && GpsNumber(fields[1], y) && !separated(0)) return GpsLine::kPoint;
    // "P1,5000.5,6000.5" is read here as x 5000.5 and y 6000.5. The first field must not be a
    // number; otherwise a line refused above for its separator could be read again, shifted by one
    // field.
    if (fields.size() >= 3 && !GpsNumber(fields[0], x) && GpsNumber(fields[1], x) &&
        GpsNumber(fields[2], y) && !separated(1))
        return GpsLine::kPoint;
    // The attempts above may have left a number in x or y, so both are reset and a caller never
    // sees half a point.
    x = y = 0.0;
    return GpsLine::kNotRead;
}

// Empty fields count as no number, so a line of bare commas passes as a header too.
bool IsGpsHeader(std::string_view line) {
    double value = 0.0;
    for (const std::string& field : GpsFields(line))
        if (GpsNumber(field, value)) return false;
    return true;
}

// Expects at least one line number; OnGpsPoints calls it only with a list that is not empty.
std::string GpsNotReadText(const std::vector<long>& lines) {
    if (lines.size() == 1) return Format("Line %ld Not Read (no easting and northing) !", lines.front());
    std::string text = Format("%ld Lines Not Read :", static_cast<long>(lines.size()));
    for (size_t i = 0; i < lines.size() && i < kGpsLinesNamed; ++i)
        text += Format("%s%ld", i ? ", " : " ", lines[i]);
    // With 25 lines the first 20 are named and " and 5 more" follows, which keeps the message box
    // to a readable size.
    if (lines.size() > kGpsLinesNamed)
        text += Format(" and %ld more", static_cast<long>(lines.size() - kGpsLinesNamed));
    return text + " (no easting and northing) !";
}

void PlanConversions::OnGpsPoints() {
    GraphicContainer* drawing = m_view.GetGraphicContainer();
    if (!drawing) return;
    FileOpenRequest request;
    request.defaultExtension = "TXT";
    request.fileName = "*.TXT";
    request.filter = "Text Files (*.TXT)|*.TXT|All Files (*.*)|*.*||";
    request.initialFolder = theWorkspace().FileDialogFolder().string();
    const std::optional<std::string> chosen = FileDialogs().AskOpenFileName(request);
    if (!chosen) return;
    std::string text;
    if (std::string reason; !ReadUserTextFile(FsPath(*chosen), text, &reason)) {
        TellFileNotOpened(FsPath(*chosen), reason);
        return;
    }
    std::istringstream in(std::move(text));
    std::string line;
    std::vector<long> notRead;
    long number = 0;
    bool wrongFormat = false;
    while (std::getline(in, line)) {
        // getline cuts at the line feed, so a file with Windows line ends leaves a carriage return
        // behind.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Counts headers and unreadable lines too, so the numbers in the warning match those in a
        // text editor.
        ++number;
        double x = 0.0, y = 0.0;
        const GpsLine read = ReadGpsLine(line, x, y);
        // Any line without a comma, an empty one included, ends the reading. Points added from the
        // lines before it stay in the drawing.
        if (read == GpsLine::kNoComma) {
            wrongFormat = true;
            break;
        }
        if (read == GpsLine::kNotRead) {
            // A first line of names is the file's header.
            if (!(number == 1 && IsGpsHeader(line))) notRead.push_back(number);
            continue;
        }
        Discrete* point = drawing->AddPointAt(x, y);
        if (!point) continue;
        // The type is set before drawing, so that the point appears as a GPS point straight away.
        point->SetTypeCode(kGpsPointTypeCode);
        point->Draw();
    }
    if (wrongFormat) Warn("Wrong File Format !");
    // Both warnings can follow each other: lines skipped before a wrong format are still listed.
    if (!notRead.empty()) Warn(GpsNotReadText(notRead));
}

void PlanConversions::OnPolygonChangeRotation() {
    GraphicContainer* drawing = m_view.GetGraphicContainer();
    if (!drawing) return;
    m_polygonOperation = kPolygonSetTextRotation;
    Workspace& ws = theWorkspace();
    ws.SetTextSwitch(kShowPlainTexts, 1);
    // Asks for a bearing and applies it again and again until the input ends with something other
    // than kDone, which is the way out.
    for (;;) {
        double bearing = ws.GetLastBearing();
        if (m_view.InputBearing(bearing) != kDone) return;
        // ApplyToPolygon is given no bearing, so the new one is stored in the workspace before the
        // call. It is also what the next question starts from.
        ws.SetLastBearing(bearing);
        drawing->ApplyToPolygon(kPolygonSetTextRotation);
    }
}
