#pragma once
// The device through which the drawing window prints: everything goes to a
// painter in dots (0.1 mm on paper) after the world-to-paper transform.
// Stroke-font texts go through the stroke font as on the screen, TrueType
// texts become filled outlines, boundary marks are printed as symbols of
// their own dot sizes, and pen colours and widths come from the plotter pen
// table of the settings. The print commands make it current, set up its
// transform and its plotter mode, and let the drawing draw itself.

#include <memory>
#include <vector>

#include "output/OutputDevice.h"
#include "plan/ViewTransform.h"
#include "platform/Painter.h"

struct PatternPoint;

class PrintDevice : public OutputDevice {
public:
    // The device owns the painter it draws on.
    explicit PrintDevice(std::unique_ptr<Painter> painter);
    ~PrintDevice() override;

    int16_t SelectTextPen(uint8_t colour, double height) override;
    int16_t SetPen(uint32_t colour, int16_t lineType, int16_t widthCode, char modeLetter) override;
    int16_t AddPointHead(double x, double y, FontPointList& list) override;
    int16_t AddPointTail(double x, double y, FontPointList& list) override;
    int16_t DrawTextWrapped(double x, double y, const std::string& text, int16_t width) override;
    void DrawText(double x, double y, const std::string& text) override;
    void DrawStoneNumber(double x, double y, int16_t radius, const std::string& upper,
                         const std::string& lower) override;
    void DrawStyledPoint(DrawStyle& style, double x, double y) override;
    void DrawLine(double x1, double y1, double x2, double y2) override;
    void DrawPoint(double x, double y) override;
    int16_t DrawPointList(const FontPointList& list) override;
    int32_t DrawRectangle(double x1, double y1, double x2, double y2) override;
    int16_t SetTextStyle(double height, double angle, uint8_t weight, uint8_t italic,
                         uint8_t underline, uint8_t fourth, int16_t fontKind, int32_t alignment,
                         uint8_t colour) override;
    ViewTransform* GetPrintTransform() override { return &m_transform; }
    int32_t SetTextAlignment(int32_t code) override;
    void DrawTextPath(double x, double y, std::span<const WorldPoint> points,
                      std::span<const uint8_t> types, double scale) override;
    void SetLineEndMarkers(uint8_t first, uint8_t second) override;
    void DrawPolyline(std::span<const WorldPoint> points) override;
    int16_t GetDeviceType() const override { return kDevicePrinter; }
    void SetPlotterMode(int32_t mode) override { m_plotterMode = mode; }
    void DrawStationLabel(double x, double y, const std::string& label) override;
    void DrawDashedPolyline(std::span<const WorldPoint> points) override;

    Painter& GetPainter() { return *m_painter; }
    int32_t GetSizeInTenths() const { return m_sizeTenths; }
    int32_t GetTextAlignment() const { return m_textAlignment; }
    uint32_t GetTextColour() const { return m_textColour; }
    double GetTextAngle() const { return m_textAngle; }
    uint8_t GetSymbolCode() const { return m_firstEndCode; }
    double GetFirstEndRadius() const { return m_firstEndRadius; }
    double GetSecondEndRadius() const { return m_secondEndRadius; }
    char GetModeLetter() const { return m_modeLetter; }
    int32_t GetPlotterMode() const { return m_plotterMode; }
    // 1 when the page's sheet frames are drawn (plan sheets of the formats
    // with a frame, and every plan converted to an image file), else 0.
    void SetFrameFlag(int16_t flag) { m_frameFlag = flag; }
    int16_t GetFrameFlag() const { return m_frameFlag; }

    // The pen of lines and symbols.
    struct Pen {
        uint32_t colour = 0;
        int32_t width = 1;
        PainterPenStyle style = PainterPenStyle::Solid;
        friend bool operator==(const Pen&, const Pen&) = default;
    };
    const Pen& GetPen() const { return m_pen; }

private:
    bool IsRaster() const { return m_plotterMode == kPlotterModeRaster; }
    PainterPoint ToDots(double x, double y) const;
    void SelectPen(const Pen& pen);
    // The plotter pen of a colour code at a size in tenths mapped to the
    // palette index printed; -1 for pen 0, which draws nothing.
    int PrintedIndex(uint8_t code, int32_t sizeTenths) const;
    int16_t PlotterText(double x, double y, const std::string& text);
    void DrawSymbolAt(uint8_t code, PainterPoint at);
    void ClosingCircle(PainterPoint at, int32_t radius, int fill);
    void DrawPlotPoints(const std::vector<PatternPoint>& points);

    std::unique_ptr<Painter> m_painter;
    int32_t m_sizeTenths = 25;
    int32_t m_textAlignment = 0;
    uint32_t m_textColour = 0;
    double m_textAngle = 0.0;
    Pen m_pen;
    ViewTransform m_transform;
    uint8_t m_weight = kTextFontWeight;
    uint8_t m_italic = 0;
    uint8_t m_underline = 0;
    uint8_t m_fourth = 0;
    uint8_t m_firstEndCode = 0;
    uint8_t m_secondEndCode = 0;
    double m_firstEndRadius = 0.0;
    double m_secondEndRadius = 0.0;
    // Set by SetLineEndMarkers, used and cleared by the next DrawLine: end
    // radii never outlive their line.
    bool m_endsForNextLine = false;
    char m_modeLetter = 0;
    int32_t m_plotterMode = kPlotterModeOther;
    int16_t m_frameFlag = 0;
    std::vector<PainterPoint> m_scratch;
};
