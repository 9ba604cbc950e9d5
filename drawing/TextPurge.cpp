// Deleting every text of a drawing that shows a given value (a line of the
// computation script).

#include <string>
#include <vector>

#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "model/Attribute.h"
#include "output/OutputDevice.h"
#include "plan/GraphicText.h"
#include "platform/Format.h"

namespace {

// The text's value as the purge compares it; false for kinds not compared.
bool PurgeValue(const GraphicText& text, std::string& out) {
    const Attribute* content = text.GetAttribute();
    if (!content) return false;
    switch (content->GetType()) {
        case kAttributeArea:
            content->FormatValue(out);
            return true;
        case kAttributeAngle: {
            double value = 0.0;
            content->GetValueInto(value);
            out = Format("%.4lf", value);
            return true;
        }
        case kAttributeLength:
            content->FormatDistanceValue(out);
            return true;
        case kAttributeText:
        case kAttributeLotText:
        case kAttributeStoneNum:
        case kAttributeCoordinates:
        case kAttributeNumText:
            content->GetText(out);
            return true;
        default:
            return false;
    }
}

}  // namespace

void GraphicContainer::DeleteTextsWithValue(const std::string& value) {
    std::vector<GridCode*> cells;
    for (const auto& [key, cell] : m_cells) cells.push_back(cell.get());
    for (GridCode* cell : cells) cell->DeleteTextsWithValue(*this, value);
}

void GridCode::DeleteTextsWithValue(GraphicContainer& container, const std::string& value) {
    std::vector<int32_t> keys;
    // The list shrinks as texts go: walk a copy.
    for (GraphicText* text : m_texts.Items()) {
        std::string shown;
        if (!PurgeValue(*text, shown) || shown != value) continue;
        container.GetTextCells(*text, keys);
        RemoveTextFromCells(container, text, keys);
        // Without a drawing window the drawing itself keeps it for
        // undelete, so that it is freed once.
        if (!TheDrawingView().GetGraphicContainer())
            container.RememberDeleted(text, kDeletedText);
        text->Delete();
    }
}
