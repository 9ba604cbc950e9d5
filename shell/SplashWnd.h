#pragma once
// The start-up picture: a borderless window centred over the main frame
// for three seconds. Without the picture there is no splash and no error.

#include <QPixmap>
#include <QWidget>

class CSplashWnd : public QWidget {
public:
    static constexpr int kShowMs = 3000;
    static constexpr const char* kPictureFile = "splash.png";

    static void EnableSplashScreen(int flag);
    // Shows the splash over `parent` when enabled and none is shown.
    static void ShowSplashScreen(QWidget* parent);
    // The one splash window, or null.
    static CSplashWnd* Current();

    ~CSplashWnd() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    CSplashWnd(QWidget* parent, const QPixmap& picture);

    QPixmap m_picture;
};
