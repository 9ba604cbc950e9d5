#pragma once
// A survey station: its name (its key in the job store), boundary mark,
// coordinates, status in the computations and reference record.
//
// Ownership: the station owns its mark (a replaced mark is destroyed at
// once), its location and its working location. The drawing point that
// shows the location holds a plain pointer to it (see Location). The
// reference record belongs to the job store, like every field book.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "model/JobGeneration.h"
#include "model/Location.h"
#include "model/Marker.h"
#include "platform/Object.h"

class LineFieldBook;

enum StationStatus : uint8_t {
    kStationFresh = 0,     // no coordinates
    kStationFixed = 1,     // given coordinates, never recomputed
    kStationComputed = 2,  // derived by a computation
};

class Station : public CObject {
    DECLARE_SERIAL(Station)
public:
    // No mark, no location, status fresh, no reference record.
    Station();
    // The name without its leading and trailing blanks.
    explicit Station(std::string_view name);
    ~Station() override;
    Station(const Station&) = delete;
    Station& operator=(const Station&) = delete;

    // Name, mark, location, status and reference record. Reading puts a
    // reference record that the current job store has not filed under its
    // name on the store's list of reference records (once), so the store
    // owns it; without a current store the reference is not kept.
    void Serialize(Archive& ar) override;

    const std::string& GetName() const { return m_name; }
    void GetName(std::string& out) const { out = m_name; }
    void GetNameChars(std::string& out) const { out = m_name; }
    // Names are trimmed on the way in.
    void SetName(const std::string& name);
    void SetNameText(std::string_view name);

    Marker* GetMarker() const { return m_marker.get(); }
    // Takes the mark over; the previous one is destroyed.
    void SetMarker(Marker* mark);
    // Sets the code of the present mark, or gives the station a new plain
    // mark of that code.
    void SetMarkerType(uint8_t code);
    // A new mark parsed from the text: with stone numbers when either
    // number is not empty, else a plain one.
    void SetMarkerText(std::string_view text, const std::string& upper,
                       const std::string& lower);
    // A mark with stone numbers keeps its object, takes the numbers and
    // re-parses its code. A plain mark is replaced by one with stone
    // numbers, even when both are empty. Without a mark, as SetMarkerText.
    void ChangeMarkerText(std::string_view text, const std::string& upper,
                          const std::string& lower);

    uint8_t GetStatus() const { return m_status; }
    void SetStatus(uint8_t status) { m_status = status; }

    // Creates the location when absent, then sets its main pair; 1.
    int16_t SetCoordinates(double easting, double northing);
    // 1 with the location's pair; 0 with both kUnsetCoordinate when the
    // station has no location.
    int16_t GetCoordinates(double& easting, double& northing) const;
    // Null while the station has no coordinates.
    Location* GetLocation() const { return m_location.get(); }
    // The one test of whether a station stands anywhere, for every drawing
    // and export of the job's lines: a location that a computation, a fix
    // or a typed entry gave it. A station no route computed has none, or
    // holds the unset mark that a coordinate reset leaves (which would
    // otherwise put it at N 0, E 0).
    bool HasCoordinates() const;
    // The location when HasCoordinates, else null.
    Location* GetPlacedLocation() const { return HasCoordinates() ? m_location.get() : nullptr; }

    // The working location, created by SetAltCoordinates; never stored.
    int16_t SetAltCoordinates(double easting, double northing);
    Location* GetAltLocation() const { return m_altLocation.get(); }
    // The working location is forgotten (the sketch lays it out again).
    void ClearAltLocation() { m_altLocation.reset(); }

    // Renames the station's reference record, or makes a new unfiled one
    // (kind reference record, name cut to ten characters) that the current
    // job store keeps. 0 when there is no record and no job store to keep a
    // new one, else 1.
    int16_t SetReferenceName(std::string_view name);
    // The record's name, or an empty text.
    void GetReferenceName(std::string& out) const;
    LineFieldBook* GetReference() const { return m_reference; }

    // Set and read by the station clean-up only; not stored.
    uint8_t GetInUse() const { return m_inUse; }
    void SetInUse(uint8_t mark) { m_inUse = mark; }

    // Files the station in the current job store under its name (the store
    // takes it over); 0 when no job is open.
    int16_t AddToJob();
    // Takes the name key out of the current job store and hands the station
    // back to the caller; 1 when the store held it under its name.
    int16_t RemoveFromJob();

private:
    Saved<std::string> m_name;
    std::unique_ptr<Marker> m_marker;
    std::unique_ptr<Location> m_location;
    Saved<uint8_t> m_status = kStationFresh;
    Saved<LineFieldBook*> m_reference = nullptr;  // owned by the job store
    std::unique_ptr<Location> m_altLocation;
    uint8_t m_inUse = 0;
};
