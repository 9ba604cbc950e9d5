#include "entry/InputProcessor.h"

#include "entry/InteractiveInput.h"
#include "platform/Codes.h"

InputProcessor::~InputProcessor() = default;

int16_t InputProcessor::Open(const std::string&) { return kFailed; }

void InputProcessor::Close() {}

int16_t InputProcessor::GetKind() const { return kInputBase; }

int16_t InputProcessor::ReadLine(std::string&) { return kFailed; }

int16_t InputProcessor::OpenConfigFile() { return kFailed; }

int16_t InputProcessor::ReadObservationRecord(ObservationRecord&) { return kEndOfInput; }

namespace {
std::unique_ptr<InputProcessor> g_current;
}  // namespace

InputProcessor& theInputProcessor() {
    if (!g_current) g_current = std::make_unique<InteractiveInput>();
    return *g_current;
}

std::unique_ptr<InputProcessor> SetInputProcessor(std::unique_ptr<InputProcessor> source) {
    std::unique_ptr<InputProcessor> previous = std::move(g_current);
    g_current = std::move(source);
    return previous;
}
