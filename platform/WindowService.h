#pragma once
// The MDI windows as the core and the shell's own logic see them: open a
// window of a kind, title it, close them all, walk them and bring one to the
// front. The program installs the Qt form with its main frame; tests install
// the recording fake below. Without an installed service nothing opens and
// the list is empty.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ActiveDrawingView;

// One MDI child: its document's title, the drawing it shows (empty for
// windows that show none) and, for a drawing window, its view.
struct ChildWindowInfo {
    std::string title;
    std::string drawingName;
    ActiveDrawingView* drawingView = nullptr;
};

// The rows of one window's grid typed and not yet stored.
struct PendingGridRows {
    std::string title;      // the window's title
    std::vector<int> rows;  // numbered from 1, in order
};

class WindowService {
public:
    virtual ~WindowService() = default;
    // Opens a window of `kind` (the view registered for it, else the default
    // view) with a new empty document titled `title`, built from `resource`
    // (menu and document string). It becomes the active child.
    virtual void OpenWindow(int16_t kind, int resource, const std::string& title) = 0;
    // Titles the active child's document and updates its views; nothing
    // without an active child.
    virtual void SetActiveTitle(const std::string& title) = 0;
    // Closes every document window without asking.
    virtual void CloseAllDocuments() = 0;
    // Settles the work every window holds and the job does not yet (a
    // grid's pending rows: stored, or asked about), before the job is
    // saved or its windows closed: false when one is to stay open and the
    // save or close must stop.
    virtual bool QueryCloseWindows() { return true; }
    // The windows whose grids hold rows typed and not yet stored, asking
    // nothing and changing nothing (the open cell's row counts).
    virtual std::vector<PendingGridRows> PendingRows() const { return {}; }
    // The children, starting at the active one and following the
    // next-window order.
    virtual std::vector<ChildWindowInfo> Children() const = 0;
    // Activates the child at `index` of Children().
    virtual void ActivateChild(size_t index) = 0;
    // Shows the main window maximised.
    virtual void ShowMainMaximised() = 0;
    // Brings the main window to the foreground.
    virtual void BringMainToFront() = 0;
    // Maximises the active child, laid out at once.
    virtual void MaximiseActiveChild() {}
};

WindowService& Windows();
// Null restores the silent default. The caller keeps ownership.
void SetWindowService(WindowService* service);

// The application's window opener, which the workspace points at: the kind
// of the next window, and the "new window" operation that opens it.
class ApplicationWindows {
public:
    virtual ~ApplicationWindows() = default;
    virtual int16_t GetWindowKind() const = 0;
    virtual void SetWindowKind(int16_t kind) = 0;
    // Opens one window of the current kind; it becomes the active child.
    virtual void OnFileNew() = 0;
};

// The view of the default window kind, which the workspace points at while
// one exists.
class DefaultView {
public:
    virtual ~DefaultView() = default;
};

struct RecordedWindowCall {
    enum class Kind { Open, Title, CloseAll, Activate, Maximise, Foreground, MaximiseChild };
    Kind kind = Kind::Open;
    int16_t windowKind = 0;  // Open
    int resource = 0;        // Open
    std::string text;        // Open, Title: the title
    size_t index = 0;        // Activate
};

// Recording fake: keeps a list of children (the active one first) that the
// calls change as the real windows would, and records every call in order.
class RecordingWindowService : public WindowService {
public:
    // Installs itself; the destructor restores the default.
    RecordingWindowService();
    ~RecordingWindowService() override;

    void OpenWindow(int16_t kind, int resource, const std::string& title) override;
    void SetActiveTitle(const std::string& title) override;
    void CloseAllDocuments() override;
    // Counted; answered by m_queryClose when set, else true.
    bool QueryCloseWindows() override;
    // Answered by m_pendingRows when set, else none.
    std::vector<PendingGridRows> PendingRows() const override {
        return m_pendingRows ? m_pendingRows() : std::vector<PendingGridRows>();
    }
    std::vector<ChildWindowInfo> Children() const override;
    void ActivateChild(size_t index) override;
    void ShowMainMaximised() override;
    void BringMainToFront() override;
    void MaximiseActiveChild() override;

    std::vector<RecordedWindowCall> m_calls;
    // What the windows answer when their work is settled.
    std::function<bool()> m_queryClose;
    // The rows the windows hold unstored.
    std::function<std::vector<PendingGridRows>()> m_pendingRows;
    int m_queryCloseCount = 0;
    // The open children in next-window order, the active one first.
    std::vector<ChildWindowInfo> m_children;
    // Kinds of the open children, in the same order.
    std::vector<int16_t> m_kinds;
    bool m_maximised = false;
};
