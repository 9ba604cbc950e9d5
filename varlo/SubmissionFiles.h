#pragma once
// The department's six submission files of a job, written into the job's
// VARLO folder: the job file (.job), the field-book file (.bkl), the
// boundary file (.bdy), the lot file (.lot), the line file (.ncp, see
// LineRecords.h) and the route file (.tps). Every record is a fixed-column
// line ended by CR LF; a value longer than its field is written whole and
// shifts the rest of its record. Each writer opens and closes the numbered
// report file of its code and answers 1 only when the file was opened and
// written out; a file that cannot be opened is told by the report-file
// switch.

#include <cstdint>
#include <map>
#include <string>
#include <unordered_set>

class CalVol;
class JobInfo;
class Lot;
class OutputDevice;
class ReducedLine;
class SpecialLot;
class Station;

// The open job's particulars, or empty ones without a job.
const JobInfo& VarloJobInfo();

// ---- Survey file number and the .job and .bkl records

// A survey file number may hold two numbers joined by '&': the first is
// the text before the first '&' (blanks before the '&' left off: the
// column pads with blanks anyway), the second the text after it, less one
// blank right after the '&' ("A&B": "A" and "B", never "A" and ""). The
// Job Information check and the writers split by this one function.
struct SurveyFileNumbers {
    std::string first;
    std::string second;
    bool two = false;
};
SurveyFileNumbers SplitSurveyFileNumber(const std::string& reference);

// One .job record (52 characters and CR LF when nothing overflows).
std::string FormatVarloJobRecord(const std::string& number, const JobInfo& job,
                                 const CalVol& volume);
// One .bkl record (61 characters and CR LF).
std::string FormatVarloBklRecord(const std::string& book, const std::string& number,
                                 const std::string& assistant);

// What the .job writer found.
struct VarloJobResult {
    int16_t written = 0;  // 1 when the file was opened and written out
    bool goOn = true;     // false: a used volume lacks its end page
};
// The .job file: one record per used computation volume and survey file
// number. A used volume without an end page ends the file at that volume
// with "Please Check Cal Vol Entry !" ("Error") and stops the generation;
// no used volume at all is warned of and generation goes on.
VarloJobResult WriteVarloJobFile();
// The .bkl file: a record per field book (reference records left out) and
// survey file number, with the job's values where the book has none.
int16_t WriteVarloBklFile();

// ---- Lots and boundaries

// The lot's land-parcel identifier: its 9-character UPI prefix and the lot
// number, else the job's state, district and mukim codes, section and the
// lot number.
std::string VarloUpi(const Lot& lot, const JobInfo& job);
// An area of `squareMetres` in hectares, its decimals by size (the job's
// area decimals in region mode 21).
std::string HectareText(double squareMetres);
// An area in square metres with `decimals` decimals (4 for 5).
std::string SquareMetreText(double squareMetres, int16_t decimals);
// Lots that neither the .bdy nor the .lot file carries: mean-line-only
// lots, frame lots and lot number 0.
bool IsLeftOutOfVarloFiles(const Lot& lot);

// One .bdy record of `line` as a route uses it (reversed: ends swapped,
// back bearing).
std::string FormatBoundaryRecord(const ReducedLine& line, bool reversed, const std::string& upi,
                                 int16_t surveyClass, const char* valueCode,
                                 const std::string& cpNumber);
// One .lot record from the lot's stored area and label point.
std::string FormatVarloLotRecord(const Lot& lot, const std::string& upi, const JobInfo& job);

// The lots whose label point this run computed: only they go into the
// .lot file.
using LabelledLots = std::unordered_set<const Lot*>;

// The .bdy file: the boundary lines of every lot in route order, the
// islands of special lots, then the island-lot connection lines. Computes
// each written lot's label point. A lot whose route cannot be built is
// left out; the others are still written. The label points are computed
// even when the file cannot be opened, since the .lot file needs them.
int16_t WriteVarloBdyFile(LabelledLots& labelled);
// The records of the included, then the excluded lots of `special`, each
// with the main lot's UPI, into `device`.
void WriteVarloBdyIslandLines(OutputDevice& device, const SpecialLot& special,
                              const std::string& upi);
// The .lot file: one record per lot of `labelled`, in route-list order.
int16_t WriteVarloLotFile(const LabelledLots& labelled);

// ---- The line and route files

// The .ncp file (code 105) around WriteVarloNcpFile.
int16_t WriteVarloNcpFileWhole();

// Known stations of the route file, by name.
using KnownStations = std::map<std::string, const Station*>;
// The area text of a lot header of the route file.
std::string RouteLotAreaText(double squareMetres);
// As WriteRouteStations, registering the route's first station in `known`
// when the job has it. A route that cannot be split writes and registers
// nothing: 0.
int16_t WriteRouteStationsAndRegister(const std::string& route, KnownStations& known);
// The .tps file: traverses, coordinate connections, connection lines and
// lots as station blocks, then the known stations. A definition whose
// route cannot be split is left out whole, header included. The frame's
// route kind is the lot kind afterwards.
int16_t WriteVarloTpsFile();

// ---- The whole set

// The six files in order (.job first, which may stop the rest). True only
// when all six were opened and written out.
bool WriteVarloFileSet();
