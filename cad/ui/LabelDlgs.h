#pragma once
// "Label Lot Number" (239), "Stone Number" (107), "Polygon Label Setting"
// (244), "Label Grid Text" (279) and "Table Size" (153) over their forms
// (cad/LabelForms.h).

#include <array>
#include <memory>

#include <QDialog>

#include "cad/LabelForms.h"
#include "cad/ui/ValueDlgs.h"
#include "platform/qt/EnterDialog.h"

class QCheckBox;
class QKeyEvent;
class QtGrid;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Box 1000 "Step Size ( mm)", the Direction radios and "OK" (not the
// default): Enter in the box moves to OK. Opens at the frame's corner.
class CLabelAbuttalLotDlg : public ValueDialog {
public:
    explicit CLabelAbuttalLotDlg(LabelLotForm& form, QWidget* parent = nullptr);
    QLineEdit* Edit() const { return m_edit; }
    // By direction code (1 left, 2 right, 3 down, 4 up).
    QRadioButton* Radio(int16_t direction) const { return m_radios[direction - 1]; }
    QPushButton* OkButton() const { return m_ok; }

protected:
    void showEvent(QShowEvent* event) override;
    void OnEnterKey(QWidget* focused) override;

private:
    void OnOk();

    LabelLotForm& m_form;
    QLineEdit* m_edit;
    std::array<QRadioButton*, 4> m_radios{};
    QPushButton* m_ok;
};

// Upper, Lower, "Diameter (mm)", "OK" and "Cancel"; Enter walks the boxes
// while they hold text.
class CStoneNumDlg : public EnterDialog {
public:
    explicit CStoneNumDlg(StoneNumberForm& form, QWidget* parent = nullptr);
    QLineEdit* Upper() const { return m_upper; }
    QLineEdit* Lower() const { return m_lower; }
    QLineEdit* Diameter() const { return m_diameter; }
    QPushButton* OkButton() const { return m_ok; }

protected:
    void showEvent(QShowEvent* event) override;
    void OnEnterKey(QWidget* focused) override;

private:
    void OnOk();

    StoneNumberForm& m_form;
    QLineEdit* m_upper;
    QLineEdit* m_lower;
    QLineEdit* m_diameter;
    QPushButton* m_ok;
};

// Format, "Text Size", "Bearing Rounding", "Distance Decimal", "OK" and
// "Cancel". Enter closes with the values the dialog was opened with.
class CPolyLabelDlg : public EnterDialog {
public:
    explicit CPolyLabelDlg(PolyLabelForm& form, QWidget* parent = nullptr);
    QComboBox* Format() const { return m_format; }
    QComboBox* Rounding() const { return m_rounding; }
    QComboBox* Decimals() const { return m_decimals; }
    QLineEdit* Height() const { return m_height; }
    QPushButton* OkButton() const { return m_ok; }

protected:
    void showEvent(QShowEvent* event) override;
    void OnEnterKey(QWidget* focused) override;

private:
    void OnOk();

    PolyLabelForm& m_form;
    QComboBox* m_format;
    QComboBox* m_rounding;
    QComboBox* m_decimals;
    QLineEdit* m_height;
    QPushButton* m_ok;
};

// "Left", "Right", "Top", "Bottom", "OK", "Cancel".
class CGridTextDlg : public EnterDialog {
public:
    explicit CGridTextDlg(GridTextForm& form, QWidget* parent = nullptr);
    QCheckBox* Box(int side) const { return m_boxes[side]; }

private:
    GridTextForm& m_form;
    std::array<QCheckBox*, 4> m_boxes{};
};

// The size box (4 characters) and "OK", "Cancel".
class CTableSizeDlg : public EnterDialog {
public:
    explicit CTableSizeDlg(TableSizeForm& form, QWidget* parent = nullptr);
    QLineEdit* Edit() const { return m_edit; }
    QPushButton* OkButton() const { return m_ok; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    TableSizeForm& m_form;
    QLineEdit* m_edit;
    QPushButton* m_ok;
};

// The Table Data grid and "OK", "Cancel". OK applies the rows and closes,
// or warns and stays at the first incomplete row; Enter stays in the grid.
class CTableDataDlg : public QDialog {
public:
    explicit CTableDataDlg(TableDataForm& form, QWidget* parent = nullptr);
    ~CTableDataDlg() override;
    QtGrid* Grid() const { return m_grid; }
    QPushButton* OkButton() const { return m_ok; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TableDataForm& m_form;
    QtGrid* m_grid;
    std::unique_ptr<CTableDataGrid> m_listener;
    QPushButton* m_ok;
};

// Makes the Qt dialogs the ones the label and table commands open.
void InstallQtLabelDialogs();
