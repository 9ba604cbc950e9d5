// The Token popup's five commands are bound in the frame's command map and
// run on the PIN the frame's logic keeps.

#include <gtest/gtest.h>

#include "certsrc/src/TokenApi.h"
#include "certsrc/src/TokenOperations.h"
#include "platform/Fakes.h"
#include "shell/CommandRouting.h"
#include "shell/FrameLogic.h"
#include "shell/Menus.h"
#include "shell/TokenCommands.h"

TEST(TokenCommands, FiveItemsBoundOnTheFramesKeptPin) {
    FakeMessageService messages;
    FakeTokenApi token;
    FakeTokenDialogService dialogs;
    token.m_userPin = "1234";
    token.m_file = "p12";
    FrameLogic logic;
    CommandMap map;
    MapTokenCommands(map, logic);
    for (int id : {kCmdInitToken, kCmdInstallCertToToken, kCmdChangeUserPin, kCmdCheckToken,
                   kCmdViewCertificate}) {
        CCmdUI ui(id);
        EXPECT_TRUE(map.Update(ui)) << id;
        EXPECT_TRUE(ui.m_enabled) << id;
    }
    dialogs.m_pins = {std::string("1234")};
    EXPECT_TRUE(map.Run(kCmdCheckToken));
    EXPECT_EQ(logic.m_tokenUserPin.view(), "1234");
    // The kept PIN serves Init Token without asking again.
    EXPECT_TRUE(map.Run(kCmdInitToken));
    EXPECT_EQ(dialogs.m_pinRequests, 1);
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Token Key Found !", "Token Reset !!"}));
    EXPECT_FALSE(token.m_file.has_value());
}
