// Labelling a plan again after the changes a surveyor makes between two
// labellings: stations moved by a field-book change, lots renumbered,
// merged, split and deleted, labels moved and edited by hand, the job saved
// by a program that keeps only the records of the job file's layout, and
// the record of who made each text damaged. After each, labelled again: the
// plan's lines stand on today's stations, each thing shows once with
// today's value, every label the user placed whose thing stands keeps
// its place, and no two labels share ink as printed on a lot the labelling
// does not name.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "compute/AngleMath.h"
#include "compute/Lot.h"
#include "compute/lot_job_builder.h"
#include "drawing/Discrete.h"
#include "drawing/GridCode.h"
#include "drawing/Linear.h"
#include "model/Attribute.h"
#include "model/Length.h"
#include "model/Text.h"
#include "model/Location.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "plan/GraphicText.h"
#include "plan/Plan.h"
#include "plan/PlanTypes.h"
#include "platform/Archive.h"
#include "platform/Codes.h"
#include "platform/Format.h"
#include "support/DrawingContents.h"
#include "support/JobLayoutReader.h"
#include "support/LabelInkJudge.h"
#include "support/MovedStation.h"
#include "support/ScriptedDrawingView.h"
#include "support/ShippedStrokeFont.h"

namespace label_again_changes {

// 10 mm of paper at the plan's 1:200.
constexpr double kAwayM = 2.0;
constexpr char kNotKnown[] = "Who Made Each Text Of This Plan Is Not Known";

std::vector<GraphicText*> TextsOf(const GraphicContainer& plan) { return TextsOnce(plan); }

uint8_t TypeOf(const GraphicText& text) {
    return text.GetAttribute() ? text.GetAttribute()->GetType() : uint8_t{255};
}

std::string Shown(const GraphicText& text) {
    std::string s;
    text.GetText(s);
    return s;
}

int32_t LotOf(const GraphicText& text) {
    int32_t lot = 0;
    if (text.GetAttribute()) text.GetAttribute()->GetLotNumber(lot);
    return lot;
}

std::pair<double, double> PlaceOf(const GraphicText& text) {
    double x, y;
    text.GetPosition(x, y);
    return {x, y};
}

std::pair<double, double> PlaceOfLocation(const Location& at) {
    double x, y;
    at.GetXY(x, y);
    return {x, y};
}

bool InRing(const std::vector<std::pair<double, double>>& ring, double x, double y) {
    bool in = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const auto [xi, yi] = ring[i];
        const auto [xj, yj] = ring[j];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
}

// The save that ends a step.
enum class Save { None, Plain, PartsLayout, CutShort, CountLowered, OtherSave };

class LabelAgainAfterChangesTest : public LotJob {
protected:
    // Four lots of 20 m squares in a row, their corners marked, on a plan
    // at 1:200 where a lot is 100 mm across.
    LabelAgainAfterChangesTest() {
        // Texts drawn and measured as the program draws them.
        LoadShippedStrokeFont(m_workspace.GetTextDrv());
        Strip({1, 2, 3, 4}, "", 1000.0, 1000.0, true);
        for (const auto& [name, station] : m_store->GetStations())
            station->SetMarkerText("PB", "1" + name, "2");
        m_workspace.SetRegionMode(kRegion22);
        for (int i = 0; i < 4; ++i) m_lots.push_back({i, i + 1, i + 1});
        ComputeLots();
        m_plan = MakePlan("CP 1");
    }

    struct LotCells {
        int from, to;  // columns [from, to)
        int32_t number;
    };

    static std::string P(int i) { return Format("P%d", i); }
    static std::string Q(int i) { return Format("Q%d", i); }
    static std::string RouteOf(const LotCells& lot) {
        std::string route = P(lot.from);
        for (int i = lot.from + 1; i <= lot.to; ++i) route += "," + P(i);
        for (int i = lot.to; i >= lot.from; --i) route += "," + Q(i);
        return route + "," + P(lot.from);
    }
    std::vector<std::string> StationsOf(const LotCells& lot) const {
        std::vector<std::string> names;
        for (int i = lot.from; i <= lot.to; ++i) names.push_back(P(i));
        for (int i = lot.to; i >= lot.from; --i) names.push_back(Q(i));
        return names;
    }
    std::vector<std::pair<double, double>> RingOf(const LotCells& lot) const {
        std::vector<std::pair<double, double>> ring;
        for (const std::string& name : StationsOf(lot)) {
            double x, y;
            m_store->FindStation(name)->GetCoordinates(x, y);
            ring.emplace_back(x, y);
        }
        return ring;
    }
    void ComputeLots() {
        for (const auto& [number, lot] : m_store->GetLots()) lot->Compute();
    }
    std::string LotListText() const {
        std::string list;
        for (const LotCells& lot : m_lots) list += (list.empty() ? "" : ",") + Format("%ld", static_cast<long>(lot.number));
        return list;
    }

    PreCompPlan* MakePlan(const std::string& name) {
        auto* plan = new PreCompPlan(name);
        m_store->AddGraphicContainer(plan);
        plan->SetPlanType(kPlanFormatA);
        plan->SetScale(200);
        plan->SetSheetRect(MapRegion(990, 985, 1090, 1060));
        plan->SetId(++m_lastId);
        m_view.ShowDrawing(plan);
        EXPECT_EQ(plan->SetLotsFromText(m_lots.empty() ? "1" : LotListText()), 1);
        return plan;
    }

    // ---- Changes of the job

    // A station moved by a field-book change: its lines' values follow.
    void MoveStation(const std::string& name, double dx, double dy) {
        MoveStationAndItsLines(*m_store, name, dx, dy);
        ComputeLots();
        // What stood at the station no longer stands as it was.
        std::erase_if(m_placed, [&](const auto& entry) { return entry.second.stations.count(name) > 0; });
    }
    void Renumber(size_t k) {
        const int32_t old = m_lots[k].number;
        ASSERT_EQ(m_store->DeleteLot(old), 1);
        m_lots[k].number = m_nextLot++;
        MakeLot(m_lots[k].number, RouteOf(m_lots[k]));
        ComputeLots();
        Forget(old);
    }
    void Merge(size_t k) {
        const int32_t a = m_lots[k].number, b = m_lots[k + 1].number;
        ASSERT_EQ(m_store->DeleteLot(a), 1);
        ASSERT_EQ(m_store->DeleteLot(b), 1);
        m_lots[k] = {m_lots[k].from, m_lots[k + 1].to, m_nextLot++};
        m_lots.erase(m_lots.begin() + static_cast<long>(k) + 1);
        MakeLot(m_lots[k].number, RouteOf(m_lots[k]));
        ComputeLots();
        Forget(a);
        Forget(b);
    }
    void Split(size_t k) {
        const LotCells lot = m_lots[k];
        ASSERT_EQ(m_store->DeleteLot(lot.number), 1);
        const int at = lot.from + 1;
        m_lots[k] = {lot.from, at, lot.number};
        m_lots.insert(m_lots.begin() + static_cast<long>(k) + 1, LotCells{at, lot.to, m_nextLot++});
        MakeLot(m_lots[k].number, RouteOf(m_lots[k]));
        MakeLot(m_lots[k + 1].number, RouteOf(m_lots[k + 1]));
        ComputeLots();
        Forget(lot.number);
    }
    void Delete(size_t k) {
        const int32_t old = m_lots[k].number;
        ASSERT_EQ(m_store->DeleteLot(old), 1);
        m_lots.erase(m_lots.begin() + static_cast<long>(k));
        Forget(old);
    }
    // A line no lot runs along any more (inside a merged lot, of a lot
    // deleted) is labelled no more: its label's place goes with it.
    void ForgetLinesOfNoLot() {
        std::set<std::pair<std::string, std::string>> sides;
        for (const LotCells& lot : m_lots) {
            const std::vector<std::string> names = StationsOf(lot);
            for (size_t i = 0; i < names.size(); ++i) {
                const std::string& a = names[i];
                const std::string& b = names[(i + 1) % names.size()];
                sides.insert({std::min(a, b), std::max(a, b)});
            }
        }
        std::erase_if(m_placed, [&](const auto& entry) {
            if (entry.first[0] != 'L') return false;
            const std::set<std::string>& ends = entry.second.stations;
            return !sides.count({*ends.begin(), *ends.rbegin()});
        });
    }
    void Forget(int32_t lot) {
        m_placed.erase(Format("N%ld", static_cast<long>(lot)));
        m_placed.erase(Format("A%ld", static_cast<long>(lot)));
    }

    // ---- Changes by hand

    void Move(GraphicText* text, double x, double y) {
        m_plan->RemoveTextEverywhere(text);
        text->SetPosition(x, y);
        m_plan->AddText(text);
    }
    GraphicText* LotNumber(int32_t lot) const {
        for (GraphicText* text : TextsOf(*m_plan))
            if (TypeOf(*text) == kAttributeLotText && text->GetRole() == kTextOrdinary && LotOf(*text) == lot)
                return text;
        return nullptr;
    }
    GraphicText* Distance(uint16_t line) const {
        for (GraphicText* text : TextsOf(*m_plan))
            if (TypeOf(*text) == kAttributeLength && text->GetRole() == kTextOrdinary &&
                text->GetLineNumber() == line)
                return text;
        return nullptr;
    }
    // A lot's number put elsewhere in its lot, up to 80 mm from where it was.
    void MoveLotNumber(std::mt19937& random) {
        const LotCells& lot = m_lots[random() % m_lots.size()];
        GraphicText* number = LotNumber(lot.number);
        ASSERT_NE(number, nullptr) << lot.number;
        const auto ring = RingOf(lot);
        double x1 = 1e9, y1 = 1e9, x2 = -1e9, y2 = -1e9;
        for (const auto& [x, y] : ring) {
            x1 = std::min(x1, x); y1 = std::min(y1, y);
            x2 = std::max(x2, x); y2 = std::max(y2, y);
        }
        // Well away (10 mm) from where it stood and from the lot's middle,
        // where the labelling lays it.
        std::uniform_real_distribution<double> u(0.2, 0.8);
        const auto [nx, ny] = PlaceOf(*number);
        const double cx = (x1 + x2) / 2.0, cy = (y1 + y2) / 2.0;
        double x = 0, y = 0;
        for (int tries = 0; tries < 100; ++tries) {
            x = x1 + (x2 - x1) * u(random);
            y = y1 + (y2 - y1) * u(random);
            if (InRing(ring, x, y) && std::hypot(x - nx, y - ny) > kAwayM &&
                std::hypot(x - cx, y - cy) > kAwayM)
                break;
        }
        Move(number, x, y);
        Placed placed{x, y, {}};
        for (const std::string& name : StationsOf(lot)) placed.stations.insert(name);
        m_placed[Format("N%ld", static_cast<long>(lot.number))] = placed;
    }
    // A line's distance moved along its line.
    void MoveDistance(std::mt19937& random) {
        std::vector<GraphicText*> distances;
        for (GraphicText* text : TextsOf(*m_plan))
            if (TypeOf(*text) == kAttributeLength && text->GetRole() == kTextOrdinary &&
                text->GetLineNumber() != 0 && !m_edited.count(text->GetLineNumber()))
                distances.push_back(text);
        if (distances.empty()) return;
        GraphicText* text = distances[random() % distances.size()];
        const ReducedLine* line = m_store->FindLineByNumber(text->GetLineNumber());
        ASSERT_NE(line, nullptr);
        double x1, y1, x2, y2;
        line->GetFromStation()->GetCoordinates(x1, y1);
        line->GetToStation()->GetCoordinates(x2, y2);
        // A quarter along from either end: well away from the middle.
        const double t = std::uniform_real_distribution<double>(0.2, 0.3)(random) +
                         (random() % 2 ? 0.5 : 0.0);
        const double length = std::hypot(x2 - x1, y2 - y1);
        const double x = x1 + (x2 - x1) * t + (y2 - y1) / length * 0.6;
        const double y = y1 + (y2 - y1) * t - (x2 - x1) / length * 0.6;
        Move(text, x, y);
        m_placed[Format("L%u", text->GetLineNumber())] =
            Placed{x, y, {line->GetFromStation()->GetName(), line->GetToStation()->GetName()}};
    }
    // A line's distance typed over by the user.
    void EditDistance(std::mt19937& random) {
        std::vector<GraphicText*> distances;
        for (GraphicText* text : TextsOf(*m_plan))
            if (TypeOf(*text) == kAttributeLength && text->GetRole() == kTextOrdinary &&
                text->GetLineNumber() != 0)
                distances.push_back(text);
        if (distances.empty()) return;
        GraphicText* text = distances[random() % distances.size()];
        m_plan->RemoveTextEverywhere(text);
        auto value = std::make_unique<Length>();
        value->SetLengthAndUnit(12.345, 0);
        text->SetAttribute(std::move(value));
        m_plan->AddText(text);
        m_edited.insert(text->GetLineNumber());
        m_placed.erase(Format("L%u", text->GetLineNumber()));
    }

    // ---- Saving

    std::string SavedBytes() {
        m_workspace.SetVersionRead(m_workspace.GetVersionWritten());
        Archive out;
        m_store->Serialize(out);
        return out.TakeBuffer();
    }
    void Reopen(const std::string& bytes) {
        m_view.ShowDrawing(nullptr);
        auto reopened = std::make_unique<MapObj>();
        SetMapObj(reopened.get());
        Archive in(bytes);
        reopened->Serialize(in);
        m_store = std::move(reopened);
        m_plan = dynamic_cast<PreCompPlan*>(m_store->FindGraphicContainerText("CP 1"));
        ASSERT_NE(m_plan, nullptr);
        m_view.ShowDrawing(m_plan);
    }
    // Saved as `save` says, and opened again; true when the record of who
    // made each text cannot be used.
    bool SaveAndReopen(Save save) {
        std::string bytes = SavedBytes();
        const size_t end = JobLayoutReader(bytes).Parse().endOfRecords;
        const size_t marks = bytes.find(std::string("\x0A") + "LABELMARKS", end);
        bool lost = true;
        switch (save) {
            case Save::None: return false;
            case Save::Plain: lost = false; break;
            case Save::PartsLayout: bytes.resize(end); break;
            case Save::CutShort:
                if (marks == std::string::npos) return false;
                bytes.resize(marks + 11 + 2 + (bytes.size() - marks - 13) / 2);
                break;
            case Save::CountLowered: {
                if (marks == std::string::npos) return false;
                uint16_t count;
                std::memcpy(&count, bytes.data() + marks + 11, 2);
                if (count == 0 || count == 0xFFFF) return false;
                --count;
                std::memcpy(bytes.data() + marks + 11, &count, 2);
                break;
            }
            case Save::OtherSave: {
                if (m_earlier.empty()) return false;
                const std::string trailer =
                    m_earlier.substr(JobLayoutReader(m_earlier).Parse().endOfRecords);
                // The same save again, when nothing changed since, is this one.
                lost = trailer != bytes.substr(end);
                bytes = bytes.substr(0, end) + trailer;
                break;
            }
        }
        m_earlier = SavedBytes();
        Reopen(bytes);
        return lost;
    }

    // ---- Labelling and what it must give

    int16_t LabelAgain() {
        m_view.ShowDrawing(m_plan);
        m_messages.m_answers = {kYes, kYes};
        return m_plan->AutoLabel();
    }
    size_t ToldNotKnown() const {
        size_t told = 0;
        for (const std::string& m : m_messages.Texts()) told += m.rfind(kNotKnown, 0) == 0 ? 1 : 0;
        return told;
    }
    // The plan's lines drawn from the job's lines stand on its stations.
    void ExpectLinesOnStations() const {
        std::set<Linear*> seen;
        for (const auto& [key, cell] : m_plan->GetCells())
            for (Linear* line : cell->Lines().Items()) {
                if (!seen.insert(line).second) continue;
                const ReducedLine* job = line->GetObservedLine();
                if (!job || line->GetVertices().size() != 2) continue;
                const Station* from = job->GetFromStation();
                const Station* to = job->GetToStation();
                if (line->GetObservedLineId() < 0) std::swap(from, to);
                double fx, fy, tx, ty, ax, ay, bx, by;
                from->GetCoordinates(fx, fy);
                to->GetCoordinates(tx, ty);
                line->GetVertices()[0]->GetXY(ax, ay);
                line->GetVertices()[1]->GetXY(bx, by);
                EXPECT_TRUE(ax == fx && ay == fy && bx == tx && by == ty)
                    << "line " << job->GetNumber() << " " << from->GetName() << "-" << to->GetName();
            }
    }
    // A bearing reads along its line whichever way the route that laid it
    // walked, and lines in a row share one spread bearing: each line's
    // bearing shows once with today's value, and each spread bearing
    // stands along a line of today's bearing.
    void ExpectBearingsOfToday() const {
        std::map<uint16_t, int> perLine;
        for (GraphicText* text : TextsOf(*m_plan)) {
            if (text->GetRole() != kTextOrdinary || TypeOf(*text) != kAttributeAngle) continue;
            double shown = 0.0;
            text->GetAttribute()->GetValueInto(shown);
            const auto sameBearing = [&](const ReducedLine& line) {
                double bearing, distance;
                line.GetValues(bearing, distance);
                const double gap = std::fmod(std::abs(DmsToDegrees(shown) - DmsToDegrees(bearing)), 180.0);
                return gap < 1e-6 || gap > 180.0 - 1e-6;
            };
            if (text->GetLineNumber() != 0) {
                ++perLine[text->GetLineNumber()];
                const ReducedLine* line = m_store->FindLineByNumber(text->GetLineNumber());
                ASSERT_NE(line, nullptr) << Shown(*text);
                EXPECT_TRUE(sameBearing(*line)) << Shown(*text) << " line " << text->GetLineNumber();
                continue;
            }
            const auto [x, y] = PlaceOf(*text);
            bool along = false;
            for (const auto& [key, line] : m_store->GetLines()) {
                double x1, y1, x2, y2;
                line->GetFromStation()->GetCoordinates(x1, y1);
                line->GetToStation()->GetCoordinates(x2, y2);
                const double length = std::hypot(x2 - x1, y2 - y1);
                const double t = ((x - x1) * (x2 - x1) + (y - y1) * (y2 - y1)) / (length * length);
                const double off = std::abs((x - x1) * (y2 - y1) - (y - y1) * (x2 - x1)) / length;
                if (t > -0.05 && t < 1.05 && off < 2.0 && sameBearing(*line)) along = true;
            }
            EXPECT_TRUE(along) << "spread bearing " << Shown(*text) << " at " << x << " " << y;
        }
        for (const auto& [line, count] : perLine) EXPECT_EQ(count, 1) << "bearings of line " << line;
    }
    static double DmsToDegrees(double packed) {
        const double degrees = std::floor(packed + 1e-9);
        const double rest = (packed - degrees) * 100.0;
        const double minutes = std::floor(rest + 1e-7);
        return degrees + minutes / 60.0 + (rest - minutes) * 100.0 / 3600.0;
    }
    // What the labels show, as a fresh labelling of the job shows it: lot
    // numbers, areas, bearings and distances (a distance the user typed
    // over counted by its line alone).
    std::multiset<std::string> Contents(const GraphicContainer& plan) const {
        std::multiset<std::string> out;
        for (GraphicText* text : TextsOf(plan)) {
            if (text->GetRole() != kTextOrdinary) continue;
            const uint8_t type = TypeOf(*text);
            if (type == kAttributeLotText || type == kAttributeArea)
                out.insert(Format("%d|", type) + Shown(*text));
            else if (type == kAttributeLength && m_edited.count(text->GetLineNumber()))
                out.insert(Format("%d|%u|edited", type, text->GetLineNumber()));
            else if (type == kAttributeLength)
                out.insert(Format("%d|%u|", type, text->GetLineNumber()) + Shown(*text));
        }
        return out;
    }
    std::multiset<std::string> FreshContents() {
        PreCompPlan* fresh = MakePlan("FRESH");
        m_messages.m_answers = {kYes, kYes};
        EXPECT_EQ(fresh->AutoLabel(), 1);
        std::multiset<std::string> contents = Contents(*fresh);
        // A distance the user typed over: counted by its line.
        std::multiset<std::string> out;
        for (const std::string& c : contents) {
            unsigned line = 0;
            if (c.rfind(Format("%d|", kAttributeLength), 0) == 0 &&
                std::sscanf(c.c_str() + 2, "%u|", &line) == 1 && m_edited.count(static_cast<uint16_t>(line)))
                out.insert(Format("%d|%u|edited", kAttributeLength, line));
            else
                out.insert(c);
        }
        m_view.ShowDrawing(m_plan);
        m_store->DeleteGraphicContainer("FRESH");
        return out;
    }
    void ExpectPlacedLabelsKept() const {
        for (const auto& [key, placed] : m_placed) {
            const GraphicText* text = nullptr;
            if (key[0] == 'N') text = LotNumber(std::atoi(key.c_str() + 1));
            if (key[0] == 'L') text = Distance(static_cast<uint16_t>(std::atoi(key.c_str() + 1)));
            ASSERT_NE(text, nullptr) << key;
            const auto [x, y] = PlaceOf(*text);
            EXPECT_NEAR(x, placed.x, 1e-6) << key;
            EXPECT_NEAR(y, placed.y, 1e-6) << key;
        }
    }

    struct Placed {
        double x, y;
        std::set<std::string> stations;  // what it stands by
    };

    // The labels of today's lots clear of one another, of the lots' sides
    // and corner marks, as printed; or their lots named in what the
    // labelling said since `said` messages.
    void ExpectInkApartOrTold(size_t said) const {
        std::vector<int32_t> numbers;
        for (const LotCells& lot : m_lots) numbers.push_back(lot.number);
        const std::vector<std::string> all = m_messages.Texts();
        const std::vector<std::string> told(all.begin() + static_cast<long>(std::min(said, all.size())), all.end());
        for (const std::string& fault : label_ink::Judge(*m_store, *m_plan, numbers).Untold(told))
            ADD_FAILURE() << fault;
    }

    label_ink::PlanWindow m_view;
    PreCompPlan* m_plan = nullptr;
    uint16_t m_lastId = 0;
    std::vector<LotCells> m_lots;
    int32_t m_nextLot = 11;
    // The labels the user placed, by thing: "N<lot>", "L<line>".
    std::map<std::string, Placed> m_placed;
    std::set<uint16_t> m_edited;
    std::string m_earlier;
};

class RandomChangesTest : public LabelAgainAfterChangesTest,
                          public ::testing::WithParamInterface<unsigned> {};

// Ten steps of one of the changes, a save of one of the kinds (or none),
// and Label Again; after each the plan as the job now has it.
TEST_P(RandomChangesTest, LabelledAgainAfterEach) {
    std::mt19937 random(GetParam());
    ASSERT_EQ(m_plan->AutoLabel(), 1);
    ExpectInkApartOrTold(0);
    m_earlier = SavedBytes();
    const char* const saves[] = {"none", "plain", "parts layout", "cut short", "count lowered",
                                 "other save"};
    for (int step = 0; step < 10; ++step) {
        std::string what;
        switch (random() % 9) {
            case 0: {
                const int i = static_cast<int>(random() % 5);
                const std::string name = random() % 2 ? P(i) : Q(i);
                std::uniform_real_distribution<double> shift(-2.0, 2.0);
                const double dx = shift(random), dy = shift(random);
                MoveStation(name, dx, dy);
                what = Format("station %s moved %.3f %.3f", name.c_str(), dx, dy);
                break;
            }
            case 1:
                if (m_lots.empty()) break;
                Renumber(random() % m_lots.size());
                what = "lot renumbered";
                break;
            case 2: {
                std::vector<size_t> pairs;
                for (size_t k = 0; k + 1 < m_lots.size(); ++k)
                    if (m_lots[k].to == m_lots[k + 1].from) pairs.push_back(k);
                if (pairs.empty()) break;
                Merge(pairs[random() % pairs.size()]);
                what = "lots merged";
                break;
            }
            case 3: {
                std::vector<size_t> wide;
                for (size_t k = 0; k < m_lots.size(); ++k)
                    if (m_lots[k].to - m_lots[k].from > 1) wide.push_back(k);
                if (wide.empty()) break;
                Split(wide[random() % wide.size()]);
                what = "lot split";
                break;
            }
            case 4:
                if (m_lots.size() < 2) break;
                Delete(random() % m_lots.size());
                what = "lot deleted";
                break;
            case 5:
            case 6:
                if (m_lots.empty()) break;
                MoveLotNumber(random);
                what = "lot number moved";
                break;
            case 7:
                MoveDistance(random);
                what = "distance moved";
                break;
            default:
                EditDistance(random);
                what = "distance edited";
                break;
        }
        if (HasFatalFailure()) return;
        ForgetLinesOfNoLot();
        const auto save = static_cast<Save>(random() % 6);
        SCOPED_TRACE(Format("step %d: %s, saved: %s", step, what.c_str(),
                            saves[static_cast<int>(save)]));
        const size_t toldBefore = ToldNotKnown();
        const bool lost = SaveAndReopen(save);
        if (HasFatalFailure()) return;
        const size_t said = m_messages.Texts().size();
        ASSERT_EQ(LabelAgain(), 1);
        EXPECT_EQ(ToldNotKnown() - toldBefore, lost ? 1u : 0u);
        ExpectLinesOnStations();
        EXPECT_EQ(Contents(*m_plan), FreshContents());
        ExpectBearingsOfToday();
        ExpectPlacedLabelsKept();
        ExpectInkApartOrTold(said);
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomChangesTest, ::testing::Range(1u, 13u));

}  // namespace label_again_changes

namespace label_again_changes {

// Lot 2 divided by a line pegged between two new stations, and its old
// side P2-Q2 re-pegged 3 m along the road: labelled again, the plan draws
// the new line on its stations, with its bearing and distance once, the
// moved corners' lines and marks where the stations now are, and both
// lots' numbers once the new one is listed.
TEST_F(LabelAgainAfterChangesTest, ALotDividedByANewLineIsDrawnAndLabelledOnTodaysStations) {
    ASSERT_EQ(m_plan->AutoLabel(), 1);
    Fixed("M", 1030.0, 1000.0);
    Fixed("N", 1030.0, 1020.0);
    Line("P1", "M", 90.0, 10.0);
    Line("M", "P2", 90.0, 10.0);
    Line("Q2", "N", 270.0, 10.0);
    Line("N", "Q1", 270.0, 10.0);
    ReducedLine* division = Line("M", "N", 0.0, 20.0);
    ASSERT_EQ(m_store->DeleteLot(2), 1);
    MakeLot(2, "P1,M,N,Q1,P1");
    MakeLot(12, "M,P2,Q2,N,M");
    MoveStation("P2", 3.0, 0.0);
    MoveStation("Q2", 3.0, 0.0);
    ComputeLots();
    // The new lot listed on the plan (Edit CP Number & Lot).
    ASSERT_EQ(m_plan->SetLotList("1-4,12"), 1);

    ASSERT_EQ(LabelAgain(), 1);
    ExpectLinesOnStations();
    size_t drawn = 0;
    for (const auto& [key, cell] : m_plan->GetCells())
        for (Linear* line : cell->Lines().Items())
            drawn += std::abs(line->GetObservedLineId()) == division->GetNumber() ? 1 : 0;
    EXPECT_GE(drawn, 1u);
    std::map<uint8_t, int> labels;
    for (GraphicText* text : TextsOf(*m_plan))
        if (text->GetRole() == kTextOrdinary && text->GetLineNumber() == division->GetNumber())
            ++labels[TypeOf(*text)];
    EXPECT_EQ(labels[kAttributeLength], 1);
    EXPECT_LE(labels[kAttributeAngle], 1);
    EXPECT_NE(LotNumber(2), nullptr);
    EXPECT_NE(LotNumber(12), nullptr);
    // The corner points stand on the moved stations.
    size_t atP2 = 0;
    for (const auto& [key, cell] : m_plan->GetCells())
        for (Discrete* point : cell->Points().Items()) {
            double x, y;
            point->GetLocation(x, y);
            atP2 += x == 1043.0 && y == 1000.0 ? 1 : 0;
        }
    EXPECT_EQ(atP2, 1u);
}

}  // namespace label_again_changes

namespace label_again_changes {

// A line the user drew from a lot's corner: when the corner's station
// moves, the line's end goes with the corner (and is found there), its
// other end stays where the user put it.
TEST_F(LabelAgainAfterChangesTest, TheUsersLineFromAMovedCornerKeepsItsOtherEnd) {
    ASSERT_EQ(m_plan->AutoLabel(), 1);
    Location* corner = nullptr;
    const GridCode* cell = m_plan->FindCell(GridCode::KeyOf(1040.0, 1000.0));
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->FindPointNear(1040.0, 1000.0, corner, 0.0), kFound);
    auto* mine = new Linear;
    mine->AppendVertex(corner);
    mine->AppendVertex(m_plan->AddPointAt(1045.0, 1040.0)->GetLocation());
    m_plan->AddLine(mine);
    MoveStation("P2", 3.0, 0.0);

    ASSERT_EQ(LabelAgain(), 1);
    ExpectLinesOnStations();
    EXPECT_EQ(mine->GetVertices()[0], corner);
    EXPECT_EQ(PlaceOfLocation(*mine->GetVertices()[0]), std::make_pair(1043.0, 1000.0));
    EXPECT_EQ(PlaceOfLocation(*mine->GetVertices()[1]), std::make_pair(1045.0, 1040.0));
    const GridCode* now = m_plan->FindCell(GridCode::KeyOf(1043.0, 1000.0));
    ASSERT_NE(now, nullptr);
    const std::vector<Linear*> there = now->Lines().Items();
    EXPECT_NE(std::find(there.begin(), there.end(), mine), there.end());
}

// Lines of lots 2 and 3 whose job lines were deleted with their station:
// labelled again, the plan names both lots once, lays no value on those
// lines, and tells a later Transfer that it no longer matches the job.
TEST_F(LabelAgainAfterChangesTest, LinesWhoseJobLinesAreGoneNameTheirLots) {
    ASSERT_EQ(m_plan->AutoLabel(), 1);
    EXPECT_FALSE(m_plan->HasLinesOffStations());
    for (const auto& [a, b] : {std::pair{"Q2", "Q1"}, {"Q3", "Q2"}, {"P2", "Q2"}})
        ASSERT_EQ(m_store->DeleteLineBetween(a, b), 1) << a << "-" << b;
    ComputeLots();

    ASSERT_EQ(LabelAgain(), 1);
    size_t named = 0;
    for (const std::string& m : m_messages.Texts())
        named += m.rfind("Lines Of Lot 2, 3 No Longer Match The Job !", 0) == 0 ? 1 : 0;
    EXPECT_EQ(named, 1u);
    for (GraphicText* text : TextsOf(*m_plan)) {
        if (text->GetRole() == kTextOrdinary && text->GetLineNumber() != 0) {
            EXPECT_NE(m_store->FindLineByNumber(text->GetLineNumber()), nullptr) << Shown(*text);
        }
    }
    EXPECT_TRUE(m_plan->HasLinesOffStations());
}

// Texts the user typed that read as a distance of the plan (a distance of
// no line, or plain text), near and far from a distance label, on a plan
// whose record of who made its texts is not known: labelled again, each
// stays where the user put it.
TEST_F(LabelAgainAfterChangesTest, TypedTextsReadingAsADistanceStayOnAPlanOfUnknownMarks) {
    ASSERT_EQ(m_plan->AutoLabel(), 1);
    for (GraphicText* text : TextsOf(*m_plan)) text->SetMaker(kMadeByHand);
    m_plan->SetLabelMarksUnknown(true);
    std::vector<std::pair<GraphicText*, std::pair<double, double>>> typed;
    for (const double dy : {1.0, 3.0, 6.0, 20.0})
        for (const bool plain : {false, true}) {
            auto text = std::make_unique<GraphicText>();
            if (plain) {
                text->SetAttribute(std::make_unique<Text>("20.000"));
            } else {
                auto value = std::make_unique<Length>();
                value->SetLengthAndUnit(20.0, 0);
                text->SetAttribute(std::move(value));
            }
            text->SetPosition(1010.0 + (plain ? 4.0 : 0.0), 999.0 + dy);
            typed.emplace_back(text.get(), std::make_pair(1010.0 + (plain ? 4.0 : 0.0), 999.0 + dy));
            m_plan->AddText(text.release());
        }

    ASSERT_EQ(LabelAgain(), 1);
    EXPECT_EQ(ToldNotKnown(), 1u);
    const std::vector<GraphicText*> after = TextsOf(*m_plan);
    for (const auto& [text, place] : typed) {
        ASSERT_NE(std::find(after.begin(), after.end(), text), after.end())
            << place.first << " " << place.second;
        EXPECT_EQ(PlaceOf(*text), place);
        EXPECT_EQ(text->GetMaker(), kMadeByHand);
    }
}

}  // namespace label_again_changes
