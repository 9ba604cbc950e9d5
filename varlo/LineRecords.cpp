#include "varlo/LineRecords.h"

#include <algorithm>
#include <memory>

#include "entry/InputProcessor.h"
#include "entry/InteractiveInput.h"
#include "model/JobInfo.h"
#include "model/MapObj.h"
#include "model/ReducedLine.h"
#include "model/Workspace.h"
#include "output/AllLineList.h"
#include "output/OutputDevice.h"
#include "platform/Codes.h"
#include "platform/Format.h"
#include "platform/Services.h"

namespace {

constexpr const char* kRecordFormat = "%-10s%-10s%-10s%-10s%-10s%-10s%-10.4lf%-10.3lf%-10s%-2s";
// The field form's reference column holds 10 characters.
constexpr size_t kFieldRefWidth = 10;

// The merge file's line code of a kind; a blank for observed lines and
// any kind without a code of its own.
const char* MergeLineCode(uint8_t kind) {
    switch (kind) {
        case kLinePO: return "5";
        case kLineDirectComputed: return "4";
        case kLineDirect: return "1";
        case kLineConnection: return "6";
        case kLineAdopted: return "3";
        case kLineAk: return "2";
        default: return " ";
    }
}

const char* FieldValueCode(uint8_t kind) {
    return kind == kLineDirect || kind == kLineAdopted ? "1" : "0";
}

}  // namespace

std::string FormatLineRecord(const ReducedLine& line, LineRecordForm form) {
    const LineEndTexts from = LineEndTextsOf(line.GetFromStation());
    const LineEndTexts to = LineEndTextsOf(line.GetToStation());
    const bool field = form == LineRecordForm::kField;
    double bearing = 0.0;
    double distance = 0.0;
    std::string reference;
    if (field) {
        bearing = line.GetEffectiveBearing().GetValue();
        distance = line.GetEffectiveDistance().GetMetres();
        line.GetFieldBookRef(reference);
        if (reference.size() > kFieldRefWidth) reference.resize(kFieldRefWidth);
    } else {
        bearing = line.GetBearing().GetValue();
        distance = line.GetDistance().GetMetres();
        std::string book;
        line.GetFieldBookNameChars(book);
        reference = Format("%s/%d", book.c_str(), static_cast<int>(line.GetPage()));
    }
    const char* code = field ? FieldValueCode(line.GetKind()) : MergeLineCode(line.GetKind());
    return Format(kRecordFormat, line.GetFromName().c_str(), from.mark.c_str(),
                  from.stone.c_str(), line.GetToName().c_str(), to.mark.c_str(),
                  to.stone.c_str(), bearing, distance, reference.c_str(), code) +
           (field ? "\r\n" : "\n");
}

std::vector<const ReducedLine*> ClassedLinesByNumber() {
    std::vector<const ReducedLine*> lines;
    const MapObj* store = theMapObj();
    if (!store) return lines;
    lines.reserve(store->GetLines().size());
    for (const auto& [key, line] : store->GetLines())
        if (line && line->GetKind() != kLineNotValid) lines.push_back(line.get());
    std::stable_sort(lines.begin(), lines.end(), [](const ReducedLine* a, const ReducedLine* b) {
        return a->GetNumber() < b->GetNumber();
    });
    return lines;
}

namespace {

int16_t WriteLineRecords(LineRecordForm form) {
    OutputDevice& device = theOutputDevice();
    for (const ReducedLine* line : ClassedLinesByNumber())
        device.WriteText(FormatLineRecord(*line, form));
    return kDone;
}

}  // namespace

int16_t WriteVarloNcpFile() { return WriteLineRecords(LineRecordForm::kField); }

int16_t WriteMergeLineFile() { return WriteLineRecords(LineRecordForm::kMerge); }

int32_t ReadMergeLineFile() {
    int32_t filed = 0;
    {
        const FieldBookModeScope mode(kFieldBookModeLineImport);
        JobInfo* job = theWorkspace().GetJobInfo();
        int32_t counter = job ? job->GetLastLineNumber() : 0;
        ReducedLine reader;
        {
            const FrameWaitCursor wait;
            std::string record;
            while (theInputProcessor().ReadLine(record) == kDone)
                if (reader.ReadFromRecord(record, counter) == kDone) ++filed;
        }
        if (job) job->SetLastLineNumber(counter);
    }
    theInputProcessor().Close();
    SetInputProcessor(std::make_unique<InteractiveInput>());
    return filed;
}
