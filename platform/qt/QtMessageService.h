#pragma once
// Message boxes and questions done with Qt. Texts and captions are the
// core's Windows-1252 bytes; an empty caption shows kApplicationTitle.
// Yes/No boxes can only be answered by their buttons (Escape and the close
// button do nothing, as on Windows); boxes with an OK button close on
// Escape.

#include <QPointer>
#include <QWidget>
#include <string>

#include "platform/Services.h"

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
    // Qt plays one system sound for every kind.
    void Beep(BeepKind kind = kBeepDefault) override;

    void SetOwner(QWidget* owner) { m_owner = owner; }
    QWidget* Owner() const { return m_owner; }

private:
    QPointer<QWidget> m_owner;
};
