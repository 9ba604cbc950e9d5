#pragma once
// What the "Adopt Line" dialog does without its widgets: the block's mean
// lines (the job store's mean-line work list), the list rows, the typed
// bearing and distance, adopting them into the selected lines' job lines
// and cancelling the adoption. The dialog wires its edits, list and buttons
// to it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class MeanLine;

// What the dialog adopts.
enum AdoptMode : uint8_t { kAdoptNone = 0, kAdoptBearing = 1, kAdoptDistance = 2 };
// The block-given flag: the caller gave the block.
enum : uint8_t { kAdoptBlockGiven = 3 };

class AdoptLineModel {
public:
    // A caller that gives the block (the block computation) sets it and the
    // flag 3 before the dialog opens; any other flag lets the user type it.
    void SetBlockGiven(std::string_view blockId);
    bool IsBlockGiven() const { return m_blockGiven == kAdoptBlockGiven; }

    // What the dialog does as it opens: with the block given the list is
    // filled, and the edits then show the values of the last listed line.
    void Open();

    // The ID edit's text (its first 9 characters) names the block; its
    // mean lines fill the work list. 0 for an empty text ("Invalid ID!"),
    // an unknown block, or a missing mean line ("Mean Line Not Found").
    int16_t LoadBlockMeanLines(std::string_view idText);
    // The rows of the work list's mean lines whose job line is found; the
    // adopted values become those of the last listed line.
    void FillList();
    // The edit's text (its first 9 characters) as the adopted bearing: a
    // packed ddd.mmss bearing, else "Invalid Bearing!" and 0.
    int16_t ReadBearing(std::string_view text);
    // The same for the distance: a number above 0, else "Invalid Distance!".
    int16_t ReadDistance(std::string_view text);
    // Adopts the adopted bearing (mode 1) or distance (mode 2) into the job
    // lines of the selected rows (row numbers from 0). Measured lines are
    // left alone with a warning each. 0 when nothing is selected or listed.
    int16_t AdoptSelected(const std::vector<size_t>& rows);
    // The buttons: read the edit's text, then adopt.
    int16_t OnAdoptBearing(std::string_view text, const std::vector<size_t>& rows);
    int16_t OnAdoptDistance(std::string_view text, const std::vector<size_t>& rows);
    // Every listed line but a measured one (field-book, PO, AK) goes back
    // to kind 9, an adopted mean line's with the values it saved.
    int16_t OnCancelAdoption();

    const std::vector<std::string>& GetRows() const { return m_rows; }
    // The mean line a row shows.
    MeanLine* GetRowMeanLine(size_t row) const {
        return row < m_rowLines.size() ? m_rowLines[row] : nullptr;
    }
    const std::string& GetBlockId() const { return m_blockId; }
    double GetAdoptedBearing() const { return m_adoptedBearing; }
    double GetAdoptedDistance() const { return m_adoptedDistance; }
    uint8_t GetAdoptMode() const { return m_adoptMode; }
    // The edits' texts: "%8.4lf" and "%8.3lf".
    std::string GetBearingText() const;
    std::string GetDistanceText() const;
    // The rows selected after the last bearing adoption.
    const std::vector<size_t>& GetSelectedRows() const { return m_selected; }

private:
    double m_adoptedBearing = 0.0;   // packed ddd.mmss
    double m_adoptedDistance = 0.0;  // metres
    std::string m_blockId;
    uint8_t m_adoptMode = kAdoptNone;
    uint8_t m_blockGiven = 0;
    std::vector<std::string> m_rows;
    std::vector<MeanLine*> m_rowLines;  // not owned: the job's mean lines
    std::vector<size_t> m_selected;
};
