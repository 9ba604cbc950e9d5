/*
 * Turns each overridden device call into one entry appended to m_calls, so a test can check what
 * was drawn or written and in which order. The overrides go through Record, which sets the kind
 * and first point, and then fill in the remaining fields they keep. Return values are fixed,
 * echoed, or taken from members the test sets beforehand; only the two text font setters also run
 * the base class. The query methods at the end filter the same log by kind. ScopedRecordingDevice
 * installs such a recorder as the current output device and restores the earlier one when it goes
 * out of scope.
 */
#include "support/RecordingOutputDevice.h"

#include <utility>

#include "plan/DrawStyle.h"

using Kind = RecordedDeviceCall::Kind;

// Returns a reference into m_calls so the caller can fill in the other fields. The reference holds
// only until the next Record, because push_back may move the vector's storage; finish one entry
// before starting another.
RecordedDeviceCall& RecordingOutputDevice::Record(Kind kind, double x1, double y1) {
    RecordedDeviceCall call{.kind = kind};
    call.x1 = x1;
    call.y1 = y1;
    m_calls.push_back(std::move(call));
    return m_calls.back();
}

int16_t RecordingOutputDevice::SelectTextPen(uint8_t colour, double height) {
    RecordedDeviceCall& call = Record(Kind::SelectTextPen);
    call.colour = colour;
    call.height = height;
    return m_penAnswer;
}

// Records before asking Accepts, so a refused point is in the log although the list stays
// unchanged and the answer is 0. Accepted points go in front: adding A and then B to an empty list
// leaves B, A, while AddPointTail would leave A, B.
int16_t RecordingOutputDevice::AddPointHead(double x, double y, FontPointList& list) {
    Record(Kind::AddPointHead, x, y);
    if (!Accepts(x, y)) return 0;
    list.insert(list.begin(), FontPoint(x, y));
    return 1;
}

int16_t RecordingOutputDevice::AddPointTail(double x, double y, FontPointList& list) {
    Record(Kind::AddPointTail, x, y);
    if (!Accepts(x, y)) return 0;
    list.emplace_back(x, y);
    return 1;
}

void RecordingOutputDevice::DrawText(double x, double y, const std::string& text) {
    Record(Kind::DrawText, x, y).text = text;
}

int16_t RecordingOutputDevice::MeasureTextFit(double x1, double y1, double x2, double y2,
                                              const std::string& text) {
    RecordedDeviceCall& call = Record(Kind::MeasureTextFit, x1, y1);
    call.x2 = x2;
    call.y2 = y2;
    call.text = text;
    // Answers are used up front to back. With m_fitAnswers holding 1, 0, 1, the first three calls
    // return those values and a fourth returns 0. The call is logged whether or not an answer is
    // left.
    if (m_fitAnswers.empty()) return 0;
    const int16_t answer = m_fitAnswers.front();
    m_fitAnswers.pop_front();
    return answer;
}

int16_t RecordingOutputDevice::DrawTextWrapped(double x, double y, const std::string& text,
                                               int16_t width) {
    RecordedDeviceCall& call = Record(Kind::DrawTextWrapped, x, y);
    call.text = text;
    call.code = width;
    return m_wrappedAnswer;
}

void RecordingOutputDevice::DrawStoneNumber(double x, double y, int16_t radius,
                                            const std::string& upper, const std::string& lower) {
    RecordedDeviceCall& call = Record(Kind::DrawStoneNumber, x, y);
    call.text = upper;
    call.code = radius;
    call.lower = lower;
}

// Copies the coordinates out of the list, so later changes to the caller's list don't alter the
// log. An empty list is still recorded, with no points, and also answers 1.
int16_t RecordingOutputDevice::DrawPointList(const FontPointList& list) {
    RecordedDeviceCall& call = Record(Kind::DrawPointList);
    call.points.reserve(list.size());
    for (const FontPoint& point : list) call.points.emplace_back(point.GetX(), point.GetY());
    return 1;
}

int16_t RecordingOutputDevice::SetTextStyle(double height, double angle, uint8_t weight,
                                            uint8_t italic, uint8_t underline, uint8_t fourth,
                                            int16_t fontKind, int32_t alignment,
                                            uint8_t colour) {
    // The entry is complete before the base runs. Should the base call another recording override,
    // m_calls would grow and `call` could dangle. The weight, italic, underline and fourth
    // arguments are passed on but not kept in the log.
    RecordedDeviceCall& call = Record(Kind::SetTextStyle);
    call.height = height;
    call.angle = angle;
    call.fontKind = fontKind;
    call.code = alignment;
    call.colour = colour;
    return OutputDevice::SetTextStyle(height, angle, weight, italic, underline, fourth, fontKind,
                                      alignment, colour);
}

// Echoes the code as the answer and leaves the base class out, so the call changes nothing but the
// log.
int32_t RecordingOutputDevice::SetTextAlignment(int32_t code) {
    Record(Kind::SetTextAlignment).code = code;
    return code;
}

void RecordingOutputDevice::WriteDxfText(const std::string& layer, double x, double y,
                                         double height, double rotation,
                                         const std::string& text) {
    RecordedDeviceCall& call = Record(Kind::WriteDxfText, x, y);
    call.layer = layer;
    call.height = height;
    call.angle = rotation;
    call.text = text;
}

int16_t RecordingOutputDevice::SetPen(uint32_t colour, int16_t lineType, int16_t widthCode,
                                      char modeLetter) {
    RecordedDeviceCall& call = Record(Kind::SetPen);
    // The unsigned colour is stored in a signed field, so values from 0x80000000 up read back
    // negative: 0xFFFFFFFF becomes -1. Compare against the same cast.
    call.colour = static_cast<int32_t>(colour);
    call.code = lineType;
    call.fontKind = widthCode;
    call.text = std::string(1, modeLetter);
    return 1;
}

void RecordingOutputDevice::DrawSymbol(int16_t code, double x, double y) {
    Record(Kind::DrawSymbol, x, y).code = code;
}

void RecordingOutputDevice::DrawLine(double x1, double y1, double x2, double y2) {
    RecordedDeviceCall& call = Record(Kind::DrawLine, x1, y1);
    call.x2 = x2;
    call.y2 = y2;
}

void RecordingOutputDevice::DrawPoint(double x, double y) { Record(Kind::DrawPoint, x, y); }

int16_t RecordingOutputDevice::SetTextFont(double height, double angle, int16_t fontKind,
                                           int32_t alignment) {
    RecordedDeviceCall& call = Record(Kind::SetTextFont);
    call.height = height;
    call.angle = angle;
    call.fontKind = fontKind;
    call.code = alignment;
    // The view keeps the state text boxes are measured at.
    OutputDevice::SetTextFont(height, angle, fontKind, alignment);
    return 1;
}

void RecordingOutputDevice::SetLineEndMarkers(uint8_t first, uint8_t second) {
    RecordedDeviceCall& call = Record(Kind::SetLineEndMarkers);
    call.code = first;
    call.colour = second;
}

void RecordingOutputDevice::SelectSymbolSize(uint8_t code) {
    Record(Kind::SelectSymbolSize).code = code;
}

void RecordingOutputDevice::DrawStyledPoint(DrawStyle& style, double x, double y) {
    RecordedDeviceCall& call = Record(Kind::DrawStyledPoint, x, y);
    call.code = style.GetType();
    call.colour = static_cast<int32_t>(style.GetColour());
}

void RecordingOutputDevice::DrawArc(double centreX, double centreY, double radius,
                                    double startX, double startY, double endX, double endY) {
    RecordedDeviceCall& call = Record(Kind::DrawArc, centreX, centreY);
    call.height = radius;
    // Replaces the empty list with exactly two entries: the start at index 0 and the end at index
    // 1.
    call.points = {{startX, startY}, {endX, endY}};
}

void RecordingOutputDevice::DrawPolyline(std::span<const WorldPoint> points) {
    RecordPoints(Kind::DrawPolyline, points);
}

void RecordingOutputDevice::DrawDashedPolyline(std::span<const WorldPoint> points) {
    RecordPoints(Kind::DrawDashedPolyline, points);
}

// Shared by the solid and dashed polylines, which differ only in kind. The span doesn't own its
// points, so x and y are copied here; z is dropped.
void RecordingOutputDevice::RecordPoints(Kind kind, std::span<const WorldPoint> points) {
    RecordedDeviceCall& call = Record(kind);
    call.points.reserve(points.size());
    for (const WorldPoint& point : points) call.points.emplace_back(point.x, point.y);
}

int16_t RecordingOutputDevice::WriteLine(const std::string& line) {
    Record(Kind::WriteLine).text = line;
    return 1;
}

int16_t RecordingOutputDevice::WriteText(std::string_view line) {
    Record(Kind::WriteText).text = std::string(line);
    return 1;
}

int16_t RecordingOutputDevice::WriteTextBlock(const char* text, int16_t rule,
                                              int16_t blankLines) {
    RecordedDeviceCall& call = Record(Kind::WriteTextBlock);
    // Building a std::string from a null pointer is undefined, so null leaves the text empty. In
    // the log, a null text and an empty one look the same.
    if (text) call.text = text;
    call.code = rule;
    call.colour = blankLines;
    return 1;
}

void RecordingOutputDevice::WriteRule() { Record(Kind::WriteRule); }

int16_t RecordingOutputDevice::EnsureLines(int16_t lines) {
    Record(Kind::EnsureLines).code = lines;
    // Works like the answers of MeasureTextFit, but from a queue of its own, so the two can be
    // scripted independently.
    if (m_ensureAnswers.empty()) return 0;
    const int16_t answer = m_ensureAnswers.front();
    m_ensureAnswers.pop_front();
    return answer;
}

void RecordingOutputDevice::SetReportKind(uint8_t kind) { Record(Kind::SetReportKind).code = kind; }

int16_t RecordingOutputDevice::WriteSheetHeading() {
    Record(Kind::WriteSheetHeading);
    return 1;
}

int16_t RecordingOutputDevice::WriteInputHeading() {
    Record(Kind::WriteInputHeading);
    return 1;
}

void RecordingOutputDevice::WriteMainSheetFooter() { Record(Kind::WriteMainSheetFooter); }

void RecordingOutputDevice::WriteSubSheetFooter() { Record(Kind::WriteSubSheetFooter); }

void RecordingOutputDevice::EndPage() { Record(Kind::EndPage); }

void RecordingOutputDevice::AddFieldBooks(const std::string& list) {
    Record(Kind::AddFieldBooks).text = list;
}

// Merges both kinds in call order. Text given to WriteTextBlock is left out, and so are rules and
// headings.
std::vector<std::string> RecordingOutputDevice::WrittenLines() const {
    std::vector<std::string> lines;
    for (const auto& call : m_calls)
        if (call.kind == Kind::WriteLine || call.kind == Kind::WriteText) lines.push_back(call.text);
    return lines;
}

// Text from DrawTextWrapped, DrawStoneNumber or WriteDxfText isn't included; look in m_calls for
// those.
std::vector<std::string> RecordingOutputDevice::DrawnTexts() const {
    std::vector<std::string> texts;
    for (const auto& call : m_calls)
        if (call.kind == Kind::DrawText) texts.push_back(call.text);
    return texts;
}

// Covers DrawPointList alone. Lines sent through DrawPolyline or DrawDashedPolyline have their own
// kinds and must be read from m_calls.
std::vector<std::vector<std::pair<double, double>>> RecordingOutputDevice::Polylines() const {
    std::vector<std::vector<std::pair<double, double>>> lines;
    for (const auto& call : m_calls)
        if (call.kind == Kind::DrawPointList) lines.push_back(call.points);
    return lines;
}

size_t RecordingOutputDevice::CountOf(Kind kind) const {
    size_t count = 0;
    for (const auto& call : m_calls)
        if (call.kind == kind) ++count;
    return count;
}

ScopedRecordingDevice::ScopedRecordingDevice() {
    auto device = std::make_unique<RecordingOutputDevice>();
    // The raw pointer is taken before the move, which empties `device`. It doesn't own the
    // recorder and serves the access operators while the recorder is installed.
    m_device = device.get();
    m_previous = SetOutputDevice(std::move(device));
}

// Hands the saved device back as the current one. Nested scopes must end in reverse order of
// creation, as local objects do, or the wrong device is restored.
ScopedRecordingDevice::~ScopedRecordingDevice() { SetOutputDevice(std::move(m_previous)); }

void RecordingOutputDevice::WriteDxfVertex(const std::string& layer, double x, double y, double) {
    // The layer goes into `text` here and in WriteDxfDashedLine, whereas WriteDxfLine and
    // WriteDxfText put it into `layer`. The unnamed height argument isn't recorded.
    Record(Kind::WriteDxfVertex, x, y).text = layer;
}

void RecordingOutputDevice::WriteDxfDashedLine(const std::string& layer, double x1, double y1,
                                               double, double x2, double y2, double,
                                               uint8_t lineType) {
    RecordedDeviceCall& call = Record(Kind::WriteDxfDashedLine, x1, y1);
    call.x2 = x2;
    call.y2 = y2;
    call.code = lineType;
    call.text = layer;
}

void RecordingOutputDevice::EndDxfSequence() { Record(Kind::EndDxfSequence); }

void RecordingOutputDevice::WriteDxfLine(const std::string& layer, double x1, double y1,
                                         double x2, double y2) {
    RecordedDeviceCall& call = Record(Kind::WriteDxfLine, x1, y1);
    call.x2 = x2;
    call.y2 = y2;
    call.layer = layer;
}
