#pragma once
// Draw styles: a feature's type code, colour code and width code turned into
// a pen on the current output device, and the lines and points drawn with
// it. Small values made on the stack by each feature's drawing code.
//
//  - DrawStyle: plain lines and round point symbols;
//  - MarkerStyle: points drawn as the boundary-mark symbol of the type code;
//  - PenLineStyle: lines that select their own pen before each stroke (the
//    rubber outlines of the digitising tools).
//
// Colours are COLORREF values, 0x00BBGGRR with red in the low byte.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Pen styles handed to OutputDevice::SetPen.
enum PenStyle : int16_t {
    kPenSolid = 0,
    kPenDash = 1,
    kPenDot = 2,
    kPenDashDot = 3,
    kPenDashDotDot = 4,
};

// Width code that asks for filled symbols.
constexpr int16_t kWidthFilled = -1;

// Colour codes as the colour lists of the dialogs name them; the list index
// is the code. Code 23 (white) is not listed. The spellings are the
// program's own.
inline constexpr std::array<std::string_view, 23> kColourNames = {
    "BLACK",      "DARKRED",   "DARKGREEN",  "DARKBLUE",    "DARKYELLOW", "DARKCYAN",
    "DARKMAGENTA", "LIGHTRED", "LIGHTGREEN", "LIGHTBLUE",   "LIGHTYELLOW", "LIGHTCYAN",
    "LIGHTMAGENTA", "GREY",    "SIRVER",     "LINNE",       "FUCHSIA",    "AGUA",
    "TEAL",       "PURPLE",    "OLIVE",      "MAROON",      "NAVY",
};

// The colour drawn for a colour code (24 and above black). Code 0 is black
// here; SetStyle makes it white on a black screen.
uint32_t ColourOfCode(uint8_t code);

// How far, in paper millimetres, the boundary-mark symbol of a type code
// reaches from its point (0 for the types drawn as nothing): labels keep
// clear of it.
double MarkerReachMm(uint8_t type);

class DrawStyle {
public:
    DrawStyle() = default;
    virtual ~DrawStyle() = default;

    // Type, colour code and width code of a feature: stores them, picks the
    // pen style (and width -1 for the filled symbol types) and sets the pen
    // on the current device with the type code. Types 20, 21 and 35 set no
    // pen.
    virtual void SetStyle(uint8_t type, uint8_t colourCode, int16_t width);
    // A temporary mark: the letter as the type, a COLORREF and a width; '3'
    // dotted, '4' dashed, anything else solid. The device gets type 0, so
    // it never patterns the line.
    virtual void SetStyleByChar(char letter, uint32_t colour, int16_t width);
    // Sets the raster mode (0 erase, 1 draw, 12 mask), then draws.
    virtual void DrawLineInMode(double x1, double y1, double x2, double y2, int16_t mode);
    virtual void DrawLine(double x1, double y1, double x2, double y2);
    // A round point symbol of the device's current radius.
    virtual void DrawPoint(double x, double y);
    virtual void DrawPointInMode(double x, double y, int16_t mode);

    // The boundary-mark symbol of the type code, composed of the device's
    // circles and primitive symbols in paper millimetres. The colour
    // changes of the composite marks stay with this style.
    void DrawMarkerSymbol(double x, double y);

    uint8_t GetType() const { return m_type; }
    uint32_t GetColour() const { return m_colour; }
    int16_t GetPenStyle() const { return m_penStyle; }
    int16_t GetWidth() const { return m_width; }
    const std::string& GetName() const { return m_name; }

protected:
    static constexpr uint8_t kDefaultLineType = 50;  // solid line

    DrawStyle(uint8_t type, uint32_t colour) : m_type(type), m_colour(colour) {}
    // The device pen in this style's colour, pen style and type with a width
    // code of the caller's.
    void SelectPen(int16_t width, uint8_t type) const;

private:
    static constexpr uint32_t kDefaultColour = 0xFF0000;  // blue
    static constexpr int16_t kDefaultWidth = 3;

    std::string m_name;
    uint8_t m_type = kDefaultLineType;
    uint32_t m_colour = kDefaultColour;
    int16_t m_penStyle = kPenSolid;
    int16_t m_width = kDefaultWidth;
};

class MarkerStyle : public DrawStyle {
public:
    MarkerStyle() : DrawStyle(kDefaultMarkerType, 0) {}

    // Has the device draw this style's marker at the point: the screen
    // composes it here (DrawMarkerSymbol), a printer draws its own.
    void DrawPoint(double x, double y) override;
    // Raster mode, this style's pen with type 0, then DrawPoint.
    void DrawPointInMode(double x, double y, int16_t mode) override;

private:
    static constexpr uint8_t kDefaultMarkerType = 102;
};

// DrawLine is the plain style's.
class PenLineStyle : public DrawStyle {
public:
    PenLineStyle() : DrawStyle(kDefaultLineType, 0) {}

    // Raster mode, this style's pen with type 0, then the line.
    void DrawLineInMode(double x1, double y1, double x2, double y2, int16_t mode) override;
};
