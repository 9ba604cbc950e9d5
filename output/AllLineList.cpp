// The list of all lines of the job.

#include "output/AllLineList.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "model/MapObj.h"
#include "model/Marker.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "output/OutputDevice.h"
#include "platform/Format.h"

// A null station or one without a marker gives two empty texts, so a line's end can be passed in
// unchecked.
LineEndTexts LineEndTextsOf(const Station* station) {
    LineEndTexts texts;
    Marker* mark = station ? station->GetMarker() : nullptr;
    if (!mark) return texts;
    mark->GetAbbreviation(texts.mark);
    const std::string upper = mark->GetUpperNumber();
    // The upper number decides whether a stone is shown: "12" and "5" give "12/5", while an empty
    // upper number leaves the text empty even if a lower one exists.
    if (!upper.empty()) texts.stone = upper + "/" + mark->GetLowerNumber();
    return texts;
}

int32_t WriteAllLineList(const MapObj& store, OutputDevice& device) {
    device.WriteInputHeading();

    // The store iterates by FROM-TO key; a stable sort by number keeps that
    // order among equal numbers.
    std::vector<const ReducedLine*> lines;
    // The store's size is an upper bound, as null entries are skipped below.
    lines.reserve(store.GetLines().size());
    for (const auto& [key, line] : store.GetLines())
        if (line) lines.push_back(line.get());
    std::stable_sort(lines.begin(), lines.end(), [](const ReducedLine* a, const ReducedLine* b) {
        return a->GetNumber() < b->GetNumber();
    });

    std::string book;
    for (const ReducedLine* line : lines) {
        const LineEndTexts from = LineEndTextsOf(line->GetFromStation());
        const LineEndTexts to = LineEndTextsOf(line->GetToStation());
        line->GetFieldBookName(book);
        // The widths pad but never cut, so a name longer than ten characters pushes the later
        // columns right. A distance of 12.5 prints as "12.500" and four blanks. Kinds other than
        // kLineObserved print as COMP.
        device.WriteText(Format("%-10s%-10s%-10s%-10s%-10s%-10s%-10.4lf%-10.3lf%-10s  %s %d\r\n",
                                line->GetFromName().c_str(), from.mark.c_str(),
                                from.stone.c_str(), line->GetToName().c_str(), to.mark.c_str(),
                                to.stone.c_str(), line->GetBearing().GetValue(),
                                line->GetDistance().GetMetres(), book.c_str(),
                                line->GetKind() == kLineObserved ? "MEAS" : "COMP",
                                static_cast<int>(line->GetNumber())));
    }
    // The count leaves out the heading and the skipped null entries.
    return static_cast<int32_t>(lines.size());
}
