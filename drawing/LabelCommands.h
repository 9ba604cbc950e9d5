#pragma once
// The label commands built on picks: the field diagram's point, line and
// "see PA" labels, and the abuttal lot numbers that count on from a
// picked reference text.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "drawing/SequenceCommand.h"
#include "output/OutputDevice.h"

class GraphicContainer;
class GraphicText;
class Linear;
struct TextPlacement;

inline constexpr char kNoPaNumber[] = "No PA Number Attached to this line !";
inline constexpr char kInputStepSize[] = "Input Step Size in mm ..";
inline constexpr char kAcceptQuestion[] = "Accept ?";
inline constexpr char kAcceptCaption[] = "Confirm";

// A field-diagram line stands for no observed line of the job.
constexpr int32_t kFieldDiagramLineLink = -1;
bool IsFieldDiagramLine(const Linear& line);
// The line name's PA number (its first 20 characters) and the suffix the
// labels repeat (from its 30th character on); a shorter name gives a
// shorter number and no suffix.
std::string FieldDiagramPaNumber(const std::string& name);
std::string FieldDiagramSuffix(const std::string& name);

// Label kinds and styles of the field diagram.
constexpr float kFieldPointLabelHeight = 3.0f;
constexpr float kFieldLineLabelHeight = 2.5f;
constexpr uint8_t kFieldRed = 1;
constexpr uint8_t kFieldBlack = 0;

// Point Label: one picked point. On a point whose first line is a
// field-diagram line, its easting ("T"/"B") and northing ("U"/"S") from
// the origin; on any other, a coordinate label. 1 labelled, 0 cancelled.
class FieldPointLabelCommand : public SequenceCommand {
public:
    explicit FieldPointLabelCommand(GraphicContainer& drawing) : m_drawing(drawing) {}
    CadStep Start() override;

private:
    GraphicContainer& m_drawing;
};

// Line Label (bearing and distance) and P&A Label ("LIHAT" and the PA
// number) of one picked line. 1 when a line was picked, 0 cancelled.
class FieldLineLabelCommand : public SequenceCommand {
public:
    enum class Kind { BearingDistance, PaReference };
    FieldLineLabelCommand(GraphicContainer& drawing, Kind kind) : m_drawing(drawing), m_kind(kind) {}
    CadStep Start() override;

private:
    void Label(Linear& line);

    GraphicContainer& m_drawing;
    Kind m_kind;
};

// The abuttal counter read from a reference text: its leading whole number
// as strtol reads it, clamped to 32 bits; false when no next number fits.
bool NextAbuttalLotNumber(const std::string& reference, int32_t& next);

// Abuttal Lot Number: the reference text picked, the next lot number made
// and placed by the step dialog until "Accept ?" says Yes. The dialog gets
// the step (paper mm) and direction (1 left, 2 right, 3 down, 4 up) and
// answers 1 on OK. 1 with the number filed (GetPlaced), 0 when nothing
// was placed.
class AbuttalLotNumberCommand : public SequenceCommand {
public:
    using StepDialog = std::function<int16_t(double& step, int16_t& direction)>;
    AbuttalLotNumberCommand(GraphicContainer& drawing, StepDialog dialog, double step, int16_t direction);
    ~AbuttalLotNumberCommand() override;
    CadStep Start() override;
    GraphicText* GetPlaced() const { return m_placed; }
    int32_t GetCounter() const { return m_counter; }
    double GetStep() const { return m_step; }
    int16_t GetDirection() const { return m_direction; }

private:
    CadStep Place(const TextPlacement& reference);

    GraphicContainer& m_drawing;
    StepDialog m_dialog;
    double m_step;
    int16_t m_direction;
    int32_t m_counter = 1;
    std::unique_ptr<GraphicText> m_label;
    GraphicText* m_placed = nullptr;
};

// Stone Number: the label of the two numbers and the symbol size dragged
// into place from (x, y); 1 filed, 0 dropped.
int16_t PlaceStoneNumberAt(GraphicContainer& drawing, double x, double y, const std::string& upper,
                           const std::string& lower, int16_t size);
