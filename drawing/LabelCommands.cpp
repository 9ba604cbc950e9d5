/*
 * Labels points and lines of a drawing and numbers abutting lots. The point and line commands run
 * a pick first and do their work in the callback that gets its result; a line of the field diagram
 * gets its texts from its own name and measurements, while other lines and points get the ordinary
 * labels. The lot number command also starts from a pick, then loops over a step dialog and a
 * question until the user accepts or gives up. Labels belong to their command until they are
 * released to a drawing.
 */
#include "drawing/LabelCommands.h"

#include <cmath>
#include <limits>

#include "drawing/Discrete.h"
#include "drawing/DrawingAids.h"
#include "drawing/GraphicContainer.h"
#include "drawing/Linear.h"
#include "drawing/PickCommands.h"
#include "drawing/TextEditCommands.h"
#include "model/ActiveView.h"
#include "model/Angle.h"
#include "model/Location.h"
#include "model/LotText.h"
#include "output/OutputDevice.h"
#include "plan/GraphicText.h"
#include "platform/Codes.h"
#include "platform/Format.h"
#include "platform/Services.h"

namespace {

// The two constants cut one line name into parts; characters 21 to 29 lie between them and are
// used by neither helper.
constexpr size_t kPaNumberLength = 20;
constexpr size_t kSuffixStart = 29;  // the 30th character
// Bearings of the field diagram: packed degrees, minutes and seconds,
// spaced.
constexpr uint8_t kFieldBearingUnit = 3;
constexpr int16_t kFieldBearingSpacing = 1;

// A text label of the field diagram, drawn and filed.
void FileFieldText(GraphicContainer& drawing, const std::string& content, double x, double y, float height,
                   uint8_t colour, uint32_t alignment) {
    // Held by the unique_ptr through the set-up and the draw, then released to the drawing. Font,
    // colour and alignment must be set before the draw to show in it.
    auto text = std::make_unique<GraphicText>();
    text->InitText(content, x, y, height);
    text->SetFont(static_cast<uint16_t>(TheDrawingView().GetCurrentFont()));
    text->SetColour(colour);
    text->SetAlignment(alignment);
    text->Draw(kRasterDraw);
    drawing.AddText(text.release());
}

}  // namespace

// A field-diagram line stands for no line of the job. A link of -1 that
// names the job's line 1 walked backwards (a lot's route imported the other
// way round) is that survey line, as every other command reads it.
bool IsFieldDiagramLine(const Linear& line) {
    return line.GetObservedLineId() == kFieldDiagramLineLink && line.GetObservedLine() == nullptr;
}

// A name of 20 characters or fewer comes back whole.
std::string FieldDiagramPaNumber(const std::string& name) { return name.substr(0, kPaNumberLength); }

// The size test guards substr, which throws when the start lies beyond the end. A name of 31
// characters gives its last two, one of 29 or fewer gives an empty suffix.
std::string FieldDiagramSuffix(const std::string& name) {
    return name.size() > kSuffixStart ? name.substr(kSuffixStart) : std::string();
}

// ---- Point Label ------------------------------------------------------------------------

CadStep FieldPointLabelCommand::Start() {
    auto pick = std::make_unique<PickPointCommand>(m_drawing);
    // Taken before the move, since Run receives the unique_ptr; the callback reads the picked
    // location through it.
    PickPointCommand* picked = pick.get();
    return Run(std::move(pick), [this, picked](int16_t result) {
        Location* location = picked->GetPicked();
        if (result != kDone || !location) return CadStep::Finish(kFailed);
        auto* point = dynamic_cast<Discrete*>(location->GetPointFeature());
        // The first attached line alone decides the kind of label: with a survey line in front,
        // the point gets the ordinary coordinate label even if a field diagram line follows. A
        // point without lines, or a location without a Discrete, also gets that label.
        const Linear* first =
            point && !point->GetAttachedLines().empty() ? point->GetAttachedLines().front() : nullptr;
        if (first && IsFieldDiagramLine(*first)) {
            double x = 0.0, y = 0.0;
            location->GetXY(x, y);
            // The letter carries the sign, so the number is printed without it. For x = 12.5, y =
            // -3 and the suffix A the labels read "T 12.500A" and "S 3.000A"; a zero counts with
            // the negative side and gives B or S. Both sit at the same position and differ in
            // alignment, which keeps them apart.
            const std::string suffix = FieldDiagramSuffix(first->GetName());
            FileFieldText(m_drawing, Format(x > 0.0 ? "T %.3lf%s" : "B %.3lf%s", std::fabs(x), suffix.c_str()), x,
                          y, kFieldPointLabelHeight, kFieldRed, kAlignTopRight);
            FileFieldText(m_drawing, Format(y > 0.0 ? "U %.3lf%s" : "S %.3lf%s", std::fabs(y), suffix.c_str()), x,
                          y, kFieldPointLabelHeight, kFieldRed, kAlignBottomRight);
            return CadStep::Finish(kDone);
        }
        auto label = std::make_unique<GraphicText>();
        label->InitCoordinateLabel(*location);
        m_drawing.AddText(label.release());
        return CadStep::Finish(kDone);
    });
}

// ---- Line Label and P&A Label -----------------------------------------------------------

CadStep FieldLineLabelCommand::Start() {
    auto pick = std::make_unique<PickLineCommand>(m_drawing);
    PickLineCommand* picked = pick.get();
    return Run(std::move(pick), [this, picked](int16_t result) {
        Linear* line = picked->GetLine();
        if (result != kDone || !line) return CadStep::Finish(kFailed);
        // Label reports nothing back, so the command ends with kDone even when the line was
        // refused or could not be measured.
        Label(*line);
        return CadStep::Finish(kDone);
    });
}

void FieldLineLabelCommand::Label(Linear& line) {
    double x = 0.0, y = 0.0;
    const bool field = IsFieldDiagramLine(line);
    if (m_kind == Kind::PaReference) {
        // Only a field diagram line carries the number in its name, so other lines are turned down
        // with a message and a beep.
        if (!field) {
            theOutputDevice().SetStatusText(kNoPaNumber);
            theOutputDevice().Beep();
            return;
        }
        if (line.GetMidPoint(x, y) == 0) return;
        FileFieldText(m_drawing, Format("LIHAT %s", FieldDiagramPaNumber(line.GetName()).c_str()), x, y,
                      kFieldPointLabelHeight, kFieldRed, 0);
        return;
    }
    if (!field) {
        // This text only passes the height to BuildLineLabel and goes out of scope at the return;
        // it is not filed itself.
        GraphicText labels;
        labels.SetHeight(TheDrawingView().GetLabelStyle().currentSize);
        labels.BuildLineLabel(line, m_drawing);
        return;
    }
    if (line.GetMidPoint(x, y) == 0) return;
    double bearing = 0.0, distance = 0.0;
    // Everything that can fail comes before the first text is filed, so a line never ends up with
    // a bearing but no distance.
    if (line.GetObservedBearingDistance(bearing, distance) != kDone) return;
    const std::string suffix = FieldDiagramSuffix(line.GetName());
    Angle angle(bearing, kFieldBearingUnit);
    angle.SetSpacing(kFieldBearingSpacing);
    std::string spaced;
    angle.GetSpacedText(spaced);
    FileFieldText(m_drawing, Format("%s%s", spaced.c_str(), suffix.c_str()), x, y, kFieldLineLabelHeight,
                  kFieldBlack, kAlignBottomLeft);
    // Shares the midpoint with the bearing, with the opposite horizontal alignment. A distance of
    // 45.2 with the suffix B reads " 45.200B".
    FileFieldText(m_drawing, Format(" %.3lf%s", distance, suffix.c_str()), x, y, kFieldLineLabelHeight,
                  kFieldBlack, kAlignBottomRight);
}

// ---- Abuttal lot numbers ----------------------------------------------------------------

bool NextAbuttalLotNumber(const std::string& reference, int32_t& next) {
    // "123" gives 124. The largest 32-bit value is refused because adding 1 would overflow, and
    // next is then left as it was.
    const int32_t value = ParseInt(reference);
    if (value == std::numeric_limits<int32_t>::max()) return false;
    next = value + 1;
    return true;
}

AbuttalLotNumberCommand::AbuttalLotNumberCommand(GraphicContainer& drawing, StepDialog dialog, double step,
                                                 int16_t direction)
    : m_drawing(drawing), m_dialog(std::move(dialog)), m_step(step), m_direction(direction) {}

AbuttalLotNumberCommand::~AbuttalLotNumberCommand() = default;

CadStep AbuttalLotNumberCommand::Start() {
    auto pick = std::make_unique<PickReferenceCommand>(m_drawing, false);
    PickReferenceCommand* picked = pick.get();
    return Run(std::move(pick), [this, picked](int16_t result) {
        const TextPlacement reference = picked->GetReference();
        if (result != kDone || !reference.text) return CadStep::Finish(kFailed);
        return Place(reference);
    });
}

// Builds the label in the style of the reference text, with the next number as a LotText
// attribute, then lets the user move it until it is accepted. Step and direction are members, so
// each round of the dialog opens with the values of the round before.
CadStep AbuttalLotNumberCommand::Place(const TextPlacement& reference) {
    const double rx = reference.x, ry = reference.y;
    std::string shown;
    reference.text->GetText(shown);
    if (!NextAbuttalLotNumber(shown, m_counter)) return CadStep::Finish(kFailed);
    m_label = std::make_unique<GraphicText>();
    m_label->SetAttribute(std::make_unique<LotText>(m_counter));
    m_label->SetAngle(reference.angle);
    m_label->SetHeight(reference.height);
    m_label->SetAlignment(static_cast<uint32_t>(reference.alignment));
    m_label->SetFont(static_cast<uint16_t>(TheDrawingView().GetCurrentFont()));
    m_label->SetPosition(rx, ry);
    // Tells whether the label is on the screen, so that a cancel in the first dialog erases
    // nothing.
    bool drawn = false;
    auto erase = [&] {
        if (drawn) m_label->Draw(kRasterErase);
        drawn = false;
    };
    for (;;) {
        theOutputDevice().SetStatusText(kInputStepSize);
        // Any answer but 1 ends the command. After a No the previous trial is still on the screen
        // at this point, hence the erase before the label is freed.
        if (m_dialog(m_step, m_direction) != 1) {
            erase();
            m_label.reset();
            return CadStep::Finish(kFailed);
        }
        // The old trial must be erased before the label moves, as it is erased at its present
        // position. Each trial then starts from the reference point again, so steps of 2 and then
        // 3 place the label 3 away, not 5.
        erase();
        m_label->SetPosition(rx, ry);
        m_label->ShiftByPaperDistance(m_step, m_direction);
        m_label->Draw(kRasterDraw);
        drawn = true;
        const int answer =
            Messages().MessageBox(kAcceptQuestion, kAcceptCaption, MsgButtons::YesNoCancel, MsgIcon::Question);
        // No goes back to the dialog, Yes files the label, and every other answer drops it.
        if (answer == kAnswerNo) continue;
        if (answer != kAnswerYes) {
            erase();
            m_label.reset();
            return CadStep::Finish(kFailed);
        }
        // The label goes to the active container, not by way of m_drawing. An answer of 0 means it
        // was not taken, so it is deleted here; otherwise m_placed merely refers to it.
        GraphicText* label = m_label.release();
        if (label->AddToActiveContainer() == 0) {
            delete label;
            return CadStep::Finish(kFailed);
        }
        m_placed = label;
        return CadStep::Finish(kDone);
    }
}

// Packs the values into a record and passes on the drawing's own answer.
int16_t PlaceStoneNumberAt(GraphicContainer& drawing, double x, double y, const std::string& upper,
                           const std::string& lower, int16_t size) {
    StoneNumberRecord record;
    record.x = x;
    record.y = y;
    record.upper = upper;
    record.lower = lower;
    record.size = size;
    return drawing.PlaceStoneNumber(record);
}
