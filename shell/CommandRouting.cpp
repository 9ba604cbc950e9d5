/*
 * Keeps handlers in maps by command id and walks a chain of targets until one answers. Running and
 * updating follow the same order, so the first target that knows an id decides both.
 */
#include "shell/CommandRouting.h"

#include <utility>

void CommandMap::On(int id, std::function<void()> handler) { m_handlers[id] = std::move(handler); }

void CommandMap::OnUpdate(int id, std::function<void(CCmdUI&)> update) {
    m_updates[id] = std::move(update);
}

bool CommandMap::Run(int id) const {
    auto it = m_handlers.find(id);
    if (it == m_handlers.end()) return false;
    // A copy, so that a handler that changes the map (or destroys the
    // target's window later) does not run a destroyed function object.
    std::function<void()> handler = it->second;
    handler();
    return true;
}

bool CommandMap::Update(CCmdUI& ui) const {
    auto update = m_updates.find(ui.m_id);
    if (update != m_updates.end()) {
        // Enabled is set before the handler runs, so one that only sets the check mark leaves the
        // command enabled.
        ui.m_enabled = true;
        update->second(ui);
        return true;
    }
    if (m_handlers.count(ui.m_id)) {
        ui.m_enabled = true;
        return true;
    }
    return false;
}

bool CommandMap::Handles(int id) const { return m_handlers.count(id) || m_updates.count(id); }

bool RouteCommand(std::span<CommandTarget* const> chain, int id) {
    for (CommandTarget* target : chain)
        if (target && target->OnCommand(id)) return true;
    return false;
}

void RouteUpdate(std::span<CommandTarget* const> chain, CCmdUI& ui) {
    for (CommandTarget* target : chain) {
        if (!target) continue;
        // Each target gets a fresh state, so nothing a declining target wrote reaches the next one
        // or the caller.
        CCmdUI state(ui.m_id);
        if (target->OnUpdateCommand(state)) {
            ui = state;
            return;
        }
    }
    ui.m_enabled = false;
    ui.m_checked = false;
}
