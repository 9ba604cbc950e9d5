#pragma once
// A block: adjoining lots surveyed as one closed perimeter with dividing
// lines between them. Its route is the perimeter in block notation (the far
// end of each dividing line follows the station it leaves from, marked with
// a leading "-"); its lot list names the lots, with numeric ranges and an N
// or S suffix.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compute/Lot.h"
#include "compute/SurveyDefinition.h"
#include "model/JobGeneration.h"

class RouteString;

class Block : public Loop {
    DECLARE_SERIAL(Block)
public:
    Block() = default;
    explicit Block(std::string_view id) : Loop(id) {}
    // Empties the lot list; only the lots the block made and the job never
    // took are deleted.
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

    // ---- Lots and mean lines (compute/BlockCompute.cpp)

    // The lot list: the job's lot of each number, or a new lot the block
    // keeps, each given the block's id, suffix code and flags. 0, making no
    // lot, for a lot list with a bad range or of more than
    // RouteString::kMaxRangeStations numbers in all.
    int16_t BuildLots();
    // The route of every lot from the block route. All or nothing: only when
    // every lot has its route are routes, ids, suffix codes and flags set and
    // the new lots filed in the job; otherwise the new lots are deleted and
    // no job lot changes. 1 formed, 0 failed.
    int16_t FormLots();
    // Takes the next lot off the front of `remaining` (block notation). 1
    // with `lotRoute`, 0 when the routes do not match the lots.
    int16_t BuildLotRoute(RouteString& route, std::string& shared, std::string& remaining,
                          std::string& lotRoute);
    // 0 define (a kind-9 job line for each dividing line), 1 compute (the
    // job's mean-line work list filled anew), 2 define mean lines only (each
    // computed at once). 1 done, 0 failed.
    int16_t BuildMeanLines(int16_t mode);
    // Walks the marks of `blockRoute`; answers the number of mean lines.
    int16_t BuildMeanLinePairs(RouteString& route, const std::string& blockId,
                               const std::string& blockRoute, int16_t mode);
    // The job's mean line of the id and index, made when missing, with its
    // routes and appended to the work list; 1.
    int16_t EnsureMeanLine(const std::string& blockId, int16_t index, const std::string& first,
                           const std::string& second, int16_t mode);
    // Misclosure check and report of the perimeter; 1 done, 0 failed.
    int16_t ComputeLoop();
    // Perimeter, mean lines, the adopt question and the mean-line rows.
    int16_t Compute() override;
    // The lot list from the job's lots only; 0 for a bad range.
    int16_t CollectJobLots();
    // Deletes the lots the block made that the job does not hold.
    void DeleteUnstoredLots();
    // Deletes its mean lines, gives its lots back their own ids in region
    // mode 21 and takes its key out; 1.
    int16_t RemoveFromJob() override;
    // Lots made by the block and not yet filed in the job.
    size_t GetUnstoredLotCount() const { return m_madeLots.size(); }
    // A lot taken out of the job again becomes the block's own, to be
    // deleted by DeleteUnstoredLots.
    void ReturnUnstoredLot(std::unique_ptr<Lot> lot) { m_madeLots.push_back(std::move(lot)); }

private:
    // Fills the lot list without changing a lot; new lots go to m_madeLots.
    int16_t GatherLots(uint8_t& suffix);
    void ApplyLotFields(Lot& lot, uint8_t suffix) const;

    Saved<std::string> m_lotText;
    Saved<int16_t> m_meanLineCount = 0;
    Saved<uint8_t> m_controlLot = 1;
    Saved<uint8_t> m_meanLineOnly = 0;
    std::vector<Lot*> m_lots;  // not owned
    std::vector<std::unique_ptr<Lot>> m_madeLots;  // made here, not yet filed
};
