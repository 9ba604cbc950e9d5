#pragma once
// The input source: where the program asks for input without knowing where
// it comes from (the drawing window, a text file). One source is always
// current; an operation that needs another kind of input puts its own source
// in the slot for its duration and puts a new InteractiveInput back when it
// ends. Callers reach the source through theInputProcessor() at the moment
// of each call, never through a pointer kept from earlier.

#include <cstdint>
#include <memory>
#include <string>

// Answers of GetKind.
enum InputKind : int16_t {
    kInputBase = 0,
    kInputInteractive = 11,
    kInputFile = 14,
};

// One record of a total-station observation file.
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

    // Opens the named file for reading; 1 when open. The base opens nothing.
    virtual int16_t Open(const std::string& path);
    // Closes the source's file, if any.
    virtual void Close();
    virtual int16_t GetKind() const;
    // The next line of the open file: 1, or 4 at the end of the file or when
    // no file is open. The base answers 0.
    virtual int16_t ReadLine(std::string& line);
    // Opens the settings file for reading; 1 when open. The base answers 0.
    virtual int16_t OpenConfigFile();
    // The next observation record: 1 for a complete record, 0 for one that
    // cannot be read, 4 at the end of the input. The base has no records and
    // answers 4.
    virtual int16_t ReadObservationRecord(ObservationRecord& record);
};

// The current source. While none is set an InteractiveInput is made and put
// in the slot, as the program does at start-up.
InputProcessor& theInputProcessor();
// Makes `source` current and answers the one it replaces, which the caller
// normally lets go. Null empties the slot (the next call of
// theInputProcessor() makes a new InteractiveInput).
std::unique_ptr<InputProcessor> SetInputProcessor(std::unique_ptr<InputProcessor> source);
