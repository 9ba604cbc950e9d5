#include "model/StringList.h"

#include "platform/Codes.h"

StringList::~StringList() { RemoveAll(); }

int StringList::Add(std::string_view text) {
    auto node = std::make_unique<Node>();
    node->text.assign(text);
    Node* added = node.get();
    if (m_tail)
        m_tail->next = std::move(node);
    else
        m_head = std::move(node);
    m_tail = added;
    ++m_count;
    return kDone;
}

int StringList::Join(std::string& out) const {
    size_t length = 0;
    for (const Node* node = m_head.get(); node; node = node->next.get())
        length += node->text.size() + 1;
    std::string joined;
    joined.reserve(length);
    for (const Node* node = m_head.get(); node; node = node->next.get()) {
        if (node != m_head.get())
            joined += ',';
        joined += node->text;
    }
    out = std::move(joined);
    return kDone;
}

void StringList::RemoveAll() {
    // One node at a time: letting the chain of owners unwind itself would
    // recurse once per node and can overflow the stack on a long route.
    while (m_head)
        m_head = std::move(m_head->next);
    m_tail = nullptr;
    m_count = 0;
}

int StringList::Find(std::string_view text) const {
    for (const Node* node = m_head.get(); node; node = node->next.get())
        if (node->text == text)
            return kDone;
    return kFailed;
}

int StringList::FindString(const std::string& text) const { return Find(std::string_view(text)); }
