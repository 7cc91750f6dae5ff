#pragma once
// 64-bit FNV-1a: cache keys for navmesh input and the checksum of bake files.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

namespace busline {

class Fnv1a {
public:
    Fnv1a& AddBytes(std::span<const std::byte> bytes) {
        for (std::byte b : bytes) {
            value_ ^= static_cast<uint64_t>(b);
            value_ *= 0x100000001b3ull;
        }
        return *this;
    }

    template <typename T>
    requires std::is_arithmetic_v<T> Fnv1a& Add(T value) {
        std::byte bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        return AddBytes(bytes);
    }

    uint64_t Value() const { return value_; }

private:
    uint64_t value_ = 0xcbf29ce484222325ull;
};

}  // namespace busline
