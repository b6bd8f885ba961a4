// Fuzz target: any bytes given to the PNG decoder give a picture or nothing, never a crash, a
// hang or a runaway allocation. A decoded picture is checked for a consistent size.
#include <cstdint>
#include <cstdlib>

#include "platform/images/png_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto picture = platform::detail::decodePngMemory(data, size);
  if (picture) {
    const std::size_t expected = static_cast<std::size_t>(picture->width) * picture->height * 4;
    if (picture->width <= 0 || picture->height <= 0 ||
        picture->width > platform::detail::kMaxPngSide ||
        picture->height > platform::detail::kMaxPngSide || picture->rgba.size() != expected ||
        expected > platform::detail::kMaxPngBytes)
      std::abort();
  }
  return 0;
}
