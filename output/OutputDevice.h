#pragma once
// The output device: everything drawn, printed, reported or exported goes
// through the one current device. This base answers every operation with
// its harmless default; each device overrides what its medium needs.
// Operations keep the order of the full device interface as it grows.

#include <cstdint>
#include <memory>
#include <string>

// Answers of GetDeviceType.
enum DeviceType : int16_t {
    kDeviceScreen = 21,   // also report devices
    kDevicePrinter = 23,  // printer or plotter
    kDeviceDxf = 24,      // DXF writer
};

class OutputDevice {
public:
    OutputDevice() = default;
    virtual ~OutputDevice();
    OutputDevice(const OutputDevice&) = delete;
    OutputDevice& operator=(const OutputDevice&) = delete;

    // Draws a text at a world anchor; the base draws nothing.
    virtual void DrawText(double x, double y, const std::string& text);

    // How far the text misses fitting between two world points: 0 when it
    // fits, else a count. Without a drawing view or stroke font to measure
    // with, the base answers 0.
    virtual int16_t MeasureTextFit(double x1, double y1, double x2, double y2,
                                   const std::string& text);

    virtual int16_t GetDeviceType() const;
};

// The current device; a base OutputDevice serves while none is set.
OutputDevice& theOutputDevice();
// Makes `device` current and answers the one it replaces (null when the
// base device was serving). Null puts the base device back.
std::unique_ptr<OutputDevice> SetOutputDevice(std::unique_ptr<OutputDevice> device);
