// A host program for the console benchmark: puts its terminal in raw mode, says "ready", and
// writes back each byte it reads until it reads "q".
#include <termios.h>
#include <unistd.h>

int main() {
  termios modes{};
  if (tcgetattr(0, &modes) == 0) {
    cfmakeraw(&modes);
    tcsetattr(0, TCSANOW, &modes);
  }
  const char ready[] = "ready\r\n";
  if (write(1, ready, sizeof(ready) - 1) < 0) return 1;
  char c = 0;
  while (read(0, &c, 1) == 1 && c != 'q') {
    if (write(1, &c, 1) != 1) return 1;
  }
  return 0;
}
