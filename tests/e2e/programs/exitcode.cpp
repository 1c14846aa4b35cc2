// Test program: ends with the exit code given as its argument (0 without one).
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const int code = argc > 1 ? std::atoi(argv[1]) : 0;
  std::printf("exitcode %d\n", code);
  return code & 0xFF;
}
