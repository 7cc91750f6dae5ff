#pragma once
#include <memory>
#include <string>

namespace busline {

// A template in assets/templates/, by name.
struct TemplateRef {
    std::string name;
    bool empty() const { return name.empty(); }
    friend bool operator==(const TemplateRef&, const TemplateRef&) = default;
};

// A loaded asset of type T by name. T provides
//   static std::shared_ptr<const T> LoadAsset(AssetDatabase&, const std::string& name);
// which throws LoadError when the asset is missing or broken.
template <class T>
struct AssetRef {
    std::string name;
    std::shared_ptr<const T> asset;

    const T* get() const { return asset.get(); }
    const T* operator->() const { return asset.get(); }
    explicit operator bool() const { return asset != nullptr; }
};

}  // namespace busline
