/*
 * Offers a text box for a script and a list of known ones. Start passes the box's text to the
 * ScriptForm and runs it; a double click lets the form take up a listed script and shows the
 * form's text in the box. Neither closes the dialog here.
 */
#include "compute/ui/ScriptDlg.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/QtText.h"

CScriptDlg::CScriptDlg(QWidget* parent) : EnterDialog(parent) {
    setWindowTitle(QStringLiteral("Script"));
    auto* layout = new QVBoxLayout(this);
    m_edit = new QLineEdit;
    m_edit->setObjectName(QStringLiteral("edit%1").arg(ScriptForm::kText));
    layout->addWidget(m_edit);
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("list%1").arg(ScriptForm::kList));
    m_list->setMinimumSize(360, 150);
    // Filled once, in the order Scripts() gives; a double click later hands the form just the row
    // number, so this order must stay.
    for (const std::string& script : ScriptForm::Scripts()) m_list->addItem(ToQString(script));
    layout->addWidget(m_list);
    auto* buttons = new QHBoxLayout;
    m_start = new QPushButton(QStringLiteral("&Start"));
    m_start->setObjectName(QStringLiteral("button%1").arg(ScriptForm::kStart));
    auto* exit = new QPushButton(QStringLiteral("&Exit"));
    exit->setObjectName(QStringLiteral("button%1").arg(ScriptForm::kExit));
    buttons->addWidget(m_start);
    buttons->addWidget(exit);
    layout->addLayout(buttons);

    connect(m_start, &QPushButton::clicked, this, [this] { OnStart(); });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { OnListDoubleClick(m_list->row(item)); });
    SetDefaultButton(m_start);
    WatchEnter();
}

// The edit is read only now, so changes made to a picked script count.
void CScriptDlg::OnStart() {
    m_form.m_text = FromQString(m_edit->text());
    m_form.OnStart();
}

// Text typed but not yet started is replaced by what the form holds after the call.
void CScriptDlg::OnListDoubleClick(int row) {
    m_form.OnListDoubleClick(row);
    m_edit->setText(ToQString(m_form.m_text));
}
