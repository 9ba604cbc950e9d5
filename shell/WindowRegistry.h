#pragma once
// The views of the window kinds. The issue that builds a view registers it
// for its kinds, with the kind's menu; a kind without a registered view
// opens the default view, and a window without a menu of its own shows the
// main frame's menu.

#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "shell/Menus.h"

class CChildFrame;

using ViewFactory = std::function<QWidget*(CChildFrame& child)>;

struct WindowKindViews {
    ViewFactory view;
    // The kind's menu; null: the main frame's.
    const std::vector<MenuItem>* menu = nullptr;
};

void RegisterWindowKind(int16_t kind, WindowKindViews views);
void UnregisterWindowKind(int16_t kind);
// Null for a kind nothing registered.
const WindowKindViews* FindWindowKindViews(int16_t kind);
