#pragma once
// The route-list dialog ("View", dialog 707) without its widgets: the list
// of the job's definitions of one kind, and its Delete, Delete All,
// Compute, Compute All and View buttons. The definition dialogs build on
// the same list filling, entry parsing and deleting. The Qt dialog
// (compute/ui/RouteListDlg.h) shows the entries and forwards the buttons.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Block;

class RouteListForm {
public:
    // The minimum scroll widths of the list, in pixels.
    static constexpr int kExtentRoutes = 1500;
    static constexpr int kExtentCoordConnections = 4000;
    static constexpr int kExtentOthers = 1000;
    // A longer list opens scrolled to its last this many entries.
    static constexpr int kVisibleEntries = 16;

    explicit RouteListForm(int16_t kind = 0) : m_kind(kind) {}
    virtual ~RouteListForm() = default;

    int16_t GetKind() const { return m_kind; }
    void SetKind(int16_t kind) { m_kind = kind; }

    // The title by the kind and the list filled; any other kind keeps the
    // caption "View" and an empty list.
    void Open();

    // ---- Filling (each empties the list first)
    // Traverses, direct lines, connection lines, coordinate connections and
    // base-comparison routes: the id, " : " and the route, every direct line
    // for both direct-line kinds.
    void FillRouteList();
    // The direct lines, generated ones only or the user-defined ones only.
    void FillDirectLineList(bool generated);
    void FillBlockList();
    void FillLotList();
    // The job's mean lines: key, first and last station of the first route.
    void FillMeanLineList();
    // A block's entry: id, then its lot list and " : " when it has one,
    // then its station route.
    static std::string FormatBlockItem(const Block& block);

    // ---- Entries
    // The id an entry starts with: the text before its first " : ", less
    // trailing blanks (an entry without one: its first token).
    static std::string ItemId(const std::string& entry);
    std::string GetItemId(int index) const;
    // A mean-line key split at its last underscore into the mean line's id
    // and index; false when the key has no index.
    static bool SplitMeanLineKey(const std::string& key, std::string& id, uint16_t& index);
    // Deletes the entry's definition (its mean line for kind 9): 1 when the
    // job held it.
    int16_t DeleteDefinitionByItem(const std::string& entry);
    // Whether a direct-line id names a generated one.
    static bool IsGeneratedId(const std::string& id);

    // ---- Buttons
    void OnDelete();
    void OnDeleteAll();
    void OnCompute();
    void OnComputeAll();
    void OnView();

    // The numbered report of a kind; 0 for a kind without one.
    static int16_t ReportCodeOf(int16_t kind);

    // ---- What the dialog shows
    std::string m_title = "View";
    std::vector<std::string> m_entries;
    std::vector<bool> m_selected;
    int m_topIndex = 0;
    int m_extent = 0;
    bool m_viewEnabled = true;

    // Selects or deselects entry `index`.
    void Select(int index, bool on = true);
    std::vector<int> SelectedIndices() const;
    void DeselectAll();

protected:
    // The main frame's report-file switch; tests put their own devices in.
    // Closing answers 1, or 0 when the file was not written (the user has
    // been told which and why).
    virtual int16_t OpenReportFile(int16_t code);
    virtual int16_t CloseReportFile();
    // The kind's sheet in the reader or the editor.
    virtual void ViewSheet(int16_t code);

private:
    void ClearList(int extent);
    void AddEntry(std::string entry);
    // After a fill: the newest entries in view.
    void ScrollToNewest();
    void AddRouteEndsItem(const std::string& key, const std::string& route);
    void ComputeLots();
    void ComputeConnectionLines();
    // The kind's report code; 0 after "No Type Defined" for a kind without
    // one.
    int16_t KindReportCode() const;
    // Opens the report of `code`, runs `write`, deselects every entry and
    // closes the report; a throw closes it too. False when the report did
    // not open (the user was told).
    bool WriteReport(int16_t code, const std::function<void()>& write);
    // Computes the mean line of a key: false when the job has none.
    static bool ComputeMeanLine(const std::string& key);

    int16_t m_kind;
};
