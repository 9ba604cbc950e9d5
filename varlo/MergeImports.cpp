#include "varlo/MergeImports.h"

#include <memory>

#include "entry/InputProcessor.h"
#include "entry/InteractiveInput.h"
#include "entry/TextFileReader.h"
#include "platform/Codes.h"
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

int16_t ReadMergeRouteFile() {
    if (!OpenWithNewReader("*.blc", kMergeRouteFilter)) return kFailed;
    theInputProcessor().ImportPmxRoutes();
    EndFileInput();
    return kDone;
}

namespace {

// Asks for the route file and imports it with the reader's importer of
// that dialect; then "Done !", whether or not a file was chosen.
void ImportRouteFile(const char* filter, int16_t (InputProcessor::*import)()) {
    FrameService& frame = Frame();
    frame.SetFieldBookMode(0);
    frame.SetStatusTextSz("Open *.tps file !");
    if (OpenWithNewReader("*.tps", filter)) {
        const FrameWaitCursor wait;
        (theInputProcessor().*import)();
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
