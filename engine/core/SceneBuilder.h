#pragma once
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/FieldCodec.h"
#include "core/GameObject.h"
#include "core/LoadContext.h"

namespace busline {

class Engine;

// Turns the JSON of a scene or template into a tree of objects that no world
// owns yet, so a broken file leaves the running scene untouched.
//
// Object: {"id", "name", "tag", "layer", "active", "position", "rotation"
//          (Euler degrees), "scale", "components": [...], "children": [...]}
//   or a template instance: {"template": "Name", plus any of the keys above;
//          its "children" are added to the template's own}.
// Component: {"type": "TypeName", "enabled": bool, <field>: <value>, ...}.
// References are object ids of the same file (or of the same template).
class SceneBuilder {
public:
    SceneBuilder(Engine& engine, std::string file);
    ~SceneBuilder();

    // Builds every object listed under "objects". Throws LoadError.
    std::vector<std::unique_ptr<GameObject>> BuildScene(const Json& scene);
    // Builds one template's root object (and its tree). Throws LoadError.
    std::vector<std::unique_ptr<GameObject>> BuildTemplate(const std::string& name);

private:
    class Scope;
    struct PendingComponent {
        Component* component;
        const Json* json;
        std::string path;
        Scope* scope;
    };

    GameObject& BuildObject(const Json& j, Scope& scope, GameObject* parent, const std::string& path);
    GameObject& BuildTemplateInstance(const Json& j, Scope& outer, GameObject* parent, const std::string& path);
    void ApplyObjectKeys(GameObject& object, const Json& j, LoadContext& ctx);
    void BuildComponents(GameObject& object, const Json& j, Scope& scope, const std::string& path);
    void BuildChildren(GameObject& object, const Json& j, Scope& scope, const std::string& path);
    void LoadPendingFields();

    Engine& engine_;
    std::string file_;
    std::vector<std::unique_ptr<GameObject>> built_;
    std::vector<std::unique_ptr<Scope>> scopes_;
    std::vector<PendingComponent> pending_;
    int templateDepth_ = 0;
};

}  // namespace busline
