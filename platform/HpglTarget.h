#pragma once
// The plotter that prints to a file: each document becomes an HP-GL file
// named after the document in the plotter's output folder.

#include <filesystem>
#include <string>

#include "platform/Printers.h"

// The folder the plotter driver writes into.
inline constexpr char kHpglOutputFolder[] = "c:\\Program~1";

class HpglPlotterTarget : public PrintTarget {
public:
    std::string Name() const override { return kHpglPlotterName; }
    int32_t PlotterMode() const override { return 0; }
    // A document name that is no plain file name gets no page.
    std::unique_ptr<Painter> StartPage(const std::string& documentName,
                                       const PrintPaper& paper) override;
    bool EndDocument() override;
    // The file of the last document started.
    const std::filesystem::path& GetOutputPath() const { return m_path; }
    PrintFileFailure FileFailure() const override { return m_failure; }

private:
    std::filesystem::path m_path;
    std::string m_text;
    PrintFileFailure m_failure;
};
