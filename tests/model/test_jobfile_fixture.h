#pragma once
// A workspace of its own with its folders in a fresh temporary folder, a
// job folder there, recording message and frame services, and builders of
// job files: whole jobs through the program's own writer, and files of
// older versions assembled by hand.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "compute/Base.h"
#include "compute/Block.h"
#include "compute/ConnectionLine.h"
#include "compute/CoordConnection.h"
#include "compute/DirectLine.h"
#include "compute/Lot.h"
#include "compute/MeanLine.h"
#include "compute/Traverse.h"
#include "model/JobFile.h"
#include "model/JobInfo.h"
#include "model/LineFieldBook.h"
#include "model/MapObj.h"
#include "model/ObservedLine.h"
#include "model/POLine.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "platform/Archive.h"
#include "platform/Fakes.h"
#include "platform/Paths.h"
#include "support/TempPaths.h"

class JobFileTest : public ::testing::Test {
protected:
    JobFileTest() {
        SetWorkspace(&m_ws);
        m_folder = m_temp.path() / "jobs";
        std::filesystem::create_directories(m_folder);
        UseJob("ABC");
    }
    ~JobFileTest() override {
        delete theMapObj();
        SetMapObj(nullptr);
        SetWorkspace(nullptr);
    }

    void UseJob(const std::string& name) {
        std::string folder = m_folder.string();
        m_ws.SetJobFolderFromPath(folder += "/x");
        m_ws.SetJobName(name);
    }
    std::filesystem::path Job(const std::string& suffix) const { return m_folder / (m_ws.GetJobName() + suffix); }

    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void Write(const std::filesystem::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static bool Exists(const std::filesystem::path& path) { return std::filesystem::exists(path); }

    // A current store holding one object of every survey class, with
    // shared stations and field books, in region mode 22 so the
    // coordinate connection stays one.
    MapObj& FillEveryClass() {
        m_ws.SetRegionMode(kRegion22);
        if (!m_ws.GetJobInfo()) m_ws.SetJobInfo(std::make_unique<JobInfo>());
        m_ws.GetJobInfo()->SetStateName("SELANGOR");
        if (!theMapObj()) SetMapObj(new MapObj);
        MapObj& store = *theMapObj();
        auto* book = new LineFieldBook("FB1");
        store.AddFieldBook(book);
        auto* a = new Station("A");
        a->SetCoordinates(1000.5, 2000.25);
        a->SetMarkerText("BKL", "12", "3");
        a->SetReferenceName("REF1");
        store.AddStation(a);
        auto* b = new Station("B");
        b->SetCoordinates(1100.0, 2050.0);
        store.AddStation(b);
        auto* line = new ReducedLine;
        line->SetFromStation("A");
        line->SetToStation("B");
        line->SetNumber(1);
        line->SetKind(kLineObserved);
        line->SetBearing(45.3015, 3);
        line->SetDistance(123.456, 0);
        line->SetRemark("TEPI");
        std::string bookName = "FB1";
        line->SetFieldBookByName(bookName);
        store.AddLine(line);
        auto* observed = new ObservedLine;
        observed->SetFromStation("B");
        observed->SetToStation("C");
        observed->SetNumber(2);
        observed->SetKind(kLineObserved);
        bookName = "FB1";
        observed->SetFieldBookByName(bookName);
        store.AddLine(observed);
        auto* po = new POLine;
        po->SetFromStation("C");
        po->SetToStation("A");
        po->SetNumber(3);
        po->SetKind(kLineObserved);
        po->SetAdjustedBearing(10.1, 3);
        po->SetAdjusted(1);
        store.AddLine(po);
        auto* block = new Block("B1");
        block->SetRoute("A,B,C");
        store.AddBlock(block);
        auto* traverse = new Traverse("T1");
        traverse->SetRoute("A,B,C,A");
        store.AddTraverse(traverse);
        auto* lot10 = new Lot(10);
        lot10->SetRoute("A,B,C");
        lot10->SetArea(55.5);
        store.AddLot(lot10);
        auto* lot11 = new Lot(11);
        store.AddLot(lot11);
        lot11->SetSpecialLot("10");
        auto* direct = new DirectLine("D1");
        direct->SetRoute("A,B");
        store.AddDirectLine(direct);
        auto* mean = new MeanLine("M1", 2);
        mean->SetBearing(12.3456);
        store.AddMeanLine(mean);
        auto* connection = new ConnectionLine("K1");
        connection->SetRoute("A,C");
        connection->SetNote("PA 123");
        store.AddConnectionLine(connection);
        auto* coord = new CoordConnection("5");
        coord->SetRoute("B,C");
        store.AddCoordConnection(coord);
        auto* base = new Base("BS1");
        base->SetPoBase(std::make_unique<DirectLine>("P1"));
        base->SetNewBase(std::make_unique<DirectLine>("N1"));
        store.AddBase(base);
        auto* route = new DirectLine("BR1");
        route->SetRoute("A,C");
        store.AddBaseRouteLine(route);
        store.SetConnectionPlanNumbers("PA 9");
        m_ws.SetSignaturePositionText("0.25");
        m_ws.SetSignaturePositionY(0.75);
        return store;
    }

    // The bytes the program writes for the current store.
    std::string SavedBytes() {
        m_ws.SetVersionRead(m_ws.GetVersionWritten());
        Archive ar;
        theMapObj()->Serialize(ar);
        return ar.TakeBuffer();
    }

    // Opens the job written cut short at every byte of `good`: each open
    // is refused with the damaged-file message (the newer-version one for
    // a damaged version byte) and leaves no store and no open job.
    void ExpectEveryCutRefused(const std::string& good) {
        const std::string damaged =
            "The job file " + Job(".vlx").string() + " is damaged or incomplete (";
        for (size_t size = 0; size < good.size(); ++size) {
            SCOPED_TRACE(size);
            Write(Job(".vlx"), good.substr(0, size));
            Write(Job(".tmp"), good.substr(0, size));
            m_messages.m_calls.clear();
            EXPECT_EQ(m_ws.OpenJob(), 0);
            ASSERT_EQ(m_messages.m_calls.size(), 1u);
            const std::string& text = m_messages.m_calls[0].text;
            EXPECT_TRUE(text.rfind(damaged, 0) == 0 ||
                        text.find("saved under newer version format") != std::string::npos)
                << text;
            EXPECT_EQ(theMapObj(), nullptr);
            EXPECT_EQ(m_ws.GetJobOpenFlag(), 0);
        }
    }

    ScopedTempPaths m_temp;
    Workspace m_ws;
    FakeMessageService m_messages;
    FakeFrameService m_frame;
    std::filesystem::path m_folder;
};

// A job file of an older version: the version byte, a job-particulars
// record of that version (the office name empty), then `rest`, written by the program's writer with the class
// and object indexes the particulars took.
class OldJobFile {
public:
    explicit OldJobFile(uint8_t version) : m_version(version) {
        m_rest.WriteObject(&m_dummy);  // takes the same two indexes
        m_skip = m_rest.Buffer().size();
    }
    Archive& Rest() { return m_rest; }
    std::string Bytes() {
        JobInfo info;
        info.SetOfficeName("");
        info.SetStateName("PERAK");
        Archive head;
        head.WriteByte(m_version);
        head.WriteObject(&info);
        std::string bytes = head.TakeBuffer();
        // The fields this version did not have, from the end: office name
        // (an empty text), area decimals, distance decimals, sheet type.
        size_t cut = 0;
        if (m_version < 30) cut += 1;
        if (m_version < 27) cut += 2;
        if (m_version < 19) cut += 2;
        if (m_version < 13) cut += 1;
        bytes.erase(bytes.size() - cut);
        return bytes + m_rest.Buffer().substr(m_skip);
    }

private:
    uint8_t m_version;
    JobInfo m_dummy;
    Archive m_rest;
    size_t m_skip = 0;
};
