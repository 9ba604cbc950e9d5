#pragma once
// The program's profile, vlxwin32.ini beside the user's settings file in
// Qt's INI form: the recent-file list (four entries, shown nowhere) and the
// toolbar state under "VLXBAR_1" with its "ToolTips" switch.

#include <QByteArray>
#include <QString>
#include <QStringList>

class Profile {
public:
    static constexpr int kRecentFiles = 4;
    static constexpr const char* kBarSection = "VLXBAR_1";

    static QString FilePath();
    // The recent-file list, at most four names.
    static QStringList LoadRecentFiles();
    // "ToolTips" of "VLXBAR_1", 1 when absent.
    static int ToolTips();
    static void SetToolTips(int on);
    // The docked state of the toolbars, in Qt's form; empty when none.
    static QByteArray BarState();
    static void SaveBarState(const QByteArray& state);
};
