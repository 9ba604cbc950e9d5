/*
 * Binds the token commands to short-lived TokenOperations objects, all built on the one SecretText
 * in the frame logic. The handlers hold it by reference, so `logic` must outlive the map.
 */
#include "shell/TokenCommands.h"

#include "certsrc/src/TokenOperations.h"
#include "shell/CommandRouting.h"
#include "shell/FrameLogic.h"
#include "shell/Menus.h"

void MapTokenCommands(CommandMap& map, FrameLogic& logic) {
    SecretText& pin = logic.m_tokenUserPin;
    map.On(kCmdInitToken, [&pin] { TokenOperations(pin).OnInitToken(); });
    map.On(kCmdInstallCertToToken, [&pin] { TokenOperations(pin).OnInstallCertToToken(); });
    map.On(kCmdChangeUserPin, [&pin] { TokenOperations(pin).OnChangeUserPin(); });
    map.On(kCmdCheckToken, [&pin] { TokenOperations(pin).OnCheckToken(); });
    map.On(kCmdViewCertificate, [&pin] { TokenOperations(pin).OnViewCertificate(); });
}
