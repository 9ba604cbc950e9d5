/*
 * Routes window requests through one process-wide pointer, with a do-nothing object answering
 * while it is null. The recording form installs itself on construction, logs the calls that open
 * or change windows, and mirrors their effect in two parallel lists, children and kinds, which
 * must change together.
 */
#include "platform/WindowService.h"

#include <atomic>

namespace {

RecordedWindowCall Call(RecordedWindowCall::Kind kind) {
    RecordedWindowCall call;
    call.kind = kind;
    return call;
}

class SilentWindowService : public WindowService {
public:
    void OpenWindow(int16_t, int, const std::string&) override {}
    void SetActiveTitle(const std::string&) override {}
    void CloseAllDocuments() override {}
    std::vector<ChildWindowInfo> Children() const override { return {}; }
    void ActivateChild(size_t) override {}
    void ShowMainMaximised() override {}
    void BringMainToFront() override {}
};

std::atomic<WindowService*> g_windows{nullptr};

}  // namespace

WindowService& Windows() {
    static SilentWindowService silent;
    // Loaded once, so the null test and the returned reference use the same pointer even if
    // another thread swaps it in between.
    WindowService* service = g_windows.load();
    return service ? *service : silent;
}

void SetWindowService(WindowService* service) { g_windows.store(service); }

RecordingWindowService::RecordingWindowService() { SetWindowService(this); }

RecordingWindowService::~RecordingWindowService() {
    // A service installed after this one stays in place; only its own installation is cleared.
    if (&Windows() == this) SetWindowService(nullptr);
}

void RecordingWindowService::OpenWindow(int16_t kind, int resource, const std::string& title) {
    RecordedWindowCall call = Call(RecordedWindowCall::Kind::Open);
    call.windowKind = kind;
    call.resource = resource;
    call.text = title;
    m_calls.push_back(call);
    // Opening A and then B leaves B, A, so the newest window is the active one.
    m_children.insert(m_children.begin(), ChildWindowInfo{title, {}});
    m_kinds.insert(m_kinds.begin(), kind);
}

void RecordingWindowService::SetActiveTitle(const std::string& title) {
    RecordedWindowCall call = Call(RecordedWindowCall::Kind::Title);
    call.text = title;
    m_calls.push_back(call);
    // With no child open the call is still logged, but there is nothing to title.
    if (!m_children.empty()) m_children.front().title = title;
}

void RecordingWindowService::CloseAllDocuments() {
    m_calls.push_back(Call(RecordedWindowCall::Kind::CloseAll));
    m_children.clear();
    m_kinds.clear();
}

bool RecordingWindowService::QueryCloseWindows() {
    ++m_queryCloseCount;
    // An unset handler counts as consent to close.
    return !m_queryClose || m_queryClose();
}

std::vector<ChildWindowInfo> RecordingWindowService::Children() const { return m_children; }

void RecordingWindowService::ActivateChild(size_t index) {
    RecordedWindowCall call = Call(RecordedWindowCall::Kind::Activate);
    call.index = index;
    m_calls.push_back(call);
    // An index past the end stays in the log and leaves both lists untouched.
    if (index >= m_children.size()) return;
    // The activated child moves to the front; the others keep their order.
    ChildWindowInfo child = m_children[index];
    int16_t kind = m_kinds[index];
    // Child and kind were copied out first, because erasing destroys the entries. Index 2 of A, B,
    // C gives C, A, B.
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(index));
    m_kinds.erase(m_kinds.begin() + static_cast<std::ptrdiff_t>(index));
    m_children.insert(m_children.begin(), child);
    m_kinds.insert(m_kinds.begin(), kind);
}

void RecordingWindowService::ShowMainMaximised() {
    m_calls.push_back(Call(RecordedWindowCall::Kind::Maximise));
    m_maximised = true;
}

void RecordingWindowService::MaximiseActiveChild() {
    // Only logged: m_maximised stands for the main window and stays as it was.
    m_calls.push_back(Call(RecordedWindowCall::Kind::MaximiseChild));
}

void RecordingWindowService::BringMainToFront() {
    m_calls.push_back(Call(RecordedWindowCall::Kind::Foreground));
}
