#include <string>

#include "output/ReportDevice.h"
#include "platform/Format.h"

namespace {
constexpr const char* kMifPen = "Pen (1,2,0) \n\n";
}  // namespace

void ReportDevice::WriteMidRow(const std::string& label, double bearing, double distance) {
    WriteText(Format("%s,%.4lf,%.4lf\n", label.c_str(), bearing, distance));
}

void ReportDevice::WriteMifLine(double x1, double y1, double x2, double y2) {
    WriteText(Format("Line %.3lf %.3lf %.3lf %.3lf\n", x1, y1, x2, y2));
    WriteText(kMifPen);
}

void ReportDevice::WriteMifPline(std::span<const WorldPoint> vertices) {
    WriteText(Format("Pline %d\n", static_cast<int>(vertices.size())));
    for (const WorldPoint& vertex : vertices) WriteText(Format("%.3lf %.3lf\n", vertex.x, vertex.y));
    WriteText(kMifPen);
}

void ReportDevice::WriteMifPoint(double x, double y) {
    WriteText(Format("Point %.3lf %.3lf\n", x, y));
    WriteText("Symbol (40,0,12)\n\n");
}

void ReportDevice::WriteMifRegionRow(double x, double y) {
    WriteText(Format("%.4lf %.4lf,%.4lf,%.4lf\n", x, y, x, y));
}
