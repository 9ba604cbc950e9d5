/*
 * Lays out the settings dialog and moves values between its widgets and m_form. The constructor
 * creates and connects the widgets, has the form load the workspace and job, and shows the result.
 * A click that needs the form goes through Apply: TakeView copies the widgets in, the form's
 * handler runs, ShowForm copies the values back and ApplyFocus moves to an edit the form has
 * refused. OK also begins with TakeView, then either closes the dialog or leaves it open with the
 * text as typed.
 */
#include "shell/WorkSpaceDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "cad/ui/MarginDlg.h"
#include "cad/ui/PrintTroubleDlg.h"
#include "model/Workspace.h"
#include "platform/qt/QtText.h"

namespace {

QCheckBox* Check(const char* text, int id) {
    auto* box = new QCheckBox(QString::fromLatin1(text));
    box->setObjectName(QStringLiteral("check%1").arg(id));
    return box;
}

QRadioButton* Radio(const char* text, int id) {
    auto* button = new QRadioButton(QString::fromLatin1(text));
    button->setObjectName(QStringLiteral("radio%1").arg(id));
    return button;
}

QPushButton* Button(const char* text, int id) {
    auto* button = new QPushButton(QString::fromLatin1(text));
    button->setObjectName(QStringLiteral("button%1").arg(id));
    return button;
}

QLineEdit* Edit(int id, int width = 0) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QStringLiteral("edit%1").arg(id));
    if (width) edit->setFixedWidth(width);
    return edit;
}

// The order of `entries` is part of the contract with the form, which works with the position
// picked and not with the text.
QComboBox* List(int id, const std::vector<std::string>& entries) {
    auto* list = new QComboBox;
    list->setObjectName(QStringLiteral("list%1").arg(id));
    for (const std::string& entry : entries) list->addItem(ToQString(entry));
    return list;
}

// Two radio buttons of one group; either may be unchecked.
void Pair(QWidget* owner, QRadioButton* a, QRadioButton* b) {
    auto* group = new QButtonGroup(owner);
    group->addButton(a);
    group->addButton(b);
}

// Sets both buttons exactly as given, including both unchecked. An exclusive group refuses to
// uncheck its checked button, so with the first one on, a request for neither would leave it on;
// exclusivity is lifted for the two calls and then restored for the user's clicks. The buttons
// must have gone through Pair, since the group pointer is used without a test.
void SetPair(QRadioButton* a, bool checkA, QRadioButton* b, bool checkB) {
    QButtonGroup* group = a->group();
    group->setExclusive(false);
    a->setChecked(checkA);
    b->setChecked(checkB);
    group->setExclusive(true);
}

QGroupBox* Group(const char* title, QLayout* layout) {
    auto* group = new QGroupBox(QString::fromLatin1(title));
    group->setLayout(layout);
    return group;
}

QVBoxLayout* Column(std::initializer_list<QWidget*> widgets) {
    auto* column = new QVBoxLayout;
    for (QWidget* widget : widgets) column->addWidget(widget);
    return column;
}

std::string FromText(const QLineEdit* edit) { return FromQString(edit->text()); }

}  // namespace

// The order matters: ShowForm writes to every widget member, so each has to exist, and each radio
// pair has to be grouped, before it runs at the end. The connections use clicked, which changes
// made by code do not emit, so filling the widgets runs no handler.
CWorkSpaceDlg::CWorkSpaceDlg(QWidget* parent) : EnterDialog(parent) {
    setWindowTitle(QStringLiteral("WorkSpace"));
    // ---- Data Entry
    m_showMarkerType = Check("Show Marker Type", 3091);
    m_showPageEntry = Check("Show Page Entry", 3126);
    m_userDefine = Check("User Define", 3092);
    m_keepLastEntry = Radio("Always Keep Last Entry", 3084);
    m_keepDefault = Radio("Keep Default", 3086);
    Pair(this, m_keepLastEntry, m_keepDefault);
    // Filled from the same sorted list that the form's m_marker indexes, so a position means the
    // same marker on both sides.
    m_marker = List(534, WorkSpaceMarkerEntries());
    // ---- Computation
    m_autoSearch = Check("Auto Search", 1034);
    m_specialAdjustment = Check("Special adjustment", 3132);
    m_pauseBadMisclose = Check("Pause If Bad Misclose", 1035);
    m_ignoreTTMark = Check("Ignore TT Mark for Direct Line", 3133);
    m_dlDefine = Check("Auto Search Direct Line \nby Anti-clock wise ", 3270);
    m_meanDirectLine = Radio("Mean Direct Line (B/D) Method", 3159);
    m_adjustedCoordinates = Radio("Adjusted Coordinates Method", 3158);
    Pair(this, m_meanDirectLine, m_adjustedCoordinates);
    m_ignoreAdoptLine = Check("Ignore Adopt Line Message", 3218);
    m_ignoreCommonLotBoundary = Check("Ignore common lot boundary", 3134);
    // ---- Report
    m_pageShow = Check("Show Page No. On Main Sheet", 3094);
    m_tikaianShow = Check("Show Tikaian", 3095);
    m_showCoord = Check("Show Coordinates For Traverse", 1033);
    m_showLatDep = Check("Show Lat Dep For Traverse", 3109);
    m_printIndividualLot = Check("Print Individual Lot In One Page", 3096);
    m_showKiOnPlan = Check("Show KI On Plan", 3130);
    m_linesPerPage = Edit(1000, 60);
    // The position is itself the number of decimals, 0 to 3, and likewise for distances.
    m_coordinatesDecimal = List(533, {"0", "1", "2", "3"});
    m_distanceDecimal = List(1017, {"0", "1", "2", "3"});
    // Position 0 is the old format and positions 1 to 5 are that many decimals, so the form can
    // store the position unchanged.
    m_areaDecimal = List(3251, {"Old Format", "1", "2", "3", "4", "5"});
    m_textFormat = Radio("Old Format In Text ", 3259);
    m_pdfFormat = Radio("New Format in PDF", 3258);
    Pair(this, m_textFormat, m_pdfFormat);
    m_printFullPage = Check("Print Full Page", 3265);
    m_readerLocation = Edit(3264);
    auto* search = Button("Search", 3261);
    auto* browse = Button("Browse", 3260);
    // ---- DataBase
    m_autoSave = Check("Auto Save", 3097);
    m_autoRestore = Check("Auto Restore", 3257);
    auto* removeStations = Button("Remove un-wanted Station", 3122);
    // ---- Plotting Origin (mm)
    static constexpr struct {
        // `index` is the slot in the form's origin arrays, which need not follow the order of the
        // rows on screen; the ids name the X and Y edits.
        const char* name;
        int index, xId, yId;
    } kOrigins[] = {{"Format A", kFormatA, 3131, 3136},   {"Format B", kFormatB, 3119, 3120},
                    {"Format C", kFormatC, 3121, 3123},   {"Others", WorkSpaceForm::kOthersOrigin, 3157, 3118},
                    {"Format A3", kFormatA3, 3124, 3125}, {"Format B3", kFormatB3, 3127, 3128},
                    {"Format C3", kFormatC3, 3137, 3138}};
    auto* origins = new QGridLayout;
    origins->addWidget(new QLabel(QStringLiteral("X")), 0, 1, Qt::AlignHCenter);
    origins->addWidget(new QLabel(QStringLiteral("Y")), 0, 2, Qt::AlignHCenter);
    int row = 1;
    // The slots of m_originX and m_originY start null and are filled here alone. TakeView and
    // ShowForm go through all of them, so a new origin in the form needs a row in kOrigins too, or
    // they would use a null pointer.
    for (const auto& origin : kOrigins) {
        origins->addWidget(new QLabel(QString::fromLatin1(origin.name)), row, 0);
        m_originX[static_cast<size_t>(origin.index)] = Edit(origin.xId, 56);
        m_originY[static_cast<size_t>(origin.index)] = Edit(origin.yId, 56);
        origins->addWidget(m_originX[static_cast<size_t>(origin.index)], row, 1);
        origins->addWidget(m_originY[static_cast<size_t>(origin.index)], row, 2);
        ++row;
    }
    auto* margin = Button("Margin", 3129);
    auto* trouble = Button("Trouble Shooting", 3253);
    auto* originButtons = new QHBoxLayout;
    originButtons->addWidget(margin);
    originButtons->addWidget(trouble);
    // After the seven rows `row` is 8, so the buttons go below them, across the label, X and Y
    // columns.
    origins->addLayout(originButtons, row, 0, 1, 3);
    // ---- CAD Screen Display, CP Format, Printout widths
    m_screen = List(3135, {"Black", "White"});
    m_cpOld = Radio("Old Format ( 20mm x 20 mm )", 3262);
    m_cpNew = Radio("New Format ( 15 mm x 13.5 mm )", 3263);
    Pair(this, m_cpOld, m_cpNew);
    // Positions start at 0 and widths at 1: the caption "3" is position 2, which the form stores
    // as 3. The text widths work the same way.
    m_lineWidth = List(3269, {"1", "2", "3", "4", "5"});
    m_textWidth = List(3268, {"1", "2", "3", "4", "5"});

    // ---- Layout: three columns of groups
    auto* markerRow = new QHBoxLayout;
    markerRow->addWidget(new QLabel(QStringLiteral("Default")));
    markerRow->addWidget(m_marker);
    auto* markerGroup = Column({m_userDefine, m_keepLastEntry, m_keepDefault});
    markerGroup->addLayout(markerRow);
    auto* left = Column({Group("Data Entry ( Column )", Column({m_showMarkerType, m_showPageEntry})),
                         Group("Data Entry ( Marker )", markerGroup),
                         Group("Computation", Column({m_autoSearch, m_specialAdjustment,
                                                      m_pauseBadMisclose, m_ignoreTTMark, m_dlDefine})),
                         Group("Mean Line Computation Method",
                               Column({m_meanDirectLine, m_adjustedCoordinates, m_ignoreAdoptLine})),
                         Group("VARLO Output", Column({m_ignoreCommonLotBoundary}))});
    left->addStretch();

    auto* numbers = new QGridLayout;
    int line = 0;
    for (auto [label, widget] : std::initializer_list<std::pair<const char*, QWidget*>>{
             {"Lines Per Page", m_linesPerPage},
             {"Decimal Places For Coordinates", m_coordinatesDecimal},
             {"Decimal Places For Distance", m_distanceDecimal},
             {"Decimal Places For Area", m_areaDecimal}}) {
        numbers->addWidget(new QLabel(QString::fromLatin1(label)), line, 0);
        numbers->addWidget(widget, line++, 1);
    }
    auto* reader = new QHBoxLayout;
    reader->addWidget(search);
    reader->addWidget(browse);
    auto* report = Column({m_pageShow, m_tikaianShow, m_showCoord, m_showLatDep,
                           m_printIndividualLot, m_showKiOnPlan});
    report->addLayout(numbers);
    report->addWidget(m_textFormat);
    report->addWidget(m_pdfFormat);
    report->addWidget(m_printFullPage);
    report->addWidget(new QLabel(QStringLiteral("Reader Location")));
    report->addWidget(m_readerLocation);
    report->addLayout(reader);
    auto* middle = Column({Group("Report", report),
                           Group("DataBase", Column({m_autoSave, m_autoRestore, removeStations}))});
    middle->addStretch();

    auto* widths = new QGridLayout;
    widths->addWidget(new QLabel(QStringLiteral("Line")), 0, 0);
    widths->addWidget(m_lineWidth, 0, 1);
    widths->addWidget(new QLabel(QStringLiteral("Text")), 1, 0);
    widths->addWidget(m_textWidth, 1, 1);
    auto* right = Column({Group("Plotting Origin (mm)", origins),
                          Group("CAD Screen Display", Column({m_screen})),
                          Group("CP Format", Column({m_cpOld, m_cpNew})),
                          Group("Printout Line And Text Width", widths)});
    right->addStretch();

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(middle);
    columns->addLayout(right);
    auto* ok = Button("OK", 1);
    auto* cancel = Button("Cancel", 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);

    // OK goes to the override, which may refuse and keep the dialog open; Cancel goes straight to
    // QDialog, so the form's contents are dropped without OnOK.
    connect(ok, &QPushButton::clicked, this, &CWorkSpaceDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The inner lambda runs between TakeView and ShowForm, so the form's handler sees the box in
    // its new state and whatever it changes reaches the screen.
    connect(m_userDefine, &QCheckBox::clicked, this, [this] { Apply([this] { m_form.OnUserDefine(); }); });
    connect(m_showMarkerType, &QCheckBox::clicked, this,
            [this] { Apply([this] { m_form.OnShowMarkerType(); }); });
    connect(m_textFormat, &QRadioButton::clicked, this,
            [this] { Apply([this] { m_form.OnTextFormat(); }); });
    connect(m_pdfFormat, &QRadioButton::clicked, this,
            [this] { Apply([this] { m_form.OnPdfFormat(); }); });
    // Apply also protects a path that was typed but not yet stored: TakeView puts it in the form,
    // so a search that finds nothing shows it again unchanged.
    connect(search, &QPushButton::clicked, this,
            [this] { Apply([this] { m_form.OnSearchReader(theWorkspace()); }); });
    connect(browse, &QPushButton::clicked, this, [this] { Apply([this] { m_form.OnBrowseReader(); }); });
    // No form state is involved, so Apply is not needed. Until SetRemoveStations has supplied a
    // callback the button does nothing.
    connect(removeStations, &QPushButton::clicked, this, [this] {
        if (m_removeStations) m_removeStations();
    });
    connect(margin, &QPushButton::clicked, this, [this] {
        CMarginDlg dialog(this);
        dialog.exec();
    });
    connect(trouble, &QPushButton::clicked, this, [this] {
        // The nested dialog runs inside the form's handler, between TakeView and ShowForm. The
        // origins typed here are therefore in the form before it opens, and the sheet origins read
        // back after it closes are what the edits show next.
        Apply([this] {
            m_form.OnTroubleShooting(theWorkspace(), [this] {
                CPrintTroubleDlg dialog(theWorkspace(), this);
                dialog.exec();
            });
        });
    });
    SetDefaultButton(ok);
    WatchEnter();

    // The job may be null; the form then sets the distance and area lists to kNone.
    m_form.OnInitDialog(theWorkspace(), theWorkspace().GetJobInfo());
    ShowForm();
}

// Copies the controls as they stand, with texts unparsed, since checking them is the form's work.
// The enabled flags are not read back: the form alone decides them. A control missing here would
// lose the user's change at the next Apply, because ShowForm would overwrite it with the form's
// old value.
void CWorkSpaceDlg::TakeView() {
    WorkSpaceForm& f = m_form;
    f.m_showMarkerType = m_showMarkerType->isChecked();
    f.m_showPageEntry = m_showPageEntry->isChecked();
    f.m_userDefine = m_userDefine->isChecked();
    f.m_keepLastEntry = m_keepLastEntry->isChecked();
    f.m_keepDefault = m_keepDefault->isChecked();
    f.m_marker = m_marker->currentIndex();
    f.m_autoSearch = m_autoSearch->isChecked();
    f.m_specialAdjustment = m_specialAdjustment->isChecked();
    f.m_pauseBadMisclose = m_pauseBadMisclose->isChecked();
    f.m_ignoreTTMark = m_ignoreTTMark->isChecked();
    f.m_dlDefine = m_dlDefine->isChecked();
    f.m_meanDirectLine = m_meanDirectLine->isChecked();
    f.m_adjustedCoordinates = m_adjustedCoordinates->isChecked();
    f.m_ignoreAdoptLine = m_ignoreAdoptLine->isChecked();
    f.m_ignoreCommonLotBoundary = m_ignoreCommonLotBoundary->isChecked();
    f.m_pageShow = m_pageShow->isChecked();
    f.m_tikaianShow = m_tikaianShow->isChecked();
    f.m_showCoord = m_showCoord->isChecked();
    f.m_showLatDep = m_showLatDep->isChecked();
    f.m_printIndividualLot = m_printIndividualLot->isChecked();
    f.m_showKiOnPlan = m_showKiOnPlan->isChecked();
    f.m_linesPerPage = FromText(m_linesPerPage);
    f.m_coordinatesDecimal = m_coordinatesDecimal->currentIndex();
    f.m_distanceDecimal = m_distanceDecimal->currentIndex();
    f.m_areaDecimal = m_areaDecimal->currentIndex();
    f.m_textFormat = m_textFormat->isChecked();
    f.m_pdfFormat = m_pdfFormat->isChecked();
    f.m_printFullPage = m_printFullPage->isChecked();
    f.m_readerLocation = FromText(m_readerLocation);
    f.m_autoSave = m_autoSave->isChecked();
    f.m_autoRestore = m_autoRestore->isChecked();
    for (size_t i = 0; i < m_originX.size(); ++i) {
        f.m_originX[i] = FromText(m_originX[i]);
        f.m_originY[i] = FromText(m_originY[i]);
    }
    f.m_screen = m_screen->currentIndex();
    f.m_cpOld = m_cpOld->isChecked();
    f.m_cpNew = m_cpNew->isChecked();
    f.m_lineWidth = m_lineWidth->currentIndex();
    f.m_textWidth = m_textWidth->currentIndex();
}

// The reverse of TakeView, plus the enabled states. Setting an edit's text drops its selection,
// which is why Apply calls ApplyFocus only afterwards.
void CWorkSpaceDlg::ShowForm() {
    const WorkSpaceForm& f = m_form;
    m_showMarkerType->setChecked(f.m_showMarkerType);
    m_showPageEntry->setChecked(f.m_showPageEntry);
    m_showPageEntry->setEnabled(f.m_showPageEntryEnabled);
    m_userDefine->setChecked(f.m_userDefine);
    // Both may be off, as OnInitDialog leaves them when markers are not user defined; a plain
    // setChecked(false) could not clear the checked one of the pair.
    SetPair(m_keepLastEntry, f.m_keepLastEntry, m_keepDefault, f.m_keepDefault);
    m_keepLastEntry->setEnabled(f.m_keepEnabled);
    m_keepDefault->setEnabled(f.m_keepEnabled);
    m_marker->setCurrentIndex(f.m_marker);
    m_autoSearch->setChecked(f.m_autoSearch);
    m_specialAdjustment->setChecked(f.m_specialAdjustment);
    m_pauseBadMisclose->setChecked(f.m_pauseBadMisclose);
    m_ignoreTTMark->setChecked(f.m_ignoreTTMark);
    m_dlDefine->setChecked(f.m_dlDefine);
    SetPair(m_meanDirectLine, f.m_meanDirectLine, m_adjustedCoordinates, f.m_adjustedCoordinates);
    m_ignoreAdoptLine->setChecked(f.m_ignoreAdoptLine);
    m_ignoreCommonLotBoundary->setChecked(f.m_ignoreCommonLotBoundary);
    m_pageShow->setChecked(f.m_pageShow);
    m_tikaianShow->setChecked(f.m_tikaianShow);
    m_showCoord->setChecked(f.m_showCoord);
    m_showLatDep->setChecked(f.m_showLatDep);
    m_printIndividualLot->setChecked(f.m_printIndividualLot);
    m_showKiOnPlan->setChecked(f.m_showKiOnPlan);
    m_linesPerPage->setText(ToQString(f.m_linesPerPage));
    m_coordinatesDecimal->setCurrentIndex(f.m_coordinatesDecimal);
    m_distanceDecimal->setCurrentIndex(f.m_distanceDecimal);
    m_areaDecimal->setCurrentIndex(f.m_areaDecimal);
    SetPair(m_textFormat, f.m_textFormat, m_pdfFormat, f.m_pdfFormat);
    m_printFullPage->setChecked(f.m_printFullPage);
    m_readerLocation->setText(ToQString(f.m_readerLocation));
    m_autoSave->setChecked(f.m_autoSave);
    m_autoRestore->setChecked(f.m_autoRestore);
    for (size_t i = 0; i < m_originX.size(); ++i) {
        m_originX[i]->setText(ToQString(f.m_originX[i]));
        m_originY[i]->setText(ToQString(f.m_originY[i]));
    }
    m_screen->setCurrentIndex(f.m_screen);
    SetPair(m_cpOld, f.m_cpOld, m_cpNew, f.m_cpNew);
    m_lineWidth->setCurrentIndex(f.m_lineWidth);
    m_textWidth->setCurrentIndex(f.m_textWidth);
}

// Turns the form's request into a widget. The slot number counts only in the two origin cases,
// where CheckPlotOrigins has set it along with the focus. With Focus::None the method returns and
// the keyboard focus stays where it was.
void CWorkSpaceDlg::ApplyFocus() {
    QLineEdit* edit = nullptr;
    const auto origin = static_cast<size_t>(m_form.m_focusOrigin);
    switch (m_form.m_focus) {
    case WorkSpaceForm::Focus::LinesPerPage: edit = m_linesPerPage; break;
    case WorkSpaceForm::Focus::OriginX: edit = m_originX[origin]; break;
    case WorkSpaceForm::Focus::OriginY: edit = m_originY[origin]; break;
    default: return;
    }
    // With the text selected, the next key typed replaces the refused entry.
    edit->selectAll();
    edit->setFocus();
}

// Each step depends on the one before. Without TakeView the handler would work on old values and
// ShowForm would undo the user's latest edits; ShowForm has to follow the handler for its changes
// to appear. For example, with 40 lines kept for text and 50 for PDF, a click on the PDF button
// while the edit shows 40 ends with 50 in it.
void CWorkSpaceDlg::Apply(const std::function<void()>& handler) {
    TakeView();
    handler();
    ShowForm();
    ApplyFocus();
}

// On a refusal the widgets are left alone, so the user finds the entries as typed, with the text
// selected where the form named an edit. QDialog::accept, which closes the dialog, is reached only
// after OnOK has returned Accepted.
void CWorkSpaceDlg::accept() {
    TakeView();
    if (m_form.OnOK(theWorkspace(), theWorkspace().GetJobInfo()) != WorkSpaceForm::OkResult::Accepted) {
        ApplyFocus();
        return;
    }
    QDialog::accept();
}
