#pragma once
// Commands go the way the framework sends them: the active view, its
// document, the child frame, the main frame, the application; the first
// target with a handler runs it. Before a menu or a button is shown, the
// same chain decides its enable and check state: an update handler sets
// them, an id with a handler but no update handler is enabled, and an id no
// target handles is disabled. No Qt here, so the routing is tested without a
// display.

#include <functional>
#include <map>
#include <span>

// The state an update handler sets for one command id.
class CCmdUI {
public:
    explicit CCmdUI(int id) : m_id(id) {}
    void Enable(bool on = true) { m_enabled = on; }
    void SetCheck(bool on = true) { m_checked = on; }

    int m_id;
    bool m_enabled = false;
    bool m_checked = false;
};

// Handlers of one target, by command id.
class CommandMap {
public:
    void On(int id, std::function<void()> handler);
    void OnUpdate(int id, std::function<void(CCmdUI&)> update);
    // Runs the handler of `id`: false when there is none.
    bool Run(int id) const;
    // Sets the state of `ui` when this map handles its id: false otherwise.
    bool Update(CCmdUI& ui) const;
    bool Handles(int id) const;

private:
    std::map<int, std::function<void()>> m_handlers;
    std::map<int, std::function<void(CCmdUI&)>> m_updates;
};

class CommandTarget {
public:
    virtual ~CommandTarget() = default;
    virtual bool OnCommand(int id) { return m_commandMap.Run(id); }
    virtual bool OnUpdateCommand(CCmdUI& ui) { return m_commandMap.Update(ui); }

protected:
    CommandMap m_commandMap;
};

// Runs the first handler of `id` along the chain (null targets are passed
// by): false when no target handles it.
bool RouteCommand(std::span<CommandTarget* const> chain, int id);
// The state of `ui` from the first target that handles its id; disabled
// and unchecked when none does.
void RouteUpdate(std::span<CommandTarget* const> chain, CCmdUI& ui);
