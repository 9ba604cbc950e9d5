#pragma once
// "Direct Line Definition" (dialog 119) without its widgets: the route
// definition base on the job's direct lines (kind 230), or on the
// base-comparison routes (kind 300, "Define Offset Line "), with the search
// of a route between two end stations and the Book box. The connection-line
// form builds on it.

#include <cstdint>
#include <optional>
#include <string>

#include "compute/ConnectivityDef.h"
#include "model/JobInfo.h"

class DirectLineDefForm : public ConnectivityDefForm {
public:
    // Search reads this many characters of the id box.
    static constexpr int kSearchIdLength = 4;
    // The From and To boxes are read as station names of this length.
    static constexpr int kEndReadLength = 9;
    // The Book box takes this many characters.
    static constexpr int kBookLength = 10;

    explicit DirectLineDefForm(int16_t kind = kKindDirectLine);
    // Whatever way it closes, the next chain search builds its network
    // afresh.
    ~DirectLineDefForm() override;

    void OpenDefinition() override;
    int16_t LoadDefinition(const std::optional<std::string>& id) override;
    // A Book the line files could not carry is refused, told, before
    // anything is stored.
    bool SaveCurrent() override;
    void SaveDefinition(const std::string& id, const std::string& route) override;
    void OnDone() override;
    void OnEnter(Control from) override;
    void OnExit() override;

    // Fills the boxes with a route between `from` and `to`: 1 when found.
    virtual int16_t AutoSearch(const std::string& id, const std::string& from,
                               const std::string& to);
    void OnNext() { OnDone(); }
    virtual void OnDeleteAll();
    void OnSearch();

    std::string m_fromText;
    std::string m_toText;
    std::string m_bookText;
    // The offset line's closing line: its ends, bearing and distance.
    std::string m_offsetEnds;
    std::string m_offsetBearing;
    std::string m_offsetDistance;

protected:
    bool FindRoute(const std::string& id, std::string& route) const override;
    IdBoxForm IdForm() const override;
    bool IsOffset() const { return GetKind() == kKindBaseRoute; }
    // Whether a valid to station leads on to the Book box (else to Search).
    virtual bool HasBook() const { return !IsOffset(); }
    // The existing definition's preview entry takes the new route.
    void ReplaceEntry(const std::string& id, const std::string& oldRoute, const std::string& route);

private:
    int16_t SearchDirectLine(const std::string& from, const std::string& to);
    int16_t SearchOffsetLine(const std::string& from, const std::string& to);
    // The Enter check of the from and to boxes: false empties the box.
    bool CheckEndBox(std::string& box);
    void SaveOffsetLine(const std::string& id, const std::string& route);

    int16_t m_openKind;
};
