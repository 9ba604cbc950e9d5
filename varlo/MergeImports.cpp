#include "varlo/MergeImports.h"

#include <memory>

#include "entry/InputProcessor.h"
#include "entry/InteractiveInput.h"
#include "entry/TextFileReader.h"
#include "platform/Codes.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "varlo/LineRecords.h"

const char* const kMergeInfoFilter = "VLXWIN Files (*.ifo)|*.ifo|All Files (*.*)|*.*||";
const char* const kMergeLineFilter = "VLXWIN Files (*.ln)|*.ln|All Files (*.*)|*.*||";
const char* const kMergeRouteFilter = "VLXWIN Files (*.blc)|*.blc|All Files (*.*)|*.*||";
const char* const kVarloRouteFilter = "VLXWIN Files (*.tps)|*.tps|All Files (*.*)|*.*||";
const char* const kPmxRouteFilter = "PMX Files (*.tps)|*.tps|All Files (*.*)|*.*||";

bool OpenWithNewReader(const std::string& defaultName, const std::string& filter) {
    SetInputProcessor(std::make_unique<TextFileReader>());
    if (theInputProcessor().OpenWithFilter(defaultName, filter) == kDone) return true;
    EndFileInput();
    return false;
}

void EndFileInput() {
    theInputProcessor().Close();
    SetInputProcessor(std::make_unique<InteractiveInput>());
}

int16_t ReadMergeRouteFile(FileTally* tally) {
    if (!OpenWithNewReader("*.blc", kMergeRouteFilter)) return kFailed;
    std::string file;
    if (const auto* reader = dynamic_cast<const TextFileReader*>(&theInputProcessor())) {
        file = reader->GetOpenPath();
        file = file.substr(file.find_last_of("/\\") == std::string::npos ? 0 : file.find_last_of("/\\") + 1);
    }
    theInputProcessor().ImportPmxRoutes();
    // Asked of the source now current: a message box may have let another
    // operation replace it.
    if (tally) {
        tally->file = file.empty() ? std::string("The route file") : file;
        if (const auto* reader = dynamic_cast<const TextFileReader*>(&theInputProcessor())) {
            tally->taken = reader->GetImportTally().taken;
            tally->leftOut = reader->GetImportTally().leftOut;
        }
    }
    EndFileInput();
    return kDone;
}

namespace {

// Before the open route file is imported: when the job holds one of its
// traverses or connection lines with the very same route already, asks
// whether to import it again (No, the default, imports nothing). True to
// import.
bool AskImportAgain(bool keywords) {
    const auto* reader = dynamic_cast<const TextFileReader*>(&theInputProcessor());
    if (!reader) return true;
    const std::string held = RouteRecordInJob(reader->GetOpenPath(), keywords);
    if (held.empty()) return true;
    return Messages().AskYesNoDefaultNo(PathText(FsPath(reader->GetOpenPath())) +
                                            " is already imported : " + held +
                                            " is in the job ; import again ?",
                                        "Ask") == kYes;
}

// Asks for the route file and imports it with the reader's importer of
// that dialect; then "Done !", whether or not a file was chosen.
void ImportRouteFile(const char* filter, int16_t (InputProcessor::*import)()) {
    FrameService& frame = Frame();
    frame.SetFieldBookMode(0);
    frame.SetStatusTextSz("Open *.tps file !");
    if (OpenWithNewReader("*.tps", filter)) {
        if (AskImportAgain(import == &InputProcessor::ImportPmxRoutes)) {
            const FrameWaitCursor wait;
            (theInputProcessor().*import)();
        }
        EndFileInput();
    }
    frame.SetStatusTextSz("Done !");
}

}  // namespace

void ImportVarloFiles() {
    FrameService& frame = Frame();
    frame.SetFieldBookMode(0);
    frame.SetStatusTextSz("Open *.ncp file !");
    if (!OpenWithNewReader("*.ncp", TextFileReader::kLineFileFilter)) return;
    ReadMergeLineFile();
    ImportRouteFile(kVarloRouteFilter, &InputProcessor::ImportVarloRoutes);
}

void ImportPmxFiles() {
    Frame().SetStatusTextSz("Open *.ncp file !");
    if (OpenWithNewReader("*.ncp", TextFileReader::kLineFileFilter)) ReadMergeLineFile();
    ImportRouteFile(kPmxRouteFilter, &InputProcessor::ImportPmxRoutes);
}
