#pragma once
// The computation window: a report grid over its whole client area, the
// window's commands, and its place as the workspace's active computation
// view while its MDI window was the one activated last.

#include <QPointer>
#include <QWidget>
#include <string>

#include "compute/CalVolReport.h"
#include "shell/CommandRouting.h"

class QMdiSubWindow;
class QtGrid;

// Builds the grid widget before the report view lays it out.
class CalVolGridHolder {
protected:
    explicit CalVolGridHolder(QWidget* parent);
    QtGrid* m_gridWidget;
};

class CCalVolView : public QWidget,
                    private CalVolGridHolder,
                    public ComputationReportView,
                    public CommandTarget {
public:
    explicit CCalVolView(QWidget* parent = nullptr);
    ~CCalVolView() override;

    QtGrid& GridWidget() { return *m_gridWidget; }
    // The face the grid's font was found as (fontconfig's stand-in for
    // Courier).
    static std::string GridFontFace();

    // Makes its MDI window the active one.
    void ActivateWindow() override;
    void DefineRefix() override;
    void DefineBase() override;

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // Follows the activation of the MDI window the view sits in.
    void FollowFrame();

    QPointer<QMdiSubWindow> m_frame;
};

// Window kind 4 opens this view with menu 147 in region mode 23, else 181.
void RegisterComputationWindow();
