/*
 * Lets the user pick a station and reference mark by typing them or from a list of rows the form
 * prepares. The form holds the texts and makes the decisions; the dialog copies the edits into it
 * with TakeView, calls one of its handlers, then either closes or copies the texts back with
 * ShowForm.
 */
#include "solar/ui/AzimuthLineDlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "platform/qt/QtText.h"

using F = AzimuthLineForm;

CAzimuthLineDlg::CAzimuthLineDlg(AzimuthLineForm& form, QWidget* parent)
    : EnterDialog(parent), m_form(form) {
    setWindowTitle(QStringLiteral("Azimuth Line"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Station")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("TR.")), 0, 1);
    grid->addWidget(m_controls.AddEdit(F::kStation), 1, 0);
    grid->addWidget(m_controls.AddEdit(F::kReference), 1, 1);
    grid->addWidget(m_controls.AddButton("Search", F::kSearch), 1, 2);
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("list423"));
    m_list->setFont(MonospacedFont(14));
    m_list->setMinimumSize(260, 160);
    grid->addWidget(m_list, 2, 0, 1, 3);

    // Search closes the dialog with OK whatever OnSearch finds; the texts are taken first so that
    // it works on what is typed.
    connect(SearchButton(), &QPushButton::clicked, this, [this] {
        TakeView();
        m_form.OnSearch();
        accept();
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        TakeView();
        m_form.OnListDblClk(m_list->row(item));
        ShowForm();
    });
    WatchEnter();
    // Open comes before the two calls below, which show the rows and texts the form holds.
    m_form.Open();
    ShowListRows(m_list, m_form.m_rows, 0);
    ShowForm();
}

void CAzimuthLineDlg::TakeView() {
    for (const auto& [id, edit] : m_controls.Edits()) m_form.Text(id) = FromQString(edit->text());
}

void CAzimuthLineDlg::ShowForm() {
    for (const auto& [id, edit] : m_controls.Edits()) edit->setText(ToQString(m_form.Text(id)));
    m_controls.Focus(m_form.m_focus, m_form.m_focusSelected);
    m_form.m_focusSelected = false;
}

// Enter on a widget without an id does nothing. Otherwise OnOK decides: true closes the dialog,
// false shows the form again with its choice of focus.
void CAzimuthLineDlg::OnEnterKey(QWidget* focused) {
    const int id = m_controls.IdOf(focused);
    if (id == F::kNone) return;
    TakeView();
    if (m_form.OnOK(id)) {
        accept();
        return;
    }
    ShowForm();
}

// A cancelled dialog leaves station and reference as the caller passed them.
bool RunAzimuthLineDialog(QWidget* parent, std::string& station, std::string& reference) {
    AzimuthLineForm form;
    CAzimuthLineDlg dialog(form, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    station = form.m_station;
    reference = form.m_reference;
    return true;
}
