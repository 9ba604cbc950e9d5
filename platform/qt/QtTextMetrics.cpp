/*
 * Measures an upright and an italic font once, in the constructor, so that Face only has to pick a
 * finished table.
 */
#include "platform/qt/QtTextMetrics.h"

#include <QChar>
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QtMath>

#include "platform/TextCodec.h"

namespace {

QFont MeasuringFont(bool italic) {
    QFont font(QString::fromLatin1(QtTextMetrics::kFamily));
    font.setPixelSize(kTextMetricsEm);
    font.setItalic(italic);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    // Keeps Qt from taking a missing glyph, and its width, from another family.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

FaceMetrics Measure(const QFont& font) {
    const QFontMetricsF metrics(font);
    FaceMetrics face;
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t code = Cp1252ToUnicode(static_cast<uint8_t>(byte));
        const QString text = QString::fromUcs4(&code, 1);
        // Rounds to the nearest unit, so an advance of 55.6 is stored as 56.
        face.advance[static_cast<size_t>(byte)] =
            static_cast<int16_t>(qRound(metrics.horizontalAdvance(text)));
    }
    face.ascent = static_cast<int16_t>(qRound(metrics.ascent()));
    face.descent = static_cast<int16_t>(qRound(metrics.descent()));
    return face;
}

}  // namespace

QtTextMetrics::QtTextMetrics() {
    const QFont regular = MeasuringFont(false);
    // QFontInfo reports the family really matched, which differs from kFamily when that is not
    // installed.
    m_family = QFontInfo(regular).family();
    m_regular = Measure(regular);
    m_italic = Measure(MeasuringFont(true));
}
