/*
 * Keeps a volume's page range and stores the record, reading its fields in the order they were
 * written.
 */
#include "model/CalVol.h"

#include "platform/Archive.h"

IMPLEMENT_SERIAL(CalVol, CObject, 1)

void CalVol::SetStartPage(int16_t page) {
    m_startPage = page;
    // A first start page of 5 gives the range 5 to 5; an end page already set stays.
    if (m_endPage == 0) m_endPage = page;
}

void CalVol::Serialize(Archive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteString(m_name);
        // The casts keep the bits: -1 goes out as 65535 and comes back as -1.
        ar.WriteWord(static_cast<uint16_t>(m_volume));
        ar.WriteWord(static_cast<uint16_t>(m_startPage));
        ar.WriteWord(static_cast<uint16_t>(m_endPage));
        return;
    }
    m_name = ar.ReadString();
    m_volume = static_cast<int16_t>(ar.ReadWord());
    m_startPage = static_cast<int16_t>(ar.ReadWord());
    m_endPage = static_cast<int16_t>(ar.ReadWord());
}
