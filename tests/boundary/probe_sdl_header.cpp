// Must not build: SDL is the platform's own business.
#include <SDL.h>
