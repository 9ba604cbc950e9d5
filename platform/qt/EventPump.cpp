#include "platform/qt/EventPump.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QThread>

namespace {

bool g_ending = false;
bool g_escapePressed = false;

// Notes the application's quit, whichever loop is running then.
class EndWatcher : public QObject {
public:
    EndWatcher() {
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                         [] { g_ending = true; });
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    // A window may refuse to close and so refuse the quit: only a quit that
    // goes through ends the application. The event is handled here, under
    // our eyes, to see its outcome.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Quit || watched != QCoreApplication::instance() ||
            m_handling)
            return false;
        m_handling = true;
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(watched, &quit);
        m_handling = false;
        if (quit.isAccepted()) g_ending = true;
        event->setAccepted(quit.isAccepted());
        return true;
    }

private:
    bool m_handling = false;
};

QPointer<EndWatcher> g_watcher;

bool IsUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::InputMethod:
            return true;
        default:
            return false;
    }
}

// The window system holds its input back while we pump; this stops input
// that was posted inside the program (or arrives by any other path) from
// reaching a window in the middle of a load.
// A box opened by a timer in the middle of the pump runs a loop of its own
// and takes input as usual.
class InputBlocker : public QObject {
public:
    InputBlocker() : m_level(QThread::currentThread()->loopLevel()) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (!IsUserInput(event->type())) return false;
        if (QThread::currentThread()->loopLevel() != m_level) return false;
        // Held back like all input, but noted: a long draw stops on it.
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            g_escapePressed = true;
        if (event->type() == QEvent::ShortcutOverride) event->accept();  // no shortcut
        return true;
    }

private:
    int m_level;
};

}  // namespace

void WatchApplicationEnd() {
    if (!g_watcher && QCoreApplication::instance()) g_watcher = new EndWatcher;
}

bool ApplicationEnding() {
    return g_ending || QCoreApplication::closingDown() || !QCoreApplication::instance();
}

void ResetApplicationEnding() { g_ending = false; }

bool TakeEscapePressed() {
    const bool pressed = g_escapePressed;
    g_escapePressed = false;
    return pressed;
}

namespace {
int g_pumping = 0;
}  // namespace

bool PumpingWaitingMessages() { return g_pumping > 0; }

int PumpWaitingMessages() {
    WatchApplicationEnd();
    if (ApplicationEnding()) return 0;
    {
        ++g_pumping;
        const struct Unpump {
            ~Unpump() { --g_pumping; }
        } unpump;
        InputBlocker blocker;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return ApplicationEnding() ? 0 : 1;
}
