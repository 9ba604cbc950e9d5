/*
 * Keeps a text with its wrap width and the id of its last drawing, and saves, copies and draws it.
 * Draw hands the text and width to the output device and stores the answer, which Serialize and
 * CopyTo then carry along. A numeric text shares all of this and differs in its type code and in
 * the class its Clone makes.
 */
#include "model/Text.h"

#include <utility>

#include "output/OutputDevice.h"
#include "platform/Archive.h"
#include "platform/Codes.h"

IMPLEMENT_SERIAL(Text, Attribute, 1)
IMPLEMENT_SERIAL(NumText, Text, 1)

Text::Text(std::string text) : m_text(std::move(text)) {}

// A numeric text stores the same record.
void Text::Serialize(Archive& ar) {
    Attribute::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteString(m_text);
        ar.WriteWord(static_cast<uint16_t>(m_drawnId));
        ar.WriteWord(static_cast<uint16_t>(m_wrapWidth));
        return;
    }
    // The fields are read in the order they were written; a change to one branch needs the same
    // change in the other.
    m_text = ar.ReadString();
    m_drawnId = static_cast<int16_t>(ar.ReadWord());
    m_wrapWidth = static_cast<int16_t>(ar.ReadWord());
}

void Text::CopyTo(Text& copy) const {
    copy.AssignText(m_text);
    copy.SetDrawnId(m_drawnId);
    copy.SetWrapWidth(m_wrapWidth);
}

int16_t Text::Clone(std::unique_ptr<Attribute>& out) const {
    auto copy = std::make_unique<Text>();
    CopyTo(*copy);
    out = std::move(copy);
    return kDone;
}

void Text::SetText(const std::string& text) { m_text = text; }
void Text::GetText(std::string& out) const { out = m_text; }
void Text::AssignText(const std::string& text) { m_text = text; }
int Text::GetTextLength() const { return static_cast<int>(m_text.size()); }
void Text::SetDrawnId(int16_t id) { m_drawnId = id; }
int16_t Text::GetDrawnId() const { return m_drawnId; }
void Text::SetWrapWidth(int16_t width) { m_wrapWidth = width; }
int16_t Text::GetWrapWidth() const { return m_wrapWidth; }

void Text::Draw(double x, double y) {
    SetDrawnId(theOutputDevice().DrawTextWrapped(x, y, m_text, m_wrapWidth));
}

uint8_t Text::GetType() const { return kAttributeText; }

NumText::NumText(std::string text) : Text(std::move(text)) {}

// The inherited Clone would make a plain Text, and the copy would then answer kAttributeText.
int16_t NumText::Clone(std::unique_ptr<Attribute>& out) const {
    auto copy = std::make_unique<NumText>();
    CopyTo(*copy);
    out = std::move(copy);
    return kDone;
}

uint8_t NumText::GetType() const { return kAttributeNumText; }
