// Small file systems for tests of full and read-only disks: a tmpfs of a few kilobytes, and a
// read-only view of a folder (a bind mount). Mounting needs root; a test without it skips.
#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace lnr_test {

class TestMount {
 public:
  TestMount() = default;
  TestMount(const TestMount&) = delete;
  TestMount& operator=(const TestMount&) = delete;
  ~TestMount() { Unmount(); }

  // A tmpfs of `kilobytes` at a new folder; false when it cannot be mounted (not root).
  bool MountSmallDisk(int kilobytes) {
    if (!MakeFolder()) return false;
    const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0777";
    if (mount("lnr-test", folder_.c_str(), "tmpfs", 0, options.c_str()) != 0) return Fail();
    mounted_ = true;
    return true;
  }

  // A read-only view of `source` at a new folder; false when it cannot be mounted (not root).
  bool MountReadOnlyView(const std::string& source) {
    if (!MakeFolder()) return false;
    if (mount(source.c_str(), folder_.c_str(), nullptr, MS_BIND, nullptr) != 0) return Fail();
    mounted_ = true;
    if (mount(nullptr, folder_.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
      Unmount();
      return false;
    }
    return true;
  }

  void Unmount() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    mounted_ = false;
    if (!folder_.empty()) rmdir(folder_.c_str());
    folder_.clear();
  }

  const std::string& folder() const { return folder_; }

 private:
  bool MakeFolder() {
    if (geteuid() != 0) return false;
    char pattern[] = "/tmp/lnr-mount-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return false;
    folder_ = pattern;
    return true;
  }
  bool Fail() {
    rmdir(folder_.c_str());
    folder_.clear();
    return false;
  }

  std::string folder_;
  bool mounted_{false};
};

}  // namespace lnr_test
