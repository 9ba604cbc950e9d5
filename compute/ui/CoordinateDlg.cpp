/*
 * Shows a CoordinateForm as four text boxes, a check box and a list of entries, and hands the
 * user's actions to it. Each action copies the boxes into the form, runs one form method and shows
 * the result, rebuilding the list only after a save. The form must have its station and
 * forced-fixed values before the dialog is constructed, because the constructor opens the form and
 * shows it at once.
 */
#include "compute/ui/CoordinateDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include "compute/ui/RouteListDlg.h"
#include "model/AutoSave.h"
#include "platform/qt/QtText.h"

using CoordControl = CoordinateForm::Control;

namespace {

// Puts the label in column 0 and the box in column 1 of the given row, and names the box after its
// number, so 157 becomes "edit157".
QLineEdit* AddEdit(QGridLayout* grid, int row, const char* label, int id) {
    grid->addWidget(new QLabel(QString::fromLatin1(label)), row, 0);
    auto* edit = new QLineEdit;
    edit->setObjectName(QStringLiteral("edit%1").arg(id));
    grid->addWidget(edit, row, 1);
    return edit;
}

QPushButton* MakeButton(const char* text, int id) {
    auto* button = new QPushButton(QString::fromLatin1(text));
    button->setObjectName(QStringLiteral("button%1").arg(id));
    return button;
}

}  // namespace

CCoordinateDlg::CCoordinateDlg(CoordinateForm& form, QWidget* parent)
    : EnterDialog(parent), m_form(form) {
    setWindowTitle(QStringLiteral("Coordinate"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    m_station = AddEdit(grid, 0, "Station No.", 157);
    m_northing = AddEdit(grid, 1, "Northing", 161);
    m_easting = AddEdit(grid, 2, "Easting", 163);
    m_reference = AddEdit(grid, 3, "Rujukan ( JK )", 3045);
    m_reference->setMaxLength(CoordinateForm::kReferenceLength);
    m_fixed = new QCheckBox(QStringLiteral("Fixed"));
    m_fixed->setObjectName(QStringLiteral("check3037"));
    grid->addWidget(m_fixed, 4, 1);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    m_save = MakeButton("&Save", 416);
    m_conversion = MakeButton("Conversion", 3185);
    auto* exit = MakeButton("Exit", 3038);
    for (QPushButton* button : {m_save, m_conversion, exit}) buttons->addWidget(button);
    layout->addLayout(buttons);
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("list423"));
    m_list->setUniformItemSizes(true);
    m_list->setFont(RouteListFont());
    m_list->setMinimumSize(480, 260);
    layout->addWidget(m_list);

    connect(m_save, &QPushButton::clicked, this, [this] { OnSave(); });
    connect(m_conversion, &QPushButton::clicked, this, [this] { OnConversion(); });
    // Exit closes without calling TakeView, so text typed since the last action does not reach the
    // form.
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    // The form works with row numbers, so the clicked item is turned into its row first.
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { OnListDoubleClick(m_list->row(item)); });
    WatchEnter();
    // Open has to come before the first ShowForm, which passes true because the list is still
    // empty.
    m_form.Open();
    ShowForm(true);
}

// Maps a widget to the form's name for it. The list, the Conversion and Exit buttons and a null
// pointer all give Other, which OnEnterKey leaves to the base class.
CoordControl CCoordinateDlg::ControlOf(QWidget* widget) const {
    if (widget == m_station) return CoordControl::Station;
    if (widget == m_northing) return CoordControl::Northing;
    if (widget == m_easting) return CoordControl::Easting;
    if (widget == m_reference) return CoordControl::Reference;
    if (widget == m_fixed) return CoordControl::Fixed;
    if (widget == m_save) return CoordControl::Save;
    return CoordControl::Other;
}

// Must run before a form method, since ShowForm afterwards replaces the boxes' contents with the
// form's. The list is not read here; a double-clicked row is passed as an argument instead.
void CCoordinateDlg::TakeView() {
    m_form.m_stationText = FromQString(m_station->text());
    m_form.m_northingText = FromQString(m_northing->text());
    m_form.m_eastingText = FromQString(m_easting->text());
    m_form.m_referenceText = FromQString(m_reference->text());
    m_form.m_fixed = m_fixed->isChecked();
}

// With list set, the rows are rebuilt from the form's entries, which loses the current row and
// scroll position. Callers pass false to keep the user's place when only the boxes need
// refreshing.
void CCoordinateDlg::ShowForm(bool list) {
    m_station->setText(ToQString(m_form.m_stationText));
    m_northing->setText(ToQString(m_form.m_northingText));
    m_easting->setText(ToQString(m_form.m_eastingText));
    m_reference->setText(ToQString(m_form.m_referenceText));
    m_fixed->setChecked(m_form.m_fixed);
    if (list) {
        // Painting is held back while the rows are replaced, so the half-filled list is not drawn.
        m_list->setUpdatesEnabled(false);
        m_list->clear();
        QStringList entries;
        entries.reserve(static_cast<qsizetype>(m_form.m_entries.size()));
        for (const std::string& entry : m_form.m_entries) entries.push_back(ToQString(entry));
        m_list->addItems(entries);
        m_list->setUpdatesEnabled(true);
    }
    switch (m_form.m_focus) {
        case CoordControl::Station: m_station->setFocus(); break;
        case CoordControl::Northing: m_northing->setFocus(); break;
        case CoordControl::Easting: m_easting->setFocus(); break;
        case CoordControl::Reference: m_reference->setFocus(); break;
        case CoordControl::Fixed: m_fixed->setFocus(); break;
        case CoordControl::Save: m_save->setFocus(); break;
        // Other leaves the keyboard focus where it is.
        case CoordControl::Other: break;
    }
}

// The form's m_focus is not reset before the call, so ShowForm applies the earlier value again
// unless the form's method changes it. The same holds for OnConversion and OnListDoubleClick.
void CCoordinateDlg::OnSave() {
    TakeView();
    m_form.OnSave();
    ShowForm(true);
}

void CCoordinateDlg::OnConversion() {
    TakeView();
    m_form.OnConversion();
    ShowForm(false);
}

void CCoordinateDlg::OnListDoubleClick(int row) {
    TakeView();
    m_form.OnListDoubleClick(row);
    ShowForm(false);
}

void CCoordinateDlg::OnEnterKey(QWidget* focused) {
    const CoordControl from = ControlOf(focused);
    if (from == CoordControl::Other) {
        EnterDialog::OnEnterKey(focused);
        return;
    }
    TakeView();
    m_form.m_focus = from;
    m_form.OnEnter(from);
    // Enter on the Save button can change the entries, so only then is the list rebuilt; Enter in
    // a box leaves it alone.
    ShowForm(from == CoordControl::Save);
}

void RunCoordinateDialog(QWidget* parent, const std::string& station, int16_t forceFixed) {
    CoordinateForm form;
    // Both values must be set before the dialog is built, because its constructor calls Open. The
    // form is also declared first so that it outlives the dialog's reference to it.
    form.m_station = station;
    form.m_forceFixed = forceFixed;
    CCoordinateDlg dialog(form, parent);
    // Each record is stored whole by its own button: an hourly save while
    // the form waits writes what it has stored.
    const WaitBetweenSteps betweenSteps;
    dialog.exec();
}
