#pragma once
// Outlines of TrueType texts as the drawing window fills them: a string in
// a face at a 100-unit em, written at (0, 0) with y down (the text mapping
// of the window), placed by the Windows alignment flags (top, bottom or
// baseline; left, right or centre). The points are moves, lines and the
// three points of each cubic Bezier, typed as platform/Painter.h names
// them; the last point of each closed figure carries the close flag 1.
//
// The program installs the Qt form (platform/qt/QtGlyphOutlines) at
// start-up; without it, and in core tests and benchmarks, the fixed
// outlines below answer. Texts are Windows-1252 bytes.

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The em the outlines are given at.
constexpr int kGlyphOutlineEm = 100;

// Close flag of a path point type.
constexpr uint8_t kPathCloseFlag = 1;

struct GlyphOutline {
    struct Point {
        double x = 0.0;
        double y = 0.0;
        friend bool operator==(const Point&, const Point&) = default;
    };
    std::vector<Point> points;
    std::vector<uint8_t> types;
};

class GlyphOutlineService {
public:
    virtual ~GlyphOutlineService() = default;
    // The outline of `text` in `face` at weight 400, neither italic nor
    // underlined, placed by `alignment`. False when no outline can be made.
    virtual bool Outline(std::string_view face, std::string_view text, int32_t alignment,
                         GlyphOutline& out) const = 0;
};

// Fixed outlines, easy to work out by hand. Each byte advances 60 units;
// most bytes are a 50 x 50 square (a move and four lines, the last closed);
// "S" is one closed figure of a move and one Bezier; a blank has no figure.
// Top alignment puts the glyphs' top at y = 0 (squares span y 0..50),
// bottom and baseline put their bottom there (y -50..0); right and centre
// move the string left by its whole or half advance.
class FixedGlyphOutlines final : public GlyphOutlineService {
public:
    static constexpr double kAdvance = 60.0;
    static constexpr double kSize = 50.0;
    bool Outline(std::string_view face, std::string_view text, int32_t alignment,
                 GlyphOutline& out) const override;
};

// The installed service, or the fixed outlines. Setting null restores the
// fixed outlines; the caller keeps ownership. Installing clears the cache.
const GlyphOutlineService& GlyphOutlines();
void SetGlyphOutlineService(const GlyphOutlineService* service);

// Outlines of the installed service kept per face, alignment and string,
// the least recently used dropped beyond `kCapacity`: a redraw asks for the
// same labels again and again.
class GlyphOutlineCache {
public:
    static constexpr size_t kCapacity = 20000;
    // The outline, or null when none can be made (not kept).
    std::shared_ptr<const GlyphOutline> Get(std::string_view face, std::string_view text,
                                            int32_t alignment);
    void Clear();
    size_t Size() const { return m_map.size(); }
    // Counts the clearings (and so the services installed): an outline
    // made under another count may differ.
    uint64_t Generation() const { return m_generation; }

private:
    uint64_t m_generation = 0;
    using Entry = std::pair<std::string, std::shared_ptr<const GlyphOutline>>;
    std::list<Entry> m_order;  // most recent first
    std::unordered_map<std::string, std::list<Entry>::iterator> m_map;
};

// The cache the drawing windows share.
GlyphOutlineCache& TheGlyphOutlineCache();

// Whether an alignment code puts the text's bottom (8, 10, 14) or its
// baseline (24) on the anchor; everything else hangs from the top.
bool IsBottomTextAlignment(int32_t alignment);
bool IsBaselineTextAlignment(int32_t alignment);
// The horizontal part: 0 left, 2 right, 6 centre.
int32_t HorizontalTextAlignment(int32_t alignment);
