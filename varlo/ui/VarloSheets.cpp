/*
 * Shows the loaded submission records in tabbed sheets and in a dialog for one lot. CVarloSheet
 * owns the pages: AddPage creates the grids with their adapters and stores a fill function, which
 * FillPage runs once, when the tab first shows. The derived sheets supply fill functions that
 * build a page model over the adapters and load the records into it. Since a page may fill long
 * after construction, the records are held by reference and must outlive the sheet. Teardown runs
 * from models to adapters to grids. QtVarloUtility runs both sheets modally on the workspace's
 * records.
 */
#include "varlo/ui/VarloSheets.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "platform/qt/EnterDialog.h"
#include "platform/qt/QtGrid.h"
#include "platform/qt/QtText.h"
#include "varlo/VarloRecords.h"

namespace {

bool IsEnterOrEscape(const QKeyEvent& event) {
    return IsEnterKey(event) || event.key() == Qt::Key_Escape;
}

}  // namespace

// ---- sheet -------------------------------------------------------------------

CVarloSheet::CVarloSheet(QWidget* parent) : QDialog(parent) {
    // A plain sheet has no title.
    setWindowTitle(QString());
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget;
    layout->addWidget(m_tabs);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(QStringLiteral("OK"));
    m_ok->setObjectName(QStringLiteral("button1"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"));
    m_cancel->setObjectName(QStringLiteral("button2"));
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Connected before any page exists, so the first addTab can already arrive here; AddPage
    // therefore stores its page before it adds the tab.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int page) { FillPage(page); });
    resize(900, 520);
}

CVarloSheet::~CVarloSheet() {
    // The adapters let go of their engines before the grids go.
    for (Page& page : m_pages) page.controls.clear();
}

// The grids belong to the page's widget through its layout, while the adapters belong to the Page.
// Both are stored top to bottom, so `fill` finds the adapter of the first grid at index 0.
void CVarloSheet::AddPage(const QString& caption, int grids,
                          std::function<void(std::vector<CGridCtrl*>&)> fill) {
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    Page page;
    for (int i = 0; i < grids; ++i) {
        auto* grid = new QtGrid;
        layout->addWidget(grid);
        page.grids.push_back(grid);
        page.controls.push_back(std::make_unique<CGridCtrl>(grid->Engine()));
    }
    page.fill = std::move(fill);
    m_pages.push_back(std::move(page));
    m_tabs->addTab(widget, caption);
    // The first page fills as the sheet opens.
    if (m_pages.size() == 1) FillPage(0);
}

void CVarloSheet::FillPage(int index) {
    if (index < 0 || index >= static_cast<int>(m_pages.size())) return;
    Page& page = m_pages[index];
    if (page.filled) return;
    // Set before `fill` runs, so a tab change during the filling cannot start it a second time.
    // `fill` must not call AddPage, because a growing m_pages would leave `page` dangling.
    page.filled = true;
    std::vector<CGridCtrl*> controls;
    for (auto& control : page.controls) controls.push_back(control.get());
    page.fill(controls);
}

// ---- data sheet ------------------------------------------------------------

CVarloDataSheet::CVarloDataSheet(const VarloRecordLists& records, int16_t regionMode, QWidget* parent)
    : CVarloSheet(parent) {
    // Each model keeps its grid's page until the sheet closes.
    auto one = [this, &records](auto make) {
        return [this, &records, make](std::vector<CGridCtrl*>& grids) {
            auto page = make(*grids[0]);
            page->OnInitDialog(records);
            // shared_ptr<void> keeps the deleter of the real page type, so models of unrelated
            // types can share one list and still be destroyed correctly.
            m_models.push_back(std::move(page));
        };
    };
    AddPage(QStringLiteral("Job  Details ( JOB)"), 1,
            one([regionMode](CGridCtrl& grid) { return std::make_shared<VarloJobDlg>(grid, regionMode); }));
    AddPage(QStringLiteral("Buku Kerja Luar ( BKL)"), 1,
            one([regionMode](CGridCtrl& grid) { return std::make_shared<VarloBklDlg>(grid, regionMode); }));
    AddPage(QStringLiteral("Lot Info ( Lot)"), 1,
            one([](CGridCtrl& grid) { return std::make_shared<VarloLotInfoDlg>(grid); }));
    AddPage(QStringLiteral("Lot Boundary ( Bdy )"), 1,
            one([](CGridCtrl& grid) { return std::make_shared<VarloBdyDlg>(grid); }));
    AddPage(QStringLiteral("Line Info ( NCP)"), 1,
            one([](CGridCtrl& grid) { return std::make_shared<VarloNcpDlg>(grid); }));
    AddPage(QStringLiteral("Route info (TPS)"), 4, [this, &records](std::vector<CGridCtrl*>& grids) {
        auto page = std::make_shared<VarloTpsDlg>(*grids[0], *grids[1], *grids[2], *grids[3]);
        page->OnInitDialog(records);
        m_models.push_back(std::move(page));
    });
}

// m_models is a member of the derived class, so the models go before the base destructor clears
// the adapters they work on.
CVarloDataSheet::~CVarloDataSheet() = default;

// ---- check sheet -----------------------------------------------------------

CVarloCheckSheet::CVarloCheckSheet(const VarloRecordLists& records, QWidget* parent)
    : CVarloSheet(parent), m_records(records) {
    AddPage(QStringLiteral("Process Route"), 1, [this](std::vector<CGridCtrl*>& grids) {
        m_route = std::make_shared<VarloRouteDlg>(*grids[0]);
        const JobInfo* info = theWorkspace().GetJobInfo();
        // Without job information the survey class is given as 0.
        m_route->OnInitDialog(theMapObj(), info ? info->GetSurveyClass() : 0);
    });
    AddPage(QStringLiteral("Varlo Check Lot"), 1, [this](std::vector<CGridCtrl*>& grids) {
        m_checkLot = std::make_shared<CGridControlDlg>(*grids[0]);
        // `index` names the lot whose lines are shown. The dialog is modal over this sheet and
        // reads the same records, which the sheet reaches through m_records.
        m_checkLot->m_openCheckLine = [this](int32_t index) {
            CVarloCheckLineDlg dialog(m_records, index, this);
            dialog.exec();
        };
        m_checkLot->OnInitDialog(m_records);
        // The fill function gets adapters only, so the widget is fetched by page number. This 1
        // and the one in keyPressEvent both depend on Check Lot being added second.
        PageGrids(1)[0]->SetDragOut(true);
    });
}

CVarloCheckSheet::~CVarloCheckSheet() = default;

// Without this QDialog would press the default button on Enter and reject on Esc. Keys on the
// Process Route page still reach it.
void CVarloCheckSheet::keyPressEvent(QKeyEvent* event) {
    // On the Check Lot page the grid keeps Enter and Esc.
    if (Tabs()->currentIndex() == 1 && IsEnterOrEscape(*event)) return;
    CVarloSheet::keyPressEvent(event);
}

// ---- Check Line ------------------------------------------------------------

namespace {

// One read-only box: its control id, its label and the summary field it shows. The pointer to
// member lets a table row choose the field, so a new box needs only a new row.
struct SummaryBox {
    int id;
    const char* label;
    std::string VarloCheckLineSummary::*value;
};

constexpr SummaryBox kAbove[] = {
    {1001, "PA No.", &VarloCheckLineSummary::m_paNumber},
    {1003, "UPI", &VarloCheckLineSummary::m_upi},
    {1013, "Linear Misc.", &VarloCheckLineSummary::m_linearMisclosure},
    {1014, "Class", &VarloCheckLineSummary::m_surveyClass},
    {1015, "Given Area", &VarloCheckLineSummary::m_givenArea},
    {1016, "Calc. Area", &VarloCheckLineSummary::m_calculatedArea},
    {1017, "Area Diff.", &VarloCheckLineSummary::m_areaDifference},
    {1018, "Area Status", &VarloCheckLineSummary::m_areaStatus},
};
constexpr SummaryBox kBelow[] = {
    {1019, "Total Distance", &VarloCheckLineSummary::m_totalDistance},
    {1020, "Lat Diff.", &VarloCheckLineSummary::m_latitudeDifference},
    {1022, "Dep. Diff.", &VarloCheckLineSummary::m_departureDifference},
};

// Places label and edit pairs, `perRow` pairs to a row, each pair taking two columns. With 4 per
// row, box 5 goes to row 1 with its label in column 5 % 4 * 2 = 2 and its edit in column 3. The
// text is copied here, so later changes to the summary do not show.
void AddBoxes(QGridLayout* layout, const SummaryBox* boxes, size_t count, int perRow,
              const VarloCheckLineSummary& summary) {
    for (size_t i = 0; i < count; ++i) {
        auto* edit = new QLineEdit(ToQString(summary.*(boxes[i].value)));
        edit->setReadOnly(true);
        // SummaryEdit finds the box by this name, so both must build it alike: id 1001 gives
        // "edit1001".
        edit->setObjectName(QStringLiteral("edit%1").arg(boxes[i].id));
        const int row = static_cast<int>(i) / perRow;
        const int col = static_cast<int>(i) % perRow * 2;
        layout->addWidget(new QLabel(QString::fromLatin1(boxes[i].label)), row, col);
        layout->addWidget(edit, row, col + 1);
    }
}

}  // namespace

CVarloCheckLineDlg::CVarloCheckLineDlg(const VarloRecordLists& records, int32_t lotIndex, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Varlo Check Line"));
    setSizeGripEnabled(true);
    m_grid = new QtGrid;
    m_grid->setObjectName(QStringLiteral("grid3076"));
    m_grid->SetDragOut(true);
    m_control = std::make_unique<CGridCtrl>(m_grid->Engine());
    m_page = std::make_unique<CGridControlDlgNext>(*m_control);
    // The lot has to be set before OnInitDialog, and OnInitDialog has to run before AddBoxes,
    // which copies the texts out of m_summary.
    m_page->m_lotIndex = lotIndex;
    m_page->OnInitDialog(records);

    auto* layout = new QVBoxLayout(this);
    auto* above = new QGridLayout;
    AddBoxes(above, kAbove, std::size(kAbove), 4, m_page->m_summary);
    layout->addLayout(above);
    layout->addWidget(m_grid, 1);
    auto* below = new QGridLayout;
    AddBoxes(below, kBelow, std::size(kBelow), 3, m_page->m_summary);
    layout->addLayout(below);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_print = new QPushButton(QStringLiteral("Print..."));
    m_print->setObjectName(QStringLiteral("button1000"));
    // A focused button with autoDefault on takes Enter as a click before the dialog's
    // keyPressEvent sees it. Both buttons switch it off, so Enter neither prints nor closes.
    m_print->setAutoDefault(false);
    m_cancel = new QPushButton(QStringLiteral("Cancel"));
    m_cancel->setObjectName(QStringLiteral("button2"));
    m_cancel->setAutoDefault(false);
    buttons->addWidget(m_print);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    connect(m_print, &QPushButton::clicked, this, [this] { OnPrint(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(840, 520);
}

CVarloCheckLineDlg::~CVarloCheckLineDlg() {
    // The page model works on the adapter and the adapter on the grid's engine, so they are
    // released in that order. The grid is a child widget and goes later, with QDialog.
    m_page.reset();
    m_control.reset();
}

QLineEdit* CVarloCheckLineDlg::SummaryEdit(int id) const {
    return findChild<QLineEdit*>(QStringLiteral("edit%1").arg(id));
}

void CVarloCheckLineDlg::OnPrint() {
    // The pages say which lot they check.
    m_control->Print("Varlo Check Line   UPI : " + m_page->m_summary.m_upi);
}

void CVarloCheckLineDlg::keyPressEvent(QKeyEvent* event) {
    // Only Cancel and the close box end the dialog.
    if (IsEnterOrEscape(*event)) return;
    QDialog::keyPressEvent(event);
}

// ---- the utility -----------------------------------------------------------

bool QtVarloUtility::Available(int id) const {
    return id == kCmdVarloOpenJob || id == kCmdVarloViewData || id == kCmdVarloProcessData ||
           id == kCmdVarloViewGraphic;
}

bool QtVarloUtility::RunViewData() {
    Workspace& workspace = theWorkspace();
    // The sheet keeps a reference to the workspace's records, so they must stay in place until
    // exec returns. The result is true only when the sheet is closed with OK.
    CVarloDataSheet sheet(workspace.GetVarloRecords(), workspace.GetRegionMode(), m_parent);
    return sheet.exec() == QDialog::Accepted;
}

bool QtVarloUtility::RunProcessData() {
    CVarloCheckSheet sheet(theWorkspace().GetVarloRecords(), m_parent);
    return sheet.exec() == QDialog::Accepted;
}
