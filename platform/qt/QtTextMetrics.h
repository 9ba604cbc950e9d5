#pragma once
// The face text boxes are measured in, from Liberation Sans (metric-compatible
// with Arial, the face the drawing window measures in): each Windows-1252
// byte's advance, the ascent and the descent at a 100-pixel em, hinting and
// kerning off, rounded to whole units. The tables are filled once; needs a
// QGuiApplication.

#include <QString>

#include "platform/TextMetrics.h"

class QtTextMetrics final : public TextMetricsService {
public:
    static constexpr const char* kFamily = "Liberation Sans";

    QtTextMetrics();
    const FaceMetrics& Face(bool italic) const override { return italic ? m_italic : m_regular; }
    // The family the font system gave for kFamily.
    const QString& FamilyFound() const { return m_family; }

private:
    FaceMetrics m_regular;
    FaceMetrics m_italic;
    QString m_family;
};
