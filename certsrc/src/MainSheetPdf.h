#pragma once
// The main sheet of a job's computation (mainsht.txt) written as a PDF by
// the program's own small writer, in the page layout of the report PDF:
// Courier New 7.92 pt on A4, pages of one line more than the report's
// lines per page. No Qt here.

#include <cstdint>
#include <string>
#include <vector>

// The PDF of `lines` (each as read, line end included), `linesPerPage` + 1
// lines to a page. An empty text makes one page that holds no line.
// Parentheses and backslashes are escaped, so every line reads back as
// written.
std::string MainSheetPdfBytes(const std::vector<std::string>& lines, int linesPerPage);

// mainsht.txt of the job folder written as mainsht.pdf beside it, with the
// workspace's first TotalLine setting: 1 when written, 0 after telling the
// user why not.
int16_t WriteTextAsPdf();
