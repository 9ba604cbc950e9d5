#include "compute/ui/LotDefDlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

#include "compute/ui/SpcLotDlg.h"
#include "model/AutoSave.h"

CLotDefDlg::CLotDefDlg(LotDefForm& form, QWidget* parent)
    : CConnectivityDefDlg(form, parent), m_lotForm(form) {
    SetIdLabel("Lot Number");
    if (auto* group = findChild<QGroupBox*>()) group->setTitle(QStringLiteral("Define Station Route"));
    Button(416)->setText(QStringLiteral("D&one"));
    Button(573)->setText(QStringLiteral("Clear"));
    // Lots have no sequence and no coordinates button.
    for (int id : {534, 3008, 3006, 3010}) Button(id)->hide();
    m_frameBox = new QCheckBox(QStringLiteral("Frame"));
    m_frameBox->setObjectName(QStringLiteral("check3131"));
    AddBesideId(m_frameBox);
    QPushButton* island = new QPushButton(QStringLiteral("Island Lot"));
    island->setObjectName(QStringLiteral("button562"));
    island->setAutoDefault(false);
    AddBesideId(island);
    connect(island, &QPushButton::clicked, this, [this] { RunSpecialLotDialog(this); });
    connect(m_frameBox, &QCheckBox::toggled, this, [this](bool on) { m_lotForm.m_frame = on; });
    ShowExtras();
}

void CLotDefDlg::ShowExtras() {
    if (m_frameBox) m_frameBox->setChecked(m_lotForm.m_frame);
}

void RunLotDialog(QWidget* parent) {
    LotDefForm form;
    CLotDefDlg dialog(form, parent);
    // Each record is stored whole by its own button: an hourly save while
    // the form waits writes what it has stored.
    const WaitBetweenSteps betweenSteps;
    dialog.exec();
}
