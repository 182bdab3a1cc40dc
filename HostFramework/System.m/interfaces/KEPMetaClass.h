// The meta-object registry: one KEPMetaClass per registered class, kept for the whole process.
//
// Classes declare their identity with KEPDeclareClass in their body and implement it with
// KEPImplementClass in their source. The cache is a plain static pointer with constant
// initialisation, set by the first identity call: registering a class needs no static constructor.
#pragma once

#include "KEPHostFramework_export.h"
#include "KEPSystemTypes.h"

#include <string>
#include <string_view>

class KEPBaseUnknown;

class KEPHOST_API KEPMetaClass {
 public:
  // The first two members, in this order, are read directly by client code.
  const GUID* _pClassId;
  const char* _pClassName;

  KEPMetaClass* _pParent;
  ENUMTypeOfClass _kind;
  const char* _pAssociatedType;
  const char* _pFramework;
  long _objectSize;

  /// Non-zero when `className` is this class or one of its registered ancestors. Pointers are
  /// compared first; names only when no pointer matched.
  int IsAKindOf(const char* className) const;
  /// The same answer without a journal line (the engine's own kind tests).
  int IsAKindOfQuiet(const char* className) const;
};

/// The one copy of a name kept for the whole process: names interned alike are the same pointer,
/// so that kind tests (class names, object types) compare pointers before they compare text.
/// Null gives null.
KEPHOST_API const char* KEPInternName(const char* name);
/// The same, as the kept string.
KEPHOST_API const std::string& KEPInternedName(std::string_view name);
/// The one copy of `name` when it has been interned already, else null (and nothing is kept): for
/// names that a process may see by the million (the types of a data file), which would otherwise
/// be kept until the process ends.
KEPHOST_API const char* KEPFindInternedName(std::string_view name);

/// Registers a class, or gives back the meta-object already registered under that name.
KEPHOST_API KEPMetaClass* fct_RetrieveMetaObject(const char* className, ENUMTypeOfClass kind,
                                                 KEPMetaClass* parent, const char* associatedType,
                                                 const char* framework, long objectSize);

/// The meta-object registered under a name, or null; registers nothing (for tests and tools).
KEPHOST_API KEPMetaClass* KEPFindMetaObject(const char* className);

/// Journal line for the platform's own MetaObject() calls (used by KEPImplementPlatformClass).
KEPHOST_API void KEPJournalMetaObjectCall(const char* className);

/// Marks a class's identity cache as its own module's: read with one load, not through the table
/// of a symbol another module could supply. Only the class's own source reads it.
#if (defined(__GNUC__) || defined(__clang__)) && !defined(_WIN32)
#define KEP_MODULE_LOCAL __attribute__((visibility("hidden")))
#else
#define KEP_MODULE_LOCAL
#endif

#define KEPDeclareClass                                \
 public:                                               \
  static const GUID& ClassId();                        \
  static const char* ClassName();                      \
  const char* IsA() const override;                    \
  static KEPMetaClass* MetaObject();                   \
  KEPMetaClass* GetMetaObject() const override;        \
  int IsAKindOf(const char* className) const override; \
  static KEPBaseUnknown* CreateItself();               \
                                                       \
 private:                                              \
  KEP_MODULE_LOCAL static KEPMetaClass* meta_object

/// `Meta` gives the class's meta-object: MetaObject(), or an expression that reads the cache first.
#define KEP_IMPLEMENT_IDENTITY_(Class, Meta)                                                       \
  const GUID& Class::ClassId() { return *MetaObject()->_pClassId; }                                \
  const char* Class::ClassName() { return (Meta)->_pClassName; }                                   \
  const char* Class::IsA() const { return (Meta)->_pClassName; }                                   \
  KEPMetaClass* Class::GetMetaObject() const { return Meta; }                                      \
  int Class::IsAKindOf(const char* className) const { return MetaObject()->IsAKindOf(className); } \
  KEPBaseUnknown* Class::CreateItself() { return nullptr; }

/// Identity of a class: registered on first use under `Parent`, with the given kind, associated
/// type name and framework name, and the size of `Class` itself.
#define KEPImplementClass(Class, Kind, Parent, AssociatedType, Framework)                      \
  KEPMetaClass* Class::meta_object = nullptr;                                                  \
  KEPMetaClass* Class::MetaObject() {                                                          \
    if (meta_object == nullptr)                                                                \
      meta_object = fct_RetrieveMetaObject(#Class, Kind, Parent::MetaObject(), AssociatedType, \
                                           Framework, static_cast<long>(sizeof(Class)));       \
    return meta_object;                                                                        \
  }                                                                                            \
  /* Once cached, the name and the meta-object are one load away: no call, no compare. */      \
  KEP_IMPLEMENT_IDENTITY_(Class, meta_object != nullptr ? meta_object : MetaObject())

/// The same for the framework's own classes; their MetaObject calls show in the journal.
#define KEPImplementPlatformClass(Class, Parent)                                                \
  KEPMetaClass* Class::meta_object = nullptr;                                                   \
  KEPMetaClass* Class::MetaObject() {                                                           \
    KEPJournalMetaObjectCall(#Class);                                                           \
    if (meta_object == nullptr)                                                                 \
      meta_object =                                                                             \
          fct_RetrieveMetaObject(#Class, TypeOfClass_Implementation, Parent::MetaObject(),      \
                                 "KEPNull", "HostFramework", static_cast<long>(sizeof(Class))); \
    return meta_object;                                                                         \
  }                                                                                             \
  KEP_IMPLEMENT_IDENTITY_(Class, MetaObject())
