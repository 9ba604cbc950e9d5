/*
 * Lets the user gather drawings from a source list into an export list by double-clicking, and
 * hands the export to the form it owns. The form holds both lists and the widgets only mirror
 * them: each change goes to the form by row number, and the export list is then rebuilt from it.
 */
#include "output/ui/ExportDlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "platform/qt/QtText.h"

CExportDlg::CExportDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Export"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Source File Layer")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Export Layer")), 0, 1);
    m_sources = new QListWidget;
    m_exports = new QListWidget;
    m_sources->setObjectName(QStringLiteral("3114"));
    m_exports->setObjectName(QStringLiteral("3115"));
    grid->addWidget(m_sources, 1, 0);
    grid->addWidget(m_exports, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Save As :")), 2, 0, 1, 2);
    m_saveAs = new QLineEdit;
    m_saveAs->setObjectName(QStringLiteral("1000"));
    grid->addWidget(m_saveAs, 3, 0, 1, 2);
    auto* browse = new QPushButton(QStringLiteral("&Browse"));
    m_export = new QPushButton(QStringLiteral("&Export"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"));
    m_export->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(browse);
    buttons->addStretch();
    buttons->addWidget(m_export);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 4, 0, 1, 2);

    connect(browse, &QPushButton::clicked, this, &CExportDlg::OnBrowse);
    connect(m_export, &QPushButton::clicked, this, &CExportDlg::OnExport);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_sources, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        m_form.AddSource(static_cast<size_t>(m_sources->row(item)));
        FillExports();
    });
    // The row is read before FillExports, which deletes every item of the list, the clicked one
    // included.
    connect(m_exports, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        m_form.RemoveExport(static_cast<size_t>(m_exports->row(item)));
        FillExports();
    });

    // The form is opened before its sources are read. Row i must go on matching m_sources[i] while
    // the dialog is up, since AddSource gets the row number alone.
    m_form.Open();
    for (const std::string& name : m_form.m_sources) m_sources->addItem(ToQString(name));
}

void CExportDlg::FillExports() {
    m_exports->clear();
    for (const std::string& name : m_form.m_exports) m_exports->addItem(ToQString(name));
}

void CExportDlg::OnBrowse() {
    m_form.Browse();
    m_saveAs->setText(ToQString(m_form.m_saveAs));
}

// The typed name is stored before Export runs, so a path typed by hand counts as well as one from
// Browse.
void CExportDlg::OnExport() {
    m_form.m_saveAs = FromQString(m_saveAs->text());
    m_form.Export();
}
