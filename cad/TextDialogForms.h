#pragma once
// What the text dialogs of the drawing window show and decide, without the
// widgets: "Text Attribute" (101), "Text Label" (204), "Bearing & Distance"
// (102) and "Font" (216). The opener fills a form, the Qt dialog
// (cad/ui/TextDialogs) shows its texts and lists and forwards the buttons,
// and the opener reads the values back after OK. A list's selection is its
// position, -1 for none. Texts are Windows-1252 bytes.

#include <cstdint>
#include <string>
#include <vector>

#include "model/ActiveView.h"

class Attribute;
class GraphicText;
class TextDialogService;

// Attribute kind codes the dialogs look at.
enum TextKind : uint8_t {
    kTextKindText = 0,
    kTextKindLot = 1,
    kTextKindArea = 2,
    kTextKindBearing = 3,
    kTextKindDistance = 5,
    kTextKindMarker = 6,
    kTextKindStone = 7,
    kTextKindCoordinates = 9,
    kTextKindNumText = 10,
};

// ---- "Font" (216)

class FontForm {
public:
    // In and out: height (paper millimetres), face name, colour code.
    double m_height = 1.0;
    std::string m_face = "Arial";
    uint8_t m_colour = 0;

    // Fills the Size box, the face list (sorted, the entry beginning with
    // the face selected, else the first) and the colour list; on a black
    // screen colour 23 opens as 0.
    void Open(bool blackScreen);
    // False (the dialog stays) without a face or with an empty Size box.
    bool Ok();

    std::string m_sizeText;
    std::vector<std::string> m_faces;
    int m_faceSel = -1;
    std::vector<std::string> m_colours;
    int m_colourSel = -1;
};

// ---- "Text Label" (204)

class TextLabelForm {
public:
    // Filled by the opener, read back after OK.
    uint8_t m_kind = 0;
    uint8_t m_unit = 0;
    uint8_t m_printUnit = 0;
    int16_t m_spacing = 0;
    uint8_t m_rounding = 1;
    uint8_t m_decimals = 0;
    double m_area = 0.0;  // kind 2 only

    // Fills the lists by kind; a list of one "NONE", "None" or "Decimal"
    // has it selected.
    void Open();
    // Selection changes take effect at once.
    void OnDecimals(int position);
    void OnRounding(int position);
    void OnUnit(int position);
    void OnPrintUnit(int position);
    // False (stays) for a bearing with an empty Space In Between.
    bool Ok();

    std::string m_spacingText;
    bool m_spacingReadOnly = true;
    std::vector<std::string> m_decimalsList, m_roundingList, m_unitList, m_printUnitList;
    int m_decimalsSel = -1, m_roundingSel = -1, m_unitSel = -1, m_printUnitSel = -1;
};

// ---- "Text Attribute" (101)

class TextAttrForm {
public:
    // Loads the text's content and attribute and the fields the opener
    // read from the text.
    void Load(GraphicText& text, const TextAttributeFields& fields);
    // "<-->" on a bearing: the number of the text box turned by 180.
    void OnSwap();
    // "&Label": "Text Label" on the display options; 1 on OK.
    int16_t OnLabel(TextDialogService& dialogs);
    // "&Font": "Font" on height, face and colour; 1 on OK.
    int16_t OnFont(TextDialogService& dialogs);
    // OK: the content into the attribute (a message under "Error" and
    // false on a bad format), then position, rotation and size.
    bool Ok();

    // The text edited: its content is taken for a change only on OK.
    GraphicText* m_text = nullptr;
    uint8_t m_kind = 0;
    TextAttributeFields m_fields;
    int16_t m_textStyle = 0;
    uint8_t m_unit = 0;
    uint8_t m_printUnit = 0;
    uint8_t m_format = 0;
    uint8_t m_annotation = 0;
    uint8_t m_rounding = 1;
    uint8_t m_decimals = 3;
    int16_t m_spacing = 0;

    // What the dialog shows.
    std::string m_content;
    std::string m_typeText;
    bool m_swapEnabled = false;
    std::string m_xText, m_yText, m_rotationText, m_sizeText;
    // The box a refused OK is about.
    enum Box { kContentBox, kXBox, kYBox, kRotationBox, kSizeBox };
    Box m_refused = kContentBox;

private:
    bool StoreContent();
};

// ---- "Bearing & Distance" (102)

class BrgDistAttrForm {
public:
    double m_bearing = 0.0;
    double m_distance = 0.0;
    int16_t m_valuesGiven = 0;
    uint8_t m_unit = 0;
    uint8_t m_decimals = 3;
    uint8_t m_format = 4;
    uint8_t m_annotation = 0;
    uint8_t m_rounding = 1;
    int16_t m_spacing = 1;
    int16_t m_font = 0;
    float m_height = 0.0f;
    uint8_t m_colour = 0;

    void Open();
    void OnSwap();
    // The Unit list's selection changed: the distance is converted.
    void OnUnit(int position);
    int16_t OnFont(TextDialogService& dialogs);
    // False (stays) while the Bearing or the Distance box is empty, or
    // holds no bearing or no distance above 0 (refused with the message).
    bool Ok();

    std::string m_bearingText, m_distanceText;
    bool m_distanceRefused = false;  // else the bearing was
    std::vector<std::string> m_annotationList, m_formatList, m_spacingList, m_decimalsList,
        m_roundingList, m_unitList;
    int m_annotationSel = -1, m_formatSel = -1, m_spacingSel = -1, m_decimalsSel = -1,
        m_roundingSel = -1, m_unitSel = -1;
};

// The dialogs as the core opens them: each answers 1 after OK with the
// form's values, 0 after Cancel. The base cancels every one.
class TextDialogService {
public:
    virtual ~TextDialogService() = default;
    virtual int16_t RunTextAttribute(TextAttrForm& form) { (void)form; return 0; }
    virtual int16_t RunTextLabel(TextLabelForm& form) { (void)form; return 0; }
    virtual int16_t RunBrgDist(BrgDistAttrForm& form) { (void)form; return 0; }
    virtual int16_t RunFont(FontForm& form) { (void)form; return 0; }
};

// The installed dialogs, or the cancelling base. Null restores the base.
TextDialogService& TheTextDialogs();
void SetTextDialogs(TextDialogService* dialogs);
bool HasTextDialogs();
