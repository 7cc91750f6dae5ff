#pragma once
#include <memory>
#include <string>

namespace busline {

class AssetDatabase;

// A sound by name: one made by code (names "builtin:..."; `generator` says
// which synthesiser makes it) or a file assets/audio/<name>.wav, whose length
// is read from its header.
struct AudioClip {
    std::string name;
    float length = 0.0f;  // seconds
    std::string generator;
    // Path inside the assets folder; empty for sounds made by code.
    std::string file;

    // Throws LoadError for an unknown built-in name or a missing or broken file.
    static std::shared_ptr<const AudioClip> LoadAsset(AssetDatabase& assets, const std::string& name);
};

}  // namespace busline
