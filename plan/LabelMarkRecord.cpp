// Who made each text of a job's drawings, kept after the job file's last
// record (plan/LabelMarkRecord.h).
#include "plan/LabelMarkRecord.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "drawing/GraphicContainer.h"
#include "drawing/GridCode.h"
#include "model/Attribute.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "plan/GraphicText.h"
#include "plan/Plan.h"
#include "platform/Archive.h"

namespace {

// Visits every text filed in the drawings (a text in several cells once per
// cell).
template <class Visit>
void ForEachText(const std::vector<GraphicContainer*>& drawings, Visit visit) {
    for (GraphicContainer* drawing : drawings) {
        if (!drawing) continue;
        for (const auto& [key, cell] : drawing->GetCells())
            if (cell) cell->Texts().ForEach([&](GraphicText* text) {
                visit(*drawing, text);
                return true;
            });
    }
}

bool IsKnownMaker(uint8_t maker) {
    switch (maker) {
        case kMadeByLabelling:
        case kLabelMovedByHand:
        case kLabelEditedByHand:
        case kLaidByFieldDiagram:
            return true;
        default:
            return false;
    }
}

// A 64-bit digest of the words and bytes put in, in order (FNV-1a over
// whole words and over bytes).
struct Digest {
    static constexpr uint64_t kPrime = 0x100000001B3ull;
    uint64_t value = 0xCBF29CE484222325ull;
    void Add(uint64_t word) { value = (value ^ word) * kPrime; }
    void Add(double number) {
        uint64_t bits;
        std::memcpy(&bits, &number, sizeof bits);
        Add(bits);
    }
    void Add(const std::string& text) {
        Add(static_cast<uint64_t>(text.size()));
        for (const unsigned char c : text) value = (value ^ c) * kPrime;
    }
};

// What a text is and shows, where, for the seal: the value its content
// holds rather than the text it formats to.
void AddText(Digest& digest, const GraphicText& text) {
    double x, y;
    text.GetPosition(x, y);
    digest.Add(x);
    digest.Add(y);
    digest.Add(text.GetAngle());
    digest.Add(static_cast<double>(text.GetHeight()));
    digest.Add(static_cast<uint64_t>(text.GetRole()) << 16 | text.GetLineNumber());
    const Attribute* content = text.GetAttribute();
    if (!content) return digest.Add(uint64_t{0xFFFF});
    const uint8_t type = content->GetType();
    digest.Add(static_cast<uint64_t>(type) << 8 | content->GetUnit());
    switch (type) {
        case kAttributeLotText: {
            int32_t lot = 0;
            content->GetLotNumber(lot);
            return digest.Add(static_cast<uint64_t>(static_cast<uint32_t>(lot)));
        }
        case kAttributeArea:
        case kAttributeAngle:
        case kAttributeLength: {
            double value = 0.0;
            content->GetValueInto(value);
            return digest.Add(value);
        }
        case kAttributeCoordinates: {
            double e = 0.0, n = 0.0;
            content->GetCoordinates(e, n);
            digest.Add(e);
            return digest.Add(n);
        }
        case kAttributeStoneNum: {
            std::string upper, lower;
            content->GetNumbers(upper, lower);
            digest.Add(upper);
            return digest.Add(lower);
        }
        default: {
            std::string shown;
            content->GetText(shown);
            return digest.Add(shown);
        }
    }
}

void AddEntry(Digest& digest, uint32_t index, uint8_t maker, const GraphicText* text) {
    digest.Add(static_cast<uint64_t>(index) << 8 | maker);
    if (text)
        AddText(digest, *text);
    else
        digest.Add(~uint64_t{0});
}

}  // namespace

std::vector<GraphicContainer*> DrawingsOf(const MapObj& store) {
    std::vector<GraphicContainer*> drawings;
    drawings.reserve(store.GetGraphicContainers().size());
    for (const auto& [name, drawing] : store.GetGraphicContainers())
        drawings.push_back(drawing.get());
    return drawings;
}

bool WriteLabelMarks(Archive& ar, const std::vector<GraphicContainer*>& drawings) {
    // What the user changed since the labelling laid its texts is told
    // first: the marks written are the ones labelling again goes by.
    for (GraphicContainer* drawing : drawings)
        if (auto* plan = dynamic_cast<Plan*>(drawing)) plan->SettleLabelMarks();
    // The archive wrote the drawings' texts cell by cell as they are walked
    // here, so their indexes come in order: a text met again (filed in
    // several cells) is found among those taken. Only when an index comes
    // out of order (a text written first by something else) are the marks
    // sorted. The list is kept from save to save.
    struct Mark {
        uint32_t index;
        uint8_t maker;
        const GraphicText* text;
        bool operator<(const Mark& o) const { return index < o.index; }
        bool operator==(const Mark& o) const { return index == o.index; }
    };
    static thread_local std::vector<Mark> marks;
    marks.clear();
    bool inOrder = true;
    ForEachText(drawings, [&](GraphicContainer&, const GraphicText* text) {
        const uint8_t maker = text->GetMaker();
        if (maker == kMadeByHand) return;
        const uint32_t index = ar.WrittenIndex(text);
        if (index == 0) return;
        if (inOrder) {
            if (marks.empty() || index > marks.back().index) {
                marks.push_back({index, maker, text});
                return;
            }
            const auto at = std::lower_bound(marks.begin(), marks.end(), Mark{index, 0, nullptr});
            if (at != marks.end() && at->index == index) return;
            inOrder = false;
        }
        marks.push_back({index, maker, text});
    });
    // A labelled plan whose texts are all the user's says so too: without
    // the record its texts would be judged by what they show.
    const bool labelled = std::any_of(drawings.begin(), drawings.end(), [](GraphicContainer* d) {
        return d && d->GetLabelled() == 1 && dynamic_cast<Plan*>(d) != nullptr;
    });
    if (marks.empty() && !labelled) return false;
    if (!inOrder) {
        std::sort(marks.begin(), marks.end());
        marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
    }
    ar.WriteString(kLabelMarkTag);
    ar.WriteCount(static_cast<uint32_t>(marks.size()));
    Digest digest;
    for (const Mark& mark : marks) {
        ar.WriteDWord(mark.index);
        ar.WriteByte(mark.maker);
        AddEntry(digest, mark.index, mark.maker, mark.text);
    }
    ar.WriteString(kLabelSealTag);
    ar.WriteDWord(static_cast<uint32_t>(marks.size()));
    ar.WriteDWord(ar.NextObjectIndex());
    ar.WriteDWord(static_cast<uint32_t>(digest.value));
    ar.WriteDWord(static_cast<uint32_t>(digest.value >> 32));
    // The plans still read without a record that could be used: the next
    // labelling of each tells its texts by what they show, and says so.
    std::vector<const std::string*> unknown;
    for (GraphicContainer* drawing : drawings)
        if (auto* plan = dynamic_cast<Plan*>(drawing); plan && plan->LabelMarksUnknown())
            unknown.push_back(&plan->GetName());
    ar.WriteCount(static_cast<uint32_t>(unknown.size()));
    for (const std::string* name : unknown) ar.WriteString(*name);
    return true;
}

void ReadLabelMarks(Archive& ar, const std::vector<GraphicContainer*>& drawings, ReadMarks& read) {
    read = ReadMarks{};
    // Only texts the job's drawings hold take a mark, so an entry of a
    // damaged record never reaches an object that is no such text.
    std::unordered_set<const CObject*> texts;
    ForEachText(drawings, [&](GraphicContainer&, GraphicText* text) { texts.insert(text); });
    // Every record was written with its indexes rising, each naming an
    // object read before it, and without a text made by hand: an entry
    // otherwise is one read out of step (a byte lost or put in), and so may
    // be every entry after it that still names a text.
    const auto damaged = [](const char* what) {
        throw ArchiveError(ArchiveError::Kind::BadIndex, std::string("Label mark ") + what);
    };
    Digest digest;
    std::vector<std::pair<GraphicText*, uint8_t>> marks;
    uint32_t last = 0;
    uint32_t entries = 0;
    for (uint32_t n = ar.ReadCount(); n > 0; --n) {
        const uint32_t index = ar.ReadDWord();
        const uint8_t maker = ar.ReadByte();
        if (index == 0 || index >= ar.GetLoadMark()) damaged("names no object read");
        if (index <= last) damaged("out of order");
        if (maker == kMadeByHand) damaged("of a text made by hand");
        last = index;
        ++entries;
        const CObject* object = ar.ObjectAt(index, nullptr);
        const bool isText = texts.count(object) > 0;
        auto* text = isText ? static_cast<GraphicText*>(const_cast<CObject*>(object)) : nullptr;
        AddEntry(digest, index, maker, text);
        if (text && IsKnownMaker(maker)) marks.emplace_back(text, maker);
    }
    read.marks = std::move(marks);
    read.entries = entries;
    read.digest = digest.value;
    read.read = true;
}

void ReadLabelSeal(Archive& ar, ReadMarks& read) {
    const uint32_t entries = ar.ReadDWord();
    const uint32_t objects = ar.ReadDWord();
    const uint64_t low = ar.ReadDWord();
    const uint64_t digest = low | static_cast<uint64_t>(ar.ReadDWord()) << 32;
    read.sealed = read.read && entries == read.entries && objects == ar.NextObjectIndex() &&
                  digest == read.digest;
    for (uint32_t n = ar.ReadCount(); n > 0; --n) read.unknownPlans.push_back(ar.ReadString());
    // A seal answers the marks just before it, once.
    read.read = false;
}

void TakeLabelMarks(const std::vector<GraphicContainer*>& drawings, const ReadMarks& read) {
    // The build that wrote version 31 kept who made each text in the
    // text's own record.
    if (theWorkspace().GetVersionRead() == kJobFileVersionTextMaker) return;
    if (!read.sealed) {
        for (GraphicContainer* drawing : drawings)
            if (auto* plan = dynamic_cast<Plan*>(drawing); plan && plan->GetLabelled() == 1)
                plan->SetLabelMarksUnknown(true);
        return;
    }
    std::unordered_map<const GraphicText*, Plan*> owners;
    ForEachText(drawings, [&](GraphicContainer& drawing, GraphicText* text) {
        owners.emplace(text, dynamic_cast<Plan*>(&drawing));
    });
    std::unordered_set<Plan*> marked;
    for (const auto& [text, maker] : read.marks) {
        text->SetMaker(maker);
        if (Plan* plan = owners.find(text)->second) marked.insert(plan);
    }
    // The plans' labels as read are the ones a change by hand is told from.
    for (Plan* plan : marked) plan->RecordLabelPlaces();
    for (GraphicContainer* drawing : drawings)
        if (auto* plan = dynamic_cast<Plan*>(drawing); plan && plan->GetLabelled() == 1 &&
                                                      std::find(read.unknownPlans.begin(),
                                                                read.unknownPlans.end(),
                                                                plan->GetName()) != read.unknownPlans.end())
            plan->SetLabelMarksUnknown(true);
}
