/*
 * Finds a picture for a command id in steps. The command's icon name decides the source: a name
 * with the program's own prefix is read from the install folder, any other is looked up in the
 * icon theme. Buttons that end up with no picture get their tip text drawn instead, so ButtonIcon
 * gives an icon where CommandPicture may give a null one.
 */
#include "shell/CommandIcons.h"

#include <QColor>
#include <QFile>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>
#include <QStringList>

#include <string>

#include "platform/Paths.h"
#include "platform/qt/QtText.h"
#include "shell/Toolbars.h"

namespace {

constexpr char kIconFallbackTheme[] = "breeze";
constexpr char kOwnIconPrefix[] = "vlx-";
constexpr int kIconButtonSide = 24;

// A missing file gives a null icon, the sign by which ButtonIcon falls back to the drawn name.
QIcon OwnSvgPicture(const std::string& name) {
    const QString path = QString::fromStdString((ThePaths().InstallDir() / "icons" / (name + ".svg")).string());
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

// A picture of the name's words, two short lines at most.
QIcon ShortNamePicture(const QString& name) {
    QPixmap pixmap(kIconButtonSide, kIconButtonSide);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(90, 90, 90));
    // The one-pixel outline reaches one pixel past the given size, so 23 keeps it inside the
    // 24-pixel picture.
    painter.drawRect(0, 0, kIconButtonSide - 1, kIconButtonSide - 1);
    QFont font = painter.font();
    font.setPixelSize(7);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(pixmap.rect().adjusted(1, 1, -1, -1), Qt::AlignCenter | Qt::TextWordWrap, name);
    return QIcon(pixmap);
}

}  // namespace

void UseFallbackIconTheme() {
    static bool set = false;
    if (set) return;
    set = true;
    const QString fallback = QString::fromLatin1(kIconFallbackTheme);
    QIcon::setFallbackThemeName(fallback);
    // A platform without a desktop (offscreen, a bare X server) names no
    // theme folders and no theme: the system's icon folders, and the
    // fallback as the theme.
    QStringList paths = QIcon::themeSearchPaths();
    // Folders are appended, so those already in the search path keep their precedence.
    for (const QString& folder : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                                           QStringLiteral("icons"),
                                                           QStandardPaths::LocateDirectory))
        if (!paths.contains(folder)) paths << folder;
    QIcon::setThemeSearchPaths(paths);
    if (QIcon::themeName().isEmpty()) QIcon::setThemeName(fallback);
}

QIcon CommandPicture(int id) {
    const std::string name = CommandIconName(id);
    if (name.empty()) return {};
    if (name.starts_with(kOwnIconPrefix)) return OwnSvgPicture(name);
    // The theme must be set up before fromTheme looks a name up; repeated calls cost only a flag
    // test.
    UseFallbackIconTheme();
    return QIcon::fromTheme(QString::fromStdString(name));
}

QString ButtonShortName(int id) { return ToQString(ButtonToolTip(id)); }

QIcon ButtonIcon(int id) {
    QIcon picture = CommandPicture(id);
    if (!picture.isNull()) return picture;
    return ShortNamePicture(ButtonShortName(id));
}
