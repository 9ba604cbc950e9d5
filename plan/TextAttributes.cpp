/*
 * Lets the user edit a text's attributes and returns 1 when the dialog's fields were applied. A
 * text whose attribute has a partner goes to the bearing and distance label editor instead, which
 * needs a drawing; without one the answer is 0.
 */
#include "model/ActiveView.h"
#include "model/Attribute.h"
#include "plan/GraphicText.h"

int16_t ActiveDrawingView::EditTextAttributes(GraphicText& text) {
    const Attribute* content = text.GetAttribute();
    if (content && content->GetPartner()) {
        GraphicContainer* drawing = GetGraphicContainer();
        return drawing ? text.EditBearingDistanceLabel(*drawing) : static_cast<int16_t>(0);
    }
    TextAttributeFields fields;
    text.GetFontFlags(fields.bold, fields.italic, fields.underline, fields.fourth);
    text.GetPosition(fields.x, fields.y);
    fields.font = text.GetFont();
    fields.colour = text.GetColour();
    fields.height = text.GetHeight();
    text.GetBearing(fields.bearing);
    // The fields are a copy, so on any answer but 1 none of the setters below runs.
    if (ShowTextAttributeDialog(text, fields) != 1) return 0;
    text.SetFontFlags(static_cast<uint8_t>(fields.bold), static_cast<uint8_t>(fields.italic),
                      static_cast<uint8_t>(fields.underline), fields.fourth);
    text.SetPosition(fields.x, fields.y);
    text.SetFont(fields.font);
    text.SetColour(fields.colour);
    text.SetHeight(fields.height);
    text.SetBearing(fields.bearing);
    return 1;
}
