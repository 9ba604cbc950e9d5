#pragma once
// A survey line between two stations: the bearing and distance measured or
// adopted between them, its number, its kind, a remark, and the field book
// and page it was booked on. Routes of stations become legs by looking up
// the line between consecutive stations in either direction.
//
// ObservedLine (a line booked in a field book) and POLine (a line of a
// certified plan, which may carry adjusted values) differ from this class
// only in the virtual operations they override.
//
// Ownership: the job store owns the stations, the field book and every
// filed line. A line that the store refuses stays its caller's.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/Angle.h"
#include "model/JobGeneration.h"
#include "model/Length.h"
#include "platform/Object.h"

class LineFieldBook;
class MapObj;
class Station;

// Kind byte of a line.
enum LineKind : uint8_t {
    kLineNotValid = 0,        // not a line: the store's lookups pass over it
    kLineObserved = 1,        // booked in a field book
    kLinePO = 4,              // line of a certified plan
    kLineDirectComputed = 7,  // stored by a direct-line computation
    kLineDirect = 9,          // line of a mean line or of a configured direct line
    kLineConnection = 10,     // stored by a connection-line computation
    kLineAdopted = 11,        // values adopted from a block's mean line
    kLineAk = 14,             // AK line
};

// Line codes of the line exchange records (column 91 on), by what they
// build. Any other code builds an observed line.
enum LineRecordCode : int {
    kRecordObserved = 0,         // ObservedLine, kind 1
    kRecordDirect = 1,           // kind 9
    kRecordAk = 2,               // kind 14
    kRecordAdopted = 3,          // kind 11
    kRecordDirectComputed = 4,   // kind 7
    kRecordPO = 5,               // POLine, kind 4
    kRecordConnection = 6,       // kind 10
};

// What UpdateInJob answers for a line the job did not hold, so the caller
// can tell it from a replaced one.
enum : int16_t { kLineFiledNew = 8 };

// Pages a line can be booked on; 0 means no page.
constexpr uint8_t kMaxLinePage = 128;

// Why a fixed-column line record (.ln, .ncp, .pob) cannot be read or
// taken by a job: a record longer than its 92 columns, no from or to
// station or a line from a station to itself, a bearing or distance that
// is not wholly a number, a bearing that is no packed ddd.mmss, a distance
// not above zero, a page outside 0 to kMaxLinePage, a page or line code
// that is not a whole number. Empty when it can be taken.
std::string LineRecordFault(std::string_view record);

// A packed ddd.mmss bearing: under 360 degrees, minutes and seconds under
// 60 as its own digits give them (seconds may carry decimals: 45.30595).
bool IsPackedBearing(double value);

class ReducedLine : public CObject {
    DECLARE_SERIAL(ReducedLine)
public:
    // No stations, default bearing and distance, number 0, kind 0, empty
    // remark, no field book, page 0, not reversed, draw stamp 0.
    ReducedLine();
    ~ReducedLine() override;
    ReducedLine(const ReducedLine&) = delete;
    ReducedLine& operator=(const ReducedLine&) = delete;

    // Bearing and distance inline, the stations, number, kind, remark (from
    // version 4), field book and page (from version 20). A field book read
    // that the current store has not filed under its name is kept by the
    // store beside its filed books; without a current store it is dropped.
    void Serialize(Archive& ar) override;

    // --- virtual interface, in this order ---------------------------------
    // Adjusted values: only a PO line keeps them; the others ignore the
    // setters and answer their observed values.
    virtual void SetAdjustedBearing(double value, uint8_t unit);
    virtual void SetAdjustedDistance(double value, uint8_t unit);
    virtual const Angle& GetAdjustedBearing() const;
    virtual const Length& GetAdjustedDistance() const;
    virtual uint8_t IsAdjusted() const;
    virtual void SetAdjusted(uint8_t flag);
    // The adjusted values once set, else the observed ones.
    virtual const Angle& GetEffectiveBearing() const;
    virtual const Length& GetEffectiveDistance() const;
    // The effective bearing in packed ddd.mmss and distance in metres; 1.
    virtual int16_t GetValues(double& bearing, double& distance) const;
    virtual int32_t GetNumber() const;
    // 0 takes the next number of the job's line counter, any other value is
    // stored; answers 0. Observed and PO lines store any value and answer 1.
    virtual int16_t SetNumber(int32_t number);
    // Trims the caller's name in place and cuts it to a field book's
    // length; an empty name changes nothing and answers 0. Links the job's
    // record of that name, or a new one filed in the job as a reference
    // record (a found record keeps its kind). An observed line makes the
    // linked record a field book. Answers 1 (0 without a job).
    virtual int16_t SetFieldBookByName(std::string& name);
    // Only an observed line takes a field book this way (answers 1); the
    // others ignore it and answer 0.
    virtual int16_t SetFieldBook(LineFieldBook* book);
    // The field book's name, or an empty text; 1.
    virtual int16_t GetFieldBookName(std::string& out) const;
    virtual int16_t GetFieldBookNameChars(std::string& out) const;

    // --- stations ----------------------------------------------------------
    Station* GetFromStation() const { return m_from; }
    Station* GetToStation() const { return m_to; }
    // The station of that name in the current job store; a station the job
    // does not hold yet is made with the trimmed name and filed there.
    void SetFromStation(std::string_view name);
    void SetToStation(std::string_view name);
    void SetFromStationText(std::string_view name) { SetFromStation(name); }
    void SetToStationText(std::string_view name) { SetToStation(name); }
    // The current job store's station of that name, or null.
    static Station* LookupStation(std::string_view name);
    // The stations' names; empty for a missing station.
    const std::string& GetFromName() const;
    const std::string& GetToName() const;

    // --- values ----------------------------------------------------------
    const Angle& GetBearing() const { return m_bearing; }
    const Length& GetDistance() const { return m_distance; }
    // The values to change in place (their display form too). Like every
    // setter of a line, they move the job's generation on.
    Angle& EditBearing() {
        JobGeneration::Bump();
        return m_bearing;
    }
    Length& EditDistance() {
        JobGeneration::Bump();
        return m_distance;
    }
    // Through Angle::SetValue: packed values are kept as given, the other
    // units are brought below a full turn.
    void SetBearing(double value, uint8_t unit) {
        m_bearing.SetValue(value, unit);
        JobGeneration::Bump();
    }
    // With 3 decimals.
    void SetDistance(double value, uint8_t unit) {
        m_distance.Set(value, unit, 3);
        JobGeneration::Bump();
    }

    uint8_t GetKind() const { return m_kind; }
    int16_t SetKind(uint8_t kind) {
        m_kind = kind;
        JobGeneration::Bump();
        return 1;
    }
    const std::string& GetRemark() const { return m_remark; }
    void SetRemark(const std::string& remark) { m_remark = remark; }

    // --- field book and page ---------------------------------------------
    LineFieldBook* GetFieldBook() const { return m_fieldBook; }
    uint8_t GetPage() const { return m_page; }
    // Pages 0 to 128 are stored; any other value is ignored.
    void SetPage(int page);
    // The field book's name (empty without one), then "/<page>" when the
    // page is not 0; 1.
    int16_t GetFieldBookRef(std::string& out) const;
    int16_t GetFieldBookRefText(std::string& out) const { return GetFieldBookRef(out); }

    // The ends and values as the last lookup found the line: for a line
    // found reversed the to-station first and the back bearing, else the
    // stored order and bearing. Distance in metres. Answers 1.
    int16_t GetEndsAndValues(std::string& from, std::string& to, double& bearing,
                             double& distance) const;

    // 1 while the line is used against its stored direction; the store's
    // lookups clear it. Not stored.
    uint8_t GetReversed() const { return m_reversed; }
    void SetReversed(uint8_t reversed) { m_reversed = reversed; }

    // Which drawing (or drawing pass) last handled the line, so a line
    // lying in several cells is drawn or labelled once. Not stored.
    uint32_t GetDrawStamp() const { return m_drawStamp; }
    void SetDrawStamp(uint32_t id) { m_drawStamp = id; }
    int16_t HasDrawStamp(uint32_t id) const { return m_drawStamp == id ? 1 : 0; }
    // The plan-labelling pass that last labelled the line, kept apart from
    // the draw stamp so that a pass number equal to a drawing's id cannot
    // hide the line from that drawing. Not stored.
    uint32_t GetLabelStamp() const { return m_labelStamp; }
    void SetLabelStamp(uint32_t pass) { m_labelStamp = pass; }
    int16_t HasLabelStamp(uint32_t pass) const { return m_labelStamp == pass ? 1 : 0; }

    // --- filing ------------------------------------------------------------
    // Files the line in the current job store under its FROM-TO key (the
    // store takes it over); 0 without a job.
    int16_t AddToJob();
    // Files a new line next to the job's lines between the same stations
    // (looked up as from-to, then to-from):
    //  - none: filed, "%s - %s Line Stored !"; 1.
    //  - one with the same number: it is replaced (to the deleted-lines
    //    list, so drawings that show it keep a live object; a line filed
    //    again after an edit stays itself), "%s - %s Line Updated !"; 1.
    //  - one of kind 1, 14 or 4 with another number: refused, the job
    //    untouched; "Identical Line Found ! Ignored !" in the status bar
    //    while line files are imported, else a message box; 0. The caller
    //    keeps the refused line.
    //  - one of another kind: it goes to the deleted-lines list and the new
    //    line is filed silently; 1.
    int16_t StoreInJob();
    // As StoreInJob, but a line new to the job shows "%s - %s Line
    // Updated !" and answers kLineFiledNew, and a refusal always shows the
    // message box.
    int16_t UpdateInJob();

    // --- imports -----------------------------------------------------------
    // Both build a new line and file it; the line they are called on only
    // serves as the reader.
    //
    // One fixed-column line exchange record (a trailing "\r" or "\n" is
    // dropped first; columns past the end read as blank). A blank station
    // name or a distance below 0.00001 drops the record: 0, nothing
    // changed, the counter kept. Otherwise the counter advances and numbers
    // the line; a line the job refuses answers 0 and leaves the job as it
    // was. The stations' marks and the field book are set once the line is
    // filed. Answers 1 when filed.
    int16_t ReadFromRecord(std::string_view record, int32_t& counter);
    // The current input source's next observation record, as an observed
    // line numbered with the counter (which the caller advances). An
    // unreadable record shows "Wrong File Format " and answers 0; the end
    // of the input answers 0 silently; a refused line answers 0 and leaves
    // the job as it was. Answers 1 when filed.
    int16_t ReadLineFile(int32_t& counter);

protected:
    void StoreNumber(int32_t number) { m_number = number; }
    void LinkFieldBook(LineFieldBook* book) { m_fieldBook = book; }

private:
    int16_t FileInJob(bool update);
    static Station* StationNamed(std::string_view name);

    Saved<Station*> m_from = nullptr;     // owned by the job store
    Saved<Station*> m_to = nullptr;       // owned by the job store
    Angle m_bearing;
    Length m_distance;
    Saved<int32_t> m_number = 0;
    Saved<uint8_t> m_kind = kLineNotValid;
    Saved<std::string> m_remark;
    Saved<LineFieldBook*> m_fieldBook = nullptr;  // owned by the job store
    Saved<uint8_t> m_page = 0;
    uint8_t m_reversed = 0;
    uint32_t m_drawStamp = 0;
    uint32_t m_labelStamp = 0;
};
