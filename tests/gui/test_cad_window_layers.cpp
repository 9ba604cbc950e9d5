// The Layer menu and the Display bar's overlay buttons on "SAMPLE" opened
// as a user opens it: a new empty layer made with Job > Layer..., added
// over SAMPLE from Layer > Overlay > Add and taken off again with the
// Remove Overlay button, the windows' titles followed; Delete of that layer
// closing its window; the selection prompt reading only its own window.

#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "cad/CadMenus.h"
#include "cad/CadViewWidget.h"
#include "cad/ui/LayerDlgs.h"
#include "cad_window_support.h"
#include "drawing/GraphicContainer.h"
#include "model/MapObj.h"
#include "platform/qt/PickLoop.h"
#include "platform/qt/QtText.h"
#include "shell/CommandTurns.h"
#include "shell/Toolbars.h"

namespace {

// Command ids as the frame knows them. Menu items are looked up by id through MenuAction, the
// button by the id stored in its toolbar action's data.
enum : int {
    kLayerAdd = 7200,
    kLayerRemoveButton = 608,
    kLayerDelete = 7082,
    kJobLayer = 7052,
};

// Works the layer commands through real menu actions, toolbar buttons and the Level dialog. The
// commands act on the active window, so tests call Activate before they trigger one, and a
// ModalScript must be waiting before a command that opens a dialog. Results are read from the
// view's overlays, the window titles and the job's layers.
class CadLayerWindowTest : public CadWindowTest {
protected:
    // Job > Layer... with a name typed in the Level dialog: a window on a
    // new empty layer of that name.
    CadViewWidget* OpenNewLayer(const QString& name) {
        // The script has to outlive the Trigger call below, which returns after the dialog has
        // been answered.
        ModalScript script([name](QDialog& dialog) {
            auto* level = dynamic_cast<CLevelDlg*>(&dialog);
            ASSERT_NE(level, nullptr);
            level->LayerEdit()->setText(name);
            QTest::mouseClick(level->OpenButton(), Qt::LeftButton);
        });
        Trigger(kJobLayer);
        EXPECT_TRUE(script.m_ran);
        // Lets the new window finish opening and become active before it is looked up as the
        // active one.
        QApplication::processEvents();
        return ActiveCad();
    }
    // Runs a menu command as a user would. Command states are refreshed first, so the enabled
    // check reflects the window that is active now. A failed ASSERT leaves this helper but not the
    // test that called it.
    void Trigger(int id) {
        QAction* action = m_frame.MenuAction(id);
        ASSERT_NE(action, nullptr) << id;
        m_frame.UpdateCommandStates();
        ASSERT_TRUE(action->isEnabled()) << id;
        action->trigger();
    }
    // Clicks the button's own widget instead of triggering its action, so the path from the mouse
    // to the command is covered too.
    void ClickDisplayButton(int id) {
        QToolBar* bar = m_frame.ToolBar(kBarDisplay);
        ASSERT_NE(bar, nullptr);
        m_frame.UpdateCommandStates();
        for (QAction* action : bar->actions())
            if (action->data().toInt() == id) {
                ASSERT_TRUE(action->isEnabled()) << id;
                QTest::mouseClick(bar->widgetForAction(action), Qt::LeftButton);
                return;
            }
        ADD_FAILURE() << "no button " << id;
    }
    // Activates the window whose view is `widget`.
    void Activate(CadViewWidget* widget) {
        // Works on a copy of the list, so activating a child cannot disturb the loop. The position
        // in the list is what ActivateChild takes.
        const std::vector<ChildWindowInfo> children = m_frame.WindowsService().Children();
        for (size_t i = 0; i < children.size(); ++i)
            if (children[i].drawingView == &widget->View()) m_frame.WindowsService().ActivateChild(i);
        QApplication::processEvents();
        ASSERT_EQ(ActiveCad(), widget);
    }
    std::string TitleOf(CadViewWidget* widget) {
        for (const ChildWindowInfo& child : m_frame.WindowsService().Children())
            if (child.drawingView == &widget->View()) return child.title;
        return "(closed)";
    }
    // The Level dialog in its mode: `name` clicked in the Map list, then
    // Open or Remove.
    static std::unique_ptr<ModalScript> AnswerLevel(const QString& caption, const QString& name, bool remove,
                                                    QStringList* listed) {
        // Captures by value, because the script runs after this function has returned and
        // references to its parameters would dangle. `listed` is copied as a pointer, so the
        // caller's list must live as long as the script.
        return std::make_unique<ModalScript>([=](QDialog& dialog) {
            auto* level = dynamic_cast<CLevelDlg*>(&dialog);
            ASSERT_NE(level, nullptr);
            EXPECT_EQ(dialog.windowTitle(), caption);
            QListWidget* map = level->MapList();
            // The names are noted before anything is chosen, so the caller can check what the
            // dialog offered.
            for (int i = 0; i < map->count(); ++i) listed->push_back(map->item(i)->text());
            const QList<QListWidgetItem*> found = map->findItems(name, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            // Item rectangles are in the viewport's coordinates, so the click goes to the viewport
            // and not to the list widget.
            QTest::mouseClick(map->viewport(), Qt::LeftButton, {}, map->visualItemRect(found[0]).center());
            QTest::mouseClick(remove ? level->RemoveButton() : level->OpenButton(), Qt::LeftButton);
        });
    }
};

// Follows one layer through being made, overlaid and taken off, and checks that taking off an
// overlay leaves the layer itself in the job.
TEST_F(CadLayerWindowTest, AddANewEmptyLayerOverSampleThenRemoveItWithTheDisplayButton) {
    CadViewWidget* sample = OpenSampleDrawing();
    ASSERT_NE(sample, nullptr);
    CadViewWidget* empty = OpenNewLayer(QStringLiteral("EMPTY"));
    ASSERT_NE(empty, nullptr);
    ASSERT_NE(empty, sample);
    GraphicContainer* made = theMapObj()->FindGraphicContainer("EMPTY");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(empty->View().GetGraphicContainer(), made);

    // Making the layer left its own window active. Without this the overlay would be added to
    // EMPTY instead of SAMPLE.
    Activate(sample);
    QStringList offered;
    auto add = AnswerLevel(QStringLiteral("Add Overlay"), QStringLiteral("EMPTY"), false, &offered);
    Trigger(kLayerAdd);
    EXPECT_TRUE(add->m_ran);
    // The list for adding offers the window's own layer as well, whereas the list for removing,
    // checked below, holds the overlay alone.
    EXPECT_TRUE(offered.contains(QStringLiteral("SAMPLE")));
    EXPECT_EQ(sample->View().GetOverlays().count("EMPTY"), 1u);
    EXPECT_EQ(TitleOf(sample), "SAMPLE, EMPTY");
    EXPECT_EQ(TitleOf(empty), "EMPTY");

    QStringList overlays;
    auto remove = AnswerLevel(QStringLiteral("Remove Overlay"), QStringLiteral("EMPTY"), true, &overlays);
    ClickDisplayButton(kLayerRemoveButton);
    EXPECT_TRUE(remove->m_ran);
    EXPECT_EQ(overlays, QStringList{QStringLiteral("EMPTY")});
    EXPECT_TRUE(sample->View().GetOverlays().empty());
    EXPECT_EQ(TitleOf(sample), "SAMPLE");
    // The same pointer as before: the layer object was neither deleted nor replaced.
    EXPECT_EQ(theMapObj()->FindGraphicContainer("EMPTY"), made);
}

TEST_F(CadLayerWindowTest, DeleteClosesTheLayersWindowAndTakesItOffTheOverlays) {
    CadViewWidget* sample = OpenSampleDrawing();
    ASSERT_NE(sample, nullptr);
    CadViewWidget* doomed = OpenNewLayer(QStringLiteral("DOOMED"));
    ASSERT_NE(doomed, nullptr);
    Activate(sample);
    // The overlay is attached directly, without the dialog, so the title has to be refreshed by a
    // separate call.
    sample->View().AttachLevel("DOOMED", 31);
    sample->View().UpdateLayerTitle();
    EXPECT_EQ(TitleOf(sample), "SAMPLE, DOOMED");

    Activate(doomed);
    const size_t windows = m_frame.WindowsService().Children().size();
    // Turns null when the widget is destroyed, which a plain pointer could not show.
    QPointer<CadViewWidget> watch(doomed);
    Trigger(kLayerDelete);  // "Are You Sure !" answered Yes
    EXPECT_EQ(theMapObj()->FindGraphicContainerText("DOOMED"), nullptr);
    EXPECT_TRUE(sample->View().GetOverlays().empty());
    EXPECT_EQ(TitleOf(sample), "SAMPLE");
    // The window may go several event rounds after the command, so the loop waits for both the
    // widget and the list entry to go, but gives up after 20 rounds instead of hanging.
    for (int i = 0; i < 20 && (watch || m_frame.WindowsService().Children().size() >= windows); ++i) {
        QApplication::processEvents();
        // processEvents does not by itself carry out deleteLater at this level, so the deferred
        // deletions are sent explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(watch.isNull());
    EXPECT_EQ(m_frame.WindowsService().Children().size(), windows - 1);
    // SAMPLE draws on.
    sample->View().OnPlotAll();
}

TEST_F(CadLayerWindowTest, SelectionPromptReadsTheKeysOfItsOwnWindowOnly) {
    CadViewWidget* sample = OpenSampleDrawing();
    ASSERT_NE(sample, nullptr);
    CadViewWidget* other = OpenNewLayer(QStringLiteral("OTHER"));
    ASSERT_NE(other, nullptr);
    Activate(sample);
    // Events are sent straight to the given widget, whichever has the focus, so a key can reach
    // the window that is not active.
    auto press = [](QWidget* widget, int key) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar(key)));
        QApplication::sendEvent(widget, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, QString(QChar(key)));
        QApplication::sendEvent(widget, &up);
    };
    // WaitPromptInput blocks, so the keys come from a timer that fires inside its event loop. C
    // goes to the other window first: had the prompt read it, the answer would be C and not Z.
    QTimer::singleShot(10, [&] {
        press(other, Qt::Key_C);  // another window's key
        press(sample, Qt::Key_Z);
    });
    EXPECT_EQ(sample->WaitPromptInput(), 'Z');
    // The right button of the window answers too.
    QTimer::singleShot(10, [&] { QTest::mousePress(sample, Qt::RightButton, {}, QPoint(20, 20)); });
    EXPECT_EQ(sample->WaitPromptInput(), kPromptRightButton);
    // The prompt answers on the press, so the release is sent afterwards to leave no button held
    // down.
    QTest::mouseRelease(sample, Qt::RightButton, {}, QPoint(20, 20));
}

// An accelerator pressed at the prompt runs its command as its item does:
// the prompt ends first, its letters stay its own.
TEST_F(CadLayerWindowTest, AnAcceleratorAtTheSelectionPromptEndsItAndRunsOnce) {
    CadViewWidget* sample = OpenSampleDrawing();
    ASSERT_NE(sample, nullptr);
    Activate(sample);
    // An id for the test's own command; the replaced runner below recognises it and plays the
    // prompt.
    constexpr int kPromptCommand = 1;
    CommandTurns& turns = m_frame.Turns();
    // Kept so that the frame's own runner can be put back once the test command has ended.
    const CommandTurns::Runner run = turns.RunnerInUse();
    std::vector<int> prompted;
    std::vector<std::pair<int, int>> after;  // id, commands running then
    // Any other command is merely logged, with the number of commands running at that moment, and
    // not carried out.
    turns.RunnerInUse() = [&](int id) {
        if (id != kPromptCommand) {
            after.emplace_back(id, turns.Running());
            return true;
        }
        PickLoop::CommandScope scope(m_frame.Picking());
        // Starting at Z makes the first wait happen. Z and R keep the prompt going and another
        // answer ends it: here R is followed by kPromptLeft, so there are two entries.
        for (int answer = 'Z'; answer == 'Z' || answer == 'R';) {
            answer = sample->WaitPromptInput();
            prompted.push_back(answer);
        }
        return true;
    };
    m_frame.UpdateCommandStates();
    sample->setFocus();
    // The second key is scheduled from within the first timer, so Ctrl+S arrives after R has been
    // sent to the prompt.
    QTimer::singleShot(10, [&] {
        QTest::keyClick(sample, Qt::Key_R);
        QTimer::singleShot(10, [&] { QTest::keyClick(sample, Qt::Key_S, Qt::ControlModifier); });
    });
    m_frame.RunCommand(kPromptCommand);
    turns.RunnerInUse() = run;
    EXPECT_EQ(prompted, (std::vector<int>{'R', kPromptLeft}));
    // One entry means that Save ran once. The count of 1 shows that the prompting command had
    // already ended; a Save nested inside it would have counted 2.
    EXPECT_EQ(after, (std::vector<std::pair<int, int>>{{int(kCadSave), 1}}));
}

// The dialog is shown and not executed, so the test can work it directly, and the form is read
// back after OK.
TEST(LayerDialogs, MergeLayerOpensOnRealPointAndTakesTypedPointsOnlyWhenChosen) {
    MergeLayerForm form;
    form.source = "SOURCE";
    form.target = "TARGET";
    form.Open();
    CMergeLayerDlg dialog(form);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Merge Layer"));
    EXPECT_TRUE(dialog.RealPoint()->isChecked());
    EXPECT_TRUE(dialog.SourceX()->isReadOnly());
    // Clicks near the left edge, on the round button, as the middle of a stretched radio button
    // may hold neither button nor text.
    QTest::mouseClick(dialog.ByCoordinates(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(dialog.ByCoordinates()->isChecked());
    EXPECT_FALSE(dialog.TargetY()->isReadOnly());
    dialog.SourceX()->setText(QStringLiteral("100"));
    dialog.SourceY()->setText(QStringLiteral("200"));
    dialog.TargetX()->setText(QStringLiteral("110"));
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(form.mode, kMergeByCoordinates);
    EXPECT_EQ(form.sourceX, 100.0);
    EXPECT_EQ(form.sourceY, 200.0);
    EXPECT_EQ(form.targetX, 110.0);
    // The target's y was not typed, and it comes back as zero instead of blocking OK.
    EXPECT_EQ(form.targetY, 0.0);
}

TEST(LayerDialogs, LayerNameStaysOpenOnAnotherLayersName) {
    FakeMessageService messages;
    MapObj store;
    store.AddGraphicContainer(new GraphicContainer("SAMPLE"));
    store.AddGraphicContainer(new GraphicContainer("OTHER"));
    LayerNameForm form;
    form.name = "SAMPLE";
    // The dialog checks a new name against the layers in this store.
    form.store = &store;
    form.Open();
    CLayerDlg dialog(form);
    dialog.show();
    EXPECT_EQ(dialog.NameEdit()->maxLength(), 19);
    EXPECT_EQ(dialog.NameEdit()->text(), QStringLiteral("SAMPLE"));
    dialog.NameEdit()->setText(QStringLiteral("OTHER"));
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(messages.BeepCount(), 1);
    // The refused name must not reach the form; it is written when OK is accepted, as the PARCEL
    // step shows.
    EXPECT_EQ(form.name, "SAMPLE");
    dialog.NameEdit()->setText(QStringLiteral("PARCEL"));
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(form.name, "PARCEL");
}

}  // namespace
