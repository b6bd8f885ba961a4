// Covers a window for a moment with a magenta one of its own, then takes it away, the way
// another program's window passing over it would: what lay beneath is lost and must be drawn
// again by its owner.
// usage: cover_window WINDOW_ID MILLISECONDS
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: cover_window WINDOW_ID MILLISECONDS\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "cover_window: cannot open the display\n");
    return 1;
  }
  const Window target = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
  XWindowAttributes under{};
  Window child = 0;
  int x = 0, y = 0;
  if (!XGetWindowAttributes(display, target, &under) ||
      !XTranslateCoordinates(display, target, under.root, 0, 0, &x, &y, &child)) {
    std::fprintf(stderr, "cover_window: no window %s\n", argv[1]);
    return 1;
  }
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = 0xFF00FF;
  attributes.backing_store = NotUseful;
  const Window cover =
      XCreateWindow(display, under.root, x, y, static_cast<unsigned>(under.width),
                    static_cast<unsigned>(under.height), 0, CopyFromParent, InputOutput,
                    CopyFromParent, CWOverrideRedirect | CWBackPixel | CWBackingStore, &attributes);
  XMapRaised(display, cover);
  XSync(display, False);
  usleep(static_cast<useconds_t>(std::atoi(argv[2])) * 1000);
  XDestroyWindow(display, cover);
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}
