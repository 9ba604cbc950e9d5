/*
 * Keeps an ordered list of plan sheets, saves and loads it, and draws, erases, names or searches
 * the sheets in list order. Changes to the list also call JobChanges::Bump, while loading does
 * not. The pick step at the end is driven by a command: Start asks for a point, and Take turns
 * each answer into a sheet found by FindSheetAt, a fresh request or an abort.
 */
#include "drawing/SheetLibrary.h"

#include <algorithm>

#include "model/MapObj.h"
#include "output/OutputDevice.h"
#include "platform/Archive.h"
#include "platform/Codes.h"
#include "platform/Services.h"

IMPLEMENT_SERIAL(SheetLibrary, CObject, 1)

SheetLibrary::~SheetLibrary() = default;

void SheetLibrary::Serialize(Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<uint32_t>(m_sheets.size()));
        for (const auto& sheet : m_sheets) ar.WriteObject(sheet.get());
        ar.WriteString(m_name);
        return;
    }
    // Reads in the order of the storing branch: count, sheets, name. A null from ReadOwned is
    // dropped, so the list can end up shorter than the stored count.
    for (uint32_t n = ar.ReadCount(); n > 0; --n)
        if (auto sheet = ar.ReadOwned<PlanRect>()) m_sheets.push_back(std::move(sheet));
    m_name = ar.ReadString();
}

int16_t SheetLibrary::AddSheet(PlanRect* sheet) {
    if (!sheet) return kDone;
    JobChanges::Bump();
    m_sheets.emplace_back(sheet);
    return kDone;
}

int16_t SheetLibrary::RemoveSheet(PlanRect* sheet) {
    const auto found = std::find_if(m_sheets.begin(), m_sheets.end(),
                                    [sheet](const auto& held) { return held.get() == sheet; });
    if (found == m_sheets.end()) return kFailed;
    // The pointer is released before the erase, which would otherwise delete the sheet the caller
    // takes back.
    found->release();
    JobChanges::Bump();
    m_sheets.erase(found);
    return kDone;
}

int16_t SheetLibrary::DrawAll(int16_t mode) {
    for (const auto& sheet : m_sheets) sheet->Draw(mode);
    return kDone;
}

PlanRect* SheetLibrary::FindSheetAt(double x, double y) const {
    for (const auto& sheet : m_sheets)
        if (sheet->ContainsPoint(x, y)) return sheet.get();
    return nullptr;
}

CadStep SheetPickStep::Start() {
    theOutputDevice().SetStatusText("Pick A Point Inside The Required Sheet.....");
    return CadStep::Wait(PointRequest(CadInputKind::GetPoint));
}

SheetPickStep::Outcome SheetPickStep::Take(const SheetLibrary& library, const CadEvent& event,
                                           PlanRect*& picked, CadStep& again) {
    if (event.answer != kDone) {
        theOutputDevice().SetStatusText("Process Abort !!");
        return Outcome::Aborted;
    }
    if (PlanRect* sheet = library.FindSheetAt(event.x, event.y)) {
        TheDrawingView().Beep();
        picked = sheet;
        return Outcome::Picked;
    }
    theOutputDevice().SetStatusText(
        "Plan Rect Not Found !! Pick A Point Inside The Required Sheet.....");
    again = CadStep::Wait(PointRequest(CadInputKind::GetPoint));
    return Outcome::Again;
}

int16_t SheetLibrary::AssignCpNumbers() {
    const std::vector<std::string> numbers = Frame().GetCvNumberTexts();
    // The shorter list sets the limit: with two numbers and three sheets, the third sheet keeps
    // its name and centring.
    const size_t count = std::min(numbers.size(), m_sheets.size());
    for (size_t i = 0; i < count; ++i) {
        m_sheets[i]->SetName(numbers[i]);
        m_sheets[i]->SetAutoCentre(1);
    }
    return kDone;
}

int16_t SheetLibrary::KillAll() {
    // The erase pass walks the sheets, so it has to run before they are deleted.
    DrawAll(kRasterErase);
    if (!m_sheets.empty()) JobChanges::Bump();
    m_sheets.clear();
    return kDone;
}

int16_t SheetLibrary::RegisterInMapObj() {
    MapObj* store = theMapObj();
    if (!store) return 0;
    store->AddSheetLibrary(this);
    return 1;
}
