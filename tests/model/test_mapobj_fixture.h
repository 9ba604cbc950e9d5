#pragma once
// A fresh workspace, job particulars, job store and recording message
// service for each test of the store and the station records, so nothing
// leaks from one test into another.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "platform/Fakes.h"
#include "support/RecordBytes.h"

class JobStoreTest : public ::testing::Test {
protected:
    JobStoreTest() {
        SetWorkspace(&m_workspace);
        m_workspace.SetJobInfo(std::make_unique<JobInfo>());
        m_store = std::make_unique<MapObj>();
        SetMapObj(m_store.get());
    }
    ~JobStoreTest() override {
        m_store.reset();
        SetMapObj(nullptr);
        SetWorkspace(nullptr);
    }

    JobInfo& Job() { return *m_workspace.GetJobInfo(); }

    // The station of that name in the current store, filed when new.
    static Station* StationNamed(const std::string& name) {
        MapObj* store = theMapObj();
        if (Station* found = store->FindStation(name)) return found;
        auto* station = new Station(name);
        store->AddStation(station);
        return station;
    }

    // A line from `from` to `to`, not filed.
    static std::unique_ptr<ReducedLine> MakeLine(const std::string& from, const std::string& to,
                                                 int32_t number, uint8_t kind = kLineObserved) {
        auto line = std::make_unique<ReducedLine>();
        line->SetFromStation(from);
        line->SetToStation(to);
        line->SetNumber(number);
        line->SetKind(kind);
        return line;
    }

    // The same, filed in the current store.
    static ReducedLine* AddLine(const std::string& from, const std::string& to, int32_t number,
                                uint8_t kind = kLineObserved) {
        ReducedLine* line = MakeLine(from, to, number, kind).release();
        theMapObj()->AddLine(line);
        return line;
    }

    Workspace m_workspace;
    FakeMessageService m_messages;
    std::unique_ptr<MapObj> m_store;
};

