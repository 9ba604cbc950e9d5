#pragma once
// A block of three lots for the block tests: the rectangle 1,2,3,4,5,6,7,8
// of 20 m squares (1-4 along the bottom, 5-8 back along the top) divided by
// the lines 2-7 and 3-6, written 1,2,-7,3,-6,4,5,6,7,8,1. A capturing
// device marks the sheet footer.

#include <memory>
#include <string>

#include "compute/Block.h"
#include "compute/MeanLine.h"
#include "lot_job_builder.h"

class BlockCaptureDevice : public LotCaptureDevice {
public:
    void WriteSubSheetFooter() override { m_bytes += "<sheet footer>\r\n"; }
};

class BlockJob : public LotJob {
protected:
    static constexpr const char* kBlockRoute = "1,2,-7,3,-6,4,5,6,7,8,1";

    BlockJob() {
        auto device = std::make_unique<BlockCaptureDevice>();
        m_device = device.get();
        SetOutputDevice(std::move(device));
        m_workspace.SetMeanComp(0);
        m_workspace.SetIgnoreAdoptLine(0);
    }

    // A block filed in the job.
    Block* MakeBlock(const std::string& id, const std::string& lots,
                     const std::string& route = kBlockRoute) {
        auto* block = new Block(id);
        block->SetLotText(lots);
        block->SetRoute(route);
        block->AddToJob();
        return block;
    }

    static std::string Route(const Lot* lot) { return lot ? lot->GetRouteText() : "<none>"; }
};
