#pragma once
// Blocks for the benchmarks: each a strip of square lots between a bottom
// row P and a top row Q of stations, divided by the lines between them,
// with a fixed corner and the lot list the block will number.

#include <string>

#include "compute/Block.h"
#include "model/MapObj.h"
#include "model/Station.h"
#include "platform/Format.h"

// `addLine(from, to, bearing)` files one observed line of the lots' side.
template <class AddLine>
void AddBlockStrips(MapObj& store, int blocks, int lotsPerBlock, AddLine addLine) {
    for (int b = 0; b < blocks; ++b) {
        auto p = [b](int k) { return Format("P%d_%d", b, k); };
        auto q = [b](int k) { return Format("Q%d_%d", b, k); };
        auto* corner = new Station(p(0));
        corner->SetCoordinates(100000.0, 100000.0 + 100.0 * b);
        corner->SetStatus(kStationFixed);
        store.AddStation(corner);
        for (int k = 0; k < lotsPerBlock; ++k) {
            addLine(p(k), p(k + 1), 90.0);
            addLine(q(k + 1), q(k), 270.0);
        }
        addLine(p(0), q(0), 0.0);
        addLine(p(lotsPerBlock), q(lotsPerBlock), 0.0);
        // P0,P1,-Q1,P2,-Q2,...,P60,Q60,...,Q0,P0
        std::string route = p(0);
        for (int k = 1; k <= lotsPerBlock; ++k) {
            route += ',' + p(k);
            if (k < lotsPerBlock) route += ",-" + q(k);
        }
        for (int k = lotsPerBlock; k >= 0; --k) route += ',' + q(k);
        route += ',' + p(0);
        auto* block = new Block(Format("%d", b + 1));
        block->SetLotText(Format("%d-%d", b * lotsPerBlock + 1, (b + 1) * lotsPerBlock));
        block->SetRoute(route);
        block->AddToJob();
    }
}
