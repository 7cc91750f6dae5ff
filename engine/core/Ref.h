#pragma once
#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace busline {

// Objects and components share one liveness token; a Ref watches it, so a
// reference to something destroyed reads as absent instead of dangling.
struct LifeToken {};

class Object {
public:
    Object() : token_(std::make_shared<LifeToken>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }
    bool alive() const { return token_ != nullptr; }

protected:
    // Every Ref to this object reads as absent from now on.
    void Expire() { token_.reset(); }

private:
    std::shared_ptr<LifeToken> token_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) token_ = p->lifeToken();
    }
    Ref(T& p) : Ref(&p) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : ptr_(other.get()) {
        if (ptr_) token_ = other.token();
    }

    T* get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const {
        T* p = get();
        assert(p && "dereferencing an absent object");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* other) const { return get() == other; }

    const std::weak_ptr<LifeToken>& token() const { return token_; }
    void reset() {
        ptr_ = nullptr;
        token_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<LifeToken> token_;
};

}  // namespace busline
