#pragma once
// Free texts of plans. The output device wraps a text within its width in
// characters and answers how it drew it; the text keeps that answer as its
// drawn id. A numeric text behaves the same but answers its own type code.

#include "model/Attribute.h"
#include "model/JobGeneration.h"

class Text : public Attribute {
    DECLARE_SERIAL(Text)
public:
    Text() = default;
    explicit Text(std::string text);

    void Serialize(Archive& ar) override;

    int16_t Clone(std::unique_ptr<Attribute>& out) const override;
    void SetText(const std::string& text) override;
    void GetText(std::string& out) const override;
    void AssignText(const std::string& text) override;
    int GetTextLength() const override;
    void SetDrawnId(int16_t id) override;
    int16_t GetDrawnId() const override;
    void SetWrapWidth(int16_t width) override;
    int16_t GetWrapWidth() const override;
    void Draw(double x, double y) override;
    uint8_t GetType() const override;

protected:
    // Copies the text, drawn id and wrap width into `copy`.
    void CopyTo(Text& copy) const;

private:
    Saved<std::string> m_text;
    Saved<int16_t> m_drawnId = 1;
    Saved<int16_t> m_wrapWidth = 0;
};

class NumText : public Text {
    DECLARE_SERIAL(NumText)
public:
    NumText() = default;
    explicit NumText(std::string text);

    int16_t Clone(std::unique_ptr<Attribute>& out) const override;
    uint8_t GetType() const override;
};
