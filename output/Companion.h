#pragma once
// The companion program that issues computation-volume numbers: its
// settings file, how its command line is taken apart, and its answer file.
// The program itself lies outside; it is started with an argument list,
// never through a shell.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class OutputDevice;

// The companion's settings file as the system names it.
inline constexpr const char* kKwtPathFile = "c:\\vlxwin32\\kwt\\path.txt";
// Lines of the settings file: the program and the answer file.
inline constexpr int kKwtProgramLine = 3;
inline constexpr int kKwtAnswerLine = 4;
// Entries the issued CV table holds.
inline constexpr int kIssuedCvCount = 502;
// How long a request waits for the companion program to end.
inline constexpr std::chrono::milliseconds kCompanionTimeout{60000};

// Line `lineNumber` (from 1) of the settings file, without its line end
// (LF or CR LF): 1. 0 when the file cannot be opened or any of lines 1 to
// `lineNumber` is missing or empty. Lines of any length are read.
int16_t GetKwtPathLine(std::string& out, int lineNumber);

// A command line taken apart into words at blanks and tabs; double quotes
// group a word (and are dropped). Nothing else is interpreted.
std::vector<std::string> SplitProgramWords(std::string_view line);

// A settings line as the launcher takes it: its first word the program,
// the others its fixed arguments, each turned from the settings file's
// Windows-1252 into the UTF-8 the system spells arguments in. False for a
// line without a word.
bool CompanionCommand(std::string_view line, std::string& program, std::vector<std::string>& args);

// Removes an answer left from an earlier request; false when one is there
// and stays.
bool RemoveCompanionAnswer(const std::filesystem::path& answer);

// Reads an answer file into the device's issued CV table: the first line
// is a heading; entry k is the k-th line "volume,page" after it, up to a
// line beginning with "END", an empty line, a line without a second field,
// or the end of the file. Entries past the table are not stored. 1 when
// the file was read, 0 when it cannot be opened or has no first line.
int16_t ReadCvAnswer(const std::filesystem::path& answer, OutputDevice& device);
