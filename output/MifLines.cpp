/*
 * Cuts a file into lines, reads numbers out of text, builds labels from rows and remembers where a
 * label text was last put. Bytes go from read() into one buffer; Next hands out views into it and
 * calls Fill when no whole line is left, and Fill moves the kept bytes to the front and lets
 * ReadMore add to them. Places told to a caller are file offsets, turned into buffer indexes by
 * taking off m_base, so they outlive such a move. A place to return to after reading ahead has to
 * be pinned first, or Fill may drop its bytes.
 */
#include "output/MifLines.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>

#include "platform/FileNumbers.h"
#include "platform/Format.h"

// ---- Lines -------------------------------------------------------------------

MifLineSource::MifLineSource(size_t blockSize) : m_blockSize(blockSize > 0 ? blockSize : 1) {}

MifLineSource::~MifLineSource() { Close(); }

// Leaves m_openFailure alone, so the reason Open has just stored survives its own call here. With
// m_ended true and no bytes held, Next on a closed source answers false without touching the
// descriptor.
void MifLineSource::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    m_at = m_end = 0;
    m_base = m_lastStart = m_pin = 0;
    m_pinned = false;
    m_ended = true;
    m_readFailed = false;
    m_line = 0;
}

void MifLineSource::StepOverByteOrderMark() {
    if (m_end >= 3 && std::memcmp(m_buffer.data(), "\xEF\xBB\xBF", 3) == 0) {
        m_at = 3;
        m_lastStart = 3;
    }
}

bool MifLineSource::Open(const std::filesystem::path& path) {
    Close();
    m_openFailure.clear();
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) {
        m_openFailure = std::strerror(errno);
        return false;
    }
    m_buffer.resize(m_blockSize);
    m_ended = false;
    // A folder opens but does not read: refused as an unreadable file.
    if (ReadMore() < 0) {
        m_openFailure = std::strerror(errno);
        Close();
        return false;
    }
    StepOverByteOrderMark();
    return true;
}

void MifLineSource::OpenBytes(std::string_view bytes) {
    Close();
    m_buffer.assign(bytes.begin(), bytes.end());
    m_end = bytes.size();
    StepOverByteOrderMark();
}

long MifLineSource::ReadMore() {
    ssize_t got = 0;
    do {
        got = ::read(m_fd, m_buffer.data() + m_end, m_buffer.size() - m_end);
    } while (got < 0 && errno == EINTR);
    if (got > 0) {
        m_end += static_cast<size_t>(got);
        return got;
    }
    // The end, or a read that failed half way: nothing more is read, and a
    // failure is kept for the reader to say.
    if (got < 0) m_readFailed = true;
    m_ended = true;
    ::close(m_fd);
    // Marks the descriptor as gone, so that Close does not close a number the system may have
    // given to another file.
    m_fd = -1;
    return got;
}

bool MifLineSource::Fill() {
    if (m_ended) return false;
    // Bytes before the smaller of the read position and the pin are dropped. With m_base 1000,
    // m_at 600 and a pin at 1200, keep falls from 600 to 200 and the bytes from offset 1200 on
    // stay.
    size_t keep = m_at;
    if (m_pinned && m_pin - m_base < keep) keep = static_cast<size_t>(m_pin - m_base);
    if (keep > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + keep, m_end - keep);
        m_base += keep;
        m_at -= keep;
        m_end -= keep;
    }
    // A line longer than a block, or a long look ahead: the block grows.
    if (m_end == m_buffer.size()) m_buffer.resize(m_buffer.size() * 2);
    return ReadMore() > 0;
}

bool MifLineSource::Next(std::string_view& line) {
    for (;;) {
        const size_t left = m_end - m_at;
        if (left > 0) {
            // Worked out anew on each pass, because Fill may have moved the bytes or reallocated
            // the buffer.
            const char* begin = m_buffer.data() + m_at;
            const auto* newline = static_cast<const char*>(std::memchr(begin, '\n', left));
            if (newline || m_ended) {
                const size_t length = newline ? static_cast<size_t>(newline - begin) : left;
                m_lastStart = m_base + m_at;
                // For "ab\r\ncd" the first call steps 4 bytes and gives "ab", the second gives
                // "cd" at the end of the file, and the third finds nothing left. A file ending in
                // "\n" gives no empty line after it.
                m_at += newline ? length + 1 : length;
                line = std::string_view(begin, length);
                if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
                ++m_line;
                return true;
            }
        } else if (m_ended) {
            return false;
        }
        // The result can be ignored: when it is false m_ended is set, and the next pass gives the
        // remaining bytes as the last line or stops.
        Fill();
    }
}

void MifLineSource::Rewind(const Place& place) {
    const uint64_t next = place.next < m_base ? m_base : place.next;
    m_at = static_cast<size_t>(next - m_base);
    m_lastStart = place.last;
    m_line = place.line;
}

void MifLineSource::Pin(const Place& place) {
    m_pin = place.next < m_base ? m_base : place.next;
    m_pinned = true;
}

// ---- Numbers -----------------------------------------------------------------

namespace {

bool IsMifSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

double ParseMifNumber(std::string_view text, size_t* used) {
    size_t at = 0;
    while (at < text.size() && IsMifSpace(text[at])) ++at;
    size_t start = at;
    // from_chars takes no leading "+", so the parse starts after it; a "-" stays inside the parsed
    // range.
    if (at < text.size() && text[at] == '+') start = ++at;
    else if (at < text.size() && text[at] == '-') ++at;
    // from_chars rounds correctly, as strtod does; what it does not take
    // the same way (a sign after "+", "inf", "nan", out of range) goes the
    // long way.
    if (at < text.size() && ((text[at] >= '0' && text[at] <= '9') || text[at] == '.')) {
        double value = 0.0;
        const char* end = text.data() + text.size();
        const auto [stop, error] =
            std::from_chars(text.data() + start, end, value, std::chars_format::general);
        if (error == std::errc() && std::isfinite(value)) {
            // Counted from the start of the text, blanks and sign included: "  -12.5x" gives 7.
            if (used) *used = static_cast<size_t>(stop - text.data());
            return value;
        }
    }
    return ParseDoublePrefix(text, used);
}

size_t ReadMifNumbers(std::string_view text, double* out, size_t count) {
    size_t got = 0;
    const auto separates = [](char c) {
        return std::isspace(static_cast<unsigned char>(c)) || c == ',';
    };
    while (got < count) {
        size_t at = 0;
        while (at < text.size() && separates(text[at])) ++at;
        size_t end = at;
        while (end < text.size() && !separates(text[end])) ++end;
        if (!ReadFileNumber(text.substr(at, end - at), out[got])) break;
        ++got;
        // Cuts off the field just read; its separator is skipped on the next pass, so a run of
        // blanks and commas counts as one separator.
        text.remove_prefix(end);
    }
    return got;
}

// ---- Labels ------------------------------------------------------------------

void AppendMidLabel(std::string_view row, char delimiter, const std::vector<uint8_t>& chosen,
                    std::string& label) {
    const size_t limit = chosen.size();
    size_t field = 0;
    // With ',' and chosen {0, 1, 0}, the row 1,"A, B",7 gives "A, B ": the comma inside the quotes
    // does not split. An empty `chosen` takes no field, so nothing is appended.
    bool taken = limit > 0 && chosen[0];
    bool quoted = false;
    for (size_t i = 0; i < row.size(); ++i) {
        const char c = row[i];
        if (c == '"') {
            if (quoted && i + 1 < row.size() && row[i + 1] == '"') {
                if (taken) label += '"';
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == delimiter && !quoted && (limit == 0 || field + 1 < limit)) {
            if (taken) label += ' ';
            ++field;
            taken = field < limit && chosen[field];
        } else if (taken) {
            // Runs of plain bytes go in at once.
            size_t end = i + 1;
            while (end < row.size() && row[end] != '"' && row[end] != delimiter) ++end;
            label.append(row.data() + i, end - i);
            i = end - 1;
        }
    }
    if (taken) label += ' ';
}

// ---- Placed labels -------------------------------------------------------------

namespace {

uint32_t HashOfLabel(std::string_view text) {
    const uint64_t hash = std::hash<std::string_view>{}(text);
    return static_cast<uint32_t>(hash ^ (hash >> 32));
}

}  // namespace

MifPlacedLabels::Placed& MifPlacedLabels::Lookup(std::string_view text, bool& fresh) {
    // At most half the slots in use.
    if ((m_entries.size() + 1) * 2 > m_slots.size()) Grow();
    const uint32_t hash = HashOfLabel(text);
    const size_t mask = m_slots.size() - 1;
    size_t at = hash & mask;
    for (;; at = (at + 1) & mask) {
        const Slot& slot = m_slots[at];
        if (slot.entry == 0) break;
        if (slot.hash != hash) continue;
        Entry& entry = m_entries[slot.entry - 1];
        if (entry.length == text.size() &&
            std::memcmp(m_pool.data() + entry.offset, text.data(), text.size()) == 0) {
            fresh = false;
            return entry.at;
        }
    }
    fresh = true;
    m_entries.push_back({m_pool.size(), text.size(), {}});
    m_pool.append(text);
    m_slots[at] = {hash, static_cast<uint32_t>(m_entries.size())};
    // The reference points into m_entries, so a later Lookup that adds an entry may invalidate it.
    return m_entries.back().at;
}

void MifPlacedLabels::Grow() {
    std::vector<Slot> old = std::move(m_slots);
    // The size stays a power of two, which the mask needs; 64 slots hold 32 entries and the 33rd
    // doubles them.
    m_slots.assign(old.empty() ? 64 : old.size() * 2, Slot{0, 0});
    const size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.entry == 0) continue;
        size_t at = slot.hash & mask;
        while (m_slots[at].entry != 0) at = (at + 1) & mask;
        m_slots[at] = slot;
    }
}

void MifPlacedLabels::Clear() {
    // Fresh objects give the memory back, where clear() would keep the capacity.
    m_pool = std::string();
    m_entries = std::vector<Entry>();
    m_slots = std::vector<Slot>();
}
