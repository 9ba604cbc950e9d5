#pragma once
// Survey definitions: named objects over a route of stations that the
// computations define, compute and report. So far only what the job store
// keys and removes them by.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Object.h"

class SurveyDefinition : public CObject {
public:
    SurveyDefinition() = default;
    explicit SurveyDefinition(std::string_view id) : m_id(id) {}
    ~SurveyDefinition() override = default;
    SurveyDefinition(const SurveyDefinition&) = delete;
    SurveyDefinition& operator=(const SurveyDefinition&) = delete;

    // The id text, the definition's key in the job store.
    const std::string& GetId() const { return m_id; }
    void GetIdText(std::string& out) const;
    void SetId(std::string_view id) { m_id.assign(id); }

    // Takes the definition's keys and links out of the current job store
    // before the store deletes it; nonzero when done. The base does nothing
    // and answers 0.
    virtual int16_t RemoveFromJob();

private:
    std::string m_id;
};

// A definition over a comma-separated station route.
class Loop : public SurveyDefinition {
public:
    using SurveyDefinition::SurveyDefinition;

    const std::string& GetRoute() const { return m_route; }
    void SetRoute(std::string_view route) { m_route.assign(route); }

private:
    std::string m_route;
};
