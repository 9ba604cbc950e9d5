#pragma once
// The input source: where the program asks for input without knowing where
// it comes from (the drawing window, a text file). One source is always
// current; an operation that needs another kind of input puts its own source
// in the slot for its duration and puts a new InteractiveInput back when it
// ends. Callers reach the source through theInputProcessor() at the moment
// of each call, never through a pointer kept from earlier: a drawing-window
// operation may replace the source while it runs.

#include <cstdint>
#include <memory>
#include <string>

// Answers of GetKind.
enum InputKind : int16_t {
    kInputBase = 0,
    kInputInteractive = 11,  // also the construction-geometry source
    kInputCoordinate = 12,
    kInputBearingDistance = 13,
    kInputFile = 14,  // record and text files
};

// Answers of the point and file operations beyond those of platform/Codes.h.
enum InputAnswer : int16_t {
    kNoPointInLine = 5,  // a text line that holds no point: read on
};

// One line record of a text file (also the total-station observation
// record): the fields by their meaning.
struct ObservationRecord {
    std::string m_fromName;
    std::string m_fromMark;
    int m_fromStone = 0;
    std::string m_toName;
    std::string m_toMark;
    int m_toStone = 0;
    double m_bearing = 0.0;  // packed ddd.mmss
    double m_distance = 0.0;
    std::string m_fieldBook;
};

class InputProcessor {
public:
    InputProcessor() = default;
    virtual ~InputProcessor();
    InputProcessor(const InputProcessor&) = delete;
    InputProcessor& operator=(const InputProcessor&) = delete;

    // ---- Points. 1 a point was delivered in (x, y), 0 cancelled, 2
    // aborted; the answers of the drawing view pass through unchanged.

    // A point found from two given points. The base answers 2.
    virtual int16_t GetPointFromTwo(double x1, double y1, double x2, double y2, double& x,
                                    double& y);
    // A point found from a given point. The base offsets the given point
    // horizontally or vertically in the drawing view.
    virtual int16_t GetPointFrom(double fromX, double fromY, double& x, double& y);
    // A point; (x, y) also carries the start values in. The base offsets
    // the start point horizontally or vertically in the drawing view.
    virtual int16_t GetPoint(double& x, double& y);

    // ---- Files. 1 done, 0 failed, 4 end of input.

    // Asks for a file with the extension and filter, and opens it.
    virtual int16_t OpenWithFilter(const std::string& extension, const std::string& filter);
    // Opens the stored path with its extension replaced by `extension`.
    virtual int16_t OpenWithExtension(const std::string& extension);
    // Opens the named file for reading; 1 when open.
    virtual int16_t Open(const std::string& path);
    // Asks for a route or line file and opens it.
    virtual int16_t OpenWithDialog();
    // Closes the source's file, if any.
    virtual void Close();
    virtual int16_t GetKind() const;
    // The next line or record of the open file.
    virtual int16_t ReadLine(std::string& buffer);
    // The next whole line, whatever its length: the pieces ReadLine gives
    // of a long line joined, the "\n" kept when the line has one. 1, or 4
    // when no line was left. A reader that numbers lines counts these, so
    // a long line is one line and every later one keeps its own number.
    int16_t ReadWholeLine(std::string& line);
    // The next line record; CheckLineRecord fills all but the field book,
    // though it needs that field to be there.
    virtual int16_t CheckLineRecord(ObservationRecord& record);
    virtual int16_t ReadLineRecord(ObservationRecord& record);
    virtual int16_t ImportVarloRoutes();
    // Opens the settings file for reading; 1 when open.
    virtual int16_t OpenConfigFile();
    virtual int16_t ImportPmxRoutes();
    // The file-open dialog; 1 with the chosen path stored, 0 on Cancel. The
    // base asks nothing and answers 1.
    virtual int16_t BrowseFile();
    // The stored path; 1 from a file source, 0 from the others.
    virtual int16_t GetPath(std::string& path);
    virtual int16_t GetPathChars(std::string& buffer);

    // The next observation record of the file: ReadLineRecord of a file
    // source; any other source has no records and answers 4.
    int16_t ReadObservationRecord(ObservationRecord& record);

    // ---- Values asked in the drawing view, for the construction commands.
    // Without an active drawing view each answers 0.

    // The view's distance dialog; its answer.
    int16_t InputDistance(double& distance);
    // The view's number-of-parts dialog: 1 when it answered non-zero.
    int16_t InputNumberOfParts(int16_t& count);
    // The view's bearing dialog; its answer.
    int16_t InputBearing(double& bearing);
};

// The current source. While none is set an InteractiveInput is made and put
// in the slot, as the program does at start-up.
InputProcessor& theInputProcessor();
// Makes `source` current and destroys the one it replaces. Null empties the
// slot (the next theInputProcessor() makes a new InteractiveInput). While
// an operation of an input source is running, the replaced source is kept
// until the outermost such operation returns, since it may be the one
// running.
void SetInputProcessor(std::unique_ptr<InputProcessor> source);

// Marks an operation of an input source as running for its life; sources
// replaced meanwhile are destroyed when the outermost one ends. Every
// operation that calls out to the user (the drawing view, the file dialog)
// holds one.
class RunningInputCall {
public:
    RunningInputCall();
    ~RunningInputCall();
    RunningInputCall(const RunningInputCall&) = delete;
    RunningInputCall& operator=(const RunningInputCall&) = delete;
};
