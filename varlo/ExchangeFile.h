#pragma once
// One exchange file written whole: the numbered report file of a code
// opened, the body written into the report device, the file closed.

#include <cstdint>
#include <functional>

class OutputDevice;

// 1 when the file opened and was written out; 0 when it could not be
// opened (nothing written, the user warned) or not written out.
int16_t WriteNumberedFile(int16_t code, const std::function<void(OutputDevice&)>& write);
