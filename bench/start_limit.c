/* The least a start like the program's can take: load the terminfo entry,
 * put the terminal in raw mode and show the same first screen with one write,
 * then wait for the end as the program waits for a key.
 *
 * Usage: start_limit SCREEN-BYTES-FILE (the bytes the program sent for its first screen)
 */
#define _DEFAULT_SOURCE
#include <stdio.h>
#include <stdlib.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

enum { kMaxScreen = 1 << 16 };

int main(int argc, char** argv) {
    static char screen[kMaxScreen];
    FILE* file = argc == 2 ? fopen(argv[1], "rb") : NULL;
    if (file == NULL) {
        fprintf(stderr, "usage: start_limit SCREEN-BYTES-FILE\n");
        return 2;
    }
    const size_t length = fread(screen, 1, sizeof screen, file);
    fclose(file);
    int status = 0;
    if (setupterm(NULL, STDOUT_FILENO, &status) != 0) return 1;
    struct termios cooked, raw;
    if (tcgetattr(STDIN_FILENO, &cooked) != 0) return 1;
    raw = cooked;
    cfmakeraw(&raw);
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return 1;
    const int shown = write(STDOUT_FILENO, screen, length) == (ssize_t)length;
    char key;
    /* Blocks until the harness ends it (a signal, or the pty's hang-up). */
    while (shown && read(STDIN_FILENO, &key, 1) == 1) {
    }
    /* Leaving: the cooked mode back; nothing to do if the terminal has gone. */
    (void)tcsetattr(STDIN_FILENO, TCSANOW, &cooked);
    return shown ? 0 : 1;
}
