/*
 * Shows two print forms as dialogs and installs them as the service that opens print dialogs. Each
 * constructor fills its widgets first and connects signals afterwards, so that filling does not
 * change the form. While a dialog is open, some choices go to the form at once because other
 * fields depend on them; the rest are copied on OK, and the form then decides whether the dialog
 * may close.
 */
#include "cad/ui/PrintDlgs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "cad/ui/ValueDlgs.h"
#include "platform/qt/QtText.h"

CPrintDlg::CPrintDlg(PrintDialogForm& form, QWidget* parent)
    : EnterDialog(parent),
      m_form(form),
      m_printers(new QComboBox),
      m_file(new QLineEdit(ToQString(form.fileName))),
      m_browse(new QPushButton(QStringLiteral("Browse..."))),
      m_copies(new QSpinBox),
      m_ok(nullptr) {
    setWindowTitle(QStringLiteral("Print"));
    for (const PrintDialogForm::Printer& printer : form.printers)
        m_printers->addItem(ToQString(printer.name));
    // Adding the first printer already made row 0 current, so the form's own choice is set after
    // the list is full.
    m_printers->setCurrentIndex(form.chosen);
    // The range comes before the value: a spin box starts with a maximum of 99, and 150 copies
    // would be cut to 99.
    m_copies->setRange(1, 999);
    m_copies->setValue(form.copies);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Printer")), 0, 0);
    grid->addWidget(m_printers, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("File")), 1, 0);
    grid->addWidget(m_file, 1, 1);
    grid->addWidget(m_browse, 1, 2);
    // One page and no selection: the range is shown, not chosen.
    grid->addWidget(new QLabel(QStringLiteral("Pages")), 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("from %1 to %2").arg(PrintDialogForm::kFromPage).arg(PrintDialogForm::kToPage)),
                    2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Copies")), 3, 0);
    grid->addWidget(m_copies, 3, 1);
    layout->addLayout(grid);
    m_ok = AddOkRow(layout, true);
    // Connected after the list is filled; otherwise the first addItem would report row 0 and
    // overwrite the form's chosen printer.
    connect(m_printers, &QComboBox::currentIndexChanged, this, [this](int index) { OnPrinterChosen(index); });
    connect(m_browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOk(); });
    SetDefaultButton(m_ok);
    WatchEnter();
    // No signal has reported the starting printer, so this call sets whether the file box and
    // Browse are enabled.
    OnPrinterChosen(form.chosen);
}

void CPrintDlg::OnPrinterChosen(int index) {
    // The form must know the printer before it can say whether that printer takes a file name.
    m_form.chosen = index;
    const bool file = m_form.ChosenTakesFileName();
    m_file->setEnabled(file);
    m_browse->setEnabled(file);
}

void CPrintDlg::OnBrowse() {
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Print"), m_file->text(),
                                                      QStringLiteral("PDF (*.pdf)"));
    // Cancelling the file dialog gives an empty path, and the name already typed is kept.
    if (!path.isEmpty()) m_file->setText(path);
}

void CPrintDlg::OnOk() {
    m_form.chosen = m_printers->currentIndex();
    m_form.fileName = FromQString(m_file->text());
    m_form.copies = m_copies->value();
    if (m_form.OnOk() != FormClose::Ok) {
        // The focus moves to the file name when the chosen printer uses one; a disabled box could
        // not take it.
        if (m_form.ChosenTakesFileName()) m_file->setFocus();
        return;
    }
    accept();
}

CWinPrintDlg::CWinPrintDlg(WinPrintForm& form, QWidget* parent)
    : EnterDialog(parent),
      m_form(form),
      m_scale(new QLineEdit(ToQString(form.scaleEdit))),
      m_format(new QComboBox),
      m_fixToPage(new QCheckBox(QStringLiteral("Fix To Page"))),
      m_trim(new QCheckBox(QStringLiteral("Trim"))),
      m_ok(nullptr) {
    setWindowTitle(QStringLiteral("Window Print Setting"));
    m_scale->setObjectName(QStringLiteral("edit1001"));
    m_format->setObjectName(QStringLiteral("list1003"));
    m_fixToPage->setObjectName(QStringLiteral("check1029"));
    m_trim->setObjectName(QStringLiteral("check3271"));
    for (const char* entry : WinPrintForm::FormatList()) m_format->addItem(ToQString(entry));
    m_format->setCurrentIndex(form.formatIndex);
    // Set before the connection below, because the handler flips the form's mode and would undo
    // the mode being shown.
    m_fixToPage->setChecked(form.mode == kPrintModeFitted);
    m_scale->setReadOnly(form.ScaleReadOnly());
    m_trim->setChecked(form.trimBox);
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Presentation"));
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("Scale ")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Format")), 0, 1);
    grid->addWidget(m_scale, 1, 0);
    grid->addWidget(m_format, 1, 1);
    grid->addWidget(m_fixToPage, 2, 0);
    grid->addWidget(m_trim, 2, 1);
    layout->addWidget(group);
    m_ok = AddOkRow(layout, true);
    connect(m_fixToPage, &QCheckBox::toggled, this, [this] {
        // The toggle takes no argument, so box and form agree just as long as they start alike and
        // each change of the box flips the form once.
        m_form.ToggleFixToPage();
        m_scale->setReadOnly(m_form.ScaleReadOnly());
    });
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOk(); });
    SetDefaultButton(m_ok);
    WatchEnter();
}

void CWinPrintDlg::OnOk() {
    m_form.scaleEdit = FromQString(m_scale->text());
    m_form.formatIndex = m_format->currentIndex();
    m_form.trimBox = m_trim->isChecked();
    // When the form refuses, the scale is selected for retyping and the dialog stays open.
    if (m_form.OnOk() != FormClose::Ok) {
        m_scale->setFocus();
        m_scale->selectAll();
        return;
    }
    accept();
}

namespace {

class QtPrintDialogs : public CadPrintDialogs {
public:
    // The form comes filled with the printers (PrintDialogForm::Open).
    int16_t Print(PrintDialogForm& form) override {
        // The dialog writes to the form even before OK, for instance when another printer is
        // chosen. Working on a copy keeps the caller's form unchanged after a cancel.
        PrintDialogForm working = form;
        CPrintDlg dialog(working, CadDialogOwner());
        if (dialog.exec() != QDialog::Accepted) return 0;
        form = working;
        return 1;
    }
    int16_t WindowPrint(WinPrintForm& form) override { return RunCadFormDialog<CWinPrintDlg>(form); }
};

}  // namespace

void InstallQtPrintDialogs() {
    // Static because the address is handed over and must stay valid after this function returns.
    static QtPrintDialogs dialogs;
    SetCadPrintDialogs(&dialogs);
}
