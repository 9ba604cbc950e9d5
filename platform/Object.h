#pragma once
// Persistent object base and run-time class records. Every class stored in a
// job file, solar archive or font file derives from CObject, carries a
// CRuntimeClass (the name written into files, schema, base, factory) and is
// registered by name at start-up so that readers can create it by name.

#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <vector>

class Archive;
class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;          // exact name written into files
    uint16_t m_wSchema;                   // 1 for every class of the program
    CObject* (*m_pfnCreateObject)();      // null for abstract classes
    const CRuntimeClass* m_pBaseClass;    // null only for CObject

    // A new object of this class, or null when it cannot be created.
    CObject* CreateObject() const;
    // True when this class is `base` or derives from it.
    bool IsDerivedFrom(const CRuntimeClass* base) const;

    // Registry of known classes, searched by exact (case-sensitive) name.
    static void Register(const CRuntimeClass* cls);
    static const CRuntimeClass* FromName(std::string_view name);
    static std::vector<const CRuntimeClass*> RegisteredClasses();
};

class CObject {
public:
    // Virtual interface, in this order: class query, destructor, Serialize,
    // AssertValid, Dump.
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;
    virtual void Serialize(Archive& ar);
    virtual void AssertValid() const {}
    virtual void Dump(std::string& out) const;

    bool IsKindOf(const CRuntimeClass* cls) const;

    static const CRuntimeClass classCObject;
    static const CRuntimeClass* ThisClass() { return &classCObject; }

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

// In the class body of a persistent class.
#define DECLARE_SERIAL(class_name)                                   \
public:                                                              \
    static const CRuntimeClass class##class_name;                    \
    static const CRuntimeClass* ThisClass() { return &class##class_name; } \
    const CRuntimeClass* GetRuntimeClass() const override;           \
    static CObject* CreateObject();                                  \
    static void ClassInit();                                         \
    static void ClassInitThunk();

// In one source file per class: the record, the factory and the start-up
// registration.
#define IMPLEMENT_SERIAL(class_name, base_class_name, schema)                      \
    CObject* class_name::CreateObject() { return new (std::nothrow) class_name; } \
    const CRuntimeClass class_name::class##class_name = {                          \
        #class_name, schema, &class_name::CreateObject, RUNTIME_CLASS(base_class_name)}; \
    const CRuntimeClass* class_name::GetRuntimeClass() const {                     \
        return RUNTIME_CLASS(class_name);                                          \
    }                                                                              \
    void class_name::ClassInit() { CRuntimeClass::Register(RUNTIME_CLASS(class_name)); } \
    void class_name::ClassInitThunk() { class_name::ClassInit(); }                 \
    static const bool vlx_registered_##class_name = (class_name::ClassInitThunk(), true);

// For an abstract persistent class: a record without a factory.
#define IMPLEMENT_SERIAL_ABSTRACT(class_name, base_class_name, schema)             \
    CObject* class_name::CreateObject() { return nullptr; }                        \
    const CRuntimeClass class_name::class##class_name = {                          \
        #class_name, schema, nullptr, RUNTIME_CLASS(base_class_name)};             \
    const CRuntimeClass* class_name::GetRuntimeClass() const {                     \
        return RUNTIME_CLASS(class_name);                                          \
    }                                                                              \
    void class_name::ClassInit() { CRuntimeClass::Register(RUNTIME_CLASS(class_name)); } \
    void class_name::ClassInitThunk() { class_name::ClassInit(); }                 \
    static const bool vlx_registered_##class_name = (class_name::ClassInitThunk(), true);
