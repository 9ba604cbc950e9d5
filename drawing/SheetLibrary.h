#pragma once
// A named, ordered set of plan sheets, keyed by its name in the job store.
// The library owns its sheets; the job store owns the libraries; a drawing
// only borrows the library it shows.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/CadCommand.h"
#include "drawing/PlanRect.h"
#include "model/JobGeneration.h"
#include "platform/Object.h"

class SheetLibrary : public CObject {
    DECLARE_SERIAL(SheetLibrary)
public:
    SheetLibrary() = default;
    explicit SheetLibrary(std::string_view name) : m_name(name) {}
    ~SheetLibrary() override;
    SheetLibrary(const SheetLibrary&) = delete;
    SheetLibrary& operator=(const SheetLibrary&) = delete;

    // The sheets in list order, then the name. Each sheet is owned: a file
    // that names one sheet twice is refused (bad index).
    void Serialize(Archive& ar) override;

    const std::string& GetName() const { return m_name; }
    void SetName(std::string_view name) { m_name.assign(name); }

    // Appends the sheet, which the library takes over: 1.
    int16_t AddSheet(PlanRect* sheet);
    // Unlinks the sheet without deleting it (the caller owns it again): 1,
    // or 0 when it is not in the library.
    int16_t RemoveSheet(PlanRect* sheet);
    // Every sheet in list order (1 draw, 0 erase): 1.
    int16_t DrawAll(int16_t mode);
    // The first sheet in list order holding the point; null when none does.
    PlanRect* FindSheetAt(double x, double y) const;
    // Names the sheets after the main frame's CP numbers, in order, and
    // sets them auto-centred, while both last: 1.
    int16_t AssignCpNumbers();
    // Erases every sheet, then deletes them all: 1.
    int16_t KillAll();
    int16_t GetCount() const { return static_cast<int16_t>(m_sheets.size()); }
    const std::vector<std::unique_ptr<PlanRect>>& GetSheets() const { return m_sheets; }

    // Enters the library in the current job store under its name (the
    // store takes it over); 0 when no job is open.
    int16_t RegisterInMapObj();

private:
    std::vector<std::unique_ptr<PlanRect>> m_sheets;
    Saved<std::string> m_name;
};

// A sheet picked as a step of a drawing command: Start shows "Pick A Point
// Inside The Required Sheet....." and asks the current input source for a
// point; Take answers Picked (with a beep) for the first sheet holding it,
// Again with the retry prompt and the next request when none does, and
// Aborted ("Process Abort !!") when the input ended otherwise.
class SheetPickStep {
public:
    enum class Outcome { Picked, Again, Aborted };
    CadStep Start();
    Outcome Take(const SheetLibrary& library, const CadEvent& event, PlanRect*& picked,
                 CadStep& again);
};
