#pragma once
// A station route: station names separated by commas, where an item a-b of
// two numbers stands for every station from a to b (12-15 is 12,13,14,15;
// 15-12 runs downwards). In block routes a leading "-" marks the far end of
// a dividing line. Items are taken as they stand: blanks inside an item
// stay, duplicates and order are kept, empty items (",,") are skipped, and
// station names are compared case-sensitively.

#include <string>
#include <string_view>

class StringList;

class RouteString {
public:
    // Most stations one range, and one whole route, is expanded to; a longer
    // range is a bad range and a longer route is refused, so a mistyped or
    // damaged route cannot exhaust memory.
    static constexpr long long kMaxRangeStations = 100000;

    // Kinds answered by LocateItem.
    enum ItemKind : int {
        kAtStart = 1,
        kInside = 2,
        kAtEnd = 3,
        kWholeRoute = 4,
    };

    RouteString() = default;
    explicit RouteString(std::string text) : m_text(std::move(text)) {}

    // Replaces the route text; answers 1.
    int Assign(const std::string& text);

    // Adds the stations of one route item to the list. An item is a range
    // only when the texts before and after its first dash both begin with a
    // digit (after blanks); any other item is one station, added as written.
    // Answers 0, adding nothing, for an item that begins with a dash and for
    // a bad range (more than kMaxRangeStations stations, or a number beyond
    // the int range); 1 otherwise.
    static int ExpandRange(StringList& list, std::string_view item);
    // Whether ExpandRange expands the item as a range (a bad range is not).
    static bool IsRangeItem(std::string_view item);

    // The route with every range expanded, items joined by ",". A route
    // without a dash comes back as it is. Answers 0, leaving `out`
    // unchanged, for a route without items, with an item ExpandRange
    // refuses, or of more than kMaxRangeStations stations in all.
    int ExpandRanges(std::string& out) const;

    // Adds every station of the route to the list, ranges expanded; an item
    // ExpandRange refuses is added as written. Answers 0, adding nothing,
    // when the route has no item or more than kMaxRangeStations stations in
    // all.
    int SplitToList(StringList& list) const;

    // Makes `route` the route text, then removes from `route` every marked
    // station: each dash with the text after it, up to and including the
    // next comma (or to the end). 1,2,-7,3,-6,4,5,6,7,8,1 gives the block's
    // perimeter 1,2,3,4,5,6,7,8,1.
    void CollapsePairs(std::string& route);

    // The text after the last comma, or the whole route without a comma.
    // Both answer 1.
    int LastItem(std::string& out) const;
    int LastItemString(std::string& out) const;

    // Where a station stands in a route, tried in this order:
    //   kWholeRoute  the route is the station (position not set);
    //   kInside      ",station," occurs: position of its first comma;
    //   kAtStart     the route begins with "station," or, for a marked
    //                first station, "-station,": position of the name;
    //   kAtEnd       the route ends with ",station": position of the comma.
    // Answers 1 when found; 0 with position -1 and kind untouched when not.
    static int LocateItem(std::string_view route, std::string_view station, int& position,
                          int& kind);
    // Position of the first comma of ",station," in the route, -1 when
    // absent. Answers 1.
    static int FindInnerItem(std::string_view route, std::string_view station, int& position);

private:
    std::string m_text;
};
