/*
 * Edits the particulars of a job in a private copy that ApplyTo hands on, while the distance
 * decimals go straight to the live object. State, district and place form a chain: the state picks
 * the district list, and state, district and area type pick the place list, from the lines that
 * LoadCodeList keeps. The names last shown are remembered, so that choosing the same entry again
 * does not empty the box below. OnDone checks the place and the survey file number before it moves
 * any field into the copy.
 */
#include "shell/JobInfoDlg.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <iterator>

#include "model/Workspace.h"
#include "output/ui/JilidDlg.h"
#include "platform/Services.h"
#include "platform/UserText.h"
#include "platform/qt/QtText.h"
#include "shell/JobDateDlg.h"
#include "shell/JobInfoForm.h"

namespace {

void Tell(const FormMessage& message) {
    Messages().MessageBox(message.m_text, message.m_caption, MsgButtons::Ok, MsgIcon::None);
}

QLineEdit* NamedEdit(const char* id) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(id));
    return edit;
}

// NoInsert keeps text typed into an editable box from becoming an entry on Enter; SelectedEntry
// would then take it for a listed choice.
QComboBox* NamedCombo(const char* id, bool editable) {
    auto* box = new QComboBox;
    box->setObjectName(QString::fromLatin1(id));
    box->setEditable(editable);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

std::string Text(const QLineEdit* edit) { return FromQString(edit->text()); }

// The entry the box has selected; empty when its text is not one.
std::string SelectedEntry(const QComboBox* box) {
    const int index = box->currentIndex();
    // An editable box can keep its index while the user types over the text, so the index alone
    // does not prove that the entry is still what the box shows.
    if (index < 0 || box->itemText(index) != box->currentText()) return {};
    return FromQString(box->itemText(index));
}

// Adding items to an empty box makes the first one current; index and text are reset afterwards,
// so that the user has to choose.
void FillSorted(QComboBox* box, const std::vector<std::string>& entries) {
    box->clear();
    QStringList items;
    for (const std::string& entry : entries) items << ToQString(entry);
    items.sort();
    box->addItems(items);
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

}  // namespace

CJobInfoDlg::CJobInfoDlg(JobInfo& live, int regionMode, QWidget* parent)
    : EnterDialog(parent), m_live(live), m_work(live), m_regionMode(regionMode) {
    setWindowTitle(QStringLiteral("Job Information"));
    auto* grid = new QGridLayout(this);
    int row = 0;
    // Puts a field across the two right-hand columns and moves on to the next row. A labelWidget,
    // when given, takes the place of the plain label.
    const auto addRow = [&](const QString& label, QWidget* field, QWidget* labelWidget = nullptr) {
        grid->addWidget(labelWidget ? labelWidget : new QLabel(label), row, 0);
        grid->addWidget(field, row++, 1, 1, 2);
    };

    m_state = NamedCombo("combo3169", true);
    connect(m_state, &QComboBox::editTextChanged, this, [this](const QString& text) {
        const QString upper = ToQString(UpperAscii(FromQString(text)));
        // This raises the same signal again; the second time the text is already in upper case, so
        // it ends there.
        if (upper != text) m_state->setEditText(upper);
    });
    addRow(QStringLiteral("Negeri"), m_state);
    m_district = NamedCombo("combo3177", true);
    addRow(QStringLiteral("Daerah"), m_district);

    auto* areaRow = new QHBoxLayout;
    const char* const areaLabels[3] = {"&Bandar", "&Mukim", "&Pekan"};
    const char* const areaIds[3] = {"radio3059", "radio1026", "radio1044"};
    auto* areaGroup = new QButtonGroup(this);
    for (int type = 0; type < 3; ++type) {
        m_area[type] = new QRadioButton(QString::fromLatin1(areaLabels[type]));
        m_area[type]->setObjectName(QString::fromLatin1(areaIds[type]));
        // The ids 0, 1 and 2 are the area types as PlaceCodeInArea takes them and as the
        // particulars store them.
        areaGroup->addButton(m_area[type], type);
        areaRow->addWidget(m_area[type]);
        connect(m_area[type], &QRadioButton::clicked, this, [this, type] {
            ReloadWhenEdited();
            // The district is still the same, but its places differ by area type. Without this
            // FillPlaces would return early and leave the places of the former type in the box.
            m_shownDistrict.clear();
            FillPlaces(type);
        });
    }
    grid->addLayout(areaRow, row++, 1, 1, 2);
    m_place = NamedCombo("combo3178", true);
    addRow(QString(), m_place);
    m_section = NamedEdit("edit3013");
    addRow(QStringLiteral("Section/Kampung"), m_section);

    const JobInfoRegionTexts region = RegionTextsFor(regionMode);
    const auto regionLabel = [](const char* id, const char* text) {
        QLineEdit* label = NamedEdit(id);
        label->setReadOnly(true);
        label->setText(QString::fromLatin1(text));
        return label;
    };
    m_surveyFile = NamedEdit("edit171");
    addRow(QString(), m_surveyFile, regionLabel("edit1000", region.m_surveyFile));
    m_landFile = NamedEdit("edit173");
    addRow(QString(), m_landFile, regionLabel("edit1001", region.m_landOfficeFile));
    m_sheetType = NamedCombo("combo1010", true);
    m_sheet = NamedEdit("edit3124");
    m_sheet->setMaxLength(15);
    grid->addWidget(regionLabel("edit1002", region.m_sheet), row, 0);
    grid->addWidget(m_sheetType, row, 1);
    grid->addWidget(m_sheet, row++, 2);

    m_surveyedBy = NamedEdit("edit179");
    m_surveyedBy->setMaxLength(static_cast<int>(kSurveyorNameMax));
    addRow(QStringLiteral("Diukur oleh"), m_surveyedBy);
    m_computedBy = NamedEdit("edit183");
    addRow(QStringLiteral("Dihitung oleh"), m_computedBy);
    m_checkedBy = NamedEdit("edit181");
    addRow(QStringLiteral("Disemak oleh"), m_checkedBy);
    m_approvedBy = NamedEdit("edit185");
    addRow(QStringLiteral("Dilulus oleh"), m_approvedBy);
    m_office = NamedEdit("edit3256");
    addRow(QStringLiteral("Name Perjabat"), m_office);

    auto* classBox = new QGroupBox(QStringLiteral("Kelas ukuran"));
    auto* classRow = new QHBoxLayout(classBox);
    const char* const classLabels[3] = {"Satu", "Dua", "Tiga"};
    const char* const classIds[3] = {"radio3110", "radio3111", "radio3112"};
    for (int i = 0; i < 3; ++i) {
        m_class[i] = new QRadioButton(QString::fromLatin1(classLabels[i]));
        m_class[i]->setObjectName(QString::fromLatin1(classIds[i]));
        classRow->addWidget(m_class[i]);
        // The decimals change at once, Cancel or not.
        connect(m_class[i], &QRadioButton::clicked, this,
                [this, i] { m_live.SetDistanceDecimals(ClassDistanceDecimals(i + 1)); });
    }
    grid->addWidget(classBox, row++, 0, 1, 3);
    m_unit = NamedCombo("combo454", false);
    for (const char* unit : kUnitNames) m_unit->addItem(QString::fromLatin1(unit));
    addRow(QStringLiteral("Unit ukuran"), m_unit);

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const char* id, const char* label) {
        auto* b = new QPushButton(QString::fromLatin1(label));
        b->setObjectName(QString::fromLatin1(id));
        buttons->addWidget(b);
        return b;
    };
    m_codeMaintenance = button("button3071", "&Code Maintenance");
    m_cv = button("button3067", "CV");
    m_date = button("button3027", "Date");
    m_done = button("button416", "&Done");
    QPushButton* cancel = button("button2", "Cancel");
    grid->addLayout(buttons, row++, 0, 1, 3);
    connect(m_codeMaintenance, &QPushButton::clicked, this, [this] {
        // Only notes that the list may have changed; ReloadWhenEdited reads it again at the next
        // choice of a state, district or area type.
        if (RunCodeMaintenance()) m_listEdited = true;
    });
    connect(m_cv, &QPushButton::clicked, this, [this] {
        std::array<CalVol, JilidForm::kSlots> volumes;
        for (int slot = 0; slot < JilidForm::kSlots; ++slot) volumes[slot] = m_work.GetCalVol(slot);
        CJilidDlg dialog(volumes, m_regionMode, this);
        dialog.exec();
        // Taken back however the dialog ended, but only into the copy, so cancelling the Job
        // Information dialog still drops them.
        for (int slot = 0; slot < JilidForm::kSlots; ++slot) m_work.GetCalVol(slot) = volumes[slot];
        m_date->setFocus();
    });
    connect(m_date, &QPushButton::clicked, this, [this] {
        // The dialog edits copies; OK takes them back.
        std::array<SurveyDate, 4> dates = {m_work.GetComputedDate(), m_work.GetCheckedDate(), m_work.GetApprovedDate(),
                                           m_work.GetCompletionDate()};
        // The pointers follow the rows of CJobDateDlg: computed, checked, approved, completed.
        // Another order here would put dates under the wrong labels.
        CJobDateDlg dialog({&dates[0], &dates[1], &dates[2], &dates[3]}, CurrentClockYear(), this);
        if (dialog.exec() == QDialog::Accepted) {
            m_work.SetComputedDate(dates[0]);
            m_work.SetCheckedDate(dates[1]);
            m_work.SetApprovedDate(dates[2]);
            m_work.SetCompletionDate(dates[3]);
        }
        m_done->setFocus();
    });
    connect(m_done, &QPushButton::clicked, this, &CJobInfoDlg::OnDone);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The activated signal comes only from a choice by the user, so the index changes made while
    // the boxes are filled from code do not run this.
    connect(m_state, &QComboBox::activated, this, [this] {
        ReloadWhenEdited();
        FillDistricts();
    });
    connect(m_district, &QComboBox::activated, this, [this] {
        ReloadWhenEdited();
        FillPlaces(CheckedArea());
    });

    // Opening.
    LoadCodeList();
    // Needs the lines just loaded, since the district and place lists are built from them.
    FillFromParticulars();
    m_sheet->setText(ToQString(m_work.GetStandardSheet()));
    for (const char* type : kSheetTypeNames) m_sheetType->addItem(QString::fromLatin1(type));
    // A stored type past the four names selects nothing; OnDone then stores type 0 unless the user
    // picks one.
    m_sheetType->setCurrentIndex(m_work.GetSheetType() < 4 ? m_work.GetSheetType() : -1);
    m_surveyFile->setText(ToQString(m_work.GetSurveyFileRef()));
    m_landFile->setText(ToQString(m_work.GetLandOfficeFileRef()));
    const int surveyClass = m_work.GetSurveyClass();
    // A class other than 2 or 3 shows as the first. Checking a button from code raises no clicked
    // signal, so opening the dialog leaves the live decimals alone.
    m_class[surveyClass == 2 ? 1 : surveyClass == 3 ? 2 : 0]->setChecked(true);
    const int unit = m_work.GetDistanceUnit();
    // A unit outside 1 to 3 shows as entry 0, Metre.
    m_unit->setCurrentIndex(unit >= 1 && unit <= 3 ? unit : 0);
    m_surveyedBy->setText(ToQString(m_work.GetSurveyedBy()));
    m_computedBy->setText(ToQString(m_work.GetComputedBy()));
    m_checkedBy->setText(ToQString(m_work.GetCheckedBy()));
    m_approvedBy->setText(ToQString(m_work.GetApprovedBy()));
    m_office->setText(ToQString(m_work.GetOfficeName()));
    WatchEnter();
    m_state->setFocus();
}

// Reaches beyond target: the office name is set in the workspace as well.
void CJobInfoDlg::ApplyTo(JobInfo& target) const { ApplyJobInfoValues(m_work, target, theWorkspace()); }

void CJobInfoDlg::LoadCodeList() {
    // Emptied first, so when the file cannot be read no districts or places are offered; the user
    // can still type them in.
    m_lines.clear();
    const std::string path = CodeListPath();
    std::string text;
    if (!ReadUserTextFile(path, text)) {
        Tell(MissingCodeListMessage(path));
        return;
    }
    std::vector<std::string> faults;
    m_lines = SplitCodeList(text, &faults);
    if (!faults.empty()) Tell(CodeListFaultMessage(path, faults));
}

// The comparison ignores case. A district or place that is not in the code list still appears as
// text, and OnDone reads it from there. The state box asks for the first entry instead, because
// only a listed state is accepted.
void CJobInfoDlg::SelectOrPut(QComboBox* box, const std::string& prefix, bool firstWhenNone) {
    std::vector<std::string> entries;
    for (int i = 0; i < box->count(); ++i) entries.push_back(FromQString(box->itemText(i)));
    const int index = FindEntryByPrefix(entries, prefix);
    if (index >= 0) {
        box->setCurrentIndex(index);
    } else if (firstWhenNone && box->count() > 0) {
        box->setCurrentIndex(0);
    } else {
        box->setCurrentIndex(-1);
        box->setEditText(ToQString(prefix));
    }
}

// Rebuilds the three boxes from the copy, starting with the state. Filling a list clears the
// selection in its box, so each stored value is selected only after its list is there.
void CJobInfoDlg::FillFromParticulars() {
    m_listEdited = false;
    m_state->clear();
    m_district->clear();
    m_place->clear();
    for (const std::string& state : StateEntriesFor(m_regionMode)) m_state->addItem(ToQString(state));
    SelectOrPut(m_state, CodedEntryText(m_work.GetStateCode(), m_work.GetStateName()), true);
    // An empty name differs from that of the state just selected, so FillDistricts fills the list
    // instead of returning early.
    m_shownState.clear();
    FillDistricts();
    m_shownState = m_work.GetStateName();
    SelectOrPut(m_district, CodedEntryText(m_work.GetDistrictCode(), m_work.GetDistrict()), false);
    m_shownDistrict.clear();
    // Lists places only when the stored district was found in its list. Otherwise the box stays
    // empty until the stored place is put in as text below.
    FillPlaces(m_work.GetAreaType());
    m_shownDistrict = m_work.GetDistrict();
    SelectOrPut(m_place, CodedEntryText(m_work.GetMukimCode(), m_work.GetMukim()), false);
    m_section->setText(ToQString(m_work.GetSection()));
    // There are three buttons, so a stored type above 2 must not be used as an index; it checks
    // none.
    if (m_work.GetAreaType() < 3) m_area[m_work.GetAreaType()]->setChecked(true);
}

// A state typed freely counts as none, because the lists are looked up by the code of a listed
// entry.
bool CJobInfoDlg::StateSelected() {
    if (!SelectedEntry(m_state).empty()) return true;
    Tell({"Which State??", "QUESTION"});
    m_state->setFocus();
    return false;
}

void CJobInfoDlg::FillDistricts() {
    if (!StateSelected()) return;
    const std::string state = SelectedEntry(m_state);
    // An entry such as "01 JOHOR" gives the name JOHOR for the comparison and the code 01 for the
    // lookup. The same state again keeps the districts and the choice made among them.
    const std::string name = state.size() > 3 ? state.substr(3) : std::string();
    if (name == m_shownState) return;
    m_shownState = name;
    FillSorted(m_district, DistrictEntries(m_lines, state.substr(0, 2)));
}

void CJobInfoDlg::FillPlaces(int areaType) {
    if (!StateSelected()) return;
    const int index = m_district->currentIndex();
    // A district typed by hand has no list of places, so the place box is left as it is.
    if (index < 0 || m_district->itemText(index) != m_district->currentText()) return;
    const std::string district = FromQString(m_district->itemText(index));
    if (district.empty()) {
        Tell({"Which District??", "QUESTION"});
        m_district->setFocus();
        return;
    }
    const std::string name = district.size() > 3 ? district.substr(3) : std::string();
    if (name == m_shownDistrict) return;
    m_shownDistrict = name;
    // State 01 and district 05 give the key 0105, the first four digits of the matching lines.
    const std::string key = SelectedEntry(m_state).substr(0, 2) + district.substr(0, 2);
    FillSorted(m_place, PlaceEntries(m_lines, key, areaType));
}

// With no button checked the type in the copy stands, so OnDone stores the same one again.
int CJobInfoDlg::CheckedArea() const {
    for (int type = 0; type < 3; ++type) {
        if (m_area[type]->isChecked()) return type;
    }
    return m_work.GetAreaType();
}

// FillFromParticulars clears the flag, so one round of code maintenance leads to one reload.
void CJobInfoDlg::ReloadWhenEdited() {
    if (!m_listEdited) return;
    LoadCodeList();
    FillFromParticulars();
}

void CJobInfoDlg::OnEnterKey(QWidget* focused) {
    // Enter moves the focus along this chain. The last member is only a target; Enter on it is
    // handled below as a click.
    QWidget* const chain[] = {m_surveyFile, m_landFile, m_sheet,      m_surveyedBy, m_computedBy,
                              m_checkedBy,  m_approvedBy, m_unit, m_cv};
    for (size_t i = 0; i + 1 < std::size(chain); ++i) {
        if (focused == chain[i]) {
            chain[i + 1]->setFocus();
            return;
        }
    }
    if (focused == m_cv || focused == m_date) {
        // The click runs the button's dialog, and its handler then moves the focus on, from CV to
        // Date and from Date to Done.
        static_cast<QPushButton*>(focused)->click();
        return;
    }
    const int area = CheckedArea();
    // In an editable box the focus may lie in its inner line edit, so children of the box count as
    // the box itself.
    if (focused == m_state || m_state->isAncestorOf(focused)) {
        FillDistricts();
        m_district->setFocus();
    } else if (focused == m_district || m_district->isAncestorOf(focused)) {
        FillPlaces(area);
        m_place->setFocus();
    } else if (focused == m_place || m_place->isAncestorOf(focused)) {
        m_section->setFocus();
    } else if (focused == m_section) {
        m_surveyFile->setFocus();
    } else if (focused == m_done) {
        OnDone();
    }
}

void CJobInfoDlg::OnDone() {
    JobPlace place;
    FormMessage message;
    // The state must be a listed entry, whereas district and place are taken as text and may be
    // typed. The results go into place, so a refusal leaves the copy as it was.
    if (!CheckJobPlace({SelectedEntry(m_state), FromQString(m_district->currentText()),
                        FromQString(m_place->currentText()), Text(m_section)},
                       place, message)) {
        Tell(message);
        return;
    }
    // Checked in upper case, the form in which it is stored below.
    if (!CheckSurveyFileNumber(UpperAscii(Text(m_surveyFile)), message)) {
        Tell(message);
        m_surveyFile->setFocus();
        return;
    }
    m_work.SetStateCode(place.m_stateCode);
    m_work.SetStateName(place.m_stateName);
    m_work.SetDistrictCode(place.m_district.m_code);
    m_work.SetDistrict(place.m_district.m_name);
    m_work.SetMukimCode(place.m_place.m_code);
    m_work.SetMukim(place.m_place.m_name);
    m_work.SetSection(place.m_section);
    m_work.SetSectionCode(place.m_sectionCode);
    m_work.SetSurveyFileRef(UpperAscii(Text(m_surveyFile)));
    m_work.SetLandOfficeFileRef(UpperAscii(Text(m_landFile)));
    m_work.SetStandardSheet(UpperAscii(Text(m_sheet)));
    m_work.SetSurveyedBy(UpperAscii(Text(m_surveyedBy)));
    m_work.SetComputedBy(UpperAscii(Text(m_computedBy)));
    m_work.SetCheckedBy(UpperAscii(Text(m_checkedBy)));
    m_work.SetApprovedBy(UpperAscii(Text(m_approvedBy)));
    m_work.SetOfficeName(UpperAscii(Text(m_office)));
    // No selection is index -1, which becomes type 0; a plain cast to uint8_t would store 255.
    m_work.SetSheetType(static_cast<uint8_t>(std::max(0, m_sheetType->currentIndex())));
    for (int i = 0; i < 3; ++i) {
        if (m_class[i]->isChecked()) {
            // The buttons count from 0, the stored classes from 1.
            m_work.SetSurveyClass(static_cast<int16_t>(i + 1));
            break;
        }
    }
    m_work.SetDistanceUnit(static_cast<uint8_t>(std::max(0, m_unit->currentIndex())));
    // Only a notice: the name is already in the copy and the dialog still ends with OK.
    if (m_work.GetSurveyedBy().size() > kSurveyorNameMax) Tell({kSurveyorNameTooLong, "Warning"});
    m_work.SetAreaType(static_cast<uint8_t>(CheckedArea()));
    accept();
}
