/*
 * Runs the small calculator dialogs without their widgets: boxes are texts looked up by control
 * id, and list rows are formatted strings that later steps parse again. Enter checks the box it is
 * pressed in and moves the focus on, while Compute checks its inputs again, because boxes can be
 * changed in any order. A failed check shows a message, puts the focus on the box and answers
 * false, which ends the caller's work. Some computations write their result into the input boxes
 * and lock them until they are unlocked by clearing or, in one dialog, by returning to a row.
 */
#include "compute/ToolDialogs.h"

#include <algorithm>
#include <sstream>

#include "compute/AngleMath.h"
#include "compute/RouteComputation.h"
#include "model/LineFieldBook.h"
#include "model/BearingParser.h"
#include "model/MapObj.h"
#include "model/Station.h"
#include "model/TokenReader.h"
#include "platform/Codes.h"
#include "platform/Format.h"
#include "platform/Services.h"

namespace {

using Kind = ToolControlKind;

constexpr size_t kBearingLength = 9;     // refused from this many characters
constexpr size_t kDistanceLength = 10;   // refused above this many
// Ten characters still pass here, while kBearingLength already refuses nine and so lets through
// eight at most.
constexpr size_t kLongBearingLength = 10;

// Works on a copy, so checking a box never changes the text the user sees in it.
std::string Trimmed(std::string text) {
    TrimBlanks(text);
    return text;
}

// A message with the application's title as its caption.
void Say(const char* text) { Messages().MessageBox(text, "", MsgButtons::Ok, MsgIcon::None); }

void Warn(const char* text) {
    Messages().MessageBox(text, "Warning", MsgButtons::Ok, MsgIcon::Warning);
}

bool Confirm(const char* question) { return Messages().AskYesNo(question, "Confirmation") == kYes; }

double Number(const std::string& text) { return ParseDouble(text); }

}  // namespace

// ---- ToolForm ----------------------------------------------------------------

bool ToolForm::IsReadOnly(int id) const {
    // A lock set while the dialog runs comes before the control's own kind; an id found in neither
    // place counts as editable.
    if (m_readOnly.count(id)) return true;
    for (const ToolControl& control : Controls())
        if (control.id == id) return control.kind == Kind::ReadOnlyEdit;
    return false;
}

// Answers false in every case, so a check can show its message, move the focus and fail in one
// return statement.
bool ToolForm::Refuse(int id, const char* message, bool select) {
    Say(message);
    Focus(id, select);
    return false;
}

// Each box is read as a grid cell is: a bearing with minutes and seconds
// below 60, a distance above 0, a coordinate a number, nothing else.
bool ToolForm::CheckBearing(int id) {
    const std::string text = Trimmed(Text(id));
    double value = 0.0;
    if (text.empty()) return Refuse(id, "Please Enter Bearing !");
    // The length is measured after trimming, so blanks around a bearing do not count towards the
    // limit.
    if (text.size() >= kBearingLength || !ReadTypedBearing(text, value))
        return Refuse(id, "Invalid Bearing !", true);
    return true;
}

bool ToolForm::CheckLongBearing(int id) {
    const std::string text = Trimmed(Text(id));
    if (text.empty()) return Refuse(id, "Please Enter Bearing !");
    double value = 0.0;
    if (text.size() > kLongBearingLength || !ReadTypedBearing(text, value))
        return Refuse(id, "Invalid  Bearing !", true);
    return true;
}

bool ToolForm::CheckDistance(int id) {
    const std::string text = Trimmed(Text(id));
    if (text.empty()) return Refuse(id, "Please Enter Distance !");
    double value = 0.0;
    // The negated comparison refuses zero, negative values and NaN together.
    if (text.size() > kDistanceLength || !ReadTypedNumber(text, value) || !(value > 0.0))
        return Refuse(id, "Invalid Distance !", true);
    return true;
}

bool ToolForm::CheckCoordinate(int id) {
    double value = 0.0;
    // There is no message for an empty box here; the computations test for empty boxes before they
    // call this.
    if (!ReadTypedNumber(Text(id), value)) return Refuse(id, "Invalid Coordinate !", true);
    return true;
}

bool ToolForm::ClearAllData(int first) {
    // Answering no leaves everything as it was, and the false result tells the caller not to reset
    // its own state either.
    if (!Confirm("Clear All Data")) return false;
    for (const ToolControl& control : Controls())
        if (control.kind == Kind::Edit || control.kind == Kind::ReadOnlyEdit)
            m_texts[control.id].clear();
    // Boxes locked by an earlier result must be open again, or the next problem could not be
    // typed.
    m_readOnly.clear();
    m_rows.clear();
    m_listSelection = -1;
    Focus(first);
    return true;
}

// ---- 268 ---------------------------------------------------------------------

const std::vector<ToolControl>& ToolBrgDistForm::Controls() const {
    // Built once on the first call and shared by all instances. IsReadOnly and ClearAllData walk
    // this table, so the kind given here decides whether a box can be typed in and whether it is
    // cleared.
    static const std::vector<ToolControl> controls{
        {kStation1, Kind::Edit, "Station ID ", 0, 0},
        {kStation2, Kind::Edit, "", 0, 1},
        {kNorthing1, Kind::Edit, "Northing", 1, 0},
        {kNorthing2, Kind::Edit, "", 1, 1},
        {kEasting1, Kind::Edit, "Easting", 2, 0},
        {kEasting2, Kind::Edit, "", 2, 1},
        {kBearing, Kind::ReadOnlyEdit, "Bearing", 3, 0},
        {kDistance, Kind::ReadOnlyEdit, "Distance", 4, 0},
        {kCompute, Kind::Button, "&Compute", 5, 0},
        {kToolExit, Kind::Button, "&Exit", 5, 1},
    };
    return controls;
}

bool ToolBrgDistForm::LookUp(int station, int northing, int easting) {
    MapObj* job = theMapObj();
    const Station* found = job ? job->FindStationByName(Trimmed(Text(station))) : nullptr;
    if (!found) return false;
    // A station without coordinates answers 1e-30 for both, shown as 0.000.
    double x = 0, y = 0;
    found->GetCoordinates(x, y);
    // The station gives its easting in x and its northing in y, so the two cross over on their way
    // into the boxes.
    Text(northing) = Format("%.3lf", y);
    Text(easting) = Format("%.3lf", x);
    return true;
}

void ToolBrgDistForm::OnEnter(int focused) {
    switch (focused) {
        case kStation1:
        case kStation2: {
            const bool first = focused == kStation1;
            const int northing = first ? kNorthing1 : kNorthing2;
            // A known station fills its coordinates and the focus skips past them; an unknown one
            // sends the focus to the northing so that the point can be typed by hand.
            if (LookUp(focused, northing, first ? kEasting1 : kEasting2)) {
                Focus(first ? kStation2 : kCompute);
            } else {
                Warn("Station Not Found !");
                Focus(northing);
            }
            break;
        }
        case kNorthing1: Focus(kEasting1); break;
        case kNorthing2: Focus(kEasting2); break;
        case kEasting1: Focus(kStation2); break;
        case kEasting2: Focus(kCompute); break;
        case kCompute:
            Compute();
            Focus(kStation1, true);
            break;
        default: break;
    }
}

void ToolBrgDistForm::OnButton(int id) {
    if (id == kCompute) Compute();
}

void ToolBrgDistForm::Compute() {
    const int points[2][3] = {{kStation1, kNorthing1, kEasting1},
                              {kStation2, kNorthing2, kEasting2}};
    for (const auto& point : points) {
        // A northing that is already there wins over the station name, so typed coordinates are
        // used without a lookup. An empty northing fetches both values and replaces any easting
        // typed beside it.
        if (!Trimmed(Text(point[1])).empty()) continue;
        if (!LookUp(point[0], point[1], point[2])) {
            Warn("Stn Not Found !");
            Focus(point[0]);
            return;
        }
    }
    if (Trimmed(Text(kEasting1)).empty()) return;
    if (Trimmed(Text(kEasting2)).empty()) {
        Focus(kEasting2);
        return;
    }
    for (int id : {kNorthing1, kEasting1, kNorthing2, kEasting2})
        if (!CheckCoordinate(id)) return;
    double bearing = 0, distance = 0;
    // Each point goes in as easting before northing, the reverse of the order of the boxes; the
    // first point is the start and the second the end.
    BearingDistanceDms(Number(Text(kEasting1)), Number(Text(kNorthing1)), Number(Text(kEasting2)),
                       Number(Text(kNorthing2)), bearing, distance);
    Text(kBearing) = Format("%.4lf", bearing);
    Text(kDistance) = Format("%.3lf", distance);
}

// ---- 269 ---------------------------------------------------------------------

const std::vector<ToolControl>& BrgLoopForm::Controls() const {
    static const std::vector<ToolControl> controls{
        {kBearing, Kind::Edit, "Bearing", 0, 0},
        {kDistance, Kind::Edit, "Distance", 0, 1},
        {kToolList, Kind::List, "", 1, 0},
        {kCompute, Kind::Button, "&Compute", 2, 0},
        {kDelete, Kind::Button, "&Delete", 2, 1},
        {kNext, Kind::Button, "&Next", 2, 2},
        {kToolExit, Kind::Button, "&Exit", 2, 3},
    };
    return controls;
}

void BrgLoopForm::OnEnter(int focused) {
    switch (focused) {
        case kBearing:
            // Enter in an empty bearing box means that the legs are complete, so the focus goes to
            // Compute and no message appears.
            if (Trimmed(Text(kBearing)).empty()) {
                Focus(kCompute);
            } else if (CheckBearing(kBearing)) {
                Focus(kDistance);
            }
            break;
        case kDistance:
            if (Trimmed(Text(kDistance)).empty())
                Refuse(kDistance, "Please Enter Distance !");
            else
                StoreLeg();
            break;
        case kCompute:
        case kNext: OnButton(focused); break;
        default: break;
    }
}

void BrgLoopForm::OnButton(int id) {
    switch (id) {
        case kCompute: Compute(); break;
        case kDelete: Delete(); break;
        case kNext: Next(); break;
        default: break;
    }
}

void BrgLoopForm::StoreLeg() {
    // The bearing is checked again although Enter checked it, because it may have been edited
    // before the distance was entered.
    if (!CheckBearing(kBearing) || !CheckDistance(kDistance)) return;
    // The bearing takes characters 0 to 9, three blanks follow, and the distance starts at 13.
    // Double click and Compute cut the row at these places, so format and offsets must change
    // together. The checks above allow 8 and 10 characters, so neither column can overflow.
    const std::string row = Format("%10s   %10s", Trimmed(Text(kBearing)).c_str(),
                                   Trimmed(Text(kDistance)).c_str());
    // A row opened by double click is replaced in place, which keeps its position in the traverse;
    // otherwise the leg goes to the end.
    if (m_selectedRow >= 0 && m_selectedRow < static_cast<int>(m_rows.size()))
        m_rows[static_cast<size_t>(m_selectedRow)] = row;
    else
        m_rows.push_back(row);
    m_selectedRow = -1;
    Text(kBearing).clear();
    Text(kDistance).clear();
    Focus(kBearing);
}

void BrgLoopForm::OnListDoubleClick(int row) {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
    const std::string& text = m_rows[static_cast<size_t>(row)];
    Text(kBearing) = Trimmed(text.substr(0, 10));
    // substr throws when it starts past the end of the text, hence the length test.
    Text(kDistance) = Trimmed(text.size() > 13 ? text.substr(13) : std::string());
    // An earlier Compute may have locked both boxes with its result; the leg must be editable
    // again.
    m_readOnly.erase(kBearing);
    m_readOnly.erase(kDistance);
    Focus(kBearing, true);
    // Two indexes are in use: m_listSelection is the highlighted row that Delete removes,
    // m_selectedRow the row that the next stored leg replaces. Opening a row for editing drops the
    // first and sets the second.
    m_listSelection = -1;
    m_selectedRow = row;
}

void BrgLoopForm::Delete() {
    // Reset before the tests, so pressing Delete ends a pending edit even when nothing is removed.
    // After a removal the old index could name a different leg.
    m_selectedRow = -1;
    if (m_listSelection < 0 || m_listSelection >= static_cast<int>(m_rows.size())) return;
    if (!Confirm("Delete !")) return;
    m_rows.erase(m_rows.begin() + m_listSelection);
    m_listSelection = -1;
    m_readOnly.erase(kBearing);
    m_readOnly.erase(kDistance);
    Focus(kBearing);
}

void BrgLoopForm::Compute() {
    m_selectedRow = -1;
    if (m_rows.empty()) {
        Refuse(kBearing, "No Data To Compute !");
        return;
    }
    // The route engine rounds the closing line by the job's class of
    // survey and distance decimals, as the job's own closing lines are.
    RouteComputation route(kRouteParseOnly);
    for (const std::string& row : m_rows) {
        const std::string distance = row.size() > 13 ? row.substr(13) : std::string();
        // The row is cut at the offsets StoreLeg wrote: "45.3000" with "120.5" is read back as
        // characters 0 to 9 and everything from 13 on.
        route.AddLegValues(Number(row.substr(0, 10)), Number(distance));
    }
    // Needs all legs added first, as it closes the figure they form; the result is then picked up
    // from the route's header.
    route.ComputeClosingLine();
    const RouteHeader* header = route.GetHeader();
    const RouteLeg* closing = header ? header->m_spareLeg.get() : nullptr;
    // Without a closing leg the boxes keep their texts and stay unlocked.
    if (!closing) return;
    Text(kBearing) = Format("%.4lf", closing->m_bearing);
    Text(kDistance) = Format("%.3lf", closing->m_distance);
    // The result stands in the input boxes, so they are locked against being taken for a new leg.
    // Next, Delete or a double click on a row opens them again.
    m_readOnly.insert(kBearing);
    m_readOnly.insert(kDistance);
    Focus(kNext);
}

void BrgLoopForm::Next() {
    // The row of an earlier double click is gone with the list: the next
    // leg is a new row.
    if (ClearAllData(kBearing)) m_selectedRow = -1;
}

// ---- 271 ---------------------------------------------------------------------

const std::vector<ToolControl>& CompCoordForm::Controls() const {
    static const std::vector<ToolControl> controls{
        {kNorthing, Kind::Edit, "Northing", 0, 0},
        {kEasting, Kind::Edit, "Easting", 0, 1},
        {kBearing, Kind::Edit, "Bearing", 1, 0},
        {kDistance, Kind::Edit, "Distance", 1, 1},
        {kToolList, Kind::List, "", 2, 0},
        {kCompute, Kind::Button, "&Compute", 3, 0},
        {kNext, Kind::Button, "&Next", 3, 1},
        {kToolExit, Kind::Button, "&Exit", 3, 2},
    };
    return controls;
}

bool CompCoordForm::ReadRow(const std::string& row, double& bearing, double& distance,
                            double& northing, double& easting) {
    // "%10.3lf" grows past its column for 1,000,000 and more or below
    // -99,999.999; the fields stay separated by blanks.
    std::istringstream fields(row);
    std::string field[4];
    // Reads bearing, distance, northing and easting in the order AddLeg prints them; a row with
    // fewer than four fields is refused.
    for (std::string& one : field)
        if (!(fields >> one)) return false;
    bearing = Number(field[0]);
    distance = Number(field[1]);
    northing = Number(field[2]);
    easting = Number(field[3]);
    return true;
}

void CompCoordForm::OnEnter(int focused) {
    switch (focused) {
        case kNorthing:
        case kEasting:
            if (Trimmed(Text(focused)).empty())
                Refuse(focused, "Please Enter The Starting Coordinates !");
            else
                Focus(focused == kNorthing ? kEasting : kBearing);
            break;
        case kBearing:
            // As in the loop dialog, an empty bearing ends the input of legs and leads to Compute.
            if (Trimmed(Text(kBearing)).empty())
                Focus(kCompute);
            else if (CheckBearing(kBearing))
                Focus(kDistance);
            break;
        case kDistance:
            if (Trimmed(Text(kDistance)).empty())
                Refuse(kDistance, "Please Enter Distance !");
            else
                AddLeg();
            break;
        case kCompute:
        case kNext: OnButton(focused); break;
        default: break;
    }
}

void CompCoordForm::OnButton(int id) {
    if (id == kCompute) Compute();
    if (id == kNext) ClearAllData(kNorthing);
}

void CompCoordForm::AddLeg() {
    double northing = 0, easting = 0;
    // A leg starts where the last row ends: after a row ending at northing 1000.000 and easting
    // 550.000 the next one begins there, whatever the start boxes say by then. Only the first leg
    // reads the boxes.
    if (!m_rows.empty()) {
        double bearing = 0, distance = 0;
        if (!ReadRow(m_rows.back(), bearing, distance, northing, easting)) return;
    } else {
        if (Trimmed(Text(kNorthing)).empty()) {
            Refuse(kNorthing, "Please Enter Starting Northing !");
            return;
        }
        if (Trimmed(Text(kEasting)).empty()) {
            Refuse(kEasting, "Please Enter Starting Easting !");
            return;
        }
        if (!CheckCoordinate(kNorthing) || !CheckCoordinate(kEasting)) return;
        northing = Number(Text(kNorthing));
        easting = Number(Text(kEasting));
    }
    // Tested after the start point, so a missing start is reported before a faulty leg.
    if (!CheckBearing(kBearing) || !CheckDistance(kDistance)) return;
    const double bearing = Number(Text(kBearing));
    const double distance = Number(Text(kDistance));
    double x = 0, y = 0;
    PointFromBearingDistance(bearing, distance, easting, northing, x, y);
    // The end point is printed northing first, though it comes back as x and y. Three decimals are
    // kept for the distance, so 12.3456 is stored as 12.346, and Compute later works with that
    // value.
    m_rows.push_back(Format("%10.4lf   %10.3lf   %10.3lf   %10.3lf", bearing, distance, y, x));
    Text(kBearing).clear();
    Text(kDistance).clear();
    Focus(kBearing);
}

void CompCoordForm::OnListDoubleClick(int row) {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
    // A double click removes the row here instead of opening it for editing, hence the question
    // first.
    if (!Confirm("Delete !")) return;
    // The rows after it keep the end points they were given.
    m_rows.erase(m_rows.begin() + row);
    m_listSelection = -1;
    Focus(kBearing, true);
}

void CompCoordForm::Compute() {
    if (m_rows.empty()) {
        Refuse(kBearing, "No Data To Compute !");
        return;
    }
    // The rows hold end points only, so the start has to be read from the boxes again, and they
    // may have changed since the first leg.
    if (Trimmed(Text(kNorthing)).empty()) {
        Refuse(kNorthing, "Please Enter Starting Northing !");
        return;
    }
    if (Trimmed(Text(kEasting)).empty()) {
        Refuse(kEasting, "Please Enter Starting Easting !");
        return;
    }
    if (!CheckCoordinate(kNorthing) || !CheckCoordinate(kEasting)) return;
    // Chained again at full precision; the printed end points are not used.
    double northing = Number(Text(kNorthing));
    double easting = Number(Text(kEasting));
    for (const std::string& row : m_rows) {
        double bearing = 0, distance = 0, rowNorthing = 0, rowEasting = 0;
        // Only bearing and distance are used below; the two row coordinates are read because
        // ReadRow delivers whole rows. A row that cannot be read is left out of the chain.
        if (!ReadRow(row, bearing, distance, rowNorthing, rowEasting)) continue;
        // The same two variables are start and result, so each leg begins at the end of the one
        // before.
        PointFromBearingDistance(bearing, distance, easting, northing, easting, northing);
    }
    // The final point takes the place of the start in the two boxes, with five decimals against
    // the three of the rows.
    Text(kNorthing) = Format("%.5lf", northing);
    Text(kEasting) = Format("%.5lf", easting);
    m_readOnly.insert(kNorthing);
    m_readOnly.insert(kEasting);
    Focus(kNext);
}

// ---- 272 and 270 ---------------------------------------------------------------

void ToolSolveForm::OnEnter(int focused) {
    if (focused == kCompute || focused == kNext) {
        OnButton(focused);
        return;
    }
    // The derived dialog supplies the order of its input boxes, and the focus follows it. In the
    // missing distance dialog the first distance leads to the second bearing, and the third
    // bearing, being last, leads to Compute.
    const std::vector<int>& order = EnterOrder();
    const auto at = std::find(order.begin(), order.end(), focused);
    // An id outside the order is ignored; after a failed check the focus is already on the faulty
    // box and must not be moved on.
    if (at == order.end() || !CheckBox(focused)) return;
    Focus(at + 1 == order.end() ? static_cast<int>(kCompute) : *(at + 1));
}

bool ToolSolveForm::Required(std::initializer_list<int> bearings,
                             std::initializer_list<int> distances) {
    // Looks for empty boxes only, bearings before distances, so a forgotten value is reported
    // before any badly written one.
    for (int id : bearings)
        if (Trimmed(Text(id)).empty()) return Refuse(id, "Please Enter Bearing !");
    for (int id : distances)
        if (Trimmed(Text(id)).empty()) return Refuse(id, "Please Enter Distance !");
    return true;
}

bool ToolSolveForm::CheckAll() {
    // Stops at the first bad box in Enter order, so the user sees one message at a time.
    for (int id : EnterOrder())
        if (!CheckBox(id)) return false;
    return true;
}

void ToolSolveForm::OnButton(int id) {
    if (id == kCompute) Compute();
    // front() needs an order that is not empty, so a new dialog of this kind must name at least
    // one input box.
    if (id == kNext) ClearAllData(EnterOrder().front());
}

const std::vector<ToolControl>& MissingDistForm::Controls() const {
    static const std::vector<ToolControl> controls{
        {0, Kind::Label,
         "Compute the missing distance of a triangle with all bearings\nand one length known", 0,
         0},
        {kBearing1, Kind::Edit, "Bearing", 1, 0},
        {kDistance1, Kind::Edit, "Distance", 1, 1},
        {kBearing2, Kind::Edit, "Bearing", 2, 0},
        {kDistance2, Kind::ReadOnlyEdit, "Distance", 2, 1},
        {kBearing3, Kind::Edit, "Bearing", 3, 0},
        {kDistance3, Kind::ReadOnlyEdit, "Distance", 3, 1},
        {kCompute, Kind::Button, "&Compute", 4, 0},
        {kNext, Kind::Button, "&Next", 4, 1},
        {kToolExit, Kind::Button, "&Exit", 4, 2},
    };
    return controls;
}

const std::vector<int>& MissingDistForm::EnterOrder() const {
    // The second and third distances are results and stay out of the order; otherwise CheckAll
    // would refuse them while they are empty.
    static const std::vector<int> order{kBearing1, kDistance1, kBearing2, kBearing3};
    return order;
}

bool MissingDistForm::CheckBox(int id) {
    if (id == kBearing1) return CheckBearing(id);
    if (id == kDistance1) return CheckDistance(id);
    // The second and third bearings may have up to ten characters, the first only eight.
    return CheckLongBearing(id);
}

void MissingDistForm::Compute() {
    // The tests run left to right and stop at the first failure, so CheckAll sees only filled
    // boxes.
    if (!Required({kBearing1, kBearing2, kBearing3}, {kDistance1}) || !CheckAll()) return;
    double length2 = 0, length3 = 0;
    // The known length goes in first, then the bearings in box order; length2 and length3 belong
    // to the sides of the second and third bearings.
    if (SolveTriangleSides(Number(Text(kDistance1)), Number(Text(kBearing1)),
                           Number(Text(kBearing2)), Number(Text(kBearing3)), length2,
                           length3) != kDone) {
        Say("Value Not correct for computing missing distance !");
        return;
    }
    Text(kDistance2) = Format("%.3lf", length2);
    Text(kDistance3) = Format("%.3lf", length3);
    Focus(kNext);
}

const std::vector<ToolControl>& SecantForm::Controls() const {
    static const std::vector<ToolControl> controls{
        {0, Kind::Label,
         "To compute bearing and distance of the secant line\nof a road reserve survey by 2 "
         "known bearings and\n2 known widths.",
         0, 0},
        {kBearing1, Kind::Edit, "Bearing", 1, 0},
        {kWidth1, Kind::Edit, "Width", 1, 1},
        {kBearing2, Kind::Edit, "Bearing", 2, 0},
        {kWidth2, Kind::Edit, "Width", 2, 1},
        {kResultBearing, Kind::ReadOnlyEdit, "Bearing", 3, 0},
        {kResultDistance, Kind::ReadOnlyEdit, "Distance", 3, 1},
        {kCompute, Kind::Button, "&Compute", 4, 0},
        {kNext, Kind::Button, "&Next", 4, 1},
        {kToolExit, Kind::Button, "&Exit", 4, 2},
    };
    return controls;
}

const std::vector<int>& SecantForm::EnterOrder() const {
    static const std::vector<int> order{kBearing1, kWidth1, kBearing2, kWidth2};
    return order;
}

bool SecantForm::CheckBox(int id) {
    if (id == kBearing1) return CheckBearing(id);
    // The second bearing may be longer than the first, as in the missing distance dialog; the ids
    // left over are the two widths, which must be above zero.
    if (id == kBearing2) return CheckLongBearing(id);
    return CheckDistance(id);
}

void SecantForm::Compute() {
    if (!Required({kBearing1, kBearing2}, {kWidth1, kWidth2}) || !CheckAll()) return;
    double bearing = 0, length = 0;
    // Both bearings go in before both widths, unlike the boxes, where each bearing is followed by
    // its width.
    if (SolveSecant(Number(Text(kBearing1)), Number(Text(kBearing2)), Number(Text(kWidth1)),
                    Number(Text(kWidth2)), bearing, length) != kDone) {
        Say("Value Not correct for computing secant !");
        // After a refusal the result boxes show 0.0000 and 0.000, so no result of an earlier
        // computation stays beside the new inputs.
        bearing = 0;
        length = 0;
    }
    Text(kResultBearing) = Format("%.4lf", bearing);
    Text(kResultDistance) = Format("%.3lf", length);
    Focus(kNext);
}
