/*
 * Holds a lot number and a layout code as an attribute that can be saved, cloned, measured and
 * drawn. Length and drawing both go through GetText, so the region's wording is settled in one
 * place.
 */
#include "model/LotText.h"

#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Archive.h"
#include "platform/Codes.h"
#include "platform/Format.h"

IMPLEMENT_SERIAL(LotText, Attribute, 1)

LotText::LotText(int32_t lotNumber) : m_lotNumber(lotNumber) {}

void LotText::Serialize(Archive& ar) {
    Attribute::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteLong(m_lotNumber);
        ar.WriteByte(m_layout);
        return;
    }
    // Read in the order written, number before layout.
    m_lotNumber = ar.ReadLong();
    m_layout = ar.ReadByte();
}

int16_t LotText::Clone(std::unique_ptr<Attribute>& out) const {
    auto copy = std::make_unique<LotText>();
    copy->SetLotNumber(m_lotNumber);
    copy->SetFormat(m_layout);
    out = std::move(copy);
    return kDone;
}

void LotText::GetText(std::string& out) const {
    if (theWorkspace().GetRegionMode() == kRegion21) {
        // The cast makes the argument match %ld whatever the width of long.
        out = Format("LOT %ld", static_cast<long>(m_lotNumber));
    } else {
        out = Format("%ld", static_cast<long>(m_lotNumber));
    }
}

void LotText::GetLotNumber(int32_t& out) const { out = m_lotNumber; }
void LotText::SetLotNumber(int32_t number) { m_lotNumber = number; }

int LotText::GetTextLength() const {
    std::string text;
    GetText(text);
    // One more than the characters: lot 123 gives 8 in region 21, for "LOT 123", and 4 elsewhere.
    return static_cast<int>(text.size()) + 1;
}

void LotText::Draw(double x, double y) {
    std::string text;
    GetText(text);
    theOutputDevice().DrawText(x, y, text);
}

void LotText::SetFormat(uint8_t layout) { m_layout = layout; }
uint8_t LotText::GetFormat() const { return m_layout; }
uint8_t LotText::GetType() const { return kAttributeLotText; }
