#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/FieldCodec.h"
#include "core/LoadContext.h"

namespace busline {

// Strict reading of one JSON object of a data file: unknown members are
// errors, and every member is decoded under its own path so a failure names
// exactly where it is.
class JsonObjectReader {
public:
    JsonObjectReader(const Json& j, LoadContext& ctx, std::string what, std::initializer_list<std::string_view> allowed);

    bool Has(std::string_view key) const { return json_.contains(key); }
    LoadContext& ctx() const { return ctx_; }

    template <class T>
    T Required(const std::string& key) const {
        if (!Has(key)) ctx_.Fail(what_ + " needs \"" + key + "\"");
        return Read<T>(key);
    }
    template <class T>
    T Optional(const std::string& key, T fallback) const {
        return Has(key) ? Read<T>(key) : fallback;
    }
    // Calls read(element, index) for each element of an array member, each
    // under its own path. An absent optional member reads as empty.
    template <class F>
    void ForEach(const std::string& key, bool required, F&& read) const {
        if (!Has(key)) {
            if (required) ctx_.Fail(what_ + " needs \"" + key + "\"");
            return;
        }
        PathScope scope(ctx_, key);
        const Json& array = json_[key];
        if (!array.is_array()) ctx_.Fail(std::string("expected an array, found ") + JsonKind(array));
        for (std::size_t i = 0; i < array.size(); ++i) {
            PathScope element(ctx_, std::to_string(i));
            read(array[i], i);
        }
    }
    // Fails with the member's path in the message.
    [[noreturn]] void FailAt(const std::string& key, const std::string& message) const;

private:
    template <class T>
    T Read(const std::string& key) const {
        PathScope scope(ctx_, key);
        T value{};
        FieldCodec<T>::Load(value, json_[key], ctx_);
        return value;
    }

    const Json& json_;
    LoadContext& ctx_;
    std::string what_;
};

}  // namespace busline
