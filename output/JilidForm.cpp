/*
 * Keeps the dialog's list in step with five volume slots, where a volume number of 0 marks a free
 * slot. Fill rebuilds the lines and, beside them, the slot each line came from, so a chosen line
 * leads back to its slot. Add and Remove work on that remembered slot; -1 stands for none. Box
 * texts go through RefusedBox before Add converts them.
 */
#include "output/JilidForm.h"

#include <cstdio>
#include <cstdlib>

#include "model/TokenReader.h"
#include "platform/Services.h"

const char* const kCalVolFullWarning = "System Only Can Keep Maximun 5 Col Vol !";

const char* JilidDefaultName(int regionMode) { return regionMode == 22 ? "JILID" : "JK"; }

JilidForm::JilidForm(const std::array<CalVol, kSlots>& volumes) : m_volumes(volumes) { Fill(); }

int JilidForm::SlotOfLine(int line) const {
    return line >= 0 && line < static_cast<int>(m_lineSlots.size()) ? m_lineSlots[static_cast<size_t>(line)] : -1;
}

void JilidForm::SelectLine(int line) { m_remembered = SlotOfLine(line); }

// Lines are numbered without gaps while slots may have them: with slots 0 and 2 in use the list
// shows 1 and 2, and m_lineSlots holds {0, 2}.
void JilidForm::Fill() {
    m_lines.clear();
    m_lineSlots.clear();
    for (int slot = 0; slot < kSlots; ++slot) {
        const CalVol& volume = m_volumes[static_cast<size_t>(slot)];
        if (volume.GetVolume() == 0) continue;
        char text[160];
        std::snprintf(text, sizeof text, "CalVol ( %d ) : %5s  %d  Page %d - %d", static_cast<int>(m_lines.size()) + 1,
                      volume.GetName().c_str(), volume.GetVolume(), volume.GetStartPage(), volume.GetEndPage());
        m_lines.emplace_back(text);
        m_lineSlots.push_back(slot);
    }
}

namespace {

// A box RefusedBox has passed: digits only.
int16_t Number(const std::string& text) {
    int value = 0;
    return ReadTypedWholeNumber(text, INT16_MAX, value) ? static_cast<int16_t>(value) : int16_t{0};
}

std::string Upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

}  // namespace

// Stops at the first refused box, so one warning appears at a time. The INT16_MAX limit is the one
// Number uses, which makes its narrowing cast lossless.
JilidForm::Box JilidForm::RefusedBox(const std::string& number, const std::string& startPage,
                                     const std::string& endPage) const {
    const struct {
        const std::string& text;
        Box box;
        const char* said;
    } boxes[] = {{number, kNumberBox, "Invalid CV"}, {startPage, kStartBox, "Invalid Page"},
                 {endPage, kEndBox, "Invalid Page"}};
    int value = 0;
    for (const auto& b : boxes) {
        if (b.text.empty() || ReadTypedWholeNumber(b.text, INT16_MAX, value)) continue;
        Messages().MessageBox(b.said, "Warning", MsgButtons::Ok, MsgIcon::Warning);
        return b.box;
    }
    return kNoBox;
}

bool JilidForm::Add(const std::string& name, const std::string& number, const std::string& startPage,
                    const std::string& endPage) {
    // A remembered slot is overwritten even though it is in use; the search for a free one runs
    // only from -1.
    int slot = m_remembered;
    for (int free = 0; slot < 0 && free < kSlots; ++free) {
        if (m_volumes[static_cast<size_t>(free)].GetVolume() == 0) slot = free;
    }
    if (slot < 0) return false;
    CalVol& volume = m_volumes[static_cast<size_t>(slot)];
    volume.SetName(Upper(name));
    if (!number.empty()) {
        volume.SetVolume(Number(number));
        if (!startPage.empty()) {
            volume.SetStartPage(Number(startPage));
            if (!endPage.empty()) volume.SetEndPage(Number(endPage));
        }
    }
    // An empty end page still reaches Fill, and the slot keeps the end page it had.
    if (number.empty() || startPage.empty()) return true;
    Fill();
    m_remembered = -1;
    return true;
}

void JilidForm::Remove() {
    if (m_remembered >= 0) {
        CalVol& volume = m_volumes[static_cast<size_t>(m_remembered)];
        volume.SetVolume(0);
        volume.SetStartPage(0);
        volume.SetEndPage(0);
    }
    // Each step pulls the next volume up and empties its old slot, so the gap travels to the end:
    // A, -, C, D, E becomes A, C, D, E, -. This depends on a new CalVol having volume 0.
    for (size_t slot = 0; slot + 1 < kSlots; ++slot) {
        if (m_volumes[slot].GetVolume() != 0) continue;
        m_volumes[slot] = m_volumes[slot + 1];
        CalVol empty;
        empty.SetName("");
        m_volumes[slot + 1] = empty;
    }
    m_remembered = -1;
    Fill();
}
