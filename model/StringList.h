#pragma once
// A list of strings in the order they were added, used to build, walk and
// join station routes. Strings have any length; duplicates are kept.

#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

class StringList {
public:
    struct Node {
        std::string text;
        std::unique_ptr<Node> next;
    };

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::string*;
        using reference = const std::string&;

        const_iterator() = default;
        explicit const_iterator(const Node* node) : m_node(node) {}
        reference operator*() const { return m_node->text; }
        pointer operator->() const { return &m_node->text; }
        const_iterator& operator++() {
            m_node = m_node->next.get();
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const const_iterator& other) const = default;

    private:
        const Node* m_node = nullptr;
    };

    StringList() = default;
    ~StringList();
    StringList(const StringList&) = delete;
    StringList& operator=(const StringList&) = delete;

    // Appends a copy of the text at the tail; answers 1.
    int Add(std::string_view text);
    // The strings in order separated by ","; an empty list gives an empty
    // text. Answers 1.
    int Join(std::string& out) const;
    void RemoveAll();
    // 1 when the list holds exactly this string (case-sensitive), else 0.
    int Find(std::string_view text) const;
    int FindString(const std::string& text) const;

    int GetCount() const { return m_count; }
    const Node* GetHead() const { return m_head.get(); }
    const Node* GetTail() const { return m_tail; }
    const_iterator begin() const { return const_iterator(m_head.get()); }
    const_iterator end() const { return const_iterator(); }

private:
    std::unique_ptr<Node> m_head;
    Node* m_tail = nullptr;
    int m_count = 0;
};
