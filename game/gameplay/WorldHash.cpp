/*
 * Feeds the state of a run into one running 64-bit hash: the clock, the next random draw, the
 * stored preferences, then the objects the world visits. The order of these feeds is part of the
 * result, so adding, dropping or moving one changes the number even for an identical run.
 */
#include "gameplay/WorldHash.h"

#include <bit>
#include <string>
#include <variant>

#include "core/Engine.h"
#include "core/GameObject.h"

namespace busline {
namespace {

// FNV-1a, 64 bits.
class Fnv {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ p[i]) * 0x100000001b3ull;
    }
    void Text(const std::string& text) {
        // The length goes in first, so "ab" then "c" does not feed the same bytes as "a" then
        // "bc".
        Number(text.size());
        Bytes(text.data(), text.size());
    }
    template <class T>
    void Number(T value) {
        Bytes(&value, sizeof value);
    }
    void Vector(const Vec3& v) {
        // Hashes the exact bits, so even 0.0 and -0.0, which compare equal, count as different.
        for (int i = 0; i < 3; ++i) Number(std::bit_cast<std::uint32_t>(v[i]));
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace

std::uint64_t WorldHash(Engine& engine) {
    Fnv h;
    h.Number(engine.clock().frameCount());
    h.Number(std::bit_cast<std::uint64_t>(engine.clock().time()));
    Random next = engine.random();  // a copy: the run's own sequence goes on untouched
    h.Number(next.NextU32());
    for (const auto& [key, value] : engine.prefs().Entries()) {
        h.Text(key);
        std::visit([&](const auto& v) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
                h.Text(v);
            } else {
                h.Number(v);
            }
        }, value);
    }
    engine.world().ForEachObject([&](const GameObject& o) {
        h.Text(o.name());
        h.Number(o.activeSelf());
        h.Vector(o.transform().position());
        const Quat q = o.transform().rotation();
        for (float c : {q.x, q.y, q.z, q.w}) h.Number(std::bit_cast<std::uint32_t>(c));
    });
    return h.value();
}

}  // namespace busline
