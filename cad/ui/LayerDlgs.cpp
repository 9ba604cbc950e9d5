/*
 * Asks for a layer name and for the way two layers are merged, and supplies the layer dialogs to
 * the drawing view. Both dialogs edit a form held by reference: OK copies the boxes into it, the
 * form's OnOk accepts or refuses, and a refusal returns the user to a box with its text selected.
 * In the merge dialog the form also decides, for each merge mode, whether the coordinate boxes can
 * be edited. InstallQtLayerDialogs must be called before the view can open any of them.
 */
#include "cad/ui/LayerDlgs.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "cad/ui/LevelDlg.h"
#include "cad/ui/ValueDlgs.h"
#include "platform/qt/QtText.h"

CLayerDlg::CLayerDlg(LayerNameForm& form, QWidget* parent)
    : EnterDialog(parent), m_form(form), m_edit(new QLineEdit(ToQString(form.edit))), m_ok(nullptr) {
    setWindowTitle(QStringLiteral("Layer"));
    m_edit->setMaxLength(kLayerNameLength);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Layer Name")));
    row->addWidget(m_edit);
    layout->addLayout(row);
    m_ok = AddOkRow(layout, true);
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOk(); });
    SetDefaultButton(m_ok);
    WatchEnter();
}

void CLayerDlg::showEvent(QShowEvent* event) {
    EnterDialog::showEvent(event);
    m_edit->setFocus();
    m_edit->selectAll();
}

// The name goes to the form untrimmed, so leading and trailing spaces are left for the form to
// judge.
void CLayerDlg::OnOk() {
    m_form.edit = FromQString(m_edit->text());
    if (m_form.OnOk() != FormClose::Ok) {
        m_edit->setFocus();
        m_edit->selectAll();
        return;
    }
    accept();
}

// The source and target names are shown from local read-only boxes and never read back. The four
// coordinate boxes start empty whatever the form holds.
CMergeLayerDlg::CMergeLayerDlg(MergeLayerForm& form, QWidget* parent)
    : EnterDialog(parent),
      m_form(form),
      m_real(new QRadioButton(QStringLiteral("Real Point"))),
      m_graphic(new QRadioButton(QStringLiteral("Match Point By Graphic"))),
      m_coordinates(new QRadioButton(QStringLiteral("Match Point By Coordinates"))),
      m_sourceX(new QLineEdit),
      m_sourceY(new QLineEdit),
      m_targetX(new QLineEdit),
      m_targetY(new QLineEdit),
      m_ok(nullptr) {
    setWindowTitle(QStringLiteral("Merge Layer"));
    auto* layout = new QVBoxLayout(this);
    auto* names = new QFormLayout;
    auto* source = new QLineEdit(ToQString(form.source));
    auto* target = new QLineEdit(ToQString(form.target));
    source->setReadOnly(true);
    target->setReadOnly(true);
    names->addRow(QStringLiteral("Source Layer"), source);
    names->addRow(QStringLiteral("Target  Layer"), target);
    layout->addLayout(names);
    auto* group = new QGroupBox(QStringLiteral("Merge By"));
    auto* radios = new QVBoxLayout(group);
    radios->addWidget(m_real);
    radios->addWidget(m_graphic);
    radios->addWidget(m_coordinates);
    layout->addWidget(group);
    auto* boxes = new QFormLayout;
    boxes->addRow(QStringLiteral("Source Y"), m_sourceY);
    boxes->addRow(QStringLiteral("Source X"), m_sourceX);
    boxes->addRow(QStringLiteral("Target Y"), m_targetY);
    boxes->addRow(QStringLiteral("Target X"), m_targetX);
    layout->addLayout(boxes);
    m_ok = AddOkRow(layout, true);
    // Changing the choice makes two radios emit toggled, one going off and one going on. The test
    // on the flag lets only the newly chosen one call Select, so the old mode cannot overwrite the
    // new one.
    connect(m_real, &QRadioButton::toggled, this, [this](bool on) { if (on) Select(kMergeRealPoint); });
    connect(m_graphic, &QRadioButton::toggled, this, [this](bool on) { if (on) Select(kMergeByGraphic); });
    connect(m_coordinates, &QRadioButton::toggled, this,
            [this](bool on) { if (on) Select(kMergeByCoordinates); });
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOk(); });
    SetDefaultButton(m_ok);
    WatchEnter();
    m_real->setChecked(form.selected == kMergeRealPoint);
    m_graphic->setChecked(form.selected == kMergeByGraphic);
    m_coordinates->setChecked(form.selected == kMergeByCoordinates);
    // Checking a radio above already calls Select through its signal, but only if one matches the
    // form. This direct call sets the read-only state of the boxes even when no radio matches.
    Select(form.selected);
}

// The form must take the mode first, because boxesEditable is read from it right afterwards. Boxes
// that become read-only keep their text.
void CMergeLayerDlg::Select(int16_t mode) {
    m_form.Select(mode);
    for (QLineEdit* box : {m_sourceX, m_sourceY, m_targetX, m_targetY}) box->setReadOnly(!m_form.boxesEditable);
}

// All four texts are copied in every mode, including those in read-only boxes; what they mean for
// the chosen mode is left to the form.
void CMergeLayerDlg::OnOk() {
    m_form.sourceXEdit = FromQString(m_sourceX->text());
    m_form.sourceYEdit = FromQString(m_sourceY->text());
    m_form.targetXEdit = FromQString(m_targetX->text());
    m_form.targetYEdit = FromQString(m_targetY->text());
    if (m_form.OnOk() == FormClose::Ok) {
        accept();
        return;
    }
    // The array order must match the form's refused index: 0 source X, 1 source Y, 2 target X, 3
    // target Y. It differs from the screen, where Y stands above X. A refused value of 2 leads to
    // Target X, the last box shown. The form has to set an index from 0 to 3 whenever it refuses.
    QLineEdit* boxes[] = {m_sourceX, m_sourceY, m_targetX, m_targetY};
    QLineEdit* refused = boxes[m_form.refused];
    refused->setFocus();
    refused->selectAll();
}

namespace {

class QtLayerDialogs : public CadLayerDialogs {
public:
    // The level dialog is built directly over the active window, which may be null, and its result
    // is reduced to 1 for accepted and 0 for anything else.
    int16_t Level(LevelForm& form) override {
        CLevelDlg dialog(form, QApplication::activeWindow());
        return dialog.exec() == QDialog::Accepted ? 1 : 0;
    }
    int16_t LayerName(LayerNameForm& form) override { return RunCadFormDialog<CLayerDlg>(form); }
    int16_t MergeLayer(MergeLayerForm& form) override { return RunCadFormDialog<CMergeLayerDlg>(form); }
};

}  // namespace

void InstallQtLayerDialogs() {
    // Static storage keeps the registered pointer valid for as long as the view may open dialogs.
    static QtLayerDialogs dialogs;
    SetCadLayerDialogs(&dialogs);
}
