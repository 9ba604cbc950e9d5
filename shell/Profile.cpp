#include "shell/Profile.h"

#include <QSettings>
#include <filesystem>
#include <functional>

#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace {

// A change of the profile cut off is finished before it is read: the
// values are those of the profile as last written whole.
QSettings Open() {
    FinishCutOffReplacesAndTell(Profile::FilePath().toStdString());
    return QSettings(Profile::FilePath(), QSettings::IniFormat);
}

// QSettings would rename a file of its own over the profile, making a link
// a plain file and leaving a second name with the old text. A change is
// made in a copy beside the profile instead, which then replaces it as
// every file of the program is replaced.
void Change(const std::function<void(QSettings&)>& change) {
    const std::filesystem::path path = Profile::FilePath().toStdString();
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    AtomicFileWriter file;
    if (!file.Open(path)) return;
    const std::filesystem::path staged = file.StagingPath();
    if (FileExists(path) && !CopyFile(path, staged, false)) return;
    {
        QSettings settings(QString::fromStdString(staged.string()), QSettings::IniFormat);
        change(settings);
        settings.sync();
        if (settings.status() != QSettings::NoError) {
            RemoveFile(staged);
            return;
        }
    }
    if (FileExists(staged)) file.CommitFrom(staged);
}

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
    Change([on](QSettings& settings) { settings.setValue(Key(kBarSection, "ToolTips"), on ? 1 : 0); });
}

QByteArray Profile::BarState() {
    QSettings settings = Open();
    return settings.value(Key(kBarSection, "State")).toByteArray();
}

void Profile::SaveBarState(const QByteArray& state) {
    Change([&state](QSettings& settings) { settings.setValue(Key(kBarSection, "State"), state); });
}
