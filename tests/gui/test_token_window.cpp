// DigitalSignature > Token on a SoftHSM2 token, as a new user meets it:
// no job open, menu 219, each item from its menu action, the real dialogs
// typed into, and the token checked with pkcs11-tool after each step.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "certsrc/TestPki.h"
#include "certsrc/src/ui/TokenDialogs.h"
#include "gui/menu_shots.h"
#include "gui/modal_script.h"
#include "model/Workspace.h"
#include "platform/Fakes.h"
#include "platform/FileDialog.h"
#include "platform/qt/QtMessageService.h"
#include "shell/MainFrame.h"
#include "shell/Menus.h"
#include "support/SoftHsmToken.h"
#include "support/TempPaths.h"

namespace {

using Texts = std::vector<std::string>;
constexpr const char* kNewPin = "Nw-97531";

void Trigger(CMainFrame& frame, int id, const char* text) {
    frame.UpdateCommandStates();
    QAction* action = frame.MenuAction(id);
    ASSERT_NE(action, nullptr) << id;
    EXPECT_TRUE(action->isEnabled()) << id;
    EXPECT_EQ(action->text(), QString::fromLatin1(text));
    action->trigger();
    QApplication::processEvents();
}

// Types `text` into a box as a user does.
void Type(QLineEdit* edit, const char* text) {
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, QString::fromLatin1(text));
}

// The password dialog answered with `pin`; pictured when `shot` is set.
std::unique_ptr<ModalScript> AnswerPin(const char* pin, const char* shot = nullptr) {
    return std::make_unique<ModalScript>([pin, shot](QDialog& dialog) {
        auto* password = dynamic_cast<CPasswordDlg*>(&dialog);
        ASSERT_NE(password, nullptr);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Password Dialog"));
        EXPECT_EQ(password->PinEdit()->echoMode(), QLineEdit::Password);
        EXPECT_EQ(password->PinEdit()->maxLength(), 8);
        Type(password->PinEdit(), pin);
        if (shot) SaveShotAs(dialog.grab(), shot);
        QTest::keyClick(password->PinEdit(), Qt::Key_Return);
    });
}

// Two pictures side by side.
QPixmap SideBySide(const QPixmap& left, const QPixmap& right) {
    QPixmap both(left.width() + right.width() + 8, std::max(left.height(), right.height()));
    both.fill(Qt::white);
    QPainter painter(&both);
    painter.drawPixmap(0, 0, left);
    painter.drawPixmap(left.width() + 8, 0, right);
    return both;
}

TEST(TokenWindow, EveryTokenItemFromTheMenuOnASoftHsmToken) {
    ASSERT_PKI();
    const TestPki& pki = TestPki::Get();
    const std::string p12 = ReadFileBytes(pki.File("signer.p12"));
    const ScopedTempPaths paths;
    SoftHsmToken token(paths.path() / "softhsm");
    ASSERT_TRUE(token.Ready()) << token.Error();
    token.WriteConfig(std::string("view_certificate_password = ") + kP12Password + "\n");
    auto expectOnToken = [&](const char* pin) {
        // The private certificate file, and the public marker of no value
        // by which the token holding it is found.
        EXPECT_EQ(token.DataObjects(), Texts{"'EF03.marker' modifiable"});
        EXPECT_EQ(token.DataObjects(pin), (Texts{"'EF03' private", "'EF03.marker' modifiable"}));
        EXPECT_EQ(token.ReadCertificateObject(paths.path() / "judge.p12", pin), p12);
    };

    Workspace workspace;
    SetWorkspace(&workspace);
    FakeMessageService messages;
    FakeFileDialogService files;
    {
        CMainFrame frame;
        frame.resize(900, 600);
        frame.show();
        QApplication::processEvents();
        ASSERT_EQ(frame.ShownMenu(), &MainFrameMenu());
        ASSERT_TRUE(frame.MdiArea()->subWindowList().isEmpty());

        // Install Certificate to Token: the PIN, then the .p12.
        files.m_answers = {pki.File("signer.p12").string()};
        auto pin = AnswerPin(kTokenUserPin);
        Trigger(frame, kCmdInstallCertToToken, "Install Certificate to Token");
        EXPECT_TRUE(pin->m_ran);
        // The new token shows no marker yet: it is used once confirmed.
        EXPECT_EQ(messages.Texts(), (Texts{"Use the token \"vlxtoken\" ?", "File Transfered to Token !!"}));
        ASSERT_EQ(files.m_requests.size(), 1u);
        EXPECT_EQ(files.m_requests[0].fileName, "*.p12");
        expectOnToken(kTokenUserPin);

        // Check Token asks for the PIN each time.
        messages.m_calls.clear();
        pin = AnswerPin(kTokenUserPin, "token_password_dialog.png");
        Trigger(frame, kCmdCheckToken, "Check Token");
        EXPECT_TRUE(pin->m_ran);
        EXPECT_EQ(messages.Texts(), Texts{"Token Key Found !"});

        // Change User Pin: a confirmation that differs is sent back with the
        // real warning box; the new PIN is selected to be typed again.
        messages.m_calls.clear();
        QtMessageService boxes(&frame);
        SetMessageService(&boxes);
        bool warned = false;
        int tries = 0;
        ModalScript change([&](QDialog& dialog) {
            auto* pins = dynamic_cast<CChangePinDlg*>(&dialog);
            ASSERT_NE(pins, nullptr);
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Change Token User Pin"));
            for (QLineEdit* edit : {pins->OldEdit(), pins->NewEdit(), pins->ConfirmEdit()}) {
                EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
                EXPECT_EQ(edit->maxLength(), 8);
            }
            Type(pins->OldEdit(), kTokenUserPin);
            Type(pins->NewEdit(), kNewPin);
            // OK with a box empty does nothing.
            pins->OnOk();
            EXPECT_TRUE(dialog.isVisible());
            Type(pins->ConfirmEdit(), "nw-97531");
            std::function<void()> answerBox = [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box || !box->isVisible()) {
                    if (++tries < 400) QTimer::singleShot(5, answerBox);
                    return;
                }
                EXPECT_EQ(box->text(), QStringLiteral("Please re-enter new pin !"));
                EXPECT_EQ(box->windowTitle(), QStringLiteral("Warning"));
                SaveShotAs(SideBySide(dialog.grab(), box->grab()), "token_change_pin_mismatch.png");
                warned = true;
                box->button(QMessageBox::Ok)->click();
            };
            QTimer::singleShot(0, answerBox);
            pins->OnOk();
            EXPECT_TRUE(warned);
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(pins->NewEdit()->selectedText().size(), int(std::string(kNewPin).size()));
            Type(pins->ConfirmEdit(), kNewPin);
            SetMessageService(&messages);
            pins->OnOk();
        });
        Trigger(frame, kCmdChangeUserPin, "Change User Pin");
        EXPECT_TRUE(change.m_ran);
        EXPECT_TRUE(warned);
        EXPECT_EQ(messages.Texts(), Texts{"User Pin Changed !"});
        expectOnToken(kNewPin);

        // View Certificate: the kept PIN serves; the certificate dialog shows
        // the signer; no file is left anywhere.
        messages.m_calls.clear();
        bool shown = false;
        ModalScript view([&](QDialog& dialog) {
            auto* certificate = dynamic_cast<CCertificateDlg*>(&dialog);
            ASSERT_NE(certificate, nullptr);
            const QString text = certificate->Text()->toPlainText();
            EXPECT_TRUE(text.contains(QStringLiteral("Subject: C=MY, O=Juru Ukur Bersekutu, CN=Ahmad Surveyor")))
                << text.toStdString();
            SaveShotAs(dialog.grab(), "token_certificate_dialog.png");
            shown = true;
            dialog.accept();
        });
        Trigger(frame, kCmdViewCertificate, "View Certificate");
        EXPECT_TRUE(shown);
        EXPECT_EQ(messages.Texts(), Texts{});
        EXPECT_TRUE(std::filesystem::is_empty(ThePaths().DataDir()));

        // Init Token clears the token.
        Trigger(frame, kCmdInitToken, "Init Token");
        EXPECT_EQ(messages.Texts(), Texts{"Token Reset !!"});
        EXPECT_EQ(token.DataObjects(kNewPin), Texts{});
        SaveMenuShot(frame, "token_menu_219.png");
    }
    SetWorkspace(nullptr);
}

}  // namespace
