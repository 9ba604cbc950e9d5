#pragma once
// The one place where the core's Windows-1252 byte strings meet Qt's
// Unicode strings.

#include <QString>
#include <string>
#include <string_view>

QString ToQString(std::string_view cp1252);
std::string FromQString(const QString& text);
