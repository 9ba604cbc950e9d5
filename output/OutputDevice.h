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

// Font kinds a device draws its texts with.
enum FontKind : int16_t {
    kFontTrueType = 0,  // the drawing view's text; also every kind but 16
    kFontStroke = 16,   // the stroke font of plans
};

// Text alignment codes: the Windows alignment flags (left 0, right 2,
// centre 6; top 0, bottom 8) combined.
enum TextAlignment : int32_t {
    kAlignTopLeft = 0,
    kAlignTopRight = 2,
    kAlignTopCentre = 6,
    kAlignBottomLeft = 8,
    kAlignBottomRight = 10,
    kAlignBottomCentre = 14,
};

class OutputDevice {
public:
    OutputDevice() = default;
    virtual ~OutputDevice();
    OutputDevice(const OutputDevice&) = delete;
    OutputDevice& operator=(const OutputDevice&) = delete;

    // Draws a text wrapped within a width in characters and answers how it
    // was drawn (the text value keeps that as its drawn id). The base draws
    // nothing and answers 0.
    virtual int16_t DrawTextWrapped(double x, double y, const std::string& text,
                                    int16_t width);

    // Draws a text at a world anchor; the base draws nothing.
    virtual void DrawText(double x, double y, const std::string& text);

    // A boundary stone's numbers: the upper above and the lower below the
    // point, and the stone circle of the radius in paper millimetres. The
    // device places them; the base draws nothing.
    virtual void DrawStoneNumber(double x, double y, int16_t radius, const std::string& upper,
                                 const std::string& lower);

    // Alignment of the texts drawn next, for the stroke font (font kind 16)
    // or the drawing view's text otherwise. Answers the code.
    virtual int32_t SetTextAlignment(int32_t code);

    // How far the text misses fitting between two world points: 0 when it
    // fits, else a count. Without a drawing view or stroke font to measure
    // with, the base answers 0.
    virtual int16_t MeasureTextFit(double x1, double y1, double x2, double y2,
                                   const std::string& text);

    virtual int16_t GetDeviceType() const;

    // The font kind last chosen for texts; a new device starts with 0.
    int16_t GetFontKind() const { return m_fontKind; }

protected:
    void SetFontKind(int16_t kind) { m_fontKind = kind; }

private:
    int16_t m_fontKind = kFontTrueType;
};

// The current device; a base OutputDevice serves while none is set.
OutputDevice& theOutputDevice();
// Makes `device` current and answers the one it replaces (null when the
// base device was serving). Null puts the base device back.
std::unique_ptr<OutputDevice> SetOutputDevice(std::unique_ptr<OutputDevice> device);
