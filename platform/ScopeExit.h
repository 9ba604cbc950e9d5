#pragma once
// Runs a function when the scope ends, on a return or an exception alike:
// what a command must undo whatever way it ends (a cursor, a timer).

#include <utility>

template <class Function>
class ScopeExit {
public:
    explicit ScopeExit(Function function) : m_function(std::move(function)) {}
    ~ScopeExit() { m_function(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    Function m_function;
};
