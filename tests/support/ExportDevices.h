/*
 * Turns the calls an export makes on its output device into strings, so a test can compare them as
 * plain text. The overrides that record go through the private Row, which appends to m_rows, so
 * the rows stand in call order. A row starts with a tag word, apart from the MOSS coordinate rows,
 * which are bare columns. CapturedReportDevice works alone and joins what it is given into one
 * string.
 */
#pragma once
// Recording devices of the export writers: the DXF and MOSS calls of the
// output device as one text row each, and a report device that keeps the
// MapInfo rows it is given.

#include <string>
#include <string_view>
#include <vector>

#include "output/OutputDevice.h"
#include "output/ReportDevice.h"
#include "platform/Format.h"

// No method clears the rows, so two exports run on one device leave their rows one after the
// other.
class ExportRecordingDevice : public OutputDevice {
public:
    int16_t GetDeviceType() const override { return kDeviceDxf; }

    void BeginDxfPolyline(const std::string& layer) override { Row("POLYLINE " + layer); }
    void WriteDxfVertex(const std::string& layer, double x, double y, double z) override {
        // Three decimals set the precision a test can see: 1.0004 and 1.0 both come out as 1.000.
        Row(Format("VERTEX %s %.3f %.3f %.3f", layer.c_str(), x, y, z));
    }
    void WriteDxfPoint(const std::string& layer, double x, double y, double z) override {
        Row(Format("POINT %s %.3f %.3f %.3f", layer.c_str(), x, y, z));
    }
    void WriteDxfLine(const std::string& layer, double x1, double y1, double x2,
                      double y2) override {
        Row(Format("LINE %s %.3f %.3f %.3f %.3f", layer.c_str(), x1, y1, x2, y2));
    }
    void WriteDxfDashedLine(const std::string& layer, double x1, double y1, double z1, double x2,
                            double y2, double z2, uint8_t lineType) override {
        Row(Format("DASHED %s %.3f %.3f %.3f %.3f %.3f %.3f %d", layer.c_str(), x1, y1, z1, x2,
                   y2, z2, lineType));
    }
    void WriteDxfStyledLine(const std::string& layer, double x1, double y1, double z1, double x2,
                            double y2, double z2) override {
        Row(Format("SEGMENT %s %.3f %.3f %.3f %.3f %.3f %.3f", layer.c_str(), x1, y1, z1, x2, y2,
                   z2));
    }
    void EndDxfSequence() override { Row("SEQEND"); }
    void WriteDxfTextStyled(const std::string& layer, double x, double y, double height,
                            double rotation, const std::string& text,
                            int32_t alignment) override {
        Row(Format("TEXTAT %s %.3f %.3f %.2f %.4f %s %d", layer.c_str(), x, y, height, rotation,
                   text.c_str(), alignment));
    }
    void WriteDxfText(const std::string& layer, double x, double y, double height,
                      double rotation, const std::string& text) override {
        Row(Format("TEXT %s %.3f %.3f %.2f %.4f %s", layer.c_str(), x, y, height, rotation,
                   text.c_str()));
    }
    void WriteDxfPolyline(const std::string& layer, double x, double y, double,
                          uint8_t marker) override {
        // The tag is SYMBOL, not POLYLINE, and the unnamed third coordinate is left out: marker 3
        // at (1, 2) on layer L gives "SYMBOL L 1.000 2.000 3".
        Row(Format("SYMBOL %s %.3f %.3f %d", layer.c_str(), x, y, marker));
    }
    void WriteDxfCircle(const std::string& layer, double x, double y, double radius) override {
        Row(Format("CIRCLE %s %.3f %.3f %.3f", layer.c_str(), x, y, radius));
    }
    void SetDxfLayerName(const std::string& name) override { Row("LAYER " + name); }
    void SetDxfTextRotation(double rotation) override { Row(Format("ROTATION %.4f", rotation)); }
    void SetDxfTextHeight(double height) override { Row(Format("HEIGHT %.2f", height)); }
    // Every style can be written: the texts that draw themselves get through.
    int16_t SetTextStyle(double, double, uint8_t, uint8_t, uint8_t, uint8_t, int16_t fontKind,
                         int32_t, uint8_t) override {
        // The font kind is the one argument kept, and no row is added, so a change of style does
        // not show in m_rows.
        SetFontKind(fontKind);
        return 1;
    }
    void DrawText(double x, double y, const std::string& text) override {
        Row(Format("DRAWTEXT %.3f %.3f %s", x, y, text.c_str()));
    }
    void DrawStoneNumber(double x, double y, int16_t, const std::string& upper,
                         const std::string& lower) override {
        Row(Format("STONE %.3f %.3f %s/%s", x, y, upper.c_str(), lower.c_str()));
    }
    void BeginMossString(const std::string& name) override { Row("STRING " + name); }
    void WriteMossRow(double x1, double y1, double z1, double x2, double y2, double z2) override {
        // One column of 12 and five of 11 with a space between make 72 characters, unless a number
        // outgrows its column.
        Row(Format("%12.3lf %11.3lf %11.3lf %11.3lf %11.3lf %11.3lf", x1, y1, z1, x2, y2, z2));
    }
    int16_t WriteText(std::string_view text) override {
        // Keeps the text before the first newline: "A\nB" gives "RAW A". Without a newline find
        // returns npos and substr takes the whole text.
        Row("RAW " + std::string(text.substr(0, text.find('\n'))));
        return 1;
    }
    int16_t WriteLine(const std::string& line) override { return WriteText(line); }

    // Rows starting with the prefix.
    std::vector<std::string> RowsStarting(std::string_view prefix) const {
        std::vector<std::string> out;
        // compare looks at no more than the row's first prefix.size() characters, so a shorter row
        // does not match and an empty prefix matches every row. "TEXT" also finds the TEXTAT rows;
        // "TEXT " with the space does not.
        for (const std::string& row : m_rows)
            if (row.compare(0, prefix.size(), prefix) == 0) out.push_back(row);
        return out;
    }

    std::vector<std::string> m_rows;

private:
    void Row(std::string row) { m_rows.push_back(std::move(row)); }
};

// A report device whose rows stay in memory.
class CapturedReportDevice : public ReportDevice {
public:
    int16_t WriteText(std::string_view line) override {
        // No line end is added, so rows run together unless the caller's text carries its own.
        m_text.append(line);
        return 1;
    }
    std::string m_text;
};
