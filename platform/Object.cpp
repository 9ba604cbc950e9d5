/*
 * Maps class names to run-time records and answers type questions from them. Register fills the
 * map, FromName finds a record there, and that record's CreateObject calls its factory. Type tests
 * take the object's record from the virtual GetRuntimeClass and climb its base pointers. The map
 * stores bare pointers, so a registered record must stay alive.
 */
#include "platform/Object.h"

#include <map>
#include <string>

#include "platform/Archive.h"

namespace {

// Sorted by name, so listings come out in a stable order.
std::map<std::string, const CRuntimeClass*, std::less<>>& Registry() {
    // Built on first use, since static initialisers in other source files may register before this
    // file's own statics are ready.
    static std::map<std::string, const CRuntimeClass*, std::less<>> registry;
    return registry;
}

}  // namespace

const CRuntimeClass CObject::classCObject = {"CObject", 0xFFFF, nullptr, nullptr};

CObject* CRuntimeClass::CreateObject() const {
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    for (const CRuntimeClass* cls = this; cls; cls = cls->m_pBaseClass)
        if (cls == base) return true;
    return false;
}

void CRuntimeClass::Register(const CRuntimeClass* cls) {
    // A second record with the same name replaces the first.
    Registry()[cls->m_lpszClassName] = cls;
}

const CRuntimeClass* CRuntimeClass::FromName(std::string_view name) {
    auto& registry = Registry();
    auto it = registry.find(name);
    return it == registry.end() ? nullptr : it->second;
}

std::vector<const CRuntimeClass*> CRuntimeClass::RegisteredClasses() {
    std::vector<const CRuntimeClass*> out;
    for (const auto& [name, cls] : Registry()) out.push_back(cls);
    return out;
}

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

void CObject::Serialize(Archive&) {}

void CObject::Dump(std::string& out) const {
    out += "a ";
    out += GetRuntimeClass()->m_lpszClassName;
}

bool CObject::IsKindOf(const CRuntimeClass* cls) const {
    return GetRuntimeClass()->IsDerivedFrom(cls);
}
