#pragma once
// "Define Lot" (dialog 708): the route definition dialog over LotDefForm,
// with the Frame box and Island Lot.

#include "compute/LotDef.h"
#include "compute/ui/ConnectivityDefDlg.h"

class QCheckBox;

class CLotDefDlg : public CConnectivityDefDlg {
public:
    CLotDefDlg(LotDefForm& form, QWidget* parent = nullptr);

    QCheckBox* FrameBox() const { return m_frameBox; }

protected:
    void ShowExtras() override;

private:
    LotDefForm& m_lotForm;
    QCheckBox* m_frameBox = nullptr;
};

// Runs the dialog modally on the open job.
void RunLotDialog(QWidget* parent);
