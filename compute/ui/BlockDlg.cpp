/*
 * Turns the general route definition dialog into the one for blocks. The constructor renames and
 * hides base controls, points three of the base's buttons at block operations, and adds the lot
 * box, two check boxes and more buttons. Button operations run through the base's
 * RunFormOperation, while the overridden hooks carry the added controls to and from BlockDefForm.
 * The base and this class refer to the same form object.
 */
#include "compute/ui/BlockDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "compute/ui/RouteListDlg.h"
#include "compute/ui/SmallDlgs.h"
#include "model/AutoSave.h"
#include "platform/qt/QtText.h"

using Control = ConnectivityDefForm::Control;

namespace {

// Names the button after its id in the same "button" pattern the other dialogs use, so 546 gives
// "button546".
QPushButton* MakeButton(const char* text, int id) {
    auto* button = new QPushButton(QString::fromLatin1(text));
    button->setObjectName(QStringLiteral("button%1").arg(id));
    return button;
}

}  // namespace

CBlockDlg::CBlockDlg(BlockDefForm& form, QWidget* parent)
    : CConnectivityDefDlg(form, parent), m_blockForm(form) {
    SetIdLabel("Block No.");
    IdEdit()->setObjectName(QStringLiteral("edit189"));
    // Runs before the Lot box is made, so the group found can only be one that the base built.
    if (auto* group = findChild<QGroupBox*>()) group->setTitle(QStringLiteral("Stations"));
    Button(229)->setText(QStringLiteral("Edi&t"));
    Button(112)->setText(QStringLiteral("De&l"));
    Button(113)->setText(QStringLiteral("In&s"));
    Button(416)->setText(QStringLiteral("D&one"));
    // Blocks have no sequence and no coordinates button.
    for (int id : {534, 3008, 3006, 3010}) Button(id)->hide();
    // These three base buttons keep their place but run the block form's own station operations
    // from here on.
    Rebind(229, &BlockDefForm::OnStationEdit);
    Rebind(112, &BlockDefForm::OnStationDel);
    Rebind(113, &BlockDefForm::OnStationIns);

    m_controlLot = new QCheckBox(QStringLiteral("Control Lot"));
    m_controlLot->setObjectName(QStringLiteral("check1029"));
    AddBesideId(m_controlLot);
    m_meanLineOnly = new QCheckBox(QStringLiteral("Mean Line Only"));
    m_meanLineOnly->setObjectName(QStringLiteral("check1030"));
    AddBesideId(m_meanLineOnly);

    auto* lots = new QGroupBox(QStringLiteral("Lot"));
    auto* grid = new QGridLayout(lots);
    m_lotEntry = new QLineEdit;
    m_lotEntry->setObjectName(QStringLiteral("edit191"));
    grid->addWidget(m_lotEntry, 0, 0);
    auto* edits = new QHBoxLayout;
    QPushButton* lotEdit = MakeButton("&Edit", 546);
    QPushButton* lotDel = MakeButton("&Del", 547);
    QPushButton* lotIns = MakeButton("&Ins", 548);
    for (QPushButton* button : {lotEdit, lotDel, lotIns}) edits->addWidget(button);
    grid->addLayout(edits, 0, 1);
    m_lotList = new QPlainTextEdit;
    m_lotList->setObjectName(QStringLiteral("edit422"));
    m_lotList->setFont(RouteListFont());
    m_lotList->setMinimumSize(360, 60);
    m_lotList->setMaximumHeight(90);
    grid->addWidget(m_lotList, 1, 0, 1, 2);
    // Index 1 makes the lot box the second item of the left column, below whatever the base put
    // first.
    LeftColumn()->insertWidget(1, lots);

    auto* more = new QHBoxLayout;
    QPushButton* viewLot = MakeButton("&ViewLot", 557);
    more->addWidget(viewLot);
    more->addStretch();
    LeftColumn()->addLayout(more);
    QPushButton* deleteMeanLines = AddListButton("Delete All &Mean Line", 3219);
    QPushButton* formLot = AddListButton("Form &Lot", 3063);

    Bind(lotEdit, &BlockDefForm::OnLotEdit);
    Bind(lotDel, &BlockDefForm::OnLotDel);
    Bind(lotIns, &BlockDefForm::OnLotIns);
    Bind(viewLot, &BlockDefForm::OnViewLot);
    Bind(deleteMeanLines, &BlockDefForm::OnDeleteAllMeanLine);
    Bind(formLot, &BlockDefForm::OnFormLot);

    // Lets the form ask for a lot element without knowing about widgets. The callback captures
    // this dialog, so the form may call it only while the dialog lives.
    m_blockForm.m_modifyLotElement = [this](std::string& text) {
        return RunModifyLotElementDialog(this, text);
    };
    WatchEnter();
    // A virtual call made in the base constructor cannot reach this class's override, so the added
    // controls get their first contents here.
    ShowExtras();
}

void CBlockDlg::Bind(QPushButton* button, void (BlockDefForm::*op)()) {
    // Copied to a local so that the inner lambda captures the form pointer and the operation by
    // value, and needs nothing from Bind once it has returned.
    BlockDefForm* form = &m_blockForm;
    connect(button, &QPushButton::clicked, this,
            [this, form, op] { RunFormOperation([form, op] { (form->*op)(); }); });
}

void CBlockDlg::Rebind(int id, void (BlockDefForm::*op)()) {
    QPushButton* button = Button(id);
    // Drops every receiver of the button's click, the base's included. Without this, one click
    // would run both the base operation and the block one.
    disconnect(button, &QPushButton::clicked, nullptr, nullptr);
    Bind(button, op);
}

void CBlockDlg::ShowExtras() {
    // The lot entry stands for all the added controls. The check boxes are made before it but the
    // lot list after it, so nothing may call this between the making of the two.
    if (!m_lotEntry) return;
    m_controlLot->setChecked(m_blockForm.m_controlLot);
    m_meanLineOnly->setChecked(m_blockForm.m_meanLineOnly);
    m_lotEntry->setText(ToQString(m_blockForm.m_lotEntryText));
    const QString lots = ToQString(m_blockForm.m_lotText);
    // setPlainText moves the cursor to the start and clears the undo history, so it runs only when
    // the text differs. Otherwise each operation would lose the user's place in the list.
    if (m_lotList->toPlainText() != lots) m_lotList->setPlainText(lots);
}

void CBlockDlg::TakeExtras() {
    if (!m_lotEntry) return;
    m_blockForm.m_controlLot = m_controlLot->isChecked();
    m_blockForm.m_meanLineOnly = m_meanLineOnly->isChecked();
    m_blockForm.m_lotEntryText = FromQString(m_lotEntry->text());
    m_blockForm.m_lotText = FromQString(m_lotList->toPlainText());
    // The start is never greater than the end, whichever way the user dragged: from position 9
    // back to 4 gives start 4 and length 5. With nothing selected, the length is 0 and the start
    // is the cursor position.
    const QTextCursor cursor = m_lotList->textCursor();
    m_blockForm.m_lotSelStart = static_cast<size_t>(cursor.selectionStart());
    m_blockForm.m_lotSelLength =
        static_cast<size_t>(cursor.selectionEnd() - cursor.selectionStart());
}

// Covers the two lot edits only; nullptr says that the control is not one of those added here.
// ExtraControl is the same mapping the other way round, and both must change together.
QWidget* CBlockDlg::ExtraFocusWidget(Control control) const {
    if (control == Control::LotEntry) return m_lotEntry;
    if (control == Control::LotList) return m_lotList;
    return nullptr;
}

Control CBlockDlg::ExtraControl(QWidget* widget) const {
    // The test for null matters: while m_lotEntry is still null, a null widget would otherwise
    // compare equal to it and be reported as the lot entry.
    if (widget && widget == m_lotEntry) return Control::LotEntry;
    if (widget && widget == m_lotList) return Control::LotList;
    return Control::Other;
}

void RunBlockDialog(QWidget* parent) {
    // Outlives the dialog, which refers to it both directly and through its base.
    BlockDefForm form;
    CBlockDlg dialog(form, parent);
    // Each record is stored whole by its own button: an hourly save while
    // the form waits writes what it has stored.
    const WaitBetweenSteps betweenSteps;
    dialog.exec();
}
