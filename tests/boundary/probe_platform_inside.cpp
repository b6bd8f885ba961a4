// Must not build: the platform's inner workings are not the games'.
#include "platform/frame/state.h"
