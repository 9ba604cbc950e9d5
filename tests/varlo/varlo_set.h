/*
 * Builds a matching set of fixed-column and comma-separated text files, so a reader can be run on
 * known data. WriteSmallSet is the entry point: it makes the folder, has the record builders fill
 * blank records through Put, adds the line end to each record and writes one file per extension.
 * The records depend on each other: the lot and its boundary lines carry the same identifier, and
 * the line records join the stations the traverse lists, so a change to one file usually needs the
 * same change in another.
 */
#pragma once
// A small set of submission files written record by record from the
// column tables: one 100 m square lot, two lines, a traverse, the lot's
// route block and a known station.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Format.h"

namespace varlo_set {

// The benchmarks use the set too, without the test library's helpers.
inline void WriteSetFile(const std::filesystem::path& path, const std::string& bytes) {
    // Binary mode keeps each line end as given; text mode on Windows would turn "\r\n" into
    // "\r\r\n". The temporary stream closes at the end of the statement, so the file can be read
    // on return.
    std::ofstream(path, std::ios::binary) << bytes;
}

// `text` placed at `column` of a record of `width` blanks.
inline void Put(std::string& record, size_t column, const std::string& text) {
    // A text past the end lengthens the record with blanks instead of making replace throw.
    if (record.size() < column + text.size()) record.resize(column + text.size(), ' ');
    // Overwrites just the text's own length: a short text leaves the rest of its column blank, a
    // long one runs into the next column.
    record.replace(column, text.size(), text);
}

inline std::string LotRecord(const std::string& upi, const std::string& area, const std::string& unit) {
    std::string record(59, ' ');
    Put(record, 0, upi);
    Put(record, 16, "  1000.000  ");
    Put(record, 28, "  1000.000  ");
    Put(record, 40, area);
    Put(record, 56, unit);
    return record;
}

struct Corner {
    double easting;
    double northing;
};

// Numbers are right-aligned to their column's width: an easting of 1000 becomes "    1000.000",
// twelve characters from 39, and the northing follows at 51.
inline std::string BoundaryRecord(const std::string& upi, Corner from, const std::string& bearing,
                           double distance, Corner to, const std::string& cp = "CP100") {
    std::string record(163, ' ');
    Put(record, 0, upi);
    Put(record, 39, Format("%12.3f", from.easting));
    Put(record, 51, Format("%12.3f", from.northing));
    Put(record, 64, Format("%9s", bearing.c_str()));
    Put(record, 73, Format("%10.3f", distance));
    Put(record, 83, "M  ");
    Put(record, 109, Format("%12.3f", to.easting));
    Put(record, 121, Format("%12.3f", to.northing));
    Put(record, 134, "1");
    Put(record, 139, cp);
    return record;
}

inline std::string LineRecord(const std::string& from, const std::string& to) {
    std::string record(92, ' ');
    Put(record, 0, from);
    Put(record, 30, to);
    Put(record, 60, "90.0000");
    Put(record, 70, "100.000");
    Put(record, 80, "FB1/3");
    Put(record, 90, "0");
    return record;
}


// Goes round from the south-west corner, each line starting where the last ended and the fourth
// returning to the first. With e = n = 1000 and side 100 the corners are (1000, 1000), (1100,
// 1000), (1100, 1100) and (1000, 1100).
inline std::vector<std::string> Square(const std::string& upi, double e, double n, double side) {
    const Corner a{e, n}, b{e + side, n}, c{e + side, n + side}, d{e, n + side};
    return {BoundaryRecord(upi, a, "90.0000", side, b), BoundaryRecord(upi, b, "0.0000", side, c),
            BoundaryRecord(upi, c, "270.0000", side, d), BoundaryRecord(upi, d, "180.0000", side, a)};
}

// The set SET.* in `folder` (made), each record ended with `lineEnd`.
inline std::filesystem::path WriteSmallSet(const std::filesystem::path& folder,
                                           const std::string& lineEnd = "\r\n") {
    std::filesystem::create_directories(folder);
    const auto lines = [&](const std::vector<std::string>& records) {
        std::string bytes;
        for (const std::string& record : records) bytes += record + lineEnd;
        return bytes;
    };
    WriteSetFile(folder / "SET.job", lines({"PU/1/2026         01/02/202603/04/2026   7  5   7  9"}));
    WriteSetFile(folder / "SET.Bkl", lines({"FB1     1/2026            ALI BIN ABU"}));
    // The area agrees with the boundary below: 100 m x 100 m is 10,000 square metres, or 1.0000
    // hectare.
    WriteSetFile(folder / "SET.lot", lines({LotRecord("140102012000001", "1.0000", "H  ")}));
    WriteSetFile(folder / "SET.Bdy", lines(Square("140102012000001", 1000.0, 1000.0, 100.0)));
    WriteSetFile(folder / "SET.Ncp", lines({LineRecord("A", "B"), LineRecord("B", "C")}));
    WriteSetFile(folder / "SET.Tps", lines({"T,1", "A,B,C", "END", "L,1,14,01,02, 12,1.000", "A,B,C",
                                          "END", "K,A,P", "1000.000,1000.000,,,,M", "END"}));
    return folder;
}

}  // namespace varlo_set
