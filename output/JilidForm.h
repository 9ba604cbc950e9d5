#pragma once
// What the "Jilid Kiraran" dialog does with the five computation volumes,
// without the window: the list lines, which slot each line shows, "&Add"
// and "&Remove". No Qt here.

#include <array>
#include <string>
#include <vector>

#include "model/CalVol.h"

class JilidForm {
public:
    static constexpr int kSlots = 5;
    explicit JilidForm(const std::array<CalVol, kSlots>& volumes);

    const std::array<CalVol, kSlots>& Volumes() const { return m_volumes; }
    // The list: one line per slot holding a volume, counted from 1.
    const std::vector<std::string>& Lines() const { return m_lines; }
    // The slot line `line` shows.
    int SlotOfLine(int line) const;

    // A line chosen in the list: its slot is remembered; -1 forgets.
    void SelectLine(int line);
    int RememberedSlot() const { return m_remembered; }

    // The box of the volume number, start or end page that is not digits
    // only, told with "Invalid CV" or "Invalid Page" (caption "Warning"); 0
    // when each is empty or a number. The dialog asks before "&Add".
    enum Box { kNoBox, kNumberBox, kStartBox, kEndBox };
    Box RefusedBox(const std::string& number, const std::string& startPage, const std::string& endPage) const;
    // "&Add" with the edits' texts: into the remembered slot, else the
    // first free one. False when every slot holds a volume and none is
    // remembered: nothing is stored. Empty fields end it early.
    bool Add(const std::string& name, const std::string& number, const std::string& startPage,
             const std::string& endPage);
    // "&Remove": empties the remembered slot, closes the gap in one pass
    // and forgets the slot.
    void Remove();

private:
    void Fill();

    std::array<CalVol, kSlots> m_volumes;
    std::vector<std::string> m_lines;
    std::vector<int> m_lineSlots;
    int m_remembered = -1;
};

// The name edit's default: "JILID" in region mode 22, else "JK".
const char* JilidDefaultName(int regionMode);
extern const char* const kCalVolFullWarning;
