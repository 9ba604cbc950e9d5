#include "drawing/Linear.h"

#include <algorithm>

#include "model/Location.h"
#include "model/Workspace.h"
#include "platform/Archive.h"

IMPLEMENT_SERIAL(Linear, Spatial, 1)
IMPLEMENT_SERIAL(SurveyLine, Linear, 1)

namespace {
// The first layout: no observed-line id and no auxiliary code in the line.
// Version 0 files are read as version 1.
constexpr uint8_t kFirstLayoutVersion = 1;

bool FirstLayout() { return theWorkspace().GetVersionRead() <= kFirstLayoutVersion; }
}  // namespace

Linear::Linear() { SetTypeCode(kNewLineType); }

Linear::~Linear() { m_vertices.clear(); }

void Linear::Serialize(Archive& ar) {
    Spatial::Serialize(ar);
    SerializeLinear(ar);
}

void Linear::SerializeLinear(Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<uint32_t>(m_vertices.size()));
        for (const Location* vertex : m_vertices) ar.WriteObject(vertex);
        ar.WriteLong(m_observedLineId);
        ar.WriteString(m_name);
        ar << m_lineClass << m_lineFlag << m_auxCode;
        return;
    }
    m_vertices.clear();
    for (uint32_t n = ar.ReadCount(); n > 0; --n) m_vertices.push_back(ar.ReadRef<Location>());
    if (FirstLayout()) {
        m_name = ar.ReadString();
        ar >> m_lineClass >> m_lineFlag;
        return;
    }
    m_observedLineId = ar.ReadLong();
    m_name = ar.ReadString();
    ar >> m_lineClass >> m_lineFlag >> m_auxCode;
}

bool Linear::GetVertexExtent(double& x1, double& y1, double& x2, double& y2) const {
    bool any = false;
    for (const Location* vertex : m_vertices) {
        if (!vertex) continue;
        double x = 0.0;
        double y = 0.0;
        vertex->GetXY(x, y);
        if (!any) {
            x1 = x2 = x;
            y1 = y2 = y;
            any = true;
            continue;
        }
        x1 = std::min(x1, x);
        x2 = std::max(x2, x);
        y1 = std::min(y1, y);
        y2 = std::max(y2, y);
    }
    return any;
}

int16_t Linear::FindSegmentWithin(double, double, double&) const { return 1; }

SurveyLine::SurveyLine() {
    m_drawStamp = 0;
    SetObservedLineId(0);
}

void SurveyLine::Serialize(Archive& ar) {
    Linear::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_surveyFlag << m_secondFlag;
        return;
    }
    if (FirstLayout()) {
        // The old layout keeps the id and the auxiliary code here; the two
        // flags come twice and the later pair stands.
        SetObservedLineId(ar.ReadLong());
        ar >> m_surveyFlag >> m_secondFlag;
        SetAuxCode(ar.ReadByte());
    }
    ar >> m_surveyFlag >> m_secondFlag;
}
