#include "shell/Profile.h"

#include <QSettings>

#include "platform/Paths.h"

namespace {

// QSettings writes the file whole through a temporary file and a rename.
QSettings Open() { return QSettings(Profile::FilePath(), QSettings::IniFormat); }

QString Key(const char* section, const char* name) {
    return QString::fromLatin1(section) + QLatin1Char('/') + QString::fromLatin1(name);
}

}  // namespace

QString Profile::FilePath() {
    return QString::fromStdString((ThePaths().ConfigDir() / "vlxwin32.ini").string());
}

QStringList Profile::LoadRecentFiles() {
    QSettings settings = Open();
    QStringList files;
    for (int i = 1; i <= kRecentFiles; ++i) {
        const QString name =
            settings.value(QStringLiteral("Recent File List/File%1").arg(i)).toString();
        if (!name.isEmpty()) files << name;
    }
    return files;
}

int Profile::ToolTips() {
    QSettings settings = Open();
    return settings.value(Key(kBarSection, "ToolTips"), 1).toInt() != 0 ? 1 : 0;
}

void Profile::SetToolTips(int on) {
    QSettings settings = Open();
    settings.setValue(Key(kBarSection, "ToolTips"), on ? 1 : 0);
}

QByteArray Profile::BarState() {
    QSettings settings = Open();
    return settings.value(Key(kBarSection, "State")).toByteArray();
}

void Profile::SaveBarState(const QByteArray& state) {
    QSettings settings = Open();
    settings.setValue(Key(kBarSection, "State"), state);
}
