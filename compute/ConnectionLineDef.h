#pragma once
// "Define Connection Line" (dialog 121) without its widgets: the
// direct-line form on the job's connection lines (kind 250), with a line
// type, a search that prefers the observed line between the two stations,
// and each new line starting where the last one ended.

#include <cstdint>
#include <optional>
#include <string>

#include "compute/DirectLineDef.h"

class ConnectionLineDefForm : public DirectLineDefForm {
public:
    // The line types the radio buttons choose.
    enum LineType : uint8_t { kConnection = 0, kIslandLotConnection = 1, kBoundary = 2 };

    ConnectionLineDefForm();

    void OpenDefinition() override;
    int16_t LoadDefinition(const std::optional<std::string>& id) override;
    void SaveDefinition(const std::string& id, const std::string& route) override;
    void OnDone() override;
    int16_t AutoSearch(const std::string& id, const std::string& from,
                       const std::string& to) override;
    void OnDeleteAll() override;

    uint8_t m_lineType = kConnection;

protected:
    bool FindRoute(const std::string& id, std::string& route) const override;
    IdBoxForm IdForm() const override;
    bool HasBook() const override { return false; }
};
