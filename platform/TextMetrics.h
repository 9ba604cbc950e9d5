#pragma once
// Widths of the TrueType face that every text box is measured in. Each face
// (regular and italic) is a table of advances by Windows-1252 byte plus the
// ascent and descent, in whole units of a 100-unit em; a text's width is the
// plain sum of its bytes' advances (no kerning). The program installs the Qt
// form (platform/qt/QtTextMetrics) at start-up; without it, and in core tests
// and benchmarks, the fixed table below answers.

#include <array>
#include <cstdint>
#include <string_view>

// Height of the em the tables are given in.
constexpr int kTextMetricsEm = 100;

struct FaceMetrics {
    std::array<int16_t, 256> advance{};
    int16_t ascent = 0;
    int16_t descent = 0;

    // Sum of the advances of the bytes, in em units.
    int32_t Width(std::string_view text) const {
        int32_t total = 0;
        for (char c : text) total += advance[static_cast<uint8_t>(c)];
        return total;
    }
    int32_t Height() const { return ascent + descent; }
};

class TextMetricsService {
public:
    virtual ~TextMetricsService() = default;
    virtual const FaceMetrics& Face(bool italic) const = 0;
};

// A fixed table: every byte advances 50 units, ascent 90, descent 20, in
// both faces. Easy to work boxes out by hand.
class FixedTextMetrics final : public TextMetricsService {
public:
    static constexpr int16_t kAdvance = 50;
    static constexpr int16_t kAscent = 90;
    static constexpr int16_t kDescent = 20;
    FixedTextMetrics();
    const FaceMetrics& Face(bool) const override { return m_face; }

private:
    FaceMetrics m_face;
};

// The installed service, or the fixed table. Setting null restores the
// fixed table; the caller keeps ownership.
const TextMetricsService& TextMetrics();
void SetTextMetricsService(const TextMetricsService* service);
