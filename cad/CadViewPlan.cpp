// The drawing view's field diagram and the CP-number requests of its sheet
// library.

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <limits>

#include "cad/CadView.h"
#include "cad/SheetSizes.h"
#include "drawing/GraphicContainer.h"
#include "drawing/SheetLibrary.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "output/Companion.h"
#include "platform/Format.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "platform/TextCodec.h"
#include "plan/Plan.h"
#include "plan/PlanTypes.h"
#include "shell/CvCommands.h"
#include "shell/DrawingCommands.h"

namespace {

// Builds three things for the view: a field diagram fitted to a sheet, the CP numbers fetched
// through companion programs, and a signature picture. The diagram starts from the extent of the
// stations, picks a scale from a ladder of steps, then widens m_worldWindow to the whole sheet
// before the drawing is created from it. A CP request deletes the old answer, runs the program,
// loads its reply into the frame and then has the sheet library assign the numbers. A signature is
// loaded, given a world size once, and redrawn from that size afterwards.
constexpr int16_t kFieldDiagramFormat = 11;
// Ground units added on each side of the extent, unlike the Mm constants below, which are paper
// and grow with the scale.
constexpr double kFieldDiagramMargin = 10.0;
// The stations keep this much paper free on the left and at the bottom.
constexpr double kFieldDiagramLeftMm = 60.0;
constexpr double kFieldDiagramBottomMm = 15.0;
// Paper kept between the title block's longest line and the stations' band
// (which adds its own 10 m).
constexpr double kFieldDiagramTitleGapMm = 5.0;
constexpr int kFieldDiagramFitPasses = 4;
// Must stay in ascending order, because ChooseFieldDiagramScale returns the first step that is
// large enough.
constexpr std::array<uint16_t, 8> kFieldDiagramSteps{400, 800, 1000, 1500, 2000, 2500, 3000, 3500};

// Settings-file lines of the CP requests.
constexpr int kCpProgramLine = 7;
constexpr int kCpAnswerLine = 8;
constexpr int kCpUpdateLine = 9;

// The next line without its line end; false at the end of the file.
bool NextReplyLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line)) return false;
    // The answer is opened in binary mode, so a carriage return would otherwise stay on the line.
    // A line without one is kept whole, as substr then gets npos.
    line = line.substr(0, line.find_first_of("\r\n"));
    return true;
}

// Compares just the first three characters, in either case: "end" and "END OF LIST" both match,
// while "EN" is too short.
bool StartsWithEnd(const std::string& line) {
    if (line.size() < 3) return false;
    // std::toupper is undefined for negative values, hence the cast for bytes above 127.
    for (size_t i = 0; i < 3; ++i)
        if (std::toupper(static_cast<unsigned char>(line[i])) != "END"[i]) return false;
    return true;
}

// Without job info the argument is still built, with an empty reference after "/F:".
std::string FileReferenceArgument() {
    const JobInfo* info = theWorkspace().GetJobInfo();
    return "/F:" + Cp1252ToUtf8(info ? info->GetSurveyFileRef() : std::string());
}

}  // namespace

// ---- Field diagram

int16_t CCadView::ComputeFieldDiagramExtent() {
    const MapObj* store = theMapObj();
    if (!store) return 0;
    constexpr double kBig = std::numeric_limits<double>::max();
    // Starts inside out, so the first accepted station sets all four bounds.
    ViewWindow window{kBig, kBig, -kBig, -kBig};
    bool taken = false;
    for (const auto& [key, line] : store->GetLines()) {
        if (!line || line->GetKind() == kLinePO) continue;
        // A line with one unplaced end is dropped whole, so its placed end counts only if another
        // line brings it in. A null end does not drop the line; the other end is still taken.
        const Station* ends[] = {line->GetFromStation(), line->GetToStation()};
        if (std::any_of(std::begin(ends), std::end(ends),
                        [](const Station* s) { return s && !s->HasCoordinates(); }))
            continue;
        for (const Station* station : ends) {
            double e = 0.0, n = 0.0;
            if (!station || station->GetCoordinates(e, n) == 0) continue;
            window.xMin = std::min(window.xMin, e);
            window.yMin = std::min(window.yMin, n);
            window.xMax = std::max(window.xMax, e);
            window.yMax = std::max(window.yMax, n);
            taken = true;
        }
    }
    // With no station taken the window is still inside out, so it must not reach m_worldWindow,
    // which keeps its former value.
    if (!taken) return 0;
    m_worldWindow = {window.xMin - kFieldDiagramMargin, window.yMin - kFieldDiagramMargin,
                     window.xMax + kFieldDiagramMargin, window.yMax + kFieldDiagramMargin};
    return 1;
}

// Rounds the needed scale up to a step: 1200 gives 1500. Above 3500 the value itself is used, cut
// to a whole number, so 4210.7 gives 4210.
uint16_t CCadView::ChooseFieldDiagramScale(double required) {
    for (uint16_t step : kFieldDiagramSteps)
        if (!(required > step)) return step;
    // Converting a double beyond 65535 to 16 bits is undefined, so the value is capped before the
    // cast.
    constexpr double kLargest = std::numeric_limits<uint16_t>::max();
    return static_cast<uint16_t>(std::min(std::trunc(required), kLargest));
}

int16_t CCadView::FitFieldDiagram() {
    if (ComputeFieldDiagramExtent() == 0) {
        Messages().MessageBox("Coordinates have not distributed  !Please perform computation first !",
                              "Warning", MsgButtons::Ok, MsgIcon::Warning);
        return 0;
    }
    // The drawing area in millimetres is its size at 1:1000 in metres.
    double width = 0.0, height = 0.0;
    SheetAreaMillimetres(kFieldDiagramFormat, theWorkspace().GetCP(), kPlanFieldDiagram, width, height);
    ViewWindow& w = m_worldWindow;
    // Taken before the loop because the window itself is moved only after the scale is settled.
    const double dx = w.xMax - w.xMin, dy = w.yMax - w.yMin;
    // The band left of the stations holds the title block as it is drawn:
    // long place names widen it, and the scale chosen then may lengthen
    // the scale line, so it is measured again until it holds.
    double left = kFieldDiagramLeftMm;
    uint16_t scale = 0;
    for (int pass = 0; pass < kFieldDiagramFitPasses; ++pass) {
        const double usableX = width - left;
        const double usableY = height - kFieldDiagramBottomMm;
        // The tighter direction decides. With a sheet 300 mm wide, dx of 300 and left at 60,
        // usableX is 240 and the need is 1250, so the scale is 1500. If the title block then needs
        // 85 mm, the next pass has 215 mm, needs about 1395, stays at 1500 and the loop ends.
        const double required =
            dx / usableX > dy / usableY ? 1000.0 * dx / usableX : 1000.0 * dy / usableY;
        scale = ChooseFieldDiagramScale(required);
        const double needed = Plan::ShortTitleBlockRightMm(scale) + kFieldDiagramTitleGapMm;
        if (!(needed > left)) break;
        left = needed;
    }
    // Ground metres per millimetre of paper: 1.5 at 1:1500, so a left band of 85 mm moves xMin by
    // 127.5 m.
    const double factor = scale / 1000.0;
    w.xMin -= left * factor;
    w.yMin -= kFieldDiagramBottomMm * factor;
    // Measured from the xMin and yMin just moved, so the order matters. The window becomes exactly
    // the sheet, and spare paper falls to the right and at the top.
    w.xMax = w.xMin + width * factor;
    w.yMax = w.yMin + height * factor;
    const MapRegion sheet(w.xMin, w.yMin, w.xMax, w.yMax);
    CreateNamedDrawing(kFieldDiagramTitle, kFieldDiagramContainerKind, scale, kPlanFieldDiagram, &sheet);
    if (m_container) m_container->RetrievePlanLots();
    return 1;
}

// ---- CP numbers

int16_t CCadView::ReadCpNumberReply(const std::string& answerFile) {
    std::ifstream in(FsPath(answerFile), std::ios::binary);
    // A missing answer returns 0 before the frame's list is cleared, so the earlier numbers
    // survive.
    if (!in) return 0;
    FrameService& frame = Frame();
    frame.ClearCvNumbers();
    std::string line;
    // The first line is read and dropped; numbers start on the second. An empty file counts as a
    // reply without numbers and returns 1.
    if (!NextReplyLine(in, line)) return 1;
    while (NextReplyLine(in, line)) {
        if (line.empty() || StartsWithEnd(line)) break;
        frame.AddCvNumber(line);
    }
    return 1;
}

void CCadView::OnRequestCp() {
    // Checked first, so that no program is started when there is no library to receive the
    // numbers.
    SheetLibrary* library = m_container ? m_container->GetSheetLibrary() : nullptr;
    if (!library) return;
    const FrameWaitCursor wait;
    std::string programLine, answerLine, program;
    std::vector<std::string> args;
    if (!GetKwtPathLine(programLine, kCpProgramLine) || !GetKwtPathLine(answerLine, kCpAnswerLine)) return;
    if (!CompanionCommand(programLine, program, args)) return;
    // An answer left from an earlier request is never taken for this one.
    if (!RemoveCompanionAnswer(FsPath(answerLine))) return;
    args.push_back(FileReferenceArgument());
    args.push_back(Format("/Q:%d", static_cast<int>(library->GetCount())));
    // The answer is read only after a run that ended by itself; any other outcome leaves the
    // frame's numbers as they were.
    if (TheLauncher().RunAndWait(program, args, CompanionTimeout()).end != RunEnd::kEnded) return;
    // Numbers are assigned from any answer that could be opened, even one that listed none.
    if (ReadCpNumberReply(answerLine) == 1) library->AssignCpNumbers();
}

// Uses its own program line and only tells the program the file reference: no answer is read and
// the outcome of the run changes nothing here.
void CCadView::OnUpdateCp() {
    const FrameWaitCursor wait;
    std::string programLine, program;
    std::vector<std::string> args;
    if (!GetKwtPathLine(programLine, kCpUpdateLine) || !CompanionCommand(programLine, program, args)) return;
    args.push_back(FileReferenceArgument());
    TheLauncher().RunAndWait(program, args, CompanionTimeout());
}

// ---- Signature

namespace {

CCadView::PictureReader& SignatureReader() {
    // Created on first use, so a reader can be set even while other static objects are being
    // constructed. SetPictureReader and InsertSignature share this one object.
    static CCadView::PictureReader reader;
    return reader;
}

void ShowSignatureError() { Messages().MessageBox("Error", "warning", MsgButtons::Ok, MsgIcon::Warning); }

}  // namespace

void CCadView::SetPictureReader(PictureReader reader) { SignatureReader() = std::move(reader); }

void CCadView::InsertSignature(const std::string& file) {
    CanvasPicture picture;
    const PictureReader& reader = SignatureReader();
    // Reads into a local picture, so a failed read leaves the present signature untouched. The
    // reader is tested before it is called, as none may have been set.
    if (!reader || !reader(file, picture) || picture.width <= 0 || picture.height <= 0) {
        ShowSignatureError();
        return;
    }
    m_signaturePicture = std::move(picture);
    // A zero width makes PlaceSignatureBitmap work out the size anew; otherwise the new picture
    // would take the old one's size.
    m_signatureWidth = m_signatureHeight = 0.0;
    m_flags.signaturePending = 0;
    constexpr int16_t kInsertFactor = 8;
    PlaceSignatureBitmap(kInsertFactor);
}

void CCadView::PlaceSignatureBitmap(int16_t factor) {
    if (m_signaturePicture.width <= 0) {
        ShowSignatureError();
        return;
    }
    // Kept in world units: the picture stays the same size on the plan
    // whatever the zoom later.
    if (!(m_signatureWidth > 0.0)) {
        int32_t clientWidth = 0, clientHeight = 0;
        GetMappedClientSize(clientWidth, clientHeight);
        // World units per client unit. A clip 400 wide over a client of 1000 gives 0.4, so a
        // picture 50 wide at factor 8 becomes 160 wide. Height uses the same value, which keeps
        // the proportions.
        const double perPixel = (m_clipRect->GetRight() - m_clipRect->GetLeft()) / std::max(clientWidth, 1);
        m_signatureWidth = factor * m_signaturePicture.width * perPixel;
        m_signatureHeight = factor * m_signaturePicture.height * perPixel;
    }
    DrawSignature();
    // From here on RedrawSignatureBitmap draws the picture, even if DrawSignature just left it out
    // for being out of range.
    m_flags.signaturePending = 1;
}

void CCadView::RedrawSignatureBitmap() {
    if (m_flags.signaturePending != 1 || m_signaturePicture.width <= 0) return;
    const Workspace& ws = theWorkspace();
    const double x = ParseDouble(ws.GetSignaturePositionText()), y = ws.GetSignaturePositionY();
    const ClipRect& clip = *m_clipRect;
    // Only the anchor, the lower-left corner, is tested: with it outside the clip the whole
    // picture is left out.
    if (x < clip.GetLeft() || x > clip.GetRight() || y < clip.GetBottom() || y > clip.GetTop()) return;
    DrawSignature();
}

// The position is read from the workspace at each draw, so a changed position takes effect at the
// next one; only the size is kept in the view.
void CCadView::DrawSignature() {
    const Workspace& ws = theWorkspace();
    const double x = ParseDouble(ws.GetSignaturePositionText()), y = ws.GetSignaturePositionY();
    PainterPoint corners[2];
    if (!WorldToScreen(x, y + m_signatureHeight, corners[0]) ||
        !WorldToScreen(x + m_signatureWidth, y, corners[1]))
        return;
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
    m_mapping.ToDevice(corners[0].x, corners[0].y, left, top);
    m_mapping.ToDevice(corners[1].x, corners[1].y, right, bottom);
    // The mapping may turn an axis round, so the smaller coordinate is taken as left and top, and
    // the size as a distance.
    const auto l = static_cast<int32_t>(std::lround(std::min(left, right)));
    const auto t = static_cast<int32_t>(std::lround(std::min(top, bottom)));
    const auto w = static_cast<int32_t>(std::lround(std::abs(right - left)));
    const auto h = static_cast<int32_t>(std::lround(std::abs(bottom - top)));
    // At least one pixel each way, so that a picture zoomed far out does not shrink to an empty
    // rectangle.
    m_canvas->DrawPicture(m_signaturePicture, l, t, std::max(w, 1), std::max(h, 1));
}
