#pragma once
// Survey definitions: named parts of a job that the computations define,
// compute and report. The job store owns them, each kind in a collection of
// its own; AddToJob files a definition there and RemoveFromJob takes its
// keys and links out again before the store deletes it.
//
// SurveyDefinition is the base of all; Loop adds the comma-separated station
// route and the route operations. MeanLine and Base derive from
// SurveyDefinition directly and have no route.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/JobGeneration.h"
#include "platform/Object.h"

class Archive;
class ReducedLine;
class StringList;

// What GetKind answers for a definition without a kind of its own (a loop,
// a special lot, a block); the other codes are DefinitionKind's.
inline constexpr int16_t kNoDefinitionKind = 0;

class SurveyDefinition : public CObject {
    DECLARE_SERIAL(SurveyDefinition)
public:
    SurveyDefinition() = default;
    explicit SurveyDefinition(std::string_view id) : m_id(id) {}
    ~SurveyDefinition() override = default;
    SurveyDefinition(const SurveyDefinition&) = delete;
    SurveyDefinition& operator=(const SurveyDefinition&) = delete;

    // The id text.
    void Serialize(Archive& ar) override;

    // Files the definition in its collection of the current job store, which
    // takes it over, and answers 1. The base files nothing and answers 0.
    virtual int16_t AddToJob();
    // The text that names the definition in lists: the id here.
    virtual void GetIdChars(std::string& out) const;
    // Takes the definition's keys and links out of the current job store
    // before the store deletes it; nonzero when done. The base does nothing
    // and answers 0.
    virtual int16_t RemoveFromJob();
    // Answers 0.
    virtual int16_t ReservedOperation();

    // The id: the definition's name and its key in the job store.
    const std::string& GetId() const { return m_id; }
    // Handed out to be changed in place: counted as a change of the job.
    std::string& GetIdRef() { return m_id.Edit(); }
    void GetIdText(std::string& out) const { out = m_id; }
    void SetId(std::string_view id) { m_id.assign(id); }

    // Lots only: the further lots that share this lot's sheet, and their
    // numbers; blocks: the block route joined again. Not stored.
    int32_t GetGroupCount() const { return m_groupCount; }
    void SetGroupCount(int32_t count) { m_groupCount = count; }
    const std::string& GetGroupText() const { return m_groupText; }
    void SetGroupText(std::string_view text) { m_groupText.assign(text); }

protected:
    // The job line between two stations: a to b, else b to a, which is then
    // marked as used reversed. Null without a current job store.
    static ReducedLine* FindJobLineBetween(std::string_view a, std::string_view b);
    // Deletes the line from the current job store under the key it is
    // stored with.
    static void DeleteJobLine(const ReducedLine& line);
    // Takes the definition out of the current job store's route list and
    // mean-line work list, so neither names it once it is deleted.
    void LeaveRouteLists() const;
    // Old files hold the results of an earlier computation (a double and a
    // long) that the current one does not use.
    static void SkipOldResults(Archive& ar);

private:
    Saved<std::string> m_id;
    int32_t m_groupCount = 0;
    std::string m_groupText;
};

// A definition over a comma-separated station route. Numeric ranges (two
// numbers joined by a dash) stand for every station between them.
class Loop : public SurveyDefinition {
    DECLARE_SERIAL(Loop)
public:
    Loop() = default;
    explicit Loop(std::string_view id) : SurveyDefinition(id) {}

    // The id, then the route text.
    void Serialize(Archive& ar) override;

    // Stores the route; answers 1.
    virtual int16_t SetRoute(std::string_view route);
    // Copy the route; both answer 1.
    virtual int16_t GetRoute(std::string& out) const;
    virtual int16_t GetRouteChars(std::string& out) const;
    // Computes the definition; answers 1 done, 0 failed. The base computes
    // nothing and answers 0.
    virtual int16_t Compute();
    // The definition kind (DefinitionKind); kNoDefinitionKind here.
    virtual int16_t GetKind() const;
    // Writes the definition's part of the lot sheets; nothing here.
    virtual void WriteLotSheet();
    // Connection lines only: the line type. The base keeps none and answers
    // 0.
    virtual void SetLineType(uint8_t type);
    virtual uint8_t GetLineType() const;
    // The N of "1 : N" of traverses and lots; -1 for every other kind.
    virtual int32_t GetPrecisionRatio() const;
    // The computation without report or questions; 0 here.
    virtual int16_t ComputeSilently();
    // The area of an island lot; 0 here.
    virtual int16_t ComputeIslandArea();
    // Makes sure a job line joins each pair of consecutive route stations
    // (an existing line, a chain of lines or a new direct line). 1 when every
    // pair is joined or the user went on past a failed pair; 0 for a route
    // without stations or when the user stops.
    virtual int16_t SearchDirectLines();

    // The route as stored.
    const std::string& GetRouteText() const { return m_route; }

protected:
    // The first and last station of a route, ranges expanded. False, with
    // both texts empty and the error text on the output device, for a route
    // without stations.
    static bool SplitRouteEnds(const std::string& route, std::string& first, std::string& last);
    // The direct-line search over stations already split: each consecutive
    // pair, first to last, until one is refused. 0 without stations.
    static int16_t SearchDirectLinesBetween(const StringList& stations);
    // The stations of a route without its marked ones (written with a
    // leading "-"); false when none is left.
    static bool SplitUnmarked(const std::string& route, StringList& stations);

private:
    Saved<std::string> m_route;
};
