#include "output/OutputDevice.h"

#include <utility>

#include "model/Workspace.h"
#include "plan/TextDrv.h"
#include "platform/Codes.h"

OutputDevice::~OutputDevice() = default;

int16_t OutputDevice::SelectTextPen(uint8_t, double) { return kFailed; }

int16_t OutputDevice::AddPointHead(double, double, FontPointList&) { return kDone; }

int16_t OutputDevice::AddPointTail(double, double, FontPointList&) { return kDone; }

int16_t OutputDevice::DrawTextWrapped(double, double, const std::string&, int16_t) { return 0; }

void OutputDevice::DrawText(double, double, const std::string&) {}

void OutputDevice::DrawStoneNumber(double, double, int16_t, const std::string&,
                                   const std::string&) {}

int16_t OutputDevice::DrawPointList(const FontPointList&) { return kDone; }

int16_t OutputDevice::SetTextStyle(double height, double angle, uint8_t, uint8_t, uint8_t,
                                   uint8_t, int16_t fontKind, int32_t alignment, uint8_t colour) {
    m_textSize = static_cast<float>(height);
    m_fontKind = fontKind;
    if (fontKind == kFontStroke)
        return theWorkspace().GetTextDrv().SetTextStyle(height, angle, alignment, colour);
    return kFailed;
}

// The stroke font (kind 16) and the drawing view's text each keep their own
// alignment; until they have one to set, the base only answers the code.
int32_t OutputDevice::SetTextAlignment(int32_t code) { return code; }

int16_t OutputDevice::MeasureTextFit(double, double, double, double, const std::string&) {
    return 0;
}

void OutputDevice::WriteDxfText(const std::string&, double, double, double, double,
                                const std::string&) {}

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
