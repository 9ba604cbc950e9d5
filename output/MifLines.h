#pragma once
// The pieces the MapInfo reader walks its pair with: the lines of a file
// read in blocks (a district's pair runs to tens of megabytes, and memory
// first touched is what an import of that size spends most of its time
// on), numbers, the label of a .mid row, and the texts already placed.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The lines of a file, split at "\n", a "\r" before it dropped, a last line
// without one given as it is. A line given stays valid until the next
// call; the reader can go back to the start of the line it was just given,
// or to a place it pinned before reading ahead.
class MifLineSource {
public:
    static constexpr size_t kBlockSize = size_t{1} << 20;

    // Where the next line starts, and where the line last given started.
    struct Place {
        uint64_t next = 0;
        uint64_t last = 0;
        uint64_t line = 0;
    };

    explicit MifLineSource(size_t blockSize = kBlockSize);
    ~MifLineSource();
    MifLineSource(const MifLineSource&) = delete;
    MifLineSource& operator=(const MifLineSource&) = delete;

    // Opens the file and reads its first block: false, with nothing held,
    // when it cannot be opened or read. A UTF-8 byte order mark before the
    // first line is stepped over.
    bool Open(const std::filesystem::path& path);
    // Why the last Open failed (the system's reason), empty when it opened.
    const std::string& OpenFailure() const { return m_openFailure; }
    // The bytes given as the whole file.
    void OpenBytes(std::string_view bytes);
    void Close();

    bool Next(std::string_view& line);
    // The line just given comes again.
    void PutBack() {
        m_at = static_cast<size_t>(m_lastStart - m_base);
        if (m_line > 0) --m_line;
    }
    Place Tell() const { return {m_base + m_at, m_lastStart, m_line}; }
    // The number (1-based) of the line last given.
    uint64_t LineNumber() const { return m_line; }
    // True when a read failed before the end of the file: the lines given
    // are not the whole file.
    bool ReadFailed() const { return m_readFailed; }
    // Back to a place told since the last line given, or since the pin.
    void Rewind(const Place& place);
    // Keeps the bytes from `place` on until Unpin, for reading ahead.
    void Pin(const Place& place);
    void Unpin() { m_pinned = false; }

private:
    void StepOverByteOrderMark();
    // Moves the bytes still wanted to the front and reads more: false at
    // the end of the file or on a read error.
    bool Fill();
    // Reads into the free end of the buffer: bytes read, 0 at the end, -1
    // on an error; the file is closed at either.
    long ReadMore();

    int m_fd = -1;
    std::string m_openFailure;
    std::vector<char> m_buffer;
    size_t m_blockSize;
    size_t m_at = 0;   // next unread byte
    size_t m_end = 0;  // end of the bytes held
    uint64_t m_base = 0;  // file offset of m_buffer[0]
    uint64_t m_lastStart = 0;
    uint64_t m_pin = 0;
    bool m_pinned = false;
    bool m_ended = true;
    bool m_readFailed = false;
    uint64_t m_line = 0;
};

// A number as the platform's ParseDoublePrefix reads it (leading blanks,
// sign, digits, point, exponent; 0 and `used` 0 when none or when it would
// overflow), the same double for every form, the common forms without
// strtod.
double ParseMifNumber(std::string_view text, size_t* used);

// Up to `count` numbers separated by blanks or commas; how many were read.
// Each number is a whole field: the reading stops at the first field that
// is not a number ("1OO" gives none, not 1).
size_t ReadMifNumbers(std::string_view text, double* out, size_t count);

// The label of a .mid row: the fields split at `delimiter` outside double
// quotes, into at most `fields` (the rest joins the last; 0 no limit),
// quotes removed and a doubled quote inside quotes kept as one; each
// chosen field of the row (`chosen[i]` non-zero) and a blank after it,
// appended to `label`.
void AppendMidLabel(std::string_view row, char delimiter, const std::vector<uint8_t>& chosen,
                    std::string& label);

// The place each label text last went, for leaving out repeats: texts in
// one pool, an open-addressed table over them holding each entry's hash so
// that a probe rarely reads an entry.
class MifPlacedLabels {
public:
    struct Placed {
        double x = 0.0;
        double y = 0.0;
    };
    // The place of the text; a new entry (`fresh`, its place unset) when
    // the text has not been placed.
    Placed& Lookup(std::string_view text, bool& fresh);
    void Clear();
    size_t Size() const { return m_entries.size(); }

private:
    struct Entry {
        uint64_t offset;  // in the pool
        uint64_t length;
        Placed at;
    };
    struct Slot {
        uint32_t hash;
        uint32_t entry;  // index + 1; 0 empty
    };
    void Grow();

    std::string m_pool;
    std::vector<Entry> m_entries;
    std::vector<Slot> m_slots;
};
