#pragma once
// The controls of a dialog by their ids, for dialogs whose Qt-free form
// names its edits, buttons and focus by control id: the edits' texts go to
// the form and back, Enter and the focus are told by id.

#include <map>
#include <string>
#include <vector>

class QFont;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

class IdControls {
public:
    QLineEdit* AddEdit(int id);
    QPushButton* AddButton(const char* text, int id);

    QWidget* Widget(int id) const;
    QLineEdit* Edit(int id) const;
    QPushButton* Button(int id) const;
    // The id of a control; 0 for one not known here.
    int IdOf(const QWidget* widget) const;
    const std::map<int, QLineEdit*>& Edits() const { return m_edits; }

    // Focuses the control, its text selected when asked.
    void Focus(int id, bool selectAll) const;

private:
    std::map<int, QWidget*> m_widgets;
    std::map<int, QLineEdit*> m_edits;
};

// Rows in a list of a monospaced face: the list scrolls at least `extent`
// pixels, further for a wider row. The selection is emptied.
void ShowListRows(QListWidget* list, const std::vector<std::string>& rows, int extent);
// The computation window's monospaced face, `pixels` high.
QFont MonospacedFont(int pixels);
