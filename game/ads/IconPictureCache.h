#pragma once
#include <functional>
#include <memory>
#include <string>

#include "ui/Sprite.h"

namespace busline {

class Engine;

// Cross-promotion pictures: fetched over https once, kept in the data
// folder's cache ("cache/icons"), decoded as PNG. A cached file that no
// longer decodes is fetched again.
class IconPictureCache {
public:
    using Done = std::function<void(std::shared_ptr<const SpritePicture> picture, const std::string& error)>;

    static void Fetch(Engine& engine, const std::string& address, Done done);
    // Where the picture of `address` is kept; empty without a data folder.
    static std::string CachePath(Engine& engine, const std::string& address);
};

}  // namespace busline
