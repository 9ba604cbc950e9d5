#pragma once
// The data-entry window's view: one entry grid over its whole client area,
// built at creation for the field-book mode the main frame set, and the
// window's Edit, Print and colour commands handed to that grid. A mode that
// builds no grid leaves the window empty; its commands and resizes then do
// nothing.

#include <QWidget>
#include <memory>

#include "shell/CommandRouting.h"

class DataEntryView;
class QtGrid;

class CFBView : public QWidget, public CommandTarget {
public:
    explicit CFBView(QWidget* parent = nullptr);
    ~CFBView() override;

    // Null when the mode builds no grid.
    QtGrid* GridWidget() const { return m_gridWidget; }
    DataEntryView& Logic() { return *m_logic; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void RunCommand(int id);

    QtGrid* m_gridWidget = nullptr;
    std::unique_ptr<DataEntryView> m_logic;
};

// Window kinds 1 and 6 open this view with menu 136 in region mode 23,
// else 180.
void RegisterDataEntryWindow();
