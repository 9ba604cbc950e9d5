// Every id box of the program's table (kIdBoxes), through the form or
// dialog that owns it: an id is read whole ("1.5" is never record 1, nor
// "1x"), refused with the form as typed; and storing under the id of a
// record the form did not open asks first, No keeping the record.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compute/Base.h"
#include "compute/BaseDef.h"
#include "compute/Block.h"
#include "compute/BlockDef.h"
#include "compute/ConnectionLine.h"
#include "compute/ConnectionLineDef.h"
#include "compute/CoordConnection.h"
#include "compute/ConnectivityDef.h"
#include "compute/DirectLine.h"
#include "compute/DirectLineDef.h"
#include "compute/Lot.h"
#include "compute/LotDef.h"
#include "compute/RouteBuilder.h"
#include "compute/RouteDefineForm.h"
#include "compute/Traverse.h"
#include "compute/TraverseDef.h"
#include "model/TypedBoxes.h"
#include "platform/Codes.h"
#include "route_job_builder.h"

namespace {

constexpr char kIdBoxOldRoute[] = "1,2,3,1";
constexpr char kIdBoxNewRoute[] = "1,3,2,1";

// One id box at work: record "1" filed with the old route, then `save`
// types an id and the new route and saves; `stored` is record 1's route.
struct IdBoxWork {
    std::function<void()> fileRecordOne;
    std::function<void(const std::string& id)> save;
    std::function<std::string()> stored;
};

template <class Definition>
void FileRoute(Definition* definition) {
    definition->SetRoute(kIdBoxOldRoute);
    definition->AddToJob();
}

// The route definition dialogs share their id box and Done.
template <class Form, class... Args>
std::function<void(const std::string&)> SaveByDone(Args... args) {
    return [args...](const std::string& id) {
        Form form(args...);
        form.OpenDefinition();
        form.m_idText = id;
        form.m_routeText = kIdBoxNewRoute;
        form.OnDone();
        EXPECT_EQ(form.m_idText, id) << "the form is kept as typed";
        EXPECT_EQ(form.m_routeText, kIdBoxNewRoute);
    };
}

std::string RouteOf(const Loop* loop) { return loop ? loop->GetRouteText() : std::string("(none)"); }

IdBoxWork WorkOf(IdBoxForm box, MapObj& job) {
    switch (box) {
        case IdBoxForm::Lot:
            return {[] { FileRoute(new Lot("1", 1)); }, SaveByDone<LotDefForm>(),
                    [&job] { return RouteOf(job.FindLot(1)); }};
        case IdBoxForm::Traverse:
            return {[] { FileRoute(new Traverse("1")); }, SaveByDone<TraverseDefForm>(),
                    [&job] { return RouteOf(job.FindTraverse("1")); }};
        case IdBoxForm::Connectivity:
            return {[] { FileRoute(new CoordConnection("1")); }, SaveByDone<ConnectivityDefForm>(),
                    [&job] { return RouteOf(job.FindCoordConnection("1")); }};
        case IdBoxForm::DirectLine:
            return {[] { FileRoute(new DirectLine("1")); }, SaveByDone<DirectLineDefForm>(kKindDirectLine),
                    [&job] { return RouteOf(job.FindDirectLine("1")); }};
        case IdBoxForm::ConnectionLine:
            return {[] { FileRoute(new ConnectionLine("1")); }, SaveByDone<ConnectionLineDefForm>(),
                    [&job] { return RouteOf(job.FindConnectionLine("1")); }};
        case IdBoxForm::Block:
            return {[] {
                        auto* block = new Block("1");
                        block->SetLotText("1");
                        FileRoute(block);
                    },
                    [](const std::string& id) {
                        BlockDefForm form;
                        form.OpenDefinition();
                        form.m_idText = id;
                        form.m_lotText = "1";
                        form.m_routeText = kIdBoxNewRoute;
                        EXPECT_EQ(form.SaveBlock(), 0);
                        EXPECT_EQ(form.m_idText, id);
                        EXPECT_EQ(form.m_routeText, kIdBoxNewRoute);
                    },
                    [&job] { return RouteOf(job.FindBlock("1")); }};
        case IdBoxForm::Base:
            return {[&job] {
                        auto* base = new Base("1");
                        for (bool po : {true, false}) {
                            auto line = std::make_unique<DirectLine>("BASE");
                            line->SetRoute(kIdBoxOldRoute);
                            po ? base->SetPoBase(std::move(line)) : base->SetNewBase(std::move(line));
                        }
                        job.AddBase(base);
                    },
                    [](const std::string& id) {
                        BaseDefForm form;
                        form.Open();
                        for (int box : {BaseDefForm::kPoAt, BaseDefForm::kPoTo, BaseDefForm::kNewAt,
                                        BaseDefForm::kNewTo})
                            form.Text(box) = "1";
                        form.Text(BaseDefForm::kPoList) = kIdBoxNewRoute;
                        form.Text(BaseDefForm::kNewList) = kIdBoxNewRoute;
                        form.Text(BaseDefForm::kRouteId) = id;
                        form.OnSave();
                        EXPECT_EQ(form.Text(BaseDefForm::kRouteId), id);
                        EXPECT_EQ(form.Text(BaseDefForm::kPoList), kIdBoxNewRoute);
                    },
                    [&job] {
                        return job.GetBases().empty() ? std::string("(none)")
                                                      : job.GetBases()[0]->GetPoBase()->GetRouteText();
                    }};
        case IdBoxForm::SketchNewLot:
            // "Define New Lot", then the route picked saved under it.
            return {[] { FileRoute(new Lot("1", 1)); },
                    [](const std::string& id) {
                        NewLotForm dialog;
                        if (dialog.OnOK(id) != NewLotForm::Close::Ok) return;
                        RouteBuilder builder;
                        builder.SetKind(kKindLot);
                        builder.SetRouteId(dialog.m_lotNumber);
                        builder.SetStationList("1,3,2");
                        EXPECT_EQ(builder.SaveRoute(), kFailed);
                    },
                    [&job] { return RouteOf(job.FindLot(1)); }};
        case IdBoxForm::SketchRoute:
            return {[] { FileRoute(new Traverse("1")); },
                    [](const std::string& id) {
                        RouteBuilder builder;
                        builder.SetKind(kKindTraverse);
                        builder.SetRouteId(id);
                        builder.SetStationList(kIdBoxNewRoute);
                        EXPECT_EQ(builder.SaveRoute(), kFailed);
                    },
                    [&job] { return RouteOf(job.FindTraverse("1")); }};
    }
    ADD_FAILURE() << "no work for an id box of the table";
    return {[] {}, [](const std::string&) {}, [] { return std::string(); }};
}

class IdBoxesTest : public RouteJob {
protected:
    IdBoxesTest() {
        SetFrameService(&m_frame);
        for (const char* name : {"1", "2", "3"}) Fresh(name);
        Line("1", "2", 0.0, 10.0);
        Line("2", "3", 90.0, 10.0);
        Line("3", "1", 225.0, 14.142);
    }
    ~IdBoxesTest() override { SetFrameService(nullptr); }
    FakeFrameService m_frame;
};

TEST_F(IdBoxesTest, EveryIdBoxReadsItsIdWholeAndAsksBeforeReplacingARecord) {
    for (const IdBox& box : kIdBoxes) {
        SCOPED_TRACE(box.record + std::string(" box ") + std::to_string(static_cast<int>(box.form)));
        m_store = std::make_unique<MapObj>();
        SetMapObj(m_store.get());
        IdBoxWork work = WorkOf(box.form, *m_store);
        work.fileRecordOne();
        ASSERT_EQ(work.stored(), kIdBoxOldRoute);
        for (const char* id : {"1.5", "1x", "1e2", "1 5"}) {
            SCOPED_TRACE(id);
            m_messages.m_calls.clear();
            work.save(id);
            EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{kInvalidId});
            EXPECT_EQ(work.stored(), kIdBoxOldRoute);
        }
        m_messages.m_calls.clear();
        m_messages.m_answers = {kNo};
        work.save("1");
        ASSERT_FALSE(m_messages.m_calls.empty());
        EXPECT_NE(m_messages.m_calls[0].text.find("1 Already Exists !\nReplace It ?"), std::string::npos)
            << m_messages.m_calls[0].text;
        EXPECT_EQ(work.stored(), kIdBoxOldRoute);
        m_messages.m_answers.clear();
    }
}

}  // namespace
