#pragma once
// "Label" without its widgets: the MapInfo import's columns to label
// with, the distance within which equal labels are left out, and the text
// size. The Qt dialog (output/ui/MiLabelDlg) shows it.

#include <string>
#include <vector>

#include "output/MifReader.h"

class MiLabelForm {
public:
    explicit MiLabelForm(MifLabelChoice& choice) : m_choice(choice) {}

    // The column list, "200" and the text size with "%.2lf".
    void Open();
    // OK with the list's selected rows: none closes without reading the
    // boxes; else the rows become the chosen columns, the distance the
    // first box's number (0 when empty) and the size the second's (kept
    // when empty). False, nothing taken, for a box that holds no number of
    // its kind (a distance of 0 or more, a size above 0), with its message.
    bool Ok(const std::vector<int>& selectedRows);

    std::vector<std::string> m_columns;
    std::string m_distanceEdit;
    std::string m_sizeEdit;
    enum Box { kNoBox, kDistanceBox, kSizeBox };
    Box m_refused = kNoBox;  // the box a false Ok is about

private:
    MifLabelChoice& m_choice;
};
