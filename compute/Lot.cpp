#include "compute/Lot.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_set>

#include "model/JobInfo.h"
#include "model/LineFieldBook.h"
#include "model/MapObj.h"
#include "model/RouteString.h"
#include "model/StringList.h"
#include "model/Workspace.h"
#include "platform/Archive.h"
#include "platform/Codes.h"
#include "platform/Format.h"
#include "platform/Services.h"

IMPLEMENT_SERIAL(SpecialLot, Loop, 1)
IMPLEMENT_SERIAL(Lot, Loop, 1)

namespace {

// Region 21 names a lot by its number with an "L".
std::string RegionLotId(std::string_view id, int32_t lotNumber) {
    if (theWorkspace().GetRegionMode() == kRegion21) return Format("%dL", lotNumber);
    return std::string(id);
}

void WriteLotWords(Archive& ar, const std::vector<Lot*>& lots) {
    ar.WriteCount(static_cast<uint32_t>(lots.size()));
    for (const Lot* lot : lots) ar.WriteLong(lot ? lot->GetLotNumber() : 0);
}

// The stored words carry nothing: the lists are rebuilt from the route
// after the whole job is read. Skipped one by one, so a damaged count
// allocates nothing and ends the read at the end of the data.
void SkipLotWords(Archive& ar) {
    for (uint32_t n = ar.ReadCount(); n > 0; --n) ar.ReadDWord();
}

bool BeginsWithDigit(std::string_view text) {
    const size_t at = text.find_first_not_of(" \t\n\v\f\r");
    return at != std::string_view::npos && text[at] >= '0' && text[at] <= '9';
}

// A range the splitter refused to expand (too long, or beyond the number
// range) stays as written; read as a number it would name its first lot.
bool HasUnexpandedRange(const StringList& items) {
    for (const std::string& item : items) {
        const size_t dash = item.find('-');
        if (dash == std::string::npos || dash == 0) continue;
        if (BeginsWithDigit(std::string_view(item).substr(0, dash)) &&
            BeginsWithDigit(std::string_view(item).substr(dash + 1)))
            return true;
    }
    return false;
}

}  // namespace

// --- SpecialLot ----------------------------------------------------------------

SpecialLot::~SpecialLot() { EmptyLists(); }

void SpecialLot::EmptyLists() {
    if (!m_excluded.empty() || !m_included.empty()) JobChanges::Bump();
    m_excluded.clear();
    m_included.clear();
}

void SpecialLot::Serialize(Archive& ar) {
    Loop::Serialize(ar);
    if (ar.IsStoring()) {
        WriteLotWords(ar, m_excluded);
        WriteLotWords(ar, m_included);
        ar.WriteDouble(m_area);
        return;
    }
    EmptyLists();
    SkipLotWords(ar);
    SkipLotWords(ar);
    m_area = ar.ReadDouble();
}

int16_t SpecialLot::ParseLotList(Relink use) {
    std::string list;
    GetRoute(list);
    TrimBlanks(list);
    SetRoute(list);
    StringList items;
    if (!RouteString(list).SplitToList(items) || HasUnexpandedRange(items)) return kFailed;
    EmptyLists();
    for (const std::string& item : items) {
        // A blank item between two commas names no lot: the list box
        // skips it, and so does every reading of the stored list.
        if (item.find_first_not_of(" \t") == std::string::npos) continue;
        if (AddLotItem(item) != kAborted) continue;
        if (use == Relink::kFromDialog) SetRoute("");
        EmptyLists();
        return kFailed;
    }
    AddToJob();
    return kDone;
}

int16_t SpecialLot::AddLotItem(std::string_view item) {
    return AddLotByNumber(ParseInt(item)) == kAborted ? kAborted : kDone;
}

int16_t SpecialLot::AddLotByNumber(int32_t number) {
    const int64_t magnitude = number < 0 ? -static_cast<int64_t>(number) : number;
    MapObj* store = theMapObj();
    Lot* lot = store && magnitude <= std::numeric_limits<int32_t>::max()
                   ? store->FindLot(static_cast<int32_t>(magnitude))
                   : nullptr;
    if (lot) {
        JobChanges::Bump();
        (number > 0 ? m_included : m_excluded).push_back(lot);
        return kDone;
    }
    const std::string question = Format("Lot %ld Not Found !", static_cast<long>(magnitude));
    return Messages().AskYesNo(question, "Warning") == kNo ? kAborted : kFailed;
}

const Lot* SpecialLot::LotNamedTwice() const {
    std::unordered_set<const Lot*> seen;
    for (const std::vector<Lot*>* list : {&m_included, &m_excluded})
        for (const Lot* lot : *list)
            if (lot && !seen.insert(lot).second) return lot;
    return nullptr;
}

void SpecialLot::ForgetLot(const Lot* lot) {
    JobChanges::Bump();
    std::erase(m_excluded, lot);
    std::erase(m_included, lot);
}

// --- Lot -----------------------------------------------------------------------

Lot::Lot() = default;

Lot::Lot(int32_t lotNumber) : Lot(std::string_view(), lotNumber) {}

Lot::Lot(std::string_view id, int32_t lotNumber)
    : Loop(RegionLotId(id, lotNumber)), m_lotNumber(lotNumber) {}

Lot::Lot(KeepIdTag, std::string_view id, int32_t lotNumber) : Loop(id), m_lotNumber(lotNumber) {}

Lot::~Lot() = default;

void Lot::Serialize(Archive& ar) {
    Loop::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteLong(m_lotNumber);
        ar.WriteDouble(m_area);
        ar.WriteByte(m_controlLot);
        ar.WriteObject(m_specialLot.get());
        ar.WriteByte(m_meanLineOnly);
        ar.WriteString(m_paText);
        ar.WriteByte(m_reportByte);
        ar.WriteByte(m_suffixCode);
        ar.WriteString(m_extraText);
        return;
    }
    const uint8_t version = theWorkspace().GetVersionRead();
    m_lotNumber = ar.ReadLong();
    m_area = ar.ReadDouble();
    if (version >= 5)
        m_controlLot = ar.ReadByte();
    else
        SkipOldResults(ar);
    // The lot owns its special lot: a damaged file that names one twice is
    // refused by the second adoption rather than freeing it twice.
    m_specialLot = ar.ReadOwned<SpecialLot>();
    if (version >= 12) {
        m_meanLineOnly = ar.ReadByte();
        m_paText = ar.ReadString();
    }
    if (version >= 21) m_reportByte = ar.ReadByte();
    if (version >= 22) m_suffixCode = ar.ReadByte();
    if (version >= 26) m_extraText = ar.ReadString();
}

int16_t Lot::AddToJob() {
    MapObj* store = theMapObj();
    if (!store) return kFailed;
    store->AddLot(this);
    return kDone;
}

void Lot::GetIdChars(std::string& out) const {
    out = Format("%ld", static_cast<long>(m_lotNumber));
}

int16_t Lot::RemoveFromJob() {
    MapObj* store = theMapObj();
    if (store) {
        store->RemoveLotKey(this);
        // Special lots point at the lots they name; none may keep pointing
        // at one the caller is about to delete.
        for (const auto& [number, lot] : store->GetLots())
            if (lot && lot->m_specialLot) lot->m_specialLot->ForgetLot(this);
    }
    LeaveRouteLists();
    return kDone;
}

int16_t Lot::GetKind() const { return kKindLot; }

void Lot::GetArea(double& area) const { area = m_area; }

int16_t Lot::SetSpecialLot(std::string_view lotList) {
    // Parsed aside first, so that a list leading back to this lot is
    // refused before the lot's special lot changes: computing it would
    // never end.
    SpecialLot parsed;
    parsed.SetRoute(lotList);
    // A list refused keeps the lot's special lot as it was stored.
    if (parsed.ParseLotList(SpecialLot::Relink::kFromDialog) != kDone) return kFailed;
    if (parsed.LeadsTo(this)) {
        Messages().MessageBox(
            Format("Special Lot Loop At Lot %ld !", static_cast<long>(m_lotNumber)), "Warning",
            MsgButtons::Ok, MsgIcon::Warning);
        return kFailed;
    }
    // A lot named twice would be added or taken off twice (or added and
    // taken off): the true area would be wrong without a word.
    if (const Lot* twice = parsed.LotNamedTwice()) {
        Messages().MessageBox(
            Format("Lot %ld Is Listed More Than Once !", static_cast<long>(twice->GetLotNumber())),
            "Warning", MsgButtons::Ok, MsgIcon::Warning);
        return kFailed;
    }
    JobChanges::Bump();
    if (!m_specialLot) m_specialLot = std::make_unique<SpecialLot>();
    m_specialLot->TakeListsFrom(parsed);
    return kDone;
}

int16_t Lot::SearchDirectLines() {
    StringList stations;
    if (!SplitUnmarked(GetRouteText(), stations)) return kFailed;
    return SearchDirectLinesBetween(stations);
}
