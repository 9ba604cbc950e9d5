#pragma once
// DigitalSignature > Token: Init Token, Install Certificate to Token,
// Change User Pin, Check Token and View Certificate, run on the frame's
// kept user PIN. No Qt here.

class CommandMap;
class FrameLogic;

void MapTokenCommands(CommandMap& map, FrameLogic& logic);
