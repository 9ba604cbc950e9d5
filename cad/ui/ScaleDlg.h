#pragma once
// "Scale" (199) of Rect. Copy and Polygon Copy over its form
// (cad/ScaleForm.h): box 1000 beside "Scale", check boxes 3168 "Clip With
// Text" and 3166 "Same Text Size", "OK". Esc cancels.

#include "cad/ScaleForm.h"
#include "platform/qt/EnterDialog.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

class CScaleDlg : public EnterDialog {
public:
    explicit CScaleDlg(ScaleForm& form, QWidget* parent = nullptr);
    QLineEdit* FactorEdit() const { return m_edit; }
    QCheckBox* ClipWithTextBox() const { return m_clip; }
    QCheckBox* SameTextSizeBox() const { return m_same; }
    QPushButton* OkButton() const { return m_ok; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnOk();

    ScaleForm& m_form;
    QLineEdit* m_edit;
    QCheckBox* m_clip;
    QCheckBox* m_same;
    QPushButton* m_ok;
};

// Makes the Qt dialog the one the view opens.
void InstallQtScaleDialog();
