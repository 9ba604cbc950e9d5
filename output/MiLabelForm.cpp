#include "output/MiLabelForm.h"

#include <cstdlib>

#include "platform/Format.h"

void MiLabelForm::Open() {
    m_columns = m_choice.columns;
    m_distanceEdit = "200";
    m_sizeEdit = Format("%.2lf", static_cast<double>(m_choice.textSize));
}

void MiLabelForm::Ok(const std::vector<int>& selectedRows) {
    m_choice.chosen.clear();
    if (selectedRows.empty()) return;
    for (int row : selectedRows) m_choice.chosen.push_back(row);
    m_choice.duplicateDistance = std::atof(m_distanceEdit.c_str());
    if (!m_sizeEdit.empty()) m_choice.textSize = static_cast<float>(std::atof(m_sizeEdit.c_str()));
}
