/*
 * Shows a form as widgets and hands the user's choice back to it. The constructor copies the
 * caption, text, names and enabled states out of the form. From then on a pick in either list goes
 * to the form by name and into the edit, and Open and Remove copy the edit back before the form
 * decides whether the dialog closes. The form is held by reference, so it must outlive the dialog.
 */
#include "cad/ui/LevelDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/QtText.h"

namespace {

QListWidget* FilledList(const std::vector<std::string>& names) {
    auto* list = new QListWidget;
    // Sorting makes a row number differ from the index in the form's vector, so picks are passed
    // on by text, not by row.
    list->setSortingEnabled(true);
    for (const std::string& name : names) list->addItem(ToQString(name));
    return list;
}

}  // namespace

CLevelDlg::CLevelDlg(LevelForm& form, QWidget* parent) : EnterDialog(parent), m_form(form) {
    setWindowTitle(ToQString(form.m_caption));
    auto* layout = new QVBoxLayout(this);
    auto* editRow = new QHBoxLayout;
    editRow->addWidget(new QLabel(QStringLiteral("Selected Layer")));
    m_edit = new QLineEdit(ToQString(form.m_edit));
    m_edit->setReadOnly(form.m_editReadOnly);
    editRow->addWidget(m_edit);
    layout->addLayout(editRow);

    auto* lists = new QHBoxLayout;
    auto* mapGroup = new QGroupBox(QStringLiteral("Map"));
    m_map = FilledList(form.m_mapList);
    (new QVBoxLayout(mapGroup))->addWidget(m_map);
    auto* planGroup = new QGroupBox(QStringLiteral("Plan"));
    m_plan = FilledList(form.m_planList);
    (new QVBoxLayout(planGroup))->addWidget(m_plan);
    lists->addWidget(mapGroup);
    lists->addWidget(planGroup);
    layout->addLayout(lists);

    auto* buttons = new QHBoxLayout;
    m_open = new QPushButton(QStringLiteral("&Open"));
    m_remove = new QPushButton(QStringLiteral("&Remove"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"));
    m_open->setEnabled(form.m_openEnabled);
    m_remove->setEnabled(form.m_removeEnabled);
    buttons->addWidget(m_open);
    buttons->addWidget(m_remove);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    auto choose = [this](QListWidget* list, bool plan) {
        auto pick = [this, plan](QListWidgetItem* item) {
            // The current item becomes null when a list loses its current row; the last pick then
            // stays in force.
            if (!item) return;
            const std::string name = FromQString(item->text());
            if (plan)
                m_form.SelectPlan(name);
            else
                m_form.SelectMap(name);
            m_edit->setText(item->text());
        };
        connect(list, &QListWidget::itemClicked, this, pick);
        connect(list, &QListWidget::currentItemChanged, this,
                [pick](QListWidgetItem* item, QListWidgetItem*) { pick(item); });
        // A click on a new row arrives both as a current-item change and as a click, so a pick may
        // run more than once for the same name. The click is still needed for a row that is
        // already current, such as going back to the Map list after a pick in Plan.
        connect(list, &QListWidget::itemDoubleClicked, this, pick);
    };
    choose(m_map, false);
    choose(m_plan, true);
    connect(m_open, &QPushButton::clicked, this, &CLevelDlg::OnOpen);
    connect(m_remove, &QPushButton::clicked, this, &CLevelDlg::OnRemove);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    WatchEnter();
}

void CLevelDlg::showEvent(QShowEvent* event) {
    EnterDialog::showEvent(event);
    if (m_form.m_editFocused) m_edit->setFocus();
}

void CLevelDlg::OnOpen() {
    m_form.m_edit = FromQString(m_edit->text());
    // A false result keeps the dialog open with the text as typed.
    if (m_form.OnOpen()) accept();
}

void CLevelDlg::OnRemove() {
    m_form.m_edit = FromQString(m_edit->text());
    if (m_form.OnRemove()) accept();
}

void CLevelDlg::OnEnterKey(QWidget* focused) {
    // Enter in the edit just moves the focus to the button that suits the form's mode; nothing is
    // opened or removed by that key press.
    if (focused == m_edit) {
        (m_form.EnterGoesToRemove() ? m_remove : m_open)->setFocus();
        return;
    }
    EnterDialog::OnEnterKey(focused);
}
