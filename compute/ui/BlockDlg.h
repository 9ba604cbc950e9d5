#pragma once
// "Block Definition" (dialog 111): the route definition dialog over
// BlockDefForm, with the lot box beside the station route, the two flags
// and the block buttons.

#include "compute/BlockDef.h"
#include "compute/ui/ConnectivityDefDlg.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

class CBlockDlg : public CConnectivityDefDlg {
public:
    CBlockDlg(BlockDefForm& form, QWidget* parent = nullptr);

    QLineEdit* LotEntryEdit() const { return m_lotEntry; }
    QPlainTextEdit* LotListEdit() const { return m_lotList; }
    QCheckBox* ControlLotBox() const { return m_controlLot; }
    QCheckBox* MeanLineOnlyBox() const { return m_meanLineOnly; }

protected:
    void ShowExtras() override;
    void TakeExtras() override;
    QWidget* ExtraFocusWidget(ConnectivityDefForm::Control control) const override;
    ConnectivityDefForm::Control ExtraControl(QWidget* widget) const override;

private:
    // Replaces what a base button runs.
    void Rebind(int id, void (BlockDefForm::*op)());
    void Bind(QPushButton* button, void (BlockDefForm::*op)());

    BlockDefForm& m_blockForm;
    QCheckBox* m_controlLot = nullptr;
    QCheckBox* m_meanLineOnly = nullptr;
    QLineEdit* m_lotEntry = nullptr;
    QPlainTextEdit* m_lotList = nullptr;
};

// Runs the dialog modally on the open job.
void RunBlockDialog(QWidget* parent);
