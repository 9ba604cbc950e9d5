#pragma once
// The "Point Type" and "Line Type" dialogs without their widgets: the
// lists each shows, what opening selects, what choosing a type does to the
// width, and what OK answers. The Qt dialogs (cad/ui/PointLineTypeDlgs)
// show them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cad/ValueForms.h"

// No list entry selected.
constexpr int kNoSelection = -1;

// The point-type list of a region mode, in list order.
const std::vector<std::string_view>& PointTypeList(int16_t regionMode);
// The colour list of both dialogs: the position is the colour code.
const std::vector<std::string_view>& TypeColourList();
// The text a point type is shown by: its abbreviation, "NULL" for 0 (and
// for a code no set knows).
std::string PointTypeText(uint8_t code);
// The point type a chosen text stands for under the region mode's code set.
uint8_t PointTypeCode(const std::string& text);

// "Point Type" (196).
struct PointTypeForm {
    std::string type;  // the abbreviation
    uint8_t colour = 0;
    int16_t regionMode = 0;
    int typeSelection = kNoSelection;
    int colourSelection = kNoSelection;

    // Selects the entry beginning with the text (the search starts after
    // the first entry and comes back to it last) and the colour.
    void Open();
    // Stay with no type selected or a blank one; else the selected text,
    // trimmed, and the selected colour.
    FormClose OnOk();
};

// The width list holds "1" to "15".
constexpr int kLineWidthCount = 15;
// Widths the section lines take when chosen.
constexpr int16_t kSectionLineWidth = 7;

// "Line Type" (192).
struct LineTypeForm {
    int16_t type = 0;
    uint8_t colour = 0;
    int16_t width = 1;
    int typeSelection = kNoSelection;
    int colourSelection = kNoSelection;
    int widthSelection = kNoSelection;

    // Selects the type's entry (none for 70, 71 and codes outside the
    // list), the colour and the entry of the width.
    void Open();
    // Another type chosen: the width list goes to "7" for the section
    // lines, else back to the stored width.
    void OnTypeChosen(int position);
    // Stay with no type selected; else the type, and the colour and width
    // where one is selected.
    FormClose OnOk();
};
