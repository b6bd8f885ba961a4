#pragma once
// Every header inside a subsystem's folder (platform/frame/, platform/speech/, ...) starts here:
// they are the platform's own workings, and only the platform (with its own tests and tools) is
// built with the switch below. The games use the headers in platform/ itself and nothing else.
#ifndef CARDGAMES_PLATFORM_INSIDE
#error \
    "the platform's rooms belong to the platform layer; games include only the headers in platform/"
#endif
