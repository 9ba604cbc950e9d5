/*
 * Walks the bytes once from front to back, mostly to find out whether they fit, and keeps counts,
 * names and offsets rather than field values. Parse fixes the order of the collections; Keyed,
 * LongList and List read a count and pass each item to Object. Object resolves the archive's tag,
 * and for a new object calls Record, which comes back to Object for nested references. All of them
 * share the read position m_pos and the table m_table, which must grow in the file's own order
 * because later tags refer to its indexes.
 */
#pragma once
// A reader of the version-30 job file written for the tests from the job
// file's documented layout alone: it shares no code with the program's own
// archive or records. It walks the bytes as a reader of that layout does
// (the header, the collections in their order, every object's record by its
// class, the settings block, the bases) and stops after the last record it
// knows, as such a reader does; what follows is left to the caller.
//
// Parse answers what it saw; a byte that does not fit the layout throws
// LayoutError naming where.

#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class LayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct JobLayout {
    uint8_t version = 0;
    size_t endOfRecords = 0;              // just after the last record the layout names
    // Counted under the exact class: a MarkerNumber does not raise the count of Marker.
    std::map<std::string, int> objects;   // new objects read, by class
    std::vector<std::string> drawings;    // the graphic containers' names
    size_t texts = 0;                     // drawing texts read
    // Class entries take indexes too: the null entry, one class and two objects of it make 4.
    // Stays 0 after a graphicsOnly parse, as does rulesVersionAt.
    uint32_t objectCount = 0;             // indexes the archive gave, the null one's included
    // Each drawing text's object index and the offset just after its record.
    std::vector<std::pair<uint32_t, size_t>> textEnds;
    size_t rulesVersionAt = 0;            // offset of the settings block's rules version
};

class JobLayoutReader {
public:
    // Keeps a view, not a copy, so the caller's bytes must outlive the reader.
    explicit JobLayoutReader(std::string_view bytes) : m_in(bytes) {}

    // Reads a whole job file (graphicsOnly: the header and the drawings).
    JobLayout Parse(bool graphicsOnly = false) {
        // The result and the table start afresh here, but m_pos does not: use a new reader for
        // each parse.
        m_out = JobLayout{};
        m_table.assign(1, Entry{});  // index 0: null
        m_out.version = Byte();
        // Nothing further down branches on the version, so any other one has to stop here.
        if (m_out.version != 30) Fail("version byte " + std::to_string(m_out.version));
        Object("JobInfo");
        if (graphicsOnly) {
            Keyed("GraphicContainer");
            m_out.endOfRecords = m_pos;
            return m_out;
        }
        // No marker separates the collections. Swapping two of these calls, or using Keyed for
        // LongList, would take one collection's bytes for another's count or key.
        Keyed("LineFieldBook");
        LongList("Station");
        LongList("ReducedLine");
        Keyed("Block");
        Keyed("Traverse");
        LongList("Lot");
        Keyed("DirectLine");
        Keyed("MeanLine");
        Keyed("ConnectionLine");
        Keyed("CoordConnection");
        Keyed("GraphicContainer");
        Keyed("SheetLibrary");
        Text();  // connection-line plan numbers
        // Settings block: rules version, signature position text, two longs
        // and the second coordinate.
        m_out.rulesVersionAt = m_pos;
        // The value is dropped; the caller gets its offset and can look it up in the bytes.
        Word();
        Text();
        Long();
        Long();
        Double();
        LongList("Base");
        Keyed("DirectLine");
        m_out.endOfRecords = m_pos;
        m_out.objectCount = static_cast<uint32_t>(m_table.size());
        return m_out;
    }

private:
    // Classes and objects share one run of indexes, and isClass tells which of the two an index
    // means.
    struct Entry {
        bool isClass = false;
        std::string cls;  // the class, or the object's class
    };

    [[noreturn]] void Fail(const std::string& what) const {
        // The position is the one after the value that failed: a wrong version byte at offset 0 is
        // reported "at byte 1".
        throw LayoutError(what + " at byte " + std::to_string(m_pos));
    }
    void Need(size_t n) const {
        // m_pos moves on only after this check has passed, so it cannot exceed the size and the
        // subtraction cannot wrap.
        if (m_in.size() - m_pos < n) Fail("file ends early");
    }
    template <class T>
    T Raw() {
        Need(sizeof(T));
        T v;
        // memcpy copes with values at odd offsets. The bytes are taken in the host's order,
        // without swapping.
        std::memcpy(&v, m_in.data() + m_pos, sizeof(T));
        m_pos += sizeof(T);
        return v;
    }
    uint8_t Byte() { return Raw<uint8_t>(); }
    uint16_t Word() { return Raw<uint16_t>(); }
    int32_t Long() { return Raw<int32_t>(); }
    uint32_t DWord() { return Raw<uint32_t>(); }
    float Float() { return Raw<float>(); }
    double Double() { return Raw<double>(); }
    std::string Text() {
        // The length widens by escapes: one byte up to 254, then 0xFF and a word, then 0xFFFF and
        // a double word. A text of 300 characters starts FF 2C 01 on a little-endian host.
        uint32_t length = Byte();
        if (length == 0xFF) {
            length = Word();
            // 0xFFFE is a marker and not a length, so it is tested before the value is used as
            // one.
            if (length == 0xFFFE) Fail("two-byte characters in a file of this program");
            if (length == 0xFFFF) length = DWord();
        }
        Need(length);
        std::string s(m_in.substr(m_pos, length));
        m_pos += length;
        return s;
    }
    uint32_t Count() {
        const uint16_t n = Word();
        // A count of 65535 or more needs the long form, since the word 0xFFFF itself is the
        // escape.
        return n == 0xFFFF ? DWord() : n;
    }

    // The layout's classes with their bases.
    static const std::map<std::string, std::string>& Bases() {
        // Serves both as the list of class names Object accepts and as the base chain for Derives
        // and Record. A new class needs an entry here and, if it has fields of its own, a branch
        // in Record; a base must be a key as well.
        static const std::map<std::string, std::string> bases = {
            {"JobInfo", ""}, {"LineFieldBook", ""}, {"Station", ""}, {"Marker", ""},
            {"MarkerNumber", "Marker"}, {"Location", ""}, {"Location3D", "Location"},
            {"ReducedLine", ""}, {"ObservedLine", "ReducedLine"}, {"POLine", "ReducedLine"},
            {"SurveyDefinition", ""}, {"Loop", "SurveyDefinition"}, {"Traverse", "Loop"},
            {"Lot", "Loop"}, {"SpecialLot", "Loop"}, {"DirectLine", "Loop"},
            {"ConnectionLine", "Loop"}, {"CoordConnection", "Loop"}, {"Block", "Loop"},
            {"MeanLine", "SurveyDefinition"}, {"Base", "SurveyDefinition"}, {"Attribute", ""},
            {"Angle", "Attribute"}, {"Length", "Attribute"}, {"Area", "Attribute"},
            {"Text", "Attribute"}, {"NumText", "Text"}, {"LotText", "Attribute"},
            {"Coordinates", "Attribute"}, {"StoneNum", "Attribute"}, {"Spatial", ""},
            {"Discrete", "Spatial"}, {"Linear", "Spatial"}, {"SurveyLine", "Linear"},
            {"GraphicContainer", ""}, {"PreCompGraphic", "GraphicContainer"},
            {"CadCompGraphic", "GraphicContainer"}, {"Plan", "GraphicContainer"},
            {"PreCompPlan", "Plan"}, {"GridCode", ""}, {"GraphicText", ""}, {"MapRegion", ""},
            {"PlanRect", "MapRegion"}, {"SheetLibrary", ""}, {"DataSource", ""},
            {"MapTable", ""}, {"UserMapTable", "MapTable"},
        };
        return bases;
    }
    static bool Derives(std::string cls, const std::string& expected) {
        // Climbs from the class to its bases: Traverse, Loop, SurveyDefinition. So a Traverse
        // passes where a Loop is expected, but a Loop does not pass for a Traverse.
        while (!cls.empty()) {
            if (cls == expected) return true;
            cls = Bases().at(cls);
        }
        return false;
    }

    // One object reference whose class must be `expected` or derive from
    // it; a new object's record is read.
    void Object(const std::string& expected) {
        // Tag 0 is null, a plain number the index of an object already met, 0x8000 plus n a new
        // object of class entry n, and 0xFFFF a new class followed by its first object. Thus
        // 0x8005 announces a new object of the class at index 5.
        const uint16_t tag = Word();
        uint32_t index = tag;
        bool isClass = (tag & 0x8000) != 0;
        if (tag == 0x7FFF) {
            // Indexes too large for the word follow in a double word, whose top bit takes over the
            // role of the class flag.
            const uint32_t big = DWord();
            isClass = (big & 0x80000000u) != 0;
            index = big & 0x7FFFFFFFu;
        } else if (isClass && tag != 0xFFFF) {
            index = tag & 0x7FFF;
        }
        if (!isClass) {
            // Null is accepted whatever class is expected.
            if (index == 0) return;
            if (index >= m_table.size() || m_table[index].isClass)
                Fail("reference to object " + std::to_string(index) + " not read");
            if (!Derives(m_table[index].cls, expected))
                Fail(m_table[index].cls + " where " + expected + " is expected");
            return;
        }
        std::string cls;
        if (tag == 0xFFFF) {
            const uint16_t schema = Word();
            const uint16_t length = Word();
            Need(length);
            cls = std::string(m_in.substr(m_pos, length));
            m_pos += length;
            if (!Bases().count(cls)) Fail("class \"" + cls + "\" not in the layout");
            if (schema != 1) Fail("schema " + std::to_string(schema));
            // The class takes its index before the object does: the file's first class is 1 and
            // its first object 2.
            m_table.push_back(Entry{true, cls});
        } else {
            if (index >= m_table.size() || !m_table[index].isClass)
                Fail("reference to class " + std::to_string(index) + " not read");
            cls = m_table[index].cls;
        }
        if (!Derives(cls, expected)) Fail(cls + " where " + expected + " is expected");
        const auto self = static_cast<uint32_t>(m_table.size());
        // Entered before the record is read, because nested objects take the following indexes and
        // may refer back to this one.
        m_table.push_back(Entry{false, cls});
        ++m_out.objects[cls];
        Record(cls);
        // self was saved beforehand since Record may have grown the table; m_pos now lies past the
        // nested objects too.
        if (cls == "GraphicText") m_out.textEnds.emplace_back(self, m_pos);
    }

    void Keyed(const std::string& cls) {
        for (uint32_t n = Count(); n > 0; --n) {
            // The key is read to get past it and is not compared with the object.
            Text();
            Object(cls);
        }
    }
    void LongList(const std::string& cls) {
        // Here the count is a signed four-byte number without escape, and the items have no keys.
        const int32_t n = Long();
        if (n < 0) Fail("negative count");
        for (int32_t i = 0; i < n; ++i) Object(cls);
    }
    void List(const std::string& cls) {
        // Like Keyed in its count, but without the key texts.
        for (uint32_t n = Count(); n > 0; --n) Object(cls);
    }
    void Doubles(int n) {
        for (int i = 0; i < n; ++i) Double();
    }

    // A class's record, its base's first.
    void Record(const std::string& cls) {
        const std::string& base = Bases().at(cls);
        // Branches below list a class's own fields only. A Traverse reads the text of
        // SurveyDefinition, the text of Loop, then its byte. Width and order are what matter, as
        // one field too few shifts everything after it.
        if (!base.empty()) Record(base);
        if (cls == "JobInfo") {
            for (int i = 0; i < 4; ++i) { Word(); Word(); Word(); }  // dates
            for (int i = 0; i < 5; ++i) { Text(); Word(); Word(); Word(); }  // volumes
            Byte();
            for (int i = 0; i < 6; ++i) Text();
            Word();
            Byte();
            for (int i = 0; i < 4; ++i) Text();
            for (int i = 0; i < 4; ++i) Word();
            Byte();
            Long();
            for (int i = 0; i < 7; ++i) Word();
            Text();   // standard sheet number
            Byte();   // sheet type
            Word();   // distance decimals
            Word();   // area decimals
            Text();   // office name
        } else if (cls == "LineFieldBook") {
            Text(); Byte(); Text(); Text();
        } else if (cls == "Station") {
            Text(); Object("Marker"); Object("Location"); Byte(); Object("LineFieldBook");
        } else if (cls == "Marker") {
            Byte();
        } else if (cls == "MarkerNumber") {
            Text(); Text();
        } else if (cls == "Location") {
            Doubles(2);
        } else if (cls == "Location3D") {
            Double();
        } else if (cls == "ReducedLine") {
            // The angle and the length are embedded: no tag, no index, and no entry in the objects
            // count. The stations after them are references and go through Object.
            Record("Angle");
            Record("Length");
            Object("Station"); Object("Station"); Long(); Byte(); Text();
            Object("LineFieldBook"); Byte();
        } else if (cls == "POLine") {
            // A second angle and length, after the pair that the ReducedLine base has already
            // read.
            Record("Angle"); Record("Length"); Byte();
        } else if (cls == "SurveyDefinition" || cls == "Loop") {
            // Each level has a text of its own, so classes derived from Loop begin with two.
            Text();
        } else if (cls == "Traverse") {
            Byte();
        } else if (cls == "DirectLine") {
            Text(); Text(); Text();
        } else if (cls == "ConnectionLine") {
            Text(); Text(); Byte(); Text();
        } else if (cls == "Block") {
            Text(); Byte(); Word(); Byte();
        } else if (cls == "Lot") {
            Long(); Double(); Byte(); Object("SpecialLot"); Byte(); Text(); Byte(); Byte(); Text();
        } else if (cls == "SpecialLot") {
            // Two lists in a row, each with its own count.
            for (int list = 0; list < 2; ++list)
                for (uint32_t n = Count(); n > 0; --n) DWord();
            Double();
        } else if (cls == "MeanLine") {
            Word(); Byte(); Byte(); Double(); Double(); Text(); Text();
        } else if (cls == "Base") {
            Object("DirectLine"); Object("DirectLine");
        } else if (cls == "Angle") {
            // An Angle can name a Length and a Length an Angle; the chain ends at a null or at an
            // index already in the table.
            Double(); Word(); Byte(); Byte(); Byte(); Object("Length");
        } else if (cls == "Length") {
            Double(); Byte(); Byte(); Byte(); Object("Angle"); Byte();
        } else if (cls == "Area") {
            Double(); Byte(); Byte(); Byte(); Byte();
        } else if (cls == "Text") {
            Text(); Word(); Word();
        } else if (cls == "LotText") {
            Long(); Byte();
        } else if (cls == "Coordinates") {
            Doubles(2); Byte(); Byte();
        } else if (cls == "StoneNum") {
            Text(); Text(); Word();
        } else if (cls == "Spatial") {
            Byte(); Byte(); Word();
        } else if (cls == "Discrete") {
            List("Linear"); Object("Location"); Byte();
        } else if (cls == "Linear") {
            List("Location"); Long(); Text(); Byte(); Byte(); Byte();
        } else if (cls == "SurveyLine") {
            Byte(); Byte();
        } else if (cls == "GraphicContainer") {
            // Pairs of a number and a cell; the number is skipped.
            for (uint32_t n = Count(); n > 0; --n) {
                DWord();
                Object("GridCode");
            }
            Doubles(4);
            List("MapTable");
            // Plans and the other derived drawings come through here as their base, so their names
            // are collected too.
            m_out.drawings.push_back(Text());
            Word(); Word(); Byte(); Byte(); Byte();
        } else if (cls == "Plan") {
            for (uint32_t n = Count(); n > 0; --n) DWord();
            Doubles(4); Text(); Byte();
        } else if (cls == "PreCompPlan") {
            for (uint32_t n = Count(); n > 0; --n) Text();
        } else if (cls == "GridCode") {
            // An object that an earlier cell has brought in appears as a bare index and is not
            // counted again.
            List("Linear"); List("Discrete"); List("GraphicText"); Long(); Word();
        } else if (cls == "MapRegion") {
            Doubles(4);
        } else if (cls == "PlanRect") {
            Byte(); Byte(); Word(); Byte(); Text(); Word(); Text();
        } else if (cls == "SheetLibrary") {
            List("PlanRect"); Text();
        } else if (cls == "MapTable") {
            List("DataSource"); Doubles(4); Word();
        } else if (cls == "UserMapTable") {
            Text(); Word(); Word(); Word();
        } else if (cls == "DataSource") {
            Object("Angle"); Object("Length"); Object("GraphicText");
        } else if (cls == "GraphicText") {
            ++m_out.texts;
            Doubles(8);
            Byte();
            Object("Attribute");
            Doubles(3);
            // These add up to 21 bytes with no padding, which is why they are read field by field.
            Byte(); DWord(); Byte(); Byte(); Word(); Float(); Word(); Byte(); Float(); Byte();
            Object("Location");
        }
        // Attribute, NumText, ObservedLine, CoordConnection, the drawings
        // without fields of their own: nothing more.
    }

    std::string_view m_in;
    // Next unread byte; at most m_in.size().
    size_t m_pos = 0;
    std::vector<Entry> m_table;
    JobLayout m_out;
};
