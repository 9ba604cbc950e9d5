/*
 * Runs a caller's writer between opening and closing a numbered report, and fails if either step
 * fails.
 */
#include "varlo/ExchangeFile.h"

#include "output/OutputDevice.h"
#include "output/ReportFiles.h"
#include "platform/Codes.h"

int16_t WriteNumberedFile(int16_t code, const std::function<void(OutputDevice&)>& write) {
    if (OpenNumberedReport(code) != kDone) return kFailed;
    write(theOutputDevice());
    return CloseNumberedReport() == kDone ? kDone : kFailed;
}
