#include "platform/qt/PickLoop.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "platform/qt/Cursors.h"
#include "platform/qt/EventPump.h"

PickLoop::PickLoop(QWidget* frame, CursorSlots* cursors)
    : QObject(frame), m_frame(frame), m_cursors(cursors) {}

PickLoop::~PickLoop() {
    if (m_loop) Finish(kPickLeft);
}

int16_t PickLoop::WaitMouseInput(PickPoint& point) {
    ++m_picksAsked;
    WatchApplicationEnd();
    if (m_loop || !m_frame || m_closePending || !m_windowsToClose.empty() || m_endCommand ||
        ApplicationEnding())
        return kPickLeft;
    if (!m_kept.empty()) {
        const KeptAnswer kept = m_kept.front();
        m_kept.pop_front();
        if (kept.answer == kPickPoint || kept.answer == kPickMoved) point = kept.point;
        return kept.answer;
    }

    QEventLoop loop;
    m_loop = &loop;
    m_point = &point;
    m_answer = kPickLeft;  // unless an event answers first
    m_answered = false;
    TrackMouse(true);
    qApp->installEventFilter(this);
    loop.exec();  // also ends when the application quits, answering kPickLeft
    qApp->removeEventFilter(this);
    TrackMouse(false);
    m_loop = nullptr;
    m_point = nullptr;
    return m_answer;
}

bool PickLoop::DeferClose() {
    if (!m_loop && m_commandDepth == 0) {
        m_closePending = false;  // this close is the one that was waiting
        return false;
    }
    m_closePending = true;
    if (m_loop) Finish(kPickLeft);
    return true;
}

bool PickLoop::DeferWindowClose(QWidget* window) {
    if (!m_loop && m_commandDepth == 0) {
        std::erase(m_windowsToClose, window);  // this close is the one that was waiting
        return false;
    }
    if (std::find(m_windowsToClose.begin(), m_windowsToClose.end(), window) == m_windowsToClose.end())
        m_windowsToClose.emplace_back(window);
    if (m_loop) Finish(kPickLeft);
    return true;
}

bool PickLoop::EndCommand() {
    if (m_commandDepth == 0) return false;
    if (m_endCommand) return true;
    if (!m_loop) {
        if (!m_endOwnWait) return false;
        m_endCommand = true;
        const std::function<void()> endIt = m_endOwnWait;
        endIt();
        return true;
    }
    m_endCommand = true;
    if (!m_answered) Finish(kPickLeft);
    return true;
}

void PickLoop::AfterCommand(std::function<void()> work) {
    if (m_commandDepth == 0 && !m_loop) {
        work();
        return;
    }
    m_afterCommand.push_back(std::move(work));
}

PickLoop::CommandScope::CommandScope(PickLoop& loop) : m_loop(loop) { ++m_loop.m_commandDepth; }

PickLoop::CommandScope::~CommandScope() {
    if (--m_loop.m_commandDepth > 0) return;
    // Input no command took is not for the next command.
    m_loop.m_kept.clear();
    m_loop.m_endCommand = false;
    for (auto& work : std::exchange(m_loop.m_afterCommand, {})) work();
    if (m_loop.m_closePending || !m_loop.m_windowsToClose.empty()) m_loop.RunDeferredClose();
}

void PickLoop::RunDeferredClose() {
    // From the event loop, once the command's stack is gone.
    QTimer::singleShot(0, this, [this] {
        if (m_commandDepth > 0 || m_loop) return;
        const std::vector<QPointer<QWidget>> windows = std::move(m_windowsToClose);
        m_windowsToClose.clear();
        for (const auto& window : windows)
            if (window) window->close();
        if (!m_closePending) return;
        m_closePending = false;
        if (m_frame && m_frame->isVisible()) m_frame->close();
    });
}

bool PickLoop::InFrame(QObject* object) const {
    if (!m_frame || !object || !object->isWidgetType()) return false;
    return static_cast<QWidget*>(object)->window() == m_frame.data();
}

bool PickLoop::InPickArea(QObject* object) const {
    if (!m_isPickArea) return true;
    return object && object->isWidgetType() && m_isPickArea(static_cast<const QWidget*>(object));
}

void PickLoop::EndByPressOutside(const QEvent& event) {
    if (m_commandDepth > 0) m_endCommand = true;
    if (m_answered) {
        // After this turn's answer: the next pick answers that the user left.
        if (event.type() == QEvent::MouseButtonPress) m_kept.push_back({kPickLeft, {}});
        return;
    }
    Finish(kPickLeft);
    if (m_onEscape) m_onEscape();
}

void PickLoop::Finish(int16_t answer) {
    m_answer = answer;
    m_answered = true;
    if (m_loop) m_loop->exit(0);
}

void PickLoop::KeepForNextPick(const QEvent& event, int16_t answer, PickPoint point) {
    if (event.type() == QEvent::MouseButtonDblClick) {
        // Its press came just before: a right press becomes a right double
        // click, a left one stays one point.
        int16_t& last = m_kept.empty() ? m_answer : m_kept.back().answer;
        if (answer == kPickRightDouble && last == kPickRightButton) last = kPickRightDouble;
        return;
    }
    if (answer == kPickMoved && !m_kept.empty() && m_kept.back().answer == kPickMoved) {
        m_kept.back().point = point;
        return;
    }
    m_kept.push_back({answer, point});
}

void PickLoop::TrackMouse(bool on) {
    if (on) {
        m_tracked.clear();
        if (!m_frame) return;
        QList<QWidget*> widgets = m_frame->findChildren<QWidget*>();
        widgets.prepend(m_frame.data());
        for (QWidget* widget : widgets) {
            if (widget->hasMouseTracking() || widget->window() != m_frame.data()) continue;
            widget->setMouseTracking(true);
            m_tracked.emplace_back(widget);
        }
    } else {
        for (const auto& widget : m_tracked)
            if (widget) widget->setMouseTracking(false);
        m_tracked.clear();
    }
}

bool PickLoop::eventFilter(QObject* watched, QEvent* event) {
    // The application's end stops every loop, this one too: kPickLeft.
    if (!m_loop || !InFrame(watched)) return false;

    bool consumed = false;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            if (!InPickArea(watched)) {
                // Not a pick: the widget under the mouse has it as usual.
                if (event->type() != QEvent::MouseMove) EndByPressOutside(*event);
                break;
            }
            consumed = true;
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint global = mouse->globalPosition().toPoint();
            const PickPoint at{global.x(), global.y()};
            int16_t answer = kPickMoved;
            if (event->type() != QEvent::MouseMove) {
                if (mouse->button() == Qt::LeftButton) {
                    answer = kPickPoint;
                } else if (mouse->button() == Qt::RightButton) {
                    answer = event->type() == QEvent::MouseButtonDblClick ? kPickRightDouble
                                                                          : kPickRightButton;
                } else {
                    consumed = m_answered;  // middle button and others: as usual while waiting
                    break;
                }
            }
            if (m_answered) {
                KeepForNextPick(*event, answer, at);
                break;
            }
            if (answer == kPickPoint || answer == kPickMoved) *m_point = at;
            Finish(answer);
            break;
        }
        case QEvent::ShortcutOverride:
            // Esc is the pick's own. Any other key that is a menu item's
            // accelerator runs its command, which ends this one first (as
            // the item chosen from the menu does); a key that is none comes
            // back as a key press and is swallowed below.
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                event->accept();
                consumed = true;
            }
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (!m_answered && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                Finish(kPickEnded);
                if (m_onEscape) m_onEscape();
            }
            consumed = true;
            break;
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
            consumed = true;
            break;
        default:
            break;
    }
    if (m_cursors) m_cursors->SetCursorByCode(kCursorCross);
    return consumed;
}
