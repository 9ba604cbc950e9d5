#pragma once
// The text-file input source: reads a text file line by line. Made the
// current source while a file is read (the settings file among others), or
// used on its own to read one file.

#include <cstdio>
#include <memory>
#include <string>

#include "entry/InputProcessor.h"

class TextFileReader : public InputProcessor {
public:
    // The longest piece of a line one ReadLine gives, its line end included.
    static constexpr size_t kMaxLinePiece = 998;

    TextFileReader() = default;
    ~TextFileReader() override;

    // Opens the file for reading (closing one already open); 1 when open.
    int16_t Open(const std::string& path) override;
    void Close() override;
    int16_t GetKind() const override;
    // The next line with its "\n" (a "\r\n" comes back as "\n"), at most
    // kMaxLinePiece characters: a longer line comes in pieces on successive
    // calls, the last piece carrying the line end. At the end of the file the
    // file is closed and the answer is 4; so it is when no file is open.
    int16_t ReadLine(std::string& line) override;
    // Opens the user's settings file, or without one the install folder's
    // copy of the defaults; 1 when open.
    int16_t OpenConfigFile() override;
    // The next line as an observation record: fields separated by commas
    // and tabs (a run of separators counts as one, as the C run-time's
    // tokenizer reads them), each trimmed of blanks: from name, from mark,
    // from stone number, to name, to mark, to stone number, bearing,
    // distance, two fields not used, field-book name. Numbers are read with
    // C semantics. 0 when a field is missing or a name is blank; 4 at the
    // end of the file or when no file is open.
    int16_t ReadObservationRecord(ObservationRecord& record) override;

    bool IsOpen() const { return m_file != nullptr; }

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, FileCloser> m_file;
};
