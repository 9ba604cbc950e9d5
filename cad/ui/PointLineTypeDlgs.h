#pragma once
// The "Point Type" (196) and "Line Type" (192) dialogs over their forms
// (cad/PointLineTypeForms.h), and the service through which the drawing's
// point and line commands open them.

#include "cad/PointLineTypeForms.h"
#include "platform/qt/EnterDialog.h"

#include <functional>
#include <initializer_list>
#include <utility>

class QListWidget;
class QPushButton;

// Labelled lists side by side over OK and Cancel.
class TypeListsDialog : public EnterDialog {
protected:
    using EnterDialog::EnterDialog;
    // The columns laid out, OK running `ok`; the OK button.
    static QPushButton* LayOut(TypeListsDialog* dialog,
                               std::initializer_list<std::pair<const char*, QListWidget*>> columns,
                               std::function<void()> ok);
};

class CPointTypeDlg : public TypeListsDialog {
public:
    CPointTypeDlg(PointTypeForm& form, QWidget* parent = nullptr);
    QListWidget* TypeList() const { return m_types; }
    QListWidget* ColourList() const { return m_colours; }
    QPushButton* OkButton() const { return m_ok; }

private:
    void OnOk();
    PointTypeForm& m_form;
    QListWidget* m_types;
    QListWidget* m_colours;
    QPushButton* m_ok;
};

class CLineTypeDlg : public TypeListsDialog {
public:
    CLineTypeDlg(LineTypeForm& form, QWidget* parent = nullptr);
    QListWidget* TypeList() const { return m_types; }
    QListWidget* ColourList() const { return m_colours; }
    QListWidget* WidthList() const { return m_widths; }
    QPushButton* OkButton() const { return m_ok; }

private:
    void OnOk();
    LineTypeForm& m_form;
    QListWidget* m_types;
    QListWidget* m_colours;
    QListWidget* m_widths;
    QPushButton* m_ok;
};

// Installs the Qt dialogs as the drawing's PointLineTypeDialogs, opening
// over `parent`'s window.
void InstallQtPointLineTypeDialogs(QWidget* parent);
