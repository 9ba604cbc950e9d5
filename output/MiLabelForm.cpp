/*
 * Open copies the caller's label choice into the edit texts and Ok writes it back through the same
 * reference, so the choice must outlive the form. Ok parses into locals first, which leaves the
 * choice untouched when a box is refused.
 */
#include "output/MiLabelForm.h"

#include "model/TypedBoxes.h"
#include "platform/Format.h"

void MiLabelForm::Open() {
    m_columns = m_choice.columns;
    m_distanceEdit = "200";
    m_sizeEdit = Format("%.2lf", static_cast<double>(m_choice.textSize));
}

bool MiLabelForm::Ok(const std::vector<int>& selectedRows) {
    m_refused = kNoBox;
    if (selectedRows.empty()) {
        m_choice.chosen.clear();
        return true;
    }
    // Both boxes are read as a grid cell is, before anything is taken.
    double distance = 0.0;
    if (!m_distanceEdit.empty()) {
        if (!ReadTypedNumber(m_distanceEdit, distance) || distance < 0.0) {
            m_refused = kDistanceBox;
            return RefuseTypedBox(kInvalidDistance);
        }
    }
    // Starting from the current size is what keeps it when the box is empty.
    double size = m_choice.textSize;
    if (!m_sizeEdit.empty() && !ReadPositiveBox(m_sizeEdit, size, kSizeKind)) {
        m_refused = kSizeBox;
        return false;
    }
    m_choice.chosen.clear();
    for (int row : selectedRows) m_choice.chosen.push_back(row);
    m_choice.duplicateDistance = distance;
    m_choice.textSize = static_cast<float>(size);
    return true;
}
