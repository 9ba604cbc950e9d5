/*
 * Keeps a station's name, mark, locations and reference record, and collects the names of lines
 * that cannot be used because an end has no coordinates. The station owns its mark and locations,
 * while filing and reference records go through the current job store, which is looked up at each
 * call and may be absent. HasCoordinates is the test behind the line checks: UnplacedLines::Check
 * gathers the failing names, and Text and Report then turn them into one message.
 */
#include "model/Station.h"

#include "model/LineFieldBook.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/UnplacedLines.h"
#include "platform/Archive.h"
#include "platform/Format.h"
#include "platform/Services.h"

IMPLEMENT_SERIAL(Station, CObject, 1)

Station::Station() = default;

Station::Station(std::string_view name) { SetNameText(name); }

Station::~Station() { JobGeneration::Bump(); }

void Station::Serialize(Archive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteString(m_name);
        // The mark and the location are handed over even when null, so each has its place in the
        // record and the reader can take the items back in the same fixed order.
        ar.WriteObject(m_marker.get());
        ar.WriteObject(m_location.get());
        ar.WriteByte(m_status);
        ar.WriteObject(m_reference);
        return;
    }
    m_name = ar.ReadString();
    JobGeneration::Bump();
    // A mark or location named by two stations of a damaged file is refused
    // by the second adoption, never owned twice.
    m_marker = ar.Adopt(ar.ReadRef<Marker>());
    m_location = ar.Adopt(ar.ReadRef<Location>());
    // The flag is set here as well as in SetCoordinates, so a location carries it whether it was
    // read or newly made.
    if (m_location) m_location->SetStationHeld(true);
    m_status = ar.ReadByte();
    LineFieldBook* reference = ar.ReadRef<LineFieldBook>();
    MapObj* store = theMapObj();
    m_reference = reference && store ? store->KeepReferenceRecord(ar, reference) : nullptr;
}

void Station::SetName(const std::string& name) { SetNameText(name); }

void Station::SetNameText(std::string_view name) {
    std::string trimmed(name);
    TrimBlanks(trimmed);
    m_name = trimmed;
    JobGeneration::Bump();
}

void Station::SetMarker(Marker* mark) {
    // Resetting the pointer to the mark it already holds would destroy that mark and leave the
    // station pointing at freed memory.
    if (mark == m_marker.get()) return;
    JobChanges::Bump();
    m_marker.reset(mark);
}

void Station::SetMarkerType(uint8_t code) {
    if (m_marker) {
        m_marker->SetCode(code);
        return;
    }
    JobChanges::Bump();
    m_marker = std::make_unique<Marker>(code);
}

void Station::SetMarkerText(std::string_view text, const std::string& upper,
                            const std::string& lower) {
    JobChanges::Bump();
    // One number is enough: "12" with an empty lower number gives a MarkerNumber, two empty ones a
    // plain Marker.
    if (!upper.empty() || !lower.empty())
        m_marker = std::make_unique<MarkerNumber>(text, upper, lower);
    else
        m_marker = std::make_unique<Marker>(text);
}

void Station::ChangeMarkerText(std::string_view text, const std::string& upper,
                               const std::string& lower) {
    if (!m_marker) {
        SetMarkerText(text, upper, lower);
        return;
    }
    // An answer of 1 means the present mark took the numbers, so it stays and just its code is
    // parsed anew. With any other answer the code below replaces it, and pointers to the old mark
    // become invalid.
    if (m_marker->SetNumbers(upper, lower) == 1) {
        m_marker->SetFromText(text);
        return;
    }
    JobChanges::Bump();
    m_marker = std::make_unique<MarkerNumber>(text, upper, lower);
}

int16_t Station::SetCoordinates(double easting, double northing) {
    if (!m_location) {
        m_location = std::make_unique<Location>();
        m_location->SetStationHeld(true);
    }
    // An existing location is changed in place, so a drawing point that refers to it stays valid
    // and sees the new pair.
    m_location->SetXY(easting, northing);
    return 1;
}

int16_t Station::GetCoordinates(double& easting, double& northing) const {
    if (!m_location) {
        easting = kUnsetCoordinate;
        northing = kUnsetCoordinate;
        return 0;
    }
    m_location->GetXY(easting, northing);
    return 1;
}

// One unset coordinate is enough to fail. GetCoordinates, in contrast, answers 1 for any location,
// even one holding the unset mark, so its result does not show that a station is placed.
bool Station::HasCoordinates() const {
    if (!m_location) return false;
    double easting = 0.0, northing = 0.0;
    m_location->GetXY(easting, northing);
    return easting != kUnsetCoordinate && northing != kUnsetCoordinate;
}

int16_t Station::SetAltCoordinates(double easting, double northing) {
    if (!m_altLocation) m_altLocation = std::make_unique<Location>();
    m_altLocation->SetXY(easting, northing);
    return 1;
}

int16_t Station::SetReferenceName(std::string_view name) {
    if (m_reference) {
        m_reference->SetNameText(name);
        return 1;
    }
    MapObj* store = theMapObj();
    // Tested before the record is made, since without a store nobody would own it.
    if (!store) return 0;
    auto record = std::make_unique<LineFieldBook>(name);
    record->SetKind(kReferenceRecord);
    m_reference = store->AddReferenceRecord(record.release());
    return 1;
}

void Station::GetReferenceName(std::string& out) const {
    if (m_reference)
        out = m_reference->GetName();
    else
        out.clear();
}

int16_t Station::AddToJob() {
    MapObj* store = theMapObj();
    if (!store) return 0;
    // The store takes over this very object, so the station must be on the heap and have no other
    // owner.
    return store->AddStation(this);
}

int16_t Station::RemoveFromJob() {
    MapObj* store = theMapObj();
    return store ? store->RemoveStationKey(this) : 0;
}

// ---- Lines left out for want of coordinates

namespace {

constexpr size_t kUnplacedNamesShown = 20;

bool StandsSomewhere(const Station* station) { return station && station->HasCoordinates(); }

}  // namespace

bool HasPlacedEnds(const ReducedLine& line) {
    return StandsSomewhere(line.GetFromStation()) && StandsSomewhere(line.GetToStation());
}

bool UnplacedLines::Check(const Station* from, const Station* to, const std::string& name) {
    if (StandsSomewhere(from) && StandsSomewhere(to)) return true;
    // The set filters repeats while the list keeps the order of first appearance. "7-8" checked
    // twice is reported once, but "8-7" is another name and counts separately.
    if (m_seen.insert(name).second) m_names.push_back(name);
    return false;
}

bool UnplacedLines::Check(const ReducedLine& line) {
    return Check(line.GetFromStation(), line.GetToStation(),
                 line.GetFromName() + "-" + line.GetToName());
}

std::string UnplacedLines::Text(const char* done) const {
    if (m_names.empty()) return {};
    const size_t count = m_names.size();
    std::string text = Format(count == 1 ? "%ld line not %s, a station at its end has no coordinates :"
                                         : "%ld lines not %s, a station at their end has no coordinates :",
                              static_cast<long>(count), done);
    // With 23 names the first 20 are listed, followed by " and 3 more"; with exactly 20 nothing is
    // added. The first name follows the colon after a blank, the later ones after a comma.
    for (size_t i = 0; i < count && i < kUnplacedNamesShown; ++i) text += (i ? ", " : " ") + m_names[i];
    if (count > kUnplacedNamesShown) text += Format(" and %ld more", static_cast<long>(count - kUnplacedNamesShown));
    return text;
}

void UnplacedLines::Report(const char* done) const {
    if (m_names.empty()) return;
    Messages().MessageBox(Text(done), "Warning", MsgButtons::Ok, MsgIcon::Warning);
}
