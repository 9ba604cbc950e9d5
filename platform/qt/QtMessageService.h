#pragma once
// Message boxes and questions done with Qt. Texts and captions are the
// core's Windows-1252 bytes; an empty caption shows kApplicationTitle.
// Escape answers No to a Yes/No box and Cancel where there is one; boxes
// with an OK button close on Escape. A question whose No gives up unsaved
// work is answered by its buttons only.

#include <QPointer>
#include <QWidget>
#include <string>

#include "platform/Services.h"

class QMessageBox;

// A box whose text is longer than half the screen is high shows it in a
// scrolling pane, so that its buttons stay on the screen. Call after the
// text is set.
void KeepBoxOnScreen(QMessageBox& box);

// The application title: the caption of a box opened without one.
inline constexpr char kApplicationTitle[] = "Vlxwin32";

class QtMessageService : public MessageService {
public:
    // `owner` (may be null) is the window the boxes are modal over.
    explicit QtMessageService(QWidget* owner = nullptr);

    // Answers kAnswerOk, kAnswerCancel, kAnswerYes or kAnswerNo.
    int MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                   MsgIcon icon) override;
    // Answers kYes (9) or kNo (10).
    int AskYesNo(const std::string& text, const std::string& caption) override;
    int AskYesNoByButtons(const std::string& text, const std::string& caption) override;
    int AskYesNoDefaultNo(const std::string& text, const std::string& caption) override;
    // Qt plays one system sound for every kind.
    void Beep(BeepKind kind = kBeepDefault) override;
    int MessageBoxUtf8(const std::string& utf8Text, const std::string& caption, MsgButtons buttons,
                       MsgIcon icon) override;

    void SetOwner(QWidget* owner) { m_owner = owner; }
    QWidget* Owner() const { return m_owner; }

private:
    int ShowBox(const QString& text, const std::string& caption, MsgButtons buttons, MsgIcon icon);

    QPointer<QWidget> m_owner;
};
