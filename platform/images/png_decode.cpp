// PNG decoding through libpng's sequential reader.
//
// libpng reports errors by longjmp. Every function that calls setjmp below keeps only plain
// values in its frame, and so do the callbacks libpng may jump out of; anything with a destructor
// (the pixel vector, the row table, the handle owner, the open file) lives in a caller that
// libpng never jumps across.
#include "platform/images/png_decode.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace platform::detail {
namespace {

constexpr std::size_t kSignatureBytes = 8;
constexpr png_alloc_size_t kMaxChunkBytes = 8u << 20;
constexpr png_uint_32 kMaxCachedChunks = 1000;

// Chunks that play no part in the decoded pixels: colour management (no gamma or colour
// conversion is ever applied), text and suggested palettes. Skipping them also spares inflating
// embedded profiles and compressed text.
constexpr png_byte kSkippedChunks[] = "gAMA\0cHRM\0sRGB\0iCCP\0tEXt\0zTXt\0iTXt\0sPLT";
constexpr int kSkippedChunkCount = 8;

// Where the encoded bytes come from: an open file, or else a buffer.
struct ByteSource {
  std::FILE* file = nullptr;
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t position = 0;
};

bool readBytes(ByteSource& source, std::uint8_t* out, std::size_t length) {
  if (source.file) {
    // A directory opens fine on Linux; the read then fails, which lands here too.
    return std::fread(out, 1, length, source.file) == length;
  }
  if (length > source.size - source.position) return false;
  if (length > 0) std::memcpy(out, source.data + source.position, length);
  source.position += length;
  return true;
}

void readCallback(png_structp png, png_bytep out, std::size_t length) {
  auto* source = static_cast<ByteSource*>(png_get_io_ptr(png));
  if (!readBytes(*source, out, length)) png_error(png, "unexpected end of data");
}

// Errors and warnings stay silent: the caller only learns that decoding failed and decides what,
// if anything, to tell the user.
[[noreturn]] void errorCallback(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}
void warningCallback(png_structp, png_const_charp) {}

struct Header {
  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colourType = 0;
  bool hasTransparency = false;  // tRNS present and accepted
};

bool fitsLimits(png_uint_32 width, png_uint_32 height) {
  if (width == 0 || height == 0) return false;
  if (width > static_cast<png_uint_32>(kMaxPngSide)) return false;
  if (height > static_cast<png_uint_32>(kMaxPngSide)) return false;
  return std::uint64_t{width} * height * 4 <= kMaxPngBytes;
}

// Sets the reader up and reads everything up to the first IDAT, the signature having been read
// already. Calls setjmp: plain values only in this frame.
bool readHeader(png_structp png, png_infop info, ByteSource* source, Header* header) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, source, readCallback);
  png_set_sig_bytes(png, kSignatureBytes);
  png_set_user_limits(png, kMaxPngSide, kMaxPngSide);
  png_set_chunk_cache_max(png, kMaxCachedChunks);
  png_set_chunk_malloc_max(png, kMaxChunkBytes);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks, kSkippedChunkCount);
  png_read_info(png, info);
  header->width = png_get_image_width(png, info);
  header->height = png_get_image_height(png, info);
  header->bitDepth = png_get_bit_depth(png, info);
  header->colourType = png_get_color_type(png, info);
  header->hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  return true;
}

// Arranges for every format to arrive as 8-bit RGBA, then reads all rows (every interlace pass)
// into `rows`, which hold width * 4 bytes each. Calls setjmp: plain values only in this frame.
bool readPixels(png_structp png, png_infop info, const Header* header, png_bytep* rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  const int colourType = header->colourType;
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colourType == PNG_COLOR_TYPE_GRAY && header->bitDepth < 8) {
    png_set_expand_gray_1_2_4_to_8(png);
  }
  if (header->hasTransparency) png_set_tRNS_to_alpha(png);
  if (header->bitDepth == 16) png_set_scale_16(png);
  if ((colourType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
  if ((colourType & PNG_COLOR_MASK_ALPHA) == 0 && !header->hasTransparency) {
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);

  // The rows were sized for 8-bit RGBA; anything else would overrun them.
  if (png_get_bit_depth(png, info) != 8 || png_get_channels(png, info) != 4 ||
      png_get_rowbytes(png, info) != std::size_t{header->width} * 4) {
    return false;
  }
  png_read_image(png, rows);
  // Reads the chunks after the image too, so a file cut short or corrupt there is refused.
  png_read_end(png, nullptr);
  return true;
}

// Owns libpng's read and info structures outside any setjmp frame.
class ReadHandles {
 public:
  ReadHandles() {
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, errorCallback, warningCallback);
    if (png_) info_ = png_create_info_struct(png_);
  }
  ~ReadHandles() {
    if (png_) png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr);
  }
  ReadHandles(const ReadHandles&) = delete;
  ReadHandles& operator=(const ReadHandles&) = delete;

  bool valid() const { return png_ && info_; }
  png_structp png() const { return png_; }
  png_infop info() const { return info_; }

 private:
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

std::optional<DecodedPng> decode(ByteSource& source) {
  std::uint8_t signature[kSignatureBytes];
  if (!readBytes(source, signature, kSignatureBytes)) return std::nullopt;
  if (png_sig_cmp(signature, 0, kSignatureBytes) != 0) return std::nullopt;

  ReadHandles handles;
  if (!handles.valid()) return std::nullopt;
  Header header;
  if (!readHeader(handles.png(), handles.info(), &source, &header)) return std::nullopt;
  if (!fitsLimits(header.width, header.height)) return std::nullopt;

  DecodedPng result;
  result.width = static_cast<int>(header.width);
  result.height = static_cast<int>(header.height);
  result.hasAlpha = (header.colourType & PNG_COLOR_MASK_ALPHA) != 0 || header.hasTransparency;
  result.rgba.resize(std::size_t{header.width} * header.height * 4);
  std::vector<png_bytep> rows(header.height);
  for (png_uint_32 y = 0; y < header.height; ++y) {
    rows[y] = result.rgba.data() + std::size_t{y} * header.width * 4;
  }
  if (!readPixels(handles.png(), handles.info(), &header, rows.data())) return std::nullopt;
  return result;
}

}  // namespace

std::optional<DecodedPng> decodePngFile(const std::string& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                       &std::fclose);
  if (!file) return std::nullopt;
  ByteSource source;
  source.file = file.get();
  try {
    return decode(source);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

std::optional<DecodedPng> decodePngMemory(const std::uint8_t* data, std::size_t size) {
  if (!data) return std::nullopt;
  ByteSource source;
  source.data = data;
  source.size = size;
  try {
    return decode(source);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

}  // namespace platform::detail
