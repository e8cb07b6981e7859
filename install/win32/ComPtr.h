#pragma once
// The owner of one COM interface reference: it releases the reference when it goes out of scope,
// so that every path out of a sequence of COM calls, a raised error too, gives back what it got.

#include <unknwn.h>

namespace install {

template <class Interface>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() { Reset(); }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;

  Interface* operator->() const { return pointer_; }
  Interface* Get() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }

  // The place where CoCreateInstance or QueryInterface puts a new reference. A reference held
  // before is released first, so none is lost by receiving into the same owner again.
  void** Receive() {
    Reset();
    return reinterpret_cast<void**>(&pointer_);
  }

  void Reset() {
    if (pointer_) {
      Interface* held = pointer_;
      pointer_ = nullptr;
      held->Release();
    }
  }

 private:
  Interface* pointer_ = nullptr;
};

}  // namespace install
