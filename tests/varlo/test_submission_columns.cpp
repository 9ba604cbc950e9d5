// The columns of the submission records: the writers' one table against
// the column reader's, every field one character too long, and the set
// written whole or not at all (a value that does not fit, a write that
// fails), with the merge files and the field system's pair.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "model/Workspace.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "submission_job.h"
#include "varlo/FileSetWriter.h"
#include "varlo/SubmissionFiles.h"
#include "varlo/VarloColumns.h"
#include "varlo_columns.h"

namespace fs = std::filesystem;
namespace vc = varlo_columns;

namespace {

// Every file of a folder with its bytes.
std::map<std::string, std::string> FolderBytes(const fs::path& folder) {
    // Keyed by file name, so comparing two of these maps shows changed, missing and additional
    // files at once, a left over temporary file among them. Subfolders are not entered.
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = ReadFileBytes(entry.path());
    return files;
}

const vc::Table& ColumnReaderTable(const std::string& file) {
    static const std::map<std::string, const vc::Table*> kTables = {
        {".job", &vc::kJob}, {".bkl", &vc::kBkl}, {".bdy", &vc::kBdy},
        {".lot", &vc::kLot}, {".ncp", &vc::kNcp}};
    // at() throws for a file that has no table here, which fails the test instead of comparing
    // with nothing. The map holds pointers, so the returned reference is to the reader's own
    // table.
    return *kTables.at(file);
}

}  // namespace

// Writer and reader each have their own column table, and a record can only be read back if both
// cut it at the same places.
TEST(SubmissionColumnTables, AgreeWithTheColumnsTheReaderReads) {
    ASSERT_EQ(VarloRecordTables().size(), 5u);
    for (const VarloRecordTable* table : VarloRecordTables()) {
        SCOPED_TRACE(table->file);
        const vc::Table& reader = ColumnReaderTable(table->file);
        EXPECT_EQ(table->Width(), reader.width);
        // The loop below indexes both lists with one counter, so it may run only when they are
        // equally long. Equal total widths are not enough: columns of 5 and 3 and columns of 4 and
        // 4 both make 8.
        ASSERT_EQ(table->fields.size(), reader.columns.size());
        for (size_t i = 0; i < table->fields.size(); ++i)
            EXPECT_EQ(table->fields[i].width, reader.columns[i].width) << table->fields[i].name;
    }
}

TEST(SubmissionColumnTables, EveryFieldOneLongerThanItsWidthIsToldByName) {
    for (const VarloRecordTable* table : VarloRecordTables()) {
        std::vector<std::string> full;
        // A string of as many nines as the column is wide, so that each field is filled to its
        // last character.
        for (const VarloField& field : table->fields) full.emplace_back(field.width, '9');
        {
            // The check is not handed to ComposeVarloRecord; it notes what is composed while it
            // exists and so must be made first. The block ends it before the next one starts.
            const VarloColumnCheck check;
            EXPECT_EQ(ComposeVarloRecord(*table, full).size(), table->Width()) << table->file;
            EXPECT_FALSE(check.First()) << table->file;
        }
        for (size_t i = 0; i < table->fields.size(); ++i) {
            const VarloField& field = table->fields[i];
            SCOPED_TRACE(std::string(table->file) + " " + field.name);
            std::vector<std::string> values = full;
            // Only this one field is too long, so the first fault noted must be this field's.
            values[i] += '9';
            const VarloColumnCheck check;
            // Written whole, it shifts the rest of the record by one.
            EXPECT_EQ(ComposeVarloRecord(*table, values).size(), table->Width() + 1);
            ASSERT_TRUE(check.First());
            // Compares addresses, not contents. This works because field is a reference into the
            // table; a copy would have another address.
            EXPECT_EQ(check.First()->field, &field);
            const std::string told = DescribeColumnFault(*check.First());
            // The message must quote the value as it was given, in full, next to the field's name.
            EXPECT_NE(told.find(std::string(field.name) + " \"" + values[i] + "\""), std::string::npos)
                << told;
            EXPECT_NE(told.find(Format("in the %s file holds %d !", table->file,
                                       static_cast<int>(field.width))),
                      std::string::npos)
                << told;
        }
    }
}

TEST(SubmissionColumnTables, TypedSurveyFileNumberFitsEachOfItsNumbers) {
    // Each number around the '&' is measured by itself against 18 characters. So "111/2026 &
    // 222/2026" fits, although the whole text has 19.
    const struct {
        const char* typed;
        bool fits;
    } cases[] = {
        {"JUPEM/PHG/BTG/0781", true},            // 18
        {"JUPEM/PHG/BTG/2026/0781", false},      // 23
        {"JPHG/BTG/2026/07819", false},           // 18 and one
        {"111/2026 & 222/2026", true},
        {"111/2026 & JUPEM/PHG/BTG/2026/0781", false},
        {"", true},
        // No blank after the '&': the second number keeps its first letter
        // and is checked whole (19 characters).
        {"PU/CONTOH/2026/118&PU/CONTOH/2026/1190", false},
        {"PU/CONTOH/2026/118&PU/CONTOH/2026/119", true},
        // 18 characters each side of " & ": the blank before the '&' is no
        // part of the first number.
        {"JUPEM/PHG/BTG/0781 & JUPEM/PHG/BTG/0782", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // An empty answer means the text fits; otherwise it is the message for the user.
        const std::string fault = SurveyFileNumberFault(c.typed);
        EXPECT_EQ(fault.empty(), c.fits) << fault;
        if (!c.fits) {
            EXPECT_NE(fault.find("holds 18 !"), std::string::npos) << fault;
        }
    }
}

// Shares the steps of the tests below: a good set is written first, then a failing write must
// leave its files as they were.
class SubmissionSetTest : public SubmissionJob {
protected:
    JobInfo& Job() { return *m_workspace.GetJobInfo(); }
    fs::path Varlo() const { return m_temp.path() / "VARLO"; }
    // The fixture's set written as it should be; its files' bytes.
    std::map<std::string, std::string> WriteGoodSet() {
        BuildSubmissionJob();
        // The writer asks a question on its way, and these tests put the answer No in place before
        // each call of WriteVarloFileSet.
        m_messages.m_answers = {kNo};
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns one.
        EXPECT_TRUE(WriteVarloFileSet());
        // Drops the messages of this first write, so that a test sees only those of its own.
        m_messages.m_calls.clear();
        return FolderBytes(Varlo());
    }
};

TEST_F(SubmissionSetTest, ValueLongerThanItsColumnWritesNoFileOfTheSet) {
    const std::map<std::string, std::string> before = WriteGoodSet();
    ASSERT_EQ(before.size(), 6u);
    // Each case spoils one value. Where told is null, only the closing sentence of the message is
    // checked, not its full text.
    const struct {
        const char* what;
        std::function<void()> change;
        const char* told;
    } cases[] = {
        {"the job's survey file number",
         [this] { Job().SetSurveyFileRef("JUPEM/PHG/BTG/2026/0781"); },
         "The job record's survey file number \"JUPEM/PHG/BTG/2026/0781\" has 23 characters; its "
         "column in the .job file holds 18 !\nNo VARLO file was written."},
        // The book keeps a number of its own when the job's was corrected.
        {"a field book's own survey file number",
         [this] {
             m_store->FindFieldBook("FB1")->SetSurveyFileNumber("JUPEM/PHG/BTG/2026/0781");
         },
         "The field book record's survey file number \"JUPEM/PHG/BTG/2026/0781\" has 23 "
         "characters; its column in the .bkl file holds 18 !\nNo VARLO file was written."},
        {"a field assistant",
         [this] {
             m_store->FindFieldBook("FB1")->SetFieldAssistant(std::string(36, 'N'));
         },
         nullptr},
        {"a CP number", [this] { m_store->FindLine("A", "B")->SetRemark("PA 123456789012"); },
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Sets the job up again for each case. Were the 23 character number of the first case
        // still in the job, the second could not expect the message about the field book.
        BuildSubmissionJob();
        c.change();
        m_messages.m_calls.clear();
        m_messages.m_answers = {kNo};
        EXPECT_FALSE(WriteVarloFileSet());
        ASSERT_FALSE(m_messages.m_calls.empty());
        // The last message is taken because others, such as the question, may come before it.
        const RecordedMessage& last = m_messages.m_calls.back();
        EXPECT_EQ(last.caption, "Error");
        if (c.told) {
            EXPECT_EQ(last.text, c.told);
        }
        EXPECT_NE(last.text.find("No VARLO file was written."), std::string::npos) << last.text;
        // The set from before, byte for byte, and nothing beside it.
        EXPECT_EQ(FolderBytes(Varlo()), before);
    }
}

// Here the values fit but the disk fails, after two files of the new set have already gone
// through. Those two must not replace the old ones either.
TEST_F(SubmissionSetTest, ThirdFileThatCannotBeWrittenLeavesTheSetFromBefore) {
    const std::map<std::string, std::string> before = WriteGoodSet();
    // The old set is changed so that a new one would differ from it.
    Job().SetSurveyFileRef("PU/200/2026");
    m_store->FindFieldBook("FB2")->SetFieldAssistant("NURUL");
    m_store->FindLine("D", "A")->SetRemark("PA 77");
    // Declared outside the block so that it outlives the scoped object that points to it.
    FailingFileOps failing;
    failing.failWriteNumber = 3;  // .job, .bkl, then the .bdy
    {
        // The failing operations are in use only until the block ends, so the second try below
        // writes normally.
        const ScopedFileOps scoped(&failing);
        m_messages.m_answers = {kNo};
        EXPECT_FALSE(WriteVarloFileSet());
    }
    ASSERT_FALSE(m_messages.m_calls.empty());
    const RecordedMessage& last = m_messages.m_calls.back();
    EXPECT_EQ(last.caption, "Error");
    // The user is told the file's final name, not that of a temporary one.
    EXPECT_NE(last.text.find((Varlo() / "job.bdy").string()), std::string::npos) << last.text;
    EXPECT_NE(last.text.find("could not be written"), std::string::npos) << last.text;
    EXPECT_NE(last.text.find("No file of the set was changed."), std::string::npos) << last.text;
    EXPECT_EQ(FolderBytes(Varlo()), before);

    // Once the disk takes it, the whole new set is there.
    m_messages.m_answers = {kNo};
    EXPECT_TRUE(WriteVarloFileSet());
    const std::map<std::string, std::string> after = FolderBytes(Varlo());
    ASSERT_EQ(after.size(), 6u);
    // All three files differ now, which shows that the changes above do reach them and that the
    // unchanged set after the failure was no accident.
    for (const char* name : {"job.job", "job.bkl", "job.bdy"})
        EXPECT_NE(after.at(name), before.at(name)) << name;
}

TEST_F(SubmissionSetTest, MergeFilesAndFieldSystemPairAreWrittenWholeOrNotAtAll) {
    BuildSubmissionJob();
    // The files stand in the order they are written: the last name is the one made to fail and
    // looked for in the message.
    const struct {
        const char* what;
        bool (*write)();
        std::vector<std::string> files;
    } sets[] = {
        {"merge files", WriteMergeFileSet, {"job.ifo", "job.ln", "job.blc"}},
        {"field system pair", WriteFieldSystemFileSet, {"job.pob", "job.tps"}},
    };
    for (const auto& set : sets) {
        SCOPED_TRACE(set.what);
        // Puts back the number that the round before changed, so each set starts from the same
        // job.
        Job().SetSurveyFileRef("PU/100/2026");
        ASSERT_TRUE(set.write());
        std::map<std::string, std::string> before;
        for (const std::string& name : set.files) before[name] = ReadFileBytes(m_temp.path() / name);
        // The last file of the set fails.
        Job().SetSurveyFileRef("PU/300/2026");
        // Together with the new survey file number this makes the new contents differ from the
        // old, so a file replaced too early would show.
        m_store->FindStation("A")->SetCoordinates(1001.0, 1002.0);
        // Made anew for each set, so that its count of writes starts from the beginning.
        FailingFileOps failing;
        // Write 3 for the merge files and write 2 for the pair, so every file before the last has
        // gone through when the failure comes.
        failing.failWriteNumber = static_cast<int>(set.files.size());
        m_messages.m_calls.clear();
        {
            const ScopedFileOps scoped(&failing);
            EXPECT_FALSE(set.write());
        }
        // Exactly one message is expected, and the check must stop the test here, since the next
        // line reads the first.
        ASSERT_EQ(m_messages.Texts().size(), 1u) << ::testing::PrintToString(m_messages.Texts());
        EXPECT_NE(m_messages.Texts()[0].find((m_temp.path() / set.files.back()).string()),
                  std::string::npos)
            << m_messages.Texts()[0];
        for (const std::string& name : set.files)
            EXPECT_EQ(ReadFileBytes(m_temp.path() / name), before[name]) << name;
        // These sets lie in the temporary folder itself, beside other files, so the folder is not
        // compared whole; it is searched for names that contain ".tmp-".
        for (const fs::directory_entry& entry : fs::directory_iterator(m_temp.path()))
            EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
                << entry.path();
        // Station A goes back to its old place for the next set, as the job is built only once in
        // this test.
        m_store->FindStation("A")->SetCoordinates(1000.0, 1000.0);
    }
}
