// Test program: waits until the file named by the first argument exists and has been written (it is
// not empty and its size has stood still for one poll), at most the milliseconds of the second
// (10000 without it), then prints it. Exit code 1 when it never came. Another PC may be writing the
// file at that moment, so a file that has only just been created is not taken yet.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>
#include <thread>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: waitfile FILE [MS]\n");
    return 2;
  }
  const int limit_ms = argc > 2 ? std::atoi(argv[2]) : 10000;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
  std::uintmax_t last_size = 0;
  for (;;) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(argv[1], error);
    if (!error && size > 0 && size == last_size) {
      std::ifstream in(argv[1], std::ios::binary);
      if (in) {
        std::cout << in.rdbuf() << std::flush;
        return 0;
      }
    }
    last_size = error ? 0 : size;
    if (std::chrono::steady_clock::now() >= until) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::printf("waitfile: %s never came\n", argv[1]);
  return 1;
}
