/*
 * Field book records are named, saved and filed in the job here. Constructors cut a name to length
 * without trimming it, while a name read from an archive is trimmed and not cut. AddToJob hands
 * the record to the current job store, which then owns it.
 */
#include "model/LineFieldBook.h"

#include "model/MapObj.h"
#include "model/Workspace.h"
#include "platform/Archive.h"
#include "platform/Format.h"

IMPLEMENT_SERIAL(LineFieldBook, CObject, 1)

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

void TrimBlanks(std::string& text) {
    size_t end = text.size();
    while (end > 0 && IsBlank(text[end - 1])) --end;
    size_t begin = 0;
    while (begin < end && IsBlank(text[begin])) ++begin;
    // The tail goes first: erasing the front would shift the position held in end.
    text.erase(end);
    text.erase(0, begin);
}

std::string FieldBookNameFault(std::string_view name, const char* what) {
    if (name.find('/') == std::string_view::npos) return {};
    return Format("The %s \"%s\" holds a \"/\" : the line files write the page after a \"/\", "
                  "and would read it back as another book and page !",
                  what, std::string(name).c_str());
}

LineFieldBook::LineFieldBook(std::string_view name)
    : m_name(name.substr(0, kMaxNameLength)) {}

LineFieldBook::LineFieldBook(std::string& name) : LineFieldBook(std::string_view(name)) {
    if (name.size() > kMaxNameLength) name = m_name.Get();
}

void LineFieldBook::Serialize(Archive& ar) {
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteString(m_name);
        ar.WriteByte(m_kind);
        ar.WriteString(m_fieldAssistant);
        ar.WriteString(m_surveyFileNumber);
        return;
    }
    const uint8_t version = theWorkspace().GetVersionRead();
    std::string name = ar.ReadString();
    TrimBlanks(name);
    m_name = name;
    m_kind = ar.ReadByte();
    // Records before version 13 end after the kind; reading on would take bytes of whatever
    // follows.
    if (version >= 13) {
        m_fieldAssistant = ar.ReadString();
        m_surveyFileNumber = ar.ReadString();
    }
}

int16_t LineFieldBook::AddToJob() {
    MapObj* store = theMapObj();
    // Without an open job nothing is filed and the caller still owns the record.
    if (!store) return 0;
    store->AddFieldBook(this);
    return 1;
}
