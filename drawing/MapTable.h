#pragma once
// A plan table: a boxed table of the bearings and distances of survey lines
// ("No", "Bering", "Jarak"), drawn on a drawing in place of the lines' own
// labels. The table owns its rows; a drawing owns its tables. The table's
// anchor is its left and bottom edge; its right and top edge follow from
// the text size and the number of rows each time its frame is drawn.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drawing/DataSource.h"
#include "model/JobGeneration.h"
#include "platform/Object.h"

class Linear;

class MapTable : public CObject {
    DECLARE_SERIAL(MapTable)
public:
    MapTable();
    ~MapTable() override;
    MapTable(const MapTable&) = delete;
    MapTable& operator=(const MapTable&) = delete;

    // The rows, then left, top, bottom, right and the text size. Rows are
    // owned: a file naming one twice is refused. The first row number is
    // not stored.
    void Serialize(Archive& ar) override;

    // Left, bottom, right, top.
    void SetRect(double x1, double y1, double x2, double y2);
    void GetRect(double& x1, double& y1, double& x2, double& y2) const;
    // 1 when the point lies inside, edges included.
    int16_t ContainsPoint(double x, double y) const;

    // The frame, then the texts (1 draw, 0 erase): 1.
    int16_t Draw(int16_t mode);
    void DrawFrame(int16_t mode);
    void DrawContents(int16_t mode);

    // A row for the line: its bearing and distance, its id text beside it,
    // its own labels hidden; the table grows downwards. 1, or 0 when the
    // line has no end points (nothing changes).
    int16_t AddRowFromLine(const Linear& line);
    // Appends; the new number of rows.
    int16_t AddRow(DataSource* row);
    // Erases the table, takes the size (also for the id texts), redraws.
    void SetTextSize(uint16_t size);
    uint16_t GetTextSize() const { return m_textSize; }
    // Removes row n (from 1) with its id text and redraws: 1. A number
    // outside the rows only erases and redraws.
    int16_t DeleteRow(int n);
    // Erases the table and removes the rows' id texts; the rows stay.
    void RemoveIdTexts();
    // (top - bottom) / (rows + 1).
    double GetRowHeight() const;
    // Rectangle, text size and copies of the rows into the other table: 1.
    int16_t CopyTo(MapTable& other) const;

    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    const std::vector<std::unique_ptr<DataSource>>& GetRows() const { return m_rows; }
    // The rows of the drawing's tables before this one; set by the drawing
    // before it draws its tables.
    void SetFirstRowNumber(uint16_t number) { m_firstRowNumber = number; }
    uint16_t GetFirstRowNumber() const { return m_firstRowNumber; }

private:
    Saved<double> m_left = 0.0;
    Saved<double> m_top = 0.0;
    Saved<double> m_right = 0.0;
    Saved<double> m_bottom = 0.0;
    Saved<uint16_t> m_textSize = 2;
    std::vector<std::unique_ptr<DataSource>> m_rows;
    uint16_t m_firstRowNumber = 0;
};

// A table kind that carries a text and three values along; nothing sets or
// reads them.
class UserMapTable : public MapTable {
    DECLARE_SERIAL(UserMapTable)
public:
    UserMapTable() = default;
    // The table's layout, then the text and the three values.
    void Serialize(Archive& ar) override;

    const std::string& GetUserText() const { return m_text; }
    const std::array<uint16_t, 3>& GetUserValues() const { return m_values; }
    void SetUserFields(const std::string& text, const std::array<uint16_t, 3>& values) {
        m_text = text;
        if (m_values != values) JobChanges::Bump();
        m_values = values;
    }

private:
    Saved<std::string> m_text;
    std::array<uint16_t, 3> m_values{};
};
