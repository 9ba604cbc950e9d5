#pragma once
// A job with one field book and the recording services, for the entry
// grids: lines are filed as the record import files them, and the grid
// runs on FakeGrid.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "entry/FieldBookDialogs.h"
#include "entry/LineEntry.h"
#include "model/JobInfo.h"
#include "model/LineFieldBook.h"
#include "model/MapObj.h"
#include "model/ObservedLine.h"
#include "model/ReducedLine.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "platform/Fakes.h"
#include "platform/GridFake.h"
#include "platform/PrintService.h"

class EntryGridTest : public ::testing::Test {
protected:
    EntryGridTest() {
        SetWorkspace(&m_workspace);
        m_workspace.SetJobInfo(std::make_unique<JobInfo>());
        m_store = std::make_unique<MapObj>();
        SetMapObj(m_store.get());
        SetOutputDevice(nullptr);
        SetPrintService(&m_print);
        SetColourDialogService(&m_colours);
        m_book = AddFieldBook("FB1");
    }
    ~EntryGridTest() override {
        m_entry.reset();
        SetColourDialogService(nullptr);
        SetPrintService(nullptr);
        SetOutputDevice(nullptr);
        m_store.reset();
        SetMapObj(nullptr);
        SetWorkspace(nullptr);
    }

    JobInfo& Job() { return *m_workspace.GetJobInfo(); }

    LineFieldBook* AddFieldBook(const std::string& name) {
        auto book = std::make_unique<LineFieldBook>(std::string_view(name));
        book->AddToJob();
        return book.release();
    }

    // An observed line numbered from the job's counter, in `book` (the
    // fixture's by default), distance in `unit`.
    ObservedLine* AddLine(const std::string& from, const std::string& to, double bearing,
                          double distance, LineFieldBook* book = nullptr,
                          uint8_t unit = kMetre) {
        auto line = std::make_unique<ObservedLine>();
        line->SetFromStation(from);
        line->SetToStation(to);
        line->SetBearing(bearing, kAnglePacked);
        line->SetDistance(distance, unit);
        line->SetKind(kLineObserved);
        line->SetNumber(Job().NextLineNumber());
        line->SetFieldBook(book ? book : m_book);
        EXPECT_EQ(line->StoreInJob(), kDone);
        return line.release();
    }

    // A computed (direct) line of the job, numbered from its counter; null
    // when the job refuses it.
    ReducedLine* AddComputedLine(const std::string& from, const std::string& to, double bearing,
                                 double distance) {
        auto line = std::make_unique<ReducedLine>();
        line->SetFromStation(from);
        line->SetToStation(to);
        line->SetBearing(bearing, kAnglePacked);
        line->SetDistance(distance, kMetre);
        line->SetKind(kLineDirectComputed);
        line->SetNumber(Job().NextLineNumber());
        if (line->StoreInJob() != kDone) return nullptr;
        return line.release();
    }

    // Opens the line grid on the fixture's field book.
    CLineEntry& Open(LineFieldBook* book = nullptr) {
        m_workspace.SetCurrentFieldBook(book ? book : m_book);
        m_entry = CLineEntry::Create(m_grid);
        return *m_entry;
    }

    // A new window on the same grid: its old rows go first.
    CLineEntry& Reopen() {
        m_entry.reset();
        m_grid.SetNumberRows(0);
        Open();
        m_messages.m_calls.clear();
        return *m_entry;
    }

    std::string Cell(int col, int row) const {
        std::string text;
        m_grid.GetCellText(col, row, text);
        return text;
    }
    // Columns 0-3 of a row joined by "|".
    std::string Row(int row) const {
        return Cell(0, row) + "|" + Cell(1, row) + "|" + Cell(2, row) + "|" + Cell(3, row);
    }
    // Types a cell's text and leaves it with Enter.
    void TypeCell(int col, int row, const std::string& text) {
        m_grid.GotoCell(col, row);
        m_grid.Type(text + "\r");
    }

    Workspace m_workspace;
    std::unique_ptr<MapObj> m_store;
    FakeMessageService m_messages;
    FakeFrameService m_frame;
    FakePrintService m_print;
    FakeColourDialog m_colours;
    RecordingEntryDialogs m_dialogs;
    LineFieldBook* m_book = nullptr;
    FakeGrid m_grid;
    std::unique_ptr<CLineEntry> m_entry;
};
