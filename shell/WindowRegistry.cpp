/*
 * Keeps one table from window kind to views for the whole program; registering a kind again
 * replaces its entry.
 */
#include "shell/WindowRegistry.h"

#include <map>

namespace {

std::map<int16_t, WindowKindViews>& Registry() {
    static std::map<int16_t, WindowKindViews> registry;
    return registry;
}

}  // namespace

void RegisterWindowKind(int16_t kind, WindowKindViews views) {
    Registry()[kind] = std::move(views);
}

void UnregisterWindowKind(int16_t kind) { Registry().erase(kind); }

// The pointer holds until that kind is unregistered.
const WindowKindViews* FindWindowKindViews(int16_t kind) {
    auto it = Registry().find(kind);
    return it == Registry().end() ? nullptr : &it->second;
}
