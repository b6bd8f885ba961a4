#pragma once
// Every header under platform/detail starts here: they are the platform's own workings, and only
// the platform (with its own tests and tools) is built with the switch below. The games use the
// headers in platform/ and nothing else.
#ifndef CARDGAMES_PLATFORM_INSIDE
#error "platform/detail belongs to the platform layer; games include only the headers in platform/"
#endif
