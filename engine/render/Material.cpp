/*
 * Turns a material name into a shared read-only Material. LoadAsset goes through the asset
 * database's cache with a loader that picks by prefix: "builtin:" names are built in code, and
 * others are read from JSON and have their shader checked. Failures on either path leave as
 * LoadError.
 */
#include "render/Material.h"

#include <array>
#include <string_view>

#include "core/AssetDatabase.h"

namespace busline {
namespace {

constexpr std::array<std::string_view, 4> kShaders{"Standard", "Unlit", "Transparent", "Skybox"};

std::shared_ptr<const Material> Builtin(const std::string& name) {
    auto m = std::make_shared<Material>();
    m->name = name;
    // The default look is just the struct's own initial values, so changing those changes this
    // material too.
    if (name == "builtin:default") return m;
    if (name == "builtin:unlit") {
        m->shader = "Unlit";
        return m;
    }
    if (name == "builtin:skybox") {
        m->shader = "Skybox";
        m->color = {0.55f, 0.72f, 0.92f, 1.0f};
        return m;
    }
    throw LoadError("no built-in material \"" + name + "\" (there are builtin:default, builtin:unlit, builtin:skybox)");
}

std::shared_ptr<const Material> FromFile(AssetDatabase& assets, const std::string& name) {
    const std::string relative = "materials/" + name + ".json";
    const std::string path = assets.Resolve(relative).string();
    if (!assets.Exists(relative)) throw LoadError("no material \"" + name + "\": " + path + " does not exist");
    auto m = std::make_shared<Material>();
    DataFileContext ctx(path, &assets);
    RecordType<Material>::Get().Load(*m, assets.Document(relative), ctx);
    // The record loader takes shader as plain text, so the name is checked here, with the scope
    // placing the error at that field.
    if (!Material::IsKnownShader(m->shader)) {
        PathScope scope(ctx, "shader");
        ctx.Fail("unknown shader \"" + m->shader + "\" (Standard, Unlit, Transparent or Skybox)");
    }
    // The name is not a described field, so it comes from the request and not from the JSON.
    m->name = name;
    return m;
}

}  // namespace

bool Material::IsKnownShader(const std::string& shader) {
    for (auto s : kShaders) {
        if (s == shader) return true;
    }
    return false;
}

std::shared_ptr<const Material> Material::LoadAsset(AssetDatabase& assets, const std::string& name) {
    return assets.Cached<Material>(name, [&] { return name.starts_with("builtin:") ? Builtin(name) : FromFile(assets, name); });
}

const Material& Material::Default() {
    // Built once, on the first call, so the returned reference stays valid for later callers.
    static const Material fallback{"builtin:default"};
    return fallback;
}

}  // namespace busline
