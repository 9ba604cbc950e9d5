#pragma once
// The records of a loaded set of the department's submission files, and
// the five lists that own them. The readers (varlo/VarloFileSet.h) fill
// them; processing writes each lot's recomputed results beside the given
// values.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/Location.h"

// One .job record: the columns as read.
class VarloJobRecord {
public:
    std::string m_surveyFileNumber;
    std::string m_completionDate;
    std::string m_approvalDate;
    std::string m_startVolume;
    std::string m_startPage;
    std::string m_endVolume;
    std::string m_endPage;
};

// One .bkl record; the field assistant is the rest of the line without
// its line end.
class VarloFieldBookRecord {
public:
    std::string m_fieldBook;
    std::string m_surveyFileNumber;
    std::string m_fieldAssistant;
};

// One .ncp record: the ten columns as read.
class VarloLineRecord {
public:
    std::string m_fromStation;
    std::string m_fromMark;
    std::string m_fromStone;
    std::string m_toStation;
    std::string m_toMark;
    std::string m_toStone;
    std::string m_bearing;
    std::string m_distance;
    std::string m_fieldBookRef;
    std::string m_valueCode;
};

// One .tps block: its header line, and its other lines joined with ","
// (the closing "END" left out).
class VarloRouteRecord {
public:
    std::string m_header;
    std::string m_stations;
};

// One .bdy record. The base holds the given from-point.
class VarloBoundaryLine : public Location {
public:
    VarloBoundaryLine() = default;

    Location m_givenTo;
    Location m_calculatedTo;
    double m_bearing = 0.0;  // packed ddd.mmss as read
    double m_distance = 0.0;
    // Of the leg, from processing; 0 until processed.
    double m_latitude = 0.0;
    double m_departure = 0.0;
    // Texts as cut from their columns, blanks kept (the CP number trimmed).
    std::string m_fromMark;
    std::string m_fromStone;
    std::string m_toMark;
    std::string m_toStone;
    std::string m_fromType;
    std::string m_toType;
    std::string m_unit;
    std::string m_surveyClass;
    std::string m_lineCode;
    std::string m_valueCode;
    std::string m_cpNumber;
    std::string m_remark;
};

enum VarloAreaUnit : int16_t {
    kVarloAreaSquareMetres = 0,
    kVarloAreaHectares = 4,
};

// One lot of the set: the .lot record completed by its .bdy records.
class VarloLot {
public:
    // Recomputes the lot from its own boundary records, figure by figure
    // from the given coordinates of each figure's first point: the first
    // figure is the outer boundary, every further one a hole whose area is
    // taken off. 0 when a figure cannot be computed (the lot keeps what was
    // done before it, and its old coordinate check); else the coordinate
    // check is made and 1 answered.
    int16_t Process();
    // Passed unless a calculated to-point is more than 0.5 away from the
    // given one in easting or in northing. 1.
    int16_t CheckCoordinates();

    std::string m_upi;
    std::vector<std::unique_ptr<VarloBoundaryLine>> m_lines;
    double m_givenArea = 0.0;  // m²
    int16_t m_areaUnit = kVarloAreaSquareMetres;
    int16_t m_surveyClass = 1;
    std::string m_cpNumber;
    // Label point, kept as read.
    std::string m_labelEasting;
    std::string m_labelNorthing;

    // Results of processing.
    double m_calculatedArea = 0.0;
    int32_t m_precisionRatio = 0;
    double m_latitudeMisclosure = 0.0;
    double m_departureMisclosure = 0.0;
    double m_totalDistance = 0.0;
    int16_t m_coordinateCheck = 0;  // 1 passed, 0 failed
};

// The five lists of a loaded set, each owning its records.
class VarloRecordLists {
public:
    void AddLot(std::unique_ptr<VarloLot> lot);
    void AddJob(std::unique_ptr<VarloJobRecord> record) { m_jobs.push_back(std::move(record)); }
    void AddFieldBook(std::unique_ptr<VarloFieldBookRecord> record) {
        m_fieldBooks.push_back(std::move(record));
    }
    void AddRoute(std::unique_ptr<VarloRouteRecord> record) { m_routes.push_back(std::move(record)); }
    void AddLine(std::unique_ptr<VarloLineRecord> record) { m_lines.push_back(std::move(record)); }

    // The first lot of that UPI (exact, case-sensitive), or null.
    VarloLot* FindLot(const std::string& upi) const;
    // The lot at a 0-based position, or null out of range.
    VarloLot* GetLotAt(int32_t index) const;
    void DeleteLots();
    // Every list emptied.
    void Clear();

    const std::vector<std::unique_ptr<VarloLot>>& Lots() const { return m_lots; }
    const std::vector<std::unique_ptr<VarloJobRecord>>& Jobs() const { return m_jobs; }
    const std::vector<std::unique_ptr<VarloFieldBookRecord>>& FieldBooks() const {
        return m_fieldBooks;
    }
    const std::vector<std::unique_ptr<VarloRouteRecord>>& Routes() const { return m_routes; }
    const std::vector<std::unique_ptr<VarloLineRecord>>& Lines() const { return m_lines; }
    bool IsEmpty() const {
        return m_lots.empty() && m_jobs.empty() && m_fieldBooks.empty() && m_routes.empty() &&
               m_lines.empty();
    }

private:
    std::vector<std::unique_ptr<VarloLot>> m_lots;
    // First lot of each UPI: a boundary file of tens of thousands of
    // records looks each one up.
    std::unordered_map<std::string, VarloLot*> m_lotsByUpi;
    std::vector<std::unique_ptr<VarloJobRecord>> m_jobs;
    std::vector<std::unique_ptr<VarloFieldBookRecord>> m_fieldBooks;
    std::vector<std::unique_ptr<VarloRouteRecord>> m_routes;
    std::vector<std::unique_ptr<VarloLineRecord>> m_lines;
};
