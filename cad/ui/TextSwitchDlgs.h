#pragma once
// "Change Text Size (mm )" (242), "Delete Text Switch" (104) and "Offset
// Step Size" (215) over their forms (cad/TextSwitchForms.h).

#include <array>

#include "cad/TextSwitchForms.h"
#include "cad/ui/ValueDlgs.h"
#include "platform/qt/EnterDialog.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

// Check boxes 3148 "Bearing", 3149 "Distance", 3150 "Area", 1033 "Lot
// Number", 1034 "Stone Number", 1035 "Coordinates", each with its height
// box; "Change" and "Cancel" (no OK). Enter walks the boxes in row order.
class CTextSizeDlg : public EnterDialog {
public:
    explicit CTextSizeDlg(TextSizeForm& form, QWidget* parent = nullptr);
    QCheckBox* Box(int row) const { return m_boxes[row]; }
    QLineEdit* Edit(int row) const { return m_edits[row]; }
    QPushButton* ChangeButton() const { return m_change; }

protected:
    void showEvent(QShowEvent* event) override;
    void OnEnterKey(QWidget* focused) override;

private:
    void OnChange();

    TextSizeForm& m_form;
    std::array<QCheckBox*, kSizeRowCount> m_boxes{};
    std::array<QLineEdit*, kSizeRowCount> m_edits{};
    QPushButton* m_change;
};

// "Text Option" (Text, Bearing, Distance, Area, Lot Number, Stone Number,
// Coordinates), "Change" (the "&Font" button, "Size", "Font") and "OK";
// the caption follows the mode.
class CTextSwDlg : public EnterDialog {
public:
    explicit CTextSwDlg(TextSwitchForm& form, QWidget* parent = nullptr);
    // By the workspace's switch order (lot number first).
    QCheckBox* KindBox(int kind) const { return m_kinds[kind]; }
    QCheckBox* SizeBox() const { return m_size; }
    QCheckBox* FontBox() const { return m_font; }
    QPushButton* FontButton() const { return m_fontButton; }
    QPushButton* OkButton() const { return m_ok; }

private:
    void OnFont();
    void OnOk();

    TextSwitchForm& m_form;
    std::array<QCheckBox*, kTextSwitchKinds> m_kinds{};
    QCheckBox* m_size;
    QCheckBox* m_font;
    QPushButton* m_fontButton;
    QPushButton* m_ok;
};

// Box 1000, "mm" and "OK" (not the default): Enter in the box moves to OK,
// Enter on OK runs it. Opens at the frame's lower-left corner.
class COffsetStepDlg : public ValueDialog {
public:
    explicit COffsetStepDlg(OffsetStepForm& form, QWidget* parent = nullptr);
    QLineEdit* Edit() const { return m_edit; }
    QPushButton* OkButton() const { return m_ok; }

protected:
    void showEvent(QShowEvent* event) override;
    void OnEnterKey(QWidget* focused) override;

private:
    void OnOk();

    OffsetStepForm& m_form;
    QLineEdit* m_edit;
    QPushButton* m_ok;
};

// Makes the Qt dialogs the ones the text commands open.
void InstallQtTextSwitchDialogs();
