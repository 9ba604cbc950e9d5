#pragma once
// Whole-row walks through the field-book grid as a surveyor types a new row:
// From and To each a station with a mark, one without, or a new one;
// "KEEP DEFAULT MARKER" 0, 1 and 2; "USER DEFINE MARKER" 0 and 1; each mark
// popup answered with a mark or closed. One table, run on the scripted grid
// and on the Qt grid: the stored line and the marks of both stations (and of
// a station the row does not touch) must be what was typed and chosen.

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "entry/DataEntryView.h"
#include "entry/FBEntry.h"
#include "model/JobInfo.h"
#include "model/LineFieldBook.h"
#include "model/MapObj.h"
#include "model/Marker.h"
#include "model/ObservedLine.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Fakes.h"
#include "platform/Format.h"
#include "platform/GridEngine.h"

enum class WalkStation { Marked, Unmarked, New };

struct FBRowWalk {
    WalkStation from;
    WalkStation to;
    int16_t keep;        // "KEEP DEFAULT MARKER"
    int16_t userDefine;  // "USER DEFINE MARKER"
    bool choose;         // a popup is answered with a mark, else closed
};

// What a grid does for a walk.
class FBWalkDriver {
public:
    virtual ~FBWalkDriver() = default;
    virtual GridEngine& Engine() = 0;
    // Types the keys ('\r' Enter); a mark popup that comes up meanwhile is
    // answered `popupItem` (0 closes it). Answers how many came up.
    virtual int Type(const std::string& text, int popupItem) = 0;
};

struct FBWalkResult {
    std::string line;  // "from-to bearing distance", or "none"
    std::string fromMark;
    std::string toMark;
    std::string bystander;
    int popups = 0;
    std::vector<std::string> messages;
    // The legs typed after the walk's row, as stored.
    std::vector<std::string> legs;
    bool operator==(const FBWalkResult&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const FBWalkResult& r) {
    out << "{" << r.line << " | " << r.fromMark << " | " << r.toMark << " | " << r.bystander
        << " | popups " << r.popups << " | messages";
    for (const std::string& m : r.messages) out << " [" << m << "]";
    for (const std::string& leg : r.legs) out << " | " << leg;
    return out << "}";
}

namespace fbwalk {

constexpr int kFromChoice = 1021;  // "&1 BKB"
constexpr int kToChoice = 1034;    // "&4 BL"
inline const char* const kDefaultMarker = "TKL";

inline const char* FromName(WalkStation s) {
    return s == WalkStation::Marked ? "11" : s == WalkStation::Unmarked ? "21" : "31";
}
inline const char* ToName(WalkStation s) {
    return s == WalkStation::Marked ? "12" : s == WalkStation::Unmarked ? "22" : "32";
}

inline std::string MarkOf(MapObj& store, const std::string& name) {
    Station* station = store.FindStation(name);
    Marker* mark = station ? station->GetMarker() : nullptr;
    if (!mark) return "none";
    std::string text;
    mark->GetAbbreviation(text);
    const std::string upper = mark->GetUpperNumber();
    return upper.empty() ? text : text + " " + upper + "/" + mark->GetLowerNumber();
}

}  // namespace fbwalk

inline std::string WalkName(const FBRowWalk& w) {
    auto kind = [](WalkStation s) {
        return s == WalkStation::Marked ? "marked" : s == WalkStation::Unmarked ? "unmarked" : "new";
    };
    return Format("%s-%s keep%d user%d %s", kind(w.from), kind(w.to), int(w.keep), int(w.userDefine),
                  w.choose ? "chosen" : "closed");
}

// Every walk: popups answered or closed matter only where marks come from
// popups ("USER DEFINE MARKER" 0).
inline std::vector<FBRowWalk> FBRowWalks() {
    std::vector<FBRowWalk> walks;
    const WalkStation kinds[] = {WalkStation::Marked, WalkStation::Unmarked, WalkStation::New};
    for (int16_t userDefine : {int16_t(0), int16_t(1)})
        for (int16_t keep : {int16_t(0), int16_t(1), int16_t(2)})
            for (WalkStation from : kinds)
                for (WalkStation to : kinds)
                    for (bool choose : {true, false}) {
                        if (userDefine == 1 && !choose) continue;
                        walks.push_back({from, to, keep, userDefine, choose});
                    }
    return walks;
}

// What the walk must leave: the typed line; a station with a mark keeps it;
// one without takes the mark chosen from its popup, or, with none chosen or
// none offered, the setting's default (none, "DEFAULT MARKER", or the mark
// text last taken).
inline FBWalkResult ExpectedWalk(const FBRowWalk& w) {
    FBWalkResult r;
    r.line = Format("%s-%s 45.3020 12.345", fbwalk::FromName(w.from), fbwalk::ToName(w.to));
    r.bystander = "BKL 1/1";
    std::string last = "BKL";
    auto end = [&](WalkStation kind, const char* own, const char* ownText, const char* chosen) {
        if (kind == WalkStation::Marked) {
            last = ownText;
            return std::string(own);
        }
        if (w.userDefine == 0) {
            ++r.popups;
            if (w.choose) {
                last = chosen;
                return std::string(chosen);
            }
        }
        if (w.keep == 1) {
            if (w.userDefine == 1) last = fbwalk::kDefaultMarker;
            return std::string(fbwalk::kDefaultMarker);
        }
        if (w.keep == 2) return last;
        return std::string("none");
    };
    r.fromMark = end(w.from, "TKB 7/2", "TKB", "BKB");
    r.toMark = end(w.to, "PB 5/1", "PB", "BL");
    return r;
}

inline std::string StoredLineText(MapObj& store, const std::string& from, const std::string& to) {
    ReducedLine* line = store.FindLine(from, to);
    return line ? Format("%s-%s %.4f %.3f", line->GetFromName().c_str(), line->GetToName().c_str(),
                         line->GetBearing().GetValue(), line->GetDistance().GetValue())
                : "none";
}

// The legs typed after a walk's row: from its To on to 51, 52 ..., each
// with bearing 90 and distances 5, 6 ...
inline std::vector<std::string> ExpectedLegs(const FBRowWalk& w, int legs) {
    std::vector<std::string> out;
    std::string from = fbwalk::ToName(w.to);
    for (int k = 0; k < legs; ++k) {
        const std::string to = Format("%d", 51 + k);
        out.push_back(Format("%s-%s 90.0000 %d.000", from.c_str(), to.c_str(), 5 + k));
        from = to;
    }
    return out;
}

// Types the walk's row into a fresh job, then reads what the job holds. The
// field book holds `loaded` lines first (their stations marked BKL) and the
// row is typed on the row after them, the grid's last; `legs` legs follow
// it, typed by keys alone.
inline FBWalkResult RunFBRowWalk(FBWalkDriver& d, const FBRowWalk& w, int loaded = 0, int legs = 0) {
    Workspace workspace;
    SetWorkspace(&workspace);
    workspace.SetJobInfo(std::make_unique<JobInfo>());
    auto store = std::make_unique<MapObj>();
    SetMapObj(store.get());
    SetOutputDevice(nullptr);
    FakeMessageService messages;
    FakeFrameService frame;
    auto book = std::make_unique<LineFieldBook>(std::string_view("FB1"));
    book->AddToJob();
    LineFieldBook* fieldBook = book.release();
    workspace.SetCurrentFieldBook(fieldBook);
    workspace.SetShowMarker(1);
    workspace.SetShowPageEntry(0);
    workspace.SetUserDefineMarker(w.userDefine);
    workspace.SetKeepDefaultMarker(w.keep);
    workspace.SetDefaultMarker(fbwalk::kDefaultMarker);
    auto station = [](const char* name, const char* mark, const char* upper, const char* lower) {
        auto made = std::make_unique<Station>(name);
        made->AddToJob();
        Station* added = made.release();
        if (mark) added->SetMarkerText(mark, upper, lower);
    };
    station("11", "TKB", "7", "2");
    station("12", "PB", "5", "1");
    station("21", nullptr, "", "");
    station("22", nullptr, "", "");
    station("99", "BKL", "1", "1");
    for (int i = 0; i <= loaded && loaded > 0; ++i) station(Format("%d", 1001 + i).c_str(), "BKL", "", "");
    for (int i = 0; i < loaded; ++i) {
        auto line = std::make_unique<ObservedLine>();
        line->SetFromStation(Format("%d", 1001 + i));
        line->SetToStation(Format("%d", 1002 + i));
        line->SetBearing(10.0, kAnglePacked);
        line->SetDistance(5.0, kMetre);
        line->SetKind(kLineObserved);
        line->SetNumber(workspace.GetJobInfo()->NextLineNumber());
        line->SetFieldBook(fieldBook);
        if (line->StoreInJob()) line.release();
    }

    FBWalkResult r;
    {
        DataEntryView view(&d.Engine(), kEntryModeFieldBook);
        if (loaded > 0) d.Engine().GotoCell(0, loaded);
        const bool typedMarks = w.userDefine == 1;
        const int fromAnswer = w.choose ? fbwalk::kFromChoice : 0;
        const int toAnswer = w.choose ? fbwalk::kToChoice : 0;
        r.popups += d.Type(std::string(fbwalk::FromName(w.from)) + "\r", fromAnswer);
        // Typed marks: the mark cell is taken as it stands.
        if (typedMarks && w.from != WalkStation::Marked) r.popups += d.Type("\r", 0);
        r.popups += d.Type(std::string(fbwalk::ToName(w.to)) + "\r", toAnswer);
        if (typedMarks && w.to != WalkStation::Marked) r.popups += d.Type("\r", 0);
        r.popups += d.Type("45.3020\r", 0);
        r.popups += d.Type("12.345\r", 0);
        // Each station typed again, its mark popup closed; a station without
        // a mark leaves a typed mark cell with Enter.
        auto typeStation = [&](const std::string& name) {
            Station* known = store->FindStation(name);
            const bool marked = known && known->GetMarker() &&
                                known->GetMarker()->GetCode() != kNoMarkType;
            d.Type(name + "\r", 0);
            if (typedMarks && !marked) d.Type("\r", 0);
        };
        std::string from = fbwalk::ToName(w.to);
        for (int k = 0; k < legs; ++k) {
            const std::string to = Format("%d", 51 + k);
            typeStation(from);
            typeStation(to);
            d.Type("90\r", 0);
            d.Type(Format("%d\r", 5 + k), 0);
            r.legs.push_back(StoredLineText(*store, from, to));
            from = to;
        }
    }
    r.line = StoredLineText(*store, fbwalk::FromName(w.from), fbwalk::ToName(w.to));
    r.fromMark = fbwalk::MarkOf(*store, fbwalk::FromName(w.from));
    r.toMark = fbwalk::MarkOf(*store, fbwalk::ToName(w.to));
    r.bystander = fbwalk::MarkOf(*store, "99");
    r.messages = messages.Texts();
    SetOutputDevice(nullptr);
    store.reset();
    SetMapObj(nullptr);
    SetWorkspace(nullptr);
    return r;
}
