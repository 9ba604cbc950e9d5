#pragma once
// A recording output device for tests: every call is recorded in order
// with its arguments, and answers come from settable values.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "output/OutputDevice.h"

struct RecordedDeviceCall {
    enum class Kind {
        DrawText,
        MeasureTextFit,
        DrawTextWrapped,
        DrawStoneNumber,
        SetTextAlignment,
    } kind;
    double x1 = 0.0;  // DrawText, DrawTextWrapped, DrawStoneNumber: the anchor
    double y1 = 0.0;
    double x2 = 0.0;  // MeasureTextFit: the second point
    double y2 = 0.0;
    std::string text;   // DrawStoneNumber: the upper number
    int32_t code = 0;   // SetTextAlignment: the code; DrawTextWrapped: the
                        // width; DrawStoneNumber: the radius
    std::string lower;  // DrawStoneNumber: the lower number
};

class RecordingOutputDevice : public OutputDevice {
public:
    void DrawText(double x, double y, const std::string& text) override;
    int16_t MeasureTextFit(double x1, double y1, double x2, double y2,
                           const std::string& text) override;
    int16_t DrawTextWrapped(double x, double y, const std::string& text, int16_t width) override;
    void DrawStoneNumber(double x, double y, int16_t radius, const std::string& upper,
                         const std::string& lower) override;
    int32_t SetTextAlignment(int32_t code) override;
    int16_t GetDeviceType() const override { return m_deviceType; }
    // Tests choose the font kind that SetTextFont would set.
    using OutputDevice::SetFontKind;

    // Answer of GetDeviceType (21 screen, 23 printer, 24 DXF writer).
    int16_t m_deviceType = kDeviceScreen;
    // Answers of MeasureTextFit in turn; 0 (fits) once they run out.
    std::deque<int16_t> m_fitAnswers;
    // Answer of DrawTextWrapped.
    int16_t m_wrappedAnswer = 0;

    std::vector<RecordedDeviceCall> m_calls;
    // Texts handed to DrawText, in order.
    std::vector<std::string> DrawnTexts() const;
};

// Makes a new recording device current for the life of this object, then
// puts the previous device back.
class ScopedRecordingDevice {
public:
    ScopedRecordingDevice();
    ~ScopedRecordingDevice();
    ScopedRecordingDevice(const ScopedRecordingDevice&) = delete;
    ScopedRecordingDevice& operator=(const ScopedRecordingDevice&) = delete;

    RecordingOutputDevice& operator*() const { return *m_device; }
    RecordingOutputDevice* operator->() const { return m_device; }

private:
    RecordingOutputDevice* m_device;
    std::unique_ptr<OutputDevice> m_previous;
};
