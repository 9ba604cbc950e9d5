#pragma once
// "Confirmation" (dialog 273): a question asked once per item, with Yes To
// All for the rest of the operation. The answer is left in the workspace:
// kYes, kConfirmYesToAll, or kNo for Cancel and any other way out.

#include <QDialog>
#include <string>

#include "platform/Codes.h"

class QLineEdit;
class QPushButton;

class CYesToAllDlg : public QDialog {
public:
    explicit CYesToAllDlg(QWidget* parent = nullptr);

    // IDOK for Yes and Yes To All, IDCANCEL otherwise; the workspace's
    // confirmation answer tells Yes from Yes To All.
    int DoModal();

    QLineEdit* MessageEdit() const { return m_messageEdit; }
    QPushButton* YesButton() const { return m_yes; }
    QPushButton* YesToAllButton() const { return m_yesToAll; }
    QPushButton* CancelButton() const { return m_cancel; }

    // Windows-1252 bytes; set before DoModal.
    std::string m_message;

private:
    void OnInitDialog();
    void OnYes();
    void OnYesToAll();

    QLineEdit* m_messageEdit = nullptr;
    QLineEdit* m_unusedEdit = nullptr;
    QPushButton* m_yes = nullptr;
    QPushButton* m_yesToAll = nullptr;
    QPushButton* m_cancel = nullptr;
};
