#pragma once
// Route picking in the drawing window (its Traverse, Lot, Block and
// Connection Line commands): the builder starts a route of the kind, lots
// and blocks ask their number, a new route picking dialog replaces one left
// open, and the surveyor picks stations until he stops; picking the first
// station again, or stopping with a route of two picks or more, asks
// whether to save it, and a save starts the next route.

#include <cstdint>
#include <string>

#include "drawing/CadCommand.h"

class RouteBuilder;

inline constexpr char kSaveRouteQuestion[] = "Save The Route ?";

class RoutePickingCommand : public CadCommand {
public:
    // `kind`: a definition kind the builder makes (block, lot, traverse or
    // connection line).
    RoutePickingCommand(RouteBuilder& builder, int16_t kind) : m_builder(builder), m_kind(kind) {}
    // Select Stn: picking goes on with the route and the dialog as they
    // are (the kind is the builder's).
    static RoutePickingCommand GoingOn(RouteBuilder& builder) {
        RoutePickingCommand command(builder, kGoOnPicking);
        return command;
    }

    // Starts the route; 0 when the number was not given.
    CadStep Start() override;
    // One pick of the station loop.
    CadStep OnInput(const CadEvent& event) override;

private:
    static CadStep NextPick();
    // The station picked: added, shown and drawn; a closed route asks to be
    // saved.
    void OnStation(const std::string& name);
    // "Save The Route ?" answered Yes and the route saved.
    static bool AskAndSave();

    static constexpr int16_t kGoOnPicking = -1;

    RouteBuilder& m_builder;
    int16_t m_kind;
};
