#pragma once
// "Row Selection" (dialog 170): the range of grid rows a Selection print
// covers. The numbers go to the caller as typed; the caller checks them.

#include <QDialog>

#include "platform/Codes.h"

class QLineEdit;
class QPushButton;

class CRowSelDlg : public QDialog {
public:
    explicit CRowSelDlg(QWidget* parent = nullptr);

    // IDOK, after which m_fromRow and m_toRow hold the boxes' numbers, or
    // IDCANCEL.
    int DoModal();

    QLineEdit* FromRowEdit() const { return m_fromEdit; }
    QLineEdit* ToRowEdit() const { return m_toEdit; }
    QPushButton* OkButton() const { return m_ok; }

    int m_fromRow = 0;
    int m_toRow = 0;

private:
    // OK, and Enter through the default button.
    void OnRowSelOK();

    QLineEdit* m_fromEdit = nullptr;
    QLineEdit* m_toEdit = nullptr;
    QPushButton* m_ok = nullptr;
};
