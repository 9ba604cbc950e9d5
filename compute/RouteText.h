#pragma once
// The route text of the definition dialogs as an editor: appending one
// station or a range with its checks, and Del, Edit and Ins at the
// selection of the route box. Ranges stay in their short form. The leg
// checks come in as callbacks, so a dialog without them (the block
// dialog) shares the editor.

#include <cstddef>
#include <functional>
#include <string>

class RouteTextEditor {
public:
    // Whether the job holds a station of this name.
    std::function<bool(const std::string&)> m_stationExists;
    // The check of one leg of an appended range, and of an insertion: 1
    // lets it pass. Unset: every leg passes.
    std::function<int16_t(const std::string&, const std::string&)> m_checkLine;
    // The check before one station is appended after the route: 1 lets it
    // pass. Unset: every leg passes.
    std::function<int16_t(const std::string&, const std::string&)> m_checkNewLeg;

    // Appends one station, or a range a-b, to `route`. A refused entry
    // ("Invalid Station !" or a failed leg check) leaves the route as it
    // was; true when the route changed.
    bool Append(std::string& route, const std::string& entry) const;

    // An entry that the route reads as a range: both sides of its first
    // dash begin with a digit (after blanks).
    static bool IsRange(const std::string& entry);
    // Every comma item of a typed text that the route reads as a range has
    // whole numbers either side of its dash, blanks around them aside:
    // "1e2-5" or "1-3x" is no range 1 to 5 or 1 to 3.
    static bool RangesReadWhole(const std::string& text);
    // The last station of a route, ranges expanded (17 for "12,14-17"); the
    // whole text when it cannot be expanded.
    static std::string LastStation(const std::string& route);
    // The first station of a text: the part before its first comma, or
    // everything after it when the comma comes first.
    static std::string FirstStation(const std::string& text);
    // One leading comma off, then one trailing comma or, without one, one
    // trailing dash.
    static std::string Trim(std::string part);

    // Del, Edit and Ins at the selection [start, start + length) of the
    // route. Each answers false, the route unchanged, for an empty or
    // out-of-range selection.
    static bool DeleteAt(std::string& route, size_t start, size_t length);
    static bool ReplaceAt(std::string& route, size_t start, size_t length,
                          const std::string& text);
    // The new text goes before the selection after the leg check from its
    // first station to the selection's first station.
    bool InsertAt(std::string& route, size_t start, size_t length, const std::string& text) const;

    // Every station of a text exists, ranges expanded; else two beeps and
    // "Invalid Station !".
    bool ValidateStations(const std::string& text) const;

private:
    bool Exists(const std::string& station) const;
    static void InvalidStation();
};

// ASCII letters to capitals; other bytes stay.
std::string ToUpperAscii(std::string text);
