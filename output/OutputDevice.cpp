#include "output/OutputDevice.h"

#include <utility>

OutputDevice::~OutputDevice() = default;

int16_t OutputDevice::DrawTextWrapped(double, double, const std::string&, int16_t) { return 0; }

void OutputDevice::DrawText(double, double, const std::string&) {}

void OutputDevice::DrawStoneNumber(double, double, int16_t, const std::string&,
                                   const std::string&) {}

// The stroke font (kind 16) and the drawing view's text each keep their own
// alignment; until they have one to set, the base only answers the code.
int32_t OutputDevice::SetTextAlignment(int32_t code) { return code; }

int16_t OutputDevice::MeasureTextFit(double, double, double, double, const std::string&) {
    return 0;
}

int16_t OutputDevice::GetDeviceType() const { return kDeviceScreen; }

namespace {

std::unique_ptr<OutputDevice>& CurrentDevice() {
    static std::unique_ptr<OutputDevice> device;
    return device;
}

OutputDevice& BaseDevice() {
    static OutputDevice device;
    return device;
}

}  // namespace

OutputDevice& theOutputDevice() {
    auto& current = CurrentDevice();
    return current ? *current : BaseDevice();
}

std::unique_ptr<OutputDevice> SetOutputDevice(std::unique_ptr<OutputDevice> device) {
    std::swap(CurrentDevice(), device);
    return device;
}
