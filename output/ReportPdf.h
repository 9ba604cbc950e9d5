#pragma once
// Text helpers of the PDF report pages: strings placed in the page stream
// and the footer's names split over two lines.

#include <cstddef>
#include <string>
#include <string_view>

// A text as a PDF literal string's contents: backslashes and parentheses
// without a partner are escaped; balanced pairs, as in "(M)", keep their
// bytes.
std::string EscapePdfText(std::string_view text);

// A footer text on its first and second line.
struct PdfTextLines {
    std::string first;
    std::string second;
};

// The computed-by name: longer than `limit`, it breaks at the last space
// within its first `limit` characters; without a usable space, at `limit`.
PdfTextLines SplitPdfComputedBy(const std::string& name, size_t limit);
// Texts of at least `minLength` characters break at the last space within
// their first `limit` characters (the space dropped), else at `limit`.
PdfTextLines SplitPdfText(const std::string& text, size_t limit, size_t minLength);
// Field books longer than `limit` break after the last "," within the first
// `limit` characters, failing that the last "-", failing that the last "&";
// the separator stays on the first line.
PdfTextLines SplitPdfFieldBooks(const std::string& books, size_t limit);
