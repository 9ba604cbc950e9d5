/*
 * Keeps a drawing's work lines and circles in one owning list, and adds, erases, hit-tests, saves
 * and loads them. The checked adders set up an element first and append it only when that
 * succeeds, so a refused one never enters the list. A near search keeps its point, tolerance and
 * next index in the store; FindFirstNear must come before FindNextNear, and taking elements out
 * ends the search.
 */
#include "drawing/GeometryObj.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "compute/AngleMath.h"
#include "output/OutputDevice.h"
#include "plan/ViewTransform.h"
#include "platform/Archive.h"
#include "platform/Format.h"

IMPLEMENT_SERIAL(GeometryObj, CObject, 1)

namespace {
// Below this the segments count as parallel.
constexpr double kParallel = 1e-10;

// Appends a new element to the list and answers it.
template <class T>
T* Append(std::vector<std::unique_ptr<Geo>>& elements, std::unique_ptr<T> element) {
    T* added = element.get();
    elements.push_back(std::move(element));
    return added;
}
}  // namespace

int16_t IntersectSegments(double x1, double y1, double x2, double y2, double x3, double y3,
                          double x4, double y4, double& x, double& y) {
    // The crossing is solved with determinants. For (0,0)-(10,0) and (5,-5)-(5,5), det is -100,
    // and t and u are both 0.5, which puts the point at (5,0).
    const double d1x = x2 - x1;
    const double d1y = y2 - y1;
    const double d2x = x4 - x3;
    const double d2y = y4 - y3;
    const double det = d2x * d1y - d2y * d1x;
    // det grows with the lengths of both segments, so the limit is not a pure angle. A segment
    // without length gives 0 and leaves here, before the divisions.
    if (std::fabs(det) < kParallel) return 0;
    const double qpx = x3 - x1;
    const double qpy = y3 - y1;
    const double t = (d2x * qpy - d2y * qpx) / det;
    if (t < 0.0 || t > 1.0) return 0;
    const double u = (d1x * qpy - d1y * qpx) / det;
    if (u < 0.0 || u > 1.0) return 0;
    x = x1 + t * d1x;
    y = y1 + t * d1y;
    return 1;
}

// ---- Elements

Geo* GeometryObj::AddElement(std::unique_ptr<Geo> element) {
    if (!element) return nullptr;
    m_elements.push_back(std::move(element));
    return m_elements.back().get();
}

GLine* GeometryObj::AddWorkLineThroughPoints(double x1, double y1, double x2, double y2) {
    auto line = std::make_unique<GLine>();
    if (!line->SetThroughPoints(x1, y1, x2, y2)) return nullptr;
    double bearing = 0.0;
    double distance = 0.0;
    BearingDistance(x1, y1, x2, y2, bearing, distance);
    // Converted in place from radians to packed degrees, so 45 degrees 30 minutes reads 45.3000.
    RadiansToDms(bearing);
    theOutputDevice().SetStatusPane1Text(Format("Br %.4lf Dist %.3lf", bearing, distance));
    GLine* added = Append(m_elements, std::move(line));
    added->Draw(kRasterDraw);
    return added;
}

GLine* GeometryObj::AddWorkSegment(double x1, double y1, double x2, double y2) {
    auto line = std::make_unique<GLine>();
    if (!line->SetSegment(x1, y1, x2, y2)) return nullptr;
    return Append(m_elements, std::move(line));
}

GLine* GeometryObj::AddWorkLineByBearing(double x, double y, double bearing) {
    auto line = std::make_unique<GLine>();
    if (!line->SetPointBearing(x, y, bearing)) return nullptr;
    line->ClipToExtent();
    GLine* added = Append(m_elements, std::move(line));
    added->Draw(kRasterDraw);
    return added;
}

GLine* GeometryObj::AddWorkLineFromNormalForm(double a, double b, double c) {
    auto line = std::make_unique<GLine>();
    line->SetFromNormalForm(a, b, c);
    GLine* added = Append(m_elements, std::move(line));
    added->Draw(kRasterDraw);
    return added;
}

GCircle* GeometryObj::AddCircle(double cx, double cy, double radius) {
    auto circle = std::make_unique<GCircle>();
    circle->Set(cx, cy, radius);
    GCircle* added = Append(m_elements, std::move(circle));
    added->Draw(kRasterDraw);
    return added;
}

void GeometryObj::DeleteAll() {
    // The elements draw themselves, so they must be erased from the screen before the list lets
    // them go.
    Draw(kRasterErase);
    m_elements.clear();
    ClearSearchState();
}

std::unique_ptr<Geo> GeometryObj::RemoveElement(const Geo* element) {
    const auto it = std::find_if(m_elements.begin(), m_elements.end(),
                                 [element](const auto& e) { return e.get() == element; });
    if (it == m_elements.end()) return nullptr;
    // Moved out before the erase, which would otherwise destroy the element with its slot. The
    // caller owns it from here.
    std::unique_ptr<Geo> taken = std::move(*it);
    m_elements.erase(it);
    // The search resumes by index, and the erase shifts later elements down. After a hit at 2 the
    // next index is 3; with element 0 gone, the old element 3 sits at 2 and would be passed over.
    ClearSearchState();
    return taken;
}

void GeometryObj::Draw(int16_t rasterMode) const {
    for (const auto& element : m_elements) {
        // The type code picks the branch and the cast checks the class, so a circle code on
        // another class draws nothing.
        if (element->GetType() == kGeoCircle) {
            if (auto* circle = dynamic_cast<const GCircle*>(element.get()))
                circle->Draw(rasterMode);
        } else if (auto* line = dynamic_cast<const GLine*>(element.get())) {
            line->Draw(rasterMode);
        }
    }
}

// ---- Near search

bool GeometryObj::InMode(const Geo& element, int16_t mode) {
    if (element.GetType() == kGeoCircle) return mode != kSearchLines;
    return mode != kSearchCircles;
}

Geo* GeometryObj::SearchFrom(std::size_t from, int16_t mode) {
    for (std::size_t i = from; i < m_elements.size(); ++i) {
        Geo* element = m_elements[i].get();
        if (!InMode(*element, mode)) continue;
        int16_t hit = 0;
        if (element->GetType() == kGeoCircle) {
            if (auto* circle = dynamic_cast<GCircle*>(element))
                hit = circle->HitTest(m_searchX, m_searchY, m_searchTolerance);
        } else if (auto* line = dynamic_cast<GLine*>(element)) {
            hit = line->HitTest(m_searchX, m_searchY, m_searchTolerance);
        }
        if (hit) {
            // One past the hit, so the next search cannot answer the same element again.
            m_searchNext = i + 1;
            return element;
        }
    }
    // Parked at the end after a miss: a further FindNextNear looks only at elements appended
    // since.
    m_searchNext = m_elements.size();
    return nullptr;
}

Geo* GeometryObj::FindFirstNear(double x, double y, int16_t mode, double tolerance) {
    if (!m_active) {
        // An inactive store also drops the earlier search, so activating it again does not revive
        // the old place.
        ClearSearchState();
        return nullptr;
    }
    m_searchX = x;
    m_searchY = y;
    m_searchTolerance = tolerance;
    m_searchSet = true;
    return SearchFrom(0, mode);
}

Geo* GeometryObj::FindNextNear(int16_t mode) {
    if (!m_active || !m_searchSet) return nullptr;
    // The mode is not kept from FindFirstNear; each call brings its own.
    return SearchFrom(m_searchNext, mode);
}

void GeometryObj::ClearSearchState() {
    m_searchSet = false;
    m_searchNext = 0;
    m_searchX = 0.0;
    m_searchY = 0.0;
    m_searchTolerance = 0.0;
}

// ---- State

void GeometryObj::Activate() {
    m_active = 1;
    theOutputDevice().SetStatusPane1Text("Geometry Active");
}

void GeometryObj::Deactivate() {
    m_active = 0;
    theOutputDevice().SetStatusPane1Text("Geometry Inactive");
}

void GeometryObj::FitToViewExtent() {
    const ViewTransform* transform = TheDrawingView().GetViewTransform();
    if (!transform) return;
    m_xMin = transform->GetWindowXMin();
    m_yMin = transform->GetWindowYMin();
    m_xMax = transform->GetWindowXMax();
    m_yMax = transform->GetWindowYMax();
    // Set before the lines are clipped: clipping fits a store without an
    // extent first.
    m_extentSet = 1;
    m_shown = 1;
    for (const auto& element : m_elements) {
        // Limited lines keep the ends they were given; only unlimited ones follow the window.
        if (element->GetType() != kGeoLine || element->GetLimited()) continue;
        if (auto* line = dynamic_cast<GLine*>(element.get())) line->ClipToExtent();
    }
}

// ---- File layout

void GeometryObj::Serialize(Archive& ar) {
    if (ar.IsStoring()) {
        ar << m_xMin << m_yMin << m_xMax << m_yMax;
        ar.WriteCount(static_cast<uint32_t>(m_elements.size()));
        for (const auto& element : m_elements) ar.WriteObject(element.get());
        return;
    }
    double extent[4];
    for (double& v : extent) {
        v = ar.ReadDouble();
        // Refuses infinities as well as NaN while the values are still in the local array.
        if (!std::isfinite(v))
            throw ArchiveError(ArchiveError::Kind::BadClass,
                               "geometry extent with a value that is not a number");
    }
    const uint32_t count = ar.ReadCount();
    // Read in full before the store changes, so a refused file adds nothing.
    std::vector<std::unique_ptr<Geo>> read;
    read.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        // Adopted at once: an element named twice is a bad-index error.
        std::unique_ptr<Geo> element = ar.ReadOwned<Geo>();
        const CRuntimeClass* cls = element ? element->GetRuntimeClass() : nullptr;
        // Compares the exact class, so a null element and an object of a derived class are refused
        // too.
        if (cls != RUNTIME_CLASS(GLine) && cls != RUNTIME_CLASS(GCircle))
            throw ArchiveError(ArchiveError::Kind::BadClass,
                               "geometry element that is not a work line or circle");
        read.push_back(std::move(element));
    }
    // The archive has been read to the end of this layout, so a refusal can no longer leave the
    // store half changed. The extent is replaced, while the elements join those already present.
    m_xMin = extent[0];
    m_yMin = extent[1];
    m_xMax = extent[2];
    m_yMax = extent[3];
    for (auto& element : read) m_elements.push_back(std::move(element));
}
