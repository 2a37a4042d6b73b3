/* startup_probe TITLE PROGRAM: starts PROGRAM and waits, up to 30 seconds,
 * for the first window named TITLE to be shown (mapped) on the display.
 * Prints "PID WINDOW MILLISECONDS", the time from just before the start to
 * the map, then waits for the program to end and exits with its status.
 * Without a window manager the program's top-level windows are children of
 * the root window, so the root's substructure events announce them. */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { TIMEOUT_SECONDS = 30, EXIT_NO_WINDOW = 3 };

static Atom net_wm_name;
static Atom utf8_string;

/* A window can vanish between its event and our question about it. */
static int ignore_x_error(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0;
}

static double elapsed_ms(const struct timespec* start) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)(now.tv_sec - start->tv_sec) * 1e3 +
           (double)(now.tv_nsec - start->tv_nsec) / 1e6;
}

/* The window's UTF-8 name (_NET_WM_NAME, as Qt sets it) equals title. */
static int has_title(Display* display, Window window, const char* title) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* name = NULL;
    const int status = XGetWindowProperty(display, window, net_wm_name, 0, 1024, False, utf8_string,
                                          &type, &format, &count, &remaining, &name);
    const int matches = status == Success && name != NULL && type == utf8_string &&
                        strlen(title) == count && memcmp(name, title, count) == 0;
    if (name != NULL) {
        XFree(name);
    }
    return matches;
}

static int is_viewable(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

/* Handles one event; returns the shown window once it carries the title. */
static Window shown_window(Display* display, const XEvent* event, const char* title) {
    if (event->type == MapNotify) {
        const Window window = event->xmap.window;
        if (has_title(display, window, title)) {
            return window;
        }
        /* Named later: watch its properties. */
        XSelectInput(display, window, PropertyChangeMask);
    } else if (event->type == PropertyNotify && event->xproperty.atom == net_wm_name) {
        const Window window = event->xproperty.window;
        if (has_title(display, window, title) && is_viewable(display, window)) {
            return window;
        }
    }
    return None;
}

static pid_t start(const char* program) {
    const pid_t pid = fork();
    if (pid == 0) {
        execl(program, program, (char*)NULL);
        fprintf(stderr, "startup_probe: cannot start %s: %s\n", program, strerror(errno));
        _exit(127);
    }
    return pid;
}

static int exit_status_of(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

/* Waits for the next X event, up to the deadline, looking every 100 ms
 * whether the program has ended; 0 when no event came. *ended is then the
 * program's exit status, or -1 while it runs. */
static int next_event(Display* display, XEvent* event, const struct timespec* started, pid_t pid,
                      int* ended) {
    while (!XPending(display)) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            *ended = exit_status_of(status);
            return 0;
        }
        const double left_ms = TIMEOUT_SECONDS * 1e3 - elapsed_ms(started);
        if (left_ms <= 0) {
            return 0;
        }
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(ConnectionNumber(display), &readable);
        struct timeval slice = {0, (suseconds_t)(left_ms < 100 ? left_ms * 1000 : 100000)};
        if (select(ConnectionNumber(display) + 1, &readable, NULL, NULL, &slice) < 0 &&
            errno != EINTR) {
            return 0;
        }
    }
    XNextEvent(display, event);
    return 1;
}

static int wait_for_exit(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, 0) == pid ? exit_status_of(status) : 1;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: startup_probe TITLE PROGRAM\n");
        return 2;
    }
    const char* title = argv[1];
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "startup_probe: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(ignore_x_error);
    net_wm_name = XInternAtom(display, "_NET_WM_NAME", False);
    utf8_string = XInternAtom(display, "UTF8_STRING", False);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    /* The program must not inherit our connection. */
    fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);

    struct timespec started;
    clock_gettime(CLOCK_MONOTONIC, &started);
    const pid_t pid = start(argv[2]);
    if (pid < 0) {
        perror("startup_probe: fork");
        return 2;
    }

    Window window = None;
    XEvent event;
    int ended = -1;
    while (window == None && next_event(display, &event, &started, pid, &ended)) {
        window = shown_window(display, &event, title);
    }
    if (window == None) {
        if (ended >= 0) {
            fprintf(stderr,
                    "startup_probe: the program ended with status %d before its window "
                    "was shown\n",
                    ended);
        } else {
            fprintf(stderr, "startup_probe: no window named %s within %d s\n", title,
                    TIMEOUT_SECONDS);
            kill(pid, SIGTERM);
            wait_for_exit(pid);
        }
        return EXIT_NO_WINDOW;
    }
    printf("%ld %lu %.1f\n", (long)pid, (unsigned long)window, elapsed_ms(&started));
    fflush(stdout);
    XCloseDisplay(display);
    return wait_for_exit(pid);
}
