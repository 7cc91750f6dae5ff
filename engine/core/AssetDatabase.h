#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/FieldCodec.h"
#include "core/LoadContext.h"
#include "core/TypeRegistry.h"

namespace busline {

// Untrusted JSON is parsed with a nesting cap: deeper documents are refused.
inline constexpr int kMaxJsonDepth = 64;
// And a size cap, so a hostile file cannot make the parse eat all memory.
inline constexpr std::uintmax_t kMaxJsonBytes = 16u << 20;
Json ParseJsonText(const std::string& text, const std::string& fileForErrors);
Json ReadJsonFile(const std::filesystem::path& file);

// The game's data files under one root folder: scenes/, templates/,
// settings/, animators/ ... Parsed files are cached.
class AssetDatabase {
public:
    explicit AssetDatabase(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& root() const { return root_; }
    // A path inside the root from a relative name; throws LoadError for names
    // that would leave it.
    std::filesystem::path Resolve(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    // Parsed and cached; throws LoadError naming the file.
    const Json& Document(const std::string& relative);

    bool HasTemplate(const std::string& name) const;
    const Json& Template(const std::string& name) { return Document(TemplatePath(name)); }
    static std::string TemplatePath(const std::string& name) { return "templates/" + name + ".json"; }

    // A settings record loaded from settings/<name>.json; a fresh record with
    // the constructor defaults when there is no such file. Throws LoadError
    // when the file is broken.
    template <class R>
    std::shared_ptr<R> LoadSettings(const std::string& name);

    // A cache for asset loaders (AssetRef<T>::LoadAsset).
    template <class T>
    std::shared_ptr<const T> Cached(const std::string& key, const std::function<std::shared_ptr<const T>()>& make);

private:
    std::filesystem::path root_;
    std::map<std::string, Json> files_;
    std::map<std::string, std::shared_ptr<const void>> assets_;
};

template <class R>
std::shared_ptr<R> AssetDatabase::LoadSettings(const std::string& name) {
    auto record = std::make_shared<R>();
    const std::string relative = "settings/" + name + ".json";
    if (!Exists(relative)) return record;
    DataFileContext ctx(Resolve(relative).string(), this);
    RecordType<R>::Get().Load(*record, Document(relative), ctx);
    return record;
}

template <class T>
std::shared_ptr<const T> AssetDatabase::Cached(const std::string& key, const std::function<std::shared_ptr<const T>()>& make) {
    const std::string fullKey = std::string(typeid(T).name()) + ":" + key;
    if (auto it = assets_.find(fullKey); it != assets_.end()) return std::static_pointer_cast<const T>(it->second);
    auto made = make();
    assets_[fullKey] = made;
    return made;
}

}  // namespace busline
