#pragma once
// Typed text reaches the core as Windows-1252 bytes (QtText.h), where a
// letter that code page has not would become "?". The guard refuses such a
// letter where it enters: typed, composed by an input method, pasted or
// dropped into any text field of the program (line edits, text boxes, the
// grids' cells), and tells which letter it was. Texts stay Windows-1252.
// Password and PIN boxes (text shown as dots) are left alone: a secret is
// no job text and goes on as UTF-8, every letter kept.

#include <QObject>
#include <QString>

// The first character of `text` with no Windows-1252 form, or an empty
// string when every character has one.
QString FirstUnstorableLetter(const QString& text);
// When `text` holds a character with no Windows-1252 form: tells which
// (a message box naming it) and answers true.
bool RefuseUnstorableText(const QString& text);

class UnstorableTextGuard : public QObject {
public:
    // A guard installed as an event filter of the application watches
    // every widget; destroyed, it watches no more.
    explicit UnstorableTextGuard(QObject* parent = nullptr) : QObject(parent) {}
    // Installs one guard, which the application owns; again does nothing.
    static void Install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Line edits and text boxes: an edit that did not pass through a key
    // (the context menu's Paste, a drop) is undone once it is made.
    void Watch(QObject* field);
};
