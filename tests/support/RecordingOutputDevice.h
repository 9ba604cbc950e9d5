#pragma once
// A recording output device for tests: every call is recorded in order
// with its arguments, and answers come from settable values.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "output/OutputDevice.h"

struct RecordedDeviceCall {
    enum class Kind {
        DrawText,
        MeasureTextFit,
        DrawTextWrapped,
        DrawStoneNumber,
        SetTextAlignment,
        SelectTextPen,
        AddPointHead,
        AddPointTail,
        DrawPointList,
        SetTextStyle,
        WriteDxfText,
        SetPen,
        DrawSymbol,
        DrawLine,
        DrawPoint,
        SetTextFont,
        WriteLine,
        WriteText,
        WriteTextBlock,
        WriteRule,
        EnsureLines,
        SetReportKind,
        WriteSheetHeading,
        WriteInputHeading,
        WriteMainSheetFooter,
        WriteSubSheetFooter,
        EndPage,
        AddFieldBooks,
        SelectSymbolSize,
        DrawStyledPoint,
        DrawArc,
        DrawPolyline,
        SetLineEndMarkers,
        DrawDashedPolyline,
        WriteDxfVertex,
        WriteDxfDashedLine,
        EndDxfSequence,
        WriteDxfLine,
    } kind;
    double x1 = 0.0;  // DrawText, DrawTextWrapped, DrawStoneNumber, AddPoint*,
    double y1 = 0.0;  // WriteDxfText: the point
    double x2 = 0.0;  // MeasureTextFit: the second point
    double y2 = 0.0;
    std::string text{};  // DrawStoneNumber: the upper number
    int32_t code = 0;   // SetTextAlignment, SetTextStyle: the alignment;
                        // DrawTextWrapped: the width; DrawStoneNumber: the
                        // radius; SelectTextPen, SetTextStyle: the colour
                        // in `colour`
    std::string lower{};  // DrawStoneNumber: the lower number
    // SelectTextPen, SetTextStyle, WriteDxfText: the height; SetTextStyle,
    // WriteDxfText: the angle.
    double height = 0.0;
    double angle = 0.0;
    int32_t colour = 0;
    int16_t fontKind = 0;  // SetTextStyle, SetTextFont
    std::string layer{};  // WriteDxfText
    // SetPen: colour in `colour`, line type and width code in `code` and
    // `fontKind`, mode letter in `text`; DrawSymbol: the code; DrawLine: both
    // points; WriteLine, WriteText, WriteTextBlock (its text), WriteRule and
    // AddFieldBooks: the text; WriteTextBlock: rule flag in `code`, blank
    // lines in `colour`; EnsureLines: the lines; SetReportKind: the kind.
    // DrawPointList, DrawPolyline: the polyline's points. SelectSymbolSize:
    // the size code in `code`. DrawStyledPoint: the point, the style's type
    // in `code` and its colour in `colour`. DrawArc: the centre, the radius
    // in `height`, the start and end points in `points`.
    std::vector<std::pair<double, double>> points{};
};

class RecordingOutputDevice : public OutputDevice {
public:
    int16_t SelectTextPen(uint8_t colour, double height) override;
    int16_t AddPointHead(double x, double y, FontPointList& list) override;
    int16_t AddPointTail(double x, double y, FontPointList& list) override;
    void DrawText(double x, double y, const std::string& text) override;
    int16_t MeasureTextFit(double x1, double y1, double x2, double y2,
                           const std::string& text) override;
    int16_t DrawTextWrapped(double x, double y, const std::string& text, int16_t width) override;
    void DrawStoneNumber(double x, double y, int16_t radius, const std::string& upper,
                         const std::string& lower) override;
    int16_t DrawPointList(const FontPointList& list) override;
    // Recorded, then handled as the base does (the stroke font for kind 16).
    int16_t SetTextStyle(double height, double angle, uint8_t weight, uint8_t italic,
                         uint8_t underline, uint8_t fourth, int16_t fontKind, int32_t alignment,
                         uint8_t colour) override;
    int32_t SetTextAlignment(int32_t code) override;
    void WriteDxfText(const std::string& layer, double x, double y, double height,
                      double rotation, const std::string& text) override;
    int16_t GetDeviceType() const override { return m_deviceType; }
    int16_t SetPen(uint32_t colour, int16_t lineType, int16_t widthCode,
                   char modeLetter) override;
    void DrawSymbol(int16_t code, double x, double y) override;
    void DrawLine(double x1, double y1, double x2, double y2) override;
    void DrawPoint(double x, double y) override;
    // Recorded, then handed to the view as the base does (answering 1).
    int16_t SetTextFont(double height, double angle, int16_t fontKind, int32_t alignment) override;
    // The two markers in `code` and `colour`.
    void SetLineEndMarkers(uint8_t first, uint8_t second) override;
    void SelectSymbolSize(uint8_t code) override;
    // Recorded only: a printer draws its own rendering of the style's type.
    void DrawStyledPoint(DrawStyle& style, double x, double y) override;
    void DrawArc(double centreX, double centreY, double radius, double startX, double startY,
                 double endX, double endY) override;
    void DrawPolyline(std::span<const WorldPoint> points) override;
    void DrawDashedPolyline(std::span<const WorldPoint> points) override;
    // The point in x1, y1; a dashed line's end in x2, y2 and its type in code.
    void WriteDxfVertex(const std::string& layer, double x, double y, double z) override;
    void WriteDxfDashedLine(const std::string& layer, double x1, double y1, double z1, double x2,
                            double y2, double z2, uint8_t lineType) override;
    void EndDxfSequence() override;
    // Both points; the layer in `layer`.
    void WriteDxfLine(const std::string& layer, double x1, double y1, double x2,
                      double y2) override;
    // Report text: recorded only, answering 1 (EnsureLines from
    // m_ensureAnswers, 0 once they run out; headings 1).
    int16_t WriteLine(const std::string& line) override;
    int16_t WriteText(std::string_view line) override;
    int16_t WriteTextBlock(const char* text, int16_t rule, int16_t blankLines) override;
    void WriteRule() override;
    int16_t EnsureLines(int16_t lines) override;
    void SetReportKind(uint8_t kind) override;
    int16_t WriteSheetHeading() override;
    int16_t WriteInputHeading() override;
    void WriteMainSheetFooter() override;
    void WriteSubSheetFooter() override;
    void EndPage() override;
    void AddFieldBooks(const std::string& list) override;
    // Tests choose the font kind that SetTextFont would set.
    using OutputDevice::SetFontKind;

    // Answer of GetDeviceType (21 screen, 23 printer, 24 DXF writer).
    int16_t m_deviceType = kDeviceScreen;
    // Answers of MeasureTextFit in turn; 0 (fits) once they run out.
    std::deque<int16_t> m_fitAnswers;
    // Answer of DrawTextWrapped.
    int16_t m_wrappedAnswer = 0;
    // Answer of SelectTextPen.
    int16_t m_penAnswer = 1;
    // Answers of EnsureLines in turn.
    std::deque<int16_t> m_ensureAnswers;
    // Which points AddPointHead and AddPointTail accept, as the screen
    // accepts the points inside its window; unset accepts all. An accepted
    // point is added to the list, a refused one is recorded too.
    std::function<bool(double x, double y)> m_acceptPoint;

    std::vector<RecordedDeviceCall> m_calls;
    // Texts handed to DrawText, in order.
    std::vector<std::string> DrawnTexts() const;
    // Polylines handed to DrawPointList, in order.
    std::vector<std::vector<std::pair<double, double>>> Polylines() const;
    // Calls of one kind.
    size_t CountOf(RecordedDeviceCall::Kind kind) const;
    // Texts handed to WriteLine and WriteText, in order.
    std::vector<std::string> WrittenLines() const;

private:
    RecordedDeviceCall& Record(RecordedDeviceCall::Kind kind, double x1 = 0.0, double y1 = 0.0);
    void RecordPoints(RecordedDeviceCall::Kind kind, std::span<const WorldPoint> points);
    bool Accepts(double x, double y) const { return !m_acceptPoint || m_acceptPoint(x, y); }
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
