/*
 * Gathers a document's plot in memory while the painter draws, and writes it to disk only when the
 * document ends.
 */
#include "platform/HpglTarget.h"

#include "platform/FileSystem.h"
#include "platform/HpglPainter.h"
#include "platform/Paths.h"

std::unique_ptr<Painter> HpglPlotterTarget::StartPage(const std::string& documentName,
                                                      const PrintPaper&) {
    // Cleared before the checks, so a refused name leaves the path empty and EndDocument answers
    // false.
    m_path.clear();
    m_text.clear();
    m_failure = {};
    if (!SafeFileName(documentName)) return nullptr;
    const std::filesystem::path folder = ThePaths().MapWindowsPath(kHpglOutputFolder);
    if (folder.empty()) return nullptr;
    m_path = folder / FsPath(documentName);
    // The painter keeps a reference to m_text, so this target must outlive it.
    return std::make_unique<HpglPainter>(m_text);
}

bool HpglPlotterTarget::EndDocument() {
    if (m_path.empty()) return false;
    HpglPainter::FinishText(m_text);
    std::error_code ec;
    std::filesystem::create_directories(m_path.parent_path(), ec);
    // A plot cut short never takes the place of the one before.
    const bool written = WriteWholeFile(m_path, m_text, m_failure);
    m_text.clear();
    return written;
}
