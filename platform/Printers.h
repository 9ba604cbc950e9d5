#pragma once
// The printers the program can print a plan on, in place of the system's
// printer drivers. Each target takes one page at a time through a painter
// and writes what it makes where its driver would; the program's default
// target is its own setting and never the desktop's default printer.
//
// Targets are registered by name at start-up. Tests register recording
// targets of their own.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Painter.h"

enum class PaperOrientation : uint8_t { Portrait, Landscape };

// The paper a target prints the next page on, millimetres along its
// shorter and longer sides, and the orientation the switch set.
struct PrintPaper {
    double shortMm = 210.0;
    double longMm = 297.0;
    PaperOrientation orientation = PaperOrientation::Portrait;

    double WidthMm() const {
        return orientation == PaperOrientation::Landscape ? longMm : shortMm;
    }
    double HeightMm() const {
        return orientation == PaperOrientation::Landscape ? shortMm : longMm;
    }
};

// A file a target could not write: which (the program's text of its
// path), and why ("write failed: No space left on device"). No file when
// it was written.
struct PrintFileFailure {
    std::string file;
    std::string reason;
};

// Replaces `path` with `bytes` whole (the atomic writer): true, or false
// with `failure` naming the file and why, the old file left as it was.
bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes,
                    PrintFileFailure& failure);

class PrintTarget {
public:
    virtual ~PrintTarget() = default;
    virtual std::string Name() const = 0;
    // 2 for a raster printer, 0 for a pen plotter.
    virtual int32_t PlotterMode() const = 0;
    // Starts a document of the name with one page on the paper: the
    // painter of the page, or null when the page cannot be made. The
    // painter stays valid until EndDocument.
    virtual std::unique_ptr<Painter> StartPage(const std::string& documentName,
                                               const PrintPaper& paper) = 0;
    // Ends the page and the document and hands them to the driver; false
    // when nothing could be written.
    virtual bool EndDocument() = 0;
    // A target that prints into a file the user names (the PDF file)
    // takes the name before the page starts.
    virtual bool TakesFileName() const { return false; }
    virtual void SetFileName(const std::string& path) { (void)path; }
    // The plotting origins of the paper formats make up for the margins a
    // plotter's or printer's paper has; a page written to a file (a PDF or
    // an image) has none and is printed without them.
    virtual bool HasPaperMargins() const { return true; }
    // The file the last StartPage or EndDocument could not write, for a
    // target that writes files; the file from before it then stays as it
    // was.
    virtual PrintFileFailure FileFailure() const { return {}; }
};

class PrinterLayer {
public:
    virtual ~PrinterLayer() = default;
    // Adds a target; one of the same name is replaced. The first one
    // added becomes the default.
    void Add(std::unique_ptr<PrintTarget> target);
    void Clear();
    PrintTarget* Find(const std::string& name) const;
    // The targets' names in the order they were added.
    std::vector<std::string> Names() const;

    // The default target's name; false when there is none.
    virtual bool GetDefaultPrinter(std::string& name) const;
    // Makes the named target the default and sets its paper for the next
    // page: 1, or 0 for an unknown name (the default stays).
    virtual int16_t SetDefaultPrinter(const std::string& name, const PrintPaper& paper);
    PrintTarget* DefaultTarget() const { return Find(m_default); }
    const PrintPaper& GetPaper() const { return m_paper; }

private:
    std::vector<std::unique_ptr<PrintTarget>> m_targets;
    std::string m_default;
    PrintPaper m_paper;
};

// The program-wide printers; setting null restores the program's own set.
// The caller keeps ownership.
PrinterLayer& ThePrinters();
void SetPrinters(PrinterLayer* printers);

// Names of the built-in targets.
inline constexpr char kTiffPrinterName[] = "Black Ice TIFF";
inline constexpr char kHpglPlotterName[] = "HPGL Plotter";

// The folder the TIFF driver writes its AAA<n>.GRP and AAA<n>.TIF into.
inline constexpr char kTiffDriverFolder[] = "c:\\Documents and Settings\\User\\Local Settings\\Temp";
