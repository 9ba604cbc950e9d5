/*
 * Supplies the Qt dialogs behind the sketch window and the main frame's line query. Two service
 * objects, registered by InstallSketchDialogs, build a dialog for each request and parent it to
 * the main window. The station and view option dialogs edit a form the caller owns and close on
 * OK. Line Attributes owns its form and stays open: each action copies the boxes into the form,
 * calls the form, then redraws boxes and focus from it. The route dialog is the exception in
 * lifetime, since a wrapper keeps it alive between calls.
 */
#include "cad/ui/SketchDlgs.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "compute/RouteDefineForm.h"
#include "compute/ui/CoordinateDlg.h"
#include "compute/ui/RouteDefineDlg.h"
#include "model/MapObj.h"
#include "platform/qt/QtText.h"
#include "shell/MainFrame.h"
#include "shell/ToolCommands.h"

namespace {

constexpr int kSelectStationCommand = 7330;

// The object name lets a widget be found by name, for example with findChild. The edit has no
// parent until a layout takes it.
QLineEdit* NamedEdit(const char* name, bool readOnly = false) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(readOnly);
    return edit;
}

// Prefers the main frame over whatever window is active, so dialogs hang from the same parent
// wherever focus is. Without a main frame it falls back to the active window, which can be null;
// the dialog then has no parent.
QWidget* MainWindowOrNull() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (dynamic_cast<CMainFrame*>(widget)) return widget;
    return QApplication::activeWindow();
}

// The route picking dialog a drawing view owns.
class QtSketchRouteDialog : public SketchRouteDialog {
public:
    explicit QtSketchRouteDialog(RouteBuilder& builder)
        : m_dialog(new CRouteDefineDlg(builder, MainWindowOrNull())) {
        // The wrapper holds a raw pointer and deletes the dialog itself, so closing the window
        // must not delete it too. A closed dialog therefore keeps its form, and Form() still
        // works.
        m_dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        // A save from the dialog's button picks the next route's stations:
        // Select Stn, once the click is done.
        m_dialog->Form().m_onPickAgain = [] {
            // A zero timer runs the command from the event loop, after the button's click handler
            // has returned. The callback captures nothing and looks the frame up again when it
            // fires, so it does not depend on the dialog still being there.
            QTimer::singleShot(0, [] {
                // The cast is repeated because MainWindowOrNull may return an active window that
                // is not the main frame; then no command runs.
                if (auto* frame = dynamic_cast<CMainFrame*>(MainWindowOrNull()))
                    frame->RunCommand(kSelectStationCommand);
            });
        };
    }
    ~QtSketchRouteDialog() override { delete m_dialog; }
    RouteDefineForm& Form() override { return m_dialog->Form(); }

private:
    CRouteDefineDlg* m_dialog;
};

class QtSketchDialogs : public SketchDialogs {
public:
    int16_t AskNewLotNumber(std::string& number) override {
        // The leading :: picks the free function. Without it the name would resolve to this
        // member, which takes one argument.
        return ::AskNewLotNumber(MainWindowOrNull(), number);
    }
    std::unique_ptr<SketchRouteDialog> OpenRouteDialog(RouteBuilder& builder) override {
        return std::make_unique<QtSketchRouteDialog>(builder);
    }
    int16_t StationId(StationIdForm& form) override {
        CStnDlg dialog(form, MainWindowOrNull());
        return dialog.exec() == QDialog::Accepted ? 1 : 0;
    }
    int16_t SketchLineOption(SketchLineForm& form) override {
        CSketchLineDlg dialog(form, MainWindowOrNull());
        return dialog.exec() == QDialog::Accepted ? 1 : 0;
    }
    void Coordinates(const std::string& station) override {
        RunCoordinateDialog(MainWindowOrNull(), station, 0);
    }
};

// Query Line opens "Line Attributes" while a job is open; Multiple UPI
// waits for its own dialog.
class QtFrameToolDialogs : public FrameToolDialogs {
public:
    bool Available(int command) const override {
        return command == kCmdQueryLine && theMapObj() != nullptr;
    }
    void RunLineAttributes() override {
        // The exec result is ignored because the dialog's actions run through its own form while
        // it is open.
        CLineAttrDlg dialog(MainWindowOrNull());
        dialog.exec();
    }
};

}  // namespace

// ---- Line Attributes

CLineAttrDlg::CLineAttrDlg(QWidget* parent) : EnterDialog(parent) {
    setWindowTitle(QStringLiteral("Line Attributes"));
    auto* layout = new QGridLayout(this);
    m_from = NamedEdit("edit1000");
    m_to = NamedEdit("edit1001");
    m_bearing = NamedEdit("edit1002");
    m_distance = NamedEdit("edit1010");
    m_fieldBook = NamedEdit("edit1037", true);
    m_type = NamedEdit("edit1006", true);
    int row = 0;
    // The first pair is spelled out to fix the element type of the list; the braces after it
    // convert to that type. The six entries fill rows 0 to 5 and leave row at 6, where the buttons
    // go.
    for (auto [label, edit] : {std::pair{"From Station", m_from}, {"To Station", m_to},
                               {"Bearing", m_bearing}, {"Distance", m_distance},
                               {"Field Book", m_fieldBook}, {"Type", m_type}}) {
        layout->addWidget(new QLabel(QString::fromLatin1(label)), row, 0);
        layout->addWidget(edit, row, 1, 1, 2);
        ++row;
    }
    m_ok = new QPushButton(QStringLiteral("OK"));
    m_ok->setObjectName(QStringLiteral("button1087"));
    m_delete = new QPushButton(QStringLiteral("&Delete"));
    m_delete->setObjectName(QStringLiteral("button3007"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("button2"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_delete);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, row, 0, 1, 3);
    // OK and Delete do not close the dialog. The typed texts must reach the form before it acts,
    // and ShowForm then displays what the form made of them, so another line can be handled
    // straight away. Only reject, as wired to Cancel below, ends it from these buttons.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        TakeTexts();
        m_form.OnOK();
        ShowForm();
    });
    connect(m_delete, &QPushButton::clicked, this, [this] {
        TakeTexts();
        m_form.OnDelete();
        ShowForm();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    WatchEnter();
}

// Gives null for a control other than the four editable boxes, so ShowForm sorts out the two
// buttons before asking here.
QLineEdit* CLineAttrDlg::Edit(LineAttrForm::Control control) const {
    switch (control) {
    case LineAttrForm::kFrom: return m_from;
    case LineAttrForm::kTo: return m_to;
    case LineAttrForm::kBearing: return m_bearing;
    case LineAttrForm::kDistance: return m_distance;
    default: return nullptr;
    }
}

// Field Book and Type are read-only and come from the form alone, so they are not read back.
void CLineAttrDlg::TakeTexts() {
    m_form.m_from = FromQString(m_from->text());
    m_form.m_to = FromQString(m_to->text());
    m_form.m_bearing = FromQString(m_bearing->text());
    m_form.m_distance = FromQString(m_distance->text());
}

void CLineAttrDlg::ShowForm() {
    m_from->setText(ToQString(m_form.m_from));
    m_to->setText(ToQString(m_form.m_to));
    m_bearing->setText(ToQString(m_form.m_bearing));
    m_distance->setText(ToQString(m_form.m_distance));
    m_fieldBook->setText(ToQString(m_form.m_fieldBook));
    m_type->setText(ToQString(m_form.m_type));
    // The casts give both button branches the same type as the line edit branch, which the
    // conditional operator needs.
    QWidget* focus = m_form.m_focus == LineAttrForm::kOk       ? static_cast<QWidget*>(m_ok)
                     : m_form.m_focus == LineAttrForm::kDelete ? static_cast<QWidget*>(m_delete)
                                                               : Edit(m_form.m_focus);
    focus->setFocus();
    // The cast yields null when focus went to a button, so only a text box can have its content
    // selected.
    if (auto* edit = qobject_cast<QLineEdit*>(focus); edit && m_form.m_selectAll) edit->selectAll();
}

void CLineAttrDlg::showEvent(QShowEvent* event) {
    EnterDialog::showEvent(event);
    // The boxes stay empty until the dialog is shown. The form sets its starting values first, and
    // ShowForm then copies them out with the first focus.
    m_form.OnInitDialog();
    ShowForm();
}

// Turns the focused widget into the form's control id and lets the form decide what Enter does.
// With focus in To Station, for example, the texts are taken, OnEnter gets kTo, and ShowForm moves
// focus to the control the form then names.
void CLineAttrDlg::OnEnterKey(QWidget* focused) {
    LineAttrForm::Control control = LineAttrForm::kFrom;
    if (focused == m_to)
        control = LineAttrForm::kTo;
    else if (focused == m_bearing)
        control = LineAttrForm::kBearing;
    else if (focused == m_distance)
        control = LineAttrForm::kDistance;
    else if (focused == m_ok)
        control = LineAttrForm::kOk;
    else if (focused == m_delete)
        control = LineAttrForm::kDelete;
    else if (focused != m_from) {
        EnterDialog::OnEnterKey(focused);
        return;
    }
    TakeTexts();
    m_form.OnEnter(control);
    ShowForm();
}

// ---- View Line Option

CSketchLineDlg::CSketchLineDlg(SketchLineForm& form, QWidget* parent)
    : EnterDialog(parent), m_form(form) {
    setWindowTitle(QStringLiteral("View Line Option"));
    auto* layout = new QVBoxLayout(this);
    // Creates one check box and files it in m_boxes under its enum value. OnOK reads all seven
    // slots without a null test, so each value needs one call here: four line types and three
    // route types.
    auto box = [this](SketchLineForm::Box which, const char* text, const char* name) {
        auto* check = new QCheckBox(QString::fromLatin1(text));
        check->setObjectName(QString::fromLatin1(name));
        check->setChecked(m_form.m_ticked[which]);
        m_boxes[which] = check;
        return check;
    };
    auto* lines = new QGroupBox(QStringLiteral("Line Type"));
    auto* linesLayout = new QVBoxLayout(lines);
    linesLayout->addWidget(box(SketchLineForm::kMeasured, "Measured Line", "check3214"));
    linesLayout->addWidget(box(SketchLineForm::kMean, "Mean Line", "check3215"));
    linesLayout->addWidget(box(SketchLineForm::kDirect, "Direct Line", "check3211"));
    linesLayout->addWidget(box(SketchLineForm::kPo, "PO Line", "check3212"));
    auto* routes = new QGroupBox(QStringLiteral("Route Type"));
    auto* routesLayout = new QVBoxLayout(routes);
    routesLayout->addWidget(box(SketchLineForm::kFixed, "Fixed Coordinates", "check1035"));
    routesLayout->addWidget(box(SketchLineForm::kTraverse, "Traverse", "check1033"));
    routesLayout->addWidget(box(SketchLineForm::kLot, "Lot", "check3096"));
    auto* choice = new QGroupBox(QStringLiteral("Coordinates"));
    auto* choiceLayout = new QVBoxLayout(choice);
    // Both buttons end up inside the same group box, where Qt keeps them exclusive. That is why
    // OnOK can read Actual alone and take unchecked to mean Assume.
    m_assume = new QRadioButton(QStringLiteral("Assume"));
    m_assume->setObjectName(QStringLiteral("radio3276"));
    m_actual = new QRadioButton(QStringLiteral("Actual "));
    m_actual->setObjectName(QStringLiteral("radio3277"));
    (m_form.m_actual ? m_actual : m_assume)->setChecked(true);
    choiceLayout->addWidget(m_assume);
    choiceLayout->addWidget(m_actual);
    layout->addWidget(lines);
    layout->addWidget(routes);
    layout->addWidget(choice);
    m_ok = AddOkRow(layout, true);
    connect(m_ok, &QPushButton::clicked, this, &CSketchLineDlg::OnOK);
    WatchEnter();
}

void CSketchLineDlg::OnOK() {
    // The same index serves m_boxes and m_ticked. The form is written only here, so cancelling
    // leaves it as it was.
    for (size_t i = 0; i < m_boxes.size(); ++i) m_form.m_ticked[i] = m_boxes[i]->isChecked();
    m_form.m_actual = m_actual->isChecked();
    accept();
}

// ---- Station ID

CStnDlg::CStnDlg(StationIdForm& form, QWidget* parent) : EnterDialog(parent), m_form(form) {
    setWindowTitle(QStringLiteral("Station ID"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Station ID")));
    m_edit = NamedEdit("edit1000");
    layout->addWidget(m_edit);
    m_ok = AddOkRow(layout, true);
    connect(m_ok, &QPushButton::clicked, this, &CStnDlg::OnOK);
    SetDefaultButton(m_ok);
    WatchEnter();
}

void CStnDlg::showEvent(QShowEvent* event) {
    EnterDialog::showEvent(event);
    m_edit->setFocus();
}

// The text is passed as an argument, and the box starts empty whatever the form holds. Any result
// but kAccepted keeps the dialog open with the typed text in place.
void CStnDlg::OnOK() {
    if (m_form.OnOK(FromQString(m_edit->text())) == StationIdForm::kAccepted) accept();
}

void InstallSketchDialogs() {
    // Both services are handed over by address, so they are static. A repeated call registers the
    // same two objects again.
    static QtSketchDialogs dialogs;
    SetSketchDialogs(&dialogs);
    static QtFrameToolDialogs toolDialogs;
    SetFrameToolDialogs(&toolDialogs);
}
