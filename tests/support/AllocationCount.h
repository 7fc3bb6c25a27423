#pragma once
// Counts every allocation a test program makes while counting is on: through operator new and
// through malloc, calloc, realloc and the aligned forms alike, whichever library asks. The C
// allocator itself is interposed (operator new reaches it too); under a sanitizer, whose runtime
// owns the allocator, its allocation hook counts instead.
// Include this header in exactly one source file of a test program.

#include <atomic>
#include <cerrno>
#include <cstddef>

namespace AllocationCount {

inline std::atomic<bool> Counting{false};
inline std::atomic<long> Allocations{0};

inline void Note() {
  if (Counting.load(std::memory_order_relaxed)) Allocations.fetch_add(1, std::memory_order_relaxed);
}

// Allocations made while Work runs.
template <class TWork>
long During(TWork&& Work) {
  const long Before = Allocations.load();
  Counting = true;
  Work();
  Counting = false;
  return Allocations.load() - Before;
}

}  // namespace AllocationCount

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*MallocHook)(const volatile void*, std::size_t),
                                                         void (*FreeHook)(const volatile void*));

namespace AllocationCount {
inline const int HooksInstalled = __sanitizer_install_malloc_and_free_hooks(
    [](const volatile void*, std::size_t) { Note(); }, [](const volatile void*) {});
}  // namespace AllocationCount

#else

// glibc's own allocator under its second names: what these replacements hand the work to.
extern "C" {
void* __libc_malloc(std::size_t Size);
void* __libc_calloc(std::size_t Count, std::size_t Size);
void* __libc_realloc(void* P, std::size_t Size);
void* __libc_memalign(std::size_t Alignment, std::size_t Size);
void __libc_free(void* P);

void* malloc(std::size_t Size) noexcept {
  AllocationCount::Note();
  return __libc_malloc(Size);
}
void* calloc(std::size_t Count, std::size_t Size) noexcept {
  AllocationCount::Note();
  return __libc_calloc(Count, Size);
}
void* realloc(void* P, std::size_t Size) noexcept {
  AllocationCount::Note();
  return __libc_realloc(P, Size);
}
void* memalign(std::size_t Alignment, std::size_t Size) noexcept {
  AllocationCount::Note();
  return __libc_memalign(Alignment, Size);
}
void* aligned_alloc(std::size_t Alignment, std::size_t Size) noexcept {
  AllocationCount::Note();
  return __libc_memalign(Alignment, Size);
}
int posix_memalign(void** Result, std::size_t Alignment, std::size_t Size) noexcept {
  if (Alignment < sizeof(void*) || (Alignment & (Alignment - 1)) != 0) return EINVAL;
  AllocationCount::Note();
  void* P = __libc_memalign(Alignment, Size);
  if (P == nullptr) return ENOMEM;
  *Result = P;
  return 0;
}
void free(void* P) noexcept { __libc_free(P); }
}

#endif
