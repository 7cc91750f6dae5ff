#include "core/SceneManager.h"

#include "core/Engine.h"
#include "core/SceneBuilder.h"

namespace busline {
namespace {
constexpr const char* kIndexFile = "scenes/scenes.json";
}

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

void SceneManager::ReadIndex() {
    if (indexRead_) return;
    indexRead_ = true;
    try {
        const Json& index = engine_.assets().Document(kIndexFile);
        first_ = index.value("first", std::string());
        for (const auto& s : index.at("scenes")) {
            SceneEntry e;
            e.name = s.at("name").get<std::string>();
            e.file = s.value("file", e.name + ".json");
            if (s.contains("aliases")) e.aliases = s["aliases"].get<std::vector<std::string>>();
            scenes_.push_back(std::move(e));
        }
    } catch (const LoadError& e) {
        engine_.log().Error(std::string("scene list: ") + e.what());
    } catch (const Json::exception& e) {
        engine_.log().Error(std::string("scene list: ") + engine_.assets().root().string() + "/" + kIndexFile + ": " + e.what());
    }
}

const SceneManager::SceneEntry* SceneManager::Entry(std::string_view name) {
    ReadIndex();
    for (const auto& s : scenes_) {
        if (s.name == name) return &s;
        for (const auto& a : s.aliases) {
            if (a == name) return &s;
        }
    }
    return nullptr;
}

std::optional<std::string> SceneManager::Resolve(std::string_view name) {
    const SceneEntry* e = Entry(name);
    if (!e) return std::nullopt;
    return e->name;
}

std::string SceneManager::firstScene() {
    ReadIndex();
    return first_;
}

bool SceneManager::LoadScene(std::string_view name) {
    auto canonical = Resolve(name);
    if (!canonical) {
        engine_.log().Error("LoadScene: no scene named \"" + std::string(name) + "\"");
        return false;
    }
    pendingLoad_ = *canonical;
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    auto canonical = Resolve(name);
    if (!canonical) {
        op->error_ = "no scene named \"" + std::string(name) + "\"";
        op->done_ = true;
        engine_.log().Error("LoadSceneAsync: " + op->error_);
        return op;
    }
    asyncLoads_.push_back({*canonical, op, 0});
    return op;
}

bool SceneManager::LoadSceneNow(std::string_view name) {
    auto canonical = Resolve(name);
    if (!canonical) {
        engine_.log().Error("LoadScene: no scene named \"" + std::string(name) + "\"");
        return false;
    }
    return Activate(*canonical);
}

bool SceneManager::Activate(const std::string& name) {
    const SceneEntry* e = Entry(name);
    std::vector<std::unique_ptr<GameObject>> objects;
    try {
        const std::string relative = "scenes/" + e->file;
        const Json& doc = engine_.assets().Document(relative);
        objects = SceneBuilder(engine_, engine_.assets().Resolve(relative).string()).BuildScene(doc);
    } catch (const LoadError& err) {
        engine_.log().Error(std::string("cannot load scene \"") + name + "\": " + err.what());
        return false;
    }
    engine_.world().DestroySceneObjects();
    active_ = name;
    engine_.log().Info("scene \"" + name + "\" loaded");
    engine_.world().Adopt(std::move(objects));
    return true;
}

void SceneManager::StepAsync(AsyncLoad& load) {
    // Reading, building and activating take a frame each, so loading screens
    // see the progress move.
    AsyncOperation& op = *load.op;
    switch (load.stage) {
        case 0:
            op.progress_ = 0.3f;
            load.stage = 1;
            break;
        case 1:
            op.progress_ = 0.9f;
            load.stage = 2;
            break;
        default:
            if (!op.allowSceneActivation) return;
            if (!Activate(load.name)) op.error_ = "scene \"" + load.name + "\" failed to load";
            op.progress_ = 1.0f;
            op.done_ = true;
            load.stage = 3;
            break;
    }
}

void SceneManager::EndOfFrame() {
    if (pendingLoad_) {
        const std::string name = *pendingLoad_;
        pendingLoad_.reset();
        asyncLoads_.clear();  // a single-mode load replaces everything in flight
        Activate(name);
        return;
    }
    if (asyncLoads_.empty()) return;
    StepAsync(asyncLoads_.front());
    if (asyncLoads_.front().stage == 3) asyncLoads_.erase(asyncLoads_.begin());
}

GameObject* SceneManager::Instantiate(const TemplateRef& templ, Transform* parent) {
    std::vector<std::unique_ptr<GameObject>> objects = BuildTemplate(templ);
    if (objects.empty()) return nullptr;
    GameObject* root = objects.front().get();
    if (parent) root->transform().SetParent(parent, false);
    engine_.world().Adopt(std::move(objects));
    return root;
}

GameObject* SceneManager::Instantiate(const TemplateRef& templ, const Vec3& position, const Quat& rotation, Transform* parent) {
    std::vector<std::unique_ptr<GameObject>> objects = BuildTemplate(templ);
    if (objects.empty()) return nullptr;
    GameObject* root = objects.front().get();
    if (parent) root->transform().SetParent(parent, false);
    root->transform().SetPositionAndRotation(position, rotation);
    engine_.world().Adopt(std::move(objects));
    return root;
}

std::vector<std::unique_ptr<GameObject>> SceneManager::BuildTemplate(const TemplateRef& templ) {
    try {
        const std::string file = engine_.assets().Resolve(AssetDatabase::TemplatePath(templ.name)).string();
        return SceneBuilder(engine_, file).BuildTemplate(templ.name);
    } catch (const LoadError& err) {
        engine_.log().Error(std::string("cannot instantiate template \"") + templ.name + "\": " + err.what());
        return {};
    }
}

}  // namespace busline
