// Must not build: the test session is for tests, benchmarks and tools, never for game code.
#include "platform/testing/session.h"
