#pragma once
// Archive bytes built by hand, little-endian, for checking stored records
// and reading the layouts of older files.

#include <cstdint>
#include <cstring>
#include <string>

class RecordBytes {
public:
    RecordBytes& Byte(uint8_t v) {
        m_s.push_back(static_cast<char>(v));
        return *this;
    }
    RecordBytes& Word(uint16_t v) { return Byte(v & 0xFF).Byte(v >> 8); }
    RecordBytes& Long(int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        return Word(u & 0xFFFF).Word(u >> 16);
    }
    RecordBytes& Float(float v) {
        char raw[4];
        std::memcpy(raw, &v, 4);
        m_s.append(raw, 4);
        return *this;
    }
    RecordBytes& Double(double v) {
        char raw[8];
        std::memcpy(raw, &v, 8);
        m_s.append(raw, 8);
        return *this;
    }
    // A short string: its length byte, then its bytes.
    RecordBytes& String(const std::string& s) {
        Byte(static_cast<uint8_t>(s.size()));
        m_s += s;
        return *this;
    }
    // The null object reference.
    RecordBytes& Null() { return Word(0); }
    // A reference that brings in a class not seen before (schema 1).
    RecordBytes& NewClass(const std::string& name) {
        Word(0xFFFF).Word(1).Word(static_cast<uint16_t>(name.size()));
        m_s += name;
        return *this;
    }
    const std::string& str() const { return m_s; }

private:
    std::string m_s;
};
