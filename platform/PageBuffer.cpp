#include "platform/PageBuffer.h"

#include <new>
#include <utility>

namespace platform {

PageBuffer::PageBuffer(std::size_t size) : size_(size) {
  if (size == 0) return;
  data_ = size >= kPagesFrom ? static_cast<char*>(MapPages(size)) : new char[size];
  if (data_ == nullptr) throw std::bad_alloc();
}

PageBuffer::PageBuffer(PageBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

PageBuffer& PageBuffer::operator=(PageBuffer&& other) noexcept {
  if (this != &other) {
    Free();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

void PageBuffer::Free() noexcept {
  if (data_ == nullptr) return;
  if (size_ >= kPagesFrom) {
    UnmapPages(data_, size_);
  } else {
    delete[] data_;
  }
  data_ = nullptr;
  size_ = 0;
}

}  // namespace platform
