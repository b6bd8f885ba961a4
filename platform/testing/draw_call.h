#pragma once
// A drawing call of a shown frame, as tests read it from the session (see draw/draw_call.h).

// clang-format off
#include "platform/testing/only_tests.h"  // first: outside tests and tools, nothing below is read
// clang-format on

#include "platform/draw/draw_call.h"

namespace platform::testing {

using DrawCall = detail::DrawCall;

}  // namespace platform::testing
