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
    // A window built from `altResource` (a kind with a resource per region
    // mode) shows `altMenu` instead.
    int altResource = 0;
    const std::vector<MenuItem>* altMenu = nullptr;

    // The menu of a window built from `resource`.
    const std::vector<MenuItem>* MenuFor(int resource) const {
        return altMenu && resource == altResource ? altMenu : menu;
    }
};

void RegisterWindowKind(int16_t kind, WindowKindViews views);
void UnregisterWindowKind(int16_t kind);
// Null for a kind nothing registered.
const WindowKindViews* FindWindowKindViews(int16_t kind);
