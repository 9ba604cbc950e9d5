#pragma once
// A drawing-view stand-in for the input operations: every pick and input
// dialog is recorded with the values it was given, and answers come from a
// script. Otherwise a RecordingDrawingView, made the workspace's active view
// for its life.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "model/MapObj.h"
#include "model/Station.h"
#include "plan/GraphicText.h"
#include "support/RecordingDrawingView.h"

struct ScriptedInput {
    int16_t answer = 1;
    // The point, or the value in `x` (distance, bearing, count).
    double x = 0.0;
    double y = 0.0;
};

struct RecordedInputCall {
    enum class Kind {
        PickPoint,
        RubberLine,
        TwoRubberLines,
        ByXY,
        ByBrgDist,
        OrthoOffset,
        ShiftDistance,
        Bearing,
        NumberOfParts,
        Intersection,
        DragTextObject,
        DragTextBox,
        RubberFan,
        RubberFanBrgDist,
        HorzVertDistance,
        MouseInput,
        SelectWindow,
        DragSquare,
        CopyScale,
    } kind;
    // What the call was given, in argument order (in/out points as they
    // came in).
    std::vector<double> values{};
};

// One answer of the "Bearing & Distance" dialog: on OK the values, and
// the settings the user chose (those left empty stay as shown).
struct ScriptedLabelDialog {
    int16_t answer = 1;
    double bearing = 0.0;
    double distance = 0.0;
    std::optional<LabelSettings> settings{};
    std::optional<float> size{};
    std::optional<uint8_t> colourCode{};
    std::optional<int16_t> font{};
};

// What the dialog was shown.
struct ShownLabelDialog {
    double bearing = 0.0;
    double distance = 0.0;
    LabelSettings settings{};
    LabelStyle style{};
    int16_t font = 0;
};

class ScriptedDrawingView : public RecordingDrawingView {
public:
    // ---- Plan labelling: the station snap through m_snap (none when
    // unset), "Label Grid Text" answered from m_gridTextAnswers (an empty
    // entry is Cancel; Cancel once they run out).
    int16_t SnapToNearestStation(double& x, double& y, Station*& station) override {
        if (!m_snap) return ActiveDrawingView::SnapToNearestStation(x, y, station);
        return m_snap(x, y, station);
    }
    int16_t EditGridTextSides(GridTextSides& sides) override {
        m_shownGridText.push_back(sides);
        if (m_gridTextAnswers.empty()) return 0;
        const std::optional<GridTextSides> next = m_gridTextAnswers.front();
        m_gridTextAnswers.pop_front();
        if (!next) return 0;
        sides = *next;
        return 1;
    }
    std::function<int16_t(double&, double&, Station*&)> m_snap;
    // The snap onto the store's stations with coordinates within
    // `tolerance` of the place, which moves onto the station found.
    void SnapToStationsOf(const MapObj& store, double tolerance) {
        m_snap = [&store, tolerance](double& x, double& y, Station*& station) -> int16_t {
            for (const auto& [name, candidate] : store.GetStations()) {
                double e, n;
                if (candidate->GetCoordinates(e, n) == 0) continue;
                if (std::fabs(e - x) <= tolerance && std::fabs(n - y) <= tolerance) {
                    x = e;
                    y = n;
                    station = candidate.get();
                    return 0;
                }
            }
            return 1;
        };
    }
    std::deque<std::optional<GridTextSides>> m_gridTextAnswers;
    std::vector<GridTextSides> m_shownGridText;

    int16_t EditBrgDistLabel(double& bearing, double& distance) override {
        m_shownLabelDialogs.push_back(
            {bearing, distance, GetLabelSettings(), GetLabelStyle(), GetCurrentFont()});
        if (m_labelDialogs.empty()) return 0;
        const ScriptedLabelDialog next = m_labelDialogs.front();
        m_labelDialogs.pop_front();
        if (next.answer != 1) return 0;
        bearing = next.bearing;
        distance = next.distance;
        if (next.settings) SetLabelSettings(*next.settings);
        if (next.size) {
            LabelStyle style = GetLabelStyle();
            style.currentSize = *next.size;
            SetLabelStyle(style);
        }
        if (next.colourCode) SetCurrentColourCode(*next.colourCode);
        if (next.font) SetCurrentFont(*next.font);
        return 1;
    }
    // Dialog answers in turn; when they run out the dialog is cancelled.
    std::deque<ScriptedLabelDialog> m_labelDialogs;
    std::vector<ShownLabelDialog> m_shownLabelDialogs;

    // ---- Text editing: the mode letters set, in order; the "Text
    // Attribute" dialog answered from m_textAttributeAnswers (an empty
    // entry is Cancel; Cancel once they run out).
    void SetModeLetter(char letter) override {
        m_modeLetters.push_back(letter);
        m_modeLetter = letter;
    }
    std::vector<char> m_modeLetters;
    int16_t ShowTextAttributeDialog(GraphicText&, TextAttributeFields& fields) override {
        m_shownTextAttributes.push_back(fields);
        if (m_textAttributeAnswers.empty()) return 0;
        const std::optional<TextAttributeFields> next = m_textAttributeAnswers.front();
        m_textAttributeAnswers.pop_front();
        if (!next) return 0;
        fields = *next;
        return 1;
    }
    std::deque<std::optional<TextAttributeFields>> m_textAttributeAnswers;
    std::vector<TextAttributeFields> m_shownTextAttributes;

    int16_t PickPoint(double& x, double& y) override {
        return Answer(RecordedInputCall::Kind::PickPoint, {x, y}, x, y);
    }
    int16_t PickPointWithRubberLine(double fromX, double fromY, double& x, double& y) override {
        return Answer(RecordedInputCall::Kind::RubberLine, {fromX, fromY}, x, y);
    }
    int16_t PickPointWithTwoRubberLines(double x1, double y1, double x2, double y2, double& x,
                                        double& y) override {
        return Answer(RecordedInputCall::Kind::TwoRubberLines, {x1, y1, x2, y2}, x, y);
    }
    int16_t InputPointByXY(double& x, double& y) override {
        return Answer(RecordedInputCall::Kind::ByXY, {x, y}, x, y);
    }
    int16_t InputPointByBrgDist(double& x, double& y) override {
        return Answer(RecordedInputCall::Kind::ByBrgDist, {x, y}, x, y);
    }
    int16_t InputOrthoOffsetPoint(double& x, double& y) override {
        return Answer(RecordedInputCall::Kind::OrthoOffset, {x, y}, x, y);
    }
    int16_t InputShiftDistance(double& distance) override {
        double unused = 0.0;
        return Answer(RecordedInputCall::Kind::ShiftDistance, {}, distance, unused);
    }
    int16_t InputBearing(double& bearing) override {
        double unused = 0.0;
        return Answer(RecordedInputCall::Kind::Bearing, {}, bearing, unused);
    }
    int16_t InputNumberOfParts(int16_t& count) override {
        double value = count, unused = 0.0;
        const int16_t answer = Answer(RecordedInputCall::Kind::NumberOfParts, {}, value, unused);
        count = static_cast<int16_t>(value);
        return answer;
    }
    // Values: the fixed points (x, y, z each), then the start point; (x,
    // y) become the scripted point only on an answer of 1.
    int16_t PickPointWithRubberFan(std::span<const WorldPoint> fixed, double& x,
                                   double& y) override {
        return AnswerFan(RecordedInputCall::Kind::RubberFan, fixed, x, y);
    }
    int16_t PickPointWithRubberFanBrgDist(std::span<const WorldPoint> fixed, double& x,
                                          double& y) override {
        return AnswerFan(RecordedInputCall::Kind::RubberFanBrgDist, fixed, x, y);
    }
    // Values: the direction shown; the scripted point gives the distance
    // in x and the direction in y.
    int16_t InputHorzVertDistance(double& distance, int16_t& direction) override {
        double code = direction;
        const int16_t answer =
            Answer(RecordedInputCall::Kind::HorzVertDistance, {code}, distance, code);
        direction = static_cast<int16_t>(code);
        return answer;
    }
    double GetGridInterval() const override { return m_gridInterval; }
    double m_gridInterval = -1.0;
    int16_t InputIntersectionPoint(double& x, double& y) override {
        return Answer(RecordedInputCall::Kind::Intersection, {}, x, y);
    }

    // ---- Clipboard and edit commands. The mouse input and the square
    // take one scripted entry each (the answer is the input's code or the
    // drag's answer); a window takes two, its corners, and answers the
    // first's answer. The Scale dialog answers from m_copyScales (Cancel
    // once they run out); the clipboard's frame modes are recorded and
    // the contents placed as the base does.
    int16_t WaitMouseInput(double& x, double& y) override {
        return Answer(RecordedInputCall::Kind::MouseInput, {}, x, y);
    }
    int16_t SelectWindow(double& x1, double& y1, double& x2, double& y2) override {
        const int16_t answer = Answer(RecordedInputCall::Kind::SelectWindow, {}, x1, y1);
        if (answer != 1) return 0;
        double x = x1, y = y1;
        if (m_script.empty()) return 0;
        x2 = m_script.front().x;
        y2 = m_script.front().y;
        m_script.pop_front();
        x1 = std::min(x, x2);
        y1 = std::min(y, y2);
        x2 = std::max(x, x2);
        y2 = std::max(y, y2);
        return 1;
    }
    int16_t DragSquare(double halfSide, double& x, double& y) override {
        return Answer(RecordedInputCall::Kind::DragSquare, {halfSide}, x, y);
    }
    void PlaceCursorAtWorld(double x, double y) override { m_cursorAt.push_back({x, y, 0.0}); }
    int16_t DrawClipboardFrame(int16_t mode) override {
        m_clipboardFrames.push_back(mode);
        return ActiveDrawingView::DrawClipboardFrame(mode);
    }
    int16_t InputCopyScale(double& factor, int16_t& withText, int16_t& sameSize) override {
        m_inputs.push_back({RecordedInputCall::Kind::CopyScale, {factor}});
        if (m_copyScales.empty()) return 0;
        const ScriptedCopyScale next = m_copyScales.front();
        m_copyScales.pop_front();
        if (!next.ok) return 0;
        factor = next.factor;
        withText = next.withText;
        sameSize = next.sameSize;
        return 1;
    }
    struct ScriptedCopyScale {
        bool ok = true;
        double factor = 1.0;
        int16_t withText = 1;
        int16_t sameSize = 1;
    };
    std::deque<ScriptedCopyScale> m_copyScales;
    std::vector<int16_t> m_clipboardFrames;
    std::vector<WorldPoint> m_cursorAt;

    // The text's position becomes the scripted point on an answer of 1.
    int16_t DragTextObject(GraphicText& text) override;
    // Values: the anchor and the wrap width; (x, y) become the scripted
    // point on an answer of 1.
    int16_t DragTextBox(double& x, double& y, const std::string& text,
                        int16_t wrapWidth) override {
        m_dragTexts.push_back(text);
        const int16_t answer =
            Answer(RecordedInputCall::Kind::DragTextBox, {x, y, double(wrapWidth)}, x, y);
        return answer;
    }
    std::vector<std::string> m_dragTexts;

    // Answers in turn; when they run out a call answers 0 and leaves its
    // out values alone.
    std::deque<ScriptedInput> m_script;
    // Run inside every call before it answers, when set: what the real
    // view may do meanwhile (replace the current input source).
    std::function<void()> m_during;
    std::vector<RecordedInputCall> m_inputs;

private:
    int16_t AnswerFan(RecordedInputCall::Kind kind, std::span<const WorldPoint> fixed, double& x,
                      double& y) {
        std::vector<double> given;
        for (const WorldPoint& point : fixed) given.insert(given.end(), {point.x, point.y, point.z});
        given.insert(given.end(), {x, y});
        double px = x;
        double py = y;
        const int16_t answer = Answer(kind, std::move(given), px, py);
        if (answer == 1) {
            x = px;
            y = py;
        }
        return answer;
    }
    int16_t Answer(RecordedInputCall::Kind kind, std::vector<double> given, double& x,
                   double& y) {
        m_inputs.push_back({kind, std::move(given)});
        if (m_during) m_during();
        if (m_script.empty()) return 0;
        const ScriptedInput next = m_script.front();
        m_script.pop_front();
        if (next.answer != 0) {
            x = next.x;
            y = next.y;
        }
        return next.answer;
    }
};

inline int16_t ScriptedDrawingView::DragTextObject(GraphicText& text) {
    double x = 0.0;
    double y = 0.0;
    text.GetPosition(x, y);
    const int16_t answer = Answer(RecordedInputCall::Kind::DragTextObject, {x, y}, x, y);
    if (answer == 1) text.SetPosition(x, y);
    return answer;
}
