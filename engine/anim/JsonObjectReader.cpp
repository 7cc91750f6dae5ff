/*
 * Checks a JSON object's kind and member names on construction, before a caller can read a member
 * from it. The reader keeps references to the object and the context, so both must outlive it.
 */
#include "anim/JsonObjectReader.h"

namespace busline {

JsonObjectReader::JsonObjectReader(const Json& j, LoadContext& ctx, std::string what,
                                   std::initializer_list<std::string_view> allowed)
    : json_(j), ctx_(ctx), what_(std::move(what)) {
    if (!j.is_object()) ctx.Fail("expected " + what_ + " as an object, found " + JsonKind(j));
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (auto key : allowed) known = known || it.key() == key;
        if (!known) FailAt(it.key(), what_ + " has no member \"" + it.key() + "\"");
    }
}

void JsonObjectReader::FailAt(const std::string& key, const std::string& message) const {
    // The scope must be open when Fail is called for the key to be on the path.
    PathScope scope(ctx_, key);
    ctx_.Fail(message);
}

}  // namespace busline
