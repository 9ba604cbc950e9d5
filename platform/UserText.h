#pragma once
// Text files a user may edit or bring (the settings file, signing.cfg, the
// code list, sheet and route imports) are read through one opener, so that
// every reader meets one rule: a UTF-8 byte order mark, as Windows editors
// save one, is stepped over, and the rest is UTF-8 when it is well-formed
// UTF-8, otherwise Windows-1252. The choice is made once for the whole
// file, never line by line or value by value.

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

enum class UserTextEncoding { kUtf8, kWindows1252 };

// The bytes after a leading UTF-8 byte order mark (all of them without one).
std::string_view StepOverByteOrderMark(std::string_view bytes);
// How a file's bytes are read (a byte order mark is stepped over first).
UserTextEncoding UserTextEncodingOf(std::string_view bytes);
// A file's text as UTF-8, every letter kept (secrets are handed on so).
std::string UserTextAsUtf8(std::string_view bytes);
// A file's text as the core keeps text (Windows-1252); a letter that code
// page lacks becomes "?".
std::string UserTextAsCore(std::string_view bytes);

// Reads a user's text file as core text. False, with `text` empty, when it
// cannot be read; `reason` then gets the system's reason ("Permission
// denied", "Is a directory").
bool ReadUserTextFile(const std::filesystem::path& path, std::string& text,
                      std::string* reason = nullptr);
// The same, as lines to read: empty when the file cannot be read.
std::istringstream UserTextLines(const std::filesystem::path& path);
// The same text as a stream for the line readers, to be closed with
// fclose; null when the file cannot be read, with the reason as above.
std::FILE* OpenUserTextFile(const std::filesystem::path& path, std::string* reason = nullptr);

// Tells the user that the file they chose could not be opened, and why:
// "The file <path> could not be opened: Permission denied !".
void TellFileNotOpened(const std::filesystem::path& path, const std::string& reason);
