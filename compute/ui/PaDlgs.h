#pragma once
// "Pelan Akui Number For Lot" (dialog 227) over CPaLotForm, with its grid
// at the place of control 3076, and "Pelan Akui For Connection Lines"
// (dialog 228). Enter inside the grid belongs to the grid; elsewhere it
// presses Save.

#include <QDialog>

#include <cstdint>
#include <memory>
#include <string>

#include "compute/PaNumbers.h"
#include "platform/qt/EnterDialog.h"

class QLineEdit;
class QPushButton;
class QtGrid;

class CPaLotDlg : public QDialog {
public:
    // `kind` 210 lists the lots, 250 the connection lines.
    explicit CPaLotDlg(int16_t kind, QWidget* parent = nullptr);
    ~CPaLotDlg() override;

    QtGrid* Grid() const { return m_grid; }
    CPaLotForm& Form() { return *m_form; }
    QPushButton* SaveButton() const { return m_save; }
    QPushButton* ExitButton() const { return m_exit; }

    // Esc, Exit and the close button: the save question first.
    void reject() override;

private:
    QtGrid* m_grid = nullptr;
    std::unique_ptr<CPaLotForm> m_form;
    QPushButton* m_save = nullptr;
    QPushButton* m_exit = nullptr;
};

class CPaConnDlg : public EnterDialog {
public:
    explicit CPaConnDlg(QWidget* parent = nullptr);

    QLineEdit* Edit() const { return m_edit; }
    QPushButton* OkButton() const { return m_ok; }
    // Set before the dialog runs, read after OK.
    std::string m_text;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_edit = nullptr;
    QPushButton* m_ok = nullptr;
};

// Runs dialog 227 modally on the open job.
void RunPaLotDialog(QWidget* parent, int16_t kind);
// "By All" over dialog 228.
void RunPaConnectionsByAllCommand(QWidget* parent);
