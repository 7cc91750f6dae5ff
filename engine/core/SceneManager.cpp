/*
 * Finds scenes by name or alias and swaps them in, either at once or at the end of a frame.
 * Deferred requests are stored under canonical names; EndOfFrame then carries out a pending load
 * or moves the oldest asynchronous one a stage forward. Each route builds the new objects in full
 * before Replace destroys the old scene, so a LoadError leaves the running one in place. Templates
 * go through the same builder and are adopted straight into the world.
 */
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
    // Set before reading, so a broken index is logged once and not read again; entries parsed
    // before the error stay usable.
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

// Returns the first match in file order, testing an entry's name and aliases before the next
// entry, so an earlier alias wins over a later name. The pointer stays valid, as scenes_ is filled
// once.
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
    // A later call in the same frame overwrites this, so the last request wins. True means
    // accepted; building can still fail at the end of the frame.
    pendingLoad_ = *canonical;
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    auto canonical = Resolve(name);
    if (!canonical) {
        // An unknown name yields an operation that is already done and failed, so a caller polling
        // it need not handle null.
        op->error_ = "no scene named \"" + std::string(name) + "\"";
        op->done_ = true;
        engine_.log().Error("LoadSceneAsync: " + op->error_);
        return op;
    }
    asyncLoads_.push_back({*canonical, op});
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
    std::vector<std::unique_ptr<GameObject>> objects;
    try {
        objects = BuildObjects(name, ReadScene(name));
    } catch (const LoadError& err) {
        engine_.log().Error(std::string("cannot load scene \"") + name + "\": " + err.what());
        return false;
    }
    Replace(name, std::move(objects));
    return true;
}

// Expects a canonical name from Resolve; Entry gives null for an unknown one.
const Json& SceneManager::ReadScene(const std::string& name) {
    return engine_.assets().Document("scenes/" + Entry(name)->file);
}

std::vector<std::unique_ptr<GameObject>> SceneManager::BuildObjects(const std::string& name, const Json& document) {
    const std::string relative = "scenes/" + Entry(name)->file;
    return SceneBuilder(engine_, engine_.assets().Resolve(relative).string()).BuildScene(document);
}

void SceneManager::Replace(const std::string& name, std::vector<std::unique_ptr<GameObject>> objects) {
    // The old objects go before the new ones are adopted, and active_ changes in between, so
    // whatever runs during Adopt sees the new scene name.
    engine_.world().DestroySceneObjects();
    active_ = name;
    engine_.log().Info("scene \"" + name + "\" loaded");
    engine_.world().Adopt(std::move(objects));
}

void SceneManager::StepAsync(AsyncLoad& load) {
    AsyncOperation& op = *load.op;
    try {
        switch (load.stage) {
            case AsyncStage::Parse:
                // The pointer is kept until a later frame, so the document must stay loaded until
                // the Build stage has used it.
                load.document = &ReadScene(load.name);
                op.progress_ = AsyncOperation::kParsed;
                load.stage = AsyncStage::Build;
                break;
            case AsyncStage::Build:
                load.objects = BuildObjects(load.name, *load.document);
                op.progress_ = AsyncOperation::kBuilt;
                load.stage = AsyncStage::Activate;
                break;
            case AsyncStage::Activate:
                // Stays in this stage at 0.9 and is asked again next frame; loads queued behind it
                // wait too.
                if (!op.allowSceneActivation) return;
                Replace(load.name, std::move(load.objects));
                op.progress_ = 1.0f;
                op.done_ = true;
                load.stage = AsyncStage::Done;
                break;
            case AsyncStage::Done:
                break;
        }
    } catch (const LoadError& err) {
        engine_.log().Error(std::string("cannot load scene \"") + load.name + "\": " + err.what());
        FailAsync(load, "scene \"" + load.name + "\" failed to load");
    }
}

void SceneManager::FailAsync(AsyncLoad& load, const std::string& why) {
    // The running scene stays; the progress stays where it got to.
    load.objects.clear();
    load.op->error_ = why;
    load.op->done_ = true;
    load.stage = AsyncStage::Done;
}

void SceneManager::EndOfFrame() {
    if (pendingLoad_) {
        // Copied and cleared first, so a LoadScene made while this one activates is kept for the
        // next EndOfFrame.
        const std::string name = *pendingLoad_;
        pendingLoad_.reset();
        asyncLoads_.clear();  // a single-mode load replaces everything in flight
        Activate(name);
        return;
    }
    if (asyncLoads_.empty()) return;
    // One stage of one load per call: with activation allowed, the load at the front reports 0.3,
    // 0.9 and 1.0 on three successive steps.
    StepAsync(asyncLoads_.front());
    if (asyncLoads_.front().stage == AsyncStage::Done) asyncLoads_.erase(asyncLoads_.begin());
}

GameObject* SceneManager::Instantiate(const TemplateRef& templ, Transform* parent) {
    std::vector<std::unique_ptr<GameObject>> objects = BuildTemplate(templ);
    // Empty means the build failed and was logged. Otherwise the root comes first, as the builder
    // stores parents before children.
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
    // Comes after parenting because the pose is in world space and is converted with the parent's
    // transform; the other overload keeps the template's local pose instead.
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
