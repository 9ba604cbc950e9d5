// The program-wide current output device and the swap around each job of
// output that goes somewhere other than the drawing window.

#include <memory>
#include <utility>

#include "output/CadScreenDevice.h"
#include "output/OutputDevice.h"

namespace {

std::unique_ptr<OutputDevice>& CurrentDevice() {
    static std::unique_ptr<OutputDevice> device;
    return device;
}

}  // namespace

OutputDevice& theOutputDevice() {
    auto& current = CurrentDevice();
    if (!current) current = std::make_unique<CadScreenDevice>();
    return *current;
}

std::unique_ptr<OutputDevice> SetOutputDevice(std::unique_ptr<OutputDevice> device) {
    if (!device) device = std::make_unique<CadScreenDevice>();
    std::swap(CurrentDevice(), device);
    return device;
}

OutputDevice& BeginOutput(std::unique_ptr<OutputDevice> device) {
    if (!device) device = std::make_unique<CadScreenDevice>();
    OutputDevice& next = *device;
    try {
        theOutputDevice().FinishOutput();
    } catch (...) {
        SetOutputDevice(std::move(device));
        throw;
    }
    // The old device is destroyed only once the new one is current.
    SetOutputDevice(std::move(device));
    return next;
}

int16_t EndOutput() {
    // Made first, so that running out of memory changes nothing.
    auto screen = std::make_unique<CadScreenDevice>();
    int16_t result = 0;
    try {
        result = theOutputDevice().FinishOutput();
    } catch (...) {
        SetOutputDevice(std::move(screen));
        throw;
    }
    SetOutputDevice(std::move(screen));
    return result;
}

namespace output_detail {

void EndOutputAfterFailure() noexcept {
    try {
        EndOutput();
    } catch (...) {
        // The first failure is the one passed on; the screen device is
        // current by now.
    }
}

}  // namespace output_detail
