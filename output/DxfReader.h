#pragma once
// The DXF reader: the ENTITIES section of an ASCII DXF file becomes
// features of the job's "DXF_" drawings, one drawing per layer. A DXF file
// is a sequence of pairs, a group-code line and a value line; the reader
// takes them as pairs, so a value never passes for a code. Lines, points,
// polylines and texts are read; everything else is skipped.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class ExactPointIndex;
class GraphicContainer;
class Linear;

class DxfReader {
public:
    DxfReader();
    ~DxfReader();
    DxfReader(const DxfReader&) = delete;
    DxfReader& operator=(const DxfReader&) = delete;

    // The open-file dialog: 1 with the path kept, 0 on Cancel.
    int16_t ChooseFile();
    void SetFileName(const std::string& name) { m_fileName = name; }
    const std::string& GetFileName() const { return m_fileName; }
    // Reads the file's ENTITIES sections into the job store: 1, or 0 when
    // the file cannot be opened.
    int16_t Read();
    // The names of the drawings the file's entities went to, sorted.
    std::vector<std::string> GetDrawingNames() const;
    // Lines read so far.
    int32_t GetLineCounter() const { return m_lineCounter; }

    // Keyword codes of the fixed table; any other line answers 5.
    static int32_t KeywordCode(const std::string& line);

private:
    struct Group {
        int32_t code = 0;
        std::string value;
    };
    struct Layer {
        GraphicContainer* drawing = nullptr;
        std::unique_ptr<ExactPointIndex> places;
    };

    // One line without its line end, counted and shown: false at the end.
    bool ReadLine(std::string& line);
    // The next pair: false at the end of the file (or a code line without
    // its value).
    bool ReadGroup(Group& group);
    // Holds a group 0 back for the loop that reads the next entity.
    void PushBack(const Group& group);
    // The groups of one entity up to (not including) the next group 0.
    void ReadEntityGroups(std::vector<Group>& groups);
    // Skips to the next group 0, which is held back.
    void SkipToGroupZero();
    // 1 when the section (or file) ended, 0 to stop the import.
    int16_t ReadEntities();

    // The drawing "DXF_" + layer; null without a job store.
    Layer* UseLayer(const std::string& layer);
    std::string Value(const std::string& raw) const;

    void ReadLineEntity(const std::vector<Group>& groups);
    void ReadPointEntity(const std::vector<Group>& groups);
    void ReadTextEntity(const std::vector<Group>& groups);
    void ReadPolylineEntity(const std::vector<Group>& groups);
    void ReadLwPolylineEntity(const std::vector<Group>& groups);

    // Feature building on the current drawing.
    // A new line from its first vertex, with room for `vertices` (none
    // reserved when 0).
    void StartLine(double x, double y, size_t vertices = 0);
    void AddVertex(double x, double y);
    void FinishLine();
    // Drops a line under construction (an entity that turned out bad).
    void DropLine();
    void AddPointAt(double x, double y);
    // A text of the current drawing; `alignment` is the drawing text's
    // alignment code at (x, y).
    int16_t AddText(double x, double y, double rotation, double height, const std::string& text,
                    int32_t alignment);
    void WarnOnePointPolyline();
    void WarnOnePointLwPolyline();

    std::string m_fileName;
    std::FILE* m_file = nullptr;
    std::vector<char> m_buffer;
    size_t m_bufferPos = 0;
    size_t m_bufferEnd = 0;
    bool m_atEnd = false;
    int32_t m_lineCounter = 0;
    std::string m_status;
    bool m_haveHeld = false;
    Group m_held;
    // Files of AC1021 and later hold UTF-8.
    bool m_utf8 = false;

    std::unordered_map<std::string, Layer> m_layers;
    Layer* m_current = nullptr;
    Linear* m_line = nullptr;
    bool m_polylineWarned = false;
    bool m_lwPolylineWarned = false;
};

// Import DXF, steps before the Level dialog: the file dialog, the reading,
// the extents of the DXF drawings and the view's window, and the closing
// message. 1 when imported, 0 when the file could not be opened, 2 when
// the dialog was cancelled or the user chose not to import a file that was
// imported into the job before.
int16_t ImportDxf();
// The same without the dialog, for the file given.
int16_t ImportDxfFile(const std::string& fileName);
