/*
 * Edits a fixed set of volumes through a form built from the caller's array. Add and Remove change
 * the form, and its volumes are then copied back to the caller's array at once, so closing the
 * dialog has nothing left to save. That array is held by reference and must outlive the dialog.
 * The list shows the form's lines, and the form is told of the current row so that Remove knows
 * which line is meant.
 */
#include "output/ui/JilidDlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "platform/Services.h"
#include "platform/qt/QtText.h"

CJilidDlg::CJilidDlg(std::array<CalVol, JilidForm::kSlots>& volumes, int regionMode, QWidget* parent)
    : EnterDialog(parent), m_volumes(volumes), m_form(volumes), m_defaultName(JilidDefaultName(regionMode)) {
    setWindowTitle(QStringLiteral("Jilid Kiraran"));
    auto* grid = new QGridLayout(this);
    m_list = new QListWidget;
    m_list->setMinimumWidth(360);
    grid->addWidget(m_list, 0, 0, 1, 4);
    const auto edit = [&](const char* label, int column) {
        grid->addWidget(new QLabel(QString::fromLatin1(label)), 1, column);
        auto* e = new QLineEdit;
        grid->addWidget(e, 2, column);
        return e;
    };
    m_name = edit("Name", 0);
    m_number = edit("No.", 1);
    m_start = edit("Start Page", 2);
    m_end = edit("End Page", 3);
    m_add = new QPushButton(QStringLiteral("&Add"));
    auto* remove = new QPushButton(QStringLiteral("&Remove"));
    auto* exitButton = new QPushButton(QStringLiteral("&Exit"));
    grid->addWidget(m_add, 3, 1);
    grid->addWidget(remove, 3, 2);
    grid->addWidget(exitButton, 3, 3);
    connect(m_add, &QPushButton::clicked, this, &CJilidDlg::OnAdd);
    connect(remove, &QPushButton::clicked, this, &CJilidDlg::OnRemove);
    // "&Exit" is no cancel: the caller takes the volumes back either way.
    connect(exitButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) { m_form.SelectLine(row); });
    // Loads the volume of a line into the edits without changing it. Line and slot numbers may
    // differ, so SlotOfLine translates; a negative slot means there is no volume to load, and the
    // edits keep their text.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] {
        const int row = m_list->currentRow();
        m_form.SelectLine(row);
        const int slot = m_form.SlotOfLine(row);
        if (slot < 0) return;
        const CalVol& volume = m_form.Volumes()[static_cast<size_t>(slot)];
        m_number->setText(QString::number(volume.GetVolume()));
        m_start->setText(QString::number(volume.GetStartPage()));
        m_end->setText(QString::number(volume.GetEndPage()));
        m_name->setText(ToQString(volume.GetName()));
        m_name->selectAll();
        m_name->setFocus();
    });
    FillList();
    WatchEnter();
    ResetName();
}

void CJilidDlg::FillList() {
    // Blocks currentRowChanged during the refill; otherwise clear and setCurrentRow would call
    // SelectLine with passing rows and with -1.
    const QSignalBlocker block(m_list);
    m_list->clear();
    for (const std::string& line : m_form.Lines()) m_list->addItem(ToQString(line));
    m_list->setCurrentRow(-1);
}

void CJilidDlg::ResetName() {
    m_name->setText(QString::fromLatin1(m_defaultName));
    m_name->selectAll();
    m_name->setFocus();
}

void CJilidDlg::OnAdd() {
    // The three numbers are checked before Add, so a refused entry changes nothing and the focus
    // goes to the box at fault. A refusal that is neither the number nor the start page counts as
    // the end page.
    const JilidForm::Box refused =
        m_form.RefusedBox(FromQString(m_number->text()), FromQString(m_start->text()), FromQString(m_end->text()));
    if (refused != JilidForm::kNoBox) {
        QLineEdit* box = refused == JilidForm::kNumberBox ? m_number : refused == JilidForm::kStartBox ? m_start : m_end;
        box->setFocus();
        box->selectAll();
        return;
    }
    if (!m_form.Add(FromQString(m_name->text()), FromQString(m_number->text()), FromQString(m_start->text()),
                    FromQString(m_end->text()))) {
        // When Add fails, the edits keep their text, so the entry can be tried again after a
        // volume is removed.
        Messages().MessageBox(kCalVolFullWarning, "Warning", MsgButtons::Ok, MsgIcon::None);
        return;
    }
    m_volumes = m_form.Volumes();
    // With an empty number or start page the list and the edits stay as they are, though the
    // volumes have been copied back.
    if (m_number->text().isEmpty() || m_start->text().isEmpty()) return;
    FillList();
    m_number->clear();
    m_start->clear();
    m_end->clear();
    m_name->setText(QStringLiteral("JK"));
    m_name->selectAll();
    m_name->setFocus();
}

void CJilidDlg::OnRemove() {
    m_form.Remove();
    m_volumes = m_form.Volumes();
    FillList();
}

// Enter walks from name to number, start page, end page and "&Add", where it adds the volume. The
// first three hold the focus while they are empty; the end page may be left blank.
void CJilidDlg::OnEnterKey(QWidget* focused) {
    QLineEdit* const chain[] = {m_name, m_number, m_start};
    for (size_t i = 0; i < std::size(chain); ++i) {
        if (focused != chain[i]) continue;
        // From the start page, i is 2 and 2 + 1 is not below 3, so the focus goes to m_end.
        if (!chain[i]->text().isEmpty()) (i + 1 < std::size(chain) ? static_cast<QWidget*>(chain[i + 1]) : m_end)->setFocus();
        return;
    }
    if (focused == m_end) {
        m_add->setFocus();
    } else if (focused == m_add) {
        OnAdd();
    }
}
