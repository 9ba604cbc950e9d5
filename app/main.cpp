#include <QApplication>

#include "shell/MainWindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vlxwin32"));
    auto window = CreateMainWindow();
    window->showMaximized();
    return app.exec();
}
