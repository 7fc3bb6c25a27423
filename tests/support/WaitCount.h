#pragma once
// Counts every lock and wait a test program makes while counting is on: mutexes taken or tried,
// reader-writer and spin locks, condition waits, yields and sleeps, whichever library asks. The C
// library's functions are replaced in the program and hand the work on to the library's own
// entries. Under ThreadSanitizer, whose runtime must see every lock itself, nothing is replaced and
// nothing is counted (Replaced is false).
// Include this header in exactly one source file of a test program.

#include <atomic>

namespace WaitCount {

inline std::atomic<bool> Counting{false};
inline std::atomic<long> Waits{0};

inline void Note() {
  if (Counting.load(std::memory_order_relaxed)) Waits.fetch_add(1, std::memory_order_relaxed);
}

// Locks and waits made while Work runs.
template <class TWork>
long During(TWork&& Work) {
  const long Before = Waits.load();
  Counting = true;
  Work();
  Counting = false;
  return Waits.load() - Before;
}

}  // namespace WaitCount

#if defined(__SANITIZE_THREAD__)

namespace WaitCount {
inline constexpr bool Replaced = false;
}

#else

#include <dlfcn.h>
#include <pthread.h>
#include <sched.h>
#include <semaphore.h>
#include <time.h>

namespace WaitCount {

inline constexpr bool Replaced = true;

// The library's own entry of Name (of Version when given), looked up at its first use: a
// constructor that runs before this program's may lock already.
template <class TFunction>
TFunction* Next(std::atomic<TFunction*>& Slot, const char* Name, const char* Version = nullptr) {
  TFunction* f = Slot.load(std::memory_order_relaxed);
  if (f == nullptr) {
    void* p = Version ? dlvsym(RTLD_NEXT, Name, Version) : dlsym(RTLD_NEXT, Name);
    f = reinterpret_cast<TFunction*>(p);
    Slot.store(f, std::memory_order_relaxed);
  }
  return f;
}

inline std::atomic<int (*)(pthread_mutex_t*)> MutexLock{nullptr}, MutexTryLock{nullptr};
inline std::atomic<int (*)(pthread_mutex_t*, const struct timespec*)> MutexTimedLock{nullptr};
inline std::atomic<int (*)(pthread_rwlock_t*)> ReadLock{nullptr}, WriteLock{nullptr};
inline std::atomic<int (*)(pthread_spinlock_t*)> SpinLock{nullptr};
inline std::atomic<int (*)(pthread_cond_t*, pthread_mutex_t*)> CondWait{nullptr};
inline std::atomic<int (*)(pthread_cond_t*, pthread_mutex_t*, const struct timespec*)> CondTimedWait{nullptr};
inline std::atomic<int (*)(sem_t*)> SemWait{nullptr};
inline std::atomic<int (*)()> Yield{nullptr};
inline std::atomic<int (*)(const struct timespec*, struct timespec*)> Sleep{nullptr};

}  // namespace WaitCount

extern "C" {
int pthread_mutex_lock(pthread_mutex_t* Mutex) noexcept {
  WaitCount::Note();
  return WaitCount::Next(WaitCount::MutexLock, "pthread_mutex_lock")(Mutex);
}
int pthread_mutex_trylock(pthread_mutex_t* Mutex) noexcept {
  WaitCount::Note();
  return WaitCount::Next(WaitCount::MutexTryLock, "pthread_mutex_trylock")(Mutex);
}
int pthread_mutex_timedlock(pthread_mutex_t* Mutex, const struct timespec* Until) noexcept {
  WaitCount::Note();
  return WaitCount::Next(WaitCount::MutexTimedLock, "pthread_mutex_timedlock")(Mutex, Until);
}
int pthread_rwlock_rdlock(pthread_rwlock_t* Lock) noexcept {
  WaitCount::Note();
  return WaitCount::Next(WaitCount::ReadLock, "pthread_rwlock_rdlock")(Lock);
}
int pthread_rwlock_wrlock(pthread_rwlock_t* Lock) noexcept {
  WaitCount::Note();
  return WaitCount::Next(WaitCount::WriteLock, "pthread_rwlock_wrlock")(Lock);
}
int pthread_spin_lock(pthread_spinlock_t* Lock) noexcept {
  WaitCount::Note();
  return WaitCount::Next(WaitCount::SpinLock, "pthread_spin_lock")(Lock);
}
int pthread_cond_wait(pthread_cond_t* Condition, pthread_mutex_t* Mutex) {
  WaitCount::Note();
  return WaitCount::Next(WaitCount::CondWait, "pthread_cond_wait", "GLIBC_2.3.2")(Condition, Mutex);
}
int pthread_cond_timedwait(pthread_cond_t* Condition, pthread_mutex_t* Mutex, const struct timespec* Until) {
  WaitCount::Note();
  return WaitCount::Next(WaitCount::CondTimedWait, "pthread_cond_timedwait", "GLIBC_2.3.2")(Condition, Mutex, Until);
}
int sem_wait(sem_t* Semaphore) {
  WaitCount::Note();
  return WaitCount::Next(WaitCount::SemWait, "sem_wait")(Semaphore);
}
int sched_yield() noexcept {
  WaitCount::Note();
  return WaitCount::Next(WaitCount::Yield, "sched_yield")();
}
int nanosleep(const struct timespec* Duration, struct timespec* Remaining) {
  WaitCount::Note();
  return WaitCount::Next(WaitCount::Sleep, "nanosleep")(Duration, Remaining);
}
}

#endif
