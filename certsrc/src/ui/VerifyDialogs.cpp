/*
 * Lays out the signature verification dialogs and the packing dialog, and passes clicks on to form
 * objects that hold the data and do the work. A handler calls its form and then copies the form's
 * public fields back into the widgets, so the form is the master copy. Where a box can be typed
 * in, its text must first be carried the other way, either at each edit or just before the form
 * needs it. The group of signature boxes is shared by both verify dialogs and finds its widgets by
 * object name.
 */
#include "certsrc/src/ui/VerifyDialogs.h"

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

// The id becomes part of the object name: 3266 gives "button3266".
QPushButton* VerifyButtonOf(const char* text, int id) {
    auto* button = new QPushButton(QString::fromLatin1(text));
    button->setObjectName(QStringLiteral("button%1").arg(id));
    return button;
}

// Names must keep the form "edit" plus id, such as "edit3273", because VerifyBoxesView::Box
// searches for exactly that.
QLineEdit* ReadOnlyBox(int id) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QStringLiteral("edit%1").arg(id));
    edit->setReadOnly(true);
    return edit;
}

// The boxes by id, with their labels, in the dialog's order.
struct VerifyBoxSpec {
    int id;
    const char* label;
};
// Show pairs these entries with the result texts by position, so a change of order or number here
// needs the same change there. Entry 0 (3273) takes the status, entry 1 (3270) the signing time,
// and so on to entry 7 (3274) with the email.
constexpr VerifyBoxSpec kVerifyBoxSpecs[] = {
    {3273, "Verify Status"}, {3270, "Signing Time"}, {3272, "Certificate Revocation"}, {3271, "Trust"},
    {3276, "Country"},       {3275, "Organisation"}, {3269, "Name"},                   {3274, "Email"},
};

}  // namespace

// ---- the boxes --------------------------------------------------------------

VerifyBoxesView::VerifyBoxesView(QWidget* dialog, QVBoxLayout* layout) : m_dialog(dialog) {
    auto* group = new QGroupBox(QStringLiteral("Signature"));
    auto* grid = new QGridLayout(group);
    int row = 0;
    for (const VerifyBoxSpec& spec : kVerifyBoxSpecs) {
        QLineEdit* box = ReadOnlyBox(spec.id);
        box->setMinimumWidth(320);
        grid->addWidget(new QLabel(QString::fromLatin1(spec.label)), row, 0);
        grid->addWidget(box, row, 1);
        // The status box is also kept as a pointer, which saves its readers the search by name.
        if (spec.id == 3273) m_status = box;
        ++row;
    }
    // This makes the group, and with it the boxes, descendants of the dialog. Box searches from
    // the dialog, so `layout` must already be installed on it, as both callers see to.
    layout->addWidget(group);
}

// The search covers the whole dialog, not just the signature group: in the Verify Dialog 3264
// finds the file box. An id that no box carries gives nullptr.
QLineEdit* VerifyBoxesView::Box(int id) const {
    return m_dialog->findChild<QLineEdit*>(QStringLiteral("edit%1").arg(id));
}

void VerifyBoxesView::Show(const VerifyBoxes& boxes) {
    // Same order as kVerifyBoxSpecs: the loop below uses one index for both arrays.
    const std::string* texts[] = {&boxes.status, &boxes.signingTime, &boxes.revocation, &boxes.trust,
                                  &boxes.country, &boxes.organisation, &boxes.name, &boxes.email};
    for (size_t i = 0; i < std::size(kVerifyBoxSpecs); ++i) {
        QLineEdit* box = Box(kVerifyBoxSpecs[i].id);
        box->setText(ToQString(*texts[i]));
        // Setting the text leaves the cursor at its end; moving it back shows the beginning of a
        // text too long for the box.
        box->setCursorPosition(0);
    }
}

// ---- "Verify Dialog" --------------------------------------------------------

CVerifyDlg::CVerifyDlg(QWidget* parent) : EnterDialog(parent) {
    setWindowTitle(QStringLiteral("Verify Dialog"));
    auto* layout = new QVBoxLayout(this);
    auto* fileGrid = new QGridLayout;
    // The file may be chosen by Browse or typed.
    m_fileBox = ReadOnlyBox(3264);
    // ReadOnlyBox serves here for the object name, so the read-only state it sets has to be lifted
    // again.
    m_fileBox->setReadOnly(false);
    m_fileBox->setMinimumWidth(360);
    m_viewerBox = ReadOnlyBox(3268);
    QPushButton* browse = VerifyButtonOf("Browse", 3116);
    QPushButton* browseViewer = VerifyButtonOf("Browse", 3265);
    fileGrid->addWidget(new QLabel(QStringLiteral("Verify File")), 0, 0);
    fileGrid->addWidget(m_fileBox, 0, 1);
    fileGrid->addWidget(browse, 0, 2);
    fileGrid->addWidget(new QLabel(QStringLiteral("Viewer Path")), 1, 0);
    fileGrid->addWidget(m_viewerBox, 1, 1);
    fileGrid->addWidget(browseViewer, 1, 2);
    layout->addLayout(fileGrid);
    // Adds the group to `layout` at this point, which places it between the file rows and the
    // buttons.
    m_boxes = std::make_unique<VerifyBoxesView>(this, layout);
    auto* row = new QHBoxLayout;
    m_verify = VerifyButtonOf("Verify", 3266);
    QPushButton* viewFile = VerifyButtonOf("View File", 3065);
    QPushButton* viewCertificate = VerifyButtonOf("View Certificate", 3277);
    row->addWidget(m_verify);
    row->addWidget(viewFile);
    row->addWidget(viewCertificate);
    row->addStretch();
    layout->addLayout(row);
    QPushButton* ok = AddOkRow(layout, true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // textEdited fires for the user's typing but not for setText, so the setText in Refresh does
    // not come back here as a new choice of file. Just the viewer box is updated: a full Refresh
    // would rewrite the text under the user's cursor.
    connect(m_fileBox, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_form.ChooseFile(FromQString(text));
        m_viewerBox->setEnabled(m_form.m_viewerEnabled);
    });
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(browseViewer, &QPushButton::clicked, this, [this] { OnBrowseViewer(); });
    connect(m_verify, &QPushButton::clicked, this, [this] { OnVerify(); });
    connect(viewFile, &QPushButton::clicked, this, [this] { m_form.ViewFile(); });
    connect(viewCertificate, &QPushButton::clicked, this, [this] { m_form.ViewCertificate(); });
    SetDefaultButton(ok);
    WatchEnter();
    // Shows the new form's starting state; it needs m_boxes and both path boxes to exist.
    Refresh();
}

// Copies one way, from form to widgets. Nothing typed is lost, because the file box reports each
// edit to the form and the viewer box is read only.
void CVerifyDlg::Refresh() {
    m_fileBox->setText(ToQString(m_form.m_file));
    m_viewerBox->setText(ToQString(m_form.m_viewerPath));
    m_viewerBox->setEnabled(m_form.m_viewerEnabled);
    m_boxes->Show(m_form.m_boxes);
}

void CVerifyDlg::OnBrowse() {
    // When the form reports no choice, the widgets stay as they are.
    if (m_form.Browse()) Refresh();
}

void CVerifyDlg::OnBrowseViewer() {
    if (m_form.BrowseViewer()) Refresh();
}

void CVerifyDlg::OnVerify() {
    // The earlier result goes before any message of this one is shown.
    m_form.ClearResult();
    Refresh();
    m_form.Verify();
    // Runs whatever came of the check, as Verify leaves its result in the form and no return value
    // is looked at.
    Refresh();
}

// ---- "Verify Multiple Files" ------------------------------------------------

CVerifyFilesDlg::CVerifyFilesDlg(QWidget* parent) : EnterDialog(parent) {
    setWindowTitle(QStringLiteral("Verify Multiple Files"));
    auto* layout = new QVBoxLayout(this);
    auto* listRow = new QHBoxLayout;
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("list423"));
    m_list->setMinimumWidth(520);
    auto* buttons = new QVBoxLayout;
    QPushButton* browse = VerifyButtonOf("Browse", 3116);
    m_verify = VerifyButtonOf("Verify", 3266);
    QPushButton* viewFile = VerifyButtonOf("View File", 3065);
    QPushButton* viewCertificate = VerifyButtonOf("View Certificate", 3277);
    for (QPushButton* button : {browse, m_verify, viewFile, viewCertificate}) buttons->addWidget(button);
    buttons->addStretch();
    listRow->addWidget(m_list);
    listRow->addLayout(buttons);
    layout->addLayout(listRow);
    auto* viewerRow = new QHBoxLayout;
    // Unlike in the Verify Dialog, this box can be typed in and has no connection that reports
    // edits. OnVerify and OnViewFile therefore read it into the form before they start.
    m_viewerBox = new QLineEdit;
    m_viewerBox->setObjectName(QStringLiteral("edit3268"));
    QPushButton* browseViewer = VerifyButtonOf("Browse", 3265);
    viewerRow->addWidget(new QLabel(QStringLiteral("Viewer Path")));
    viewerRow->addWidget(m_viewerBox);
    viewerRow->addWidget(browseViewer);
    layout->addLayout(viewerRow);
    m_boxes = std::make_unique<VerifyBoxesView>(this, layout);
    QPushButton* ok = AddOkRow(layout, true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(m_verify, &QPushButton::clicked, this, [this] { OnVerify(); });
    connect(viewFile, &QPushButton::clicked, this, [this] { OnViewFile(); });
    connect(viewCertificate, &QPushButton::clicked, this, [this] { OnViewCertificate(); });
    connect(browseViewer, &QPushButton::clicked, this, [this] { OnBrowseViewer(); });
    // The signal delivers the item, while the form works with row numbers, so the item is turned
    // into its row first.
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { OnDoubleClick(m_list->row(item)); });
    SetDefaultButton(ok);
    WatchEnter();
}

// Clearing the list loses the current row, so it is remembered and set again if it still exists.
// With row 2 current, a new list of five entries keeps row 2, but one of two entries ends with no
// row restored. A value of -1 means that no row was current.
void CVerifyFilesDlg::RefreshList() {
    const int current = m_list->currentRow();
    m_list->clear();
    for (const std::string& entry : m_form.m_entries) m_list->addItem(ToQString(entry));
    if (current >= 0 && current < m_list->count()) m_list->setCurrentRow(current);
}

void CVerifyFilesDlg::OnBrowse() {
    m_form.Browse();
    RefreshList();
}

// Refreshes the list entries but not the signature boxes; those change when a row is
// double-clicked.
void CVerifyFilesDlg::OnVerify() {
    m_form.m_viewerPath = FromQString(m_viewerBox->text());
    m_form.Verify();
    RefreshList();
}

// The form puts the row's result into m_boxes first, and the view then copies it to the screen.
void CVerifyFilesDlg::OnDoubleClick(int row) {
    m_form.Show(row);
    m_boxes->Show(m_form.m_boxes);
}

// currentRow is -1 when no row is current, and the form receives that value unchanged.
void CVerifyFilesDlg::OnViewCertificate() { m_form.ViewCertificate(m_list->currentRow()); }

void CVerifyFilesDlg::OnViewFile() {
    m_form.m_viewerPath = FromQString(m_viewerBox->text());
    m_form.ViewFile(m_list->currentRow());
}

void CVerifyFilesDlg::OnBrowseViewer() {
    // A path already typed stays in the box unless the form reports a new choice.
    if (m_form.BrowseViewer()) m_viewerBox->setText(ToQString(m_form.m_viewerPath));
}

// ---- "Pack And Go" ----------------------------------------------------------

CPackDlg::CPackDlg(const std::vector<std::string>& names, QWidget* parent)
    : EnterDialog(parent), m_form(names) {
    setWindowTitle(QStringLiteral("Pack And Go"));
    auto* layout = new QVBoxLayout(this);
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("list423"));
    m_list->setMinimumWidth(480);
    // The rows come from the form's own list, not from the argument, so they show what the form
    // will work on.
    for (const std::string& name : m_form.m_names) m_list->addItem(ToQString(name));
    layout->addWidget(m_list);
    auto* row = new QHBoxLayout;
    // Qt reads a single ampersand as a shortcut mark; the doubled one is displayed as "Pack & Go".
    m_pack = new QPushButton(QStringLiteral("Pack && Go"));
    m_pack->setObjectName(QStringLiteral("buttonOk"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    row->addStretch();
    row->addWidget(m_pack);
    row->addWidget(cancel);
    layout->addLayout(row);
    connect(m_pack, &QPushButton::clicked, this, [this] { OnPack(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    SetDefaultButton(m_pack);
    WatchEnter();
}

void CPackDlg::OnPack() {
    // Packing comes first, so the dialog stays open until the form has returned.
    m_form.PackAndGo();
    accept();
}

// ---- the service ------------------------------------------------------------

void QtVerifyDialogs::RunVerifyDialog() {
    // Each call builds a new dialog with its own form, so entries and results held there end with
    // the dialog.
    CVerifyDlg dialog(m_parent);
    dialog.exec();
}

void QtVerifyDialogs::RunVerifyFilesDialog() {
    CVerifyFilesDlg dialog(m_parent);
    dialog.exec();
}

void QtVerifyDialogs::RunPackDialog(const std::vector<std::string>& names) {
    CPackDlg dialog(names, m_parent);
    dialog.exec();
}
