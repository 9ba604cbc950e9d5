/*
 * Turns a graph of objects into a flat byte stream and back. Classes and objects draw their
 * indexes from one shared sequence, in order of first appearance, and later mentions carry the
 * index alone. Writer and reader must therefore number at the same points: a class after its name,
 * an object before its contents. While loading, m_loadArray also records who owns each object;
 * AdoptObject, ForgetAdoptedSince and ReleaseUnadopted update that record and the destructor acts
 * on it. Reads check the bytes left before they move m_pos.
 */
#include "platform/Archive.h"

#include <cstring>

#include "platform/TextCodec.h"

namespace {

// An object reference starts with a 16-bit tag. 1 to 0x7FFE name an earlier object and 0x8001 to
// 0xFFFE an earlier class; 0x7FFF announces a 32-bit value whose top bit marks a class. Keeping
// short indexes below 0x7FFF stops a class tag from coinciding with 0xFFFF, the new-class tag.
constexpr uint16_t kNullTag = 0;
constexpr uint16_t kNewClassTag = 0xFFFF;
constexpr uint16_t kClassTag = 0x8000;
constexpr uint32_t kBigClassTag = 0x80000000u;
constexpr uint16_t kBigObjectTag = 0x7FFF;
constexpr size_t kMaxClassNameLength = 64;  // names must be shorter
// Legitimate records nest a few levels; a damaged file must not be able to
// recurse until the stack runs out.
constexpr int kMaxNesting = 1000;

}  // namespace

ArchiveError::ArchiveError(Kind kind, const std::string& what)
    : std::runtime_error(what), m_kind(kind) {}

Archive::Archive() : m_storing(true) {}

Archive::Archive(std::string_view data) : m_storing(false), m_in(data) {
    m_loadArray.push_back({nullptr, nullptr, false});  // index 0: null reference
}

// Adopted objects are skipped because their owners delete them. A storing archive has an empty
// table, so the loop body never runs there.
Archive::~Archive() {
    // Objects nobody adopted, newest first.
    for (size_t i = m_loadArray.size(); i-- > 1;) {
        LoadEntry& entry = m_loadArray[i];
        if (entry.obj && !entry.adopted) delete entry.obj;
    }
}

void Archive::Reserve(size_t objects, size_t bytes) {
    m_storeMap.Reserve(objects);
    m_out.reserve(bytes);
}

// Only the bytes leave. The store map and the index count stay, so anything written afterwards
// still refers back to objects in the buffer already taken.
std::string Archive::TakeBuffer() {
    std::string out;
    out.swap(m_out);
    return out;
}

// Compares with what is left instead of adding n to m_pos, so a huge length from a damaged file
// cannot wrap round and pass.
void Archive::Need(size_t n) {
    if (n > Remaining())
        throw ArchiveError(ArchiveError::Kind::EndOfFile, "Unexpected end of file");
}

// --- primitives ------------------------------------------------------------

void Archive::WriteBytes(const void* data, size_t size) {
    m_out.append(static_cast<const char*>(data), size);
}

void Archive::ReadBytes(void* data, size_t size) {
    Need(size);
    std::memcpy(data, m_in.data() + m_pos, size);
    m_pos += size;
}

void Archive::WriteByte(uint8_t v) { m_out.push_back(static_cast<char>(v)); }

void Archive::WriteWord(uint16_t v) {
    char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    m_out.append(b, 2);
}

void Archive::WriteDWord(uint32_t v) {
    char b[4];
    for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    m_out.append(b, 4);
}

void Archive::WriteLong(int32_t v) { WriteDWord(static_cast<uint32_t>(v)); }

void Archive::WriteFloat(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    WriteDWord(bits);
}

void Archive::WriteDouble(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    // The low half goes first, which makes the eight bytes little-endian as a whole: 1.0, with
    // bits 0x3FF0000000000000, is written as 0 and then 0x3FF00000.
    WriteDWord(static_cast<uint32_t>(bits));
    WriteDWord(static_cast<uint32_t>(bits >> 32));
}

uint8_t Archive::ReadByte() {
    Need(1);
    return static_cast<uint8_t>(m_in[m_pos++]);
}

uint16_t Archive::ReadWord() {
    Need(2);
    // Read as unsigned bytes: a plain char of 0x80 or more may be negative, and its sign bits
    // would spill into the upper byte.
    auto p = reinterpret_cast<const unsigned char*>(m_in.data() + m_pos);
    m_pos += 2;
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t Archive::ReadDWord() {
    Need(4);
    auto p = reinterpret_cast<const unsigned char*>(m_in.data() + m_pos);
    m_pos += 4;
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

int32_t Archive::ReadLong() { return static_cast<int32_t>(ReadDWord()); }

float Archive::ReadFloat() {
    uint32_t bits = ReadDWord();
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

double Archive::ReadDouble() {
    uint64_t lo = ReadDWord();
    uint64_t hi = ReadDWord();
    uint64_t bits = lo | (hi << 32);
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

// --- strings and counts ----------------------------------------------------

void Archive::WriteString(std::string_view s) {
    // The length takes one, three or seven bytes: 254 is FE, 255 is FF FF 00, and 65534 is FF FF
    // FF FE FF 00 00. The middle form stops short of 0xFFFE because ReadString takes that word as
    // the mark of two-byte characters.
    const size_t n = s.size();
    if (n < 255) {
        WriteByte(static_cast<uint8_t>(n));
    } else if (n < 0xFFFE) {
        WriteByte(0xFF);
        WriteWord(static_cast<uint16_t>(n));
    } else {
        WriteByte(0xFF);
        WriteWord(0xFFFF);
        WriteDWord(static_cast<uint32_t>(n));
    }
    m_out.append(s.data(), n);
}

std::string Archive::ReadString() {
    bool wide = false;
    uint32_t length = ReadByte();
    if (length == 0xFF) {
        length = ReadWord();
        if (length == 0xFFFE) {
            // Two-byte characters follow, with a length prefix of their own.
            wide = true;
            length = ReadByte();
            if (length == 0xFF) {
                length = ReadWord();
                if (length == 0xFFFF) length = ReadDWord();
            }
        } else if (length == 0xFFFF) {
            length = ReadDWord();
        }
    }
    if (!wide) {
        // Checked before the copy, so a false length raises the error instead of allocating memory
        // for it.
        Need(length);
        std::string s(m_in.substr(m_pos, length));
        m_pos += length;
        return s;
    }
    // Here the length counts characters, not bytes. It is widened before doubling because in 32
    // bits 0x80000000 times 2 would become 0 and pass the check.
    Need(static_cast<size_t>(length) * 2);
    std::string s;
    s.reserve(length);
    for (uint32_t i = 0; i < length; ++i) {
        uint16_t ch = ReadWord();
        int byte = UnicodeToCp1252(ch);
        s.push_back(byte < 0 ? '?' : static_cast<char>(byte));
    }
    return s;
}

// 0xFFFF is the escape to the 32-bit form, so a count of exactly 65535 already needs it and takes
// six bytes.
void Archive::WriteCount(uint32_t count) {
    if (count < 0xFFFF) {
        WriteWord(static_cast<uint16_t>(count));
    } else {
        WriteWord(0xFFFF);
        WriteDWord(count);
    }
}

uint32_t Archive::ReadCount() {
    uint32_t count = ReadWord();
    if (count == 0xFFFF) count = ReadDWord();
    // Every element takes at least one byte: a larger count cannot be right.
    if (count > Remaining())
        throw ArchiveError(ArchiveError::Kind::EndOfFile,
                           "Unexpected end of file: collection count past the end");
    return count;
}

// --- object references -------------------------------------------------------

uint32_t Archive::NextIndex() {
    // Only the storing side advances a counter here. While loading, the next index is the table's
    // size, so the caller must push an entry after each call. The limit also keeps indexes clear
    // of the top bit, which marks classes.
    uint32_t next = m_storing ? m_storeCount : static_cast<uint32_t>(m_loadArray.size());
    if (next > kMaxMapCount)
        throw ArchiveError(ArchiveError::Kind::BadIndex, "Too many objects in one archive");
    if (m_storing) ++m_storeCount;
    return next;
}

void Archive::WriteClass(const CRuntimeClass* cls) {
    const int64_t found = m_storeMap.Find(cls);
    if (found >= 0) {
        const uint32_t index = static_cast<uint32_t>(found);
        if (index < kBigObjectTag) {
            WriteWord(static_cast<uint16_t>(kClassTag | index));
        } else {
            WriteWord(kBigObjectTag);
            WriteDWord(kBigClassTag | index);
        }
        return;
    }
    // A class seen for the first time is written out as tag, schema, name length and name without
    // a terminator. It takes its index only after that, ahead of the object that brought it in.
    WriteWord(kNewClassTag);
    WriteWord(cls->m_wSchema);
    const size_t length = std::strlen(cls->m_lpszClassName);
    WriteWord(static_cast<uint16_t>(length));
    m_out.append(cls->m_lpszClassName, length);
    m_storeMap.Insert(cls, NextIndex());
}

void Archive::WriteObject(const CObject* obj) {
    if (!obj) {
        WriteWord(kNullTag);
        return;
    }
    const int64_t found = m_storeMap.Find(obj);
    if (found >= 0) {
        const uint32_t index = static_cast<uint32_t>(found);
        if (index < kBigObjectTag) {
            WriteWord(static_cast<uint16_t>(index));
        } else {
            WriteWord(kBigObjectTag);
            WriteDWord(index);
        }
        return;
    }
    WriteClass(obj->GetRuntimeClass());
    // The object is entered before its contents are written, so a cycle back to it becomes a
    // back-reference instead of endless recursion. For a first object, its class takes index 1 and
    // the object 2; a second object of that class starts with 0x8001 and takes 3.
    m_storeMap.Insert(obj, NextIndex());
    // Serialize is not const in the object model; storing does not change it.
    const_cast<CObject*>(obj)->Serialize(*this);
}

CObject* Archive::ReadObject(const CRuntimeClass* expected) {
    // Short tags are brought to the 32-bit form by moving the class bit to the top: 0x8001 becomes
    // 0x80000001. The new-class tag 0xFFFF gets that bit too, so it passes the back-reference
    // branch below.
    const uint16_t tag = ReadWord();
    uint32_t obTag;
    if (tag == kBigObjectTag)
        obTag = ReadDWord();
    else
        obTag = (static_cast<uint32_t>(tag & kClassTag) << 16) | (tag & ~kClassTag);

    if (!(obTag & kBigClassTag)) {
        // A reference to an object read before, or null.
        const uint32_t index = obTag;
        if (index == 0) return nullptr;
        // Class entries and forgotten objects have a null obj, so a reference to either is refused
        // here.
        if (index >= m_loadArray.size() || !m_loadArray[index].obj)
            throw ArchiveError(ArchiveError::Kind::BadIndex,
                               "Reference to object index " + std::to_string(index) +
                                   " that was not read");
        CObject* obj = m_loadArray[index].obj;
        // Lets an adoption that follows at once find the entry without the pointer index.
        m_lastRead = index;
        if (expected && !obj->IsKindOf(expected))
            throw ArchiveError(ArchiveError::Kind::BadClass,
                               std::string("Object of class ") +
                                   obj->GetRuntimeClass()->m_lpszClassName + " where " +
                                   expected->m_lpszClassName + " is expected");
        return obj;
    }

    const CRuntimeClass* cls = nullptr;
    if (tag == kNewClassTag) {
        const uint16_t schema = ReadWord();
        const uint16_t length = ReadWord();
        if (length >= kMaxClassNameLength)
            throw ArchiveError(ArchiveError::Kind::BadClass,
                               "Class name of " + std::to_string(length) + " characters");
        Need(length);
        const std::string_view name = m_in.substr(m_pos, length);
        m_pos += length;
        cls = CRuntimeClass::FromName(name);
        if (!cls)
            throw ArchiveError(ArchiveError::Kind::BadClass,
                               "Unknown class \"" + std::string(name) + "\"");
        if (cls->m_wSchema != schema)
            throw ArchiveError(ArchiveError::Kind::BadSchema,
                               "Class " + std::string(name) + " stored with schema " +
                                   std::to_string(schema));
        // Called for its limit check alone; the push below is what takes the index.
        const uint32_t index = NextIndex();
        (void)index;
        m_loadArray.push_back({cls, nullptr, false});
    } else {
        const uint32_t index = obTag & ~kBigClassTag;
        if (index == 0 || index >= m_loadArray.size() || !m_loadArray[index].cls)
            throw ArchiveError(ArchiveError::Kind::BadIndex,
                               "Reference to class index " + std::to_string(index) +
                                   " that was not read");
        cls = m_loadArray[index].cls;
    }

    // Tested before the object is created, so nothing of an unexpected class is built or has its
    // Serialize run.
    if (expected && !cls->IsDerivedFrom(expected))
        throw ArchiveError(ArchiveError::Kind::BadClass,
                           std::string("Object of class ") + cls->m_lpszClassName + " where " +
                               expected->m_lpszClassName + " is expected");

    if (m_nesting >= kMaxNesting)
        throw ArchiveError(ArchiveError::Kind::BadIndex, "Objects nested too deeply");

    // The limit is checked before creation, while there is no object yet that would have to be
    // freed.
    NextIndex();
    CObject* obj = cls->CreateObject();
    if (!obj)
        throw ArchiveError(ArchiveError::Kind::BadClass,
                           std::string("Cannot create an object of class ") +
                               cls->m_lpszClassName);
    // Entered before Serialize for two reasons: contents that refer back to this object must find
    // it, and if Serialize throws, the archive already owns it and deletes it.
    m_loadArray.push_back({nullptr, obj, false});
    const size_t objIndex = m_loadArray.size() - 1;
    // Once built, the pointer index must learn of each new object, or a later AdoptObject would
    // not find it.
    if (m_loadIndexBuilt) m_loadIndex.Insert(obj, static_cast<uint32_t>(objIndex));

    ++m_nesting;
    // The depth is restored on failure too, so a caller that catches the error and reads on does
    // not start with levels already used up.
    try {
        obj->Serialize(*this);
    } catch (...) {
        --m_nesting;
        throw;
    }
    --m_nesting;
    // Set again after Serialize, because objects read inside it have moved m_lastRead to
    // themselves.
    m_lastRead = objIndex;
    return obj;
}

uint32_t Archive::WrittenIndex(const CObject* obj) const {
    const int64_t found = obj ? m_storeMap.Find(obj) : -1;
    return found > 0 ? static_cast<uint32_t>(found) : 0;
}

CObject* Archive::ObjectAt(uint32_t index, const CRuntimeClass* expected) const {
    if (index == 0 || index >= m_loadArray.size()) return nullptr;
    // A class entry has no object, so its index yields null like one that is out of range.
    CObject* obj = m_loadArray[index].obj;
    return obj && (!expected || obj->IsKindOf(expected)) ? obj : nullptr;
}

void Archive::AdoptObject(CObject* obj) {
    if (!obj) return;
    int64_t index = -1;
    // Usual case: the object was just returned by ReadObject. The comparison with obj matters
    // because m_lastRead may still name an earlier read.
    if (m_lastRead < m_loadArray.size() && m_loadArray[m_lastRead].obj == obj) {
        index = static_cast<int64_t>(m_lastRead);
    } else {
        if (!m_loadIndexBuilt) {
            for (size_t i = 1; i < m_loadArray.size(); ++i)
                if (m_loadArray[i].obj) m_loadIndex.Insert(m_loadArray[i].obj, static_cast<uint32_t>(i));
            m_loadIndexBuilt = true;
        }
        index = m_loadIndex.Find(obj);
    }
    // Reached with an unknown object or one already adopted, the code falls through to the same
    // error.
    if (index >= 0 && !m_loadArray[static_cast<size_t>(index)].adopted) {
        m_loadArray[static_cast<size_t>(index)].adopted = true;
        return;
    }
    throw ArchiveError(ArchiveError::Kind::BadIndex,
                           std::string("Object of class ") + obj->GetRuntimeClass()->m_lpszClassName +
                               " owned twice");
}

void Archive::ForgetAdoptedSince(size_t mark) {
    bool forgot = false;
    for (size_t i = mark; i < m_loadArray.size(); ++i) {
        LoadEntry& entry = m_loadArray[i];
        if (entry.obj && entry.adopted) {
            // The entry is emptied but not removed, since removing it would shift the indexes of
            // everything read later. With a null obj, ReadObject rejects references to it and the
            // destructor passes it by.
            entry.obj = nullptr;
            forgot = true;
        }
    }
    // The pointer index may name freed objects now; it is rebuilt when next
    // needed.
    if (forgot && m_loadIndexBuilt) {
        m_loadIndex = PtrIndexMap();
        m_loadIndexBuilt = false;
    }
}

std::vector<std::unique_ptr<CObject>> Archive::ReleaseUnadopted() {
    std::vector<std::unique_ptr<CObject>> out;
    for (size_t i = 1; i < m_loadArray.size(); ++i) {
        LoadEntry& entry = m_loadArray[i];
        if (entry.obj && !entry.adopted) {
            // Marked as adopted so that the destructor leaves the object to the caller. Its entry
            // stays, and later back-references still resolve to it.
            entry.adopted = true;
            out.emplace_back(entry.obj);
        }
    }
    return out;
}
