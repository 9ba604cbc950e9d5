#include "cad/CadViewWidget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMetaObject>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include "cad/CadMenus.h"
#include "cad/CadRoutesDisplay.h"
#include "cad/CadRoutesInput.h"
#include "cad/CadRoutesPointLine.h"
#include "platform/qt/EventPump.h"
#include "platform/qt/QtText.h"
#include "cad/CadRoutesArea.h"
#include "cad/CadRoutesSheet.h"
#include "cad/CadRoutesText.h"
#include "cad/CadRoutesSketch.h"
#include "cad/ui/SketchDlgs.h"
#include "cad/CadRoutesEdit.h"
#include "cad/CadRoutesTextEdit.h"
#include "cad/CadRoutesLayer.h"
#include "cad/CadRoutesLabel.h"
#include "cad/CadRoutesVarlo.h"
#include "varlo/ui/VarloViewDlgs.h"
#include "cad/CadRoutesPlan.h"

#include "cad/CadRoutesPrint.h"
#include "compute/ui/LotCheckDlg.h"
#include "model/Workspace.h"
#include "output/PlanConversions.h"
#include "platform/WindowService.h"
#include "platform/qt/QtPainter.h"
#include "shell/ChildFrame.h"
#include "drawing/CadCommand.h"
#include "platform/qt/PickLoop.h"
#include "shell/DrawingCommands.h"
#include "platform/qt/StatusPanes.h"
#include "shell/MainFrame.h"
#include "shell/WindowKinds.h"
#include "shell/WindowRegistry.h"
#include "shell/WorkSpaceForm.h"

namespace {

CadViewWidget* ActiveCadWidget() {
    auto* view = dynamic_cast<CCadView*>(theWorkspace().GetActiveCadView());
    if (!view) return nullptr;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* cad = dynamic_cast<CadViewWidget*>(widget); cad && &cad->View() == view) return cad;
    return nullptr;
}

// What the frame's drawing commands ask of the drawing window they opened.
class QtDrawingWindowSeam : public DrawingWindowSeam {
public:
    // Each opener is offered once the view draws what it opens: the sketch
    // (DrawSketch), the field diagram (FitFieldDiagram), the QDLB import
    // (RunLabelDialog, GenerateExtent).
    bool Available(int command) const override {
        switch (command) {
        case kCmdSketch: return true;
        case kCmdFieldDiagram: return true;
        case kCmdImportQdlb: return true;
        default: return false;
        }
    }
    void PlotAll() override {
        if (CadViewWidget* widget = ActiveCadWidget()) widget->View().OnPlotAll();
    }
    void DrawSketch() override {
        if (CadViewWidget* widget = ActiveCadWidget()) widget->View().DrawSketch();
    }
    // View Graphic's new window, maximised as every drawing window opens,
    // then drawn.
    void DrawVarloFileSet() override {
        Windows().MaximiseActiveChild();
        if (CadViewWidget* widget = ActiveCadWidget()) widget->View().DrawVarloFileSet();
    }
    int16_t FitFieldDiagram() override {
        CadViewWidget* widget = ActiveCadWidget();
        return widget ? widget->View().FitFieldDiagram() : 0;
    }
    void CloseView() override {
        if (CadViewWidget* widget = ActiveCadWidget()) widget->CloseWindow();
    }
    // Import QDLB: the "Label" dialog and Generate Extent.
    bool RunLabelDialog(MifLabelChoice& choice) override {
        return RunMifLabelDialog(choice, ActiveCadWidget());
    }
    void GenerateExtent() override {
        if (CadViewWidget* widget = ActiveCadWidget()) widget->View().OnGenerateExtent();
    }
};

// WorkSpace OK: the active view takes a changed screen colour.
class QtDrawingRegeneration : public DrawingRegeneration {
public:
    bool ActiveBackground(int32_t& colour) const override {
        CadViewWidget* widget = ActiveCadWidget();
        if (!widget) return false;
        colour = widget->View().GetScreenColour();
        return true;
    }
    void Regenerate(int32_t colour) override {
        CadViewWidget* widget = ActiveCadWidget();
        if (!widget) return;
        widget->View().SetScreenColour(colour);
        widget->View().OnRegenerate();
    }
};

}  // namespace

int VirtualKeyOf(int qtKey, bool keypad) {
    switch (qtKey) {
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Plus: return keypad ? 107 : 0;
    case Qt::Key_Minus: return keypad ? 109 : 0;
    default: return 0;
    }
}

CadViewWidget::CadViewWidget(CChildFrame* child) : m_child(child) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    int32_t width = 0, height = 0;
    GetScreenSize(width, height);
    auto canvas = std::make_unique<QtCanvas>(width, height);
    m_canvas = canvas.get();
    m_view = std::make_unique<CCadView>(*this, std::move(canvas));
    // What the primitives change shows once per turn of the event loop.
    m_canvas->SetDirtyNotice([this] {
        QMetaObject::invokeMethod(this, [this] { update(m_canvas->TakeDirty()); }, Qt::QueuedConnection);
    });
    if (m_child) {
        connect(m_child, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates before, Qt::WindowStates now) {
                    if ((before & Qt::WindowActive) || !(now & Qt::WindowActive)) return;
                    // A press on this window while a command of another
                    // waits ends that command; it cleans up on its own
                    // window, which stays the one drawn on until it has
                    // returned.
                    auto* frame = dynamic_cast<CMainFrame*>(window());
                    if (frame && frame->Picking().CommandWaitsOrEnds()) {
                        frame->Picking().AfterCommand([self = QPointer<CadViewWidget>(this)] {
                            if (self && self->m_child && self->m_child->mdiArea() &&
                                self->m_child->mdiArea()->activeSubWindow() == self->m_child)
                                self->OnWindowActivated();
                        });
                        return;
                    }
                    OnWindowActivated();
                });
    }
    MapCommands();
    if (m_child) m_child->SetDrawingView(m_view.get());
    m_view->OnCreate();
}

void CadViewWidget::OnWindowActivated() {
    m_view->OnActivateView();
    // A resize left for this view while another was active.
    if (m_resizeRedrawPending) {
        m_resizeRedrawPending = false;
        RedrawAfterResize();
    }
}

CadViewWidget::~CadViewWidget() {
    if (m_child) m_child->SetDrawingView(nullptr);
}

QImage CadViewWidget::WindowImage() const {
    return m_canvas->WindowImage().copy(0, 0, width(), height());
}

void CadViewWidget::MapCommands() {
    CCadView& view = *m_view;
    for (int id : {int(kCadPlotAll), int(kCadButtonPlotAll)}) m_commandMap.On(id, [&view] { view.OnPlotAll(); });
    for (int id : {int(kCadRegenerate), int(kCadRegenerateAlt), int(kCadButtonRegenerate)})
        m_commandMap.On(id, [&view] { view.OnRegenerate(); });
    for (int id : {int(kCadClear), int(kCadClearAlt)}) m_commandMap.On(id, [&view] { view.ClearDisplay(); });
    m_commandMap.On(kCadCheckLotBoundary, [this] {
        CLotCheckDlg dialog(this);
        dialog.exec();
    });
    // Sign CP is the view's while a signer is installed; the frame's Check
    // Token, on the same id, never runs from a drawing window.
    m_commandMap.On(kCadSignCp, [&view] {
        if (TheCpSigner().Available()) PlanConversions(view).OnSignCp();
    });
    m_commandMap.OnUpdate(kCadSignCp, [](CCmdUI& ui) { ui.Enable(TheCpSigner().Available()); });
    // GPS Points is the view's: the frame's PA numbers of all connection
    // lines share its id and must not run from a drawing window.
    m_commandMap.On(kCadGpsPoints, [&view] { PlanConversions(view).OnGpsPoints(); });

    MapDisplayCommands(m_commandMap, view, this);

    MapInputCommands(m_commandMap, view, this);

    MapTextCommands(m_commandMap, view, this);

    MapPointLineCommands(m_commandMap, view, this);

    MapSketchCommands(m_commandMap, view, this);

    MapEditCommands(m_commandMap, view, this);

    MapAreaCommands(m_commandMap, view, this);

    MapTextEditCommands(m_commandMap, view, this);

    MapLayerCommands(m_commandMap, view, this);

    MapSheetCommands(m_commandMap, view, this);

    MapLabelCommands(m_commandMap, view, this);

    MapVarloCommands(m_commandMap, view, this);

    MapPlanCommands(m_commandMap, view, this);

    MapPrintCommands(m_commandMap, view, this);
}

bool CadViewWidget::OnCommand(int id) {
    if (!m_commandMap.Handles(id)) return false;
    m_view->EndTextModeForCommand();
    return m_commandMap.Run(id);
}

void CadViewWidget::GetClientSize(int32_t& width, int32_t& height) const {
    // Before the window is shown it has no size, as a window being made.
    width = isVisible() ? this->width() : 0;
    height = isVisible() ? this->height() : 0;
}

void CadViewWidget::GetScreenSize(int32_t& width, int32_t& height) const {
    width = 0;
    height = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QSize size = screen->size();
        width = std::max(width, static_cast<int32_t>(size.width()));
        height = std::max(height, static_cast<int32_t>(size.height()));
    }
    if (width == 0) {
        width = 1024;
        height = 768;
    }
}

PickPoint CadViewWidget::ScreenToClient(PickPoint point) const {
    const QPoint p = mapFromGlobal(QPoint(point.x, point.y));
    return {p.x(), p.y()};
}

PickPoint CadViewWidget::ClientToScreen(PickPoint point) const {
    const QPoint p = mapToGlobal(QPoint(point.x, point.y));
    return {p.x(), p.y()};
}

PickPoint CadViewWidget::GetCursorPosition() const {
    const QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

void CadViewWidget::RequestRepaint() { update(); }

void CadViewWidget::SetTitle(const std::string& title) {
    if (m_child) m_child->Document().SetTitle(title);
}

void CadViewWidget::SetDrawingName(const std::string& name) {
    if (m_child) m_child->SetDrawingName(name);
}

void CadViewWidget::CloseWindow() {
    QWidget* window = m_child ? static_cast<QWidget*>(m_child) : this;
    QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
}

void CadViewWidget::closeEvent(QCloseEvent* event) {
    // Not under a running command: it would go on in a view that is gone.
    // Its commands end at their next step; the window closes when the
    // command has returned.
    if (auto* frame = dynamic_cast<CMainFrame*>(window())) {
        QWidget* closing = m_child ? static_cast<QWidget*>(m_child) : this;
        AbortCadCommandsOn(m_view.get());
        if (frame->Picking().DeferWindowClose(closing)) {
            m_closing = true;
            if (m_promptLoop) m_promptLoop->quit();
            event->ignore();
            return;
        }
    }
    QWidget::closeEvent(event);
}

void CadViewWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = event->rect();
    painter.drawImage(area.topLeft(), m_canvas->WindowImage(), area);
}

void CadViewWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool minimised = m_child && m_child->isMinimized();
    m_view->OnSize(width(), height(), minimised);
    if (!minimised) RedrawAfterResize();
}

void CadViewWidget::RedrawAfterResize() {
    if (m_resizeRedrawPending) return;
    m_resizeRedrawPending = true;
    // Once the sizes have settled; not under a running command, whose
    // picked and rubber figures the redraw would wipe, nor while another
    // window's view is the one drawn on (it is done when this one is
    // active again).
    QTimer::singleShot(0, this, [this] {
        auto* frame = dynamic_cast<CMainFrame*>(window());
        if (frame && frame->Picking().CommandDepth() > 0) {
            m_resizeRedrawPending = false;
            QTimer::singleShot(kResizeRedrawRetryMs, this, [this] { RedrawAfterResize(); });
            return;
        }
        if (theWorkspace().GetActiveCadView() != m_view.get()) return;  // stays pending
        m_resizeRedrawPending = false;
        m_view->KeepScaleOverClient();
    });
}

void CadViewWidget::mouseMoveEvent(QMouseEvent* event) {
    m_view->OnMouseMove();
    QWidget::mouseMoveEvent(event);
}

void CadViewWidget::keyPressEvent(QKeyEvent* event) {
    const int key = VirtualKeyOf(event->key(), event->modifiers() & Qt::KeypadModifier);
    CCadView::Flags& flags = m_view->GetFlags();
    flags.ctrl = (event->modifiers() & Qt::ControlModifier) ? 1 : 0;
    flags.shift = (event->modifiers() & Qt::ShiftModifier) ? 1 : 0;
    // Typed characters reach the view as Windows sends them after the key.
    const std::string typed = event->key() == Qt::Key_Backspace ? std::string(1, '\b') : FromQString(event->text());
    if (key == 0 && (!flags.edit || typed.empty())) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (key != 0) m_view->OnKeyDown(key);
    for (char c : typed) m_view->OnChar(static_cast<unsigned char>(c));
    // Esc reaches the window only while no pick waits: unless a text is
    // still being typed or stepped, the idle prompt comes back in place of
    // whatever the last command or mode left there.
    if (key == 27 && !flags.edit)
        if (auto* frame = dynamic_cast<CMainFrame*>(window())) frame->Panes().ShowIdleText();
}

void CadViewWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_view->OnLButtonDown();
    else if (event->button() == Qt::RightButton)
        m_view->OnRButtonDown();
    QWidget::mousePressEvent(event);
}

void CadViewWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) m_view->OnRButtonUp();
    QWidget::mouseReleaseEvent(event);
}

void CadViewWidget::SetCursorPosition(PickPoint point) { QCursor::setPos(point.x, point.y); }

int CadViewWidget::TakePendingKey() { return TakeEscapePressed() ? 27 : 0; }

namespace {

// The selection prompt's reading of the window's input (WaitPromptInput).
class CadPromptInputFilter : public QObject {
public:
    CadPromptInputFilter(QWidget* view, QEventLoop& loop) : m_view(view), m_loop(loop) {}
    int m_answer = 0;
    void Answer(int code) {
        if (m_answer != 0) return;
        m_answer = code;
        m_loop.quit();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        const bool inFrame = widget && (widget == m_view->window() || m_view->window()->isAncestorOf(widget));
        if (!inFrame) return false;
        switch (event->type()) {
        case QEvent::KeyPress: {
            if (widget != m_view) return true;
            const auto* key = static_cast<QKeyEvent*>(event);
            int code = key->key();
            if (code == Qt::Key_Escape) code = 27;
            else if (code > 0xff) code = VirtualKeyOf(code, key->modifiers() & Qt::KeypadModifier);
            if (code != 0) Answer(code);
            return true;
        }
        case QEvent::MouseButtonPress:
            if (widget != m_view && !m_view->isAncestorOf(widget)) {
                // A menu, a tool bar, another window: the prompt ends, and
                // its command, and the press does what it is for (a button's
                // command runs once this one has returned).
                Answer(kPromptLeft);
                if (auto* frame = dynamic_cast<CMainFrame*>(m_view->window())) frame->Picking().EndCommandByLeaving();
                return false;
            }
            if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) Answer(kPromptRightButton);
            return true;
        case QEvent::ShortcutOverride: {
            // Esc and the letters are the prompt's own. Any other key that
            // is a menu item's accelerator runs its command, which ends the
            // prompt first, as the item chosen from the menu does.
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool plain = (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
            if (key->key() != Qt::Key_Escape && !(plain && key->key() >= Qt::Key_Space && key->key() <= Qt::Key_AsciiTilde))
                return false;
            event->accept();
            return true;
        }
        case QEvent::MouseButtonRelease:
            // The release of the press that ended the prompt goes with it.
            return m_answer != kPromptLeft || widget == m_view || m_view->isAncestorOf(widget);
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::MouseButtonDblClick:
        case QEvent::ContextMenu: return true;
        default: return false;
        }
    }

private:
    QWidget* m_view;
    QEventLoop& m_loop;
};

}  // namespace

int CadViewWidget::WaitPromptInput() {
    if (m_closing) return 0;
    QEventLoop loop;
    CadPromptInputFilter filter(this, loop);
    qApp->installEventFilter(&filter);
    m_promptLoop = &loop;
    // Another command asked for meanwhile ends the prompt as a press
    // outside does.
    auto* frame = dynamic_cast<CMainFrame*>(window());
    if (frame) frame->Picking().SetOwnWait([&filter] { filter.Answer(kPromptLeft); });
    setFocus();
    loop.exec();
    if (frame) frame->Picking().SetOwnWait(nullptr);
    m_promptLoop = nullptr;
    qApp->removeEventFilter(&filter);
    return m_closing ? 0 : filter.m_answer;
}

void RegisterDrawingWindows() {
    auto make = [](CChildFrame& child) -> QWidget* { return new CadViewWidget(&child); };
    RegisterWindowKind(kKindDrawing, {make, &CadMenu135()});
    WindowKindViews plan{make, &CadMenu218()};
    plan.altResource = kResPlanSigning;
    plan.altMenu = &CadMenu182();
    RegisterWindowKind(kKindPlan, plan);
    RegisterWindowKind(kKindSketch, {make, &CadMenu168()});
    RegisterWindowKind(kKindVarloGraphic, {make, &CadMenu178()});
    static QtDrawingWindowSeam seam;
    SetDrawingWindow(&seam);
    InstallSketchDialogs();
    InstallVarloViewDialogs();
    static QtDrawingRegeneration regeneration;
    SetDrawingRegeneration(&regeneration);
}
