#pragma once
// Printers for tests: a printer layer that records every switch of the
// default printer, and a target that records its documents, the plotter
// mode of the device that printed on it, and runs the test's stand-in for
// what the driver writes.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "output/OutputDevice.h"
#include "output/PrintDevice.h"
#include "platform/Printers.h"
#include "platform/RecordingPainter.h"

struct RecordedSwitch {
    std::string name;
    PrintPaper paper;
};

class RecordingPrinterLayer : public PrinterLayer {
public:
    RecordingPrinterLayer() { SetPrinters(this); }
    ~RecordingPrinterLayer() override { SetPrinters(nullptr); }
    RecordingPrinterLayer(const RecordingPrinterLayer&) = delete;
    RecordingPrinterLayer& operator=(const RecordingPrinterLayer&) = delete;

    int16_t SetDefaultPrinter(const std::string& name, const PrintPaper& paper) override {
        m_switches.push_back({name, paper});
        return PrinterLayer::SetDefaultPrinter(name, paper);
    }
    std::vector<std::string> SwitchNames() const {
        std::vector<std::string> names;
        for (const auto& s : m_switches) names.push_back(s.name);
        return names;
    }
    std::vector<RecordedSwitch> m_switches;
};

class RecordingPrintTarget : public PrintTarget {
public:
    RecordingPrintTarget(std::string name, int32_t plotterMode)
        : m_name(std::move(name)), m_plotterMode(plotterMode) {}

    struct Document {
        std::string name;
        PrintPaper paper;
        int32_t deviceMode = -1;  // the printing device's plotter mode
        int16_t frameFlag = -1;   // and its frame flag
        size_t painterCalls = 0;
        std::vector<PainterCall> calls;  // what was drawn on the page
    };

    std::string Name() const override { return m_name; }
    int32_t PlotterMode() const override { return m_plotterMode; }
    std::unique_ptr<Painter> StartPage(const std::string& documentName,
                                       const PrintPaper& paper) override {
        if (!m_pageOk) return nullptr;
        Document document;
        document.name = documentName;
        document.paper = paper;
        m_documents.push_back(std::move(document));
        return std::make_unique<Spy>(m_documents.back());
    }
    bool EndDocument() override {
        if (!m_endOk) return false;
        if (m_onEnd && !m_documents.empty()) m_onEnd(m_documents.back());
        return true;
    }

    bool HasPaperMargins() const override { return m_margins; }
    PrintFileFailure FileFailure() const override {
        return m_endOk && m_pageOk ? PrintFileFailure{} : m_endFailure;
    }

    bool m_pageOk = true;
    // False: a page written to a file, with no margins.
    bool m_margins = true;
    // False: the document is not written.
    bool m_endOk = true;
    // The file a page not started or a document not written could not
    // write (none: no file).
    PrintFileFailure m_endFailure;
    std::deque<Document> m_documents;  // stays put while a page draws
    // What the driver writes when a document ends.
    std::function<void(const Document&)> m_onEnd;

private:
    // Notes the plotter mode of the device it draws for.
    class Spy : public RecordingPainter {
    public:
        explicit Spy(Document& document) : m_document(document) {}
        ~Spy() override {
            m_document.painterCalls = Calls().size();
            m_document.calls = Calls();
        }
        void SetPen(uint32_t colour, int32_t width, PainterPenStyle style) override {
            if (auto* device = dynamic_cast<PrintDevice*>(&theOutputDevice())) {
                m_document.deviceMode = device->GetPlotterMode();
                m_document.frameFlag = device->GetFrameFlag();
            }
            RecordingPainter::SetPen(colour, width, style);
        }

    private:
        Document& m_document;
    };

    std::string m_name;
    int32_t m_plotterMode;
};
