// Object archive: the byte layout of primitives, strings, counts and object
// references, the checks a reader makes, and robustness against damaged data.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/Archive.h"

namespace {

// Stand-ins for persistent classes, named as the job file names them.
class Location : public CObject {
    DECLARE_SERIAL(Location)
public:
    double m_x = 0, m_y = 0;
    // Both directions must name the fields in the same order, since the record carries no field
    // names: 16 bytes, x and then y.
    void Serialize(Archive& ar) override {
        if (ar.IsStoring()) ar << m_x << m_y;
        else ar >> m_x >> m_y;
    }
};
// The last argument is the schema number written beside the class name. A record with another
// number is refused with BadSchema, as the reader checks below show.
IMPLEMENT_SERIAL(Location, CObject, 1)

class Location3D : public Location {
    DECLARE_SERIAL(Location3D)
public:
    double m_z = 0;
    void Serialize(Archive& ar) override {
        // The base part goes first, so the record is x, y, z. Calling it after m_z would change
        // the layout that the hand-made archive below spells out.
        Location::Serialize(ar);
        if (ar.IsStoring()) ar << m_z;
        else ar >> m_z;
    }
};
IMPLEMENT_SERIAL(Location3D, Location, 1)

class Marker : public CObject {
    DECLARE_SERIAL(Marker)
public:
    // One byte of data keeps the hand-made records short.
    uint8_t m_code = 0;
    void Serialize(Archive& ar) override {
        if (ar.IsStoring()) ar << m_code;
        else ar >> m_code;
    }
};
IMPLEMENT_SERIAL(Marker, CObject, 1)

// Owns its location, as a station does.
class Station : public CObject {
    DECLARE_SERIAL(Station)
public:
    std::string m_name;
    // May be null: it is then written as a zero tag and read back as null.
    std::unique_ptr<Location> m_location;
    void Serialize(Archive& ar) override {
        if (ar.IsStoring()) {
            ar << m_name;
            ar.WriteObject(m_location.get());
        } else {
            ar >> m_name;
            // ReadOwned hands the object over to this station, so it no longer appears in what
            // ReleaseUnadopted returns. A second owner for the same object is an error.
            m_location = ar.ReadOwned<Location>();
        }
    }
};
IMPLEMENT_SERIAL(Station, CObject, 1)

// Refers to stations it does not own, as a survey line does.
class Line : public CObject {
    DECLARE_SERIAL(Line)
public:
    // Plain pointers, not to be deleted here. After a read the stations belong to the archive
    // until someone takes them with ReleaseUnadopted, and the line must not be used after they are
    // gone.
    Station* m_from = nullptr;
    Station* m_to = nullptr;
    void Serialize(Archive& ar) override {
        if (ar.IsStoring()) {
            ar.WriteObject(m_from);
            ar.WriteObject(m_to);
        } else {
            m_from = ar.ReadRef<Station>();
            m_to = ar.ReadRef<Station>();
        }
    }
};
IMPLEMENT_SERIAL(Line, CObject, 1)

// A general graph node: a value and references to other nodes.
class Node : public CObject {
    DECLARE_SERIAL(Node)
public:
    int32_t m_value = 0;
    // Entries may be null, repeated, or lead back to this node. The node has its index before its
    // record is written, so a cycle ends in a back-reference instead of endless recursion.
    std::vector<Node*> m_refs;
    void Serialize(Archive& ar) override {
        if (ar.IsStoring()) {
            ar << m_value;
            ar.WriteCount(static_cast<uint32_t>(m_refs.size()));
            for (Node* n : m_refs) ar.WriteObject(n);
        } else {
            ar >> m_value;
            uint32_t n = ar.ReadCount();
            m_refs.clear();
            // The list grows entry by entry instead of being sized from n, so a damaged count
            // reserves no memory here. ReadRef may in turn run Serialize for a node met for the
            // first time, which is how nesting arises.
            for (uint32_t i = 0; i < n; ++i) m_refs.push_back(ar.ReadRef<Node>());
        }
    }
};
IMPLEMENT_SERIAL(Node, CObject, 1)

class OtherNode : public Node {
    // Inherits Serialize, so its record looks just like a Node's and the class tag alone tells
    // them apart. It serves to check that a derived class is accepted where Node is asked for.
    DECLARE_SERIAL(OtherNode)
};
IMPLEMENT_SERIAL(OtherNode, Node, 1)

// Owns two children outright.
class Pair : public CObject {
    DECLARE_SERIAL(Pair)
public:
    // Two owning slots in one object make it possible to build an archive in which both claim the
    // same marker, which the reader must refuse.
    std::unique_ptr<Marker> m_a, m_b;
    void Serialize(Archive& ar) override {
        if (ar.IsStoring()) {
            ar.WriteObject(m_a.get());
            ar.WriteObject(m_b.get());
        } else {
            m_a = ar.ReadOwned<Marker>();
            m_b = ar.ReadOwned<Marker>();
        }
    }
};
IMPLEMENT_SERIAL(Pair, CObject, 1)

// Byte helpers for hand-made archives.
struct Bytes {
    std::string s;
    // Each helper returns the object so calls can be chained. Words and longs are split by
    // shifting, low byte first, so the expected bytes do not depend on the machine's own byte
    // order.
    Bytes& b(uint8_t v) { s.push_back(static_cast<char>(v)); return *this; }
    Bytes& w(uint16_t v) { return b(v & 0xFF).b(v >> 8); }
    Bytes& l(uint32_t v) { return w(v & 0xFFFF).w(v >> 16); }
    Bytes& d(double v) {
        uint64_t bits;
        // Copies the bit pattern; a cast through a pointer of another type would break the
        // aliasing rules.
        std::memcpy(&bits, &v, 8);
        return l(static_cast<uint32_t>(bits)).l(static_cast<uint32_t>(bits >> 32));
    }
    Bytes& raw(std::string_view t) { s.append(t); return *this; }
    // A new class is the tag 0xFFFF, the schema, the length of the name and the name without a
    // terminator; the object's record follows at once. It uses up two indexes, one for the class
    // and the next for the object.
    Bytes& newClass(std::string_view name, uint16_t schema = 1) {
        return w(0xFFFF).w(schema).w(static_cast<uint16_t>(name.size())).raw(name);
    }
};

// Reads a single object and reports how that failed. A null expected class places no limit on the
// class read, so cases that pass null fail for some other reason.
ArchiveError::Kind KindOfFailure(const std::string& bytes, const CRuntimeClass* expected) {
    Archive ar(bytes);
    try {
        ar.ReadObject(expected);
    } catch (const ArchiveError& e) {
        return e.GetKind();
    }
    // ADD_FAILURE records the failure but does not leave the function, so a return is still
    // needed.
    ADD_FAILURE() << "read did not fail";
    return ArchiveError::Kind::EndOfFile;
}

TEST(Archive, PrimitivesAreLittleEndian) {
    Archive ar;
    // The braced types choose the width of each value: 1 + 2 + 4 + 4 + 8 + 4 = 23 bytes with no
    // padding or type marks between them.
    ar << uint8_t{0x12} << uint16_t{0x3456} << int32_t{-2} << uint32_t{0x89ABCDEF} << 1.0
       << 0.5f;
    // The floating values are given as literal bytes, not through the helper: 1.0 is
    // 0x3FF0000000000000 and 0.5f is 0x3F000000. The explicit lengths are needed because a string
    // built from the literal alone would end at its first zero.
    const std::string expected = Bytes()
                                     .b(0x12)
                                     .w(0x3456)
                                     .l(0xFFFFFFFE)
                                     .l(0x89ABCDEF)
                                     .raw(std::string("\0\0\0\0\0\0\xF0\x3F", 8))
                                     .raw(std::string("\0\0\0\x3F", 4))
                                     .s;
    EXPECT_EQ(ar.Buffer(), expected);

    Archive in(expected);
    uint8_t a;
    uint16_t b;
    int32_t c;
    uint32_t d;
    double e;
    float f;
    in >> a >> b >> c >> d >> e >> f;
    EXPECT_EQ(a, 0x12);
    EXPECT_EQ(b, 0x3456);
    EXPECT_EQ(c, -2);
    EXPECT_EQ(d, 0x89ABCDEFu);
    EXPECT_EQ(e, 1.0);
    EXPECT_EQ(f, 0.5f);
    EXPECT_TRUE(in.AtEnd());
}

TEST(Archive, StringLengthPrefixes) {
    struct Case {
        size_t length;
        std::string prefix;
    };
    // The cases sit at the edges of the forms. One byte serves up to 254, since 0xFF announces a
    // word. The word serves up to 65533, since 0xFFFE marks wide strings and 0xFFFF announces a
    // long. A length of 65534 must therefore take the long form although it would fit in a word.
    const Case cases[] = {
        {0, Bytes().b(0).s},
        {254, Bytes().b(254).s},
        {255, Bytes().b(0xFF).w(255).s},
        {65533, Bytes().b(0xFF).w(65533).s},
        {65534, Bytes().b(0xFF).w(0xFFFF).l(65534).s},
        {70000, Bytes().b(0xFF).w(0xFFFF).l(70000).s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::string text(c.length, 'x');
        // A byte above 0x7F has to pass through unchanged. An empty string has no first character
        // to replace.
        if (c.length) text[0] = '\xB0';
        Archive ar;
        ar << text;
        EXPECT_EQ(ar.Buffer().substr(0, c.prefix.size()), c.prefix);
        EXPECT_EQ(ar.Buffer().size(), c.prefix.size() + c.length);
        std::string bytes = ar.TakeBuffer();
        Archive in(bytes);
        EXPECT_EQ(in.ReadString(), text);
        EXPECT_TRUE(in.AtEnd());
    }
}

TEST(Archive, WideStringsReadAsWindows1252) {
    // 0xFF 0xFFFE announces two-byte characters; the count follows.
    const std::string bytes = Bytes()
                                  .b(0xFF).w(0xFFFE).b(5)
                                  .w('A').w(0x00B0).w(0x20AC).w(0x03A9).w(0x00E9)
                                  .b(0xFF).w(0xFFFE).b(0xFF).w(300)
                                  .raw(std::string(600, '\0'))
                                  .s;
    std::string longWide = Bytes().s;
    Archive in(bytes);
    // 0x00B0 and 0x00E9 keep their values in Windows-1252, the euro sign 0x20AC becomes 0x80, and
    // 0x03A9 has no place there and becomes a question mark.
    EXPECT_EQ(in.ReadString(), "A\xB0\x80?\xE9");
    // The count is in characters, not bytes: 300 characters take 600 bytes. It uses the same
    // escape as a narrow string, 0xFF and then a word.
    EXPECT_EQ(in.ReadString(), std::string(300, '\0'));
    EXPECT_TRUE(in.AtEnd());
}

TEST(Archive, CollectionCounts) {
    // Counts have no one-byte form. 65534 is the largest that fits in the word; 65535 equals the
    // escape value and so needs the long form itself.
    for (uint32_t count : {0u, 65534u, 65535u, 100000u}) {
        Archive ar;
        ar.WriteCount(count);
        const std::string expected =
            count < 0xFFFF ? Bytes().w(static_cast<uint16_t>(count)).s : Bytes().w(0xFFFF).l(count).s;
        EXPECT_EQ(ar.Buffer(), expected) << count;
        // Adds one byte per counted element, so that the count is not larger than the data behind
        // it.
        std::string bytes = ar.TakeBuffer() + std::string(count, '\0');
        Archive in(bytes);
        EXPECT_EQ(in.ReadCount(), count);
    }
}

TEST(Archive, SharedObjectIsWrittenOnceAndReadBackAsOne) {
    Station a;
    a.m_name = "A";
    a.m_location = std::make_unique<Location>();
    a.m_location->m_x = 1.5;
    Station b;
    b.m_name = "B";
    Line l1, l2;
    // The second line names the same stations in the opposite order, so each one is met twice in
    // different roles.
    l1.m_from = &a;
    l1.m_to = &b;
    l2.m_from = &b;
    l2.m_to = &a;

    Archive ar;
    ar.WriteObject(&l1);
    ar.WriteObject(&l2);
    // Indexes: 1 class Line, 2 l1, 3 class Station, 4 a, 5 class Location,
    // 6 a's location, 7 b, 8 l2 (class Line is index 1: tag 0x8001).
    const std::string expected = Bytes()
                                     .newClass("Line")
                                     .newClass("Station").b(1).raw("A")
                                     .newClass("Location").d(1.5).d(0)
                                     .w(0x8003).b(1).raw("B").w(0)
                                     .w(0x8001).w(7).w(4)
                                     .s;
    // The second line takes six bytes: the known class tag 0x8001, then 7 and 4. Both stations
    // were already written inside the first line's record, so their indexes suffice. B's missing
    // location is the zero word, which uses up no index.
    EXPECT_EQ(ar.Buffer(), expected);

    Archive in(expected);
    std::unique_ptr<Line> r1 = in.ReadOwned<Line>();
    std::unique_ptr<Line> r2 = in.ReadOwned<Line>();
    ASSERT_TRUE(r1 && r2);
    // Compares addresses, not contents: two equal copies of a station would fail here.
    EXPECT_EQ(r1->m_from, r2->m_to);
    EXPECT_EQ(r1->m_to, r2->m_from);
    EXPECT_EQ(r1->m_from->m_name, "A");
    EXPECT_EQ(r1->m_from->m_location->m_x, 1.5);
    EXPECT_EQ(r1->m_to->m_location, nullptr);
    // The stations were never adopted: they come out in reading order.
    auto orphans = in.ReleaseUnadopted();
    // The lines went to r1 and r2, and A's location went to A through ReadOwned, which leaves the
    // two stations. Holding the list also keeps the pointers in both lines valid.
    ASSERT_EQ(orphans.size(), 2u);
    EXPECT_EQ(orphans[0].get(), r1->m_from);
    EXPECT_EQ(orphans[1].get(), r1->m_to);
}

TEST(Archive, ReadsAHandMadeArchiveInTheDocumentedLayout) {
    // Two stations sharing one class record, a derived class, a null and a
    // back-reference, laid out byte by byte.
    const std::string bytes = Bytes()
                                  .newClass("Station").b(2).raw("P1")
                                  .newClass("Location3D").d(100.25).d(-50.5).d(3)  // index 3, 4
                                  .w(0x8001).b(2).raw("P2").w(0)                   // index 5
                                  .w(0)                                            // null
                                  .w(5)                                            // P2 again
                                  .s;
    Archive in(bytes);
    auto p1 = in.ReadOwned<Station>();
    auto p2 = in.ReadOwned<Station>();
    // A zero tag gives null whatever class is expected.
    EXPECT_EQ(in.ReadObject(RUNTIME_CLASS(Station)), nullptr);
    // CObject is the base of every class here, so the back-reference passes the class check. The
    // station already belongs to p2, and ReadObject returns a plain pointer that must not be
    // deleted.
    EXPECT_EQ(in.ReadObject(RUNTIME_CLASS(CObject)), p2.get());
    EXPECT_TRUE(in.AtEnd());
    ASSERT_TRUE(p1 && p2);
    EXPECT_EQ(p1->m_name, "P1");
    ASSERT_TRUE(p1->m_location);
    // The slot is declared as Location, but the record named the derived class. The cast below is
    // valid only once this check has passed.
    ASSERT_TRUE(p1->m_location->IsKindOf(RUNTIME_CLASS(Location3D)));
    auto* loc = static_cast<Location3D*>(p1->m_location.get());
    EXPECT_EQ(loc->m_x, 100.25);
    EXPECT_EQ(loc->m_y, -50.5);
    EXPECT_EQ(loc->m_z, 3.0);
    EXPECT_EQ(p2->m_name, "P2");
}

TEST(Archive, ReaderChecks) {
    struct Case {
        const char* what;
        std::string bytes;
        const CRuntimeClass* expected;
        ArchiveError::Kind kind;
    };
    // Neither name belongs to a registered class, and both must give BadClass.
    const std::string name63(63, 'N');
    const std::string name64(64, 'N');
    // In the Pair cases the indexes are 1 class Pair, 2 the pair, 3 class Marker, 4 the marker. So
    // 0x8002 asks for a class at an object's index, 1 asks for an object at a class's index, and 4
    // claims the marker the first slot already owns. In the Line case index 2 is the line itself,
    // found where a station is expected. The word 0x7FFF announces an index held in the following
    // long.
    const Case cases[] = {
        {"Marker where a Location is expected", Bytes().newClass("Marker").b(3).s,
         RUNTIME_CLASS(Location), ArchiveError::Kind::BadClass},
        {"base where a derived class is expected", Bytes().newClass("Location").d(0).d(0).s,
         RUNTIME_CLASS(Location3D), ArchiveError::Kind::BadClass},
        {"schema 2", Bytes().newClass("Location", 2).d(0).d(0).s, RUNTIME_CLASS(Location),
         ArchiveError::Kind::BadSchema},
        {"class name of 64 characters", Bytes().newClass(name64).s, nullptr,
         ArchiveError::Kind::BadClass},
        {"unknown class name", Bytes().newClass(name63).s, nullptr, ArchiveError::Kind::BadClass},
        {"class name in the wrong case", Bytes().newClass("location").d(0).d(0).s, nullptr,
         ArchiveError::Kind::BadClass},
        {"object index not read", Bytes().w(1).s, nullptr, ArchiveError::Kind::BadIndex},
        {"class index not read", Bytes().w(0x8001).s, nullptr, ArchiveError::Kind::BadIndex},
        {"class index naming an object",
         Bytes().newClass("Pair").newClass("Marker").b(1).w(0x8002).s, nullptr,
         ArchiveError::Kind::BadIndex},
        {"object index naming a class", Bytes().newClass("Pair").newClass("Marker").b(1).w(1).s,
         nullptr, ArchiveError::Kind::BadIndex},
        {"large object index not read", Bytes().w(0x7FFF).l(0x3FFFFFFF).s, nullptr,
         ArchiveError::Kind::BadIndex},
        {"back-reference of the wrong class",
         Bytes().newClass("Line").newClass("Station").b(0).w(0).w(2).s, nullptr,
         ArchiveError::Kind::BadClass},
        {"one object owned twice", Bytes().newClass("Pair").newClass("Marker").b(1).w(4).s,
         nullptr, ArchiveError::Kind::BadIndex},
        {"truncated record", Bytes().newClass("Location").d(1).s, nullptr,
         ArchiveError::Kind::EndOfFile},
        {"string longer than the data", Bytes().newClass("Station").b(0xFF).w(60000).raw("ab").s,
         nullptr, ArchiveError::Kind::EndOfFile},
        {"count longer than the data", Bytes().newClass("Node").l(0).w(0xFFFF).l(0xFFFFFFF0).s,
         nullptr, ArchiveError::Kind::EndOfFile},
        {"empty data", std::string(), nullptr, ArchiveError::Kind::EndOfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(KindOfFailure(c.bytes, c.expected), c.kind);
    }
}

TEST(Archive, BackReferenceToAClassWithAnIndexPastTheSmallForm) {
    // 40,000 nodes push the next new class's index past 0x7FFF: its second
    // object carries the class as 0x7FFF and a long with the top bit set.
    std::vector<std::unique_ptr<Node>> nodes;
    // Class Node takes index 1 and nodes[i] takes i + 2, so the last node has index 40001 and the
    // next new class 40002.
    for (int i = 0; i < 40000; ++i) nodes.push_back(std::make_unique<Node>());
    OtherNode x, y;
    // One reference fits the short form and the other needs the long one, so both appear in a
    // single record.
    y.m_refs = {nodes[0].get(), nodes[39999].get()};
    Archive ar;
    for (auto& n : nodes) ar.WriteObject(n.get());
    // Marks where the nodes end, so that the comparison covers the last two objects alone.
    const size_t before = ar.Buffer().size();
    ar.WriteObject(&x);  // class index 40002, object 40003
    ar.WriteObject(&y);  // object 40004
    const std::string tail = ar.Buffer().substr(before);
    const std::string expected = Bytes()
                                     .newClass("OtherNode").l(0).w(0)
                                     .w(0x7FFF).l(0x80000000u | 40002).l(0).w(2)
                                     .w(2)                  // nodes[0], index 2
                                     .w(0x7FFF).l(40001)    // nodes[39999]
                                     .s;
    // The word form reaches 0x7FFE, because 0x7FFF is the escape. In the second record the long
    // after the class tag is the value 0 and the first word 2 is the number of references; the
    // next 2 is the index of nodes[0].
    EXPECT_EQ(tail, expected);

    std::string bytes = ar.TakeBuffer();
    Archive in(bytes);
    std::vector<Node*> read;
    // 40000 nodes plus x and y. Position i in this list holds the object written i-th, so
    // read[39999] is the counterpart of nodes[39999] and the last entry that of y.
    for (int i = 0; i < 40002; ++i) read.push_back(in.ReadRef<Node>());
    ASSERT_TRUE(read.back()->IsKindOf(RUNTIME_CLASS(OtherNode)));
    EXPECT_EQ(read.back()->m_refs, (std::vector<Node*>{read[0], read[39999]}));
    // ReadRef adopts nothing, so every object is still the archive's to give out.
    EXPECT_EQ(in.ReleaseUnadopted().size(), 40002u);
}

// A random graph: nodes of two classes with references to earlier nodes,
// null and, in small graphs, later nodes (written inside the record that
// first meets them).
std::vector<std::unique_ptr<Node>> RandomGraph(std::mt19937& rng, int count) {
    // A reference to a later node nests that node's record inside the current one, and a chain of
    // them could reach a depth near count. The reader refuses very deep nesting, so large graphs
    // refer backwards only.
    const bool forward = count <= 1000;
    std::vector<std::unique_ptr<Node>> nodes;
    for (int i = 0; i < count; ++i) {
        // Every third node, starting with the first, is of the derived class.
        nodes.push_back(i % 3 ? std::make_unique<Node>() : std::make_unique<OtherNode>());
        nodes.back()->m_value = static_cast<int32_t>(rng());
    }
    // Both bounds are inclusive, so count must be at least 1; with 0 the range would run from 0 to
    // -1, which the distribution does not allow.
    std::uniform_int_distribution<int> pick(0, count - 1), refs(0, 3);
    for (auto& n : nodes) {
        int k = refs(rng);
        // The position follows from the element's address. This holds because the vector is
        // complete and does not move during the loop.
        const int self = static_cast<int>(&n - &nodes[0]);
        for (int j = 0; j < k; ++j) {
            // The remainder keeps the target between 0 and self. A node may refer to itself, which
            // is still a back-reference.
            int target = forward ? pick(rng) : pick(rng) % (self + 1);
            n->m_refs.push_back(rng() % 7 == 0 ? nullptr : nodes[target].get());
        }
    }
    return nodes;
}

TEST(Archive, RandomGraphsRoundTrip) {
    // A fixed seed makes a failure repeatable with the same standard library. The sizes cover a
    // single node, a small graph with forward references, and one large enough to need long
    // indexes.
    std::mt19937 rng(1234);
    for (int count : {1, 50, 40000}) {
        SCOPED_TRACE(count);
        auto nodes = RandomGraph(rng, count);
        Archive out;
        out.WriteCount(static_cast<uint32_t>(nodes.size()));
        for (auto& n : nodes) out.WriteObject(n.get());
        const std::string bytes = out.TakeBuffer();

        Archive in(bytes);
        std::vector<Node*> read(in.ReadCount());
        // A node already read inside an earlier record comes up here as a back-reference, so its
        // slot gets the same pointer and not a copy.
        for (auto& n : read) n = in.ReadRef<Node>();
        EXPECT_TRUE(in.AtEnd());
        auto owned = in.ReleaseUnadopted();
        // Equal counts mean that no node was read twice as separate objects. The list must stay
        // alive to the end of the loop body, since read holds plain pointers into it.
        ASSERT_EQ(owned.size(), nodes.size());

        // Same shape: values, classes, and references to the same positions.
        std::unordered_map<const Node*, size_t> origPos, readPos;
        // Addresses differ between the two graphs, so each pointer is turned into its position,
        // which can be compared.
        for (size_t i = 0; i < nodes.size(); ++i) {
            origPos[nodes[i].get()] = i;
            readPos[read[i]] = i;
        }
        for (size_t i = 0; i < nodes.size(); ++i) {
            ASSERT_EQ(read[i]->m_value, nodes[i]->m_value);
            ASSERT_EQ(read[i]->GetRuntimeClass(), nodes[i]->GetRuntimeClass());
            ASSERT_EQ(read[i]->m_refs.size(), nodes[i]->m_refs.size());
            for (size_t j = 0; j < nodes[i]->m_refs.size(); ++j) {
                const Node* o = nodes[i]->m_refs[j];
                const Node* r = read[i]->m_refs[j];
                ASSERT_EQ(o == nullptr, r == nullptr);
                if (o) {
                    // Using at() makes a reference to a node outside the list throw instead of
                    // quietly adding position 0.
                    ASSERT_EQ(readPos.at(r), origPos.at(o));
                }
            }
        }

        // Writing what was read gives the same bytes.
        Archive again;
        again.WriteCount(static_cast<uint32_t>(read.size()));
        for (Node* n : read) again.WriteObject(n);
        // Indexes are given in the order objects are first met, so equal graphs written in equal
        // order give equal bytes. EXPECT_TRUE on the comparison keeps two large binary buffers out
        // of the failure message.
        EXPECT_TRUE(again.Buffer() == bytes);
    }
}

// Any damage either reads or fails with an archive error: no crash, no
// leak, no runaway allocation (the sanitizer build checks the rest).
TEST(Archive, DamagedArchivesFailCleanly) {
    std::mt19937 rng(99);
    auto nodes = RandomGraph(rng, 60);
    Station st;
    st.m_name = "STN";
    // A derived object in the Location slot and, below, a pair with its second marker left null
    // add more kinds of tag to the data that gets damaged.
    st.m_location = std::make_unique<Location3D>();
    Pair pair;
    pair.m_a = std::make_unique<Marker>();
    Archive out;
    for (auto& n : nodes) out.WriteObject(n.get());
    out.WriteObject(&st);
    out.WriteObject(&pair);
    out << std::string(300, 'z');
    const std::string good = out.TakeBuffer();

    // Reads in exactly the order of writing. Only ArchiveError counts as a clean failure: any
    // other exception leaves the lambda and fails the test.
    auto readAll = [](const std::string& bytes) {
        Archive in(bytes);
        try {
            for (int i = 0; i < 60; ++i) in.ReadRef<Node>();
            auto s = in.ReadOwned<Station>();
            auto p = in.ReadOwned<Pair>();
            in.ReadString();
        } catch (const ArchiveError&) {
            return false;
        }
        return true;
    };
    ASSERT_TRUE(readAll(good));
    // Every proper prefix must fail, even one short by a single byte, because the string at the
    // end needs all 300 of its characters.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        EXPECT_FALSE(readAll(good.substr(0, cut))) << cut;
    }
    for (int trial = 0; trial < 3000; ++trial) {
        std::string bad = good;
        int flips = 1 + static_cast<int>(rng() % 3);
        // Inverts one bit of one byte. Two flips may hit the same bit and cancel out, leaving the
        // data intact.
        for (int f = 0; f < flips; ++f) bad[rng() % bad.size()] ^= static_cast<char>(1 << (rng() % 8));
        // The result is ignored, since a flipped bit in a value still reads without error.
        readAll(bad);
    }
}

TEST(Archive, DeepNestingFailsInsteadOfExhaustingTheStack) {
    {
        // Moderate nesting reads.
        Bytes b;
        // The class header opens the first node's record. Each turn of the loop then adds a value,
        // a count of one and the tag 0x8001, which starts a new Node within the current one. The
        // last record has a count of zero and closes the chain, so 900 turns give 901 nodes.
        b.newClass("Node");
        for (int i = 0; i < 900; ++i) b.l(i).w(1).w(0x8001);
        b.l(900).w(0);
        Archive in(b.s);
        // Returns the outermost node once all the inner ones are complete.
        Node* top = in.ReadRef<Node>();
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(in.ReleaseUnadopted().size(), 901u);
    }
    // Each node refers to a new node inside its own record.
    Bytes b;
    b.newClass("Node");
    const int depth = 200000;
    // Eight bytes a level make 1.6 million bytes of input. Reading it recurses through Serialize
    // and ReadRef at each level, so the depth has to be limited by the reader and not by the
    // stack.
    for (int i = 0; i < depth; ++i) b.l(0).w(1).w(0x8001);
    Archive in(b.s);
    // Accepts an archive error of whatever kind; what matters is that it is thrown before the
    // stack runs out.
    EXPECT_THROW(in.ReadObject(nullptr), ArchiveError);
}

}  // namespace
