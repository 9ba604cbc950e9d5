// The exchange-file dialogs' forms: "DXF Layer Setting" (what it starts
// with, the file-name rule, the options it stores) and "Label" of the
// MapInfo import.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "drawing/PreCompGraphic.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/Workspace.h"
#include "output/DxfOutputForm.h"
#include "output/MiLabelForm.h"
#include "platform/Fakes.h"
#include "platform/Paths.h"
#include "support/TempPaths.h"

namespace fs = std::filesystem;

namespace {

// Sets up a job folder under a temporary data folder, a workspace pointing to it and a store of
// four drawings, one of them deleted. The form reads its starting values from these and writes its
// options back to the workspace, where the tests look for them.
class DxfOutputFormTest : public ::testing::Test {
protected:
    DxfOutputFormTest() {
        SetWorkspace(&m_ws);
        m_data = m_paths.Settings().dataDir;
        m_jobFolder = m_data / "Jobs" / "JOB1";
        fs::create_directories(m_jobFolder);
        std::string job = (m_jobFolder / "JOB1.vlx").string();
        m_ws.SetJobFolderFromPath(job);
        m_ws.SetJobName("JOB1");
        // Added out of alphabetical order and with a deleted one among them, so that the form's
        // list shows both its sorting and its leaving out of GONE.
        for (const char* name : {"SAMPLE", "LOT A", "GONE", "PA1"}) {
            auto drawing = std::make_unique<PreCompGraphic>(name);
            if (std::string(name) == "GONE") drawing->SetStatus(kContainerDeleted);
            m_store.AddGraphicContainer(drawing.release());
        }
        SetMapObj(&m_store);
    }
    // The globals point at members of this fixture. They are cleared here because the body of a
    // destructor runs before the members are destroyed.
    ~DxfOutputFormTest() override {
        SetMapObj(nullptr);
        SetWorkspace(nullptr);
    }
    // Each call opens a new form with PA1 as the active drawing, so it shows the workspace's
    // options as they are at that moment.
    DxfOutputForm Opened() {
        DxfOutputForm form;
        form.Open(&m_store, "PA1");
        return form;
    }

    ScopedTempPaths m_paths;
    Workspace m_ws;
    FakeMessageService m_messages;
    MapObj m_store;
    fs::path m_data;
    fs::path m_jobFolder;
};

TEST_F(DxfOutputFormTest, StartsOnTheActiveDrawingTheJobsPathAndTheStoredOptions) {
    m_ws.SetTxtLayer(0);
    m_ws.SetDxfVersion(14);
    m_ws.SetDxfSquareMetreFormat(3);
    DxfOutputForm form = Opened();
    EXPECT_EQ(form.m_names, (std::vector<std::string>{"LOT A", "PA1", "SAMPLE"}));
    // Runs parallel to m_names: the active drawing PA1 is second in the sorted list, hence the
    // second flag.
    EXPECT_EQ(form.m_selected, (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(form.m_currentLayer);
    // The proposed name has no extension; Ok adds it.
    EXPECT_EQ(fs::path(form.m_fileName), m_jobFolder / "JOB1");
    EXPECT_FALSE(form.m_sameLayer);
    EXPECT_EQ(form.m_version, 14);
    EXPECT_EQ(form.m_squareMetreFormat, 3);
    m_ws.SetTxtLayer(1);
    m_ws.SetDxfVersion(13);
    form = Opened();
    EXPECT_TRUE(form.m_sameLayer);
    EXPECT_EQ(form.m_version, -1) << "no radio for an unknown version";
    form.OnAllLayers();
    EXPECT_EQ(form.m_selected, (std::vector<bool>{true, true, true}));
    form.OnCurrentLayer();
    EXPECT_EQ(form.m_selected, (std::vector<bool>{false, true, false}));
}

TEST_F(DxfOutputFormTest, OkMakesTheFileNameAndStoresTheOptions) {
    struct Case {
        const char* typed;
        fs::path target;
    };
    const Case cases[] = {
        {"plan", m_jobFolder / "PLAN.DXF"},
        {"  plan.  ", m_jobFolder / "PLAN.DXF"},
        {"a.dxf", m_jobFolder / "A.DXF"},
        {"c:\\jobs\\plan", m_data / "jobs" / "PLAN.DXF"},
        {"/srv/Out/x.dwg", "/srv/Out/X.DWGDXF"},
    };
    for (const Case& c : cases) {
        DxfOutputForm form = Opened();
        form.m_fileName = c.typed;
        ASSERT_TRUE(form.Ok()) << c.typed;
        EXPECT_EQ(form.m_target, c.target) << c.typed;
    }
    DxfOutputForm form = Opened();
    // Flags 1 and 3 pick LOT A and SAMPLE from the sorted list. With m_currentLayer off, the
    // stored DXF layer option is 1; with m_sameLayer off, the text layer option is 0.
    form.m_selected = {true, false, true};
    form.m_currentLayer = false;
    form.m_sameLayer = false;
    form.m_version = 0;
    form.m_squareMetreFormat = 4;
    ASSERT_TRUE(form.Ok());
    EXPECT_EQ(form.m_chosen, (std::vector<std::string>{"LOT A", "SAMPLE"}));
    EXPECT_EQ(m_ws.GetDxfLayer(), 1);
    EXPECT_EQ(m_ws.GetTxtLayer(), 0);
    EXPECT_EQ(m_ws.GetDxfVersion(), 0);
    EXPECT_EQ(m_ws.GetDxfSquareMetreFormat(), 4);
}

TEST_F(DxfOutputFormTest, AnEmptyFileNameKeepsTheDialogOpen) {
    // Starts at 0 because the form below has m_currentLayer off, which an accepted Ok would store
    // as 1. A 0 afterwards shows that the refusal came before the storing.
    m_ws.SetDxfLayer(0);
    for (const char* typed : {"", "   "}) {
        DxfOutputForm form = Opened();
        form.m_fileName = typed;
        form.m_currentLayer = false;
        EXPECT_FALSE(form.Ok()) << '"' << typed << '"';
        EXPECT_EQ(m_ws.GetDxfLayer(), 0) << "nothing stored but the names and format";
    }
}

TEST(MiLabelForm, OkWithoutAColumnClosesWithoutReadingTheBoxes) {
    MifLabelChoice choice;
    choice.columns = {"LOT Char(10)", "AREA Float", "OWNER Char(40)"};
    // The form works on the caller's choice: it fills its boxes from it on Open and writes the
    // answers back on Ok.
    MiLabelForm form(choice);
    form.Open();
    EXPECT_EQ(form.m_columns, choice.columns);
    EXPECT_EQ(form.m_distanceEdit, "200");
    EXPECT_EQ(form.m_sizeEdit, "5.00");
    form.m_distanceEdit = "50";
    form.m_sizeEdit = "9";
    form.Ok({});
    EXPECT_TRUE(choice.chosen.empty());
    // Still the starting value, although the box said 50: with no column chosen, the boxes are not
    // read.
    EXPECT_EQ(choice.duplicateDistance, 200.0);
    EXPECT_EQ(choice.textSize, 5.0f);
}

// A box that holds no number of its kind keeps the dialog open on it and
// takes nothing.
TEST(MiLabelForm, BoxesAreReadWholeAndRefusedWithTheirMessage) {
    struct Case {
        const char* distance;
        const char* size;
        const char* said;
        MiLabelForm::Box refused;
    };
    // Each row has one bad box, so the message and the refused box belong to it. An exponent or a
    // minus sign is refused in the distance, and a size of 0 is refused as well.
    const Case cases[] = {{"x", "3", "Invalid Distance !", MiLabelForm::kDistanceBox},
                          {"1e2", "3", "Invalid Distance !", MiLabelForm::kDistanceBox},
                          {"-5", "3", "Invalid Distance !", MiLabelForm::kDistanceBox},
                          {"150", "abc", "Invalid Number !", MiLabelForm::kSizeBox},
                          {"150", "0", "Invalid Number !", MiLabelForm::kSizeBox}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.distance) + " " + c.size);
        // Not handed to the form, yet it receives the form's messages while it lives. A new one
        // each round keeps the expected list to one text.
        FakeMessageService messages;
        MifLabelChoice choice;
        choice.columns = {"A", "B"};
        MiLabelForm form(choice);
        form.Open();
        form.m_distanceEdit = c.distance;
        form.m_sizeEdit = c.size;
        // One column is chosen, as the boxes are read only then.
        EXPECT_FALSE(form.Ok({1}));
        EXPECT_EQ(form.m_refused, c.refused);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.said});
        EXPECT_TRUE(choice.chosen.empty());
        // Also holds for the last two rows, whose distance of 150 is good: a bad size keeps the
        // distance from being stored too.
        EXPECT_EQ(choice.duplicateDistance, 200.0);
        EXPECT_EQ(choice.textSize, 5.0f);
    }
}

TEST(MiLabelForm, ChosenColumnsAndBoxes) {
    struct Case {
        const char* distance;
        const char* size;
        double wantDistance;
        float wantSize;
    };
    // An empty distance counts as 0, while an empty size leaves the 5.0 that was there. Blanks
    // around a number are ignored, and a distance of 0 is accepted, unlike a size of 0.
    const Case cases[] = {{"150", "2.5", 150.0, 2.5f}, {"", "", 0.0, 5.0f}, {" 0 ", "3", 0.0, 3.0f}};
    for (const Case& c : cases) {
        MifLabelChoice choice;
        choice.columns = {"A", "B", "C"};
        MiLabelForm form(choice);
        form.Open();
        form.m_distanceEdit = c.distance;
        form.m_sizeEdit = c.size;
        EXPECT_TRUE(form.Ok({0, 2}));
        // The choice holds positions in the column list, counted from 0, so A and C are 0 and 2.
        EXPECT_EQ(choice.chosen, (std::vector<int32_t>{0, 2}));
        EXPECT_EQ(choice.duplicateDistance, c.wantDistance) << c.distance;
        EXPECT_EQ(choice.textSize, c.wantSize) << c.size;
    }
}

}  // namespace
