#pragma once
// A report device for tests: keeps every text the reports write, byte for
// byte, and answers the page questions from settable values. A report
// never ends a page here (EnsureLines answers 0), so a whole report lands
// in m_bytes. The device's own page parts can be written as markers, so a
// test or a golden file shows where they fall.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "output/OutputDevice.h"
#include "platform/Codes.h"

class TextCaptureDevice : public OutputDevice {
public:
    int16_t WriteText(std::string_view line) override {
        m_bytes.append(line);
        ++m_lines;
        return kDone;
    }
    int16_t WriteLine(const std::string& line) override { return WriteText(line); }
    // Recorded; the lines always fit.
    int16_t EnsureLines(int16_t lines) override {
        m_ensured.push_back(lines);
        return 0;
    }
    // With m_markHeadings a "<heading>" line, answering 1; without, no
    // heading is written and the answer is 0, so the reports leave out
    // their title lines as well.
    int16_t WriteSheetHeading() override {
        if (!m_markHeadings) return kFailed;
        m_bytes += "<heading>\r\n";
        return kDone;
    }
    void WriteRule() override {
        if (m_markPages) m_bytes += "<rule>\r\n";
    }
    void EndPage() override {
        if (m_markPages) m_bytes += "<end page>\r\n";
    }
    int16_t GetPageLength() const override { return m_pageLength; }
    int32_t GetLinesOnPage() const override { return m_lines; }
    int16_t GetReportKind() const override { return m_kind; }
    void AddFieldBooks(const std::string& list) override { m_fieldBooks.push_back(list); }
    void ClearFieldBooks() override { m_fieldBooks.clear(); }
    int32_t NextSerialNumber() override { return ++m_serial; }

    // The field books handed over last; empty when none were since the
    // last clear.
    std::string LastFieldBooks() const {
        return m_fieldBooks.empty() ? std::string() : m_fieldBooks.back();
    }

    // ---- Settings

    // Sheet headings as "<heading>" lines.
    bool m_markHeadings = false;
    // Rules and page ends as "<rule>" and "<end page>" lines.
    bool m_markPages = false;
    // Answer of GetPageLength: the reports write their closing rule and
    // blank line only with two lines left on the page, so 0 leaves them
    // out.
    int16_t m_pageLength = 1000;
    // Answer of GetReportKind (1 writes connection lines as their own
    // report, any other kind as the closing totals).
    int16_t m_kind = 0;

    // ---- What was written

    std::string m_bytes;
    // Texts written since the test last set it: the lines on the page.
    // Markers do not count.
    int32_t m_lines = 0;
    // The lines asked for by each EnsureLines, in order.
    std::vector<int16_t> m_ensured;
    // Every field-book list handed over since the last clear, in order.
    std::vector<std::string> m_fieldBooks;
    // The last serial number answered; the first answer is 1.
    int32_t m_serial = 0;
};
