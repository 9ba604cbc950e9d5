#pragma once
// The coordinate-connection definition dialog (dialog 718) without its
// widgets, and the base of the route definition dialogs: a route id box, a
// station entry box whose entries are checked and appended to the route
// text, Edit, Del and Ins at the route box's selection, the preview list of
// the kind's definitions, and saving into the job store at once. The Qt
// dialog (compute/ui/ConnectivityDefDlg.h) shows the texts and forwards
// the buttons and Enter.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "compute/RouteList.h"
#include "compute/RouteText.h"

enum class IdBoxForm;

class ConnectivityDefForm : public RouteListForm {
public:
    // The controls Enter and the focus know.
    enum class Control {
        RouteId, Entry, Route, Done, Other, From, To, Book, Search, Next, LotEntry, LotList
    };

    // The id box takes this many characters; an id is read from all of
    // them (a tenth is never dropped: "1000000000" is no id).
    static constexpr int kIdBoxLength = 10;
    // After an append the list shows its last this many entries.
    static constexpr int kPreviewVisible = 17;

    ConnectivityDefForm();

    // Title, preview list, proposed id, focus in the entry box.
    virtual void OpenDefinition();

    // ---- The operations the definition dialogs override
    // Puts a definition's route into the route box: with an id, the id goes
    // into the id box first; without one the id box is read (empty: 0).
    virtual int16_t LoadDefinition(const std::optional<std::string>& id);
    virtual int16_t ValidateRouteStations(const std::string& route);
    virtual int16_t CheckNewLeg(const std::string& from, const std::string& to);
    virtual int16_t CheckLine(const std::string& from, const std::string& to);
    virtual void AddListItem(const std::string& id, const std::string& route);
    // False when it refused (no id).
    virtual bool SaveCurrent();
    virtual void SaveDefinition(const std::string& id, const std::string& route);
    virtual void OnDone();
    virtual void SaveSequence();

    // ---- Keyboard and buttons
    // Enter with the focus on `from`.
    virtual void OnEnter(Control from);
    // Appends the entry box's text, turned to capitals.
    void AppendEntry();
    void OnEdit();
    void OnDel();
    void OnIns();
    void OnClear();
    void OnUp();
    void OnDown();
    // Exit: the sequence question when the order changed.
    virtual void OnExit();
    void OnCoordinates();
    // A double click on the preview list: loads the first selected entry.
    void OnListDoubleClick();

    // ---- What the dialog shows
    std::string m_idText;
    std::string m_entryText;
    std::string m_routeText;
    // The route box's selection, from the edit box.
    size_t m_routeSelStart = 0;
    size_t m_routeSelLength = 0;
    Control m_focus = Control::Entry;
    // Whether the focused box has its text selected.
    bool m_focusSelected = false;
    // The route box scrolled to its end after an append.
    bool m_routeScrolledToEnd = false;
    bool m_sequenceChanged = false;

    // The Modify Stations dialog: shows `text`, gives it back on OK; false
    // on Cancel. Unset: Cancel.
    std::function<bool(std::string& text)> m_modifyStations;
    // The coordinate dialog on a station name.
    std::function<void(const std::string& station)> m_openCoordinates;

protected:
    // A leg check may set this to what is appended instead of the typed
    // entry (a chain of stations ending with it).
    std::string m_legEntry;
    // Entries are turned to capitals before they are appended.
    bool m_entryCapitals = true;
    // Enter on an empty station entry saves at once (else it only moves
    // to Done, and a second Enter saves).
    bool m_emptyEntrySaves = false;
    // Saving the sequence numbers the listed records 1, 2, ... in list
    // order. Ids an earlier version filed apart that read as one number
    // ("01" beside "1") are renumbered only when the user agrees, the
    // question naming what each becomes; true to go on.
    bool MayRenumberSequence(const char* record);
    // The kind's definition route: false when the job has no such id.
    virtual bool FindRoute(const std::string& id, std::string& route) const;
    // Which id box of the program's table this form's is.
    virtual IdBoxForm IdForm() const;
    // The key of the record stored under an id typed (lots: the number).
    virtual std::string RecordKey(const std::string& id) const { return id; }
    // Whether the job holds a record of the kind under `id`.
    virtual bool HoldsRecord(const std::string& id) const;
    // The key the job files the record of a typed id under (an older job
    // may file number 1 as "01"); empty for none.
    virtual std::string HeldKey(const std::string& typed) const;
    // The form now shows the record stored under `id` (found: true), or
    // none.
    void NoteOpened(const std::string& id, bool found);
    // The key a typed id (the box, or a preview entry's id) names: the
    // record the form shows; for a whole number the key the job files it
    // under, else its own ("7" for " 7", "07", "7 "); an older job's key
    // that is no number, exactly. False for anything else.
    bool KeyOfTyped(const std::string& typed, std::string& key) const;
    // The id box's key; a text that is none is refused with a word, the
    // form kept as typed and the focus on the box.
    bool ReadIdKey(std::string& key);
    // Storing under `key` replaces a record only where the form shows it or
    // the user agrees.
    bool MayStoreUnder(const std::string& key);
    // The key of the record the form shows; empty for none.
    std::string m_openedKey;
    // The next id: the largest the job holds (or the kind's counter) + 1.
    void ProposeNextId();
    RouteTextEditor Editor();
    void Focus(Control control, bool selected = false);
    // The route box's selected text; empty when nothing is selected.
    bool TakeSelection(size_t& start, size_t& length) const;
};
