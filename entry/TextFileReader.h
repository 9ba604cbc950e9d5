#pragma once
// The text-file input source: reads a text file line by line, as lines,
// coordinate pairs or line records. Made the current source while a file is
// read (the settings file among others), or used on its own to read one
// file.
//
// Files are read as Windows text mode read them: the CR of a CR LF pair is
// dropped before characters are counted, a Ctrl-Z byte ends the file, and a
// last line without a line end counts as a line.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "entry/RecordFileReader.h"

class TextFileReader : public RecordFileReader {
public:
    // The longest piece of a line one ReadLine gives, its line end included.
    static constexpr size_t kMaxLinePiece = 998;
    // How much of a line the coordinate pair and the line record look at;
    // the rest of a longer line is skipped.
    static constexpr size_t kMaxPointLine = 79;
    static constexpr size_t kMaxRecordLine = 88;
    // The file-open dialog's filter for route and line files.
    static const char* const kLineFileFilter;

    TextFileReader() = default;
    // Closes the stream.
    ~TextFileReader() override;

    // Reads a coordinate pair "m.mmmD+ee m.mmmD+ee" from the next line: 1
    // with the point, 5 when the line holds no point (read on), 4 at the
    // end. Without an open file the route and line file dialog comes first.
    int16_t GetPoint(double& x, double& y) override;
    // Stores the extension and filter, asks for the file and opens it. A
    // chosen file that does not open is told, with the reason.
    int16_t OpenWithFilter(const std::string& extension, const std::string& filter) override;
    // Opens the stored path with the extension replaced: the file name is
    // cut at its first "." (never the folder's) and `extension` appended.
    // 0 when the file name has no "." or the file does not open.
    int16_t OpenWithExtension(const std::string& extension) override;
    // Opens the file for reading (closing one already open); 1 when open.
    // The exact name is tried first, then the same name in any case within
    // its folder.
    int16_t Open(const std::string& path) override;
    // When the last Open failed on a name that is there (a folder, a file
    // that may not be read, a link to nothing): that path and the system's
    // reason. Empty after an Open of a missing name or one that opened.
    const std::string& GetFailedPath() const { return m_failedPath; }
    const std::string& GetFailReason() const { return m_failReason; }
    // The path the open file was opened by (empty when none is open), for
    // the messages that name it.
    const std::string& GetOpenPath() const { return m_openPath; }
    // Asks for a route or line file and opens it (told as above).
    int16_t OpenWithDialog() override;
    // Closes the stream when open.
    void Close() override;
    // The next line with its "\n", at most kMaxLinePiece characters: a
    // longer line comes in pieces on successive calls, the last piece
    // carrying the line end. At the end of the file the file is closed and
    // the answer is 4; so it is when no file is open.
    int16_t ReadLine(std::string& buffer) override;
    // The next line as a line record: fields separated by commas and tabs
    // (a run of separators counts as one, as the C run-time's tokenizer
    // reads them), each trimmed of blanks: from name, from mark, from stone
    // number, to name, to mark, to stone number, bearing, distance, two
    // fields not used, field-book name. Numbers are read with C semantics.
    // 0 when a field is missing (the fields before it are filled) or a name
    // is blank; 4 at the end of the file or when no file is open.
    int16_t ReadLineRecord(ObservationRecord& record) override;
    // As ReadLineRecord, leaving the field book as it was.
    int16_t CheckLineRecord(ObservationRecord& record) override;
    // Opens the user's settings file, or without one the install folder's
    // copy of the defaults; 1 when open.
    int16_t OpenConfigFile() override;
    // Route files read into the current job store from the open file's
    // position to its end or to a fatal format error: the department's
    // one-letter records, and the transfer format's keyword records
    // (entry/RouteImports.cpp). Both answer 1.
    int16_t ImportVarloRoutes() override;
    int16_t ImportPmxRoutes() override;
    // What the last route import of this reader took and left out.
    struct ImportTally {
        int taken = 0;
        int leftOut = 0;
    };
    const ImportTally& GetImportTally() const { return m_importTally; }
    void SetImportTally(const ImportTally& tally) { m_importTally = tally; }

    bool IsOpen() const { return m_stream != nullptr; }
    // Reads `stream` (closed by the reader) as the open file, named `path`
    // in messages.
    void OpenStream(std::FILE* stream, const std::string& path);
    // True when the last file read stopped at a read error, not at its
    // end; the error was said to the user with the file and line.
    bool ReadFailed() const { return m_readFailed; }
    // Steps over a UTF-8 byte order mark at the start of the open file, as
    // editors put before the text; true when there was one.
    bool SkipByteOrderMark();
    // True when nothing is left to read, also when no file is open.
    bool AtEndOfFile();

private:
    // Opens the file the dialog chose; one that does not open is told.
    int16_t OpenChosen();
    int NextByte();
    int PeekByte();
    bool Fill();
    // The next piece of at most `limit` characters into `piece`; false at
    // the end of the file (the file is then closed).
    bool ReadPiece(std::string& piece, size_t limit);
    // The next line cut at `limit` characters, the rest of it skipped.
    bool ReadCutLine(std::string& line, size_t limit);
    int16_t ReadRecordFields(ObservationRecord& record, bool withFieldBook);

    FilePtr m_stream;
    std::vector<char> m_buffer;
    size_t m_pos = 0;
    size_t m_end = 0;
    bool m_atEnd = false;
    bool m_readFailed = false;
    std::string m_openPath;
    std::string m_failedPath;
    std::string m_failReason;
    int64_t m_linesRead = 0;
    // The line the point and line-record reads work on.
    std::string m_lineBuffer;
    ImportTally m_importTally;
};

// A traverse or connection line of the route file at `path` whose very
// route the job holds already in a record of that kind ("Connection Line
// 1 (1,2)", as the file names it): the file, or one like it, was imported
// before, and a second import would file them once more under new ids. Empty when there is none, no
// job or no file. `keywords` reads the transfer format's keyword records,
// otherwise the department's one-letter records.
std::string RouteRecordInJob(const std::string& path, bool keywords);
