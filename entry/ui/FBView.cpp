#include "entry/ui/FBView.h"

#include <QMdiArea>
#include <QResizeEvent>

#include "compute/ui/RowSelDlg.h"
#include "entry/DataEntryView.h"
#include "entry/ui/EntryMenus.h"
#include "platform/Services.h"
#include "platform/qt/QtGrid.h"
#include "shell/ChildFrame.h"
#include "shell/ToolCommands.h"
#include "shell/WindowKinds.h"
#include "shell/WindowRegistry.h"

namespace {

constexpr int kGridControlId = 136;

}  // namespace

CFBView::CFBView(QWidget* parent) : QWidget(parent) {
    // The mode is read once: the window's layout is fixed from here on.
    const char mode = Frame().GetFieldBookMode();
    if (EntryGridModeBuilt(mode)) {
        m_gridWidget = new QtGrid(this);
        m_gridWidget->setObjectName(QStringLiteral("grid%1").arg(kGridControlId));
        setFocusProxy(m_gridWidget);
    }
    m_logic = std::make_unique<DataEntryView>(m_gridWidget ? &m_gridWidget->Engine() : nullptr, mode);
    m_logic->SetRowAsker([this](int& fromRow, int& toRow) {
        CRowSelDlg dialog(this);
        if (dialog.DoModal() != IDOK) return false;
        fromRow = dialog.m_fromRow;
        toRow = dialog.m_toRow;
        return true;
    });
    for (int id : DataEntryView::CommandIds()) {
        m_commandMap.On(id, [this, id] { RunCommand(id); });
        m_commandMap.OnUpdate(id, [this, id](CCmdUI& ui) { ui.Enable(m_logic->IsCommandEnabled(id)); });
    }
    // Find opens "Line Attributes" on the job, as Query Line does.
    for (int id : {int(kCmdEntryFind), int(kCmdEntryFindAlt)}) {
        m_commandMap.On(id, [this] {
            TheFrameToolDialogs().RunLineAttributes();
            // The dialog may have changed lines this window shows.
            m_logic->OnActivated();
        });
        m_commandMap.OnUpdate(id, [](CCmdUI& ui) { ui.Enable(TheFrameToolDialogs().Available(kCmdQueryLine)); });
    }
}

CFBView::~CFBView() {
    // The grid goes before its widget's engine.
    m_logic.reset();
}

void CFBView::RunCommand(int id) {
    if (id == kCmdEntryCopy || id == kCmdEntryPaste) {
        if (!m_gridWidget) return;
        if (id == kCmdEntryCopy)
            m_gridWidget->CopyToClipboard();
        else if (m_logic->CanPaste())
            m_gridWidget->PasteFromClipboard();
        return;
    }
    m_logic->RunCommand(id);
}

void CFBView::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (m_gridWidget) m_gridWidget->setGeometry(rect());
}

void RegisterDataEntryWindow() {
    for (int16_t kind : {int16_t(kKindDataEntry), int16_t(kKindPoLineEntry)}) {
        WindowKindViews views;
        views.view = [](CChildFrame& child) -> QWidget* {
            auto* view = new CFBView;
            // Another window or dialog may have changed what it shows; a
            // pending row is asked about when the window closes and when
            // the job is saved or closed.
            QObject::connect(&child, &QMdiSubWindow::aboutToActivate, view,
                             [view] { view->Logic().OnActivated(); });
            child.m_queryClose = [view, &child] {
                // The window that asks comes to the front first.
                if (view->Logic().HasPendingRows() && child.mdiArea())
                    child.mdiArea()->setActiveSubWindow(&child);
                return view->Logic().QueryClose();
            };
            child.m_unstoredRows = [view] { return view->Logic().UnstoredRows(); };
            return view;
        };
        views.menu = &DataEntryMenu180();
        views.altResource = kResDataEntry23;
        views.altMenu = &DataEntryMenu136();
        RegisterWindowKind(kind, std::move(views));
    }
}
