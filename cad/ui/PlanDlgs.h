#pragma once
// The plan window's "Edit CP Number & Lot For VARLO File" (207) over its
// form (cad/PlanForms.h): CP Number, Lot (s), "Skip this plan for VARLO
// File", OK and Cancel, no default button. The MOSS attributes (220,
// "Dialog"): "Building Name", the vertex grid, Delete, OK and Cancel.

#include <memory>

#include <QDialog>

#include "cad/PlanForms.h"
#include "platform/Canvas.h"
#include "platform/qt/EnterDialog.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QtGrid;

class CEditCPDlg : public EnterDialog {
public:
    explicit CEditCPDlg(EditCpForm& form, QWidget* parent = nullptr);
    QLineEdit* CpEdit() const { return m_cp; }
    QLineEdit* LotsEdit() const { return m_lots; }
    QCheckBox* SkipBox() const { return m_skip; }
    QPushButton* OkButton() const { return m_ok; }

protected:
    void showEvent(QShowEvent* event) override;
    // CP number to lots to OK, whose action runs only from the OK button.
    void OnEnterKey(QWidget* focused) override;

private:
    void OnOk();

    EditCpForm& m_form;
    QLineEdit* m_cp;
    QLineEdit* m_lots;
    QCheckBox* m_skip;
    QPushButton* m_ok;
};

class CMossAttribDlg : public QDialog {
public:
    explicit CMossAttribDlg(MossAttribForm& form, QWidget* parent = nullptr);
    ~CMossAttribDlg() override;
    QLineEdit* NameEdit() const { return m_name; }
    QtGrid* Grid() const { return m_grid; }
    QPushButton* DeleteButton() const { return m_delete; }
    QPushButton* OkButton() const { return m_ok; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    MossAttribForm& m_form;
    QLineEdit* m_name;
    QtGrid* m_grid;
    QPushButton* m_delete;
    QPushButton* m_ok;
    std::unique_ptr<CMossAttribGrid> m_listener;
};

// The dialog run on the form: 1 on OK (the form renamed the line), else 0.
int16_t RunMossAttribDialog(MossAttribForm& form);

// A picture file through Qt's image readers: false when it cannot be read.
bool ReadPictureFile(const std::string& file, CanvasPicture& out);
