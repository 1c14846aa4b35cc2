// Test program: waits until the file named by the first argument exists (at most the milliseconds
// of the second, 10000 without it), then prints it. Exit code 1 when it never came.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <thread>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: waitfile FILE [MS]\n");
    return 2;
  }
  const int limit_ms = argc > 2 ? std::atoi(argv[2]) : 10000;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
  for (;;) {
    std::ifstream in(argv[1], std::ios::binary);
    if (in) {
      std::cout << in.rdbuf() << std::flush;
      return 0;
    }
    if (std::chrono::steady_clock::now() >= until) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::printf("waitfile: %s never came\n", argv[1]);
  return 1;
}
