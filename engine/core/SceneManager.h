#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/AssetRef.h"
#include "core/Math.h"
#include "core/GameObject.h"

namespace busline {

class Engine;
class GameObject;
class Transform;

// Progress of an asynchronous scene load, as the loading screens read it:
// the share of the work done so far (it never goes down).
class AsyncOperation {
public:
    static constexpr float kParsed = 0.3f;
    static constexpr float kBuilt = 0.9f;
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    float progress_ = 0.0f;
    bool done_ = false;
    std::string error_;
};

// Scenes by name from assets/scenes/scenes.json:
//   {"first": "Splash", "scenes": [{"name": "Gameplay", "file": "Gameplay.json", "aliases": ["GamePlay"]}]}
// Loads are single-mode: the old scene's objects are destroyed, objects kept
// across loads survive. A load requested during a frame happens at its end.
class SceneManager {
public:
    explicit SceneManager(Engine& engine);

    // The canonical name for a scene name or alias; empty when unknown.
    std::optional<std::string> Resolve(std::string_view name);
    std::string firstScene();
    const std::string& activeSceneName() const { return active_; }

    // False (with a log line) when the name is unknown.
    bool LoadScene(std::string_view name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    // Loads at once, outside the frame loop (start-up, tests). False on failure.
    bool LoadSceneNow(std::string_view name);

    GameObject* Instantiate(const TemplateRef& templ, Transform* parent = nullptr);
    GameObject* Instantiate(const TemplateRef& templ, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);

    void EndOfFrame();

private:
    struct SceneEntry {
        std::string name;
        std::string file;
        std::vector<std::string> aliases;
    };
    // An asynchronous load does one real step a frame and reports it done:
    // the file read and parsed, the objects built (held, not yet in the
    // world), then the old scene replaced by them.
    enum class AsyncStage { Parse, Build, Activate, Done };
    struct AsyncLoad {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
        AsyncStage stage = AsyncStage::Parse;
        const nlohmann::json* document = nullptr;
        std::vector<std::unique_ptr<GameObject>> objects;
    };

    void ReadIndex();
    const SceneEntry* Entry(std::string_view name);
    bool Activate(const std::string& name);
    // Throw LoadError naming the file.
    const nlohmann::json& ReadScene(const std::string& name);
    std::vector<std::unique_ptr<GameObject>> BuildObjects(const std::string& name, const nlohmann::json& document);
    void Replace(const std::string& name, std::vector<std::unique_ptr<GameObject>> objects);
    void StepAsync(AsyncLoad& load);
    void FailAsync(AsyncLoad& load, const std::string& why);
    std::vector<std::unique_ptr<GameObject>> BuildTemplate(const TemplateRef& templ);

    Engine& engine_;
    bool indexRead_ = false;
    std::string first_;
    std::vector<SceneEntry> scenes_;
    std::string active_;
    std::optional<std::string> pendingLoad_;
    std::vector<AsyncLoad> asyncLoads_;
};

}  // namespace busline
