#pragma once
#include <stdexcept>
#include <string>
#include <vector>

namespace busline {

class GameObject;
class AssetDatabase;

// A data file that cannot be used. The message names the file and the JSON
// path inside it.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What field decoders need while reading one file: where they are (for error
// messages) and how to resolve references to objects and assets.
class LoadContext {
public:
    LoadContext(std::string file, AssetDatabase* assets) : file_(std::move(file)), assets_(assets) {}
    virtual ~LoadContext() = default;

    const std::string& file() const { return file_; }
    std::string Path() const;
    [[noreturn]] void Fail(const std::string& message) const;

    void Push(std::string segment) { path_.push_back(std::move(segment)); }
    void Pop() { path_.pop_back(); }

    // Object by its id in this file; nullptr when there is none.
    virtual GameObject* ResolveObject(const std::string& id) const = 0;
    AssetDatabase* assets() const { return assets_; }

private:
    std::string file_;
    AssetDatabase* assets_;
    std::vector<std::string> path_;
};

// A data file that holds no scene objects (settings, materials, maps,
// animators): every object reference in it is dangling.
class DataFileContext final : public LoadContext {
public:
    using LoadContext::LoadContext;
    GameObject* ResolveObject(const std::string&) const override { return nullptr; }
};

class PathScope {
public:
    PathScope(LoadContext& ctx, std::string segment) : ctx_(ctx) { ctx_.Push(std::move(segment)); }
    ~PathScope() { ctx_.Pop(); }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

private:
    LoadContext& ctx_;
};

}  // namespace busline
