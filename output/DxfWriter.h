#pragma once
// The DXF writer: a report device whose file is an ASCII DXF drawing of
// release 12 layout. While an export runs it is the current output device;
// the drawings write their points, lines and texts through its DXF group
// and a few drawing operations. Lines end in "\n"; texts are Windows-1252.

#include <cstdint>
#include <string>
#include <string_view>

#include "output/ReportDevice.h"

class StringList;

class DxfWriter : public ReportDevice {
public:
    int16_t GetDeviceType() const override { return kDeviceDxf; }

    // ---- Drawing operations the drawings use while they export

    // Selects nothing: 1.
    int16_t SelectTextPen(uint8_t colour, double height) override;
    // Pens mean nothing in a DXF file: 0, silently.
    int16_t SetPen(uint32_t colour, int16_t lineType, int16_t widthCode, char modeLetter) override;
    // One TEXT on the current layer at the corner of the text's box that
    // the alignment flag picks.
    void DrawText(double x, double y, const std::string& text) override;
    // Lower and upper texts, the circle (not in region mode 21) and the bar.
    void DrawStoneNumber(double x, double y, int16_t radius, const std::string& upper,
                         const std::string& lower) override;
    // Four LINEs on the active drawing's layer: 1.
    int32_t DrawRectangle(double x1, double y1, double x2, double y2) override;
    // Stores the flag DrawText reads (and hands it to the view): the code.
    int32_t SetTextAlignment(int32_t code) override;

    // ---- DXF group

    void WriteDxfLayerTable(const std::string& layer) override;
    int16_t WriteDxfTablesSection() override;
    int16_t WriteDxfTables(const StringList& drawings) override;
    void WriteDxfHeader() override;
    void WriteDxfBlocks() override;
    void BeginDxfEntities(const StringList& drawings) override;
    void BeginDxfEntitiesAll() override;
    void WriteDxfEof() override;
    void BeginDxfPolyline(const std::string& layer) override;
    void WriteDxfVertex(const std::string& layer, double x, double y, double z) override;
    void WriteDxfPoint(const std::string& layer, double x, double y, double z) override;
    void WriteDxfLine(const std::string& layer, double x1, double y1, double x2,
                      double y2) override;
    void WriteDxfDashedLine(const std::string& layer, double x1, double y1, double z1, double x2,
                            double y2, double z2, uint8_t lineType) override;
    void WriteDxfStyledLine(const std::string& layer, double x1, double y1, double z1, double x2,
                            double y2, double z2) override;
    void BeginDxfSection() override;
    void EndDxfSection() override;
    void EndDxfSequence() override;
    void WriteDxfTextStyled(const std::string& layer, double x, double y, double height,
                            double rotation, const std::string& text,
                            int32_t alignment) override;
    void WriteDxfText(const std::string& layer, double x, double y, double height,
                      double rotation, const std::string& text) override;
    // A filled ring for the marker codes 'X', '_', '`', 'b' and 'c'.
    void WriteDxfPolyline(const std::string& layer, double x, double y, double unused,
                          uint8_t marker) override;
    void WriteDxfCircle(const std::string& layer, double x, double y, double radius) override;
    // The layer of DrawText and DrawStoneNumber, kept whole.
    void SetDxfLayerName(const std::string& name) override { m_currentLayer = name; }
    // Decimal degrees, as group 50 carries them.
    void SetDxfTextRotation(double rotation) override { m_textRotation = rotation; }
    void SetDxfTextHeight(double height) override { m_textHeight = height; }

    const std::string& GetCurrentLayer() const { return m_currentLayer; }

private:
    // One line of the file: the value and "\n".
    void Put(std::string_view line);
    // A text or layer value: a CR or LF in it would end the record early.
    void PutValue(std::string_view value);
    void PutNumber(const char* format, double value);
    // The layer table of the names (in order), counting colours from 1.
    void WriteLayerTableOf(const StringList* drawings, const char* flag, bool checkPresent);
    void WriteLineTypeTable();
    // The TABLES section up to its layer table, and from its end.
    void BeginTables();
    void EndTables();
    void WriteEntitiesOf(const StringList* drawings);
    // The scale denominator of the drawing the view shows (1000 without).
    double Scale() const;

    std::string m_currentLayer;
    double m_textRotation = 0.0;
    double m_textHeight = 0.0;
    int32_t m_textAlignment = 0;
};

// Generate DXF once the dialog is done: the chosen drawings (names in list
// order) into the file, through a DxfWriter made current for the time, and
// the closing message. 1 when the file was written, 0 otherwise (the
// message says why).
int16_t GenerateDxfFile(const std::string& fileName, const StringList& drawings);
