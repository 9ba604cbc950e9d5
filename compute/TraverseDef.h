#pragma once
// "Traverse Definition" (dialog 116) without its widgets: the route
// definition base on the job's traverses, with the on-line search and the
// direct-line bridge for a leg the job has no line for, and the sequence
// check of the preview list. The Qt dialog is compute/ui/TraverseDefDlg.h.

#include <string>
#include <unordered_map>
#include <vector>

#include "compute/ConnectivityDef.h"

class TraverseDefForm : public ConnectivityDefForm {
public:
    TraverseDefForm();
    // Whatever way it closes, the next chain search builds its network
    // afresh.
    ~TraverseDefForm() override;

    void OpenDefinition() override;
    int16_t CheckNewLeg(const std::string& from, const std::string& to) override;
    void AddListItem(const std::string& id, const std::string& route) override;
    void SaveDefinition(const std::string& id, const std::string& route) override;
    void OnDone() override;
    void SaveSequence() override;
    void OnExit() override;

    // 1 lets Check go on, 0 stops it.
    int16_t CheckSequenceEntry(const std::string& entry, int index);
    void OnCheck();
    void OnDelete();

protected:
    bool FindRoute(const std::string& id, std::string& route) const override;
    IdBoxForm IdForm() const override;

private:
    // Each station of the entries above, with the first entry holding it.
    using FirstEntries = std::unordered_map<std::string, int>;
    void AddEntryStations(int index, FirstEntries& first) const;
    int16_t CheckAgainst(const std::string& entry, int index, const FirstEntries& first);
};
