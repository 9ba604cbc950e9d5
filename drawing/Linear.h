#pragma once
// The line feature of a drawing: an ordered chain of vertex locations, and
// its variant bound to an observed survey line. A line owns only its list:
// the locations belong to point features or stations, and a line never
// touches them when it goes.

#include <cstdint>
#include <string>
#include <vector>

#include "model/Spatial.h"

class Location;
class ReducedLine;

// Type code of a new line: solid.
constexpr uint8_t kNewLineType = 50;
// Draw-pass stamp of a line never drawn: no pass takes this value.
constexpr uint32_t kNeverDrawn = 0xFFFFFFFF;

class Linear : public Spatial {
    DECLARE_SERIAL(Linear)
public:
    Linear();
    ~Linear() override;
    Linear(const Linear&) = delete;
    Linear& operator=(const Linear&) = delete;

    // Spatial part, vertices, observed-line id, name, class, flag and
    // auxiliary code (version 1: name, class and flag only).
    void Serialize(Archive& ar) override;

    const std::vector<Location*>& GetVertices() const { return m_vertices; }
    void AddVertex(Location* location) { m_vertices.push_back(location); }
    void ClearVertices() { m_vertices.clear(); }

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    uint8_t GetLineClass() const { return m_lineClass; }
    void SetLineClass(uint8_t value) { m_lineClass = value; }
    uint8_t GetFlag() const { return m_lineFlag; }
    void SetFlag(uint8_t value) { m_lineFlag = value; }
    // Negative when the feature runs against the observed line; 0 none.
    int32_t GetObservedLineId() const { return m_observedLineId; }
    void SetObservedLineId(int32_t id) { m_observedLineId = id; }
    uint8_t GetAuxCode() const { return m_auxCode; }
    void SetAuxCode(uint8_t value) { m_auxCode = value; }

    // The pass the line was last drawn in; not stored.
    uint32_t GetDrawStamp() const { return m_drawStamp; }
    void SetDrawStamp(uint32_t stamp) { m_drawStamp = stamp; }

    // The rectangle of the vertices; false without vertices.
    bool GetVertexExtent(double& x1, double& y1, double& x2, double& y2) const;

    // The observed survey line a survey line stands for; null for a plain
    // line.
    virtual ReducedLine* GetObservedLine() const { return nullptr; }
    // 0 when a segment lies within `distance` of (x, y), lowering
    // `distance` to it; 1 otherwise. Measured with the line behaviour; the
    // base finds nothing.
    virtual int16_t FindSegmentWithin(double x, double y, double& distance) const;

protected:
    // The record without the Spatial part's class handling, shared with
    // SurveyLine's old layout.
    void SerializeLinear(Archive& ar);
    uint32_t m_drawStamp = kNeverDrawn;

private:
    std::string m_name;
    std::vector<Location*> m_vertices;
    uint8_t m_lineClass = 0;
    uint8_t m_lineFlag = 0;
    int32_t m_observedLineId = 0;
    uint8_t m_auxCode = 0;
};

// A line drawn between the stations of an observed survey line.
class SurveyLine : public Linear {
    DECLARE_SERIAL(SurveyLine)
public:
    SurveyLine();

    // The line's record, then the two flags (older layouts in the source).
    void Serialize(Archive& ar) override;

    uint8_t GetSurveyFlag() const { return m_surveyFlag; }
    void SetSurveyFlag(uint8_t value) { m_surveyFlag = value; }
    uint8_t GetSecondFlag() const { return m_secondFlag; }
    void SetSecondFlag(uint8_t value) { m_secondFlag = value; }

    ReducedLine* GetObservedLine() const override { return m_observedLine; }
    void SetObservedLine(ReducedLine* line) { m_observedLine = line; }

private:
    uint8_t m_surveyFlag = 0;
    uint8_t m_secondFlag = 0;
    ReducedLine* m_observedLine = nullptr;  // borrowed from the job; not stored
};
