#pragma once
// The two dialogs of the window that draws a loaded submission-file set:
// "Lot Attributes" (the legs of a lot in the grid of the submission-file
// pages) and "Text Option" (the set's four label switches and its scale).

#include <memory>

#include "platform/qt/EnterDialog.h"
#include "varlo/VarloViewCommands.h"

class CGridCtrl;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QtGrid;

class VarloLotAttrDlg : public EnterDialog {
public:
    VarloLotAttrDlg(const Lot& lot, QWidget* parent = nullptr);
    ~VarloLotAttrDlg() override;
    QLineEdit* LotBox() const { return m_lot; }
    QtGrid* Grid() const { return m_grid; }
    CGridCtrl& Control() const { return *m_control; }

private:
    QLineEdit* m_lot;
    QtGrid* m_grid;
    std::unique_ptr<CGridCtrl> m_control;
};

class VarloShowTextDlg : public EnterDialog {
public:
    VarloShowTextDlg(VarloShowTextForm& form, QWidget* parent = nullptr);
    QCheckBox* Bearing() const { return m_bearing; }
    QCheckBox* Distance() const { return m_distance; }
    QCheckBox* Area() const { return m_area; }
    QCheckBox* LotNumber() const { return m_lotNumber; }
    QLineEdit* ScaleBox() const { return m_scale; }
    QPushButton* OkButton() const { return m_ok; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnOK();

    VarloShowTextForm& m_form;
    QCheckBox* m_bearing;
    QCheckBox* m_distance;
    QCheckBox* m_area;
    QCheckBox* m_lotNumber;
    QLineEdit* m_scale;
    QPushButton* m_ok;
};

// The dialogs the drawing view shows, owned by the main window.
void InstallVarloViewDialogs();
