#include "platform/qt/TextGuard.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <type_traits>

#include "platform/Services.h"
#include "platform/TextCodec.h"

namespace {

// Set on a field whose edits the guard watches.
constexpr char kGuardedProperty[] = "vlxUnstorableTextGuarded";

bool Storable(char32_t codepoint) { return UnicodeToCp1252(static_cast<uint32_t>(codepoint)) >= 0; }

void TellLetter(const QString& letter) {
    const QByteArray text = (QStringLiteral("The letter \"") + letter +
                             QStringLiteral("\" cannot be stored in the job !"))
                                .toUtf8();
    Messages().MessageBoxUtf8(std::string(text.constData(), static_cast<size_t>(text.size())),
                              "Warning", MsgButtons::Ok, MsgIcon::Warning);
}

// `text` without the characters that have no Windows-1252 form; `cursor`
// moves back by those removed before it.
QString WithoutUnstorable(const QString& text, int& cursor) {
    QString kept;
    int position = 0;
    const int oldCursor = cursor;
    for (char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        if (Storable(c))
            kept += one;
        else if (position < oldCursor)
            cursor -= static_cast<int>(one.size());
        position += static_cast<int>(one.size());
    }
    return kept;
}

// The message after the edit has ended: a modal box inside the field's own
// signal would take the focus from the middle of its edit.
void TellLater(QObject* context, const QString& letter) {
    QTimer::singleShot(0, context, [letter] { TellLetter(letter); });
}

// A password or PIN box (its text shown as dots): a secret is no job text
// and is handed on as UTF-8, so it takes every letter.
bool IsSecretBox(const QObject* object) {
    const auto* edit = qobject_cast<const QLineEdit*>(object);
    return edit && edit->echoMode() != QLineEdit::Normal;
}

bool TakesText(QObject* object) {
    return qobject_cast<QLineEdit*>(object) || qobject_cast<QTextEdit*>(object) ||
           qobject_cast<QPlainTextEdit*>(object);
}

}  // namespace

QString FirstUnstorableLetter(const QString& text) {
    for (char32_t c : text.toUcs4())
        if (!Storable(c)) return QString::fromUcs4(&c, 1);
    return {};
}

bool RefuseUnstorableText(const QString& text) {
    const QString letter = FirstUnstorableLetter(text);
    if (letter.isEmpty()) return false;
    TellLetter(letter);
    return true;
}

void UnstorableTextGuard::Install() {
    static QPointer<UnstorableTextGuard> installed;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || installed) return;
    installed = new UnstorableTextGuard(app);
    app->installEventFilter(installed);
}

void UnstorableTextGuard::Watch(QObject* field) {
    if (field->property(kGuardedProperty).toBool()) return;
    field->setProperty(kGuardedProperty, true);
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        // textEdited comes from the user only, never from setText.
        connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
            if (IsSecretBox(edit)) return;
            const QString letter = FirstUnstorableLetter(text);
            if (letter.isEmpty()) return;
            int cursor = edit->cursorPosition();
            edit->setText(WithoutUnstorable(text, cursor));
            edit->setCursorPosition(cursor);
            TellLater(edit, letter);
        });
        return;
    }
    // Text boxes hold plain text; the program's own texts are always
    // storable, so only a user's edit can bring such a letter.
    auto guardBox = [](auto* box) {
        connect(box, &std::remove_pointer_t<decltype(box)>::textChanged, box, [box] {
            if (box->isReadOnly()) return;
            const QString text = box->toPlainText();
            const QString letter = FirstUnstorableLetter(text);
            if (letter.isEmpty()) return;
            int cursor = box->textCursor().position();
            box->setPlainText(WithoutUnstorable(text, cursor));
            QTextCursor moved = box->textCursor();
            moved.setPosition(cursor);
            box->setTextCursor(moved);
            TellLater(box, letter);
        });
    };
    if (auto* box = qobject_cast<QTextEdit*>(field))
        guardBox(box);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        guardBox(plain);
}

bool UnstorableTextGuard::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Polish:
        case QEvent::FocusIn:
            if (TakesText(watched)) Watch(watched);
            break;
        case QEvent::KeyPress: {
            if (!watched->isWidgetType() || IsSecretBox(watched)) break;
            auto* key = static_cast<QKeyEvent*>(event);
            // A letter typed is refused before any field takes it; so is
            // the clipboard's text pasted with the keys.
            if (RefuseUnstorableText(key->text())) return true;
            if (key->matches(QKeySequence::Paste) && TakesText(watched) &&
                RefuseUnstorableText(QApplication::clipboard()->text()))
                return true;
            break;
        }
        case QEvent::InputMethod: {
            if (IsSecretBox(watched)) break;
            auto* input = static_cast<QInputMethodEvent*>(event);
            if (RefuseUnstorableText(input->commitString())) return true;
            break;
        }
        default: break;
    }
    return QObject::eventFilter(watched, event);
}
