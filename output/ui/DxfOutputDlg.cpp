/*
 * Shows the fields of an opened form as a list, radio buttons and a file name, and writes them all
 * back on OK. While the dialog is up, the layer buttons and Browse go straight to the form, and
 * the widgets they affect are then refreshed from it. Other changes stay in the widgets until OnOk
 * collects them. The link between widgets and form is by position: a list row, a version button or
 * a format button is found by its index, so these orders must stay in step.
 */
#include "output/ui/DxfOutputDlg.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/qt/QtText.h"

namespace {

// The button group decides which buttons exclude one another, whatever widget they end up in. The
// text is read as UTF-8 because one format label holds a superscript two as the two bytes c2 b2.
QRadioButton* Radio(const char* text, QLayout* layout, QButtonGroup* group) {
    auto* radio = new QRadioButton(QString::fromUtf8(text));
    layout->addWidget(radio);
    group->addButton(radio);
    return radio;
}

// The form's version value for each button of m_versions, by index: 12, 14, and 0 for MapInfo. The
// constructor and OnOk both rely on this order.
constexpr int kVersions[] = {12, 14, 0};

}  // namespace

CDxfOutputDlg::CDxfOutputDlg(DxfOutputForm& form, QWidget* parent) : EnterDialog(parent), m_form(form) {
    setWindowTitle(QStringLiteral("DXF Layer Setting"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_list = new QListWidget;
    m_list->setSelectionMode(QAbstractItemView::MultiSelection);
    // Rows are added in the order of m_names, so that row i belongs to m_selected[i].
    for (const std::string& name : form.m_names) m_list->addItem(ToQString(name));
    top->addWidget(m_list);
    auto* scope = new QVBoxLayout;
    auto* scopeGroup = new QButtonGroup(this);
    m_current = Radio("Current Layer", scope, scopeGroup);
    m_all = Radio("All Layes", scope, scopeGroup);
    scope->addStretch();
    top->addLayout(scope);
    layout->addLayout(top);

    auto* text = new QGroupBox(QStringLiteral("Generate Text && Graphic Into ...."));
    auto* textLayout = new QHBoxLayout(text);
    auto* textGroup = new QButtonGroup(this);
    m_same = Radio("Same Layer", textLayout, textGroup);
    m_different = Radio("Different Layers", textLayout, textGroup);
    layout->addWidget(text);

    auto* version = new QGroupBox(QStringLiteral("DXF Version"));
    auto* versionLayout = new QHBoxLayout(version);
    auto* versionGroup = new QButtonGroup(this);
    // A braced list is evaluated left to right, so the buttons enter the layout in index order.
    m_versions = {Radio("Version 12", versionLayout, versionGroup),
                  Radio("Version 14", versionLayout, versionGroup),
                  Radio("MapInfo", versionLayout, versionGroup)};
    layout->addWidget(version);

    auto* format = new QGroupBox(QStringLiteral("DXF Meter Square Output Format"));
    auto* formatLayout = new QVBoxLayout(format);
    auto* formatGroup = new QButtonGroup(this);
    // The index of a button here is itself the value kept in m_squareMetreFormat: "Standard ( m2
    // )" is 2. A button put in between would shift the meaning of the values after it.
    m_formats = {Radio("Roman Simplex ( AutoCad LT )", formatLayout, formatGroup),
                 Radio("AutoLisp Supports", formatLayout, formatGroup),
                 Radio("Standard ( m2 )", formatLayout, formatGroup),
                 Radio("Standard (m)", formatLayout, formatGroup),
                 Radio("Standard (m\xc2\xb2)  [Selected Font Only]", formatLayout, formatGroup)};
    layout->addWidget(format);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("File Name Save As")));
    m_fileName = new QLineEdit(ToQString(form.m_fileName));
    fileRow->addWidget(m_fileName);
    auto* browse = new QPushButton(QStringLiteral("&Browse"));
    fileRow->addWidget(browse);
    layout->addLayout(fileRow);

    QPushButton* ok = AddOkRow(layout, true);

    // Nothing checked where the setting holds no known value.
    for (QButtonGroup* group : {versionGroup, formatGroup}) group->setExclusive(false);
    m_current->setChecked(form.m_currentLayer);
    m_all->setChecked(!form.m_currentLayer);
    (form.m_sameLayer ? m_same : m_different)->setChecked(true);
    // A version of 14 checks index 1 alone; a value outside kVersions, such as -1, checks none.
    for (size_t i = 0; i < m_versions.size(); ++i) m_versions[i]->setChecked(form.m_version == kVersions[i]);
    for (size_t i = 0; i < m_formats.size(); ++i)
        m_formats[i]->setChecked(form.m_squareMetreFormat == static_cast<int>(i));
    // Exclusive again for the user's clicks. This checks nothing by itself, so a group without a
    // choice stays empty until a button is clicked.
    for (QButtonGroup* group : {versionGroup, formatGroup}) group->setExclusive(true);
    ShowSelection();

    // The form's handler runs first, as ShowSelection reads m_selected. Rows picked by hand before
    // the click are overwritten, because they reach the form only in OnOk.
    connect(m_current, &QRadioButton::clicked, this, [this] {
        m_form.OnCurrentLayer();
        ShowSelection();
    });
    connect(m_all, &QRadioButton::clicked, this, [this] {
        m_form.OnAllLayers();
        ShowSelection();
    });
    connect(browse, &QPushButton::clicked, this, &CDxfOutputDlg::OnBrowse);
    connect(ok, &QPushButton::clicked, this, &CDxfOutputDlg::OnOk);
    SetDefaultButton(ok);
    WatchEnter();
}

// Rows beyond the end of m_selected count as not selected: with five rows and two flags, rows 2 to
// 4 are cleared.
void CDxfOutputDlg::ShowSelection() {
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setSelected(static_cast<size_t>(i) < m_form.m_selected.size() &&
                                     m_form.m_selected[static_cast<size_t>(i)]);
}

void CDxfOutputDlg::OnBrowse() {
    m_form.Browse();
    m_fileName->setText(ToQString(m_form.m_fileName));
}

void CDxfOutputDlg::OnOk() {
    // Sized to the list first, so that the indexing below is in range whatever length the vector
    // had before.
    m_form.m_selected.assign(static_cast<size_t>(m_list->count()), false);
    for (int i = 0; i < m_list->count(); ++i) m_form.m_selected[static_cast<size_t>(i)] = m_list->item(i)->isSelected();
    m_form.m_currentLayer = m_current->isChecked();
    m_form.m_sameLayer = m_same->isChecked();
    // -1 remains when no button of the group is checked; the same holds for the format below.
    m_form.m_version = -1;
    for (size_t i = 0; i < m_versions.size(); ++i)
        if (m_versions[i]->isChecked()) m_form.m_version = kVersions[i];
    m_form.m_squareMetreFormat = -1;
    for (size_t i = 0; i < m_formats.size(); ++i)
        if (m_formats[i]->isChecked()) m_form.m_squareMetreFormat = static_cast<int>(i);
    m_form.m_fileName = FromQString(m_fileName->text());
    if (m_form.Ok()) {
        accept();
        return;
    }
    // When the form refuses, the dialog stays open with the file name focused, whatever the
    // reason; the form already holds the new values.
    m_fileName->setFocus();
}
