#pragma once
// The transfer file of the drawing product ("<job folder>/<name>_x.dat"):
// a header with the drawing's extent and the job's place particulars, one
// object per lot with its boundary legs, one per connection line, each leg
// with bearing, distance and both end stations with their marks. Written a
// line at a time through a DxfWriter used only for its text output; the
// current output device stays as it is.

#include <cstdint>
#include <span>
#include <string>

class Lot;

// The name the file is written under; empty until a command sets it to the
// job name.
const std::string& GetTransferName();
void SetTransferName(const std::string& name);

// Writes the file for the lots given, then the job's connection lines. 1
// when written; 0 when it could not be made or written (the file and the
// reason are named; "File Open Error !" without a job), the old file then
// staying.
int16_t WriteTransferFile(std::span<Lot* const> lots);

// All Lots: every lot of the job by number.
int16_t TransferAllLots();

// The lot-range dialog "Export Lots Within This range" as the Selected
// command asks it. The drawing window installs its form; without one the
// dialog answers Cancel.
class LotRangeDialog {
public:
    virtual ~LotRangeDialog() = default;
    // 1 on OK with the lots entered ("3-5,9"), 0 on Cancel.
    virtual int16_t AskLotRange(std::string& lots) = 0;
};
LotRangeDialog& TheLotRangeDialog();
// Null restores the cancelling default. The caller keeps ownership.
void SetLotRangeDialog(LotRangeDialog* dialog);

// Selected: the lots of the range entered, in order, up to the first lot
// that is not in the job ("Lot %ld Not Found !"). 0 on Cancel, on a range
// that cannot be expanded, and when the file is not written.
int16_t TransferSelectedLots();
