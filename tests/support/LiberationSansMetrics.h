#pragma once
// The program's text metrics without a font system: the advances of
// Liberation Sans (the face the program's QtTextMetrics measures, metric-
// compatible with Arial) by Windows-1252 byte at a 100-unit em, rounded as
// QtTextMetrics rounds them, and its ascent and descent. Its italic face
// advances the same. Texts measured through it are as wide as in the
// running program: digits 56, a blank 28, "m" 83 (the fixed table gives
// every byte 50). tests/gui checks it against QtTextMetrics.

#include <array>
#include <cstdint>

#include "platform/TextMetrics.h"

class LiberationSansMetrics final : public TextMetricsService {
public:
    static constexpr int16_t kAscent = 91;
    static constexpr int16_t kDescent = 21;
    static constexpr std::array<int16_t, 256> kAdvance = {
        37, 37, 37, 37, 37, 37, 37, 37, 37, 37, 37, 37, 37, 37, 37, 37,
        37, 37, 37, 37, 37, 37, 37, 37, 37, 37, 37, 37, 37, 37, 37, 37,
        28, 28, 35, 56, 56, 89, 67, 19, 33, 33, 39, 58, 28, 33, 28, 28,
        56, 56, 56, 56, 56, 56, 56, 56, 56, 56, 28, 28, 58, 58, 58, 56,
        102, 67, 67, 72, 72, 67, 61, 78, 72, 28, 50, 67, 56, 83, 72, 78,
        67, 78, 72, 67, 61, 72, 67, 94, 67, 67, 61, 28, 28, 28, 47, 56,
        33, 56, 56, 50, 56, 56, 28, 56, 56, 22, 22, 50, 22, 83, 56, 56,
        56, 56, 33, 50, 28, 56, 50, 72, 50, 50, 50, 33, 26, 33, 58, 37,
        56, 37, 22, 56, 33, 100, 56, 56, 33, 100, 67, 33, 100, 37, 61, 37,
        37, 22, 22, 33, 33, 35, 56, 100, 33, 100, 50, 33, 94, 37, 50, 67,
        28, 33, 56, 56, 56, 56, 26, 56, 33, 74, 37, 56, 58, 33, 74, 55,
        40, 55, 33, 33, 33, 58, 54, 28, 33, 33, 37, 56, 83, 83, 83, 61,
        67, 67, 67, 67, 67, 67, 100, 72, 67, 67, 67, 67, 28, 28, 28, 28,
        72, 72, 78, 78, 78, 78, 78, 58, 78, 72, 72, 72, 72, 67, 67, 61,
        56, 56, 56, 56, 56, 56, 89, 50, 56, 56, 56, 56, 28, 28, 28, 28,
        56, 56, 56, 56, 56, 56, 56, 55, 61, 56, 56, 56, 56, 50, 56, 50,
    };

    LiberationSansMetrics() {
        m_face.advance = kAdvance;
        m_face.ascent = kAscent;
        m_face.descent = kDescent;
    }
    const FaceMetrics& Face(bool) const override { return m_face; }

private:
    FaceMetrics m_face;
};
