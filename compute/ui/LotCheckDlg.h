#pragma once
// "Check Lot Boundary" (dialog 206) over LotCheckForm, its grid at the place
// of control 3076. Enter inside the grid commits the cell; elsewhere it
// does nothing. Esc and the close box close without writing.

#include <QDialog>

#include <memory>

#include "compute/LotCheck.h"

class QLineEdit;
class QPushButton;
class QtGrid;

class CLotCheckDlg : public QDialog {
public:
    explicit CLotCheckDlg(QWidget* parent = nullptr);
    ~CLotCheckDlg() override;

    QtGrid* Grid() const { return m_grid; }
    LotCheckForm& Form() { return *m_form; }
    QLineEdit* LotEdit() const { return m_lot; }
    QPushButton* ViewButton() const { return m_view; }
    QPushButton* OkButton() const { return m_ok; }

    void OnView();
    void OnOK();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QtGrid* m_grid = nullptr;
    std::unique_ptr<LotCheckForm> m_form;
    QLineEdit* m_lot = nullptr;
    QPushButton* m_view = nullptr;
    QPushButton* m_ok = nullptr;
};

// Runs the dialog modally on the open job.
void RunLotCheckDialog(QWidget* parent);
