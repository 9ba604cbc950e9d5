// MapObj's solar archive, kept with the solar records whose layout it is.
#include "solar/SolarArchive.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "model/MapObj.h"
#include "model/Workspace.h"
#include "platform/Archive.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "solar/SolarInfo.h"

namespace fs = std::filesystem;

namespace {

void Warn(const std::string& text) {
    Messages().MessageBox(text, "Warning", MsgButtons::Ok, MsgIcon::Warning);
}

// The records of an archive by the key read with each, read whole before
// any of them reaches the job store.
using SolarRecords = std::map<std::string, std::unique_ptr<SolarInfo>>;

SolarRecords ReadSolarRecords(Archive& ar) {
    SolarRecords records;
    // Archives written before a record could be re-keyed hold a record
    // whose station or mark changed under its old key and its new one: it
    // is kept once, under the key of its own station and mark when that is
    // one of them.
    std::unordered_map<const SolarInfo*, std::string> keyOf;
    const uint32_t count = ar.ReadCount();
    for (uint32_t i = 0; i < count; ++i) {
        std::string key = ar.ReadString();
        SolarInfo* info = ar.ReadRef<SolarInfo>();
        if (records.count(key))
            throw ArchiveError(ArchiveError::Kind::BadIndex, "Solar key " + key + " given twice");
        if (!info) continue;
        const auto seen = keyOf.find(info);
        if (seen == keyOf.end()) {
            keyOf.emplace(info, key);
            records.emplace(std::move(key), ar.Adopt(info));
            continue;
        }
        const std::string ownKey = info->GetStation() + "_" + info->GetReference();
        if (key != ownKey) continue;
        auto node = records.extract(seen->second);
        node.key() = key;
        seen->second = key;
        records.insert(std::move(node));
    }
    return records;
}

}  // namespace

fs::path SunFilePath() { return theWorkspace().JobFilePath(".sun"); }

void WarnSunFileNotWritten() {
    Warn(Format("The solar file %s could not be written !", PathText(SunFilePath()).c_str()));
}

int16_t MapObj::LoadSunFile() {
    const fs::path path = SunFilePath();
    if (path.empty()) return 0;
    const fs::path found = ResolveExisting(path);
    std::string bytes;
    // A missing or unreadable archive is no solar data, without a word.
    if (ReadExistingFile(found, bytes) != ReadStatus::kRead) return 0;
    SolarRecords records;
    {
        Archive ar(bytes);
        try {
            records = ReadSolarRecords(ar);
        } catch (const ArchiveError&) {
            Warn(Format("The solar file %s is damaged and was not read !",
                        PathText(found).c_str()));
            return 0;
        }
    }
    for (auto& [key, info] : records) FileSolarInfoUnder(key, info.release());
    return 1;
}

int16_t MapObj::SaveSunFile() {
    const fs::path path = SunFilePath();
    if (path.empty()) return 0;
    Archive ar;
    ar.WriteCount(static_cast<uint32_t>(m_solarInfo.size()));
    for (const auto& [key, info] : m_solarInfo) {
        ar.WriteString(key);
        ar.WriteObject(info.get());
    }
    // A save that fails keeps the archive there was.
    return ReplaceFileContents(ResolveExisting(path), ar.Buffer()) ? 1 : 0;
}
