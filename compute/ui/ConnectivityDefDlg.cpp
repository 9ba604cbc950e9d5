/*
 * Lays out the route definition dialog and keeps its widgets in step with a ConnectivityDefForm,
 * which does the actual work. An operation's button goes through Run: the widgets' contents are
 * copied into the form, one form operation runs, and the form is shown again. Enter takes a
 * similar path but tells the form which control it came from, and leaving the dialog takes the
 * contents one last time. Derived dialogs join in through virtual hooks for their own boxes, focus
 * targets and Enter sources.
 */
#include "compute/ui/ConnectivityDefDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>

#include "compute/ui/CoordinateDlg.h"
#include "compute/ui/RouteListDlg.h"
#include "compute/ui/SmallDlgs.h"
#include "model/AutoSave.h"
#include "platform/qt/QtText.h"

using Control = ConnectivityDefForm::Control;

CConnectivityDefDlg::CConnectivityDefDlg(ConnectivityDefForm& form, QWidget* parent)
    : EnterDialog(parent), m_form(form) {
    setWindowTitle(QStringLiteral("Coordinates Connectivity Definition"));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    m_left = left;
    auto* idRow = new QHBoxLayout;
    m_idRow = idRow;
    m_idLabel = new QLabel(QStringLiteral("Route Number"));
    idRow->addWidget(m_idLabel);
    m_id = new QLineEdit;
    m_id->setObjectName(QStringLiteral("edit541"));
    m_id->setMaxLength(ConnectivityDefForm::kIdBoxLength);
    idRow->addWidget(m_id);
    auto* coordinates = AddButton("&Coordinates", 534);
    idRow->addWidget(coordinates);
    left->addLayout(idRow);

    auto* group = new QGroupBox(QStringLiteral("Station Route"));
    auto* grid = new QGridLayout(group);
    m_entry = new QLineEdit;
    m_entry->setObjectName(QStringLiteral("edit540"));
    grid->addWidget(m_entry, 0, 0);
    auto* edits = new QHBoxLayout;
    auto* edit = AddButton("&Edit", 229);
    auto* del = AddButton("&Del", 112);
    auto* ins = AddButton("&Ins", 113);
    edits->addWidget(edit);
    edits->addWidget(del);
    edits->addWidget(ins);
    grid->addLayout(edits, 0, 1);
    m_route = new QPlainTextEdit;
    m_route->setObjectName(QStringLiteral("edit537"));
    m_route->setFont(RouteListFont());
    m_route->setMinimumSize(360, 160);
    grid->addWidget(m_route, 1, 0, 1, 2);
    left->addWidget(group);
    auto* actions = new QHBoxLayout;
    m_done = AddButton("&Done", 416);
    auto* clear = AddButton("C&lear", 573);
    auto* exit = AddButton("&Exit", 2);
    actions->addWidget(m_done);
    actions->addWidget(clear);
    actions->addWidget(exit);
    left->addLayout(actions);
    layout->addLayout(left);

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Preview :")));
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("list3009"));
    m_list->setSelectionMode(QAbstractItemView::MultiSelection);
    m_list->setUniformItemSizes(true);
    m_list->setFont(RouteListFont());
    m_list->setMinimumSize(360, 240);
    right->addWidget(m_list);
    auto* order = new QHBoxLayout;
    m_listButtons = order;
    auto* up = AddButton("&Up", 3008);
    auto* down = AddButton("Do&wn", 3006);
    auto* saveSequence = AddButton("&Save", 3010);
    auto* deleteOne = AddButton("&Delete", 3007);
    auto* deleteAll = AddButton("Delete &All", 3035);
    for (QPushButton* button : {up, down, saveSequence, deleteOne, deleteAll})
        order->addWidget(button);
    right->addLayout(order);
    layout->addLayout(right);

    connect(coordinates, &QPushButton::clicked, this, [this] { Run([this] { m_form.OnCoordinates(); }); });
    connect(edit, &QPushButton::clicked, this, [this] { Run([this] { m_form.OnEdit(); }); });
    connect(del, &QPushButton::clicked, this, [this] { Run([this] { m_form.OnDel(); }); });
    connect(ins, &QPushButton::clicked, this, [this] { Run([this] { m_form.OnIns(); }); });
    connect(m_done, &QPushButton::clicked, this, [this] { Run([this] { m_form.OnDone(); }); });
    connect(clear, &QPushButton::clicked, this, [this] { Run([this] { m_form.OnClear(); }); });
    connect(exit, &QPushButton::clicked, this, [this] { reject(); });
    connect(up, &QPushButton::clicked, this, [this] { Run([this] { m_form.OnUp(); }); });
    connect(down, &QPushButton::clicked, this, [this] { Run([this] { m_form.OnDown(); }); });
    connect(saveSequence, &QPushButton::clicked, this,
            [this] { Run([this] { m_form.SaveSequence(); }); });
    connect(deleteOne, &QPushButton::clicked, this, [this] { Run([this] { m_form.OnDelete(); }); });
    connect(deleteAll, &QPushButton::clicked, this,
            [this] { Run([this] { m_form.OnDeleteAll(); }); });
    // A click in a multi-selection list toggles its row, so a double-click can leave the row
    // unselected. Selecting it here makes sure that TakeView, which Run calls first, passes the
    // row to the form.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        item->setSelected(true);
        Run([this] { m_form.OnListDoubleClick(); });
    });

    m_form.m_modifyStations = [this](std::string& text) {
        return RunModifyStationsDialog(this, text);
    };
    m_form.m_openCoordinates = [this](const std::string& station) {
        RunCoordinateDialog(this, station, 0);
    };
    WatchEnter();
    // The form must be opened before its title and texts are shown. Virtual calls made from this
    // constructor still resolve to this class, so a derived dialog calls ShowAgain once its own
    // widgets exist.
    m_form.OpenDefinition();
    setWindowTitle(ToQString(m_form.m_title));
    ShowForm();
}

// Names the button after its number (534 becomes "button534") and records it for Button. It has no
// parent until a layout belonging to the dialog takes it in.
QPushButton* CConnectivityDefDlg::AddButton(const char* text, int id) {
    auto* button = new QPushButton(QString::fromLatin1(text));
    button->setObjectName(QStringLiteral("button%1").arg(id));
    m_buttons.push_back(button);
    return button;
}

// Searches the buttons made through AddButton and returns nullptr for other numbers. A button that
// a derived dialog creates directly, such as button543, is not found here.
QPushButton* CConnectivityDefDlg::Button(int id) const {
    const QString name = QStringLiteral("button%1").arg(id);
    for (QPushButton* button : m_buttons)
        if (button->objectName() == name) return button;
    return nullptr;
}

void CConnectivityDefDlg::TakeView() {
    m_form.m_idText = FromQString(m_id->text());
    m_form.m_entryText = FromQString(m_entry->text());
    m_form.m_routeText = FromQString(m_route->toPlainText());
    const QTextCursor cursor = m_route->textCursor();
    // selectionStart is the lower end whichever way the user dragged, so the length is never
    // negative: dragging from 12 back to 5 gives start 5 and length 7, and a bare caret gives
    // length 0.
    m_form.m_routeSelStart = static_cast<size_t>(cursor.selectionStart());
    m_form.m_routeSelLength = static_cast<size_t>(cursor.selectionEnd() - cursor.selectionStart());
    // Clearing first keeps rows that the user has since deselected from staying selected in the
    // form.
    m_form.DeselectAll();
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->isSelected()) m_form.Select(row);
    TakeExtras();
}

void CConnectivityDefDlg::ShowList() { ShowRouteEntries(m_list, m_form); }

void CConnectivityDefDlg::ShowForm() {
    m_id->setText(ToQString(m_form.m_idText));
    m_entry->setText(ToQString(m_form.m_entryText));
    const QString route = ToQString(m_form.m_routeText);
    // setPlainText resets the caret, selection and scroll position, so an unchanged text is left
    // alone.
    if (m_route->toPlainText() != route) m_route->setPlainText(route);
    // A one-time request from the form. It is handled after the text is set, which would otherwise
    // move the caret back to the start.
    if (m_form.m_routeScrolledToEnd) {
        m_route->moveCursor(QTextCursor::End);
        m_route->verticalScrollBar()->setValue(m_route->verticalScrollBar()->maximum());
        m_form.m_routeScrolledToEnd = false;
    }
    ShowList();
    QWidget* focus = m_entry;
    switch (m_form.m_focus) {
        case Control::RouteId: focus = m_id; break;
        case Control::Entry: focus = m_entry; break;
        case Control::Route: focus = m_route; break;
        case Control::Done: focus = m_done; break;
        // ExtraFocusWidget may return nullptr, as it does here for Control::Other; the keyboard
        // focus then stays where it is.
        default: focus = ExtraFocusWidget(m_form.m_focus); break;
    }
    if (focus) focus->setFocus();
    if (m_form.m_focusSelected) {
        if (auto* line = qobject_cast<QLineEdit*>(focus)) line->selectAll();
        m_form.m_focusSelected = false;
    }
    ShowExtras();
}

// Control::Other is set before the operation so that a focus request left from an earlier one is
// not repeated; the focus moves only if this operation asks for it. The widgets must be read
// first, because ShowForm overwrites them with the form's texts.
template <class Op>
void CConnectivityDefDlg::Run(Op op) {
    TakeView();
    m_form.m_focus = Control::Other;
    op();
    ShowForm();
}

// Run is a template defined in this source file, so derived dialogs in other files reach it
// through this std::function version.
void CConnectivityDefDlg::RunFormOperation(const std::function<void()>& op) { Run(op); }

void CConnectivityDefDlg::SetIdLabel(const char* text) {
    m_idLabel->setText(QString::fromLatin1(text));
}

void CConnectivityDefDlg::AddBesideId(QWidget* widget) { m_idRow->addWidget(widget); }

QPushButton* CConnectivityDefDlg::AddListButton(const char* text, int id) {
    QPushButton* button = AddButton(text, id);
    m_listButtons->addWidget(button);
    return button;
}

// Unlike Run, this presets the form's focus to the control Enter came from, so the focus returns
// there unless OnEnter picks another. A widget that neither this class nor ExtraControl knows gets
// the EnterDialog handling, and the form is not touched.
void CConnectivityDefDlg::OnEnterKey(QWidget* focused) {
    Control from = Control::Other;
    if (focused == m_id) from = Control::RouteId;
    else if (focused == m_entry) from = Control::Entry;
    else if (focused == m_done) from = Control::Done;
    else if (focused == m_route) from = Control::Route;
    else from = ExtraControl(focused);
    if (from == Control::Other) {
        EnterDialog::OnEnterKey(focused);
        return;
    }
    TakeView();
    m_form.m_focus = from;
    m_form.OnEnter(from);
    ShowForm();
}

// The contents are taken before OnExit so that it sees what was typed last. The form is not shown
// again, since the dialog closes next.
void CConnectivityDefDlg::reject() {
    TakeView();
    m_form.OnExit();
    EnterDialog::reject();
}

void RunConnectivityDialog(QWidget* parent) {
    // The dialog keeps a reference to the form, so the form is declared first and destroyed last.
    ConnectivityDefForm form;
    CConnectivityDefDlg dialog(form, parent);
    // Each record is stored whole by its own button: an hourly save while
    // the form waits writes what it has stored.
    const WaitBetweenSteps betweenSteps;
    dialog.exec();
}
