/*
 * Lets drawing commands ask for a point or line type through an installed service object, which
 * builds a form from the caller's values, runs a dialog on it and writes the values back on OK. In
 * the dialogs, rows stand for choices: the form's Open sets the starting selections, the lists
 * show them, and OnOk passes the selected rows back. Both dialogs share one routine for layout,
 * the OK button and Enter handling, called once their lists exist.
 */
#include "cad/ui/PointLineTypeDlgs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "drawing/PointLineCommands.h"
#include "model/Workspace.h"
#include "plan/LineTypes.h"
#include "platform/Format.h"
#include "platform/qt/QtText.h"

namespace {

QListWidget* TypeDialogList(const std::vector<std::string>& texts, int selected) {
    auto* list = new QListWidget;
    for (const std::string& text : texts) list->addItem(ToQString(text));
    // A selection outside the list, such as kNoSelection or a row past the end, leaves the list
    // without a current row.
    if (selected >= 0 && selected < list->count()) {
        list->setCurrentRow(selected);
        list->scrollToItem(list->item(selected));
    } else {
        list->setCurrentRow(-1);
    }
    return list;
}

std::vector<std::string> TypeDialogTexts(const std::vector<std::string_view>& views) {
    // Copies the views into strings of their own, as TypeDialogList takes strings.
    return {views.begin(), views.end()};
}

// The row the list has selected, else none.
int TypeDialogSelection(const QListWidget* list) {
    // A list can have a current row that is not selected, so both are checked before the row
    // counts as a choice.
    return list->currentItem() && list->currentItem()->isSelected() ? list->currentRow() : kNoSelection;
}

class QtPointLineTypeDialogs : public PointLineTypeDialogs {
public:
    void SetParent(QWidget* parent) { m_parent = parent; }
    bool EditPointType(uint8_t& type, uint8_t& colour) override {
        PointTypeForm form;
        form.type = PointTypeText(type);
        form.colour = colour;
        // The region mode has to be in the form before the dialog is built, since the constructor
        // picks the list of types by it.
        form.regionMode = theWorkspace().GetRegionMode();
        CPointTypeDlg dialog(form, Owner());
        // On cancel the caller's type and colour are untouched, as the dialog worked on the local
        // form.
        if (dialog.exec() != QDialog::Accepted) return false;
        type = PointTypeCode(form.type);
        colour = form.colour;
        return true;
    }
    bool EditLineType(uint8_t& type, uint8_t& colour, int16_t& width) override {
        LineTypeForm form;
        form.type = type;
        form.colour = colour;
        form.width = width;
        CLineTypeDlg dialog(form, Owner());
        if (dialog.exec() != QDialog::Accepted) return false;
        type = static_cast<uint8_t>(form.type);
        colour = form.colour;
        width = form.width;
        return true;
    }

private:
    QWidget* Owner() const { return m_parent ? m_parent->window() : nullptr; }
    // The service object is static and can outlive the window. QPointer turns null when the widget
    // is destroyed, and dialogs then open without an owner.
    QPointer<QWidget> m_parent;
};

}  // namespace

CPointTypeDlg::CPointTypeDlg(PointTypeForm& form, QWidget* parent) : TypeListsDialog(parent), m_form(form) {
    setWindowTitle(QStringLiteral("Point Type"));
    // Open must come before the lists are made, because they read the selections it sets.
    m_form.Open();
    m_types = TypeDialogList(TypeDialogTexts(PointTypeList(m_form.regionMode)), m_form.typeSelection);
    m_colours = TypeDialogList(TypeDialogTexts(TypeColourList()), m_form.colourSelection);
    m_ok = LayOut(this, {{"Type", m_types}, {"Color", m_colours}}, [this] { OnOk(); });
}

void CPointTypeDlg::OnOk() {
    m_form.typeSelection = TypeDialogSelection(m_types);
    m_form.colourSelection = TypeDialogSelection(m_colours);
    if (m_form.OnOk() == FormClose::Ok) accept();
}

CLineTypeDlg::CLineTypeDlg(LineTypeForm& form, QWidget* parent) : TypeListsDialog(parent), m_form(form) {
    setWindowTitle(QStringLiteral("Line Type"));
    m_form.Open();
    std::vector<std::string> types;
    for (const LineTypeListEntry& entry : kLineTypeList) types.emplace_back(entry.name);
    std::vector<std::string> widths;
    // Widths start at 1 and rows at 0, so row 0 reads "1" and row 4 reads "5".
    for (int width = 1; width <= kLineWidthCount; ++width) widths.push_back(Format("%d", width));
    m_types = TypeDialogList(types, m_form.typeSelection);
    m_colours = TypeDialogList(TypeDialogTexts(TypeColourList()), m_form.colourSelection);
    // The three lists get their rows before any signal is connected, so showing the form's stored
    // width does not pass for a choice of type.
    m_widths = TypeDialogList(widths, m_form.widthSelection);
    // A click on the type already chosen counts as choosing it again.
    auto chosen = [this](int row) {
        // Row -1 means that no type is current, and there is nothing to tell the form.
        if (row < 0) return;
        m_form.OnTypeChosen(row);
        // Choosing a type may change the form's width selection, so the width list follows it.
        m_widths->setCurrentRow(m_form.widthSelection);
    };
    connect(m_types, &QListWidget::currentRowChanged, this, chosen);
    connect(m_types, &QListWidget::itemClicked, this,
            [this, chosen](QListWidgetItem* item) { chosen(m_types->row(item)); });
    // The lists have no parent until the layout is set on the dialog, which then owns and deletes
    // them.
    m_ok = LayOut(this, {{"Type", m_types}, {"Color", m_colours}, {"Width", m_widths}}, [this] { OnOk(); });
}

void CLineTypeDlg::OnOk() {
    m_form.typeSelection = TypeDialogSelection(m_types);
    m_form.colourSelection = TypeDialogSelection(m_colours);
    m_form.widthSelection = TypeDialogSelection(m_widths);
    // If the form refuses, the dialog stays open with the selections as they are.
    if (m_form.OnOk() == FormClose::Ok) accept();
}

QPushButton* TypeListsDialog::LayOut(TypeListsDialog* dialog,
                                     std::initializer_list<std::pair<const char*, QListWidget*>> columns,
                                     std::function<void()> ok) {
    auto* lists = new QHBoxLayout;
    for (const auto& [label, list] : columns) {
        auto* column = new QVBoxLayout;
        column->addWidget(new QLabel(QString::fromLatin1(label)));
        column->addWidget(list);
        lists->addLayout(column);
    }
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(lists);
    QPushButton* button = dialog->AddOkRow(layout, true);
    // The dialog is the connection's context, so the callback, which captures the dialog, is
    // dropped along with it.
    QObject::connect(button, &QPushButton::clicked, dialog, std::move(ok));
    dialog->SetDefaultButton(button);
    dialog->WatchEnter();
    return button;
}

void InstallQtPointLineTypeDialogs(QWidget* parent) {
    // One object serves the whole program, since its address is handed to the drawing. A second
    // call just changes the parent.
    static QtPointLineTypeDialogs dialogs;
    dialogs.SetParent(parent);
    SetPointLineTypeDialogs(&dialogs);
}
