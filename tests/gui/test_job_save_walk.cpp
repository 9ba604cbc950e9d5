// Save and Save Drawing from every window kind's Job popup, where its
// window shows one, against a job store of each kind the program holds:
// the whole job, a job opened for signing, a job read for its drawings
// alone and a loaded submission set. Only the whole job is ever written;
// otherwise the job file stays as it was and the user is told why.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cad/CadMenus.h"
#include "cad_window_support.h"
#include "entry/ui/FBView.h"
#include "model/MapObj.h"
#include "model/Station.h"
#include "model/Workspace.h"
#include "shell/JobCommands.h"
#include "shell/WindowKinds.h"
#include "shell/WindowRegistry.h"

namespace fs = std::filesystem;

namespace {

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const MenuItem* JobPopup(const std::vector<MenuItem>& menu) {
    for (const MenuItem& item : menu)
        if (item.type == MenuItem::Type::Popup && item.text == "&Job") return &item;
    return nullptr;
}

bool Holds(const std::vector<MenuItem>& menu, int id) {
    for (int found : MenuCommandIds(menu))
        if (found == id) return true;
    return false;
}

enum class StoreMode { kWholeJob, kOpenForSigning, kDrawingsOnly, kLoadedSet };

class JobSaveWalkTest : public CadWindowTest {
protected:
    JobSaveWalkTest() { RegisterDataEntryWindow(); }
    ~JobSaveWalkTest() override {
        m_frame.Logic().CloseJob();
        for (int16_t kind : {kKindDataEntry, kKindPoLineEntry}) UnregisterWindowKind(kind);
        m_session.m_workspace.SetSerializationMode(kSerializeWholeJob);
    }

    // Drops whatever is open and opens the job file of `bytes` as `mode`
    // holds it.
    void Prepare(StoreMode mode, const fs::path& job, const std::string& bytes) {
        Workspace& ws = m_session.m_workspace;
        m_frame.WindowsService().CloseAllDocuments();
        QApplication::processEvents();
        if (m_frame.Logic().m_varloJobFlag) m_frame.Logic().CloseJob();
        if (ws.GetJobOpenFlag() > 0) ws.DiscardJob();
        std::ofstream(job, std::ios::binary) << bytes;
        fs::remove(ws.JobFilePath(".tmp"));
        fs::remove(ws.JobFilePath("rescue_", ".vlx"));
        ws.SetSerializationMode(mode == StoreMode::kOpenForSigning ? kSerializeGraphicsWhenStoring
                                : mode == StoreMode::kDrawingsOnly ? kSerializeGraphicsOnly
                                                                   : kSerializeWholeJob);
        m_session.m_messages.m_calls.clear();
        ASSERT_EQ(ws.OpenJob(), 1) << (m_session.m_messages.m_calls.empty() ? std::string()
                                                                             : m_session.m_messages.m_calls[0].text);
        if (mode == StoreMode::kLoadedSet) {
            // What Varlo > Open Job leaves: the job closed, a scratch store
            // of the set under the set's name, which is the job's.
            ws.DiscardJob();
            SetMapObj(new MapObj());
            m_frame.Logic().m_varloJobFlag = 1;
        }
        // A change that a whole save would write.
        theMapObj()->AddStation(new Station("WALK1"));
    }
};

}  // namespace

TEST_F(JobSaveWalkTest, OnlyAWholeJobIsEverWrittenFromAnyWindowsJobPopup) {
    Workspace& ws = m_session.m_workspace;
    const fs::path job = ResolveExisting(ws.JobFilePath(".vlx"));
    const std::string original = Bytes(job);
    ASSERT_GT(original.size(), 1000u);
    // A job read for its drawings alone is a file that holds only them, as
    // signing writes it.
    ws.SetSerializationMode(kSerializeGraphicsWhenStoring);
    ASSERT_EQ(theMapObj()->SaveJobFile(), 1);
    ws.SetSerializationMode(kSerializeWholeJob);
    const std::string drawingsOnly = Bytes(job);
    ASSERT_LT(drawingsOnly.size(), original.size());

    // The loaded set's window and the plan opened for signing offer no save.
    for (const std::vector<MenuItem>* menu : {&CadMenu178(), &CadMenu182()})
        for (int id : {int(kCmdJobSave), int(kCmdJobSaveAs), int(kCadSave), int(kCmdBackupToA)})
            EXPECT_FALSE(Holds(*menu, id)) << id;

    int wholeSaves = 0;
    int refusedSaves = 0;
    for (const StoreMode mode :
         {StoreMode::kWholeJob, StoreMode::kOpenForSigning, StoreMode::kDrawingsOnly, StoreMode::kLoadedSet}) {
        SCOPED_TRACE(static_cast<int>(mode));
        for (const WindowKindEntry& entry : WindowKindTable()) {
            for (const int id : {int(kCmdJobSave), int(kCadSave)}) {
                SCOPED_TRACE(entry.kind);
                SCOPED_TRACE(id);
                const std::string& before = mode == StoreMode::kDrawingsOnly ? drawingsOnly : original;
                Prepare(mode, job, before);
                if (HasFatalFailure()) return;
                m_session.m_opener.SetWindowKind(entry.kind);
                m_session.m_opener.OnFileNew();
                QApplication::processEvents();
                m_frame.UpdateCommandStates();
                const std::vector<MenuItem>* shown = m_frame.ShownMenu();
                ASSERT_NE(shown, nullptr);
                const MenuItem* popup = JobPopup(*shown);
                if (!popup || !Holds(popup->items, id)) continue;
                QAction* action = m_frame.MenuAction(id);
                ASSERT_NE(action, nullptr);
                ASSERT_TRUE(action->isEnabled());
                m_session.m_messages.m_calls.clear();
                action->trigger();
                QApplication::processEvents();
                const std::string after = Bytes(job);
                EXPECT_FALSE(fs::exists(ws.JobFilePath("rescue_", ".vlx")));
                if (mode == StoreMode::kWholeJob) {
                    ++wholeSaves;
                    EXPECT_NE(after, before);
                    // The file written opens whole again.
                    m_frame.WindowsService().CloseAllDocuments();
                    QApplication::processEvents();
                    ws.DiscardJob();
                    ASSERT_EQ(ws.OpenJob(), 1);
                    EXPECT_NE(theMapObj()->FindStation("WALK1"), nullptr);
                    EXPECT_NE(theMapObj()->FindGraphicContainer("SAMPLE"), nullptr);
                    EXPECT_FALSE(theMapObj()->GetTraverses().empty());
                } else {
                    ++refusedSaves;
                    EXPECT_EQ(after, before);
                    ASSERT_EQ(m_session.m_messages.m_calls.size(), 1u);
                    EXPECT_NE(m_session.m_messages.m_calls[0].text.find("Nothing has been saved"),
                              std::string::npos);
                }
            }
        }
    }
    // The walk reached both items in windows of each mode.
    EXPECT_GE(wholeSaves, 4);
    EXPECT_GE(refusedSaves, 6);
    Prepare(StoreMode::kWholeJob, job, original);
}
