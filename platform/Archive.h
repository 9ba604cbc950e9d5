#pragma once
// Binary object archive, byte-compatible with the MFC archive format that job
// files, solar archives and the stroke-font file are stored in:
// little-endian primitives, length-prefixed strings, collection counts and
// object references with class tags and back-references.
//
// A storing archive appends to an in-memory buffer; a loading archive reads
// from a byte range that must outlive it. Any fault while loading raises an
// ArchiveError; a damaged file never crashes, hangs or allocates without bound.
//
// Ownership while loading: objects created by ReadObject belong to the
// archive until someone adopts them (ReadOwned or Adopt). Whatever is left
// unadopted is deleted with the archive, unless ReleaseUnadopted hands it
// over first. So a failed load leaks nothing and frees nothing twice.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Object.h"
#include "platform/PtrIndexMap.h"

class ArchiveError : public std::runtime_error {
public:
    enum class Kind {
        EndOfFile,   // the data ended early, or a count or length runs past it
        BadClass,    // unknown, overlong or unexpected class
        BadSchema,   // stored schema differs from the class's
        BadIndex,    // reference to an index not read, or too many indexes
    };
    ArchiveError(Kind kind, const std::string& what);
    Kind GetKind() const { return m_kind; }

private:
    Kind m_kind;
};

class Archive {
public:
    // Largest number of indexes (classes and objects) one archive may hold.
    static constexpr uint32_t kMaxMapCount = 1073741821;

    // A storing archive, writing into its own buffer.
    Archive();
    // A loading archive over `data`, which must stay alive as long as it.
    explicit Archive(std::string_view data);
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool IsStoring() const { return m_storing; }
    bool IsLoading() const { return !m_storing; }

    // Storing: what has been written so far.
    const std::string& Buffer() const { return m_out; }
    std::string TakeBuffer();
    // Storing: room for about `objects` objects and `bytes` bytes, so a
    // large store is written without growing its tables step by step (each
    // step a fresh block of memory the system hands out page by page).
    void Reserve(size_t objects, size_t bytes);
    // Loading: read position and bytes left.
    size_t Position() const { return m_pos; }
    size_t Remaining() const { return m_in.size() - m_pos; }
    bool AtEnd() const { return Remaining() == 0; }

    // Primitives (little-endian).
    void WriteByte(uint8_t v);
    void WriteWord(uint16_t v);
    void WriteLong(int32_t v);
    void WriteDWord(uint32_t v);
    void WriteFloat(float v);
    void WriteDouble(double v);
    void WriteBytes(const void* data, size_t size);
    uint8_t ReadByte();
    uint16_t ReadWord();
    int32_t ReadLong();
    uint32_t ReadDWord();
    float ReadFloat();
    double ReadDouble();
    void ReadBytes(void* data, size_t size);

    // Strings of one-byte (Windows-1252) characters. Reading also accepts the
    // two-byte character form and converts it to one-byte characters.
    void WriteString(std::string_view s);
    std::string ReadString();

    // Counts of collections. Reading checks the count against the bytes left
    // (every element takes at least one byte).
    void WriteCount(uint32_t count);
    uint32_t ReadCount();

    // Object references. Writing a null pointer writes the null tag; an
    // object written before is written as a back-reference.
    void WriteObject(const CObject* obj);
    // Reads one reference whose class must be `expected` or derive from it
    // (any class when `expected` is null). Answers null for the null tag.
    CObject* ReadObject(const CRuntimeClass* expected);

    // Typed forms. ReadRef leaves ownership with the archive (the object is
    // shared, its owner adopts it elsewhere); ReadOwned adopts at once.
    template <class T>
    T* ReadRef() {
        return static_cast<T*>(ReadObject(T::ThisClass()));
    }
    template <class T>
    std::unique_ptr<T> ReadOwned() {
        return Adopt(ReadRef<T>());
    }
    // Takes ownership of an object this archive created and has not handed
    // out before. A second adoption of the same object is a bad-index error
    // (a damaged file naming one owned object twice).
    template <class T>
    std::unique_ptr<T> Adopt(T* obj) {
        AdoptObject(obj);
        return std::unique_ptr<T>(obj);
    }
    // Loading: a mark of what has been read so far, and forgetting the
    // objects adopted since a mark, for an owner that has freed them (a
    // record read only to be skipped). A later reference to one is a
    // bad-index error instead of a pointer to freed memory.
    size_t GetLoadMark() const { return m_loadArray.size(); }
    void ForgetAdoptedSince(size_t mark);
    // Objects read but never adopted, handed to the caller (in reading order).
    std::vector<std::unique_ptr<CObject>> ReleaseUnadopted();

    // The archive's own index of an object, for a record after the objects
    // that names them without writing them again. Storing: the index `obj`
    // was written under, 0 when it was not written. Loading: the object
    // read under `index` when it is of class `expected` or derives from it,
    // else null (never read, a class, or forgotten).
    uint32_t WrittenIndex(const CObject* obj) const;
    CObject* ObjectAt(uint32_t index, const CRuntimeClass* expected) const;
    // The index the next class or object would take: as many indexes as
    // were written or read so far, the null reference's included.
    uint32_t NextObjectIndex() const {
        return m_storing ? m_storeCount : static_cast<uint32_t>(m_loadArray.size());
    }

    // Shorthand in the MFC style.
    Archive& operator<<(uint8_t v) { WriteByte(v); return *this; }
    Archive& operator<<(uint16_t v) { WriteWord(v); return *this; }
    Archive& operator<<(int16_t v) { WriteWord(static_cast<uint16_t>(v)); return *this; }
    Archive& operator<<(int32_t v) { WriteLong(v); return *this; }
    Archive& operator<<(uint32_t v) { WriteDWord(v); return *this; }
    Archive& operator<<(float v) { WriteFloat(v); return *this; }
    Archive& operator<<(double v) { WriteDouble(v); return *this; }
    Archive& operator<<(const std::string& v) { WriteString(v); return *this; }
    Archive& operator<<(const CObject* v) { WriteObject(v); return *this; }
    Archive& operator>>(uint8_t& v) { v = ReadByte(); return *this; }
    Archive& operator>>(uint16_t& v) { v = ReadWord(); return *this; }
    Archive& operator>>(int16_t& v) { v = static_cast<int16_t>(ReadWord()); return *this; }
    Archive& operator>>(int32_t& v) { v = ReadLong(); return *this; }
    Archive& operator>>(uint32_t& v) { v = ReadDWord(); return *this; }
    Archive& operator>>(float& v) { v = ReadFloat(); return *this; }
    Archive& operator>>(double& v) { v = ReadDouble(); return *this; }
    Archive& operator>>(std::string& v) { v = ReadString(); return *this; }

private:
    void Need(size_t n);
    void AdoptObject(CObject* obj);
    void WriteClass(const CRuntimeClass* cls);
    uint32_t NextIndex();

    bool m_storing;
    std::string m_out;
    std::string_view m_in;
    size_t m_pos = 0;

    // Storing: index of every class and object written.
    PtrIndexMap m_storeMap;
    uint32_t m_storeCount = 1;  // index 0 is the null reference

    // Loading: what each index stands for.
    struct LoadEntry {
        const CRuntimeClass* cls;  // set for class entries
        CObject* obj;              // set for object entries
        bool adopted;              // the object has an owner outside the archive
    };
    std::vector<LoadEntry> m_loadArray;  // [0] is the null reference
    // Object -> its index in m_loadArray. Built only when an object other
    // than the one just read is adopted; most adoptions take the one just
    // read, which m_lastRead names.
    PtrIndexMap m_loadIndex;
    bool m_loadIndexBuilt = false;
    size_t m_lastRead = 0;
    int m_nesting = 0;
};
