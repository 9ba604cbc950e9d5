/*
 * Holds a stone's two numbers as trimmed texts together with its circle radius, and stores, copies
 * and draws them. SetNumbers does the trimming and Clone goes through it too, whereas Serialize
 * fills the fields directly. Older files held the numbers as words, which are turned into text on
 * reading.
 */
#include "model/StoneNum.h"

#include <string_view>

#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Archive.h"
#include "platform/Codes.h"
#include "platform/Format.h"

IMPLEMENT_SERIAL(StoneNum, Attribute, 1)

namespace {

// Files before this version held the numbers as unsigned words.
constexpr uint8_t kStoneNumberTextsVersion = 29;

// For " 12 " the first and last kept positions are 1 and 2, so two characters are taken. A text of
// blanks alone has no such positions and returns early as empty.
std::string Trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(kBlanks);
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace

void StoneNum::Serialize(Archive& ar) {
    Attribute::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteString(m_upper);
        ar.WriteString(m_lower);
        // The cast keeps the bits, so the reader's cast back restores a negative radius too.
        ar.WriteWord(static_cast<uint16_t>(m_radius));
        return;
    }
    if (theWorkspace().GetVersionRead() >= kStoneNumberTextsVersion) {
        m_upper = ar.ReadString();
        m_lower = ar.ReadString();
    } else {
        // Unlike a boundary mark's numbers, a stored 0 is kept as "0".
        m_upper = Format("%u", static_cast<unsigned>(ar.ReadWord()));
        // Read in its own statement after the upper number, because the order of two reads within
        // one call's arguments would not be fixed.
        m_lower = Format("%u", static_cast<unsigned>(ar.ReadWord()));
    }
    m_radius = static_cast<int16_t>(ar.ReadWord());
}

int16_t StoneNum::Clone(std::unique_ptr<Attribute>& out) const {
    auto copy = std::make_unique<StoneNum>();
    copy->SetNumbers(m_upper, m_lower);
    copy->SetRadius(m_radius);
    out = std::move(copy);
    return kDone;
}

void StoneNum::GetText(std::string& out) const { out = m_upper + "/" + m_lower; }

void StoneNum::SetNumbers(const std::string& upper, const std::string& lower) {
    m_upper = Trimmed(upper);
    m_lower = Trimmed(lower);
}

void StoneNum::GetNumbers(std::string& upper, std::string& lower) const {
    upper = m_upper;
    lower = m_lower;
}

// The slash counts: "12" and "7" give 4, two empty numbers give 1.
int StoneNum::GetTextLength() const {
    std::string text;
    GetText(text);
    return static_cast<int>(text.size());
}

void StoneNum::Draw(double x, double y) {
    theOutputDevice().DrawStoneNumber(x, y, m_radius, m_upper, m_lower);
}

void StoneNum::SetRadius(int16_t radius) { m_radius = radius; }
int16_t StoneNum::GetRadius() const { return m_radius; }
uint8_t StoneNum::GetType() const { return kAttributeStoneNum; }
