#pragma once
// Checked references between scene objects and components. A reference to
// something that was destroyed reads as empty, never as a dangling pointer.
#include <memory>

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) w_ = std::shared_ptr<T>(p->shared_from_this(), p);
    }
    Ref(const std::shared_ptr<T>& p) : w_(p) {}
    template <class U>
    Ref(const Ref<U>& o) : w_(o.weak()) {}

    // Valid until the end of the frame in which it was read: destruction is
    // deferred to the end of the frame, and the scene keeps the owner alive.
    T* get() const { return w_.lock().get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return !w_.expired(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    const std::weak_ptr<T>& weak() const { return w_; }
    void reset() { w_.reset(); }

private:
    std::weak_ptr<T> w_;
};

}  // namespace engine
