#pragma once
// The DXF reader: the ENTITIES section of an ASCII DXF file becomes
// features of the job's "DXF_" drawings, one drawing per layer. A DXF file
// is a sequence of pairs, a group-code line and a value line; the reader
// takes them as pairs, so a value never passes for a code. Lines, points,
// polylines and texts are read; everything else is skipped and counted, so
// that the import can say what it left out.

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <unordered_map>
#include <utility>
#include <vector>

class ExactPointIndex;
class GraphicContainer;
class Linear;
class Location;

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
    // What the file held that was not imported, by kind and count
    // ("2 ARC, 1 CIRCLE, 2 INSERT not imported"); empty when nothing was
    // left out.
    std::string GetLeftOutText() const;
    // What came in otherwise than the file has it: polylines whose arcs
    // (bulges, group 42) were drawn as straight segments ("2 LWPOLYLINE
    // bulges drawn straight"); empty when there were none.
    std::string GetDrawnStraightText() const;
    // Entities left out because a number group held no number, each with
    // its line and group ("LINE at line 12: group 10 \"1O0\" is not a
    // number"), after how many were taken; empty when none.
    std::string GetDamagedText() const;
    // The letter Windows-1252 lacks, named once for the file; empty when
    // every letter was kept.
    std::string GetLackingLetterText() const;
    // A file that gave nothing to read: empty, without an ENTITIES
    // section, or ending (cut short) inside its ENTITIES section, with the
    // line and the entity it ends in; empty for a file read to its end.
    std::string GetCutShortText() const;
    // All of the above, one a line, for the box after the import.
    std::string GetImportNotes() const;
    // Lines read so far.
    int32_t GetLineCounter() const { return m_lineCounter; }
    // Why the last Read could not open the file (an errno); 0 when it did.
    int GetOpenError() const { return m_openError; }

    // Keyword codes of the fixed table; any other line answers 5.
    static int32_t KeywordCode(const std::string& line);

private:
    struct Group {
        int32_t code = 0;
        std::string value;
        int32_t line = 0;  // the line of the value
    };
    struct Layer {
        GraphicContainer* drawing = nullptr;
        std::unique_ptr<ExactPointIndex> places;
        // Points a line's vertex made where no POINT stood yet: a POINT read
        // later at that place is that point, not a second one.
        std::unordered_set<const Location*> vertexPoints;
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
    // A text value as the core keeps text: UTF-8 files converted, the
    // \\U+XXXX letters of AC1015-AC1018 files decoded; the first letter
    // Windows-1252 lacks is kept for the notes.
    std::string Value(const Group& group) const;
    // A number group's value; NaN, the group kept for the notes, when the
    // value is not a number.
    double Number(const Group& group) const;
    // A flag or count: absent (the group kept) when it is no whole number
    // an int32 holds.
    std::optional<int32_t> Integer(const Group& group) const;
    // The file's text encoding when its header declares none: UTF-8 when
    // the whole file is well-formed UTF-8.
    bool WholeFileIsUtf8() const;

    // The groups of a TEXT or MTEXT.
    struct TextGroups {
        double x = 0.0;
        double y = 0.0;
        double rotation = 0.0;  // degrees
        double height = 1.0;
        std::optional<double> x2;
        std::optional<double> y2;
        int32_t attachment = 1;
        int32_t horizontal = 0;
        int32_t vertical = 0;
        std::string text;
        // The first point, height and rotation are numbers to place by.
        bool sound = true;
        // Both of 11 and 21, finite.
        bool hasSecond = false;
    };
    TextGroups TextGroupsOf(const std::vector<Group>& groups, bool mtext) const;
    // Each entity reader answers whether the entity became a feature.
    bool ReadLineEntity(const std::vector<Group>& groups);
    bool ReadPointEntity(const std::vector<Group>& groups);
    bool ReadTextEntity(const std::vector<Group>& groups);
    bool ReadMTextEntity(const std::vector<Group>& groups);
    bool ReadPolylineEntity(const std::vector<Group>& groups);
    bool ReadLwPolylineEntity(const std::vector<Group>& groups);
    // Counts an entity that added nothing, by its name.
    void NoteLeftOut(const std::string& name);

    // Feature building on the current drawing.
    // A new line from its first vertex, with room for `vertices` (none
    // reserved when 0).
    void StartLine(double x, double y, size_t vertices = 0);
    void AddVertex(double x, double y);
    void FinishLine();
    // Drops a line under construction (an entity that turned out bad).
    void DropLine();
    void AddPointAt(double x, double y);
    // Where a TEXT or MTEXT stands: the point its justification refers
    // to, the direction of its baseline, which end or the middle is at the
    // point (0 left, 1 centre, 2 right) and which height of the text.
    struct TextAnchor {
        enum Vertical { kBaseline = 0, kBottom = 1, kMiddle = 2, kTop = 3, kHalfTotal = 4 };
        double x = 0.0;
        double y = 0.0;
        double angle = 0.0;  // radians
        int horizontal = 0;
        // Bottom is the descenders' depth; middle half the capitals'
        // height; half total the middle between capital top and
        // descender bottom.
        Vertical vertical = kBaseline;
        // Above 0: the length the text is sized to fill.
        double span = 0.0;
    };
    // A text of the current drawing, at its height (DXF units).
    int16_t AddText(const std::string& text, double height, const TextAnchor& anchor);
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
    // Files of AC1021 and later hold UTF-8; AC1015-AC1018 write letters
    // outside their code page as \\U+XXXX. A file that declares neither
    // version nor code page is read as a user's text file.
    bool m_utf8 = false;
    bool m_unicodeEscapes = false;
    bool m_declared = false;
    // The first number group of the current entity that is no number.
    mutable std::optional<Group> m_badNumber;
    // Entities left out for a value that is no number, with where.
    std::vector<std::string> m_damaged;
    int64_t m_taken = 0;
    int m_openError = 0;
    // Where the reading stands, for a file that ends before it should.
    bool m_sawSection = false;
    bool m_inSection = false;   // an ENTITIES section not yet ended
    std::string m_entity;       // the entity being read in it
    bool m_cutShort = false;    // the file ended inside the section
    std::string m_cutEntity;    // the entity it ended in, if any
    // The first letter the code page lacks, and its line.
    mutable uint32_t m_lackingLetter = 0;
    mutable int32_t m_lackingLine = 0;

    std::unordered_map<std::string, Layer> m_layers;
    Layer* m_current = nullptr;
    Linear* m_line = nullptr;
    bool m_polylineWarned = false;
    bool m_lwPolylineWarned = false;
    std::map<std::string, int64_t> m_leftOut;
    std::map<std::string, int64_t> m_drawnStraight;
};

// Import DXF, steps before the Level dialog: the file dialog, the reading,
// the extents of the DXF drawings and the view's window, and the closing
// message. 1 when imported, 0 when the file could not be opened, 2 when
// the dialog was cancelled or the user chose not to import a file that was
// imported into the job before.
int16_t ImportDxf();
// The same without the dialog, for the file given.
int16_t ImportDxfFile(const std::string& fileName);
