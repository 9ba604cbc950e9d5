#pragma once
// "Label": the MapInfo import's columns to label with, over MiLabelForm.

#include "output/MiLabelForm.h"
#include "platform/qt/EnterDialog.h"

class QLineEdit;
class QListWidget;

class CMiLabelDlg : public EnterDialog {
public:
    // Shows `form`, which the caller has opened.
    explicit CMiLabelDlg(MiLabelForm& form, QWidget* parent = nullptr);

    QListWidget* ColumnList() const { return m_list; }
    QLineEdit* DistanceEdit() const { return m_distance; }
    QLineEdit* SizeEdit() const { return m_size; }
    void OnOk();

private:
    MiLabelForm& m_form;
    QListWidget* m_list = nullptr;
    QLineEdit* m_distance = nullptr;
    QLineEdit* m_size = nullptr;
};
