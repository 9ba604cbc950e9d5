#include "plan/TextDrv.h"

namespace {
constexpr uint8_t kDegreeByte = 0xB0;
constexpr uint8_t kSquaredByte = 0xB2;
constexpr uint8_t kDegreeGlyph = 130;
constexpr uint8_t kSquaredGlyph = 128;
constexpr uint8_t kSubstituteGlyph = '!';
}  // namespace

uint8_t TextDrv::GlyphCode(uint8_t byte) {
    if (byte == kDegreeByte) return kDegreeGlyph;
    if (byte == kSquaredByte) return kSquaredGlyph;
    return byte & 0x7F;
}

int16_t TextDrv::MeasureString(const std::string& text, double& out) const {
    double total = 0;
    for (char c : text) {
        auto it = m_advances.find(GlyphCode(static_cast<uint8_t>(c)));
        if (it == m_advances.end()) it = m_advances.find(kSubstituteGlyph);
        if (it != m_advances.end()) total += it->second;
    }
    out = total;
    return 1;
}
