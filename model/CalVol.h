#pragma once
// One computation volume ("Jilid Kiraran") of the job particulars: its name,
// volume number and page range. A volume number of 0 marks a free slot; an
// end page of 0 means the end is not known yet (the report finds it).

#include <cstdint>
#include <string>

#include "model/JobGeneration.h"
#include "platform/Object.h"

class CalVol : public CObject {
    DECLARE_SERIAL(CalVol)
public:
    CalVol() = default;
    CalVol(const CalVol&) = default;
    CalVol& operator=(const CalVol&) = default;

    // Stored inline in the job particulars' record: name text, then volume,
    // start page and end page words.
    void Serialize(Archive& ar) override;

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    int16_t GetVolume() const { return m_volume; }
    void SetVolume(int16_t volume) { m_volume = volume; }
    int16_t GetStartPage() const { return m_startPage; }
    int16_t GetEndPage() const { return m_endPage; }
    // Sets the start page; while the end page is still unknown (0) it
    // becomes the same page.
    void SetStartPage(int16_t page);
    void SetEndPage(int16_t page) { m_endPage = page; }

private:
    Saved<std::string> m_name{"JK"};
    Saved<int16_t> m_volume = 0;
    Saved<int16_t> m_startPage = 0;
    Saved<int16_t> m_endPage = 0;
};
