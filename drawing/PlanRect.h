#pragma once
// One plan sheet laid out on a drawing: a rectangle of the paper size of a
// sheet format at a scale, placed in world metres over what the plan made
// from it is to show. Sheets live in a SheetLibrary, which owns them.

#include <cstdint>
#include <string>

#include "drawing/MapRegion.h"
#include "model/JobGeneration.h"

class PlanRect : public MapRegion {
    DECLARE_SERIAL(PlanRect)
public:
    PlanRect() = default;

    // The rectangle, then stamp kind, auto-centre, scale, format, name,
    // name counter and lot list.
    void Serialize(Archive& ar) override;

    void SetScale(uint16_t scale) { m_scale = scale; }
    uint16_t GetScale() const { return m_scale; }
    void SetFormat(uint8_t format) { m_format = format; }
    uint8_t GetFormat() const { return m_format; }
    void SetStampKind(uint8_t kind) { m_stampKind = kind; }
    uint8_t GetStampKind() const { return m_stampKind; }
    void SetAutoCentre(uint8_t on) { m_autoCentre = on; }
    uint8_t GetAutoCentre() const { return m_autoCentre; }
    void SetName(const std::string& name) { m_name = name; }
    const std::string& GetName() const { return m_name; }
    void SetLotList(const std::string& lots) { m_lotList = lots; }
    const std::string& GetLotList() const { return m_lotList; }
    uint16_t GetNameCounter() const { return m_nameCounter; }
    void SetNameCounter(uint16_t counter) { m_nameCounter = counter; }

    // The outline and its label " 1 : <scale> <name>" (3 mm, left-bottom at
    // the first corner) through the current device; 1 draws, 0 erases. 1.
    int16_t Draw(int16_t mode);
    // Centres the sheet on the rectangle of its lots' stations: 1. 0 when
    // the list is empty or bad, a lot is missing ("Lot %ld Not Found !") or
    // the lots do not fit ("Lot Boundary Outside of Plan Sheet !"); the
    // rectangle then holds the lots' extent or the start box, and the
    // caller places the sheet or puts its rectangle back.
    int16_t CheckLotsWithinSheet();
    // The name of the next plan made from the sheet: the name, then
    // "<name>_1", "<name>_2", ... An unnamed sheet leaves `out` alone.
    void MakeNextName(std::string& out);

private:
    // Widens the rectangle over the stations of the listed lots: 1, or 0
    // as CheckLotsWithinSheet tells.
    int16_t GrowOverLots();

    Saved<uint8_t> m_stampKind = 1;
    Saved<uint8_t> m_autoCentre = 0;
    Saved<uint16_t> m_scale = 0;
    Saved<uint8_t> m_format = 0;
    Saved<std::string> m_name;
    Saved<uint16_t> m_nameCounter = 0;
    Saved<std::string> m_lotList;
};
