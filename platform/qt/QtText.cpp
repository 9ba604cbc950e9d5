/*
 * Converts between Windows-1252 bytes and QString by way of UTF-8, with explicit lengths, so input
 * needs no terminating zero.
 */
#include "platform/qt/QtText.h"

#include "platform/TextCodec.h"

QString ToQString(std::string_view cp1252) {
    const std::string utf8 = Cp1252ToUtf8(cp1252);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string FromQString(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return Utf8ToCp1252(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}
