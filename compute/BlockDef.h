#pragma once
// "Block Definition" (dialog 111) without its widgets: the route definition
// base with a second text box, the block's lot list, beside the station
// route. Edit, Del, Ins and the entry checks work on the box of the edit
// target. Done checks the pair, forms the lots and builds the mean lines
// before the block is kept; a failed save leaves the job as it was. The Qt
// dialog is compute/ui/BlockDlg.h.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "compute/ConnectivityDef.h"

class Block;
class MapObj;

class BlockDefForm : public ConnectivityDefForm {
public:
    // Which box Edit, Del, Ins and the entry checks work on.
    enum class EditTarget { Lots, Initial, Stations };

    BlockDefForm();

    void OpenDefinition() override;
    // Enter in the Block No. box or a double click on the preview: "Invalid
    // ID!" for an empty box.
    int16_t LoadDefinition(const std::optional<std::string>& id) override;
    // The station-entry check, as Station Edit and Ins use it.
    int16_t ValidateRouteStations(const std::string& route) override;
    // Blocks check no line.
    int16_t CheckLine(const std::string& from, const std::string& to) override;
    void OnEnter(Control from) override;
    // Save, then Control Lot checked and Mean Line Only unchecked.
    void OnDone() override;

    // 1 saved, 0 refused or failed (the user was told, the focus set).
    int16_t SaveBlock();
    // "Station %s Not Found !" or "Station Not Found!" for a refused entry.
    bool CheckStationEntry(const std::string& entry) const;
    // Whether a whole comma item of `entry` is already in the lot list, or a
    // lot it reads as is ("01" beside "1").
    static bool LotListHolds(const std::string& lotList, const std::string& entry);

    // ---- Buttons
    void OnLotEdit();
    void OnLotDel();
    void OnLotIns();
    void OnStationEdit();
    void OnStationDel();
    void OnStationIns();
    void OnFormLot();
    void OnDeleteAllMeanLine();
    void OnViewLot();

    // Deletes every mean line of the job with the lines that mean lines
    // make and adopt; AK lines stay.
    static void DeleteAllMeanLines(MapObj& job);

    // ---- What the dialog shows beyond the base
    std::string m_lotEntryText;
    std::string m_lotText;
    size_t m_lotSelStart = 0;
    size_t m_lotSelLength = 0;
    bool m_controlLot = true;
    bool m_meanLineOnly = false;
    EditTarget m_editTarget = EditTarget::Lots;

    // The Modify Lot Element dialog: shows `text`, gives it back on OK;
    // false on Cancel. Unset: Cancel.
    std::function<bool(std::string& text)> m_modifyLotElement;

protected:
    IdBoxForm IdForm() const override;
    bool HoldsRecord(const std::string& id) const override;

private:
    // Appends the entry to the box of the edit target.
    void AddEntry(const std::string& entry);
    void ProposeBlockNumber();
    // Steps 7 and 8 of a save on a block already given its new fields;
    // false after the user was told.
    bool FormAndBuild(Block& block);
};
