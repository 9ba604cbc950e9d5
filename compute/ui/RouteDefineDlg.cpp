/*
 * Connects the modeless route picking dialog and the "Define New Lot" dialog to their forms. In
 * the first, typing goes straight into the form, the buttons and double clicks call it, and the
 * form calls back through m_onShow to have caption, ID and stations drawn again. The form holds
 * the state and the widgets are rebuilt from it. The second dialog passes its text to its form on
 * OK, and the answer decides whether it closes.
 */
#include "compute/ui/RouteDefineDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "platform/qt/QtText.h"

CRouteDefineDlg::CRouteDefineDlg(RouteBuilder& builder, QWidget* parent)
    : EnterDialog(parent), m_form(builder) {
    setModal(false);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("ID")), 0, 0);
    m_id = new QLineEdit;
    m_id->setObjectName(QStringLiteral("edit1000"));
    layout->addWidget(m_id, 0, 1);
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("list423"));
    m_list->setMinimumSize(160, 220);
    layout->addWidget(m_list, 1, 0, 1, 2);
    m_range = new QLineEdit;
    m_range->setObjectName(QStringLiteral("edit1001"));
    layout->addWidget(m_range, 2, 0, 1, 2);
    m_addRange = new QPushButton(QStringLiteral("&Add Stn Range"));
    m_addRange->setObjectName(QStringLiteral("button3213"));
    layout->addWidget(m_addRange, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    m_save = new QPushButton(QStringLiteral("&Save"));
    m_save->setObjectName(QStringLiteral("button3216"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"));
    m_cancel->setObjectName(QStringLiteral("button2"));
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons, 4, 0, 1, 2);
    setWindowTitle(ToQString(m_form.m_caption));

    // textEdited comes only from the user's typing, not from setText(), so ShowForm() filling the
    // edit does not write back into the form.
    connect(m_id, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_form.m_idEdit = FromQString(text); });
    connect(m_range, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_form.m_rangeEdit = FromQString(text); });
    // The rows are listed anew, so the rebuild runs after the click is done
    // with its item.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // The row number is kept, not the item, since ShowForm() clears the list and deletes its
        // items. With `this` as the timer's context, the call is dropped if the dialog is gone by
        // then.
        const int row = m_list->row(item);
        QTimer::singleShot(0, this, [this, row] {
            m_form.m_selectedRow = row;
            m_form.OnDblclkStationList(row);
        });
    });
    connect(m_addRange, &QPushButton::clicked, this, [this] { m_form.OnAddStationRange(); });
    connect(m_save, &QPushButton::clicked, this, [this] { m_form.OnSave(); });
    connect(m_cancel, &QPushButton::clicked, this, &CRouteDefineDlg::reject);
    // The form uses this to redraw and show the dialog; the constructor itself does not show it.
    m_form.m_onShow = [this] { ShowForm(); };
    WatchEnter();
}

void CRouteDefineDlg::ShowForm() {
    setWindowTitle(ToQString(m_form.m_caption));
    const QString id = ToQString(m_form.m_idEdit);
    // Setting equal text again would still move the cursor to the end, so an ID being typed is
    // left alone when it already matches.
    if (m_id->text() != id) m_id->setText(id);
    m_list->clear();
    for (const std::string& row : m_form.m_rows) m_list->addItem(ToQString(row));
    // A selected row outside the list, such as -1 or row 5 of five rows, leaves no row current.
    if (m_form.m_selectedRow >= 0 && m_form.m_selectedRow < m_list->count())
        m_list->setCurrentRow(m_form.m_selectedRow);
    // Scrolling comes after the current row is set, because making a row current can itself scroll
    // the list.
    if (m_form.m_topRow < m_list->count())
        m_list->scrollToItem(m_list->item(m_form.m_topRow), QAbstractItemView::PositionAtTop);
    show();
    update();
}

// Enter on one of the three buttons is left to the base class. From anywhere else, the range edit
// and the list included, it goes to the form's OnOK(), which is told whether the ID edit had the
// focus.
void CRouteDefineDlg::OnEnterKey(QWidget* focused) {
    if (focused == m_save || focused == m_cancel || focused == m_addRange) {
        EnterDialog::OnEnterKey(focused);
        return;
    }
    // The ID is read again here so that the form works on exactly what the edit shows.
    m_form.m_idEdit = FromQString(m_id->text());
    m_form.m_idHasFocus = focused == m_id;
    m_form.OnOK();
}

// The form cancels first, then the dialog closes. The Cancel button is connected here too, so it
// takes the same path as Esc.
void CRouteDefineDlg::reject() {
    m_form.OnCancel();
    EnterDialog::reject();
}

CNewLotDlg::CNewLotDlg(QWidget* parent) : EnterDialog(parent) {
    setWindowTitle(QStringLiteral("Define New Lot"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Lot Number :")), 0, 0);
    m_edit = new QLineEdit;
    m_edit->setObjectName(QStringLiteral("edit525"));
    layout->addWidget(m_edit, 0, 1, 1, 2);
    m_ok = new QPushButton(QStringLiteral("OK"));
    m_ok->setObjectName(QStringLiteral("button1"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"));
    m_cancel->setObjectName(QStringLiteral("button2"));
    layout->addWidget(m_ok, 1, 1);
    layout->addWidget(m_cancel, 1, 2);
    connect(m_ok, &QPushButton::clicked, this, &CNewLotDlg::OnOK);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    SetDefaultButton(m_ok);
    WatchEnter();
}

void CNewLotDlg::showEvent(QShowEvent* event) {
    EnterDialog::showEvent(event);
    m_edit->setFocus();
}

// The form judges the number, so pressing OK can also end in a cancel. On Stay the dialog remains
// open with the text selected, and the next typing replaces it.
void CNewLotDlg::OnOK() {
    switch (m_form.OnOK(FromQString(m_edit->text()))) {
        case NewLotForm::Close::Ok: accept(); break;
        case NewLotForm::Close::Cancel: reject(); break;
        case NewLotForm::Close::Stay:
            m_edit->selectAll();
            m_edit->setFocus();
            break;
    }
}

// `number` is written only when the dialog was accepted; on 0 the caller's string is unchanged.
int16_t AskNewLotNumber(QWidget* parent, std::string& number) {
    CNewLotDlg dialog(parent);
    if (dialog.exec() != QDialog::Accepted) return 0;
    number = dialog.LotNumber();
    return 1;
}
