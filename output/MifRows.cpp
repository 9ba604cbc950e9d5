/*
 * Formats MIF objects and the attribute rows that go with them, and passes the finished text to
 * WriteText of the report device. The object methods write a keyword, coordinates with fixed
 * decimals and a style or centre clause; the row methods write comma-separated fields. Nothing
 * here links an object to its row, so the caller must write one row per object, in the same order.
 */
#include <initializer_list>
#include <string>

#include "output/FixedNumber.h"
#include "output/ReportDevice.h"
#include "platform/Format.h"

namespace {
constexpr const char* kMifPen = "Pen (1,2,0) \n\n";

// The values in fixed notation, separated as given: separators[i] follows
// value i.
std::string FixedRow(const char* head, std::initializer_list<double> values, int decimals,
                     std::initializer_list<const char*> separators) {
    // With the head "Point ", the values 1 and 2.5, three decimals and the separators " " and
    // "\n", the row becomes "Point 1.000 2.500" and a line end.
    std::string row(head);
    auto separator = separators.begin();
    for (double value : values) {
        AppendFixed(row, value, decimals);
        // The line end is simply the last separator, so a list one short leaves the row open.
        if (separator != separators.end()) row += *separator++;
    }
    return row;
}
}  // namespace

void ReportDevice::WriteMidRow(const std::string& label, double bearing, double distance) {
    std::string head;
    if (!label.empty()) {
        head += '"';
        for (char c : label) {
            // A quote inside the label is doubled so that it does not end the field: 5"A is
            // written as "5""A". An empty label gets no quotes, and its row begins with the comma.
            if (c == '"') head += '"';
            head += c;
        }
        head += '"';
    }
    head += ',';
    WriteText(FixedRow(head.c_str(), {bearing, distance}, 4, {",", "\n"}));
}

void ReportDevice::WriteMifLine(double x1, double y1, double x2, double y2) {
    WriteText(FixedRow("Line ", {x1, y1, x2, y2}, 3, {" ", " ", " ", "\n"}));
    WriteText(kMifPen);
}

void ReportDevice::WriteMifPline(std::span<const WorldPoint> vertices) {
    // The count must equal the number of vertex lines below, because a reader takes that many
    // lines as vertices.
    WriteText("Pline " + std::to_string(vertices.size()) + "\n");
    for (const WorldPoint& vertex : vertices)
        WriteText(FixedRow("", {vertex.x, vertex.y}, 4, {" ", "\n"}));
    WriteText(kMifPen);
}

void ReportDevice::WriteMifPoint(double x, double y) {
    WriteText(FixedRow("Point ", {x, y}, 3, {" ", "\n"}));
    WriteText("Symbol (40,0,12)\n\n");
}

void ReportDevice::WriteMifRegionRow(double x, double y) {
    std::string xy;
    AppendFixed(xy, x, 4);
    std::string yText;
    AppendFixed(yText, y, 4);
    WriteText(xy + " " + yText + "," + xy + "," + yText + "\n");
}

void ReportDevice::WriteMifRegion(std::span<const WorldPoint> ring, double centreX,
                                  double centreY) {
    WriteText("Region  1\n");
    WriteText("  " + std::to_string(ring.size()) + "\n");
    for (const WorldPoint& vertex : ring)
        WriteText(FixedRow("", {vertex.x, vertex.y}, 3, {" ", "\n"}));
    WriteText("   Pen (1,2,0)\n");
    WriteText("\t  Brush (2,16777215,16777215)\n");
    WriteText(FixedRow("Center ", {centreX, centreY}, 6, {" ", "\n"}));
}

void ReportDevice::WriteMidRegionRow(int32_t lotNumber, double area, double centreX,
                                     double centreY) {
    // The escape ends at the comma, which is no hex digit, and gives one byte, the superscript two
    // of Windows-1252. Lot 7 with area 12.5 starts "7,12.500000,m²,".
    WriteText(FixedRow((std::to_string(lotNumber) + ",").c_str(), {area, centreX, centreY}, 6,
                       {",m\xB2,", ",", "\n"}));
}
