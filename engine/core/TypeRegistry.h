/*
 * Turns member pointers into tables that load JSON fields and call operations by name.
 * TypeRegistry::Add inserts an entry for T, then lets T::Describe fill it through a TypeBuilder;
 * RecordType does the same for plain structs through a RecordBuilder, with no registry. Each table
 * row holds a function that has the member pointer and its codec bound in, so loading needs no
 * knowledge of the concrete type. A base type must be registered before a derived type that calls
 * Base.
 */
#pragma once
// Component and record types by name: their authored fields (declared once,
// with the member initialiser as default) and their operations by name.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/FieldCodec.h"
#include "core/Operation.h"

namespace busline {

// One row of a field table. `load` writes the JSON value into the member of the owner it is given.
template <class Owner>
struct FieldSpec {
    std::string name;
    std::string typeName;
    std::function<void(Owner&, const Json&, LoadContext&)> load;
};

// Loads the named fields of a JSON object into `owner`, rejecting unknown ones.
template <class Owner>
void LoadFields(Owner& owner, const std::vector<FieldSpec<Owner>>& fields, const Json& j, LoadContext& ctx,
                const std::string& typeName, std::initializer_list<std::string_view> reserved = {}) {
    if (!j.is_object()) ctx.Fail("expected an object of type " + typeName);
    // Driven by the keys in the JSON, so a field that is absent keeps the value its initialiser
    // gave it.
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool skip = false;
        for (auto r : reserved) skip = skip || it.key() == r;
        if (skip) continue;
        const FieldSpec<Owner>* spec = nullptr;
        for (const auto& f : fields) {
            // No break: with two rows of one name the last wins, so a field declared after Base
            // replaces the base's field of that name.
            if (f.name == it.key()) spec = &f;
        }
        // Opened before the unknown-field check, so that the key is in scope for that failure as
        // well as for any raised inside load.
        PathScope scope(ctx, it.key());
        if (!spec) ctx.Fail(typeName + " has no field \"" + it.key() + "\"");
        spec->load(owner, it.value(), ctx);
    }
}

template <class R>
class RecordBuilder {
public:
    explicit RecordBuilder(std::vector<FieldSpec<R>>& fields) : fields_(fields) {}
    template <class M>
    RecordBuilder& Field(std::string name, M R::*member) {
        // The codec is picked from the member's type at compile time; only the member pointer is
        // kept at run time.
        fields_.push_back({std::move(name), FieldCodec<M>::kName,
                           [member](R& r, const Json& j, LoadContext& ctx) { FieldCodec<M>::Load(r.*member, j, ctx); }});
        return *this;
    }

private:
    std::vector<FieldSpec<R>>& fields_;
};

// The field table of a plain record, built once from R::Describe.
template <class R>
struct RecordType {
    std::vector<FieldSpec<R>> fields;

    static const RecordType& Get() {
        // A function-local static: the table is built on the first call, once even with several
        // threads, and shared from then on.
        static const RecordType type = [] {
            RecordType t;
            RecordBuilder<R> builder(t.fields);
            // An ExternalRecord specialisation describes a type that has no Describe of its own,
            // and is preferred when both exist.
            if constexpr (ExternalRecord<R>::kDefined) {
                ExternalRecord<R>::Describe(builder);
            } else {
                R::Describe(builder);
            }
            return t;
        }();
        return type;
    }
    void Load(R& out, const Json& j, LoadContext& ctx) const { LoadFields(out, fields, j, ctx, "record"); }
};

class ComponentType {
public:
    std::string name;
    std::type_index cppType = typeid(void);
    // Null when the type has no default constructor, so test it before calling.
    std::unique_ptr<Component> (*create)() = nullptr;
    std::vector<FieldSpec<Component>> fields;
    std::vector<Operation> operations;
    // Which per-frame hooks the class overrides; the world skips the others.
    PhaseMask phases = kAllPhases;

    const Operation* FindOperation(std::string_view op) const;
    const FieldSpec<Component>* FindField(std::string_view field) const;
};

class TypeRegistry;

template <class T>
class TypeBuilder {
public:
    TypeBuilder(ComponentType& type, TypeRegistry& registry) : type_(type), registry_(registry) {}

    // Takes over the fields and operations of a registered base type.
    template <class B>
    TypeBuilder& Base();

    // The member may belong to T or to one of its bases; the assertion refuses any other class at
    // compile time.
    template <class M, class C>
    TypeBuilder& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        type_.fields.push_back({std::move(name), FieldCodec<M>::kName, [member](Component& c, const Json& j, LoadContext& ctx) {
                                    // The downcast is unchecked: the row may only be used on a
                                    // component that really is a C.
                                    FieldCodec<M>::Load(static_cast<C&>(c).*member, j, ctx);
                                }});
        return *this;
    }

    // The overloads of Op read the argument kind off the method's signature. This one ignores
    // whatever argument it is called with.
    template <class C>
    TypeBuilder& Op(std::string name, void (C::*fn)()) {
        return Add(std::move(name), OpArgKind::None, [fn](Component& c, const OpArg&) { (static_cast<C&>(c).*fn)(); });
    }
    template <class C>
    TypeBuilder& Op(std::string name, void (C::*fn)(int)) {
        return Add(std::move(name), OpArgKind::Int, [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(AsInt(a)); });
    }
    template <class C>
    TypeBuilder& Op(std::string name, void (C::*fn)(float)) {
        return Add(std::move(name), OpArgKind::Float,
                   [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(AsFloat(a)); });
    }
    template <class C>
    TypeBuilder& Op(std::string name, void (C::*fn)(bool)) {
        return Add(std::move(name), OpArgKind::Bool, [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(AsBool(a)); });
    }
    template <class C>
    TypeBuilder& Op(std::string name, void (C::*fn)(std::string)) {
        return Add(std::move(name), OpArgKind::String,
                   [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(AsString(a)); });
    }

    static int AsInt(const OpArg& a);
    static float AsFloat(const OpArg& a);
    static bool AsBool(const OpArg& a);
    static std::string AsString(const OpArg& a);

private:
    TypeBuilder& Add(std::string name, OpArgKind kind, std::function<void(Component&, const OpArg&)> call) {
        for (auto& op : type_.operations) {
            // The entry is replaced in place, so the order of the list is kept: with Show, Hide
            // from the base, a derived Show stays first.
            if (op.name == name) {  // a derived type overrides its base's operation
                op = {std::move(name), kind, std::move(call)};
                return *this;
            }
        }
        type_.operations.push_back({std::move(name), kind, std::move(call)});
        return *this;
    }

    ComponentType& type_;
    TypeRegistry& registry_;
};

class TypeRegistry {
public:
    // Registers T under `name`, calling T::Describe(TypeBuilder<T>&) when T has one.
    template <class T>
    const ComponentType& Add(std::string name);

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    template <class T>
    const ComponentType& Get() const {
        const ComponentType* t = Find(typeid(T));
        if (!t) throw std::logic_error(std::string("component type not registered: ") + typeid(T).name());
        return *t;
    }
    const ComponentType& GetOrAdd(std::type_index type, const char* fallbackName, std::unique_ptr<Component> (*create)(),
                                  PhaseMask phases = kAllPhases);
    std::vector<std::string> Names() const;

private:
    ComponentType& Insert(std::string name, std::type_index type, std::unique_ptr<Component> (*create)());

    // Owns the entries; the two maps below only point into it.
    std::vector<std::unique_ptr<ComponentType>> types_;
    std::unordered_map<std::string, ComponentType*> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
};

// Copies the base's rows as they are now; later changes to the base are not followed. Call it
// before the type's own Op calls, since it goes through Add too and would put the base's operation
// over a derived one of the same name.
template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::Base() {
    static_assert(std::is_base_of_v<B, T>);
    // Throws std::logic_error when B has not been registered yet.
    const ComponentType& base = registry_.template Get<B>();
    for (const auto& f : base.fields) type_.fields.push_back(f);
    for (const auto& op : base.operations) Add(op.name, op.argKind, op.call);
    return *this;
}

// Converts where a number makes sense: a float is cut towards zero (2.9 gives 2, -2.9 gives -2)
// and a bool gives 1 or 0. Anything else, such as a string, gives 0.
template <class T>
int TypeBuilder<T>::AsInt(const OpArg& a) {
    if (auto* i = std::get_if<int>(&a)) return *i;
    if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
    if (auto* b = std::get_if<bool>(&a)) return *b ? 1 : 0;
    return 0;
}
template <class T>
float TypeBuilder<T>::AsFloat(const OpArg& a) {
    if (auto* f = std::get_if<float>(&a)) return *f;
    if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
    return 0.0f;
}
// An int is true when it is not zero, so -1 is true; kinds not tested here give false.
template <class T>
bool TypeBuilder<T>::AsBool(const OpArg& a) {
    if (auto* b = std::get_if<bool>(&a)) return *b;
    if (auto* i = std::get_if<int>(&a)) return *i != 0;
    return false;
}
template <class T>
std::string TypeBuilder<T>::AsString(const OpArg& a) {
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    return {};
}

// True only if Describe accepts a TypeBuilder<T>. One inherited from a base that takes the base's
// own builder does not match, and T then counts as having none.
template <class T>
concept HasDescribe = requires(TypeBuilder<T>& b) { T::Describe(b); };

template <class T>
const ComponentType& TypeRegistry::Add(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    std::unique_ptr<Component> (*create)() = nullptr;
    // A type that needs constructor arguments can still be registered; it just cannot be created
    // by name.
    if constexpr (std::is_default_constructible_v<T>) {
        create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    }
    ComponentType& type = Insert(std::move(name), typeid(T), create);
    // Set before Describe and outside Insert, so an entry first made by GetOrAdd has its phases
    // worked out afresh from T.
    type.phases = PhasesOf<T>();
    if constexpr (HasDescribe<T>) {
        TypeBuilder<T> builder(type, *this);
        T::Describe(builder);
    }
    return type;
}

}  // namespace busline
