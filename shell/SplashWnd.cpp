/*
 * Shows one splash window that manages its own lifetime. EnableSplashScreen must come before
 * ShowSplashScreen, because the flag starts at 0. The window is created with new, its timer closes
 * it, closing deletes it, and the destructor clears g_splash so that Current never returns a dead
 * window.
 */
#include "shell/SplashWnd.h"

#include <QPainter>
#include <QScreen>
#include <QTimerEvent>

#include "platform/Paths.h"

namespace {

int g_enabled = 0;
CSplashWnd* g_splash = nullptr;

}  // namespace

void CSplashWnd::EnableSplashScreen(int flag) { g_enabled = flag; }

CSplashWnd* CSplashWnd::Current() { return g_splash; }

void CSplashWnd::ShowSplashScreen(QWidget* parent) {
    if (!g_enabled || g_splash) return;
    const std::optional<std::filesystem::path> file =
        FindFile(ThePaths().InstallDir(), kPictureFile);
    if (!file) return;
    QPixmap picture;
    if (!picture.load(QString::fromStdString(file->string())) || picture.isNull()) return;
    g_splash = new CSplashWnd(parent, picture);
    g_splash->show();
    // Paints at once instead of waiting for the event loop, which start-up work may hold up.
    g_splash->repaint();
}

CSplashWnd::CSplashWnd(QWidget* parent, const QPixmap& picture)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_picture(picture) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(m_picture.size());
    // Centred over the parent, else over the screen.
    QRect over = parent && parent->isVisible() ? parent->frameGeometry() : QRect();
    // A missing or hidden parent leaves the rectangle empty, which selects the screen.
    if (over.isEmpty() && screen()) over = screen()->availableGeometry();
    move(over.center() - rect().center());
    startTimer(kShowMs);
}

CSplashWnd::~CSplashWnd() {
    if (g_splash == this) g_splash = nullptr;
}

void CSplashWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}

void CSplashWnd::timerEvent(QTimerEvent* event) {
    // A Qt timer repeats until killed; one tick is enough.
    killTimer(event->timerId());
    QWidget* parent = parentWidget();
    close();
    if (parent) parent->update();
}
