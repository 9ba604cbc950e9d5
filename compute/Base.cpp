#include "compute/Base.h"

#include <utility>

#include "platform/Archive.h"
#include "platform/Codes.h"

IMPLEMENT_SERIAL(Base, SurveyDefinition, 1)

Base::Base() = default;

Base::Base(std::string_view id) : SurveyDefinition(id) {}

Base::~Base() = default;

void Base::Serialize(Archive& ar) {
    SurveyDefinition::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteObject(m_poBase.get());
        ar.WriteObject(m_newBase.get());
        return;
    }
    // Both lines are the base's own: a damaged file that names one twice
    // is refused by the second adoption rather than freeing it twice.
    m_poBase = ar.ReadOwned<DirectLine>();
    m_newBase = ar.ReadOwned<DirectLine>();
}

int16_t Base::RemoveFromJob() {
    m_newBase.reset();
    m_poBase.reset();
    return kDone;
}

int16_t Base::SetNewBase(std::unique_ptr<DirectLine> line) {
    // Handing over the line it holds already changes nothing.
    if (line && line.get() == m_newBase.get())
        line.release();
    else
        m_newBase = std::move(line);
    return kDone;
}

int16_t Base::SetPoBase(std::unique_ptr<DirectLine> line) {
    if (line && line.get() == m_poBase.get())
        line.release();
    else
        m_poBase = std::move(line);
    return kDone;
}
