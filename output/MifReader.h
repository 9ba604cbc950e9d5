#pragma once
// Reads a MapInfo interchange pair (.mif objects, .mid attribute rows) into
// a drawing: lines, polylines and region rings become lines, points become
// points, and when columns are chosen each object gets a label made of
// them, labels of equal text close to each other left out. Both files are
// read in blocks and walked a line at a time, one .mid row per object, so
// that the files of the outside database and of GDAL's writer stay in step.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/ActiveView.h"
#include "output/MifLines.h"

class GraphicContainer;

// What the "Label" dialog works on: the column definitions in header order,
// and what the user chose (column indexes, 0-based).
struct MifLabelChoice {
    std::vector<std::string> columns;
    std::vector<int32_t> chosen;
    double duplicateDistance = 200.0;
    float textSize = 5.0f;
};

class MifReader {
public:
    // The "Label" dialog's defaults.
    static constexpr double kDefaultDuplicateDistance = 200.0;
    static constexpr float kDefaultTextSize = 5.0f;

    MifReader() = default;
    MifReader(const MifReader&) = delete;
    MifReader& operator=(const MifReader&) = delete;

    // Asks for the .mif through the file dialog and opens the pair: 1, or 0
    // on Cancel or when the .mif cannot be read.
    int16_t Open();
    // Opens the pair of the chosen path: the base name is the path up to
    // the first "." of its file name; the .mif and .mid are found by exact
    // name, then in any case. 1, or 0 when the .mif cannot be read (a
    // missing .mid reads as one without rows). Both stay open until the
    // reader goes or opens another pair.
    int16_t OpenPath(const std::string& chosenPath);
    const std::string& GetBaseName() const { return m_baseName; }

    // The header up to "Data": its n column definitions after "Columns n",
    // trimmed, appended to `columns`. Also takes the delimiter and charset.
    // 1 when the header ended at "Data", else 0.
    int16_t ReadColumns(std::vector<std::string>& columns);
    int32_t GetColumnCount() const { return static_cast<int32_t>(m_columnFlags.size()); }

    // Marks a column (0-based) for the labels; out of range is ignored.
    void ChooseColumn(int32_t index);
    bool IsLabelled() const { return m_labelFlag != 0; }
    void SetDuplicateDistance(double metres) { m_duplicateDistance = metres; }
    void SetTextSize(float size) { m_textSize = size; }
    // The chosen columns and the two label settings of the dialog.
    void TakeLabelChoice(const MifLabelChoice& choice);

    // The objects after the header into `drawing`. 1 at the end of the
    // file; 0 when it stopped early with a warning (a .mid shorter than the
    // objects, a text without its quoted string). What was read stays.
    // An object with a number that is none, or cut short by the end of the
    // file, is left out whole; the warning at the end counts the objects
    // taken and left and names each left out by its line. A letter of a
    // UTF-8 pair that Windows-1252 lacks is named once per file.
    int16_t ReadObjects(GraphicContainer& drawing);

private:
    // One object's keyword and what it makes.
    enum class Object { NotObject, Empty, Point, Line, Pline, Region, Text, Other, Collection };

    bool NextMifLine(std::string_view& line) { return m_mif.Next(line); }
    void PutBackMifLine() { m_mif.PutBack(); }
    // The next row, trimmed; valid until the next call.
    bool NextMidRow(std::string_view& row);
    static Object Classify(std::string_view line, std::string_view& rest);
    // The label of a .mid row into m_label: each chosen field and a blank.
    void MakeLabel(std::string_view row);
    // Vertex lines "x y" after a count: empty when all `count` came, else
    // why the object is refused (a vertex that is not two numbers, the end
    // of the file, or a keyword line before the count, which is read again).
    std::string ReadVertices(int64_t count, std::vector<WorldPoint>& vertices);
    // An object left out: the keyword's line and why.
    void LeaveOut(const char* object, uint64_t line, const std::string& why);
    // Windows-1252 text of UTF-8 `text` read at `line` of `file`; the first
    // letter the code page lacks is named once per file.
    std::string CoreText(std::string_view text, const char* file, uint64_t line,
                         bool& named);
    // The warning of what was left out, when anything was.
    bool TellLeftOut();
    // The next line as a count; false (the line put back) when it is none.
    bool ReadCountLine(int64_t& count);
    void PlaceLabel(GraphicContainer& drawing, const std::string& text, double x, double y,
                    double bearing, bool polyline);
    void AddLine(GraphicContainer& drawing, const std::vector<WorldPoint>& vertices);
    std::string ToDrawingText(std::string_view text);
    // Where a polyline's label goes: the middle of the segment in which
    // half its length is reached, turned to that segment's bearing.
    static void HalfwayPoint(const std::vector<WorldPoint>& vertices, double& x, double& y,
                             double& bearing);
    // The packed bearing of a text's Angle clause (level without one),
    // looked up without moving on.
    double TextAngleAhead();

    std::string m_baseName;
    MifLineSource m_mif;
    MifLineSource m_mid;

    char m_delimiter = ',';
    bool m_utf8 = false;
    std::vector<uint8_t> m_columnFlags;
    uint8_t m_labelFlag = 0;
    double m_duplicateDistance = kDefaultDuplicateDistance;
    float m_textSize = kDefaultTextSize;
    MifPlacedLabels m_placed;
    std::string m_label;
    // Polyline sections and region rings, drawn only when all were read.
    std::vector<std::vector<WorldPoint>> m_parts;
    int64_t m_taken = 0;
    int64_t m_leftOut = 0;
    std::vector<std::string> m_faults;
    bool m_mifLetterNamed = false;
    bool m_midLetterNamed = false;
};
