/* x11_find_window TITLE: prints the id of a shown top-level window whose
 * title reads TITLE (UTF-8) in both of its title properties: the EWMH one
 * (_NET_WM_NAME, UTF-8) and the old ICCCM one (WM_NAME, Latin-1 or compound
 * text) that older window managers and tools read. Exits 1 when there is
 * none, 3 when a shown window has TITLE in one property only (a title that
 * some window managers would show garbled); both times it lists the shown
 * windows with their two titles on standard error. The result does not depend on the caller's
 * locale: the title is compared byte for byte, and WM_NAME is decoded in a UTF-8 character type of
 * our own. Without a window manager, top-level windows are children of the root window. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { TITLE_BYTES = 1024, EXIT_NOT_FOUND = 1, EXIT_USAGE = 2, EXIT_HALF_TITLED = 3 };

/* A window can vanish between the listing and our question about it. */
static int ignore_x_error(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0;
}

/* _NET_WM_NAME as it is stored (UTF8_STRING); empty when missing. */
static void read_net_wm_name(Display* display, Window window, char* out) {
    const Atom property = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8_string = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* value = NULL;
    out[0] = '\0';
    if (XGetWindowProperty(display, window, property, 0, TITLE_BYTES / 4, False, utf8_string, &type,
                           &format, &count, &remaining, &value) == Success &&
        value != NULL && type == utf8_string && count < TITLE_BYTES) {
        memcpy(out, value, count);
        out[count] = '\0';
    }
    if (value != NULL) {
        XFree(value);
    }
}

/* WM_NAME decoded from its own encoding to UTF-8; empty when missing. */
static void read_wm_name(Display* display, Window window, char* out) {
    XTextProperty property = {NULL, None, 0, 0};
    char** list = NULL;
    int count = 0;
    out[0] = '\0';
    if (XGetWMName(display, window, &property) != 0 && property.value != NULL &&
        Xutf8TextPropertyToTextList(display, &property, &list, &count) == Success && count > 0) {
        snprintf(out, TITLE_BYTES, "%s", list[0]);
    }
    if (list != NULL) {
        XFreeStringList(list);
    }
    if (property.value != NULL) {
        XFree(property.value);
    }
}

static int is_viewable(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: x11_find_window TITLE\n");
        return EXIT_USAGE;
    }
    /* Xlib converts compound text through the C library's character type. */
    if (setlocale(LC_CTYPE, "C.UTF-8") == NULL) {
        fprintf(stderr, "x11_find_window: no C.UTF-8 locale\n");
        return EXIT_USAGE;
    }
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "x11_find_window: cannot open the display\n");
        return EXIT_USAGE;
    }
    XSetErrorHandler(ignore_x_error);
    const char* title = argv[1];
    Window root = None;
    Window parent = None;
    Window* children = NULL;
    unsigned int count = 0;
    Window found = None;
    int half_titled = 0;
    char shown[4096] = "";
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
        for (unsigned int i = 0; i < count && found == None; ++i) {
            char net_wm_name[TITLE_BYTES];
            char wm_name[TITLE_BYTES];
            if (!is_viewable(display, children[i])) {
                continue;
            }
            read_net_wm_name(display, children[i], net_wm_name);
            read_wm_name(display, children[i], wm_name);
            const int net_matches = strcmp(net_wm_name, title) == 0;
            const int old_matches = strcmp(wm_name, title) == 0;
            if (net_matches && old_matches) {
                found = children[i];
            }
            half_titled |= net_matches != old_matches;
            const size_t used = strlen(shown);
            snprintf(shown + used, sizeof shown - used,
                     "  0x%lx _NET_WM_NAME \"%s\" WM_NAME \"%s\"\n", children[i], net_wm_name,
                     wm_name);
        }
    }
    if (children != NULL) {
        XFree(children);
    }
    XCloseDisplay(display);
    if (found == None) {
        fprintf(stderr, "no shown window titled \"%s\" in both title properties; shown:\n%s", title,
                shown);
        return half_titled ? EXIT_HALF_TITLED : EXIT_NOT_FOUND;
    }
    printf("0x%lx\n", found);
    return 0;
}
