/*
 * Creates text boxes and buttons that are looked up by number, and supplies list filling and a
 * fixed-pitch font. Each widget made here is entered in a common map, and text boxes also in a
 * second one, which lets lookups and focus changes work from the number alone. The widgets are
 * created without a parent, so the caller must place them in a layout.
 */
#include "compute/ui/IdControls.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

#include "compute/ui/CalVolView.h"
#include "platform/qt/QtText.h"

QLineEdit* IdControls::AddEdit(int id) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QStringLiteral("edit%1").arg(id));
    m_widgets[id] = edit;
    m_edits[id] = edit;
    return edit;
}

QPushButton* IdControls::AddButton(const char* text, int id) {
    auto* button = new QPushButton(QString::fromLatin1(text));
    button->setObjectName(QStringLiteral("button%1").arg(id));
    // Keeps a QDialog from treating the button as a default button when Enter is pressed.
    button->setAutoDefault(false);
    m_widgets[id] = button;
    return button;
}

QWidget* IdControls::Widget(int id) const {
    const auto found = m_widgets.find(id);
    return found == m_widgets.end() ? nullptr : found->second;
}

QLineEdit* IdControls::Edit(int id) const {
    const auto found = m_edits.find(id);
    return found == m_edits.end() ? nullptr : found->second;
}

// Gives nullptr for an unknown number and also for one that belongs to a text box, since the cast
// then fails.
QPushButton* IdControls::Button(int id) const { return qobject_cast<QPushButton*>(Widget(id)); }

// Searches by widget; 0 means not found, so 0 should not be used as a control's number.
int IdControls::IdOf(const QWidget* widget) const {
    for (const auto& [id, known] : m_widgets)
        if (known == widget) return id;
    return 0;
}

void IdControls::Focus(int id, bool selectAll) const {
    QWidget* widget = Widget(id);
    if (!widget) return;
    widget->setFocus();
    // A button has no entry in the text box map, so it gets the focus and selectAll is ignored.
    if (selectAll)
        if (QLineEdit* edit = Edit(id)) edit->selectAll();
}

void ShowListRows(QListWidget* list, const std::vector<std::string>& rows, int extent) {
    list->setUpdatesEnabled(false);
    list->clear();
    // The extent is a minimum scroll width: a wider row scrolls further.
    const QFontMetrics metrics(list->font());
    const int height = metrics.height() + 2;
    // Every row gets the same width, so the widest must be found before the items are made. With
    // an extent of 400 and a widest text of 450 pixels, 8 more are added and all rows are 458
    // wide; if no text exceeds 392, they stay at 400.
    int width = extent;
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(rows.size()));
    for (const std::string& row : rows) {
        texts.push_back(ToQString(row));
        width = std::max(width, metrics.horizontalAdvance(texts.back()) + 8);
    }
    for (const QString& text : texts) {
        auto* item = new QListWidgetItem(text);
        item->setSizeHint(QSize(width, height));
        list->addItem(item);
    }
    list->setUpdatesEnabled(true);
}

QFont MonospacedFont(int pixels) {
    QFont font(ToQString(CCalVolView::GridFontFace()));
    // The style hint and fixed pitch guide Qt's choice of a substitute if the named face is not
    // available.
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(pixels);
    return font;
}
