#pragma once
// The job the submission-file tests write: two lots sharing a line that
// one of them uses reversed, a special lot with an included and an
// excluded lot, an island-lot connection line stored from its end to its
// start, a lot whose route lacks a line, volumes 1 and 3 of five in use, a
// field book whose own survey file number holds '&', a reference record,
// a traverse and a coordinate connection.

#include <string>

#include "compute/ConnectionLine.h"
#include "compute/CoordConnection.h"
#include "model/LineFieldBook.h"
#include "varlo_job.h"

class SubmissionJob : public VarloJob {
protected:
    void MakeVarloFolder() const { std::filesystem::create_directories(m_temp.path() / "VARLO"); }
    std::string VarloBytes(const std::string& extension) const {
        return ReadFileBytes(m_temp.path() / "VARLO" / ("job" + extension));
    }

    void BuildSubmissionJob() {
        JobInfo& job = *m_workspace.GetJobInfo();
        job.SetSurveyFileRef("PU/100/2026");
        job.SetSurveyedBy("AHMAD");
        job.SetCompletionDate(SurveyDate(12, 3, 2026));
        job.SetApprovedDate(SurveyDate(20, 4, 2026));
        SetVolume(0, 7, 5, 9);
        SetVolume(2, 9, 1, 3);
        job.SetStateCode(14);
        job.SetDistrictCode(1);
        job.SetMukimCode(2);
        job.SetSection("12");
        m_workspace.SetIgnoreCommonLotBoundary(0);
        m_workspace.SetAutoSearch(0);

        AddBook("FB1", "111/2026 & 222/2026", "ALI");
        AddBook("FB2", "", "");
        auto* reference = new LineFieldBook(std::string_view("R5"));
        reference->SetKind(kReferenceRecord);
        reference->SetSurveyFileNumber("999/2026");
        m_store->AddFieldBook(reference);

        // Lot 1 A-B-C-D, lot 2 B-E-F-C using B-C from C to B.
        Fixed("A", 1000.0, 1000.0)->SetMarkerText("BKL", "12", "13");
        Fixed("B", 1100.0, 1000.0)->SetMarkerText("BKB", "", "");
        WithCoordinates("C", 1100.0, 1100.0, kStationComputed);
        WithCoordinates("D", 1000.0, 1100.0, kStationComputed);
        WithCoordinates("E", 1200.0, 1000.0, kStationComputed);
        WithCoordinates("F", 1200.0, 1100.0, kStationComputed);
        m_store->FindStation("A")->SetReferenceName("R5");
        Booked(Line("A", "B", 90.0, 100.0), "FB1", 3)->SetRemark("PA 11");
        Booked(Line("B", "C", 0.0, 100.0), "FB1", 3)->SetRemark("PA 12");
        Booked(Line("C", "D", 270.0, 100.0), "FB1", 4);
        Booked(Line("D", "A", 180.0, 100.0), "FB2", 0);
        Booked(Line("B", "E", 90.0, 100.0, kLineDirect), "FB2", 1);
        Booked(Line("E", "F", 0.0, 100.0, kLineAdopted), "FB2", 1);
        Booked(Line("F", "C", 270.0, 100.0), "FB2", 1);
        Lot* one = AddLot(1, "A,B,C,D,A");
        one->SetPaText("PA 1");
        one->SetArea(10000.0);
        Lot* two = AddLot(2, "B,E,F,C,B");
        two->SetPaText("PA 2");
        two->SetArea(25000.0);

        // Lot 3 W-X-Y-Z around them includes lot 1 and excludes lot 2;
        // its island connection line Z-A is stored from A to Z.
        WithCoordinates("W", 900.0, 900.0, kStationComputed);
        WithCoordinates("X", 1300.0, 900.0, kStationComputed);
        WithCoordinates("Y", 1300.0, 1200.0, kStationComputed);
        WithCoordinates("Z", 900.0, 1200.0, kStationComputed);
        Line("W", "X", 90.0, 400.0);
        Line("X", "Y", 0.0, 300.0);
        Line("Y", "Z", 270.0, 400.0);
        Line("Z", "W", 180.0, 300.0);
        Line("A", "Z", 315.0, 282.843)->SetRemark("PA 9");
        Lot* three = AddLot(3, "W,X,Y,Z,W");
        three->SetPaText("PA 3");
        three->SetArea(9.5);
        three->SetExtraText("140102012");
        EXPECT_EQ(three->SetSpecialLot("1,-2"), 1);
        auto* island = new ConnectionLine("1");
        island->SetRoute("Z,A");
        island->SetLineType(kIslandLotConnectionLine);
        island->AddToJob();

        // Lot 6's route has no line from A to E.
        Lot* six = AddLot(6, "A,E,F,A");
        six->SetPaText("PA 6");
        six->SetLabelPoint(-1.0, -1.0);

        AddTraverse("1", "A,B,E");
        auto* connection = new CoordConnection("5");
        connection->SetRoute("W,X,Y");
        connection->AddToJob();
    }

    void SetVolume(int slot, int16_t volume, int16_t start, int16_t end) {
        CalVol& entry = m_workspace.GetJobInfo()->GetCalVol(slot);
        entry.SetVolume(volume);
        entry.SetStartPage(start);
        entry.SetEndPage(end);
    }
    LineFieldBook* AddBook(const std::string& name, const std::string& number,
                           const std::string& assistant) {
        auto* book = new LineFieldBook(std::string_view(name));
        book->SetSurveyFileNumber(number);
        book->SetFieldAssistant(assistant);
        m_store->AddFieldBook(book);
        return book;
    }
    ReducedLine* Booked(ReducedLine* line, const std::string& book, int page) {
        std::string name = book;
        line->SetFieldBookByName(name);
        line->SetPage(page);
        return line;
    }
};
