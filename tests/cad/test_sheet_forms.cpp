// The sheet dialogs' forms: "Sheet Library", "New Plan Sheet" and "Stamp",
// the user's own stamp written whole to the settings folder and read back
// by a plan's stamp of kind 5.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cad/SheetForms.h"
#include "model/JobInfo.h"
#include "model/Workspace.h"
#include "plan/GraphicText.h"
#include "platform/Fakes.h"
#include "platform/FileSystem.h"
#include "support/TempPaths.h"

namespace {

// Open sorts the libraries in place, so position 2 is "ZETA" although it was assigned first.
// Choosing an entry only fills the box; the name changes when OK accepts it, and a refused OK
// leaves it at "LIB2".
TEST(SheetLibraryFormTest, EmptyBoxBeepsAndAListEntryFillsTheBox) {
    FakeMessageService messages;
    SheetLibraryForm form;
    form.name = "LIB2";
    form.libraries = {"ZETA", "LIB2", "ALPHA"};
    form.Open();
    EXPECT_EQ(form.edit, "LIB2");
    EXPECT_EQ(form.libraries, std::vector<std::string>({"ALPHA", "LIB2", "ZETA"}));
    form.edit.clear();
    EXPECT_EQ(form.OnOk(), FormClose::Stay);
    EXPECT_EQ(messages.BeepCount(), 1);
    EXPECT_EQ(form.name, "LIB2");
    form.OnListChosen(2);
    EXPECT_EQ(form.edit, "ZETA");
    EXPECT_EQ(form.OnOk(), FormClose::Ok);
    EXPECT_EQ(form.name, "ZETA");
}

// The position in this list is the number the form keeps as the format, so the order matters as
// much as the texts: an entry put in the middle would give every later format another number.
TEST(NewPlanSheetFormTest, FormatListHoldsTheThirtyEightFormats) {
    const std::vector<std::string> list = NewPlanSheetForm::FormatChoices();
    ASSERT_EQ(list.size(), 38u);
    EXPECT_EQ(list[0], "Format A");
    EXPECT_EQ(list[3], "Format AO (S.T.)");
    EXPECT_EQ(list[26], "B4(P) 353 X 250");
    EXPECT_EQ(list[27], "Format CP");
    EXPECT_EQ(list[37], "FORMAT_A2P");
}

TEST(NewPlanSheetFormTest, NewSheetReturnsAskForNextAsTickedAndNeedsLotsToCentre) {
    FakeMessageService messages;
    NewPlanSheetForm form;
    form.entryMode = kNewSheetEntry;
    form.askForNext = 1;
    form.scale = 500;
    form.format = 4;
    form.Open();
    // Open turns kNewSheetEntry into entry mode 1, the mode an edited sheet opens with, so
    // afterwards it is the editable name box that marks the sheet as new.
    EXPECT_EQ(form.entryMode, 1);
    EXPECT_TRUE(form.askBox);
    EXPECT_EQ(form.nameLimit, 12u);
    EXPECT_FALSE(form.nameReadOnly);
    EXPECT_TRUE(form.lotReadOnly);
    EXPECT_EQ(form.scaleEdit, "500");
    EXPECT_EQ(form.formatIndex, 4);

    // An empty name, then a scale not above 0, stay without a word.
    form.nameEdit = "";
    EXPECT_EQ(form.OnOk(), FormClose::Stay);
    // The blanks stay in the box through the refusals and are dropped when OK stores the name,
    // which ends as "CP1".
    form.nameEdit = "  CP1 ";
    for (const char* scale : {"", "0"}) {
        form.scaleEdit = scale;
        EXPECT_EQ(form.OnOk(), FormClose::Stay) << scale;
    }
    EXPECT_TRUE(messages.m_calls.empty());
    // A scale that is not digits is told.
    form.scaleEdit = "-5";
    EXPECT_EQ(form.OnOk(), FormClose::Stay);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>({"Invalid Number !"}));
    EXPECT_EQ(form.fault, NewPlanSheetForm::Box::Scale);
    // The fake gathers messages for the whole test, so it is emptied to let the next check see
    // only its own.
    messages.m_calls.clear();

    // Auto-centring without lots warns and stays on the lot list.
    form.scaleEdit = "1000";
    // The click handler is called rather than autoBox being set, because it also unlocks the lot
    // list.
    form.OnAutoCentreClicked(true);
    EXPECT_FALSE(form.lotReadOnly);
    EXPECT_EQ(form.OnOk(), FormClose::Stay);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>({"No Lot Defined For Auto Centering !"}));
    EXPECT_EQ(form.fault, NewPlanSheetForm::Box::LotList);

    // "Ask For Next" unticked gives 0 though 1 came in.
    form.lotEdit = "1-2";
    form.askBox = false;
    // Position 0 is a real choice, the first in the list, and must replace the 4 the form came
    // with instead of counting as nothing selected.
    form.formatIndex = 0;
    EXPECT_EQ(form.OnOk(), FormClose::Ok);
    EXPECT_EQ(form.askForNext, 0);
    EXPECT_EQ(form.autoCentre, 1);
    EXPECT_EQ(form.lotList, "1-2");
    EXPECT_EQ(form.name, "CP1");
    EXPECT_EQ(form.scale, 1000);
    EXPECT_EQ(form.format, 0);
}

// The lots are shown even with auto-centring off; autoCentre decides only whether their box can be
// edited. The second Open on the same form shows that the boxes are worked out again from the
// fields each time.
TEST(NewPlanSheetFormTest, EditedSheetShowsItsLotsAndKeepsItsName) {
    NewPlanSheetForm form;
    form.entryMode = 1;
    form.name = "CP7";
    form.lotList = "3,4";
    form.autoCentre = 0;
    form.Open();
    EXPECT_TRUE(form.nameReadOnly);
    EXPECT_EQ(form.lotEdit, "3,4");
    EXPECT_FALSE(form.autoBox);
    EXPECT_TRUE(form.lotReadOnly);
    form.autoCentre = 1;
    form.Open();
    EXPECT_TRUE(form.autoBox);
    EXPECT_FALSE(form.lotReadOnly);
}

// The code under test reaches the workspace through a global pointer. The constructor body sets it
// once the members exist, and the destructor body clears it before m_ws is destroyed, so it never
// points to a dead workspace. Messages and folders are replaced for each test as well.
class StampFormTest : public ::testing::Test {
public:
    StampFormTest() {
        SetWorkspace(&m_ws);
        m_ws.SetJobInfo(std::make_unique<JobInfo>());
    }
    ~StampFormTest() override { SetWorkspace(nullptr); }
    static void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
        // An output stream does not create missing folders, so they are made first. Binary mode
        // keeps each "\r\n" as given, and the temporary stream closes at the end of its statement,
        // so the bytes are written when the method returns.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string ReadFile(const std::filesystem::path& path) {
        std::string bytes;
        ReadExistingFile(path, bytes);
        return bytes;
    }
    Workspace m_ws;
    FakeMessageService m_messages;
    ScopedTempPaths m_paths;
};

TEST_F(StampFormTest, PreviewsAreTheCertificatesWordForWord) {
    const std::string type1 = StampForm::Preview(1, false);
    EXPECT_EQ(type1.substr(0, 40), "Saya,seorang Juruukur Berlesen di bawah ");
    // The size stands for the rest of the text: a character lost or added anywhere fails, without
    // the whole certificate being repeated here.
    EXPECT_EQ(type1.size(), 239u);
    EXPECT_EQ(StampForm::Preview(1, true).size(), 170u);
    // Room for the name: 21 blanks, or 20 in the Type 3 and Type 4 texts.
    const struct {
        int type;
        bool fresh;
        size_t blanks;
        size_t size;
    } cases[] = {{2, false, 21, 630}, {2, true, 21, 565}, {3, false, 20, 521},
                 {3, true, 21, 493},  {4, false, 20, 539}};
    for (const auto& c : cases) {
        const std::string& text = StampForm::Preview(c.type, c.fresh);
        EXPECT_EQ(text.size(), c.size) << c.type;
        // The 5 is the length of "Saya," and the 1 takes in the first letter after the gap, so one
        // blank too many fails as well as one too few. For 21 blanks, 27 characters are compared.
        EXPECT_EQ(text.substr(0, 5 + c.blanks + 1), "Saya," + std::string(c.blanks, ' ') + "s")
            << c.type;
    }
    EXPECT_NE(StampForm::Preview(4, false).find("penyeliaan ______________________ sendiri"),
              std::string::npos);
    EXPECT_NE(StampForm::Preview(2, true).find("20________ dan sebahagian lagi telah disusun dari Pelan Akui."),
              std::string::npos);
}

// A kind holds a type and its New Format choice in one number: 2 and 6 are type 2 without and with
// it, 3 and 7 are type 3, and 8 is type 1 with it. Open splits the kind into radio and box, and
// OnOk joins them again, so a form nobody touched gives back the kind it came with.
TEST_F(StampFormTest, KindsOpenTheirTypeAndOkGivesTheKindByTheNewFormatBox) {
    StampForm form;
    form.kind = kStampCompile;
    form.Open();
    EXPECT_EQ(form.radio, 1);
    // Only the box of the opened type follows the kind; those of the other two types start ticked.
    EXPECT_FALSE(form.newFormat[0]);
    EXPECT_TRUE(form.newFormat[1]);
    EXPECT_TRUE(form.newFormat[2]);
    EXPECT_EQ(form.text, StampForm::Preview(1, false));
    // Type 2 chosen: its box was ticked on opening, so the new format.
    form.OnTypeChosen(2);
    EXPECT_EQ(form.text, StampForm::Preview(2, true));
    EXPECT_TRUE(form.textReadOnly);
    // Choosing a type moves the usable New Format box along: that of type 1 is shut and that of
    // type 2 opened.
    EXPECT_FALSE(form.newFormatEnabled[0]);
    EXPECT_TRUE(form.newFormatEnabled[1]);
    EXPECT_EQ(form.OnOk(), FormClose::Ok);
    EXPECT_EQ(form.kind, kStampPartlyNew);

    const struct {
        uint8_t kind;
        int radio;
        bool box;  // the type's New Format box
        uint8_t afterOk;
    } cases[] = {{6, 2, true, 6}, {2, 2, false, 2}, {7, 3, true, 7}, {3, 3, false, 3},
                 {8, 1, true, 8}, {4, 4, false, 4}};
    for (const auto& c : cases) {
        StampForm opened;
        opened.kind = c.kind;
        opened.Open();
        EXPECT_EQ(opened.radio, c.radio) << int(c.kind);
        // A type's box is found at radio - 1 and only types 1 to 3 have one; without this test
        // type 4 would read index 3.
        if (c.radio <= 3) {
            EXPECT_EQ(opened.newFormat[c.radio - 1], c.box) << int(c.kind);
        }
        EXPECT_EQ(opened.OnOk(), FormClose::Ok);
        EXPECT_EQ(opened.kind, c.afterOk);
    }
    // Type 4 shuts every New Format box.
    form.OnTypeChosen(4);
    for (bool enabled : form.newFormatEnabled) EXPECT_FALSE(enabled);

    // An unknown kind selects nothing: OK refuses.
    StampForm none;
    none.kind = 9;
    none.Open();
    EXPECT_EQ(none.radio, 0);
    EXPECT_EQ(none.OnOk(), FormClose::Stay);
    // The messages are not cleared in this test, so a single text also proves that the accepted
    // OKs before it told nothing.
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>({"No Stamp Specified !"}));
}

TEST_F(StampFormTest, OwnStampIsWrittenToTheSettingsFolderAndAPlanReadsItBack) {
    // Nothing yet: the prompt.
    StampForm form;
    form.kind = kStampCompile;
    form.Open();
    // With no stamp file in either folder, the own type offers the prompt as text to edit. That
    // text is not required, but an emptied box is refused.
    form.OnTypeChosen(5);
    EXPECT_EQ(form.text, "Design Your Own Stamp Here ! ");
    EXPECT_FALSE(form.textReadOnly);
    form.text.clear();
    EXPECT_EQ(form.OnOk(), FormClose::Stay);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>({"Empty String For Stamp Detected !!"}));

    // The install folder's stamp is shown; the edited one goes to the
    // user's settings folder, whole, and is what a plan of kind 5 shows.
    WriteFile(m_paths.Settings().installDir / "lsstamp.txt", "Saya, AHMAD\r\nJuruukur\r\n");
    StampForm own;
    own.kind = kStampOwn;
    own.Open();
    EXPECT_EQ(own.radio, 5);
    EXPECT_TRUE(own.focusText);
    EXPECT_EQ(own.text, "Saya, AHMAD\r\nJuruukur\r\n");
    // The last line has no line end on purpose: the file must hold exactly these bytes, with
    // nothing added.
    own.text = "Saya, AHMAD BIN ALI\r\nJuruukur Tanah Berlesen";
    EXPECT_EQ(own.OnOk(), FormClose::Ok);
    EXPECT_EQ(own.kind, kStampOwn);
    const std::filesystem::path written = m_paths.Settings().configDir / "lsstamp.txt";
    EXPECT_EQ(written, StampForm::StampFileToWrite());
    EXPECT_EQ(ReadFile(written), "Saya, AHMAD BIN ALI\r\nJuruukur Tanah Berlesen");
    // The install folder's file must stay as it was; only the copy in the settings folder is the
    // user's.
    EXPECT_EQ(ReadFile(m_paths.Settings().installDir / "lsstamp.txt"), "Saya, AHMAD\r\nJuruukur\r\n");
    GraphicText stamp;
    // Only the kind is passed, no path, so the plan has to find the file by itself in the place
    // where the form wrote it. A failed build ends the test here, since its text would mean
    // nothing.
    ASSERT_EQ(stamp.BuildStamp(kStampOwn, 0, 1000, 0, 0), 1);
    std::string shown;
    stamp.GetText(shown);
    // The plan's reader ends each line as it reads it.
    EXPECT_EQ(shown, "Saya, AHMAD BIN ALI\nJuruukur Tanah Berlesen");
    // Opened again it shows the user's own.
    StampForm again;
    again.kind = kStampOwn;
    again.Open();
    // Both folders now hold a stamp file, and the one in the settings folder wins.
    EXPECT_EQ(again.text, "Saya, AHMAD BIN ALI\r\nJuruukur Tanah Berlesen");
}

TEST_F(StampFormTest, StampFileThatCannotBeWrittenIsToldAndKept) {
    // A folder in the file's place cannot be replaced by a file.
    const std::filesystem::path path = StampForm::StampFileToWrite();
    // The folder gets a subfolder so that it is not empty: an empty one could be removed to make
    // way for the file. The check at the end of this part shows that its content survived.
    std::filesystem::create_directories(path / "held");
    StampForm form;
    form.kind = kStampOwn;
    form.Open();
    form.text = "MINE";
    EXPECT_EQ(form.OnOk(), FormClose::Stay);
    ASSERT_EQ(m_messages.Texts().size(), 1u);
    EXPECT_EQ(m_messages.Texts()[0], "The file " + path.string() + " could not be written : not a file !");
    EXPECT_EQ(m_messages.m_calls[0].caption, "Warning");
    EXPECT_TRUE(std::filesystem::is_directory(path / "held"));

    // A full disk is named as such, and the stamp from before stays.
    std::filesystem::remove_all(path);
    WriteFile(path, "OLD");
    // Without this the first refusal would still be counted, and the size check below would find 2
    // messages.
    m_messages.m_calls.clear();
    FailingFileOps ops;
    ops.failWriteNumber = 1;
    {
        // The braces end the failing operations before the file is read back; ops is declared
        // outside them because it must outlive the scope that points to it.
        ScopedFileOps scoped(&ops);
        // The form still holds "MINE" from the refused OK, so the user can press OK again without
        // retyping.
        EXPECT_EQ(form.OnOk(), FormClose::Stay);
    }
    ASSERT_EQ(m_messages.Texts().size(), 1u);
    EXPECT_EQ(m_messages.Texts()[0],
              "The file " + path.string() + " could not be written : write failed: Input/output error !");
    // The old content is still there, so a failed write must not have emptied or cut the file
    // first.
    EXPECT_EQ(ReadFile(path), "OLD");
}

}  // namespace
