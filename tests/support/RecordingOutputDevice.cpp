#include "support/RecordingOutputDevice.h"

#include <utility>

void RecordingOutputDevice::DrawText(double x, double y, const std::string& text) {
    m_calls.push_back({RecordedDeviceCall::Kind::DrawText, x, y, 0.0, 0.0, text, 0, {}});
}

int16_t RecordingOutputDevice::MeasureTextFit(double x1, double y1, double x2, double y2,
                                              const std::string& text) {
    m_calls.push_back({RecordedDeviceCall::Kind::MeasureTextFit, x1, y1, x2, y2, text, 0, {}});
    if (m_fitAnswers.empty()) return 0;
    const int16_t answer = m_fitAnswers.front();
    m_fitAnswers.pop_front();
    return answer;
}

int16_t RecordingOutputDevice::DrawTextWrapped(double x, double y, const std::string& text,
                                               int16_t width) {
    m_calls.push_back(
        {RecordedDeviceCall::Kind::DrawTextWrapped, x, y, 0.0, 0.0, text, width, {}});
    return m_wrappedAnswer;
}

void RecordingOutputDevice::DrawStoneNumber(double x, double y, int16_t radius,
                                            const std::string& upper, const std::string& lower) {
    m_calls.push_back(
        {RecordedDeviceCall::Kind::DrawStoneNumber, x, y, 0.0, 0.0, upper, radius, lower});
}

int32_t RecordingOutputDevice::SetTextAlignment(int32_t code) {
    m_calls.push_back(
        {RecordedDeviceCall::Kind::SetTextAlignment, 0.0, 0.0, 0.0, 0.0, {}, code, {}});
    return code;
}

std::vector<std::string> RecordingOutputDevice::DrawnTexts() const {
    std::vector<std::string> texts;
    for (const auto& call : m_calls)
        if (call.kind == RecordedDeviceCall::Kind::DrawText) texts.push_back(call.text);
    return texts;
}

ScopedRecordingDevice::ScopedRecordingDevice() {
    auto device = std::make_unique<RecordingOutputDevice>();
    m_device = device.get();
    m_previous = SetOutputDevice(std::move(device));
}

ScopedRecordingDevice::~ScopedRecordingDevice() { SetOutputDevice(std::move(m_previous)); }
