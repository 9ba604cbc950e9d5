/*
 * Turns a drawing-window kind into a drawing of the matching class, numbers it from the job's
 * counter when there is a job, and hands it to the job store.
 */
#include "drawing/ContainerFactory.h"

#include <memory>

#include "drawing/GraphicContainer.h"
#include "model/JobInfo.h"
#include "model/Workspace.h"
#include "output/OutputDevice.h"
#include "plan/Plan.h"

GraphicContainer* CreateGraphicContainer(std::string_view name, int16_t kind) {
    std::unique_ptr<GraphicContainer> made;
    switch (kind) {
        case kDrawingWindowSketch: made = std::make_unique<PreCompGraphic>(name); break;
        case kDrawingWindowComputation: made = std::make_unique<CadCompGraphic>(name); break;
        case kDrawingWindowPlan:
        case kDrawingWindowPlan46: made = std::make_unique<PreCompPlan>(name); break;
        default:
            theOutputDevice().ShowMessage("Graphic Container Not Specified !");
            return nullptr;
    }
    if (JobInfo* job = theWorkspace().GetJobInfo()) made->SetId(job->NextGraphicNumber());
    // Without a job store nothing would own it.
    if (made->RegisterInMapObj() != 1) return nullptr;
    // After a registration result of 1 the store owns the drawing, so the smart pointer lets go;
    // another result deletes it on return.
    return made.release();
}
