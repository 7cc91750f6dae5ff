/*
 * Picks a decoder at compile time from the type of the field. Containers and records call back
 * into the codecs of their elements or fields, so nested data is decoded by recursion, with
 * PathScope adding the current array position or key to the error path. Object and component
 * references are looked up through the LoadContext by id, while template and asset names go
 * through its AssetDatabase. Decoders depend on LoadContext::Fail not returning.
 */
#pragma once
// Decoders from JSON to the C++ types that component and record fields use.
// Strict: a wrong type is an error naming the path, never a silent default.
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "core/AssetRef.h"
#include "core/GameObject.h"
#include "core/LoadContext.h"
#include "core/Math.h"
#include "core/Operation.h"
#include "core/Ref.h"

namespace busline {

using Json = nlohmann::json;

// Only declared here, because AssetDatabase.h itself includes this header; TemplateExists lets the
// template codec ask its question without the full class.
class AssetDatabase;
bool TemplateExists(AssetDatabase& assets, const std::string& name);

// Declared without a body: the record codec needs the definition only where it is instantiated for
// a particular R.
template <class R>
struct RecordType;

// Has no general definition, so a field whose type has no codec fails to compile rather than at
// load time. Enable is the slot the enum and component specialisations use for their conditions.
template <class M, class Enable = void>
struct FieldCodec;

// The library calls integers and fractions alike "number", so 2.5 in an integer field reads
// "expected an integer, found number".
inline const char* JsonKind(const Json& j) { return j.type_name(); }

template <>
struct FieldCodec<int> {
    static constexpr const char* kName = "integer";
    static void Load(int& out, const Json& j, LoadContext& ctx) {
        // Goes by how the number is written: 3 is accepted, but 3.0 parses as floating point and
        // is refused.
        if (!j.is_number_integer()) ctx.Fail(std::string("expected an integer, found ") + JsonKind(j));
        const auto v = j.get<long long>();
        // Compared in the wider type before narrowing, so 2147483648 is an error instead of
        // wrapping to a negative int.
        if (v < INT32_MIN || v > INT32_MAX) ctx.Fail("integer out of 32-bit range");
        out = static_cast<int>(v);
    }
};

// A JSON number as a finite float; anything a float cannot hold is an error.
float FiniteFloat(const Json& j, LoadContext& ctx, const std::string& what = "a number");

template <>
struct FieldCodec<float> {
    static constexpr const char* kName = "number";
    static void Load(float& out, const Json& j, LoadContext& ctx) { out = FiniteFloat(j, ctx); }
};

template <>
struct FieldCodec<bool> {
    static constexpr const char* kName = "boolean";
    static void Load(bool& out, const Json& j, LoadContext& ctx) {
        if (!j.is_boolean()) ctx.Fail(std::string("expected true or false, found ") + JsonKind(j));
        out = j.get<bool>();
    }
};

template <>
struct FieldCodec<std::string> {
    static constexpr const char* kName = "string";
    static void Load(std::string& out, const Json& j, LoadContext& ctx) {
        if (!j.is_string()) ctx.Fail(std::string("expected a string, found ") + JsonKind(j));
        out = j.get<std::string>();
    }
};

// Fills N consecutive floats starting at out. Callers pass the address of a vector's x, so the
// components must lie next to each other in declaration order. The length must match exactly: two
// or four numbers for a Vec3 are refused.
template <int N>
void LoadFloats(float* out, const Json& j, LoadContext& ctx, const char* what) {
    if (!j.is_array() || j.size() != N) ctx.Fail(std::string("expected ") + what + " as an array of " + std::to_string(N) + " numbers");
    for (int i = 0; i < N; ++i) out[i] = FiniteFloat(j[i], ctx, "a number for element " + std::to_string(i) + " of " + what);
}

template <>
struct FieldCodec<Vec2> {
    static constexpr const char* kName = "vector2";
    static void Load(Vec2& out, const Json& j, LoadContext& ctx) { LoadFloats<2>(&out.x, j, ctx, "a 2D vector"); }
};
template <>
struct FieldCodec<Vec3> {
    static constexpr const char* kName = "vector3";
    static void Load(Vec3& out, const Json& j, LoadContext& ctx) { LoadFloats<3>(&out.x, j, ctx, "a 3D vector"); }
};
template <>
struct FieldCodec<Vec4> {
    static constexpr const char* kName = "vector4";
    static void Load(Vec4& out, const Json& j, LoadContext& ctx) { LoadFloats<4>(&out.x, j, ctx, "a 4D vector"); }
};
// Rotations are authored as Euler angles in degrees.
template <>
struct FieldCodec<Quat> {
    static constexpr const char* kName = "rotation";
    static void Load(Quat& out, const Json& j, LoadContext& ctx) {
        Vec3 e;
        LoadFloats<3>(&e.x, j, ctx, "a rotation in degrees");
        out = QuatFromEulerDegrees(e);
    }
};

void LoadColor(Color& out, const Json& j, LoadContext& ctx);
template <>
struct FieldCodec<Color> {
    static constexpr const char* kName = "colour";
    static void Load(Color& out, const Json& j, LoadContext& ctx) { LoadColor(out, j, ctx); }
};

// Enums are stored in data files as their integer value, not by name, so renumbering the
// enumerators changes what existing files mean.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr const char* kName = "enum (integer)";
    static void Load(E& out, const Json& j, LoadContext& ctx) {
        int v = 0;
        FieldCodec<int>::Load(v, j, ctx);
        out = static_cast<E>(v);
    }
};

template <>
struct FieldCodec<OpArg> {
    static constexpr const char* kName = "argument";
    static void Load(OpArg& out, const Json& j, LoadContext& ctx) {
        if (j.is_null()) out = std::monostate{};
        else if (j.is_boolean()) out = j.get<bool>();
        else if (j.is_number_integer()) {
            int v = 0;
            FieldCodec<int>::Load(v, j, ctx);
            out = v;
        } else if (j.is_number()) out = FiniteFloat(j, ctx);
        else if (j.is_string()) out = j.get<std::string>();
        else ctx.Fail("an operation argument must be null, a boolean, a number or a string");
    }
};

GameObject& ResolveObjectRef(const Json& j, LoadContext& ctx);

template <>
struct FieldCodec<Ref<GameObject>> {
    static constexpr const char* kName = "object reference";
    static void Load(Ref<GameObject>& out, const Json& j, LoadContext& ctx) {
        // Null is the way to write "no object"; an id that cannot be found is an error, not an
        // empty reference.
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        out = &ResolveObjectRef(j, ctx);
    }
};

template <>
struct FieldCodec<Ref<Transform>> {
    static constexpr const char* kName = "transform reference";
    static void Load(Ref<Transform>& out, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        out = &ResolveObjectRef(j, ctx).transform();
    }
};

// A component reference is the id of its object, or {"object": id, "index": n}
// when the object has several components of that type.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static constexpr const char* kName = "component reference";
    static void Load(Ref<T>& out, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        // A plain id means the first component of type T on that object. {"object": "door",
        // "index": 1} picks the second one, so at least two must be there.
        int index = 0;
        if (j.is_object() && j.contains("index")) {
            PathScope scope(ctx, "index");
            FieldCodec<int>::Load(index, j["index"], ctx);
        }
        // An object without an "object" key is passed on whole, and ResolveObjectRef then refuses
        // it for not being a string.
        GameObject& object = ResolveObjectRef(j.is_object() && j.contains("object") ? j["object"] : j, ctx);
        // Looks at the components present at this moment, so the target object must have received
        // its components before references to them are decoded.
        auto found = object.GetComponents<T>();
        if (index < 0 || index >= static_cast<int>(found.size())) {
            ctx.Fail("object \"" + object.name() + "\" has no component of the referenced type" +
                     (index ? " at index " + std::to_string(index) : std::string()));
        }
        out = found[static_cast<std::size_t>(index)];
    }
};

template <>
struct FieldCodec<TemplateRef> {
    static constexpr const char* kName = "template name";
    static void Load(TemplateRef& out, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            out = {};
            return;
        }
        FieldCodec<std::string>::Load(out.name, j, ctx);
        // Only checks that the template file exists; its contents are not parsed here. Without an
        // asset database the name is accepted unchecked, unlike an asset reference, which then
        // fails.
        if (ctx.assets() && !TemplateExists(*ctx.assets(), out.name)) ctx.Fail("no template named \"" + out.name + "\"");
    }
};

template <class T>
struct FieldCodec<AssetRef<T>> {
    static constexpr const char* kName = "asset name";
    static void Load(AssetRef<T>& out, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            out = {};
            return;
        }
        FieldCodec<std::string>::Load(out.name, j, ctx);
        if (!ctx.assets()) ctx.Fail("assets cannot be referenced here");
        // The asset is loaded while the field is decoded. Its LoadError is turned into a Fail of
        // this context, so the message concerns the field that named the asset as well as the
        // asset's own problem.
        try {
            out.asset = T::LoadAsset(*ctx.assets(), out.name);
        } catch (const LoadError& e) {
            ctx.Fail(std::string("cannot load asset \"") + out.name + "\": " + e.what());
        }
    }
};

template <class M>
struct FieldCodec<std::vector<M>> {
    static constexpr const char* kName = "array";
    static void Load(std::vector<M>& out, const Json& j, LoadContext& ctx) {
        if (!j.is_array()) ctx.Fail(std::string("expected an array, found ") + JsonKind(j));
        // Decoded into a fresh vector and moved over at the end, so the file's array replaces any
        // default elements instead of adding to them, and a bad element leaves out unchanged. An
        // empty array gives an empty vector. M cannot be bool, because the packed elements of
        // std::vector<bool> do not bind to the bool& that Load takes.
        std::vector<M> values(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            PathScope scope(ctx, std::to_string(i));
            FieldCodec<M>::Load(values[i], j[i], ctx);
        }
        out = std::move(values);
    }
};

// Describes a record type that cannot carry a Describe of its own (it lives in
// a library that knows nothing of scene files): specialise with kDefined and a
// static Describe(RecordBuilder<R>&).
template <class R>
struct ExternalRecord {
    static constexpr bool kDefined = false;
};

// Plain records (structs with a static Describe) are JSON objects.
template <class R>
concept DescribedRecord = (requires { &R::Describe; } || ExternalRecord<R>::kDefined) && !std::is_base_of_v<Component, R>;

template <DescribedRecord R>
struct FieldCodec<R> {
    static constexpr const char* kName = "record";
    // The record's own type description does the decoding, and its fields come back through
    // FieldCodec, which is how records nest.
    static void Load(R& out, const Json& j, LoadContext& ctx) { RecordType<R>::Get().Load(out, j, ctx); }
};

}  // namespace busline
