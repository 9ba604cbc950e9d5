/*
 * Brings the program up and takes it down: Qt first, then the two text services, then the host and
 * the application. The event loop runs only when InitInstance returns kStartupRunning;
 * kStartupFailed exits with 1 and other results with 0.
 */
#include <QApplication>
#include <string>
#include <vector>

#include "platform/qt/QtGlyphOutlines.h"
#include "platform/qt/QtTextMetrics.h"
#include "shell/ShellHost.h"
#include "shell/Vlxwin32App.h"

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vlxwin32"));
    // Text boxes are measured in the TrueType face from here on.
    const QtTextMetrics textMetrics;
    SetTextMetricsService(&textMetrics);
    // TrueType texts are drawn as the system fonts' outlines.
    const QtGlyphOutlines glyphOutlines;
    SetGlyphOutlineService(&glyphOutlines);
    std::vector<std::string> args;
    for (const QString& arg : QApplication::arguments().mid(1)) args.push_back(arg.toStdString());

    QtShellHost host;
    CVlxwin32App app(host);
    // The application takes the host in its constructor, so the link back can only be set here,
    // before InitInstance.
    host.SetApplication(&app);
    const int started = app.InitInstance(args);
    int status = 0;
    if (started == kStartupRunning) {
        host.FrameRunning();
        status = QApplication::exec();
    } else if (started == kStartupFailed) {
        status = 1;
    }
    host.DestroyMainFrame();
    SetGlyphOutlineService(nullptr);
    SetTextMetricsService(nullptr);
    return status;
}
