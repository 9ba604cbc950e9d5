#pragma once
// The report device of the computation benchmarks: report text is kept in
// memory on pages of 60 lines, so the report writers' work is measured
// without the disk.

#include <cstdint>
#include <string>
#include <string_view>

#include "output/OutputDevice.h"

class MemoryDevice : public OutputDevice {
public:
    int16_t WriteText(std::string_view line) override {
        m_bytes.append(line);
        ++m_lines;
        return 1;
    }
    int16_t WriteLine(const std::string& line) override { return WriteText(line); }
    int16_t GetPageLength() const override { return kPageLines; }
    int32_t GetLinesOnPage() const override { return m_lines % kPageLines; }

    static constexpr int kPageLines = 60;
    std::string m_bytes;
    int32_t m_lines = 0;
};
