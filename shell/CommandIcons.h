#pragma once
// The pictures of the drawing windows' buttons and menu commands: the icon
// theme's for the generic actions (Breeze as the fallback theme), the
// program's own SVG pictures (icons/ in the install folder) for the
// surveying commands.

#include <QIcon>
#include <QString>

// Makes Breeze the fallback icon theme, once, before any icon is looked up
// (a desktop theme that has the names still wins).
void UseFallbackIconTheme();
// The command's picture; a null icon when it has none or it cannot be found.
QIcon CommandPicture(int id);
// The button's picture, or, when it has none, its short name drawn as text.
QIcon ButtonIcon(int id);
// The short name of a button: its tip, never its number.
QString ButtonShortName(int id);
