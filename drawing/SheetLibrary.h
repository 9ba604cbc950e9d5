#pragma once
// A named list of plan sheets, keyed by its name in the job store. The
// sheets come with the plan-sheet model.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Object.h"

class SheetLibrary : public CObject {
public:
    SheetLibrary() = default;
    explicit SheetLibrary(std::string_view name) : m_name(name) {}
    ~SheetLibrary() override = default;
    SheetLibrary(const SheetLibrary&) = delete;
    SheetLibrary& operator=(const SheetLibrary&) = delete;

    const std::string& GetName() const { return m_name; }
    void SetName(std::string_view name) { m_name.assign(name); }

    // Enters the library in the current job store under its name (the
    // store takes it over); 0 when no job is open.
    int16_t RegisterInMapObj();

private:
    std::string m_name;
};
