#pragma once
// The state of one run of the program that every subsystem reads: the job
// file versions, the region mode, the DXF settings the texts depend on, and
// the open job's particulars. It grows with the job, settings and window
// state as those parts arrive.

#include <cstdint>
#include <memory>

#include "model/ActiveView.h"
#include "model/JobInfo.h"
#include "plan/TextDrv.h"

// Version byte of the job files this program writes.
enum JobFileVersion : uint8_t { kJobFileVersion = 30 };

// Region modes: each selects a boundary-mark code set and several labels.
enum RegionMode : int16_t {
    kRegion21 = 21,
    kRegion22 = 22,
    kRegion23 = 23,  // the default set
};

// The "DXF Version" setting; 0 writes plain text for MapInfo.
enum DxfVersion : int16_t {
    kDxfMapInfo = 0,
    kDxfVersion12 = 12,
    kDxfVersion14 = 14,
};

// How area texts write square metres in DXF output.
enum DxfSquareMetreFormat : int16_t {
    kDxfSqmRomanSimplex = 0,  // " m"
    kDxfSqmAutoLisp = 1,      // " %%200"
    kDxfSqmStandardM2 = 2,    // " m2"
    kDxfSqmStandardM = 3,     // " m"
    kDxfSqmSuperscript = 4,   // " m" and superscript two
};

class Workspace {
public:
    Workspace();
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    // Version byte of the job file being read; every record's Serialize
    // branches on it. Saving sets it to the version written.
    uint8_t GetVersionRead() const { return m_versionRead; }
    void SetVersionRead(uint8_t version) { m_versionRead = version; }
    uint8_t GetVersionWritten() const { return m_versionWritten; }

    int16_t GetRegionMode() const { return m_regionMode; }
    void SetRegionMode(int16_t mode) { m_regionMode = mode; }

    int16_t GetDxfVersion() const { return m_dxfVersion; }
    void SetDxfVersion(int16_t version) { m_dxfVersion = version; }

    int16_t GetDxfSquareMetreFormat() const { return m_dxfSquareMetreFormat; }
    void SetDxfSquareMetreFormat(int16_t format) { m_dxfSquareMetreFormat = format; }

    // "COORDINATES DECIMAL": decimal places of coordinate texts.
    int16_t GetCoordinatesDecimal() const { return m_coordinatesDecimal; }
    void SetCoordinatesDecimal(int16_t decimals) { m_coordinatesDecimal = decimals; }

    // The active drawing window; null while none is open. Not owned.
    ActiveDrawingView* GetActiveCadView() const { return m_activeCadView; }
    void SetActiveCadView(ActiveDrawingView* view) { m_activeCadView = view; }

    // The stroke font, held for the whole run.
    TextDrv& GetTextDrv() { return m_textDrv; }
    const TextDrv& GetTextDrv() const { return m_textDrv; }

    // The open job's particulars, owned here; null when no job is open.
    JobInfo* GetJobInfo() const { return m_jobInfo.get(); }
    void SetJobInfo(std::unique_ptr<JobInfo> info);

private:
    uint8_t m_versionRead = kJobFileVersion;
    uint8_t m_versionWritten = kJobFileVersion;
    int16_t m_regionMode = kRegion23;
    int16_t m_dxfVersion = kDxfVersion12;
    int16_t m_dxfSquareMetreFormat = kDxfSqmRomanSimplex;
    int16_t m_coordinatesDecimal = 3;
    ActiveDrawingView* m_activeCadView = nullptr;
    TextDrv m_textDrv;
    std::unique_ptr<JobInfo> m_jobInfo;
};

// The program-wide workspace. SetWorkspace puts another one in place (tests,
// the job export); the caller keeps ownership. Null puts the program's own
// workspace back.
Workspace& theWorkspace();
void SetWorkspace(Workspace* workspace);
