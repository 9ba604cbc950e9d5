#include "entry/RecordFileReader.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/Codes.h"
#include "platform/FileDialog.h"
#include "model/Workspace.h"
#include "platform/Paths.h"
#include "platform/UserText.h"

const char* const RecordFileReader::kRecordFileFilter =
    "PMX/VLXWIN Files (*.ncp)|*.TXT|All Files (*.*)|*.*||";
const char* const RecordFileReader::kLineFileExtension = "*.ncp";

RecordFileReader::~RecordFileReader() = default;

RecordFileReader::FilePtr RecordFileReader::OpenForReading(const std::string& path,
                                                           std::string* reason) {
    if (path.empty()) {
        if (reason) *reason = std::strerror(ENOENT);
        return nullptr;
    }
    const std::filesystem::path found = ResolveExisting(std::filesystem::path(path));
    std::error_code error;
    // A folder opens with fopen here but reads nothing; it is no file.
    if (std::filesystem::is_directory(found, error)) {
        if (reason) *reason = std::strerror(EISDIR);
        return nullptr;
    }
    return FilePtr(OpenUserTextFile(found, reason));
}

int16_t RecordFileReader::OpenWithDialog() {
    m_extension = kLineFileExtension;
    m_filter = kRecordFileFilter;
    if (BrowseFile() != kDone) return kFailed;
    Close();
    std::string reason;
    m_recordFile = OpenForReading(m_path, &reason);
    if (!m_recordFile) TellFileNotOpened(m_path, reason);
    return m_recordFile ? kDone : kFailed;
}

void RecordFileReader::Close() { m_recordFile.reset(); }

int16_t RecordFileReader::GetKind() const { return kInputFile; }

int16_t RecordFileReader::ReadLine(std::string& buffer) {
    buffer.clear();
    if (!m_recordFile) return kFailed;
    // Record files are text: each record is one line, read as text mode
    // reads it (CR LF becomes LF), so a 92-character record and its line
    // end make the 93 bytes of a record. Longer lines keep their first
    // kRecordSize bytes; the rest of the line is passed over.
    std::FILE* file = m_recordFile.get();
    bool any = false;
    for (int c = std::getc(file); c != EOF; c = std::getc(file)) {
        any = true;
        if (c == '\r') {
            const int next = std::getc(file);
            if (next == '\n')
                c = '\n';
            else if (next != EOF)
                std::ungetc(next, file);
        }
        if (buffer.size() < kRecordSize) buffer.push_back(static_cast<char>(c));
        if (c == '\n') break;
    }
    return any ? kDone : kFailed;
}

int16_t RecordFileReader::BrowseFile() {
    RunningInputCall running;
    FileOpenRequest request;
    request.defaultExtension = m_extension;
    request.fileName = m_extension;
    request.filter = m_filter;
    // The surveyor's files are beside the job, not beside the program.
    request.initialFolder = theWorkspace().FileDialogFolder().string();
    std::optional<std::string> chosen = FileDialogs().AskOpenFileName(request);
    if (!chosen) return kFailed;
    m_path = std::move(*chosen);
    return kDone;
}

int16_t RecordFileReader::GetPath(std::string& path) {
    path = m_path;
    return kDone;
}

int16_t RecordFileReader::GetPathChars(std::string& buffer) {
    buffer = m_path;
    return kDone;
}
