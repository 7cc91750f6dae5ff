/*
 * Loads a clip from its JSON asset and checks its values before it can be played. LoadAsset goes
 * through the database's cache and hands the parsed document to Read, which reports bad values
 * through a context that carries the file name.
 */
#include "anim/AnimationClip.h"

#include <cmath>

#include "core/LoadContext.h"
#include "anim/JsonObjectReader.h"
#include "core/AssetDatabase.h"

namespace busline {

std::shared_ptr<const AnimationClip> AnimationClip::LoadAsset(AssetDatabase& assets, const std::string& name) {
    return assets.Cached<AnimationClip>(name, [&assets, &name]() -> std::shared_ptr<const AnimationClip> {
        const std::string relative = AssetPath(name);
        const std::string file = assets.Resolve(relative).string();
        // Checked before the document is read, so the error can name the clip that was asked for.
        if (!assets.Exists(relative)) throw LoadError(file + ": no animation clip named \"" + name + "\"");
        return std::make_shared<const AnimationClip>(Read(assets.Document(relative), file, name));
    });
}

AnimationClip AnimationClip::Read(const Json& document, const std::string& file, const std::string& assetName) {
    DataFileContext ctx(file, nullptr);
    JsonObjectReader r(document, ctx, "an animation clip", {"name", "length", "loop", "pose"});
    AnimationClip clip;
    clip.name = r.Optional<std::string>("name", assetName);
    if (clip.name.empty()) r.FailAt("name", "a clip needs a non-empty name");
    clip.length = r.Required<float>("length");
    // Animation divides by the length, so zero is refused. The finite test also catches NaN, which
    // the comparison alone would let through.
    if (!std::isfinite(clip.length) || clip.length <= 0.0f) r.FailAt("length", "a clip's length must be above 0 seconds");
    clip.loop = r.Optional<bool>("loop", false);
    if (r.Has("pose")) {
        PathScope scope(ctx, "pose");
        clip.pose = PoseTrack::Read(document["pose"], ctx);
    }
    return clip;
}

}  // namespace busline
