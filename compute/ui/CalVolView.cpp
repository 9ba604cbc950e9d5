#include "compute/ui/CalVolView.h"

#include <QEvent>
#include <QFont>
#include <QFontInfo>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QResizeEvent>

#include "compute/ui/BaseDlg.h"
#include "compute/ui/CalVolMenus.h"
#include "compute/ui/DirectLineDefDlg.h"
#include "compute/ui/RowSelDlg.h"
#include "platform/Codes.h"
#include "platform/qt/QtGrid.h"
#include "platform/qt/QtText.h"
#include "shell/ChildFrame.h"
#include "shell/WindowKinds.h"
#include "shell/WindowRegistry.h"

namespace {

constexpr int kGridFontHeight = 10;
constexpr int kGridControlId = 136;

}  // namespace

CalVolGridHolder::CalVolGridHolder(QWidget* parent) : m_gridWidget(new QtGrid(parent)) {}

CCalVolView::CCalVolView(QWidget* parent)
    : QWidget(parent), CalVolGridHolder(this), ComputationReportView(m_gridWidget->Engine()) {
    m_gridWidget->setObjectName(QStringLiteral("grid%1").arg(kGridControlId));
    m_gridWidget->Surface().SetDefaultFont(GridFontFace(), kGridFontHeight);
    setFocusProxy(m_gridWidget);
    // The report lines are long: a wider window shows more of them, and a
    // narrower one scrolls to the rest of the line (by whole columns the
    // one column could never be scrolled).
    m_gridWidget->SetLastColumnFills(true);
    m_gridWidget->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The rows' own area and the rows' height as laid out set the
    // visible-row count: counted over the whole client area, or with the
    // height the font was asked for, the newest line would fall below the
    // bottom edge (the face standing in for Courier may need taller rows).
    connect(m_gridWidget, &QtGrid::RowsAreaChanged, this, [this](int height) { OnSize(height); });
    OnSize(m_gridWidget->viewport()->height());
    // A report grows a row and scrolls a row per line: a see-through rows
    // area makes each scroll a repaint request that the next paint serves
    // at once, where an opaque one would move its pixels line by line. The
    // grid's own white background shows behind the rows.
    m_gridWidget->viewport()->setAutoFillBackground(false);
    m_gridWidget->verticalHeader()->viewport()->setAutoFillBackground(false);
    m_gridWidget->setBackgroundRole(QPalette::Base);
    m_gridWidget->setAutoFillBackground(true);
    ReportGrid().m_askRows = [this](int& fromRow, int& toRow) {
        CRowSelDlg dialog(this);
        if (dialog.DoModal() != IDOK) return false;
        fromRow = dialog.m_fromRow;
        toRow = dialog.m_toRow;
        return true;
    };
    for (const CalVolCommandEntry& entry : CalVolCommandTable()) {
        const int id = entry.id;
        // Greyed ids are still the view's, so the frame never runs its own
        // command of the same id (7359 signs files there).
        m_commandMap.On(id, [this, id] { RunCommand(id); });
        m_commandMap.OnUpdate(id, [id](CCmdUI& ui) { ui.Enable(IsCommandEnabled(id)); });
    }
    FollowFrame();
}

CCalVolView::~CCalVolView() {
    disconnect(m_gridWidget, nullptr, this, nullptr);
    ReportGrid().m_askRows = nullptr;
    if (m_frame) disconnect(m_frame, nullptr, this, nullptr);
}

std::string CCalVolView::GridFontFace() {
    // Courier is asked for; fontconfig names the monospaced face standing
    // in for it. Sizes are pixels.
    QFont font(QStringLiteral("Courier"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(kGridFontHeight);
    font.setWeight(QFont::Medium);
    return FromQString(QFontInfo(font).family());
}

void CCalVolView::DefineRefix() { RunDirectLineDialog(this, kKindBaseRoute); }

void CCalVolView::DefineBase() { RunBaseDialog(this); }

void CCalVolView::ActivateWindow() {
    if (!m_frame) return;
    if (QMdiArea* area = m_frame->mdiArea()) area->setActiveSubWindow(m_frame);
}

bool CCalVolView::event(QEvent* e) {
    if (e->type() == QEvent::ParentChange) FollowFrame();
    return QWidget::event(e);
}

void CCalVolView::FollowFrame() {
    QMdiSubWindow* frame = nullptr;
    for (QWidget* w = parentWidget(); w && !frame; w = w->parentWidget())
        frame = qobject_cast<QMdiSubWindow*>(w);
    if (frame == m_frame) return;
    if (m_frame) disconnect(m_frame, nullptr, this, nullptr);
    m_frame = frame;
    if (!frame) return;
    connect(frame, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates before, Qt::WindowStates now) {
                if (!(before & Qt::WindowActive) && (now & Qt::WindowActive)) OnActivateView();
            });
    if (frame->windowState() & Qt::WindowActive) OnActivateView();
}

void CCalVolView::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    m_gridWidget->setGeometry(rect());
}

void RegisterComputationWindow() {
    WindowKindViews views;
    views.view = [](CChildFrame&) -> QWidget* { return new CCalVolView; };
    views.menu = &CalVolMenu181();
    views.altResource = kResComputation23;
    views.altMenu = &CalVolMenu147();
    RegisterWindowKind(kKindComputationReport, std::move(views));
}
