#pragma once
// The job store fixture with a recording main frame, and small builders
// for the tests of survey lines.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/LineFieldBook.h"
#include "model/Marker.h"
#include "model/ObservedLine.h"
#include "model/POLine.h"
#include "model/ReducedLine.h"
#include "platform/Fakes.h"
#include "test_mapobj_fixture.h"

class LineTest : public JobStoreTest {
protected:
    // Texts shown in status pane 0, in order.
    std::vector<std::string> StatusTexts() const {
        std::vector<std::string> out;
        for (const auto& call : m_frame.m_calls)
            if (call.kind == RecordedFrameCall::Kind::Status && call.value == 0)
                out.push_back(call.text);
        return out;
    }
    std::vector<std::string> BoxTexts() const { return m_messages.Texts(); }

    // A line of class T from `from` to `to`, filed in the store.
    template <class T = ReducedLine>
    static T* FileLine(const std::string& from, const std::string& to, int32_t number,
                       uint8_t kind) {
        auto* line = new T;
        line->SetFromStation(from);
        line->SetToStation(to);
        line->SetNumber(number);
        line->SetKind(kind);
        theMapObj()->AddLine(line);
        return line;
    }

    // The same, not filed.
    template <class T = ReducedLine>
    static std::unique_ptr<T> NewLine(const std::string& from, const std::string& to,
                                      int32_t number, uint8_t kind) {
        auto line = std::make_unique<T>();
        line->SetFromStation(from);
        line->SetToStation(to);
        line->SetNumber(number);
        line->SetKind(kind);
        return line;
    }

    static bool IsDeleted(const ReducedLine* line) {
        for (const ReducedLine* deleted : theMapObj()->GetDeletedLines())
            if (deleted == line) return true;
        return false;
    }

    // The valid line under the from-to key.
    static ReducedLine* LineOf(const std::string& from, const std::string& to) {
        return theMapObj()->FindLine(from, to);
    }

    // The object filed under the key, kind 0 included.
    static ReducedLine* Filed(const std::string& key) {
        const auto& lines = theMapObj()->GetLines();
        const auto it = lines.find(key);
        return it == lines.end() ? nullptr : it->second.get();
    }

    FakeFrameService m_frame;
};
