#pragma once
// Result codes used across the program.

enum Result : int {
    kFailed = 0,      // nothing done, or failed
    kDone = 1,
    kAborted = 2,     // aborted by the user
    kEndOfInput = 4,
};

// Answers of the program's own yes/no questions.
enum YesNo : int {
    kYes = 9,
    kNo = 10,
};

// What a modal dialog's DoModal answers.
enum DialogResult : int {
    IDOK = 1,
    IDCANCEL = 2,
};
