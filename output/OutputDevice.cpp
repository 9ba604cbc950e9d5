#include "output/OutputDevice.h"

#include <utility>

OutputDevice::~OutputDevice() = default;

void OutputDevice::DrawText(double, double, const std::string&) {}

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
