/* Times a program on an 80 x 25 pseudo-terminal from outside, with nothing
 * between the pty and the clock: it reads as soon as bytes arrive, keeps them
 * raw and looks for a marker in them, so what it reports cannot flatter the
 * program timed.
 *
 * Usage: pty_time [-q QUIET-MS] [-d DUMP-FILE] [-r READS-FILE] PROGRAM [ARGUMENT...] < SCRIPT
 *
 * The script has one command a line; KEYS and MARKER take the escapes \r \n \e
 * \\ and \xNN:
 *   send KEYS          writes the keys to the program and starts the next wait's clock
 *   wait MARKER        reads until MARKER has arrived since the last send (or the
 *                      start), then until QUIET-MS pass without a byte; prints
 *                      "wait BYTES MICROSECONDS END" (from the start or the send
 *                      to the last byte; END: the bytes received in all so far)
 *   idle SECONDS       reads for that long; prints "idle CPU-TICKS" the program used
 *   memory FILE FIELD  prints "memory KIB", the field's kB in /proc/PID/FILE
 *   pid                prints "pid PID", the program's (for a tool that attaches to it)
 * The environment and the current folder pass to the program as they are. The
 * dump file receives every byte the program wrote, in order; the reads file a
 * line for each read, "END MICROSECONDS" (the bytes received in all after it,
 * and when it returned, from the start), so that the frames of a step drawn
 * in several updates, a tick apart, can be told apart afterwards.
 */
#define _GNU_SOURCE
#include <errno.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { kRows = 25, kColumns = 80, kMaxOutput = 1 << 22 };

static char output[kMaxOutput];
static size_t received;
static int master = -1;
static pid_t child = -1;
static FILE* dump;
static FILE* reads;
static double started; /* read before the fork: the program's whole start counts */

static double Now(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec / 1e9;
}

static void Fail(const char* what) {
    fprintf(stderr, "pty_time: %s\n", what);
    if (child > 0) kill(child, SIGKILL);
    exit(1);
}

/* Reads what is there within timeout_ms; returns the bytes read, -1 once the pty is gone. */
static long ReadSome(int timeout_ms) {
    struct pollfd ready = {.fd = master, .events = POLLIN};
    const int polled = poll(&ready, 1, timeout_ms);
    if (polled < 0) return errno == EINTR ? 0 : -1;
    if (polled == 0) return 0;
    if (received == kMaxOutput) Fail("the program wrote more than the buffer holds");
    const ssize_t got = read(master, output + received, kMaxOutput - received);
    if (got <= 0) return -1; /* EIO: the program closed the terminal */
    if (dump != NULL && fwrite(output + received, 1, (size_t)got, dump) != (size_t)got)
        Fail("cannot write the dump");
    received += (size_t)got;
    if (reads != NULL && fprintf(reads, "%zu %.1f\n", received, (Now() - started) * 1e6) < 0)
        Fail("cannot write the reads");
    return got;
}

/* Turns the escapes of a script argument into bytes, in place; returns the length. */
static size_t Unescape(char* text) {
    size_t out = 0;
    for (size_t in = 0; text[in] != '\0'; ++in) {
        char c = text[in];
        if (c == '\\' && text[in + 1] != '\0') {
            const char kind = text[++in];
            if (kind == 'r') c = '\r';
            else if (kind == 'n') c = '\n';
            else if (kind == 'e') c = '\033';
            else if (kind == 'x' && text[in + 1] != '\0' && text[in + 2] != '\0') {
                const char digits[3] = {text[in + 1], text[in + 2], '\0'};
                c = (char)strtol(digits, NULL, 16);
                in += 2;
            } else c = kind;
        }
        text[out++] = c;
    }
    text[out] = '\0';
    return out;
}

static int Holds(size_t from, const char* marker, size_t length) {
    return received - from >= length &&
           memmem(output + from, received - from, marker, length) != NULL;
}

static void Wait(char* marker, size_t phase_start, double phase_clock, int quiet_ms) {
    const size_t length = Unescape(marker);
    double last_arrival = phase_clock;
    const double deadline = Now() + 10.0;
    while (!Holds(phase_start, marker, length)) {
        const long got = ReadSome(100);
        if (got < 0) Fail("the program ended before the marker came");
        if (got > 0) last_arrival = Now();
        if (Now() > deadline) {
            fprintf(stderr, "pty_time: timed out waiting for %s\n", marker);
            Fail("no marker");
        }
    }
    for (;;) {
        const long got = ReadSome(quiet_ms);
        if (got <= 0) break;
        last_arrival = Now();
    }
    printf("wait %zu %.1f %zu\n", received - phase_start, (last_arrival - phase_clock) * 1e6,
           received);
}

static void Send(char* keys) {
    const size_t length = Unescape(keys);
    if (write(master, keys, length) != (ssize_t)length) Fail("cannot write the keys");
}

static long CpuTicks(void) {
    char path[64], line[1024];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)child);
    FILE* stat = fopen(path, "r");
    if (stat == NULL) Fail("cannot read the program's stat");
    const char* read_line = fgets(line, sizeof line, stat);
    fclose(stat);
    const char* after_name = read_line ? strrchr(line, ')') : NULL;
    if (after_name == NULL) Fail("cannot parse the program's stat");
    long user = 0, system = 0;
    /* Fields 14 and 15 (utime, stime); after the name come field 3 on. */
    if (sscanf(after_name + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %ld %ld", &user,
               &system) != 2)
        Fail("cannot parse the program's stat");
    return user + system;
}

static void Idle(double seconds) {
    const long before = CpuTicks();
    const double end = Now() + seconds;
    while (Now() < end) {
        if (ReadSome((int)((end - Now()) * 1000) + 1) < 0) break;
    }
    printf("idle %ld\n", CpuTicks() - before);
}

static void Memory(const char* file, const char* field) {
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/%s", (int)child, file);
    FILE* lines = fopen(path, "r");
    if (lines == NULL) Fail("cannot read the program's memory figures");
    long kib = 0;
    const size_t field_length = strlen(field);
    while (fgets(line, sizeof line, lines) != NULL) {
        if (strncmp(line, field, field_length) == 0 && line[field_length] == ':')
            kib = atol(line + field_length + 1);
    }
    fclose(lines);
    printf("memory %ld\n", kib);
}

/* Ends the program: SIGTERM, then SIGKILL if it has not gone within a second. */
static void EndChild(void) {
    kill(child, SIGTERM);
    for (int tries = 0; tries < 100; ++tries) {
        if (waitpid(child, NULL, WNOHANG) == child) return;
        (void)ReadSome(10); /* drains the pty so that a farewell cannot block on it */
    }
    kill(child, SIGKILL);
    if (waitpid(child, NULL, 0) != child) Fail("cannot reap the program");
}

static void RunScript(int quiet_ms) {
    char line[4096];
    size_t phase_start = 0;
    double phase_clock = started;
    while (fgets(line, sizeof line, stdin) != NULL) {
        line[strcspn(line, "\n")] = '\0';
        char* argument = strchr(line, ' ');
        if (argument != NULL) *argument++ = '\0';
        else argument = line + strlen(line);
        if (strcmp(line, "send") == 0) {
            phase_start = received;
            phase_clock = Now();
            Send(argument);
        } else if (strcmp(line, "wait") == 0) {
            Wait(argument, phase_start, phase_clock, quiet_ms);
        } else if (strcmp(line, "idle") == 0) {
            Idle(atof(argument));
        } else if (strcmp(line, "memory") == 0) {
            char* field = strchr(argument, ' ');
            if (field == NULL) Fail("memory needs a file and a field");
            *field++ = '\0';
            Memory(argument, field);
        } else if (strcmp(line, "pid") == 0) {
            printf("pid %d\n", (int)child);
        } else if (line[0] != '\0') {
            Fail("unknown script command");
        }
        fflush(stdout);
    }
}

int main(int argc, char** argv) {
    int quiet_ms = 30, option;
    while ((option = getopt(argc, argv, "+q:d:r:")) != -1) {
        if (option == 'q') quiet_ms = atoi(optarg);
        else if (option == 'd') {
            dump = fopen(optarg, "wb");
            if (dump == NULL) Fail("cannot open the dump file");
        } else if (option == 'r') {
            reads = fopen(optarg, "w");
            if (reads == NULL) Fail("cannot open the reads file");
        } else return 2;
    }
    if (optind >= argc) {
        fprintf(stderr,
                "usage: pty_time [-q QUIET-MS] [-d DUMP-FILE] [-r READS-FILE] PROGRAM "
                "[ARGUMENT...] < SCRIPT\n");
        return 2;
    }
    struct winsize size = {.ws_row = kRows, .ws_col = kColumns};
    started = Now();
    child = forkpty(&master, NULL, NULL, &size);
    if (child < 0) Fail("forkpty failed");
    if (child == 0) {
        execv(argv[optind], argv + optind);
        _exit(127);
    }
    RunScript(quiet_ms);
    EndChild();
    if (dump != NULL && fclose(dump) != 0) Fail("cannot write the dump");
    if (reads != NULL && fclose(reads) != 0) Fail("cannot write the reads");
    return 0;
}
