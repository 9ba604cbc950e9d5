#pragma once
// The coordinate dialog "Coordinate" (dialog 106) without its widgets: the
// job's stations with their coordinates, and giving one station its
// easting, northing, fixed status and reference name. The Qt dialog
// (compute/ui/CoordinateDlg.h) shows the texts and forwards the buttons
// and Enter.

#include <cstdint>
#include <string>
#include <vector>

class CoordinateForm {
public:
    enum class Control { Station, Northing, Easting, Reference, Fixed, Save, Other };

    static constexpr int kReferenceLength = 14;
    static constexpr int kListExtent = 1000;

    // The station the opener presets, and whether every loaded station
    // shows Fixed checked.
    std::string m_station;
    int16_t m_forceFixed = 0;
    // The numbers held, 0 at construction.
    double m_easting = 0;
    double m_northing = 0;
    std::string m_reference;

    virtual ~CoordinateForm() = default;

    void Open();
    // The list, sorted: ASCII letters folded, then bytes.
    void FillList();
    // The station of the station box into the other boxes; 0 after
    // "Invalid Station !".
    int16_t LoadStation();
    enum SaveResult { kSaved, kNoStation, kNoCoordinates };
    virtual SaveResult SaveStation();
    virtual void OnListDoubleClick(int index);
    void OnSave();
    void OnConversion();
    void OnEnter(Control from);

    // ---- What the dialog shows
    std::string m_stationText;
    std::string m_northingText;
    std::string m_eastingText;
    std::string m_referenceText;
    bool m_fixed = false;
    std::vector<std::string> m_entries;
    // The station each entry names, by entry.
    std::vector<std::string> m_entryStations;
    Control m_focus = Control::Station;
    int m_extent = 0;
};
