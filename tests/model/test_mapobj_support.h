#pragma once
// Survey definitions for the store's tests: each records what the store
// asked of it, and can take its keys out of the store as the real
// definitions do.

#include <string>
#include <string_view>
#include <vector>

#include "compute/Block.h"
#include "compute/DirectLine.h"
#include "compute/Lot.h"
#include "compute/MeanLine.h"
#include "model/MapObj.h"

// Names of the definitions destroyed, in order, across one test.
inline std::vector<std::string>& DestroyedDefinitions() {
    static std::vector<std::string> names;
    return names;
}

// A block whose RemoveFromJob answers as told, taking its key out first
// when it answers nonzero.
class TestBlock : public Block {
public:
    TestBlock(std::string_view id, int16_t answer) : Block(id), m_answer(answer) {}
    ~TestBlock() override { DestroyedDefinitions().push_back("block " + GetId()); }
    int16_t RemoveFromJob() override {
        ++m_removeCalls;
        if (m_answer) theMapObj()->RemoveBlockKey(this);
        return m_answer;
    }
    int16_t m_answer;
    int m_removeCalls = 0;
};

// A direct line that takes its keys out as the real one does, and counts
// its lot releases.
class TestDirectLine : public DirectLine {
public:
    TestDirectLine(std::string_view id, std::string_view from, std::string_view to,
                   bool removesKeys = true)
        : DirectLine(id), m_removesKeys(removesKeys) {
        SetFromStation(from);
        SetToStation(to);
    }
    ~TestDirectLine() override { DestroyedDefinitions().push_back("direct " + GetId()); }
    int16_t RemoveFromJob() override {
        ++m_removeCalls;
        if (!m_removesKeys) return 0;
        theMapObj()->RemoveDirectLineKeys(this);
        return 1;
    }
    void DeleteUnstoredLots() override { ++m_lotReleases; }
    bool m_removesKeys;
    int m_removeCalls = 0;
    int m_lotReleases = 0;
};

// A lot that takes its key out as the real one does.
class TestLot : public Lot {
public:
    explicit TestLot(int32_t number) : Lot(number) {}
    int16_t RemoveFromJob() override {
        theMapObj()->RemoveLotKey(this);
        return 1;
    }
};

// A mean line that notes whether its job line was cleared before it went.
class TestMeanLine : public MeanLine {
public:
    TestMeanLine(std::string_view id, uint16_t index, ReducedLine* jobLine)
        : MeanLine(id, index) {
        SetJobLine(jobLine);
    }
    ~TestMeanLine() override {
        DestroyedDefinitions().push_back(GetJobLine() ? "mean line with job line"
                                                      : "mean line cleared");
    }
};
