#pragma once
// The route picking dialog (267, modeless) and the "Define New Lot" dialog
// (124) without their widgets. The route picking dialog shows the route a
// RouteBuilder grows in the drawing window, with its identifier, and saves
// it; the Qt dialogs are in compute/ui/RouteDefineDlg.h.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class RouteBuilder;

class RouteDefineForm {
public:
    explicit RouteDefineForm(RouteBuilder& builder) : m_builder(builder) {}
    RouteDefineForm(const RouteDefineForm&) = delete;
    RouteDefineForm& operator=(const RouteDefineForm&) = delete;

    // Caption and identifier by the builder's kind; the ID edit shows it.
    void OnInitDialog();
    // Reads the ID edit, lists the stations of the route and keeps the last
    // two rows in view.
    void ShowRoute(const std::string& route);
    // Double click on a row: the route is built again without it, its
    // lines and questions worked out anew.
    void OnDblclkStationList(int row);
    // The ID edit into the identifier and the builder's route id.
    void ReadRouteId();
    // Enter: with the focus in a non-empty ID edit, lists the route of the
    // job's traverse of that id; the builder is not changed.
    void OnOK();
    // Save: SaveAndStartNext; on success station picking starts again.
    int16_t OnSave();
    // Stores the route and prepares the next one: 1, or 0 when nothing was
    // saved.
    int16_t SaveAndStartNext();
    // Cancel: with a drawing window open the drawn route is erased and the
    // builder reset. The dialog then closes.
    void OnCancel();
    // Add Stn Range: the typed station or range joins the route.
    void OnAddStationRange();

    RouteBuilder& GetBuilder() const { return m_builder; }
    const std::string& GetIdentifier() const { return m_identifier; }

    // ---- What the dialog shows
    std::string m_caption = "Define Travesre Route";
    std::string m_idEdit;     // edit 1000
    std::string m_rangeEdit;  // edit 1001
    std::vector<std::string> m_rows;  // list 423
    int m_selectedRow = -1;
    int m_topRow = 0;  // the row scrolled to the top of the list
    bool m_idHasFocus = false;

    // Run whenever the texts above changed and the dialog is to show and
    // update them.
    std::function<void()> m_onShow;
    // Run when a save from the dialog's button is to start the drawing
    // window's station picking again.
    std::function<void()> m_onPickAgain;

private:
    void Show();
    void ResetKeepingKind();

    RouteBuilder& m_builder;
    std::string m_identifier;
};

// "Define New Lot": OK with the edit's text trimmed on both sides; a text
// that is blank ends the dialog as Cancel, one that is no whole number is
// refused and the dialog stays.
class NewLotForm {
public:
    enum class Close { Ok, Cancel, Stay };
    // Ok: m_lotNumber set.
    Close OnOK(const std::string& editText);
    std::string m_lotNumber;
};
