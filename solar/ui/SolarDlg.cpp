/*
 * Builds the solar observation dialog and ties its widgets to a SolarDlgForm, which holds the
 * texts, the combo indexes and the almanac choice. A user action goes through the same round:
 * TakeView copies the widgets into the form, a form handler works on them, and ShowForm copies the
 * outcome back and sets the focus. Leaving an edit field and closing the window take the same path
 * with their own conditions. The form asks for the dialog to end by setting m_endCode, which is
 * checked after the handlers that may finish the work.
 */
#include "solar/ui/SolarDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "model/AutoSave.h"
#include "platform/qt/QtText.h"
#include "solar/StateExtent.h"
#include "solar/StateOrigin.h"
#include "solar/ui/AzimuthLineDlg.h"

using F = SolarDlgForm;

namespace {

QLabel* Label(const char* text) { return new QLabel(QString::fromLatin1(text)); }

// The combos accept typing, but NoInsert keeps typed text out of the list, so the entry indexes
// stay the ones the form counts with.
QComboBox* MakeCombo(int id) {
    auto* combo = new QComboBox;
    combo->setObjectName(QStringLiteral("combo%1").arg(id));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

}  // namespace

CSolarDlg::CSolarDlg(SolarDlgForm& form, QWidget* parent) : EnterDialog(parent), m_form(form) {
    setWindowTitle(QStringLiteral("Dialog"));
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    top->addLayout(left);
    // Makes an edit and registers it with m_controls, whose list TakeView and ShowForm walk.
    // Read-only fields are copied both ways too, but OnFocusChanged skips them.
    auto edit = [this](int id, bool readOnly = false) {
        QLineEdit* e = m_controls.AddEdit(id);
        e->setReadOnly(readOnly);
        e->setMinimumWidth(70);
        return e;
    };

    // Header.
    auto* header = new QGroupBox;
    auto* hg = new QGridLayout(header);
    // Months and states are added in the order of their index, because the form keeps the selected
    // index and not the text.
    QComboBox* month = MakeCombo(F::kMonth);
    for (int i = 0; i < F::kMonthCount; ++i) month->addItem(QString::fromLatin1(F::MonthName(i)));
    QComboBox* state = MakeCombo(F::kState);
    for (int i = 0; i < kSolarStateListCount; ++i)
        state->addItem(QString::fromLatin1(SolarStateListName(i)));
    m_combos = {{F::kMonth, month}, {F::kState, state}};
    hg->addWidget(Label("Penilik"), 0, 0);
    hg->addWidget(edit(F::kObserver), 0, 1, 1, 3);
    hg->addWidget(Label("Tarikh"), 0, 4);
    hg->addWidget(edit(F::kDay), 0, 5);
    hg->addWidget(Label("Bulan"), 0, 6);
    hg->addWidget(month, 0, 7);
    hg->addWidget(Label("Tahun"), 0, 8);
    hg->addWidget(edit(F::kYear), 0, 9);
    hg->addWidget(Label("Set"), 0, 10);
    hg->addWidget(edit(F::kSetNumber, true), 0, 11);
    hg->addWidget(Label("Negeri"), 1, 0);
    hg->addWidget(state, 1, 1, 1, 3);
    hg->addWidget(Label("Stesen"), 1, 4);
    hg->addWidget(edit(F::kStation), 1, 5);
    hg->addWidget(Label("T.R"), 1, 6);
    hg->addWidget(edit(F::kReference), 1, 7);
    hg->addWidget(Label("Buku"), 1, 8);
    hg->addWidget(edit(F::kFieldBook), 1, 9);
    hg->addWidget(Label("MS."), 1, 10);
    hg->addWidget(edit(F::kPage), 1, 11);
    left->addWidget(header);

    // The set: a row per pointing.
    auto* set = new QGroupBox;
    auto* sg = new QGridLayout(set);
    sg->addWidget(Label("Waktu\n   j    m"), 0, 1);
    sg->addWidget(Label("Ufuk"), 0, 2);
    sg->addWidget(Label("Gelm.\nKi"), 0, 3);
    sg->addWidget(Label("\nKa"), 0, 4);
    sg->addWidget(Label("Pugak"), 0, 5);
    sg->addWidget(Label("TR"), 1, 0);
    sg->addWidget(edit(F::kReadingFields[0]), 1, 2);
    // Pointing n uses readings 2n+1 (Ufuk) and 2n+2 (Pugak) and bubbles 2n and 2n+1. For n = 3
    // that is readings 7 and 8 and bubbles 6 and 7, in grid row 5. Readings 0 and 9 are the TR
    // rows before and after the pointings.
    for (int n = 0; n < 4; ++n) {
        const int row = n + 2;
        sg->addWidget(edit(F::kTimeFields[n]), row, 1);
        sg->addWidget(edit(F::kReadingFields[2 * n + 1]), row, 2);
        sg->addWidget(edit(F::kBubbleFields[2 * n]), row, 3);
        sg->addWidget(edit(F::kBubbleFields[2 * n + 1]), row, 4);
        sg->addWidget(edit(F::kReadingFields[2 * n + 2]), row, 5);
    }
    sg->addWidget(Label("TR"), 6, 0);
    sg->addWidget(edit(F::kReadingFields[9]), 6, 2);
    const struct {
        const char* label;
        int id;
    } means[] = {{"Purata\n  j    m", F::kMeanTime}, {"Purata Mh", F::kMeanSun},
                 {"Purata TR", F::kMeanReference}, {"P Tinjah", F::kMeanAltitude},
                 {"Bias/BLih", F::kRefraction},    {"Ti Laras", F::kCorrectedAltitude}};
    // The six means take rows 7 to 12 in the left columns; the three buttons stand beside the
    // first three of them, from column 4.
    int row = 7;
    for (const auto& m : means) {
        sg->addWidget(Label(m.label), row, 0, 1, 2);
        sg->addWidget(edit(m.id, true), row, 2);
        ++row;
    }
    sg->addWidget(m_controls.AddButton("Compute", F::kCompute), 7, 4, 1, 2);
    sg->addWidget(m_controls.AddButton("Next", F::kNext), 8, 4, 1, 2);
    sg->addWidget(m_controls.AddButton("Prev", F::kPrev), 9, 4, 1, 2);
    left->addWidget(set);

    // Station and origin.
    auto* origin = new QGroupBox;
    auto* og = new QGridLayout(origin);
    const struct {
        const char* label;
        int id;
        bool readOnly;
    } places[] = {{"Kor. Origin  U/S", F::kOriginNorthing, false},
                  {"Kor. Origin  T/B", F::kOriginEasting, false},
                  {"Stesen U/S", F::kStationNorthing, false},
                  {"Stesen T/B", F::kStationEasting, false},
                  {"Jum/Sel  U/S", F::kNorthingDiff, true},
                  {"Jum/Sel T/B", F::kEastingDiff, true},
                  {"Sel. Lint.", F::kLatitudeDiff, true},
                  {"Sel. Bujur", F::kLongitudeDiff, true},
                  {"Lint. Origin U", F::kOriginLatitude, true},
                  {"S.GBxSain GL", F::kConvergenceFactor, true},
                  {"Lint Stesen U", F::kStationLatitude, true},
                  {"Tirusan", F::kConvergence, true}};
    // Two label and field pairs share a grid row: i = 3 gives row 1, columns 2 and 3. After the
    // twelve places i is 12, so the note lands in row 6, under them all.
    int i = 0;
    for (const auto& p : places) {
        og->addWidget(Label(p.label), i / 2, (i % 2) * 2);
        og->addWidget(edit(p.id, p.readOnly), i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    // Which coordinates the station fields take, below them.
    m_stationNote = new QLabel;
    m_stationNote->setObjectName(QStringLiteral("stationNote"));
    og->addWidget(m_stationNote, i / 2, 0, 1, 4);
    left->addWidget(origin);

    // Results and the buttons.
    auto* right = new QVBoxLayout;
    top->addLayout(right);
    auto* results = new QGroupBox;
    auto* rg = new QGridLayout(results);
    const struct {
        const char* label;
        int id;
    } shown[] = {{"Dek. w. tilik", F::kDeclination},     {"G. Lintang", F::kLatitude},
                 {"Tinj. Laras", F::kCorrectedAltitude2}, {"Az Mh Kira", F::kSunAzimuth},
                 {"Az Mh Purata", F::kMeanSun2},          {"Sel = Az  - Tilik", F::kDifference},
                 {"Purata TR", F::kMeanReference2},       {"TR Benar", F::kTrueBearing},
                 {"Aras     +/-", F::kLevel},             {"Tirusan", F::kConvergence2},
                 {"Bg. Gerid  TR", F::kGridBearing},      {"Purata Bg. Gerid", F::kMeanGridBearing}};
    row = 0;
    for (const auto& s : shown) {
        rg->addWidget(Label(s.label), row, 0);
        rg->addWidget(edit(s.id, true), row, 1);
        ++row;
    }
    right->addWidget(results);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_controls.AddButton("&Done", F::kDone));
    buttons->addWidget(m_controls.AddButton("&Search", F::kSearch));
    buttons->addWidget(m_controls.AddButton("&Print", F::kPrint));
    right->addLayout(buttons);
    auto* almanac = new QGroupBox(QStringLiteral("Star Almanac Version"));
    auto* ag = new QHBoxLayout(almanac);
    m_utm = new QRadioButton(QStringLiteral("UTM"));
    m_utm->setObjectName(QStringLiteral("radio3254"));
    m_uk = new QRadioButton(QStringLiteral("UK"));
    m_uk->setObjectName(QStringLiteral("radio3255"));
    ag->addWidget(m_utm);
    ag->addWidget(m_uk);
    right->addWidget(almanac);
    right->addStretch();

    connect(Button(F::kCompute), &QPushButton::clicked, this,
            [this] { Run([this] { m_form.OnCompute(); }); });
    connect(Button(F::kNext), &QPushButton::clicked, this, [this] { Run([this] { m_form.OnNext(); }); });
    connect(Button(F::kPrev), &QPushButton::clicked, this, [this] { Run([this] { m_form.OnPrev(); }); });
    connect(Button(F::kSearch), &QPushButton::clicked, this,
            [this] { Run([this] { m_form.OnSearch(); }); });
    connect(Button(F::kPrint), &QPushButton::clicked, this,
            [this] { Run([this] { m_form.OnPrint(); }); });
    // Run shows the form before the end code is looked at. A code of 0 means the form did not
    // finish, and the dialog stays open.
    connect(Button(F::kDone), &QPushButton::clicked, this, [this] {
        Run([this] { m_form.OnDone(); });
        if (m_form.m_endCode) done(m_form.m_endCode);
    });
    // The form opens the azimuth line dialog through this callback, which keeps the form free of
    // widgets. It is set before OnInitDialog and waits until that dialog closes.
    m_form.m_azimuthLine = [this](std::string& station, std::string& reference) {
        return RunAzimuthLineDialog(this, station, reference);
    };
    connect(state, &QComboBox::currentTextChanged, this, [this] { ShowStationNote(); });
    // The signal covers the whole application, so OnFocusChanged has to sort out the moves that
    // concern this dialog.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget* old, QWidget* now) { OnFocusChanged(old, now); });
    WatchEnter();
    // The form sets its starting values first; ShowForm then carries them into the widgets.
    m_form.OnInitDialog();
    ShowForm();
}

// The entry is looked up by the text and not by the current index, which can lag behind while the
// user types in the editable combo. Text that matches no entry gives -1, which is passed on to the
// note function.
void CSolarDlg::ShowStationNote() {
    QComboBox* state = Combo(F::kState);
    m_stationNote->setText(QString::fromLatin1(
        SolarStationCoordinatesNote(state->findText(state->currentText()))));
}

void CSolarDlg::OnFocusChanged(QWidget* old, QWidget* now) {
    // Only a move inside the dialog leaves a field: a message box or
    // another window taking the focus does not.
    if (m_leaving || !old || !now || now->window() != this || !isVisible()) return;
    const int id = m_controls.IdOf(old);
    QLineEdit* edit = id ? Edit(id) : nullptr;
    if (!edit || edit != old || edit->isReadOnly()) return;
    // ShowForm can move the focus, and so can a message shown by the form; both would bring
    // control back here. The flag makes those nested calls return at once.
    m_leaving = true;
    TakeView();
    // On true just this field is rewritten, and the focus stays where the user put it. On false
    // the whole form is shown again, with the focus where the form wants it.
    if (m_form.OnLeave(id))
        edit->setText(ToQString(m_form.Text(id)));  // an angle as the form writes it
    else
        ShowForm();
    m_leaving = false;
}

// Escape and the window's close button both arrive here. The form decides in OnClose whether the
// dialog may end; m_leaving is set meanwhile so that focus changes during the question do not run
// the field check.
void CSolarDlg::reject() {
    TakeView();
    m_leaving = true;
    const bool ends = m_form.OnClose();
    m_leaving = false;
    if (!ends) {
        ShowForm();
        return;
    }
    // An end code set by the form becomes the dialog's result; without one this is an ordinary
    // cancel.
    if (m_form.m_endCode)
        done(m_form.m_endCode);
    else
        EnterDialog::reject();
}

// Null for an id that is no combo; ShowForm relies on this to tell combos from the other controls.
QComboBox* CSolarDlg::Combo(int id) const {
    const auto found = m_combos.find(id);
    return found == m_combos.end() ? nullptr : found->second;
}

// Climbs from the widget through its parents up to the dialog, so a child widget inside a combo
// counts as that combo. Gives kNone when nothing on the way has an id.
int CSolarDlg::IdOf(const QWidget* widget) const {
    for (const QWidget* w = widget; w && w != this; w = w->parentWidget()) {
        if (const int id = m_controls.IdOf(w)) return id;
        for (const auto& [id, combo] : m_combos)
            if (combo == w) return id;
    }
    return F::kNone;
}

// Has to run before a form handler, which otherwise works on the values of the last copy. It
// overwrites the form's texts, so changes a handler made must be shown before the next call.
void CSolarDlg::TakeView() {
    for (const auto& [id, edit] : m_controls.Edits()) m_form.Text(id) = FromQString(edit->text());
    // A typed text that is no entry selects none.
    m_form.m_monthIndex = Combo(F::kMonth)->findText(Combo(F::kMonth)->currentText());
    m_form.m_stateIndex = Combo(F::kState)->findText(Combo(F::kState)->currentText());
    m_form.m_utm = m_utm->isChecked();
}

void CSolarDlg::ShowForm() {
    for (const auto& [id, edit] : m_controls.Edits()) edit->setText(ToQString(m_form.Text(id)));
    Combo(F::kMonth)->setCurrentIndex(m_form.m_monthIndex);
    Combo(F::kState)->setCurrentIndex(m_form.m_stateIndex);
    (m_form.m_utm ? m_utm : m_uk)->setChecked(true);
    // The combo's signal comes when its text changes, so setting the state already shown would
    // leave the note unset without this call.
    ShowStationNote();
    if (QComboBox* combo = Combo(m_form.m_focus))
        combo->setFocus();
    else
        m_controls.Focus(m_form.m_focus, m_form.m_focusSelected);
    // The request to select the text holds for one showing; the next ShowForm does not select
    // again unless the form asks anew.
    m_form.m_focusSelected = false;
}

// The round shared by the buttons and the Enter key. It does not look at m_endCode: a caller whose
// handler may end the dialog does that afterwards.
template <class Op>
void CSolarDlg::Run(Op op) {
    TakeView();
    op();
    ShowForm();
}

void CSolarDlg::OnEnterKey(QWidget* focused) {
    const int id = IdOf(focused);
    // Buttons the walk does not know press themselves.
    if (id == F::kPrev || id == F::kSearch || id == F::kPrint) {
        EnterDialog::OnEnterKey(focused);
        return;
    }
    if (id == F::kNone) return;
    // Compute, Next and Done also come here with their own ids, so Enter on them goes through OnOK
    // and not through their click handlers.
    Run([this, id] { m_form.OnOK(id); });
    if (m_form.m_endCode) done(m_form.m_endCode);
}

// The form is declared before the dialog because the dialog keeps a reference to it, and locals
// are destroyed in reverse order. The dialog's result code is not used.
void RunSolarDialog(QWidget* parent) {
    SolarDlgForm form;
    CSolarDlg dialog(form, parent);
    // Each observation is stored whole by its own button: an hourly save
    // while the form waits writes what it has stored.
    const WaitBetweenSteps betweenSteps;
    dialog.exec();
}
