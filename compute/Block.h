#pragma once
// A block: adjoining lots surveyed as one closed perimeter with dividing
// lines between them. Its route is the perimeter in block notation (the far
// end of each dividing line follows the station it leaves from, marked with
// a leading "-"); its lot list names the lots, with numeric ranges and an N
// or S suffix.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compute/SurveyDefinition.h"

class Lot;

class Block : public Loop {
    DECLARE_SERIAL(Block)
public:
    Block() = default;
    explicit Block(std::string_view id) : Loop(id) {}
    // Empties the lot list; the lots are not deleted here.
    ~Block() override;

    // The route, lot list text, control-lot flag, mean-line count and
    // mean-line-only flag, by the version of the file read.
    void Serialize(Archive& ar) override;

    // Files it among the job's blocks; answers 1.
    int16_t AddToJob() override;
    // The lot list text.
    void GetIdChars(std::string& out) const override;
    // Tells the computation window, then searches as a lot does: over the
    // perimeter without the marked far ends of the dividing lines.
    int16_t SearchDirectLines() override;

    const std::string& GetLotText() const { return m_lotText; }
    void SetLotText(std::string_view text) { m_lotText.assign(text); }
    int16_t GetMeanLineCount() const { return m_meanLineCount; }
    void SetMeanLineCount(int16_t count) { m_meanLineCount = count; }
    // Passed to the block's lots.
    uint8_t GetControlLot() const { return m_controlLot; }
    void SetControlLot(uint8_t flag) { m_controlLot = flag; }
    // 1: the block is computed for its mean lines only.
    uint8_t GetMeanLineOnly() const { return m_meanLineOnly; }
    void SetMeanLineOnly(uint8_t flag) { m_meanLineOnly = flag; }

    // The block's lots: lots of the job and lots the block made that the
    // job does not hold. Not owned through this list.
    void AddLot(Lot* lot) { m_lots.push_back(lot); }
    const std::vector<Lot*>& GetLots() const { return m_lots; }

private:
    std::string m_lotText;
    int16_t m_meanLineCount = 0;
    uint8_t m_controlLot = 1;
    uint8_t m_meanLineOnly = 0;
    std::vector<Lot*> m_lots;
};
