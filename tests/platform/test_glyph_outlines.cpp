// The fixed glyph outlines and the outline cache the drawing windows share.

#include <gtest/gtest.h>

#include <string>

#include "platform/GlyphOutlines.h"
#include "platform/Painter.h"

namespace {

// Counts the outlines it is asked for.
class CountingOutlines : public GlyphOutlineService {
public:
    bool Outline(std::string_view face, std::string_view text, int32_t alignment,
                 GlyphOutline& out) const override {
        ++m_calls;
        if (text == "FAIL") return false;
        return FixedGlyphOutlines().Outline(face, text, alignment, out);
    }
    mutable int m_calls = 0;
};

TEST(FixedGlyphOutlines, PlacedByAlignment) {
    struct Case {
        int32_t alignment;
        double left, top;  // of the first square
    };
    const Case cases[] = {{0, 0, 0}, {8, 0, -50}, {24, 0, -50}, {2, -180, 0}, {14, -90, -50}};
    for (const Case& c : cases) {
        GlyphOutline out;
        ASSERT_TRUE(FixedGlyphOutlines().Outline("Arial", "A A", c.alignment, out));
        // Two squares (the blank has none), each a move and four lines.
        ASSERT_EQ(out.points.size(), 10u);
        EXPECT_EQ(out.points[0], (GlyphOutline::Point{c.left, c.top})) << c.alignment;
        EXPECT_EQ(out.points[5].x, c.left + 120) << c.alignment;
        EXPECT_EQ(out.types[4], kPathLineTo | kPathCloseFlag);
    }
}

TEST(GlyphOutlineCacheTest, KeepsDropsAndSkipsFailures) {
    CountingOutlines service;
    SetGlyphOutlineService(&service);
    GlyphOutlineCache cache;
    const auto first = cache.Get("Arial", "LOT 1", 0);
    EXPECT_EQ(cache.Get("Arial", "LOT 1", 0), first);
    EXPECT_EQ(service.m_calls, 1);
    // Another face or alignment is another outline.
    EXPECT_NE(cache.Get("Times New Roman", "LOT 1", 0), first);
    EXPECT_NE(cache.Get("Arial", "LOT 1", 8), first);
    EXPECT_EQ(cache.Get("Arial", "FAIL", 0), nullptr);
    EXPECT_EQ(cache.Size(), 3u);
    // Beyond the capacity the least recently used goes; "LOT 1" was used
    // last of the first three, so it stays.
    cache.Get("Times New Roman", "LOT 1", 0);
    cache.Get("Arial", "LOT 1", 8);
    cache.Get("Arial", "LOT 1", 0);
    for (size_t i = 0; cache.Size() < GlyphOutlineCache::kCapacity; ++i)
        cache.Get("Arial", std::to_string(i), 0);
    service.m_calls = 0;
    cache.Get("Arial", "NEW", 0);
    EXPECT_EQ(cache.Size(), GlyphOutlineCache::kCapacity);
    cache.Get("Arial", "LOT 1", 0);
    EXPECT_EQ(service.m_calls, 1);  // still kept
    cache.Get("Times New Roman", "LOT 1", 0);
    EXPECT_EQ(service.m_calls, 2);  // dropped, made again
    SetGlyphOutlineService(nullptr);
}

}  // namespace
