#pragma once
#include <QMainWindow>
#include <memory>

// The program's main window.
std::unique_ptr<QMainWindow> CreateMainWindow();
