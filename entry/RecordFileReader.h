#pragma once
// The record-file input source: fixed records of a file chosen in the
// file-open dialog, and the dialog itself for every file source. Callers
// that only need a file name set (or keep) the extension and filter, call
// BrowseFile and then GetPath.

#include <cstdio>
#include <memory>
#include <string>

#include "entry/InputProcessor.h"

class RecordFileReader : public InputProcessor {
public:
    // Most bytes of one record: 92 characters and the line end.
    static constexpr size_t kRecordSize = 93;
    // The file-open dialog's filter for record files.
    static const char* const kRecordFileFilter;
    // The extension, and first name, the route and line files are asked
    // with.
    static const char* const kLineFileExtension;

    RecordFileReader() = default;
    // Closes the record file.
    ~RecordFileReader() override;

    // Asks for a record file and opens it for reading; 0 when the dialog is
    // cancelled or the file does not open (told, with the reason).
    int16_t OpenWithDialog() override;
    void Close() override;
    int16_t GetKind() const override;
    // The next record: one text line with its line end as "\n" (CR LF or
    // LF), cut to its first kRecordSize bytes. 1 when any bytes were read,
    // else 0, also when no file is open.
    int16_t ReadLine(std::string& buffer) override;
    // The file-open dialog: default extension and first name both the
    // stored extension, the stored filter. OK stores the chosen full path
    // and answers 1; Cancel answers 0.
    int16_t BrowseFile() override;
    // The stored path, unchanged; 1.
    int16_t GetPath(std::string& path) override;
    int16_t GetPathChars(std::string& buffer) override;

    // What BrowseFile asks with and what it found; callers may set them
    // before browsing or opening.
    void SetPath(const std::string& path) { m_path = path; }
    void SetFilter(const std::string& filter) { m_filter = filter; }
    void SetExtension(const std::string& extension) { m_extension = extension; }
    const std::string& GetStoredPath() const { return m_path; }
    const std::string& GetFilter() const { return m_filter; }
    const std::string& GetExtension() const { return m_extension; }

    bool IsRecordFileOpen() const { return m_recordFile != nullptr; }

protected:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

    // Opens a file for reading as bytes, trying the exact name first and
    // then the same name in any case within its folder. Null when it does
    // not open, with the system's reason in `reason` when given.
    static FilePtr OpenForReading(const std::string& path, std::string* reason = nullptr);

private:
    FilePtr m_recordFile;
    std::string m_path;
    std::string m_filter;
    std::string m_extension;
};
