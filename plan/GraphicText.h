#pragma once
// One text of a drawing: bearing and distance labels, lot numbers, areas,
// stone numbers, coordinates, title-block lines, the stamp, grid labels and
// free text. The text holds no string of its own: it owns a display value
// (its content) and shows whatever that formats to, and adds where and how
// it is drawn, and the rotated box the drawing's cells file it under and
// picking tests against.
//
// A text may have no content (a file can hold a null reference there): it
// is then kept, stored and read back, but acts as empty: never drawn, hit
// or shown.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "model/ActiveView.h"
#include "model/Attribute.h"
#include "model/JobGeneration.h"
#include "model/Location.h"
#include "model/Spatial.h"
#include "platform/Object.h"
#include "platform/ObjectPool.h"

// Roles of a text.
enum TextRole : uint8_t {
    kTextOrdinary = 0,
    kTextSheetFurniture = 1,  // title-block lines, the stamp
    kTextGridEasting = 2,     // label of an easting grid line
    kTextGridNorthing = 3,    // label of a northing grid line
    kTextPlanTable = 22,
};

// Who made a text, kept with it in the job file: labelling again takes
// away and lays anew what the automatic labelling made (the field
// diagram's bearings and distances included), and leaves what the user
// made; a label the user moved or edited afterwards stands for the label
// it was.
enum TextMaker : uint8_t {
    kMadeByHand = 0,
    kMadeByLabelling = 1,
    kLabelMovedByHand = 2,
    kLabelEditedByHand = 3,
    // The field diagram's station ids, lot labels and marks: Auto Label
    // replaces those it lays again itself.
    kLaidByFieldDiagram = 4,
};

// Justification bytes.
enum TextJustification : uint8_t {
    kJustifyLeft = 1,
    kJustifyCentre = 2,
    kJustifyRight = 3,
    kJustifyBottom = 4,
    kJustifyTop = 5,
};

// Directions of ShiftByPaperDistance.
enum TextShift : int16_t {
    kShiftBack = 1,
    kShiftForward = 2,
    kShiftLower = 3,
    kShiftUpper = 4,
};

class Linear;
class Lot;
class PolygonGeometry;
class ReducedLine;
class SurveyLine;

class GraphicText : public CObject {
    DECLARE_SERIAL(GraphicText)
public:
    // Held by the million in a large drawing.
    VLX_POOLED_OBJECTS
    // Height and TrueType size 2.0 (not 1.44 apart until SetHeight), the
    // stroke font, justification left and top, visible.
    GraphicText();
    ~GraphicText() override;
    GraphicText(const GraphicText&) = delete;
    GraphicText& operator=(const GraphicText&) = delete;

    // Storing writes the newest layout; loading follows the version of the
    // job file being read. Content and attached location are owned: a file
    // that gives one object to two owners is a bad-index error.
    void Serialize(Archive& ar) override;

    // ---- Content and string

    // Takes the content (null for none), freeing the present one.
    void SetAttribute(std::unique_ptr<Attribute> content);
    const Attribute* GetAttribute() const { return m_content.get(); }
    // The content to change in place: the text counts as changed
    // (GetChangeStamp). Whoever keeps the pointer asks again before each
    // change.
    Attribute* EditAttribute() {
        NoteChanged();
        return m_content.get();
    }
    // The content's text; without content a new Text holding it.
    void SetText(const std::string& text);
    // The shown string: an Angle's spaced text, every other kind's text. 1
    // when non-empty; without content 0 and `out` untouched.
    int16_t GetText(std::string& out) const;
    // The content's wrap width (world units, 0 one line); 0 without.
    int16_t GetWrapWidth() const;

    // ---- Placement

    void SetPosition(const double& x, const double& y);
    void GetPosition(double& x, double& y) const;
    // Subtracts (dx, dy) from the insertion point.
    void OffsetBy(const double& dx, const double& dy);
    // A packed bearing; from 180 on the text is turned to read left to
    // right and marked upside-down.
    void SetBearing(double bearing);
    void GetBearing(double& bearing) const;
    void SetAngle(const double& radians);
    double GetAngle() const { return m_angle; }
    uint8_t IsUpsideDown() const { return m_upsideDown; }
    // Sets the mark alone, the drawn angle as it is (a text put back).
    void SetUpsideDown(uint8_t on) {
        m_upsideDown = on;
        NoteChanged();
    }
    // Height in paper millimetres; the TrueType size becomes 1.44 x it.
    void SetHeight(float height);
    float GetHeight() const { return m_height; }
    float GetTrueTypeSize() const { return m_trueTypeSize; }
    void SetAlignment(uint32_t code) { m_alignment = static_cast<int32_t>(code); }
    int32_t GetAlignment() const { return m_alignment; }
    // Stores the horizontal justification and derives the alignment from
    // it and the vertical one; other codes leave the alignment.
    void SetJustification(uint8_t horizontal);
    uint8_t GetHorizontalJustification() const { return m_horizontal; }
    uint8_t GetVerticalJustification() const { return m_vertical; }
    // Insertion point and alignment for a label kind (signed 8-bit).
    void PlaceByKind(int8_t kind, const double& x, const double& y);
    // Moves the text by paper millimetres (TextShift), then draws it.
    void ShiftByPaperDistance(double mm, int16_t direction);
    // Turns the insertion point clockwise about the base by `angle`
    // radians, and the drawn text with it; a text marked upside-down stays
    // marked, so its bearing turns by the angle too.
    void RotateAbout(double baseX, double baseY, double angle);
    void SetReference(double x, double y, double angle);
    void GetReference(double& x, double& y, double& angle) const;

    // ---- Style and bookkeeping

    void SetFont(uint16_t font) { m_font = font; }
    uint16_t GetFont() const { return m_font; }
    void SetColour(uint8_t colour) { m_colour = colour; }
    uint8_t GetColour() const { return m_colour; }
    void SetFontFlags(uint8_t bold, uint8_t italic, uint8_t underline, int16_t fourth);
    void GetFontFlags(int16_t& bold, int16_t& italic, int16_t& underline, int16_t& fourth) const;
    void SetRole(uint8_t role) { m_role = role; }
    uint8_t GetRole() const { return m_role; }
    // The drawing pass that last handled the text.
    void SetVisitStamp(uint32_t stamp) { m_visitStamp = stamp; }
    uint32_t GetVisitStamp() const { return m_visitStamp; }
    void SetLineNumber(uint16_t number) { m_lineNumber = number; }
    uint16_t GetLineNumber() const { return m_lineNumber; }
    // TextMaker; copies (CopyTo) are the copier's own, made by hand.
    void SetMaker(uint8_t maker) {
        m_maker = maker;
        NoteChanged();
    }
    uint8_t GetMaker() const { return m_maker; }
    // When the text last changed where, how high or at what angle it
    // stands, what it shows, or who made it, or was filed in a drawing's
    // cells: a stamp from one count over all texts (LastChange), so a
    // drawing tells the texts changed since it last looked without
    // comparing them. Every such change goes through NoteChanged.
    uint32_t GetChangeStamp() const { return m_changed; }
    void NoteChanged() {
        m_changed = ++s_lastChange;
        JobChanges::Bump();
    }
    static uint32_t LastChange() { return s_lastChange; }
    // Whether a stamp is later than another, for stamps less than 2^31
    // changes apart.
    static bool IsLater(uint32_t stamp, uint32_t than) {
        return static_cast<int32_t>(stamp - than) > 0;
    }
    void SetVisible(uint8_t visible) { m_visible = visible; }
    uint8_t GetVisible() const { return m_visible; }
    // The point the text points at with a leader arrow (owned; null none).
    void SetAttachedLocation(std::unique_ptr<Location> location);
    Location* GetAttachedLocation() const { return m_location.get(); }
    const TextBoxCorners& GetBox() const { return m_box; }
    bool IsExtentValid() const { return m_extentValid != 0; }

    // ---- Drawing and picking

    // The text's TrueType style made the device's current one.
    void SelectTextStyle() const;
    // Measures the box: 1, or 0 for an empty string (the box as it was).
    // A text in the stroke font is measured as the stroke font draws it
    // (its glyphs are wider than the TrueType face's and stand on their
    // baseline), so that it is picked on its glyphs and written to DXF
    // where it is drawn; a text in a TrueType face, and the two-part stone
    // numbers and coordinates, in the TrueType face.
    int16_t UpdateExtent();
    // Measures the box for `text`, as GetText gave it (not empty) and
    // unchanged since: a text measured again at other sizes or places.
    void UpdateExtentOf(const std::string& text);
    // True when the box is the stroke font's (see UpdateExtent); not
    // without a loaded stroke font, which draws nothing.
    bool IsBoxedAsStrokes() const;
    // 1 draws, 0 erases.
    void Draw(int16_t mode);
    // kHit (0) when the point lies on the text, else kNoHit (1).
    int16_t HitTest(const double& x, const double& y);
    // 1 when the display switch of the content's kind is on.
    int16_t IsShown() const;

    // ---- Editing

    // The other text gets a clone of the content and this text's placement
    // and style; box, reference, line number, visibility and attached
    // location are left out. 1.
    int16_t CopyTo(GraphicText& other) const;
    // The caller has taken the text out of its drawing. With a drawing
    // window open, its drawing keeps the text for undelete and owns it from
    // then on (HoldsDeleted tells); without one nothing takes it. Either way
    // the partner link is cleared, the text erased and "Text Deleted!"
    // shown. 1.
    int16_t Delete();
    // Files the text in the drawing of the active drawing window, which
    // takes it over: 1. Without a drawing window nothing takes it: 0.
    int16_t AddToActiveContainer();
    // Lets the user drag the text (a text drawn in several lines as a
    // block): 1 when moved, 0 when cancelled (the text put back).
    int16_t DragMove();
    int16_t DragTextBlock();
    // The view's drag of the text's outline (of its box for a block): the
    // answer (1 dropped) and the dropped point in (x, y); the text stays
    // where it is.
    int16_t DragOutline(double& x, double& y);
    // Puts the text at a dropped point; a block takes the alignment a
    // dropped block gets.
    void PlaceDropped(double x, double y);

    // ---- Initialisers of plan layout and labelling: height, position, the
    // view's current font and a new content.

    void InitTitleText(const std::string& text, double x, double y, float height,
                       int16_t wrapWidth);
    void InitText(const std::string& text, double x, double y, float height);
    void InitNumberText(const std::string& text, double x, double y, float height);

    // Makes this text the surveyor's stamp of a kind (1 to 8) for a plan
    // of a type, at a scale, hanging from the paper's top-left corner
    // (plan/Stamp.cpp). 1, or 0 for a plan type without a stamp (the text
    // is left as it was).
    int16_t BuildStamp(uint8_t kind, int8_t planType, int16_t scale, double paperLeft,
                       double paperTop);

    // ---- Bearing and distance labels (plan/LineLabels.cpp)
    //
    // The receiver is a template: its height is the labels' height and its
    // angle field holds the line's bearing while a pair is built. New texts
    // are filed in the container.

    // A pair of a bearing (packed ddd.mmss) and a distance text.
    void BuildLineLabels(double x1, double y1, double x2, double y2, GraphicContainer& container,
                         const double& bearing, const double& distance, uint8_t kind,
                         uint8_t annotation, uint8_t rounding, uint8_t decimals, uint8_t unit,
                         uint8_t fitSpacing, uint16_t lineNumber);
    // The anchor of one part (3 bearing, 5 distance) for a kind, at a
    // drawing scale.
    static void ComputeLabelAnchor(double midX, double midY, double& x, double& y,
                                   const double& bearing, uint8_t kind, int16_t part,
                                   double scale);
    // Shifts a placed text by the kind's 1 mm gap; draws it.
    void ApplyLabelGap(int16_t part, uint8_t kind);
    // 4 (stacked) when the sample label is at least as long as the line,
    // else 6 (side by side).
    uint8_t ChooseLabelLayout(double x1, double y1, double x2, double y2);
    int16_t BuildIndexPlanLineLabels(double x1, double y1, double x2, double y2,
                                     GraphicContainer& container, const double& bearing,
                                     const double& distance, uint16_t lineNumber);
    // One text of a pair for the plan's automatic labelling.
    void BuildAutoLineLabel(double x1, double y1, double x2, double y2,
                            GraphicContainer& container, const double& bearing,
                            const double& distance, int16_t mode, int16_t part,
                            uint16_t lineNumber, int16_t styleCode);
    // One text by the view's label settings: 1, or 0 when the view's kind
    // has no text of that part.
    int16_t InitBearingOrDistanceLabel(double x1, double y1, double x2, double y2,
                                       GraphicContainer& container, const double& bearing,
                                       const double& distance, int16_t part);

    // ---- Grid and coordinate labels (plan/GridLabels.cpp)

    // A new grid-coordinate label at (x, y), filed; the receiver only
    // holds its bearing. Nothing for a side code other than 18 to 21.
    void BuildGridLabel(int16_t side, const double& x, const double& y,
                        GraphicContainer& container);
    // Makes the receiver the point's coordinate label beside it; drawn. 1.
    int16_t InitCoordinateLabel(Location& point);
    // A new coordinate label of the point, filed. 1.
    static int16_t CreateCoordinateLabel(GraphicContainer& container, Location& point);

    // The automatic label of a drawn survey line (or of a plain line, by
    // its own vertices): 1, or 0 when it has no end points.
    int16_t BuildLineLabel(Linear& line, GraphicContainer& container);
    // Mark-type and stone-number labels at a line's end points not yet
    // labelled: 1, or 0 without end points or job line.
    int16_t LabelLineEndMarks(Location& from, Location& to, ReducedLine& line,
                              GraphicContainer& container);
    int16_t LabelSurveyLineStoneNumbers(SurveyLine& line, GraphicContainer& container);

    // ---- Lot labels (plan/LotLabels.cpp)

    // The lot number and area inside the lot: 1, or 0 when the label point
    // lies outside the plan's drawing area or the lot has no boundary.
    // `made`, when given, receives the number and the area filed;
    // `outline`, when given, the lot's boundary the labels were laid in.
    int16_t LabelLot(Lot& lot, GraphicContainer& plan, GraphicText** made = nullptr,
                     PolygonGeometry* outline = nullptr);
    // 1 when the four corners of the text's box lie inside the polygon.
    int16_t IsInsidePolygon(const PolygonGeometry& polygon) const;

    // ---- Labels through the "Bearing & Distance" dialog
    // (plan/InteractiveLabels.cpp)

    // Label a picked line (by its job line when it has one), or the line
    // between two points: 1, or 0 when the dialog was cancelled.
    int16_t BuildBearingDistanceLabel(Location& from, Location& to, Linear& line,
                                      GraphicContainer& container);
    int16_t BuildTwoPointLabel(double x1, double y1, double x2, double y2,
                               GraphicContainer& container);
    int16_t BuildLabelsFromDialog(double x1, double y1, double x2, double y2, double bearing,
                                  double distance, GraphicContainer& container);
    // Changes the pair of the receiver (a picked label): 1, or 0 when the
    // dialog was cancelled or a needed half of the pair is missing (then
    // nothing changes). The receiver is filed again by the caller.
    int16_t EditBearingDistanceLabel(GraphicContainer& container);
    // Places the given texts of a pair (either may be null) for a new
    // kind around the receiver's insertion point.
    void ReplaceLineLabels(GraphicText* bearingText, GraphicText* distanceText,
                           GraphicContainer& container, const double& bearing, uint8_t kind);

private:
    // BuildLineLabels for texts laid along `bearing` that print `shown`; a
    // fitted bearing spreads over the line less `fitInset` (world units)
    // at either end.
    void BuildShownLineLabels(double x1, double y1, double x2, double y2,
                              GraphicContainer& container, const double& shown,
                              const double& bearing, const double& distance, uint8_t kind,
                              uint8_t annotation, uint8_t rounding, uint8_t decimals,
                              uint8_t unit, uint8_t fitSpacing, uint16_t lineNumber,
                              double fitInset);
    struct LabelTextStyle {
        double textBearing;
        float height;
        uint8_t colour;
        bool fit;
        double x1, y1, x2, y2;
    };
    // A new text of the content, anchored, placed, gapped and filed.
    static GraphicText* FileLabelText(std::unique_ptr<Attribute> content, double midX,
                                      double midY, const double& bearing, uint8_t kind,
                                      int16_t part, GraphicContainer& container,
                                      const LabelTextStyle& style);
    // Places a new label text by kind at its part's anchor, gaps and files it.
    static GraphicText* AnchorAndFile(std::unique_ptr<GraphicText> text, double midX, double midY,
                                      const double& bearing, uint8_t kind, int16_t part,
                                      GraphicContainer& container);

    void TakeContent(std::unique_ptr<Attribute> content);
    void Init(std::unique_ptr<Attribute> content, double x, double y, float height);
    // Sets the device's TrueType style with another alignment.
    void SelectTextStyle(int32_t alignment) const;

    static inline uint32_t s_lastChange = 0;

    // Members by size, largest first: a district import holds hundreds of
    // thousands of texts, and padding between them is paid each time.
    // Whatever changes m_x, m_y, m_angle, m_height, m_content or m_maker
    // calls NoteChanged.
    std::unique_ptr<Attribute> m_content;
    TextBoxCorners m_box{};
    double m_x = 0.0;
    double m_y = 0.0;
    std::array<double, 3> m_reference{};
    double m_angle = 0.0;
    std::unique_ptr<Location> m_location;
    Saved<int32_t> m_alignment = 0;
    float m_height = 2.0f;
    float m_trueTypeSize = 2.0f;
    uint32_t m_visitStamp = 0;
    Saved<int16_t> m_fourth = 0;
    Saved<uint16_t> m_font = kStrokeFontIndex;
    Saved<uint16_t> m_lineNumber = 0;
    int16_t m_extentValid = 0;
    Saved<uint8_t> m_role = kTextOrdinary;
    // Stone numbers and coordinates show a second box beside the first.
    bool m_twoBoxes = false;
    uint8_t m_upsideDown = 0;
    Saved<uint8_t> m_colour = 0;
    Saved<uint8_t> m_bold = 0;
    Saved<uint8_t> m_italic = 0;
    Saved<uint8_t> m_underline = 0;
    Saved<uint8_t> m_visible = 1;
    uint8_t m_maker = kMadeByHand;
    uint8_t m_horizontal = kJustifyLeft;
    uint8_t m_vertical = kJustifyTop;
    // GetChangeStamp; in what was the padding after the bytes above.
    uint32_t m_changed = ++s_lastChange;
};
