/*
 * Supplies text outlines from one replaceable service and remembers those already made. A cache
 * lookup builds a key from face, alignment and text, and on a miss asks the service in force: the
 * installed one, or a static fixed one. Changing the service empties the cache, so outlines kept
 * from the old one are not handed out under the new. The alignment helpers split the code into the
 * vertical and horizontal parts by which the fixed outlines place their figures.
 */
#include "platform/GlyphOutlines.h"

#include "platform/Painter.h"

namespace {

const GlyphOutlineService* g_service = nullptr;

constexpr int32_t kAlignBaseline = 24;
constexpr int32_t kAlignBottomFlag = 8;
constexpr int32_t kAlignCentreFlags = 6;

}  // namespace

bool IsBaselineTextAlignment(int32_t alignment) {
    // Both bits must be set, because 24 contains the bottom bit 8: 8 & 24 gives 8, which is not
    // baseline.
    return (alignment & kAlignBaseline) == kAlignBaseline;
}

bool IsBottomTextAlignment(int32_t alignment) {
    // Baseline is ruled out first, since 24 & 8 is also nonzero. Code 14 is bottom here and centre
    // (14 & 6 = 6) horizontally.
    return !IsBaselineTextAlignment(alignment) && (alignment & kAlignBottomFlag) != 0;
}

int32_t HorizontalTextAlignment(int32_t alignment) { return alignment & kAlignCentreFlags; }

bool FixedGlyphOutlines::Outline(std::string_view, std::string_view text, int32_t alignment,
                                 GlyphOutline& out) const {
    out.points.clear();
    out.types.clear();
    const double width = kAdvance * static_cast<double>(text.size());
    double x = 0.0;
    switch (HorizontalTextAlignment(alignment)) {
    // Two bytes are 120 wide, so right alignment starts at x = -120 and centre at -60.
    case kPainterAlignRight: x = -width; break;
    case kPainterAlignCentre: x = -width / 2.0; break;
    default: break;
    }
    const bool up = IsBottomTextAlignment(alignment) || IsBaselineTextAlignment(alignment);
    const double top = up ? -kSize : 0.0;
    const double bottom = up ? 0.0 : kSize;
    auto add = [&out](double px, double py, uint8_t type) {
        out.points.push_back({px, py});
        out.types.push_back(type);
    };
    for (char c : text) {
        if (c == 'S') {
            add(x + kSize, top, kPathMoveTo);
            add(x, top, kPathBezierTo);
            add(x + kSize, bottom, kPathBezierTo);
            add(x, bottom, kPathBezierTo | kPathCloseFlag);
        } else if (c != ' ') {
            add(x, top, kPathMoveTo);
            add(x + kSize, top, kPathLineTo);
            add(x + kSize, bottom, kPathLineTo);
            add(x, bottom, kPathLineTo);
            add(x, top, kPathLineTo | kPathCloseFlag);
        }
        x += kAdvance;
    }
    return true;
}

const GlyphOutlineService& GlyphOutlines() {
    static const FixedGlyphOutlines fixed;
    return g_service ? *g_service : fixed;
}

void SetGlyphOutlineService(const GlyphOutlineService* service) {
    g_service = service;
    TheGlyphOutlineCache().Clear();
}

std::shared_ptr<const GlyphOutline> GlyphOutlineCache::Get(std::string_view face,
                                                           std::string_view text,
                                                           int32_t alignment) {
    std::string key;
    key.reserve(face.size() + text.size() + 8);
    // The zero bytes keep the parts apart, so that a face ending in digits cannot run into the
    // alignment number.
    key.append(face).push_back('\0');
    key.append(std::to_string(alignment)).push_back('\0');
    key.append(text);
    if (auto found = m_map.find(key); found != m_map.end()) {
        // Splicing moves the node without invalidating its iterator, so the map entry stays good.
        m_order.splice(m_order.begin(), m_order, found->second);
        return found->second->second;
    }
    auto outline = std::make_shared<GlyphOutline>();
    if (!GlyphOutlines().Outline(face, text, alignment, *outline)) return nullptr;
    if (m_map.size() >= kCapacity) {
        // The map entry goes first, because its key is read from the list node that pop_back
        // destroys.
        m_map.erase(m_order.back().first);
        m_order.pop_back();
    }
    m_order.emplace_front(key, outline);
    m_map.emplace(std::move(key), m_order.begin());
    return outline;
}

void GlyphOutlineCache::Clear() {
    ++m_generation;
    m_map.clear();
    m_order.clear();
}

GlyphOutlineCache& TheGlyphOutlineCache() {
    static GlyphOutlineCache cache;
    return cache;
}
