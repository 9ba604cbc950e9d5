#pragma once
// Dialogs wide enough for their titles: a window manager cuts a title that
// does not fit its bar ("Enter ...stance"), so every dialog of the program
// is widened, when it is shown, to hold its whole title beside the bar's
// icon and buttons. Installed once on the application by the main frame.

#include <QObject>

class QWidget;

class DialogTitleFit : public QObject {
public:
    explicit DialogTitleFit(QObject* parent = nullptr) : QObject(parent) {}

    // The width a top-level window needs for its title in the bar.
    static int TitleWidth(const QWidget& window);
    // Widens the dialog to TitleWidth, fixed widths included; a dialog wide
    // enough already is left as it is.
    static void Fit(QWidget& dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
