#pragma once
// "Adjusted PO Values" (dialog 235): the PO lines with their adjusted
// values, Print and Reset, over AdjustedPOValues. OK and Cancel close.

#include <QDialog>

class QListWidget;
class QPushButton;

class CAdjPODlg : public QDialog {
public:
    explicit CAdjPODlg(QWidget* parent = nullptr);

    QListWidget* List() const { return m_list; }
    QPushButton* Button(int id) const;

    void OnPrint();
    void OnReset();

private:
    QListWidget* m_list = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_reset = nullptr;
};
