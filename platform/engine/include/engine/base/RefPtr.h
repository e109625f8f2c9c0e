/*
 * Ties one reference to the lifetime of a handle: copying takes another, while moving hands over
 * the existing one and leaves the source null.
 */
#pragma once

#include "engine/base/Ref.h"

namespace engine {

// Owning handle for a Ref object: retains on construction, releases on destruction.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    // Adds a reference of its own, so the one a creator holds after new must still be released or
    // autoreleased separately.
    RefPtr(T* p) : p_(p) { safeRetain(p_); }  // NOLINT: implicit by design
    RefPtr(const RefPtr& o) : p_(o.p_) { safeRetain(p_); }
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~RefPtr() { safeRelease(p_); }

    RefPtr& operator=(const RefPtr& o) {
        reset(o.p_);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) {
            safeRelease(p_);
            p_ = o.p_;
            o.p_ = nullptr;
        }
        return *this;
    }
    RefPtr& operator=(T* p) {
        reset(p);
        return *this;
    }

    void reset(T* p = nullptr) {
        // Retaining first keeps the object alive when p is already held here by its last
        // reference.
        safeRetain(p);
        safeRelease(p_);
        p_ = p;
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

}  // namespace engine
