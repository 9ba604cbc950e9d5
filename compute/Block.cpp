/*
 * Gives a block its place in the job: it reads and writes the block's own fields after those of
 * the loop, files the block in the store and starts the direct line search over its route.
 */
#include "compute/Block.h"

#include "model/MapObj.h"
#include "model/StringList.h"
#include "model/Workspace.h"
#include "platform/Archive.h"
#include "platform/Codes.h"
#include "platform/Format.h"
#include "platform/Services.h"

IMPLEMENT_SERIAL(Block, Loop, 1)

Block::~Block() { m_lots.clear(); }

void Block::Serialize(Archive& ar) {
    Loop::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteString(m_lotText);
        ar.WriteByte(m_controlLot);
        ar.WriteWord(static_cast<uint16_t>(m_meanLineCount));
        ar.WriteByte(m_meanLineOnly);
        return;
    }
    // Fields are read in the order they were written. Files before version 5 hold no control-lot
    // byte and those before 12 no mean-line-only byte; reading one anyway would shift everything
    // after it, so the member keeps its present value.
    const uint8_t version = theWorkspace().GetVersionRead();
    m_lotText = ar.ReadString();
    if (version >= 5) m_controlLot = ar.ReadByte();
    m_meanLineCount = static_cast<int16_t>(ar.ReadWord());
    if (version >= 12) m_meanLineOnly = ar.ReadByte();
}

int16_t Block::AddToJob() {
    MapObj* store = theMapObj();
    if (!store) return kFailed;
    store->AddBlock(this);
    return kDone;
}

void Block::GetIdChars(std::string& out) const { out = m_lotText; }

int16_t Block::SearchDirectLines() {
    ComputationLog().AddReportLine(
        Format("Searching Direct Line For Block %s .....", GetId().c_str()));
    StringList stations;
    if (!SplitUnmarked(GetRouteText(), stations)) return kFailed;
    return SearchDirectLinesBetween(stations);
}
