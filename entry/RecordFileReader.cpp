#include "entry/RecordFileReader.h"

#include <filesystem>

#include "platform/Codes.h"
#include "platform/FileDialog.h"
#include "platform/Paths.h"

const char* const RecordFileReader::kRecordFileFilter =
    "PMX/VLXWIN Files (*.ncp)|*.TXT|All Files (*.*)|*.*||";
const char* const RecordFileReader::kLineFileExtension = "*.ncp";

RecordFileReader::~RecordFileReader() = default;

RecordFileReader::FilePtr RecordFileReader::OpenForReading(const std::string& path) {
    if (path.empty()) return nullptr;
    const std::filesystem::path found = ResolveExisting(std::filesystem::path(path));
    std::error_code error;
    // A folder opens with fopen here but reads nothing; it is no file.
    if (std::filesystem::is_directory(found, error)) return nullptr;
    return FilePtr(std::fopen(found.c_str(), "rb"));
}

int16_t RecordFileReader::OpenWithDialog() {
    m_extension = kLineFileExtension;
    m_filter = kRecordFileFilter;
    if (BrowseFile() != kDone) return kFailed;
    Close();
    m_recordFile = OpenForReading(m_path);
    return m_recordFile ? kDone : kFailed;
}

void RecordFileReader::Close() { m_recordFile.reset(); }

int16_t RecordFileReader::GetKind() const { return kInputFile; }

int16_t RecordFileReader::ReadLine(std::string& buffer) {
    buffer.clear();
    if (!m_recordFile) return kFailed;
    buffer.resize(kRecordSize);
    const size_t read = std::fread(buffer.data(), 1, kRecordSize, m_recordFile.get());
    buffer.resize(read);
    return read > 0 ? kDone : kFailed;
}

int16_t RecordFileReader::BrowseFile() {
    RunningInputCall running;
    FileOpenRequest request;
    request.defaultExtension = m_extension;
    request.fileName = m_extension;
    request.filter = m_filter;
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
