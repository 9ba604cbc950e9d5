/*
 * Turns the message service's questions into modal Qt boxes and maps the pressed button back to
 * the service's answer codes. Both message calls convert their text to a QString and meet in
 * ShowBox, which builds the box, lets KeepBoxOnScreen fit it, runs it and translates the result.
 * The plain yes/no question takes that same path, while the two stricter ones build their own
 * boxes because they need other escape or default rules. Every box runs inside a StandingBox scope
 * that ends as soon as exec returns, before the answer is read.
 */
#include "platform/qt/QtMessageService.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <algorithm>
#include <memory>

#include "platform/qt/QtText.h"

namespace {

QMessageBox::Icon ToQtIcon(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Information: return QMessageBox::Information;
        case MsgIcon::Warning: return QMessageBox::Warning;
        case MsgIcon::Error: return QMessageBox::Critical;
        case MsgIcon::Question: return QMessageBox::Question;
        case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Ok leaves the switch and shares the final return with a value outside the enum, so a box gets at
// least one button to leave it by.
QMessageBox::StandardButtons ToQtButtons(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
        case MsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
        case MsgButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case MsgButtons::Ok: break;
    }
    return QMessageBox::Ok;
}

// What a box that ended without a button press answers: the safe choice.
int FallbackAnswer(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::Ok: return kAnswerOk;
        case MsgButtons::OkCancel:
        case MsgButtons::YesNoCancel: return kAnswerCancel;
        case MsgButtons::YesNo: return kAnswerNo;
    }
    return kAnswerOk;
}

// A box that can only be left by one of its buttons: Escape and the close
// button are refused.
class ButtonsOnlyBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    // Escape is accepted here and never reaches QMessageBox, which would otherwise take it as a
    // press of the escape button. Other keys pass through, so the buttons still work from the
    // keyboard.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        // A close is let through only once a button has been clicked; until then the box stays
        // open.
        if (!clickedButton()) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }
};

}  // namespace

void KeepBoxOnScreen(QMessageBox& box) {
    // The label is found by the object name Qt gives it inside the box. If the name or the grid
    // layout doesn't match, the box is left as it was.
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!label || !grid) return;
    const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    // The text may take half the screen's height; a longer one scrolls, so
    // that the buttons below it stay on the screen.
    const int room = screen->availableGeometry().height() / 2;
    // Wrapping must be on before the height is measured, since the hint depends on it. It stays on
    // for short texts too.
    label->setWordWrap(true);
    if (label->sizeHint().height() <= room) return;
    const int index = grid->indexOf(label);
    if (index < 0) return;
    int row = 0, column = 0, rows = 0, columns = 0;
    // The label's cell and spans are read before it is removed, because afterwards the layout no
    // longer knows them and the pane must take the same place.
    grid->getItemPosition(index, &row, &column, &rows, &columns);
    grid->removeWidget(label);
    auto* scroll = new QScrollArea(&box);
    scroll->setObjectName(QStringLiteral("messageScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The label follows the pane's width and wraps anew to it, which is why no horizontal bar is
    // needed.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The pane takes ownership of the label, and the box owns the pane, so both go with the box.
    scroll->setWidget(label);
    scroll->setFixedHeight(room);
    // Width is the label's hint plus 24, capped at two thirds of the screen: a hint of 300 gives
    // 324, while a hint of 900 on a screen 1200 wide gives 800.
    scroll->setMinimumWidth(std::min(label->sizeHint().width() + 24, screen->availableGeometry().width() * 2 / 3));
    grid->addWidget(scroll, row, column, rows, columns);
}

// The owner is held in a QPointer, so if that window is destroyed first, later boxes simply open
// without a parent.
QtMessageService::QtMessageService(QWidget* owner) : m_owner(owner) {}

int QtMessageService::MessageBox(const std::string& text, const std::string& caption,
                                 MsgButtons buttons, MsgIcon icon) {
    return ShowBox(ToQString(text), caption, buttons, icon);
}

int QtMessageService::MessageBoxUtf8(const std::string& utf8Text, const std::string& caption,
                                     MsgButtons buttons, MsgIcon icon) {
    // The length is passed along, so the text isn't cut at an embedded zero byte.
    return ShowBox(QString::fromUtf8(utf8Text.data(), static_cast<qsizetype>(utf8Text.size())),
                   caption, buttons, icon);
}

int QtMessageService::ShowBox(const QString& text, const std::string& caption, MsgButtons buttons,
                              MsgIcon icon) {
    const QString title = ToQString(caption.empty() ? std::string(kApplicationTitle) : caption);
    auto box = std::make_unique<QMessageBox>(ToQtIcon(icon), title, text, ToQtButtons(buttons),
                                             m_owner.data());
    // Esc, and the close button, answer No to a question.
    if (buttons == MsgButtons::YesNo) box->setEscapeButton(QMessageBox::No);
    // Plain text keeps Qt from reading markup in the message. It is set before the box is
    // measured, because the format affects the label's size.
    box->setTextFormat(Qt::PlainText);
    KeepBoxOnScreen(*box);
    {
        const StandingBox standing;
        box->exec();
    }
    // With no clicked button this yields NoButton, which takes the default branch to the fallback
    // answer.
    switch (box->standardButton(box->clickedButton())) {
        case QMessageBox::Ok: return kAnswerOk;
        case QMessageBox::Cancel: return kAnswerCancel;
        case QMessageBox::Yes: return kAnswerYes;
        case QMessageBox::No: return kAnswerNo;
        default: break;
    }
    return FallbackAnswer(buttons);
}

int QtMessageService::AskYesNo(const std::string& text, const std::string& caption) {
    return MessageBox(text, caption, MsgButtons::YesNo, MsgIcon::Question) == kAnswerYes ? kYes
                                                                                          : kNo;
}

int QtMessageService::AskYesNoByButtons(const std::string& text, const std::string& caption) {
    const QString title = ToQString(caption.empty() ? std::string(kApplicationTitle) : caption);
    ButtonsOnlyBox box(QMessageBox::Question, title, ToQString(text),
                       QMessageBox::Yes | QMessageBox::No, m_owner.data());
    box.setTextFormat(Qt::PlainText);
    {
        const StandingBox standing;
        box.exec();
    }
    // Anything but Yes counts as No, including a box that ended without a click.
    return box.standardButton(box.clickedButton()) == QMessageBox::Yes ? kYes : kNo;
}

int QtMessageService::AskYesNoDefaultNo(const std::string& text, const std::string& caption) {
    const QString title = ToQString(caption.empty() ? std::string(kApplicationTitle) : caption);
    QMessageBox box(QMessageBox::Question, title, ToQString(text),
                    QMessageBox::Yes | QMessageBox::No, m_owner.data());
    box.setTextFormat(Qt::PlainText);
    // Enter pressed straight away answers No, so Yes has to be chosen on purpose.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    {
        const StandingBox standing;
        box.exec();
    }
    return box.standardButton(box.clickedButton()) == QMessageBox::Yes ? kYes : kNo;
}

void QtMessageService::Beep(BeepKind) { QApplication::beep(); }
