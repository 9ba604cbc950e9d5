#pragma once
// The active drawing window as the core sees it: the drawing it shows. The
// drawing window implements it; tests fake it. The workspace keeps the
// active one, or none while no drawing window is open.

#include <cstdint>
#include <string>

class GraphicContainer;

class ActiveDrawingView {
public:
    virtual ~ActiveDrawingView() = default;
    // The drawing (graphic container) the view shows.
    virtual GraphicContainer* GetGraphicContainer() const = 0;
    // That drawing's plan scale: 1000 means 1:1000.
    virtual int16_t GetPlanScale() const = 0;
    // The scale the view prints at; the stroke font sizes texts with it
    // while a Varlo file set is open.
    virtual int16_t GetPrintScale() const;

    // Line breakers of the stroke font for a text wider than `width` (world
    // units): break it at spaces into lines of at most `charsPerLine`
    // characters that fit the width, and put line k at (x, y - k x
    // lineSpacing). Fitted draws each line through the output device's
    // DrawText; wrapped writes each as DXF text with the height and angle.
    // The defaults break nothing and draw nothing.
    virtual void OutputStrokeTextFitted(double x, double y, const std::string& text,
                                        double lineSpacing, int charsPerLine, uint16_t width,
                                        double lines);
    virtual void OutputStrokeTextWrapped(const std::string& layer, double x, double y,
                                         const std::string& text, double height, double angle,
                                         double lineSpacing, int charsPerLine, uint16_t width);
};

// Plan scale of a new drawing, used where no drawing window is open.
constexpr int16_t kDefaultPlanScale = 1000;

// A view that does not print answers a new drawing's scale.
inline int16_t ActiveDrawingView::GetPrintScale() const { return kDefaultPlanScale; }
inline void ActiveDrawingView::OutputStrokeTextFitted(double, double, const std::string&, double,
                                                      int, uint16_t, double) {}
inline void ActiveDrawingView::OutputStrokeTextWrapped(const std::string&, double, double,
                                                       const std::string&, double, double,
                                                       double, int, uint16_t) {}
