#pragma once
// A buffer of bytes whose memory goes back to the system when it is freed. The run time's
// allocator keeps large freed blocks for later use (glibc, for one, raises the size from which
// it maps a block of its own each time such a block is freed, and each thread's arena keeps
// what was freed in it), so a process that fills many large buffers one after another holds far
// more memory than it uses at any time. A large buffer here is pages mapped for it alone; a
// small one comes from the allocator as usual.

#include <cstddef>

namespace platform {

class PageBuffer {
 public:
  static constexpr std::size_t kPagesFrom = 64 * 1024;

  PageBuffer() = default;
  // `size` bytes, not cleared; raises std::bad_alloc when there is no memory.
  explicit PageBuffer(std::size_t size);
  ~PageBuffer() { Free(); }
  PageBuffer(PageBuffer&& other) noexcept;
  PageBuffer& operator=(PageBuffer&& other) noexcept;
  PageBuffer(const PageBuffer&) = delete;
  PageBuffer& operator=(const PageBuffer&) = delete;

  char* get() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  void Free() noexcept;

  char* data_ = nullptr;
  std::size_t size_ = 0;
};

// The system's side: `size` bytes of fresh pages (nullptr when it has none), and giving them
// back.
void* MapPages(std::size_t size) noexcept;
void UnmapPages(void* pages, std::size_t size) noexcept;

}  // namespace platform
