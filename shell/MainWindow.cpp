/*
 * Builds the main window, titled and sized but not yet shown.
 */
#include "shell/MainWindow.h"

std::unique_ptr<QMainWindow> CreateMainWindow() {
    auto window = std::make_unique<QMainWindow>();
    window->setWindowTitle(QStringLiteral("vlxwin32"));
    window->resize(1024, 768);
    return window;
}
