/*
 * Cuts file contents held in a string into lines, then into named fields or route blocks that a
 * test can compare. Both readers start from CrLfLines; ReadRecords slices each line by a Table of
 * offsets, while ReadTps walks the lines from one "END" to the next and splits station lines at
 * commas. Format errors are recorded as non-fatal test failures, so reading goes on and the caller
 * still gets a result, possibly a partial one. The functions keep no state between calls.
 */
#pragma once
// A reader of the department's submission files written from their column
// tables alone, sharing nothing with the program's own readers: it checks
// each record's width and CR LF and hands back the fields, blanks trimmed.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace varlo_columns {

// One field of a record; start counts characters from 0. In the tables below each column begins
// where the one before it ends.
struct Column {
    const char* name;
    size_t start;
    size_t width;
};

// The width is that of the whole record without its CR LF, and equals the end of the last column.
struct Table {
    size_t width;
    std::vector<Column> columns;
};

using Record = std::map<std::string, std::string>;

// The last column ends at 49 + 3 = 52, the record width. Inline lets several test sources include
// the header and share one table.
inline const Table kJob{52,
                        {{"number", 0, 18},
                         {"completed", 18, 10},
                         {"approved", 28, 10},
                         {"startVolume", 38, 4},
                         {"startPage", 42, 3},
                         {"endVolume", 45, 4},
                         {"endPage", 49, 3}}};
inline const Table kBkl{61, {{"book", 0, 8}, {"number", 8, 18}, {"assistant", 26, 35}}};
inline const Table kBdy{163,
                        {{"upi", 0, 16},
                         {"fromMark", 16, 13},
                         {"fromStone", 29, 10},
                         {"fromE", 39, 12},
                         {"fromN", 51, 12},
                         {"fromType", 63, 1},
                         {"bearing", 64, 9},
                         {"distance", 73, 10},
                         {"unit", 83, 3},
                         {"toMark", 86, 13},
                         {"toStone", 99, 10},
                         {"toE", 109, 12},
                         {"toN", 121, 12},
                         {"toType", 133, 1},
                         {"class", 134, 1},
                         {"lineCode", 135, 2},
                         {"valueCode", 137, 2},
                         {"cp", 139, 12},
                         {"remark", 151, 12}}};
inline const Table kLot{59,
                        {{"upi", 0, 16},
                         {"x", 16, 12},
                         {"y", 28, 12},
                         {"area", 40, 16},
                         {"unit", 56, 3}}};
inline const Table kNcp{92,
                        {{"from", 0, 10},
                         {"fromMark", 10, 10},
                         {"fromStone", 20, 10},
                         {"to", 30, 10},
                         {"toMark", 40, 10},
                         {"toStone", 50, 10},
                         {"bearing", 60, 10},
                         {"distance", 70, 10},
                         {"book", 80, 10},
                         {"valueCode", 90, 2}}};

// Strips spaces only, at both ends, and keeps those inside. The test for a field of nothing but
// blanks is needed because substr throws when its start lies past the end.
inline std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Every CR LF line of `bytes`; a line without its CR or a last line
// without CR LF fails the test.
inline std::vector<std::string> CrLfLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t end = bytes.find("\r\n", at);
        // The unfinished tail is reported but not returned, and the loop has to stop because there
        // is no next line start.
        if (end == std::string::npos) {
            ADD_FAILURE() << "line without CR LF: " << bytes.substr(at);
            break;
        }
        const std::string line = bytes.substr(at, end - at);
        // The search looks for the CR LF pair, so a lone LF stays inside the line: "a\nb\r\n"
        // comes back as one line and a failure.
        EXPECT_EQ(line.find('\n'), std::string::npos) << "bare LF in " << line;
        lines.push_back(line);
        at = end + 2;
    }
    return lines;
}

inline std::vector<Record> ReadRecords(const std::string& bytes, const Table& table) {
    std::vector<Record> records;
    for (const std::string& line : CrLfLines(bytes)) {
        // A wrong width does not stop the reading; the line is still cut at the table's offsets.
        EXPECT_EQ(line.size(), table.width) << "[" << line << "]";
        Record record;
        // A short line gives empty text for columns starting at or past its end, which also keeps
        // substr within range. A column that is only partly there gives what remains.
        for (const Column& column : table.columns)
            record[column.name] =
                column.start < line.size() ? Trim(line.substr(column.start, column.width)) : "";
        records.push_back(std::move(record));
    }
    return records;
}

// One block of the route file: its header, its station names and, for a
// known station, its coordinate line.
struct TpsBlock {
    std::string header;
    std::vector<std::string> stations;
    std::string coordinates;
};

// Keeps empty parts: "A,,B," gives "A", "", "B" and "", and an empty text gives one empty part.
inline std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> parts;
    size_t at = 0;
    while (true) {
        const size_t comma = text.find(',', at);
        // At the last part comma is npos, so the length is huge and substr cuts it at the end of
        // the text.
        parts.push_back(text.substr(at, comma - at));
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return parts;
}

// Blocks of header, lines, "END"; every block must end with "END".
inline std::vector<TpsBlock> ReadTps(const std::string& bytes) {
    std::vector<TpsBlock> blocks;
    const std::vector<std::string> lines = CrLfLines(bytes);
    // The index moves only inside the body, since a block takes a varying number of lines.
    for (size_t i = 0; i < lines.size();) {
        TpsBlock block;
        block.header = lines[i++];
        // Searching backwards from position 0 can only match at the start, which makes this a
        // prefix test.
        const bool known = block.header.rfind("K,", 0) == 0;
        while (i < lines.size() && lines[i] != "END") {
            if (known) {
                EXPECT_TRUE(block.coordinates.empty()) << "two coordinate lines in " << block.header;
                block.coordinates = lines[i];
            } else {
                const std::vector<std::string> names = SplitCommas(lines[i]);
                EXPECT_LE(names.size(), 20u) << lines[i];
                // Stations continued over several lines are joined in order into one list.
                block.stations.insert(block.stations.end(), names.begin(), names.end());
            }
            ++i;
        }
        // Without an "END" the index has reached the line count. The failure is recorded, the step
        // below moves past the end, and the block is still returned before the loop stops.
        EXPECT_LT(i, lines.size()) << "block " << block.header << " without END";
        ++i;
        blocks.push_back(std::move(block));
    }
    return blocks;
}

}  // namespace varlo_columns
