/*
 * Runs a station search and lists the routes it finds. The Search button and Enter in the station
 * edit both lead to OnSearch(), which passes the station to the form and shows the rows the form
 * then holds. Nothing in a search closes the dialog, so another station can follow at once.
 */
#include "compute/ui/RouteExtractDlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "compute/ui/IdControls.h"
#include "compute/ui/RouteListDlg.h"
#include "platform/qt/QtText.h"

CRouteExtractDlg::CRouteExtractDlg(QWidget* parent) : EnterDialog(parent) {
    setWindowTitle(QStringLiteral("Search Route "));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Station")), 0, 0);
    m_station = new QLineEdit;
    m_station->setObjectName(QStringLiteral("edit1000"));
    layout->addWidget(m_station, 0, 1);
    m_search = new QPushButton(QStringLiteral("&Search"));
    m_search->setObjectName(QStringLiteral("button1035"));
    layout->addWidget(m_search, 0, 2);
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("list423"));
    m_list->setFont(RouteListFont());
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list->setMinimumSize(420, 200);
    layout->addWidget(m_list, 1, 0, 1, 3);
    m_exit = new QPushButton(QStringLiteral("&Exit"));
    m_exit->setObjectName(QStringLiteral("button2"));
    layout->addWidget(m_exit, 2, 2);
    connect(m_search, &QPushButton::clicked, this, [this] { OnSearch(); });
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
    WatchEnter();
}

// The station edit takes the focus at each showing, so typing and Enter work without a click.
void CRouteExtractDlg::showEvent(QShowEvent* event) {
    EnterDialog::showEvent(event);
    m_station->setFocus();
}

// Enter outside the station edit is left to the base class. In an empty station edit it only keeps
// the focus there and no search runs, whereas the Search button passes even an empty text to the
// form.
void CRouteExtractDlg::OnEnterKey(QWidget* focused) {
    if (focused != m_station) {
        EnterDialog::OnEnterKey(focused);
        return;
    }
    if (m_station->text().isEmpty()) {
        m_station->setFocus();
        return;
    }
    OnSearch();
}

void CRouteExtractDlg::OnSearch() {
    // The old rows go before the search, so "No Route Found !" never
    // stands over the previous station's routes.
    m_list->clear();
    const RouteExtractForm::Result result = m_form.OnSearch(FromQString(m_station->text()));
    // The form's rows are shown whatever the result was; kExtent is the least width the list
    // scrolls.
    ShowListRows(m_list, m_form.m_rows, RouteExtractForm::kExtent);
    if (result == RouteExtractForm::Result::EmptyStation) m_station->setFocus();
}
