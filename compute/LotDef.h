#pragma once
// "Define Lot" (dialog 708) without its widgets: the traverse definition
// form on the job's lots. Lots are numbered by the surveyor, their routes
// need stations that exist but no lines, and the Frame box is the lot's
// report byte. The Qt dialog is compute/ui/LotDefDlg.h.

#include <cstdint>
#include <string>

#include "compute/TraverseDef.h"

class LotDefForm : public TraverseDefForm {
public:
    LotDefForm();

    void OpenDefinition() override;
    int16_t LoadDefinition(const std::optional<std::string>& id) override;
    int16_t CheckNewLeg(const std::string& from, const std::string& to) override;
    void AddListItem(const std::string& id, const std::string& route) override;
    bool SaveCurrent() override;
    void SaveDefinition(const std::string& id, const std::string& route) override;
    void OnDone() override;
    void OnExit() override;

    // The lot number a text reads as: the whole text a whole number (blanks
    // around it aside); false for "A", "1.5", "3x", "12 5".
    static bool ReadLotNumber(const std::string& text, int32_t& number);

    // The Frame box.
    bool m_frame = false;

protected:
    IdBoxForm IdForm() const override;
    std::string RecordKey(const std::string& id) const override;
    bool HoldsRecord(const std::string& id) const override;
    std::string HeldKey(const std::string& typed) const override;
};
