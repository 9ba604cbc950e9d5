#pragma once
// The drawing window's conversions of a plan: to a TIFF file through the
// "Black Ice TIFF" printer and to an HP-GL file through the plotter, Sign
// CP, GPS points read into the drawing, and the turn of the texts inside a
// polygon. Qt-free sequences over the printer layer, the launcher, the
// message service and the file dialog.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Printers.h"

class ActiveDrawingView;
class GraphicContainer;
class PrintDevice;

// Command ids of the drawing window.
enum PlanConversionId : int {
    kCmdSignCp = 7365,
    kCmdCpToTiff = 7384,
    kCmdCpToHpgl = 65535,
    kCmdGpsPoints = 7362,
    kCmdPolygonChangeRotation = 7369,
};

// Answers of the TIFF collection.
enum TiffCollected : int16_t { kTiffFailed = 0, kTiffView = 1, kTiffKept = 3 };

// Point type of a GPS point.
inline constexpr uint8_t kGpsPointTypeCode = 104;

// One line of a GPS points file: easting and northing separated by a comma
// (more fields may follow), or a point's name, its easting and northing.
// Every field read is a whole number field ("12.5xyz" is none).
enum class GpsLine { kPoint, kNotRead, kNoComma };
GpsLine ReadGpsLine(std::string_view line, double& x, double& y);
// A line none of whose fields is a number ("E,N").
bool IsGpsHeader(std::string_view line);
// "Line 3 Not Read (no easting and northing) !" or "2 Lines Not Read : 3, 7
// (no easting and northing) !", at most 20 line numbers.
std::string GpsNotReadText(const std::vector<long>& lines);

// The orientation a plan of the sheet type is printed in; a drawing that is
// no plan answers type 100, portrait.
PaperOrientation OrientationForSheetType(uint8_t sheetType);
// The paper of a drawing: a plan's extent at its scale, any other drawing
// A4. A plan lies as its extent does; the sheet type orients a square plan,
// one of no extent and any other drawing.
PrintPaper PaperForDrawing(const GraphicContainer* drawing);

// The print device's part of a plan print: the drawing whole as a sheet at
// its own scale, its lower-left paper corner on the page's, then every
// overlay; the device is current meanwhile.
void PrintPlanWithOverlays(ActiveDrawingView& view, PrintDevice& device);

// "Printer not set or unknown error" and the other print errors ("Info").
void ShowPrintError(int code);
// A document the target could not start or end: the file it could not
// write and why ("Warning"), or for a target without a file the unknown
// print error.
void ShowEndDocumentError(const PrintTarget& target);

// Signing of a converted plan. The file-signing commands fill it in; until
// then Sign CP is unavailable.
class CpSigningSeam {
public:
    virtual ~CpSigningSeam() = default;
    virtual bool Available() const { return false; }
    // Runs the signing dialog on the target: true on OK.
    virtual bool RunDialog(const std::filesystem::path& target) {
        (void)target;
        return false;
    }
    // Signs the target with the dialog's choices.
    virtual void Sign(const std::filesystem::path& target) { (void)target; }
};
CpSigningSeam& TheCpSigner();
// Null restores the unavailable default. The caller keeps ownership.
void SetCpSigner(CpSigningSeam* signer);

class PlanConversions {
public:
    // After a plan print the view draws a loaded set again.
    explicit PlanConversions(ActiveDrawingView& view);

    void OnSignCp();
    void OnCpToTiff();
    void OnCpToHpgl();
    void OnGpsPoints();
    void OnPolygonChangeRotation();

    // One page of the view's drawing on the default printer under the
    // document name; 1 printed, 0 not.
    int16_t PrintPlan(const std::string& documentName);
    // Deletes the driver's files of the pattern ("AAA*.GRP"), making the
    // driver's folder first.
    static void ClearTempFolder(std::string_view pattern);
    // Waits for the driver's image and copies it to the target.
    int16_t CollectTiff(const std::filesystem::path& target);
    // The image viewer on the file, waited for.
    static void ShowImage(const std::filesystem::path& path);
    // The printers' default-printer switch with the paper of the view's
    // drawing.
    int16_t SwitchDefaultPrinter(const std::string& name);

    // The print-mode letter: '(' outside a Window Print.
    char m_printMode = '(';
    int16_t m_polygonOperation = 0;
    // Pause between two looks for the driver's image.
    std::chrono::milliseconds m_tiffPause{100};
    // Draws the loaded Varlo file set again after a print, when the frame
    // has one.
    std::function<void()> m_drawVarloFileSet;

private:
    // The plan's name when it can name a file; else warns and answers
    // false.
    bool TakePlanName(std::string& name);
    std::filesystem::path JobFile(const std::string& name) const;
    // Steps of both TIFF commands up to the collection: 0 stopped, else
    // the answer of the collection.
    int16_t ConvertToTiff(const std::filesystem::path& target, const std::string& name,
                          bool switchTwice);
    // The printer step: switch, print, switch back; false when the
    // converter is missing.
    bool PrintOnTiffPrinter(const std::string& name, bool switchTwice);

    ActiveDrawingView& m_view;
};
