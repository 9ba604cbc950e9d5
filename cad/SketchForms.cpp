/*
 * Holds the checks and decisions behind the sketch's line, switch and station dialogs, apart from
 * their widgets. The line dialog works on public text fields: the caller fills the boxes, calls an
 * event method, then shows the texts, focus and selection that method left behind. Lines are found
 * by station name when needed, so no line pointer is kept between calls. Typed values pass the
 * same two parsers whether they arrive by Enter or by OK. The dialogs are opened through an
 * installed service, with a do-nothing default behind it.
 */
#include "cad/SketchForms.h"

#include <cstdio>

#include "model/BearingParser.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/TokenReader.h"
#include "model/Workspace.h"
#include "platform/Codes.h"
#include "platform/Services.h"

namespace {

// Returning a reference lets SetSketchDialogs write the same static pointer that TheSketchDialogs
// reads. It is null until a service is installed.
SketchDialogs*& InstalledSketchDialogs() {
    static SketchDialogs* dialogs = nullptr;
    return dialogs;
}

void LineAttrWarn(const char* text) {
    Messages().MessageBox(text, "Warning", MsgButtons::Ok, MsgIcon::Warning);
}

std::string Formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The job's distance unit (metres without job particulars).
uint8_t JobDistanceUnit() {
    const JobInfo* info = theWorkspace().GetJobInfo();
    return info ? info->GetDistanceUnit() : static_cast<uint8_t>(kMetre);
}

// Packed ddd.mmss: degrees below 360, minutes and seconds below 60.
bool ParseLineBearing(const std::string& text, double& bearing) {
    double value = 0.0;
    // Exactly 360 is refused, so a full turn has to be typed as 0; 359.5959 still passes.
    if (!ReadTypedBearing(text, value) || value >= 360.0) return false;
    bearing = value;
    return true;
}

// A decimal number above 0 and nothing else.
bool ParseLineDistance(const std::string& text, double& distance) {
    double value = 0.0;
    // Written as !(value > 0.0) so that a NaN is refused along with zero and negatives. The
    // caller's distance is set only on success.
    if (!ReadTypedNumber(text, value) || !(value > 0.0)) return false;
    distance = value;
    return true;
}

}  // namespace

SketchDialogs& TheSketchDialogs() {
    static SketchDialogs none;
    return InstalledSketchDialogs() ? *InstalledSketchDialogs() : none;
}

void SetSketchDialogs(SketchDialogs* dialogs) { InstalledSketchDialogs() = dialogs; }

// ---- Line Attributes

std::string LineAttrForm::KindName(uint8_t kind) {
    switch (kind) {
    case kLineObserved: return "Measured";
    case kLinePO: return " PO";
    case kLineDirectComputed: return " Direct Line";
    case kLineDirect: return " Mean Line";
    case kLineConnection: return " Connection Line";
    case kLineAdopted: return " Adopted";
    case kLineAk: return " Akui";
    default: return " Computed";
    }
}

void LineAttrForm::OnInitDialog() {
    m_focus = kFrom;
    m_selectAll = true;
}

bool LineAttrForm::Refuse(const char* text, Control box) {
    LineAttrWarn(text);
    m_focus = box;
    m_selectAll = true;
    return false;
}

bool LineAttrForm::ReadBearing(double& bearing) {
    // Refuse runs only when the parse fails, and its false then becomes the result.
    return ParseLineBearing(m_bearing, bearing) || Refuse(kInvalidBearing, kBearing);
}

bool LineAttrForm::ReadDistance(double& distance) {
    return ParseLineDistance(m_distance, distance) || Refuse(kInvalidDistance, kDistance);
}

void LineAttrForm::OnEnter(Control focused) {
    switch (focused) {
    case kFrom:
        if (m_from.empty()) {
            Refuse(kInvalidStationId, kFrom);
            return;
        }
        m_focus = kTo;
        m_selectAll = true;
        return;
    case kTo:
        if (m_to.empty()) {
            Refuse(kInvalidStationId, kTo);
            return;
        }
        LookUp();
        m_focus = kFrom;
        m_selectAll = true;
        return;
    case kBearing: {
        double bearing = 0.0;
        if (!ReadBearing(bearing)) return;
        m_focus = kDistance;
        m_selectAll = true;
        return;
    }
    case kDistance: {
        double distance = 0.0;
        if (!ReadDistance(distance)) return;
        m_focus = kOk;
        m_selectAll = false;
        return;
    }
    case kOk: OnOK(); return;
    case kDelete: OnDelete(); return;
    }
}

void LineAttrForm::ShowLine() {
    MapObj* job = theMapObj();
    if (!job) return;
    ReducedLine* line = job->FindLine(m_from, m_to);
    // The typed direction is tried first; m_reversed ends up true only when the line was found
    // solely the other way round.
    m_reversed = false;
    if (!line) {
        line = job->FindLine(m_to, m_from);
        m_reversed = line != nullptr;
    }
    if (!line) return;
    // A line stored to-from has its bearing turned, so the box reads in the direction the stations
    // were typed.
    const double bearing = m_reversed ? line->GetBearing().GetReverseValue() : line->GetBearing().GetValue();
    // In the job's unit, the unit OK stores it in: an unchanged OK keeps
    // the length.
    double distance = 0.0;
    line->GetDistance().GetValueIn(JobDistanceUnit(), distance);
    m_bearing = Formatted(" %.4lf", bearing);
    m_distance = Formatted(" %.3lf", distance);
    line->GetFieldBookRefText(m_fieldBook);
    m_type = KindName(line->GetKind());
}

void LineAttrForm::LookUp() {
    if (m_from.empty() || m_to.empty()) return;
    // Emptied before the search, so a failed look-up can't leave the previous line's values beside
    // the new station names.
    m_bearing.clear();
    m_distance.clear();
    m_fieldBook.clear();
    m_type.clear();
    MapObj* job = theMapObj();
    if (!job || (!job->FindLine(m_from, m_to) && !job->FindLine(m_to, m_from))) {
        LineAttrWarn(kLineNotFoundWarning);
        return;
    }
    ShowLine();
}

void LineAttrForm::OnOK() {
    const FrameWaitCursor wait;
    if (m_from.empty() || m_to.empty()) return;
    MapObj* job = theMapObj();
    // Only the from-to line is taken for storing. A line held to-from would read the typed bearing
    // in its own, opposite direction, so it ends in the reversed warning below, although look-up
    // and delete accept it.
    ReducedLine* line = job ? job->FindLine(m_from, m_to) : nullptr;
    if (line) {
        // The same checks as Enter, before anything is stored.
        double bearing = 0.0, distance = 0.0;
        if (!ParseLineBearing(m_bearing, bearing)) {
            Messages().Beep();
            Refuse(kInvalidBearing, kBearing);
            return;
        }
        if (!ParseLineDistance(m_distance, distance)) {
            Messages().Beep();
            Refuse(kInvalidDistance, kDistance);
            return;
        }
        line->SetBearing(bearing, kAnglePacked);
        line->SetDistance(distance, JobDistanceUnit());
        // Reads the line back, so the boxes show the stored values in the display formats.
        ShowLine();
        m_focus = kFrom;
        m_selectAll = true;
        return;
    }
    Messages().Beep();
    if (job && job->FindLine(m_to, m_from)) {
        LineAttrWarn(kReversedLineFound);
        return;
    }
    Refuse(kLineNotFoundWarning, kFrom);
}

void LineAttrForm::OnDelete() {
    if (m_from.empty() || m_to.empty()) return;
    MapObj* job = theMapObj();
    if (!job || (!job->FindLine(m_from, m_to) && !job->FindLine(m_to, m_from))) {
        Messages().Beep();
        Refuse(kLineNotFoundWarning, kFrom);
        return;
    }
    // Anything other than Yes leaves the line and the boxes unchanged.
    if (Messages().AskYesNo(kAreYouSureDelete, "Warning") != kYes) return;
    job->DeleteLineBetween(m_from, m_to);
    m_from.clear();
    m_to.clear();
    m_bearing.clear();
    m_distance.clear();
    m_fieldBook.clear();
    m_type.clear();
    m_focus = kFrom;
    m_selectAll = true;
}

// ---- View Line Option

void SketchLineForm::Load(const SketchLineSwitches& switches) {
    // Only the value 1 ticks a box, while any nonzero value in slot 7 means Actual. A switch
    // holding 2 would therefore load unticked and be stored back as 0.
    for (size_t i = 0; i < m_ticked.size(); ++i) m_ticked[i] = switches[i] == 1;
    m_actual = switches[7] != 0;
}

void SketchLineForm::Store(SketchLineSwitches& switches) const {
    switches.fill(0);
    for (size_t i = 0; i < m_ticked.size(); ++i)
        if (m_ticked[i]) switches[i] = 1;
    switches[7] = m_actual ? 1 : 0;
}

// ---- Station ID

StationIdForm::Answer StationIdForm::OnOK(const std::string& text) {
    if (text.empty()) return kNothing;
    const MapObj* job = theMapObj();
    if (!job || !job->FindStationByName(text)) {
        LineAttrWarn(kInvalidStationId);
        return kRefused;
    }
    // Reached only for a station the job knows; a refused or empty entry keeps the earlier name.
    m_name = text;
    return kAccepted;
}
