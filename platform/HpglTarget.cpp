#include "platform/HpglTarget.h"

#include <fstream>

#include "platform/HpglPainter.h"
#include "platform/Paths.h"

std::unique_ptr<Painter> HpglPlotterTarget::StartPage(const std::string& documentName,
                                                      const PrintPaper&) {
    m_path.clear();
    m_text.clear();
    if (!SafeFileName(documentName)) return nullptr;
    const std::filesystem::path folder = ThePaths().MapWindowsPath(kHpglOutputFolder);
    if (folder.empty()) return nullptr;
    m_path = folder / FsPath(documentName);
    return std::make_unique<HpglPainter>(m_text);
}

bool HpglPlotterTarget::EndDocument() {
    if (m_path.empty()) return false;
    HpglPainter::FinishText(m_text);
    std::error_code ec;
    std::filesystem::create_directories(m_path.parent_path(), ec);
    std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
    out << m_text;
    out.close();
    m_text.clear();
    return static_cast<bool>(out);
}
