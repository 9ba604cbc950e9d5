/*
 * Stands in for a real output device: an override tallies its call by kind and mostly folds an
 * argument into a shared checksum, without drawing anything. Stroke-font points are still stored
 * in the caller's list, and a styled point is still handed back to its style, so the work of the
 * calling code stays in the measurement. Callers read the result through CountOf, Total and the
 * public sums. Nothing resets the tallies, so they cover the device's whole life.
 */
#pragma once
// The drawing device of the drawing benchmarks: it takes what a drawing
// device takes (every stroke-font point goes into its list, one point object
// each) and counts each drawing call and DXF vertex, so drawing code is
// measured without a window. A styled point is composed by its style, as on
// the screen.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "output/OutputDevice.h"
#include "plan/DrawStyle.h"

class CountingDevice : public OutputDevice {
public:
    // The values index m_counts, so they must run from 0 without gaps. kCallKinds sizes the array
    // and has to stay last; a new kind goes before it.
    enum Call {
        kSelectTextPen,
        kSetPen,
        kAddPoint,
        kDrawSymbol,
        kDrawTextWrapped,
        kDrawText,
        kDrawStyledPoint,
        kDrawArc,
        kDrawLine,
        kDrawPoint,
        kDrawPointList,
        kDrawRectangle,
        kSelectSymbolSize,
        kDrawPolyline,
        kDrawDashedPolyline,
        kWriteDxfVertex,
        kEndDxfSequence,
        kCallKinds,
    };

    int16_t SelectTextPen(uint8_t, double) override {
        Tally(kSelectTextPen);
        return 1;
    }
    int16_t SetPen(uint32_t colour, int16_t, int16_t, char) override {
        // Only the low byte is added, so a colour of 0x0102FF adds 255.
        m_checksum += colour & 0xFF;
        Tally(kSetPen);
        return 1;
    }
    int16_t AddPointHead(double x, double y, FontPointList& list) override {
        // Puts the point in front, so heads added as A then B read B, A. Both ends share the kind
        // kAddPoint.
        list.emplace(list.begin(), x, y);
        Tally(kAddPoint);
        return 1;
    }
    int16_t AddPointTail(double x, double y, FontPointList& list) override {
        list.emplace_back(x, y);
        Tally(kAddPoint);
        return 1;
    }
    void DrawSymbol(int16_t code, double x, double) override {
        m_checksum += code + x;
        Tally(kDrawSymbol);
    }
    int16_t DrawTextWrapped(double x, double, const std::string&, int16_t) override {
        m_checksum += x;
        Tally(kDrawTextWrapped);
        return 1;
    }
    void DrawText(double x, double, const std::string&) override {
        m_checksum += x;
        Tally(kDrawText);
    }
    void DrawStyledPoint(DrawStyle& style, double x, double y) override {
        // The style composes the symbol afterwards, and what it draws through this device is
        // tallied too. One styled point can therefore raise Total() by more than one.
        Tally(kDrawStyledPoint);
        style.DrawMarkerSymbol(x, y);
    }
    void DrawArc(double centreX, double, double radius, double, double, double,
                 double) override {
        m_checksum += centreX + radius;
        Tally(kDrawArc);
    }
    void DrawLine(double x1, double, double x2, double) override {
        m_checksum += x1 + x2;
        Tally(kDrawLine);
    }
    void DrawPoint(double x, double) override {
        m_checksum += x;
        Tally(kDrawPoint);
    }
    int16_t DrawPointList(const FontPointList& list) override {
        // back() on an empty list is undefined, hence the test. An empty list still counts as a
        // call.
        if (!list.empty()) m_checksum += list.back().GetX();
        Tally(kDrawPointList);
        return 1;
    }
    int32_t DrawRectangle(double x1, double, double x2, double) override {
        m_checksum += x1 + x2;
        Tally(kDrawRectangle);
        return 1;
    }
    void SelectSymbolSize(uint8_t code) override {
        m_checksum += code;
        Tally(kSelectSymbolSize);
    }
    void DrawPolyline(std::span<const WorldPoint> points) override {
        if (!points.empty()) m_checksum += points.back().x;
        // The call is tallied once whatever its length: a polyline of five points adds 5 here and
        // 1 to kDrawPolyline.
        m_polylinePoints += static_cast<int64_t>(points.size());
        Tally(kDrawPolyline);
    }
    void DrawDashedPolyline(std::span<const WorldPoint> points) override {
        if (!points.empty()) m_checksum += points.back().x;
        m_polylinePoints += static_cast<int64_t>(points.size());
        Tally(kDrawDashedPolyline);
    }

    void WriteDxfVertex(const std::string&, double x, double y, double) override {
        m_checksum += x + y;
        Tally(kWriteDxfVertex);
    }
    void EndDxfSequence() override { Tally(kEndDxfSequence); }

    // The index is not checked, so kCallKinds must not be passed.
    int64_t CountOf(Call call) const { return m_counts[call]; }
    int64_t Total() const {
        int64_t total = 0;
        for (int64_t count : m_counts) total += count;
        return total;
    }

    // Sums something of every call, so no drawing is optimised away.
    double m_checksum = 0.0;
    // Points handed over in polylines, curves included.
    int64_t m_polylinePoints = 0;

private:
    void Tally(Call call) { ++m_counts[call]; }

    // The braces start every tally at zero.
    std::array<int64_t, kCallKinds> m_counts{};
};
