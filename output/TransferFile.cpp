/*
 * Turns lots and connection lines of the open job into the records of a line-based text file. Both
 * commands collect lots, set the shared name g_transferName and end in WriteTransferFile, which
 * passes a TransferWriter the header, the lots and then the connection lines. The store's route
 * list is shared working state: the commands gather their lots in a vector of their own before
 * WriteTransferFile clears and rebuilds that list. Legs that fail the coordinate check are left
 * out, gathered over the whole run and reported once the file is closed.
 */
#include "output/TransferFile.h"

#include <set>
#include <vector>

#include "compute/ConnectionLine.h"
#include "compute/Lot.h"
#include "compute/RouteComputation.h"
#include "drawing/GraphicContainer.h"
#include "model/Angle.h"
#include "model/JobInfo.h"
#include "model/Length.h"
#include "model/Location.h"
#include "model/MapObj.h"
#include "model/Marker.h"
#include "model/ReducedLine.h"
#include "model/RouteString.h"
#include "model/Station.h"
#include "model/TypedBoxes.h"
#include "model/UnplacedLines.h"
#include "model/Workspace.h"
#include "output/DxfWriter.h"
#include "output/OutputDevice.h"
#include "output/ReportFiles.h"
#include "platform/Codes.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Services.h"

namespace {

// Has to be set before WriteTransferFile, which builds the file name from it; both commands set it
// to the job name first.
std::string g_transferName;

// Stands in until a real dialog is installed: its 0 makes TransferSelectedLots end without a
// message or a file.
class CancellingLotRange : public LotRangeDialog {
public:
    int16_t AskLotRange(std::string&) override { return 0; }
};
CancellingLotRange g_cancelling;
// Never null, since SetLotRangeDialog puts g_cancelling in place of a null pointer. An installed
// dialog must be taken out again before it is destroyed, because only its address is kept.
LotRangeDialog* g_lotRange = &g_cancelling;

// Kinds of line the drawing product tells apart.
bool IsSpecialLineKind(uint8_t kind) { return kind == 9 || kind == 11; }

// Formats the records and sends them to a file that the caller has opened and must close. One
// writer serves the whole file, so the legs left out of lots and connections end up in one list.
class TransferWriter {
public:
    explicit TransferWriter(DxfWriter& file) : m_file(file) {}

    void Line(const std::string& text) { m_file.WriteText(text + "\n"); }

    void Header(const GraphicContainer* drawing, const JobInfo& job) {
        double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
        if (drawing) drawing->GetExtent(x1, y1, x2, y2);
        Line("SHEADER");
        // The extent goes out with y before x, the reverse of the order in Point: x from 100 to
        // 300 and y from 50 to 80 are written as 50, 100, 80, 300. Without a drawing all four are
        // 0.
        Line(Format("0 1 %12.3lf %12.3lf %12.3lf %12.3lf", y1, x1, y2, x2));
        Line("   NEGERI " + job.GetStateName());
        Line("   DAERAH " + job.GetDistrict());
        // Only the label depends on the area type; the name after it comes from GetMukim in all
        // three cases, and any type other than the two named gets "MUKIM".
        const char* place = job.GetAreaType() == kAreaTown        ? "   BANDAR "
                            : job.GetAreaType() == kAreaSmallTown ? "   PEKAN "
                                                                  : "   MUKIM ";
        Line(place + job.GetMukim());
        Line("00");
        Line(job.GetSurveyFileRef());
        Line("");
        Line(Format("%d", static_cast<int>(job.GetSurveyClass())));
        Line("0");
        Line(job.GetApprovedBy());
        Line("");
        Line("");
        Line("");
        Line("EHEADER");
    }

    // Always writes two records, position and mark, so the count per leg stays fixed. Station "12"
    // appears as "C12"; a null station gives "C" at 0, 0 with "NA", and the height is always 0.
    void Point(const Station* station) {
        double x = 0.0, y = 0.0;
        if (const Location* location = station ? station->GetLocation() : nullptr)
            location->GetXY(x, y);
        const std::string name = "C" + (station ? station->GetName() : std::string());
        Line(Format("1 0 %-10s %-8s%-10s %12.3lf %12.3lf %10.3lf", "3/2/10/1", name.c_str(),
                    "3/2/10/1", x, y, 0.0));
        std::string numbers = "NA";
        std::string abbreviation;
        if (Marker* mark = station ? station->GetMarker() : nullptr) {
            // The upper number decides: with upper "A" and lower "5" the record says "A/5",
            // without an upper number it stays "NA" and the lower one is not written. The
            // abbreviation is written in either case.
            const std::string upper = mark->GetUpperNumber();
            if (!upper.empty()) numbers = upper + "/" + mark->GetLowerNumber();
            mark->GetAbbreviation(abbreviation);
        }
        Line(Format("2 %-10s %s", numbers.c_str(), abbreviation.c_str()));
    }

    // A leg's line record and its four station records; nothing, the line
    // noted, when a station has no coordinates.
    void Leg(const ReducedLine& line, bool against, const char* tail) {
        // Checked before the first record, so a leg is written whole or not at all.
        if (!m_unplaced.Check(line)) return;
        const Angle& bearing = line.GetBearing();
        double packed = 0.0;
        // `against` means the leg runs opposite to the way the line is stored. The bearing is
        // turned here and the stations are swapped below; the two must change together, or the leg
        // would point away from its own end station.
        if (against)
            Angle(bearing.GetReverseValue(), bearing.GetUnit()).GetValueIn(kAnglePacked, packed);
        else
            bearing.GetValueIn(kAnglePacked, packed);
        const char* special = IsSpecialLineKind(line.GetKind()) ? "1" : "0";
        Line(Format("5 0 0 6 6 %8.4lf %10.3lf %-10s   %s", packed, line.GetDistance().GetMetres(),
                    special, tail));
        const Station* start = against ? line.GetToStation() : line.GetFromStation();
        const Station* end = against ? line.GetFromStation() : line.GetToStation();
        Point(start);
        Point(end);
    }

    // The object is a lot record, a boundary record, the legs in route order and "EOO". A leg that
    // is left out does not stop the rest, so the object is still closed.
    void LotObject(Lot& lot) {
        Frame().SetStatusText(0, Format("Retrieving Lot %ld", static_cast<long>(lot.GetLotNumber())));
        RouteComputation route(kRouteLot);
        route.SetRoute(lot.GetRouteText());
        double area = 0.0;
        lot.GetArea(area);
        Line(Format("8 %8ld %10.3lf 1 0   ", static_cast<long>(lot.GetLotNumber()), area));
        Line(Format("4 1 %-10s 0", "4/3/10/1"));
        for (const ReducedLine* leg : route.GetLines())
            if (leg) Leg(*leg, leg->GetReversed() != 0, "2  4  3 10  2");
        Line("EOO");
    }

    void ConnectionObject(MapObj& store, const ConnectionLine& connection) {
        const std::string& from = connection.GetFromName();
        const std::string& to = connection.GetToName();
        bool against = false;
        // A line is stored in one direction only as far as this search goes, so the names are
        // tried both ways. Found the second way, it is written reversed, from the connection's own
        // start to its end.
        const ReducedLine* line = store.FindLine(from, to);
        if (!line) {
            line = store.FindLine(to, from);
            against = line != nullptr;
        }
        // Tested before the "4" record, so a line without coordinates leaves no opened object
        // behind. LotObject differs: it opens its object first and drops single legs.
        if (line && !m_unplaced.Check(*line)) return;
        Line(Format("4 1 %-10s 0", "4/6/10/1"));
        if (!line) return;
        // Connection lines always carry "0" in the kind field.
        const Angle& bearing = line->GetBearing();
        double packed = 0.0;
        if (against)
            Angle(bearing.GetReverseValue(), bearing.GetUnit()).GetValueIn(kAnglePacked, packed);
        else
            bearing.GetValueIn(kAnglePacked, packed);
        Line(Format("5 0 0 6 6 %8.4lf %10.3lf %-10s   2  4  6 10  1", packed,
                    line->GetDistance().GetMetres(), "0"));
        Point(against ? line->GetToStation() : line->GetFromStation());
        Point(against ? line->GetFromStation() : line->GetToStation());
        Line("EOO");
    }

    const UnplacedLines& Unplaced() const { return m_unplaced; }

private:
    DxfWriter& m_file;
    UnplacedLines m_unplaced;
};

}  // namespace

const std::string& GetTransferName() { return g_transferName; }
void SetTransferName(const std::string& name) { g_transferName = name; }

LotRangeDialog& TheLotRangeDialog() { return *g_lotRange; }
void SetLotRangeDialog(LotRangeDialog* dialog) { g_lotRange = dialog ? dialog : &g_cancelling; }

int16_t WriteTransferFile(std::span<Lot* const> lots) {
    MapObj* store = theMapObj();
    Workspace& ws = theWorkspace();
    OutputDevice& screen = theOutputDevice();
    const std::string fileName = ws.GetJobFolder() + "/" + g_transferName + "_x.dat";
    DxfWriter file;
    file.SetFileName(fileName);
    // The job and the name are checked before OpenFile, so a refusal here does not touch an
    // existing file.
    if (!store) {
        screen.ShowMessageCaption("File Open Error !", "Warning");
        return kFailed;
    }
    // Only the name part is checked, since the full path holds the folder's separators as well.
    if (!SafeFileName(g_transferName + "_x.dat")) {
        screen.ShowMessageCaption(FileNotWrittenText(fileName, "the name cannot be used as a file name"),
                                  "Warning");
        return kFailed;
    }
    if (file.OpenFile() != kDone) {
        screen.ShowMessageCaption(FileNotWrittenText(fileName, file.GetFileReason()), "Warning");
        return kFailed;
    }
    TransferWriter writer(file);
    // Default particulars for a workspace without job information, so that the header still has
    // all its lines.
    const JobInfo fallback;
    writer.Header(TheDrawingView().GetGraphicContainer(), ws.GetJobInfo() ? *ws.GetJobInfo() : fallback);
    for (Lot* lot : lots)
        if (lot) writer.LotObject(*lot);

    // From here the store's route list holds connection lines. `lots` must not depend on that
    // list, and callers cannot count on its earlier contents afterwards.
    store->ClearRouteLists();
    store->BuildRouteList(kKindConnectionLine);
    for (SurveyDefinition* definition : store->GetRouteList())
        if (const auto* connection = dynamic_cast<const ConnectionLine*>(definition))
            writer.ConnectionObject(*store, *connection);
    writer.Line("EOF");
    // A write error may come to light only on closing, so the success text and the report of
    // omitted legs wait for this result.
    if (file.CloseFile() != kDone) {
        screen.ShowMessageCaption(FileNotWrittenText(fileName, file.GetFileReason()), "Warning");
        return kFailed;
    }
    Frame().SetStatusText(0, "Quillmap Transfer File Generated !");
    // Omitted legs do not make the export fail: they are reported, and the answer is still kDone.
    writer.Unplaced().Report("exported");
    return kDone;
}

int16_t TransferAllLots() {
    MapObj* store = theMapObj();
    // Without a job this ends silently; the "File Open Error !" message belongs to
    // WriteTransferFile, which is not reached.
    if (!store) return kFailed;
    store->BuildRouteList(kKindLot);
    std::vector<Lot*> lots;
    // Copied out now, because WriteTransferFile rebuilds the route list. Entries that are not lots
    // are dropped by the cast.
    for (SurveyDefinition* definition : store->GetRouteList())
        if (auto* lot = dynamic_cast<Lot*>(definition)) lots.push_back(lot);
    SetTransferName(theWorkspace().GetJobName());
    return WriteTransferFile(lots);
}

int16_t TransferSelectedLots() {
    MapObj* store = theMapObj();
    if (!store) return kFailed;
    std::string entered;
    // Cancel and a list that cannot be expanded both end here, before the transfer name or the
    // route lists are changed.
    if (TheLotRangeDialog().AskLotRange(entered) != 1) return kFailed;
    std::vector<int32_t> numbers;
    if (!ReadIdListBox(entered, false, numbers)) return kFailed;
    store->ClearRouteLists();
    std::vector<Lot*> lots;
    std::string missing;
    // A lot listed again ("3,3", "1-4,2") is written once.
    std::set<int32_t> listed;
    // The loop goes on after a lot that is not found, to gather all such numbers. For "3,9,12"
    // with 9 and 12 unknown, one message names lot 9, and the refusal below names "9, 12".
    for (const int32_t number : numbers) {
        if (!listed.insert(number).second) continue;
        if (Lot* lot = store->FindLot(number)) {
            lots.push_back(lot);
            continue;
        }
        // Tested before the number is appended, so only the first unknown lot gets its own
        // message.
        if (missing.empty())
            theOutputDevice().ShowMessageCaption(
                Format("Lot %ld Not Found !", static_cast<long>(number)), "Warning");
        missing += (missing.empty() ? "" : ", ") + Format("%ld", static_cast<long>(number));
    }
    // Set before the refusal below, whose message builds the file name from it, just as
    // WriteTransferFile does.
    SetTransferName(theWorkspace().GetJobName());
    // A file of some of the lots asked for would pass for the whole list:
    // none is written, and the file of before stays.
    if (!missing.empty()) {
        const std::string fileName =
            theWorkspace().GetJobFolder() + "/" + g_transferName + "_x.dat";
        theOutputDevice().ShowMessageCaption(
            FileNotWrittenText(fileName, Format("the job has no lot %s of the list; the file "
                                                "of before is kept",
                                                missing.c_str())),
            "Warning");
        return kFailed;
    }
    return WriteTransferFile(lots);
}
