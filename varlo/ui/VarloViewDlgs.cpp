/*
 * Builds the lot-attribute and text-option dialogs in Qt and offers them through one
 * VarloViewDialogs object, which InstallVarloViewDialogs registers. Each call on that object runs
 * a modal dialog on the stack and returns 1 if it was accepted, 0 otherwise. The lot dialog only
 * displays its lot, while the text dialog writes into a form it holds by reference.
 */
#include "varlo/ui/VarloViewDlgs.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "compute/Lot.h"
#include "platform/qt/QtGrid.h"
#include "platform/qt/QtText.h"
#include "shell/MainFrame.h"
#include "varlo/VarloGrid.h"

namespace {

// Finds the main window by type, so the dialog's parent does not depend on which window has the
// focus. The fallback may be null, which leaves the dialog without a parent.
QWidget* VarloDialogOwner() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (dynamic_cast<CMainFrame*>(widget)) return widget;
    return QApplication::activeWindow();
}

// Any nonzero value shows as checked: a 2 comes up ticked and, if left alone, is stored back as 1
// by VarloShowTextDlg::OnOK. The box has no parent until a layout takes it.
QCheckBox* NamedCheck(const char* text, const char* name, int16_t on) {
    auto* box = new QCheckBox(QString::fromLatin1(text));
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(on != 0);
    return box;
}

class QtVarloViewDialogs : public VarloViewDialogs {
public:
    int16_t LotAttributes(const Lot& lot) override {
        VarloLotAttrDlg dialog(lot, VarloDialogOwner());
        return dialog.exec() == QDialog::Accepted ? 1 : 0;
    }
    int16_t ShowText(VarloShowTextForm& form) override {
        // The form takes the user's values on OK only.
        VarloShowTextForm working = form;
        // The dialog changes the copy even when the scale is refused, so a cancel after a failed
        // OK must not reach the caller's form.
        VarloShowTextDlg dialog(working, VarloDialogOwner());
        if (dialog.exec() != QDialog::Accepted) return 0;
        form = working;
        return 1;
    }
};

}  // namespace

VarloLotAttrDlg::VarloLotAttrDlg(const Lot& lot, QWidget* parent) : EnterDialog(parent) {
    setWindowTitle(QStringLiteral("Lot Attributes"));
    auto* layout = new QVBoxLayout(this);
    auto* lotRow = new QHBoxLayout;
    lotRow->addWidget(new QLabel(QStringLiteral("Lot")));
    m_lot = new QLineEdit(ToQString(VarloLotNumberText(lot)));
    m_lot->setObjectName(QStringLiteral("edit1000"));
    lotRow->addWidget(m_lot);
    layout->addLayout(lotRow);
    m_grid = new QtGrid;
    m_grid->setObjectName(QStringLiteral("grid3210"));
    // As a member, the control is destroyed before the QWidget base deletes its child widgets, so
    // it goes before the grid whose engine it was given.
    m_control = std::make_unique<CGridCtrl>(m_grid->Engine());
    // The kit's grid: cells can be typed into; nothing is read back.
    m_control->SetEditable(true);
    FillVarloLotAttributes(*m_control, lot);
    layout->addWidget(m_grid, 1);
    QPushButton* ok = AddOkRow(layout, true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    SetDefaultButton(ok);
    WatchEnter();
    resize(300, 440);
}

// Defined here because unique_ptr needs the complete CGridCtrl to delete it, and the header only
// forward-declares that class.
VarloLotAttrDlg::~VarloLotAttrDlg() = default;

VarloShowTextDlg::VarloShowTextDlg(VarloShowTextForm& form, QWidget* parent)
    : EnterDialog(parent), m_form(form) {
    setWindowTitle(QStringLiteral("Text Option"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Show Text Option"));
    auto* checks = new QVBoxLayout(group);
    m_bearing = NamedCheck("Bearing", "check1034", form.m_bearing);
    m_distance = NamedCheck("Distance", "check1035", form.m_distance);
    m_area = NamedCheck("Area", "check1037", form.m_area);
    m_lotNumber = NamedCheck("Lot Number", "check1036", form.m_lotNumber);
    for (QCheckBox* box : {m_bearing, m_distance, m_area, m_lotNumber}) checks->addWidget(box);
    layout->addWidget(group);
    auto* scaleRow = new QHBoxLayout;
    scaleRow->addWidget(new QLabel(QStringLiteral("Scale")));
    m_scale = new QLineEdit(ToQString(form.m_scaleText));
    m_scale->setObjectName(QStringLiteral("edit1000"));
    scaleRow->addWidget(m_scale);
    layout->addLayout(scaleRow);
    m_ok = AddOkRow(layout, true);
    // Goes through OnOK rather than straight to accept, so that a refused scale keeps the dialog
    // open.
    connect(m_ok, &QPushButton::clicked, this, &VarloShowTextDlg::OnOK);
    SetDefaultButton(m_ok);
    WatchEnter();
}

void VarloShowTextDlg::showEvent(QShowEvent* event) {
    EnterDialog::showEvent(event);
    m_scale->setFocus();
    m_scale->selectAll();
}

// Stores the switches first, then lets the form judge the scale text. On refusal the switches stay
// stored, and the scale is selected for retyping.
void VarloShowTextDlg::OnOK() {
    m_form.m_bearing = m_bearing->isChecked() ? 1 : 0;
    m_form.m_distance = m_distance->isChecked() ? 1 : 0;
    m_form.m_area = m_area->isChecked() ? 1 : 0;
    m_form.m_lotNumber = m_lotNumber->isChecked() ? 1 : 0;
    if (m_form.OnOK(FromQString(m_scale->text())) == VarloShowTextForm::kAccepted) {
        accept();
        return;
    }
    m_scale->setFocus();
    m_scale->selectAll();
}

void InstallVarloViewDialogs() {
    // Static, so the registered pointer stays valid after return; a repeated call registers the
    // same object.
    static QtVarloViewDialogs dialogs;
    SetVarloViewDialogs(&dialogs);
}
