#pragma once
// "Direct Line Definition" (dialog 119): the route definition dialog over
// DirectLineDefForm, with the Auto Search group (from, to, Book, Search,
// Next) and the offset line's three read-only boxes.

#include <cstdint>

#include "compute/DirectLineDef.h"
#include "compute/ui/ConnectivityDefDlg.h"

class QGroupBox;
class QLabel;

class CDirectLineDefDlg : public CConnectivityDefDlg {
public:
    CDirectLineDefDlg(DirectLineDefForm& form, QWidget* parent = nullptr);

    QLineEdit* FromEdit() const { return m_from; }
    QLineEdit* ToEdit() const { return m_to; }
    QLineEdit* BookEdit() const { return m_book; }
    // Boxes 1000-1002: ends, bearing and distance of an offset line.
    QLineEdit* OffsetBox(int index) const { return m_offset[index]; }

protected:
    void ShowExtras() override;
    void TakeExtras() override;
    QWidget* ExtraFocusWidget(ConnectivityDefForm::Control control) const override;
    ConnectivityDefForm::Control ExtraControl(QWidget* widget) const override;
    QGroupBox* SearchGroup() const { return m_searchGroup; }
    // For a dialog without the Book box and the offset boxes.
    void HideBookAndOffset();

private:
    DirectLineDefForm& m_directForm;
    QGroupBox* m_searchGroup = nullptr;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    QLineEdit* m_book = nullptr;
    QLabel* m_bookLabel = nullptr;
    QPushButton* m_search = nullptr;
    QPushButton* m_next = nullptr;
    QLineEdit* m_offset[3] = {};
};

// Runs the dialog modally on the open job: kind 230 defines direct lines,
// kind 300 offset lines.
void RunDirectLineDialog(QWidget* parent, int16_t kind);
