// A host program for the launch benchmark: started from a LAUNCHR menu entry, it appends to the
// file named in LNR_BENCH_STAMPS a line with the moment its main() began and the moment the PC's
// picture last changed (LAUNCHR switching the screen back as it ended), both in nanoseconds on the
// monotonic clock. It reads the PC's block without attaching to it, so the interpreter still
// treats it as a host program; it is linked statically, so that main() begins right after exec.
#include <fcntl.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "platform/core/pc_memory.h"

int main() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const char* name = std::getenv("LNRPC_SHM");
  const char* out_path = std::getenv("LNR_BENCH_STAMPS");
  if (name == nullptr || out_path == nullptr) return 1;
  const int fd = shm_open(name, O_RDONLY, 0);
  if (fd < 0) return 1;
  const size_t size = offsetof(platform::PcMemory, video) + sizeof(platform::VideoState);
  void* block = mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
  close(fd);
  if (block == MAP_FAILED) return 1;
  const auto* pc = static_cast<const platform::PcMemory*>(block);
  const long long changed = pc->video.changed_ns.load();
  const long long at = static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
  std::FILE* out = std::fopen(out_path, "a");
  if (out == nullptr) return 1;
  std::fprintf(out, "%lld %lld\n", at, changed);
  return std::fclose(out) != 0;
}
