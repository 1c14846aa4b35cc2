// The PC's memory block: the private one of a program outside any PC, or the shared one of lnrpc.
#include "platform/core/pc.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "platform/core/process_identity.h"
#include "platform/core/shared_pc.h"

namespace platform {
namespace {

// The default palette registers of a VGA BIOS in its 16-colour modes, as 6-bit levels.
constexpr uint8_t kDefaultPalette[16][3] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
};

constinit PcMemory g_private_pc;
constinit std::atomic<PcMemory*> g_active_pc{nullptr};
std::once_flag g_attach_once;

std::string ShmObjectName(const char* handle) {
  std::string name = handle;
  if (name.empty() || name[0] != '/') name.insert(0, 1, '/');
  return name;
}

// Maps the block named by LNRPC_SHM; nullptr (after saying why) when it is missing or not a PC
// block of this version.
PcMemory* AttachFromEnvironment(const char* handle) {
  const std::string name = ShmObjectName(handle);
  const auto fail = [&](const char* why) -> PcMemory* {
    std::fprintf(stderr,
                 "lnrpc: cannot use the PC memory block \"%s\" named by %s (%s); running on a "
                 "private PC. Start programs from inside lnrpc to run them on the PC.\n",
                 name.c_str(), kPcMemoryEnv, why);
    return nullptr;
  };
  if (name.size() < 2 || name.find('/', 1) != std::string::npos || name.size() > 255) {
    return fail("not a shared memory name");
  }
  const int fd = shm_open(name.c_str(), O_RDWR, 0);
  if (fd < 0) return fail(std::strerror(errno));
  struct stat info {};
  if (fstat(fd, &info) != 0 || info.st_size < static_cast<off_t>(sizeof(PcMemory))) {
    close(fd);
    return fail("the block is too small");
  }
  void* address = mmap(nullptr, sizeof(PcMemory), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  if (address == MAP_FAILED) return fail(std::strerror(errno));
  auto* pc = static_cast<PcMemory*>(address);
  const char* why = nullptr;
  if (pc->magic != kPcMemoryMagic) {
    why = "not a PC memory block";
  } else if (pc->version != kPcMemoryVersion) {
    why = "made by another version of lnrpc";
  } else if (pc->size_bytes != sizeof(PcMemory)) {
    why = "its size does not match this program's";
  }
  if (why == nullptr) {
    // This program ends with the program that started it, so that nothing is left running when
    // the PC is killed; the check after it catches a PC that was gone before that took hold.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (!ProcessRunning(pc->machine.pc_pid.load(std::memory_order_relaxed),
                        pc->machine.pc_start_ticks.load(std::memory_order_relaxed))) {
      why = "its PC is no longer running";
    }
  }
  if (why != nullptr) {
    munmap(address, sizeof(PcMemory));
    return fail(why);
  }
  // Tells the PC that this program reads the key ring and the screen itself.
  pc->machine.attach_count.fetch_add(1, std::memory_order_acq_rel);
  return pc;
}

void AttachOnce() {
  InitialisePcMemory(g_private_pc);
  PcMemory* pc = &g_private_pc;
  const char* handle = std::getenv(kPcMemoryEnv);
  if (handle != nullptr && handle[0] != '\0') {
    if (PcMemory* shared = AttachFromEnvironment(handle)) pc = shared;
  }
  PcMemory* expected = nullptr;
  // UsePcMemory may have chosen a block already; that choice stands.
  g_active_pc.compare_exchange_strong(expected, pc, std::memory_order_acq_rel);
}

}  // namespace

PcMemory& Pc() {
  PcMemory* pc = g_active_pc.load(std::memory_order_acquire);
  if (pc != nullptr) return *pc;
  std::call_once(g_attach_once, AttachOnce);
  return *g_active_pc.load(std::memory_order_acquire);
}

bool AttachedToPc() {
  const PcMemory& pc = Pc();
  return &pc != &g_private_pc && pc.machine.pc_pid.load(std::memory_order_relaxed) != 0;
}

void InitialisePcMemory(PcMemory& pc) {
  // Every member has its boot value as its default; start from those and add what a BIOS sets up.
  pc.~PcMemory();
  new (&pc) PcMemory();
  pc.size_bytes = sizeof(PcMemory);
  std::memcpy(pc.video.palette, kDefaultPalette, sizeof(kDefaultPalette));
  for (uint16_t& cell : pc.video.text_cells) cell = 0x0720;  // blank on light grey over black
  pc.mouse.x.store(kScreenWidth / 2);
  pc.mouse.y.store(kScreenHeight / 2);
}

void UsePcMemory(PcMemory* pc) {
  std::call_once(g_attach_once, AttachOnce);
  g_active_pc.store(pc != nullptr ? pc : &g_private_pc, std::memory_order_release);
}

PcMemory* CreateSharedPcMemory(std::string& name_out) {
  name_out.clear();
  static std::atomic<uint32_t> serial{0};
  for (int attempt = 0; attempt < 16; ++attempt) {
    // The process id and a serial number make the name unique on this host; the clock reading
    // keeps it unique across process-id namespaces sharing /dev/shm.
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    const std::string name = "/lnrpc-" + std::to_string(getpid()) + "-" +
                             std::to_string(serial.fetch_add(1)) + "-" +
                             std::to_string(static_cast<uint64_t>(ticks) % 1000000u);
    const int fd = shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return nullptr;
    }
    void* address = nullptr;
    if (ftruncate(fd, static_cast<off_t>(sizeof(PcMemory))) == 0) {
      address = mmap(nullptr, sizeof(PcMemory), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    }
    close(fd);
    if (address == nullptr || address == MAP_FAILED) {
      shm_unlink(name.c_str());
      return nullptr;
    }
    auto* pc = static_cast<PcMemory*>(address);
    InitialisePcMemory(*pc);
    pc->machine.pc_pid.store(static_cast<uint32_t>(getpid()));
    pc->machine.pc_start_ticks.store(ProcessStartTicks(getpid()));
    pc->machine.pc_pid_namespace.store(ProcessIdNamespace());
    name_out = name;
    return pc;
  }
  return nullptr;
}

namespace {

constexpr const char kShmFolder[] = "/dev/shm";
constexpr const char kBlockPrefix[] = "lnrpc-";

// The process id in a block name "lnrpc-PID-SERIAL-TICKS"; 0 when the name has none.
uint32_t NamedOwner(const char* entry) {
  const size_t prefix = sizeof(kBlockPrefix) - 1;
  if (std::strncmp(entry, kBlockPrefix, prefix) != 0) return 0;
  uint64_t pid = 0;
  const char* c = entry + prefix;
  for (; *c >= '0' && *c <= '9' && pid <= 0x7FFFFFFFu; ++c) pid = pid * 10 + (*c - '0');
  return *c == '-' && pid <= 0x7FFFFFFFu ? static_cast<uint32_t>(pid) : 0;
}

// True when the block's PC has certainly ended. A block of this version says who made it and
// when; any other (an older version, or one whose creator has not filled it in yet) goes by the
// id in its name alone, so that it is kept while any process has that id.
bool OwnerGone(const std::string& name, uint32_t named_owner) {
  const int fd = shm_open(name.c_str(), O_RDONLY, 0);
  if (fd < 0) return false;
  struct stat info {};
  if (fstat(fd, &info) != 0 || info.st_uid != geteuid()) {
    close(fd);
    return false;
  }
  bool filled = false;
  bool gone = false;
  if (info.st_size >= static_cast<off_t>(sizeof(PcMemory))) {
    void* address = mmap(nullptr, sizeof(PcMemory), PROT_READ, MAP_SHARED, fd, 0);
    if (address != MAP_FAILED) {
      const auto* pc = static_cast<const PcMemory*>(address);
      const uint32_t pid = pc->machine.pc_pid.load(std::memory_order_acquire);
      const uint64_t start = pc->machine.pc_start_ticks.load(std::memory_order_acquire);
      filled = pc->magic == kPcMemoryMagic && pc->version == kPcMemoryVersion &&
               pc->size_bytes == sizeof(PcMemory) && pid == named_owner && start != 0;
      const uint64_t space = pc->machine.pc_pid_namespace.load(std::memory_order_acquire);
      if (filled) gone = space == ProcessIdNamespace() && !ProcessRunning(pid, start);
      munmap(address, sizeof(PcMemory));
    }
  }
  close(fd);
  return filled ? gone : !ProcessIdInUse(named_owner);
}

}  // namespace

int RemoveAbandonedPcMemory() {
  DIR* folder = opendir(kShmFolder);
  if (folder == nullptr) return 0;
  int removed = 0;
  while (const dirent* entry = readdir(folder)) {
    const uint32_t owner = NamedOwner(entry->d_name);
    if (owner == 0) continue;
    const std::string name = std::string("/") + entry->d_name;
    if (OwnerGone(name, owner) && shm_unlink(name.c_str()) == 0) ++removed;
  }
  closedir(folder);
  return removed;
}

std::vector<std::string> TellPcsMenusChanged(const std::string& drive_c) {
  std::vector<std::string> told;
  struct stat wanted {};
  if (stat(drive_c.c_str(), &wanted) != 0) return told;
  DIR* folder = opendir(kShmFolder);
  if (folder == nullptr) return told;
  while (const dirent* entry = readdir(folder)) {
    const uint32_t owner = NamedOwner(entry->d_name);
    if (owner == 0) continue;
    const std::string name = std::string("/") + entry->d_name;
    const int fd = shm_open(name.c_str(), O_RDWR, 0);
    if (fd < 0) continue;
    struct stat info {};
    void* address = MAP_FAILED;
    if (fstat(fd, &info) == 0 && info.st_uid == geteuid() &&
        info.st_size >= static_cast<off_t>(sizeof(PcMemory))) {
      address = mmap(nullptr, sizeof(PcMemory), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    }
    close(fd);
    if (address == MAP_FAILED) continue;
    auto* pc = static_cast<PcMemory*>(address);
    const uint32_t pid = pc->machine.pc_pid.load(std::memory_order_acquire);
    const bool running = pc->magic == kPcMemoryMagic && pc->version == kPcMemoryVersion &&
                         pc->size_bytes == sizeof(PcMemory) && pid == owner &&
                         pc->machine.pc_pid_namespace.load() == ProcessIdNamespace() &&
                         ProcessRunning(pid, pc->machine.pc_start_ticks.load());
    const std::string root(pc->dos.drive_root[2], strnlen(pc->dos.drive_root[2], kHostPathBytes));
    struct stat has {};
    if (running && !root.empty() && stat(root.c_str(), &has) == 0 && has.st_dev == wanted.st_dev &&
        has.st_ino == wanted.st_ino) {
      pc->machine.menu_changes.fetch_add(1, std::memory_order_acq_rel);
      told.emplace_back(pc->machine.node, strnlen(pc->machine.node, sizeof pc->machine.node));
    }
    munmap(address, sizeof(PcMemory));
  }
  closedir(folder);
  return told;
}

void DestroySharedPcMemory(PcMemory* pc, const std::string& name) {
  if (pc != nullptr) {
    if (g_active_pc.load(std::memory_order_acquire) == pc) UsePcMemory(nullptr);
    munmap(pc, sizeof(PcMemory));
  }
  if (!name.empty()) shm_unlink(ShmObjectName(name.c_str()).c_str());
}

}  // namespace platform
