#pragma once
// The station commands of the field-book sketch window: Coordinates, Find
// ID, Locate ID, the station-name switch and Line Option. They search the
// stations' laid-out positions through the active drawing view and ask the
// sketch window for the rest (its dialogs, its sketch drawn again).

#include <array>
#include <cstdint>
#include <string>

#include "drawing/CadCommand.h"
#include "platform/Codes.h"

inline constexpr char kSketchStationNotFound[] = "Station Not Found !";
inline constexpr char kSketchCoordinatesNotDefined[] = "Coordinates Not defined !";

// The eight sketch switches of the Workspace, in the View Line Option
// order.
using SketchLineSwitches = std::array<int16_t, 8>;

// What the commands ask of the sketch window.
class SketchWindow {
public:
    virtual ~SketchWindow() = default;
    // Whether the window shows the sketch.
    virtual bool ShowsSketch() const = 0;
    // The sketch drawn again from the positions it has; `layOutAgain`
    // first forgets them so that the sketch is laid out anew.
    virtual void DrawSketch(bool layOutAgain) = 0;
    // The world window shown from then on.
    virtual void SetSketchWindow(double xMin, double yMin, double xMax, double yMax) = 0;
    // "Station ID": 1 with the name of a station of the job, 0 Cancel.
    virtual int16_t AskStationId(std::string& name) = 0;
    // "View Line Option": 1 on OK with the switches changed.
    virtual int16_t EditSketchLineOptions(SketchLineSwitches& switches) = 0;
    // "Coordinate" on the station.
    virtual void EditStationCoordinates(const std::string& name) = 0;
};

// Shared loop of the pick commands: each pick finds the nearest laid-out
// station (or says it found none) and hands it on; Esc or the right button
// ends.
class SketchStationPickCommand : public CadCommand {
public:
    explicit SketchStationPickCommand(SketchWindow& window) : m_window(window) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent& event) override;

protected:
    // A station found at its laid-out position (x, y).
    virtual void OnStation(const std::string& name, double x, double y) = 0;
    SketchWindow& m_window;
};

// Coordinates: the "Coordinate" dialog on each station picked.
class SketchCoordinatesCommand : public SketchStationPickCommand {
public:
    using SketchStationPickCommand::SketchStationPickCommand;

protected:
    void OnStation(const std::string& name, double x, double y) override;
};

// Locate ID: each station picked shows its name.
class SketchLocateIdCommand : public SketchStationPickCommand {
public:
    using SketchStationPickCommand::SketchStationPickCommand;

protected:
    void OnStation(const std::string& name, double x, double y) override;
};

// Find ID: a station asked by name shown in a window of 100 around it.
class SketchFindIdCommand : public CadCommand {
public:
    explicit SketchFindIdCommand(SketchWindow& window) : m_window(window) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent&) override { return CadStep::Finish(kDone); }

private:
    SketchWindow& m_window;
};

// On/Off ID: the station names of the sketch switched; the sketch drawn
// again in a window that shows it.
class SketchStationIdToggleCommand : public CadCommand {
public:
    explicit SketchStationIdToggleCommand(SketchWindow& window) : m_window(window) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent&) override { return CadStep::Finish(kDone); }

private:
    SketchWindow& m_window;
};

// Line Option: the sketch switches edited; on OK stored and the sketch laid
// out and drawn again.
class SketchLineOptionCommand : public CadCommand {
public:
    explicit SketchLineOptionCommand(SketchWindow& window) : m_window(window) {}
    CadStep Start() override;
    CadStep OnInput(const CadEvent&) override { return CadStep::Finish(kDone); }

private:
    SketchWindow& m_window;
};
