/*
 * Keeps print targets in a list looked up by name, with the paper for the next page, and writes
 * whole files. The default is held as a name, not a pointer, so each use looks it up again and a
 * replaced target of that name stays the default.
 */
#include "platform/Printers.h"

#include <algorithm>

#include "platform/FileSystem.h"
#include "platform/Paths.h"

void PrinterLayer::Add(std::unique_ptr<PrintTarget> target) {
    if (!target) return;
    const std::string name = target->Name();
    auto same = std::find_if(m_targets.begin(), m_targets.end(),
                             [&](const auto& t) { return t->Name() == name; });
    // The replacement takes over the old slot, so the order of Names stays. The old target is
    // destroyed, so a pointer Find gave out for it must not be used afterwards.
    if (same != m_targets.end()) {
        *same = std::move(target);
    } else {
        m_targets.push_back(std::move(target));
    }
    if (m_default.empty()) m_default = name;
}

void PrinterLayer::Clear() {
    m_targets.clear();
    m_default.clear();
}

PrintTarget* PrinterLayer::Find(const std::string& name) const {
    for (const auto& target : m_targets)
        if (target->Name() == name) return target.get();
    return nullptr;
}

std::vector<std::string> PrinterLayer::Names() const {
    std::vector<std::string> names;
    for (const auto& target : m_targets) names.push_back(target->Name());
    return names;
}

bool PrinterLayer::GetDefaultPrinter(std::string& name) const {
    // On false the caller's string is left untouched.
    if (!Find(m_default)) return false;
    name = m_default;
    return true;
}

int16_t PrinterLayer::SetDefaultPrinter(const std::string& name, const PrintPaper& paper) {
    if (name.empty() || !Find(name)) return 0;
    m_default = name;
    m_paper = paper;
    return 1;
}

namespace {

PrinterLayer*& Installed() {
    static PrinterLayer* printers = nullptr;
    return printers;
}

}  // namespace

PrinterLayer& ThePrinters() {
    // Outlives an installed layer, so its targets are there again after SetPrinters(nullptr).
    static PrinterLayer own;
    PrinterLayer* installed = Installed();
    return installed ? *installed : own;
}

void SetPrinters(PrinterLayer* printers) { Installed() = printers; }

bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes,
                    PrintFileFailure& failure) {
    AtomicFileWriter file;
    if (file.Open(path)) {
        file.Write(bytes);
        if (file.Commit()) {
            failure = {};
            return true;
        }
    }
    // Reached from a failed Open as well as a failed Commit.
    failure = {PathText(path), file.Reason()};
    return false;
}
