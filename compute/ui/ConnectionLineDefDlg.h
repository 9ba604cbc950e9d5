#pragma once
// "Define Connection Line" (dialog 121): the direct-line dialog over
// ConnectionLineDefForm, with the three line-type radio buttons and no
// Book box.

#include "compute/ConnectionLineDef.h"
#include "compute/ui/DirectLineDefDlg.h"

class QRadioButton;

class CConnectionLineDefDlg : public CDirectLineDefDlg {
public:
    CConnectionLineDefDlg(ConnectionLineDefForm& form, QWidget* parent = nullptr);

    // The radio button of a line type (0, 1 or 2).
    QRadioButton* TypeButton(int type) const { return m_types[type]; }

protected:
    void ShowExtras() override;
    void TakeExtras() override;

private:
    ConnectionLineDefForm& m_connectionForm;
    QRadioButton* m_types[3] = {};
};

// Runs the dialog modally on the open job.
void RunConnectionLineDialog(QWidget* parent);
