/*
 * Takes an outline point by point from the interactive source and draws each segment as it is
 * entered, for closed and open outlines alike. Start empties the arrays and asks for a first pick;
 * OnInput stores each point and asks for the next until an answer without a point, or the largest
 * count, leads to Finish. The GraphicContainer methods run such a command, take over its arrays,
 * and later erase the same segments from them.
 */
#include "drawing/RubberInput.h"

#include <algorithm>

#include "drawing/GraphicContainer.h"
#include "output/OutputDevice.h"
#include "plan/DrawStyle.h"
#include "platform/Codes.h"

namespace {
// The outline style: type 1, colour 0, width 1.
constexpr uint8_t kOutlineType = 1;
constexpr uint8_t kOutlineColor = 0;
constexpr int16_t kOutlineWidth = 1;

void DrawOutlineSegment(double x1, double y1, double x2, double y2, int16_t mode) {
    PenLineStyle style;
    style.SetStyle(kOutlineType, kOutlineColor, kOutlineWidth);
    style.DrawLineInMode(x1, y1, x2, y2, mode);
}
}  // namespace

void DrawRubberOutline(const std::vector<double>& x, const std::vector<double>& y, int count,
                       int16_t mode) {
    // The count is capped by the shorter array, so too large a count reads past neither. 4 entries
    // give 3 segments; 0 or 1 give none.
    const int n = std::min<int>(count, static_cast<int>(std::min(x.size(), y.size())));
    for (int i = 1; i < n; ++i) DrawOutlineSegment(x[i - 1], y[i - 1], x[i], y[i], mode);
}

// Needs at least one stored point, since back() on an empty vector is undefined.
CadStep RubberOutlineCommand::AskNext() const {
    return CadStep::Wait(RubberRequest(CadInputKind::FreshPickFrom, m_x.back(), m_y.back()));
}

CadStep RubberOutlineCommand::Start() {
    m_x.clear();
    m_y.clear();
    m_count = 0;
    theOutputDevice().ShowStatus(m_prompt);
    return CadStep::Wait(PointRequest(CadInputKind::FreshPick));
}

CadStep RubberOutlineCommand::OnInput(const CadEvent& event) {
    if (m_x.empty()) {
        if (event.answer != kCadPoint) return CadStep::Finish(kFailed);
        m_x.push_back(event.x);
        m_y.push_back(event.y);
        return AskNext();
    }
    // After the first point, an answer without a point ends the outline; Finish decides whether
    // enough was entered.
    if (event.answer != kCadPoint) return Finish();
    DrawOutlineSegment(m_x.back(), m_y.back(), event.x, event.y, kRasterDraw);
    m_x.push_back(event.x);
    m_y.push_back(event.y);
    if (static_cast<int>(m_x.size()) >= m_maxPoints) return Finish();
    return AskNext();
}

CadStep RubberOutlineCommand::Finish() {
    // Counted before the closing entry is added, so that entry does not help to reach the minimum.
    // A polygon of 2 corners ends with 3 entries but points is 2: its segments are erased and it
    // fails.
    const int points = static_cast<int>(m_x.size());
    if (m_closed) {
        DrawOutlineSegment(m_x.back(), m_y.back(), m_x.front(), m_y.front(), kRasterDraw);
        m_x.push_back(m_x.front());
        m_y.push_back(m_y.front());
    }
    m_count = static_cast<int16_t>(m_x.size());
    if (points >= m_minPoints) return CadStep::Finish(kDone);
    DrawRubberOutline(m_x, m_y, m_count, kRasterErase);
    m_x.clear();
    m_y.clear();
    m_count = 0;
    return CadStep::Finish(kFailed);
}

namespace {
int16_t RunOutline(RubberOutlineCommand& command, std::vector<double>& x, std::vector<double>& y,
                   int16_t& count) {
    const int16_t result = RunCadCommand(command);
    x = std::move(command.X());
    y = std::move(command.Y());
    // The count is a member of its own, so it still holds after the arrays were moved out.
    count = command.GetCount();
    return result;
}

void EraseOutline(std::vector<double>& x, std::vector<double>& y, int16_t count) {
    if (count > 0) DrawRubberOutline(x, y, count, kRasterErase);
    x.clear();
    y.clear();
}
}  // namespace

int16_t GraphicContainer::DefinePolygon(std::vector<double>& x, std::vector<double>& y,
                                        int16_t& count) {
    DefinePolygonCommand command;
    return RunOutline(command, x, y, count);
}

int16_t GraphicContainer::DefinePolyline(std::vector<double>& x, std::vector<double>& y,
                                         int16_t& count) {
    DefinePolylineCommand command;
    return RunOutline(command, x, y, count);
}

// Both outlines are taken away segment by segment.
void GraphicContainer::ErasePolygonOutline(std::vector<double>& x, std::vector<double>& y,
                                           int16_t count) {
    EraseOutline(x, y, count);
}

void GraphicContainer::ErasePolylineOutline(std::vector<double>& x, std::vector<double>& y,
                                            int16_t count) {
    EraseOutline(x, y, count);
}
