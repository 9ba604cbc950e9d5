#pragma once
// The Qt application of a window benchmark: offscreen unless a platform is
// set, made once and never destroyed (Qt must not be torn down by the exit
// handlers).

#include <QApplication>
#include <QtGlobal>

inline QApplication& App() {
    static int argc = 1;
    static char name[] = "vlxwin32-bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}
