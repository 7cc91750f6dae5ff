/*
 * Builds GameObjects from parsed JSON in two passes. The first walks the tree depth first, creates
 * objects and components, registers ids and queues each component with its JSON; the second fills
 * the fields of the queued components. Each file or template instance gets its own Scope, which
 * holds its ids and the JSON path set ahead of the checks. The finished objects come back as one
 * flat list with parents before children.
 */
#include "core/SceneBuilder.h"

#include "core/Engine.h"

namespace busline {
namespace {
// Templates may contain template instances, but not without end.
constexpr int kMaxTemplateNesting = 16;

// The keys an object may have; ApplyObjectKeys rejects others, so a new key must be listed here as
// well as handled.
const std::initializer_list<std::string_view> kObjectKeys = {"id",    "name",     "tag",        "layer",   "active",
                                                             "position", "rotation", "scale", "components", "children",
                                                             "template"};
}  // namespace

// Ids visible to the objects of one file or one template instance.
class SceneBuilder::Scope : public LoadContext {
public:
    Scope(std::string file, AssetDatabase* assets) : LoadContext(std::move(file), assets) {}
    GameObject* ResolveObject(const std::string& id) const override {
        auto it = ids.find(id);
        return it == ids.end() ? nullptr : it->second;
    }
    // Replaces the whole path: pops what the last call pushed, then pushes the parts of the new
    // one. "/objects/0/id" becomes "objects", "0", "id"; an empty path pushes nothing. segments
    // records what was pushed here, so the pops match the pushes.
    void SetPath(const std::string& path) {
        while (!segments.empty()) {
            Pop();
            segments.pop_back();
        }
        std::size_t start = 1;
        while (start <= path.size()) {
            const auto slash = path.find('/', start);
            const std::string seg = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            if (!seg.empty()) {
                Push(seg);
                segments.push_back(seg);
            }
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
    }
    std::unordered_map<std::string, GameObject*> ids;
    std::vector<std::string> segments;
};

SceneBuilder::SceneBuilder(Engine& engine, std::string file) : engine_(engine), file_(std::move(file)) {}

SceneBuilder::~SceneBuilder() = default;

std::vector<std::unique_ptr<GameObject>> SceneBuilder::BuildScene(const Json& scene) {
    auto& scope = *scopes_.emplace_back(std::make_unique<Scope>(file_, &engine_.assets()));
    if (!scene.is_object()) scope.Fail("a scene file must be a JSON object");
    for (auto it = scene.begin(); it != scene.end(); ++it) {
        if (it.key() != "objects" && it.key() != "name") {
            scope.SetPath("/" + it.key());
            scope.Fail("unknown key \"" + it.key() + "\" (expected \"name\" and \"objects\")");
        }
    }
    const auto objects = scene.find("objects");
    if (objects == scene.end() || !objects->is_array()) {
        scope.SetPath("/objects");
        scope.Fail("expected an array of objects");
    }
    for (std::size_t i = 0; i < objects->size(); ++i) BuildObject((*objects)[i], scope, nullptr, "/objects/" + std::to_string(i));
    LoadPendingFields();
    // Nested children are in this list too, after their parents; the JSON tree lives on in the
    // parent links of the transforms.
    return std::move(built_);
}

std::vector<std::unique_ptr<GameObject>> SceneBuilder::BuildTemplate(const std::string& name) {
    auto& scope = *scopes_.emplace_back(std::make_unique<Scope>(file_, &engine_.assets()));
    // The braces make a JSON object with the one key "template". Passing it as an instance without
    // overrides reuses the name check, the nesting count and the separate id scope of
    // BuildTemplateInstance.
    const Json instance = {{"template", name}};
    BuildTemplateInstance(instance, scope, nullptr, "");
    LoadPendingFields();
    return std::move(built_);
}

GameObject& SceneBuilder::BuildObject(const Json& j, Scope& scope, GameObject* parent, const std::string& path) {
    scope.SetPath(path);
    if (!j.is_object()) scope.Fail("expected an object description");
    if (j.contains("template")) return BuildTemplateInstance(j, scope, parent, path);

    auto owned = std::make_unique<GameObject>("GameObject");
    GameObject& object = *owned;
    // Stored before its children are built, which puts a root ahead of its descendants;
    // SceneManager::Instantiate takes the first entry as the root.
    built_.push_back(std::move(owned));
    if (parent) object.transform().SetParent(&parent->transform(), false);
    ApplyObjectKeys(object, j, scope);
    if (auto id = j.find("id"); id != j.end()) {
        scope.SetPath(path + "/id");
        if (!id->is_string()) scope.Fail("an id must be a string");
        if (!scope.ids.emplace(id->get<std::string>(), &object).second) scope.Fail("duplicate id \"" + id->get<std::string>() + "\"");
    }
    BuildComponents(object, j, scope, path);
    BuildChildren(object, j, scope, path);
    return object;
}

// Builds the template's root in a scope of its own, then applies the instance's keys and children
// in the outer scope. Ids inside the template thus cannot clash with those of the file, and two
// instances of one template can coexist; the instance's own id names the root for the outer file.
GameObject& SceneBuilder::BuildTemplateInstance(const Json& j, Scope& outer, GameObject* parent, const std::string& path) {
    outer.SetPath(path + "/template");
    if (!j["template"].is_string()) outer.Fail("a template name must be a string");
    const std::string name = j["template"].get<std::string>();
    if (!engine_.assets().HasTemplate(name)) outer.Fail("no template named \"" + name + "\"");
    // Counts instances that are open at the same time: 16 inside one another pass and the 17th
    // fails, which also stops a template that contains itself. Siblings do not add up, as the
    // count drops once the root is built.
    if (++templateDepth_ > kMaxTemplateNesting) outer.Fail("templates nested more than " + std::to_string(kMaxTemplateNesting) + " deep");
    const Json& root = engine_.assets().Template(name);

    // Held through unique_ptr so that its address stays put when scopes_ grows; the callers'
    // references and the pending components rely on that.
    auto& inner = *scopes_.emplace_back(
        std::make_unique<Scope>(engine_.assets().Resolve(AssetDatabase::TemplatePath(name)).string(), &engine_.assets()));
    GameObject& object = BuildObject(root, inner, parent, "");
    --templateDepth_;

    // The instance's own keys override the template's root.
    ApplyObjectKeys(object, j, outer);
    if (auto id = j.find("id"); id != j.end()) {
        outer.SetPath(path + "/id");
        if (!id->is_string()) outer.Fail("an id must be a string");
        if (!outer.ids.emplace(id->get<std::string>(), &object).second) outer.Fail("duplicate id \"" + id->get<std::string>() + "\"");
    }
    if (j.contains("components")) {
        outer.SetPath(path + "/components");
        outer.Fail("a template instance cannot add components; make a template of its own");
    }
    // Built in the outer scope, so their references resolve against the ids of the file that holds
    // the instance, not those inside the template.
    BuildChildren(object, j, outer, path);
    return object;
}

// Sets just the keys present in j and leaves the rest alone, so a second call for a template
// instance overrides single values. id, components, children and template are merely accepted
// here; the callers handle them.
void SceneBuilder::ApplyObjectKeys(GameObject& object, const Json& j, LoadContext& ctx) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        bool known = false;
        for (auto k : kObjectKeys) known = known || key == k;
        PathScope scope(ctx, key);
        if (!known) ctx.Fail("unknown object key \"" + key + "\"");
        const Json& v = it.value();
        if (key == "name") {
            std::string name;
            FieldCodec<std::string>::Load(name, v, ctx);
            object.setName(std::move(name));
        } else if (key == "tag") {
            std::string tag;
            FieldCodec<std::string>::Load(tag, v, ctx);
            object.setTag(std::move(tag));
        } else if (key == "layer") {
            int layer = 0;
            FieldCodec<int>::Load(layer, v, ctx);
            if (layer < 0 || layer > 31) ctx.Fail("a layer is 0 to 31");
            object.setLayer(layer);
        } else if (key == "active") {
            bool active = true;
            FieldCodec<bool>::Load(active, v, ctx);
            object.SetActive(active);
        } else if (key == "position") {
            Vec3 p;
            FieldCodec<Vec3>::Load(p, v, ctx);
            object.transform().setLocalPosition(p);
        } else if (key == "rotation") {
            Quat q;
            FieldCodec<Quat>::Load(q, v, ctx);
            object.transform().setLocalRotation(q);
        } else if (key == "scale") {
            Vec3 s;
            FieldCodec<Vec3>::Load(s, v, ctx);
            object.transform().setLocalScale(s);
        }
    }
}

void SceneBuilder::BuildComponents(GameObject& object, const Json& j, Scope& scope, const std::string& path) {
    auto list = j.find("components");
    if (list == j.end()) return;
    scope.SetPath(path + "/components");
    if (!list->is_array()) scope.Fail("expected an array of components");
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string cpath = path + "/components/" + std::to_string(i);
        scope.SetPath(cpath);
        const Json& c = (*list)[i];
        if (!c.is_object()) scope.Fail("expected a component description");
        auto type = c.find("type");
        if (type == c.end() || !type->is_string()) scope.Fail("a component needs a \"type\" string");
        const ComponentType* t = engine_.types().Find(type->get<std::string>());
        scope.SetPath(cpath + "/type");
        if (!t) scope.Fail("unknown component type \"" + type->get<std::string>() + "\"");
        // A type can be registered without a create function; it is then known by name but cannot
        // be built from a file.
        if (!t->create) scope.Fail("component type \"" + t->name + "\" cannot be authored");
        Component& component = object.AddComponent(*t);
        if (auto enabled = c.find("enabled"); enabled != c.end()) {
            scope.SetPath(cpath + "/enabled");
            bool on = true;
            FieldCodec<bool>::Load(on, *enabled, scope);
            component.setEnabled(on);
        }
        // Stores a pointer into the JSON document, so the document must stay alive and unmoved
        // until LoadPendingFields has run.
        pending_.push_back({&component, &c, cpath, &scope});
    }
}

void SceneBuilder::BuildChildren(GameObject& object, const Json& j, Scope& scope, const std::string& path) {
    auto children = j.find("children");
    if (children == j.end()) return;
    scope.SetPath(path + "/children");
    if (!children->is_array()) scope.Fail("expected an array of child objects");
    for (std::size_t i = 0; i < children->size(); ++i) {
        BuildObject((*children)[i], scope, &object, path + "/children/" + std::to_string(i));
    }
}

// Each entry is loaded under the scope it was built in, so one id can mean different objects in
// different template instances.
void SceneBuilder::LoadPendingFields() {
    // After every object exists, so references resolve in any direction.
    for (const auto& p : pending_) {
        p.scope->SetPath(p.path);
        LoadFields(*p.component, p.component->type().fields, *p.json, *p.scope, p.component->typeName(), {"type", "enabled"});
    }
    pending_.clear();
}

}  // namespace busline
