#include "model/Attribute.h"

#include "platform/Archive.h"
#include "platform/Codes.h"

IMPLEMENT_SERIAL(Attribute, CObject, 1)

// The base has no fields of its own.
void Attribute::Serialize(Archive& ar) { CObject::Serialize(ar); }

int16_t Attribute::Clone(std::unique_ptr<Attribute>& out) const {
    out = std::make_unique<Attribute>();
    return kDone;
}

void Attribute::SetText(const std::string&) {}
void Attribute::GetText(std::string&) const {}
void Attribute::AssignText(const std::string&) {}
void Attribute::GetDxfText(std::string&) const {}
void Attribute::ReservedPair(int32_t, int32_t) {}
void Attribute::GetLotNumber(int32_t&) const {}
void Attribute::GetValueInto(double&) const {}
void Attribute::GetValueIn(uint8_t, double&) const {}
void Attribute::SetValueAutoUnit(double, uint8_t) {}
void Attribute::SetLengthAndUnit(double, uint8_t) {}
void Attribute::SetLotNumber(int32_t) {}
void Attribute::SetCoordinates(double, double) {}
void Attribute::GetCoordinates(double&, double&) const {}
void Attribute::SetNumbers(const std::string&, const std::string&) {}
void Attribute::GetNumbers(std::string&, std::string&) const {}
int Attribute::GetTextLength() const { return kDefaultTextLength; }
void Attribute::SetUnit(uint8_t) {}
uint8_t Attribute::GetUnit() const { return kNoUnit; }
void Attribute::SetDrawnId(int16_t) {}
int16_t Attribute::GetDrawnId() const { return 0; }
void Attribute::SetWrapWidth(int16_t) {}
int16_t Attribute::GetWrapWidth() const { return 0; }
void Attribute::Draw(double, double) {}
void Attribute::SetFormat(uint8_t) {}
uint8_t Attribute::GetFormat() const { return kNoFormat; }
void Attribute::SetAnnotation(uint8_t) {}
uint8_t Attribute::GetAnnotation() const { return 0; }
void Attribute::SetDecimals(uint8_t) {}
uint8_t Attribute::GetDecimals() const { return 0; }
void Attribute::SetSpacing(int16_t) {}
void Attribute::AdjustSpacing(int16_t) {}
int16_t Attribute::GetSpacing() const { return 0; }
void Attribute::ReservedSet(int32_t) {}
int16_t Attribute::ReservedGet() const { return 0; }
void Attribute::SetRounding(uint8_t) {}
uint8_t Attribute::GetRounding() const { return kNoRounding; }
void Attribute::SetRadius(int16_t) {}
int16_t Attribute::GetRadius() const { return kNoRadius; }
void Attribute::SetValueAndUnit(double, uint8_t) {}
void Attribute::FormatDms(std::string&, int16_t, double) const {}
void Attribute::FormatValue(std::string&) const {}
void Attribute::FormatDistanceValue(std::string&) const {}
uint8_t Attribute::GetType() const { return kAttributeText; }
void Attribute::FitSpacing(double, double, double, double) {}
void Attribute::SetShowUnit(uint8_t) {}
uint8_t Attribute::GetShowUnit() const { return 0; }
void Attribute::GetSpacedText(std::string&) const {}
void Attribute::SetValue(double, uint8_t) {}
Attribute* Attribute::GetPartner() const { return nullptr; }
void Attribute::SetPartner(Attribute*) {}
void Attribute::Unlink() {}
GraphicText* Attribute::GetLabel() const { return nullptr; }
void Attribute::SetLabel(GraphicText*) {}

namespace {

// The value whose partner reference is being read just now. A partner read
// for the first time is read inside that reference, and its own partner
// reference, pointing back, names this value before it has its link.
const Attribute* g_partnerReader = nullptr;

class PartnerReaderScope {
public:
    explicit PartnerReaderScope(const Attribute* self) : m_enclosing(g_partnerReader) {
        g_partnerReader = self;
    }
    ~PartnerReaderScope() { g_partnerReader = m_enclosing; }
    PartnerReaderScope(const PartnerReaderScope&) = delete;
    PartnerReaderScope& operator=(const PartnerReaderScope&) = delete;
    const Attribute* Enclosing() const { return m_enclosing; }

private:
    const Attribute* m_enclosing;
};

}  // namespace

Attribute* Attribute::ReadPartner(Archive& ar, const Attribute* self,
                                  const CRuntimeClass* expected) {
    PartnerReaderScope scope(self);
    // The expected class derives from Attribute, which the archive checks.
    auto* partner = static_cast<Attribute*>(ar.ReadObject(expected));
    if (!partner) return nullptr;
    // Either the value whose reference this record is being read inside
    // (it takes its link when this record is done), or a value that already
    // names this one.
    if (partner == scope.Enclosing() || partner->GetPartner() == self) return partner;
    return nullptr;
}
