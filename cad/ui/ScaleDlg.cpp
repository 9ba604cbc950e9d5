/*
 * Runs the Scale dialog over a ScaleForm and reports 1 for OK or 0 for cancel. Each run works on
 * an opened copy of the caller's form: the constructor loads the widgets from it and OnOk writes
 * them back. The caller's own form changes only after that copy is accepted.
 */
#include "cad/ui/ScaleDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/QtText.h"

CScaleDlg::CScaleDlg(ScaleForm& form, QWidget* parent)
    : EnterDialog(parent),
      m_form(form),
      m_edit(new QLineEdit(ToQString(form.edit))),
      m_clip(new QCheckBox(QStringLiteral("Clip With Text"))),
      m_same(new QCheckBox(QStringLiteral("Same Text Size"))),
      m_ok(nullptr) {
    setWindowTitle(QStringLiteral("Scale"));
    m_clip->setChecked(form.clipBox);
    m_same->setChecked(form.sameSizeBox);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Scale")));
    row->addWidget(m_edit);
    layout->addLayout(row);
    layout->addWidget(m_clip);
    layout->addWidget(m_same);
    m_ok = AddOkRow(layout, false);
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOk(); });
    SetDefaultButton(m_ok);
    WatchEnter();
}

void CScaleDlg::showEvent(QShowEvent* event) {
    EnterDialog::showEvent(event);
    m_edit->setFocus();
    m_edit->selectAll();
}

void CScaleDlg::OnOk() {
    m_form.edit = FromQString(m_edit->text());
    m_form.clipBox = m_clip->isChecked();
    m_form.sameSizeBox = m_same->isChecked();
    // The form judges the values just copied in, so the copying comes first. A refusal keeps the
    // dialog open with the text selected for retyping.
    if (m_form.OnOk() != FormClose::Ok) {
        m_edit->setFocus();
        m_edit->selectAll();
        return;
    }
    accept();
}

namespace {

class QtScaleDialog : public CadScaleDialog {
public:
    int16_t Scale(ScaleForm& form) override {
        ScaleForm working = form;
        // Open comes before the dialog because the constructor reads the form's fields just once.
        // The dialog keeps a reference to working, which therefore has to outlive it.
        working.Open();
        CScaleDlg dialog(working, QApplication::activeWindow());
        if (dialog.exec() != QDialog::Accepted) return 0;
        form = working;
        return 1;
    }
};

}  // namespace

void InstallQtScaleDialog() {
    static QtScaleDialog dialog;
    SetCadScaleDialog(&dialog);
}
