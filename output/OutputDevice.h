#pragma once
// The output device: everything drawn, printed, reported or exported goes
// through the one current device. This base answers every operation with
// its harmless default; each device overrides what its medium needs.
// Operations keep the order of the full device interface as it grows.

#include <cstdint>
#include <memory>
#include <string>

#include "plan/FontPoint.h"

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

    // Selects the pen of stroke-font texts: a colour code and the text
    // height in paper millimetres. Answers 0 when the device cannot (the
    // base always).
    virtual int16_t SelectTextPen(uint8_t colour, double height);

    // Start and continue a polyline of the stroke font: the device makes a
    // point for the world point and adds it at the head or the tail of the
    // list, or answers 0 to refuse it (the screen refuses points outside
    // its window). The base adds nothing and answers 1.
    virtual int16_t AddPointHead(double x, double y, FontPointList& list);
    virtual int16_t AddPointTail(double x, double y, FontPointList& list);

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

    // Draws the list as one polyline in the current pen; the list stays the
    // caller's. The base draws nothing and answers 1.
    virtual int16_t DrawPointList(const FontPointList& list);

    // Text style: height in paper millimetres, angle in radians, four style
    // flags (weight, italic, underline, a fourth), font kind, alignment and
    // colour code. Keeps the height and the font kind; the stroke font
    // (kind 16) takes height, angle, alignment and colour and its answer is
    // returned. Without a drawing view's text to style, other kinds answer 0.
    virtual int16_t SetTextStyle(double height, double angle, uint8_t weight, uint8_t italic,
                                 uint8_t underline, uint8_t fourth, int16_t fontKind,
                                 int32_t alignment, uint8_t colour);

    // Alignment of the texts drawn next, for the stroke font (font kind 16)
    // or the drawing view's text otherwise. Answers the code.
    virtual int32_t SetTextAlignment(int32_t code);

    // How far the text misses fitting between two world points: 0 when it
    // fits, else a count. Without a drawing view or stroke font to measure
    // with, the base answers 0.
    virtual int16_t MeasureTextFit(double x1, double y1, double x2, double y2,
                                   const std::string& text);

    // A DXF TEXT entity on a layer; only the DXF writer writes it.
    virtual void WriteDxfText(const std::string& layer, double x, double y, double height,
                              double rotation, const std::string& text);

    virtual int16_t GetDeviceType() const;

    // The font kind last chosen for texts; a new device starts with 0.
    int16_t GetFontKind() const { return m_fontKind; }
    // The text height last given to SetTextStyle; a new device starts with 0.
    float GetTextSize() const { return m_textSize; }

protected:
    void SetFontKind(int16_t kind) { m_fontKind = kind; }

private:
    int16_t m_fontKind = kFontTrueType;
    float m_textSize = 0.0f;
};

// The current device; a base OutputDevice serves while none is set.
OutputDevice& theOutputDevice();
// Makes `device` current and answers the one it replaces (null when the
// base device was serving). Null puts the base device back.
std::unique_ptr<OutputDevice> SetOutputDevice(std::unique_ptr<OutputDevice> device);
