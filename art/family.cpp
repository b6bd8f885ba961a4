/*
 * Holds the table of picture families and carries each one from drawing code to checked files.
 * writeFamily renders and saves the whole list, then hands over to checkFamily, which works only
 * from what is on disk and can therefore also run alone. PNG pictures go through a cairo surface
 * and a check of every cell; SVG pictures take their own writer and checker. The first failure
 * throws and ends the run, leaving the files written so far.
 */
#include "art/family.h"

#include <stdexcept>

#include "art/icons.h"
#include "art/png_check.h"
#include "art/svg.h"
#include "art/velmir_cards.h"
#include "art/zinko_cards.h"

namespace art {

namespace {

// "a/b.png" gives "a". A path without a slash gives an empty string, and writeFamily then makes no
// directory.
std::string directoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string{} : path.substr(0, slash);
}

// Every pixel of each cell's outermost ring must be fully transparent, and the cell's centre
// fully opaque: a card is drawn inside its cell, never across a cell border.
void checkCells(const Picture& picture, const RgbaImage& image, const std::string& file) {
  // Cell sizes must not be zero, as they are divisors here and steps below. Whole tiling keeps
  // right and bottom inside the image, whose size checkFamily has already matched to the picture.
  if (picture.width % picture.cellWidth != 0 || picture.height % picture.cellHeight != 0) {
    throw std::runtime_error(file + ": cells do not tile the picture");
  }
  for (int top = 0; top < image.height; top += picture.cellHeight) {
    for (int left = 0; left < image.width; left += picture.cellWidth) {
      const int right = left + picture.cellWidth - 1;
      const int bottom = top + picture.cellHeight - 1;
      const std::string cell =
          file + ": cell at (" + std::to_string(left) + ", " + std::to_string(top) + ")";
      for (int x = left; x <= right; ++x) {
        if (image.alpha(x, top) != 0 || image.alpha(x, bottom) != 0) {
          throw std::runtime_error(cell + " is not transparent on its border at x " +
                                   std::to_string(x));
        }
      }
      for (int y = top; y <= bottom; ++y) {
        if (image.alpha(left, y) != 0 || image.alpha(right, y) != 0) {
          throw std::runtime_error(cell + " is not transparent on its border at y " +
                                   std::to_string(y));
        }
      }
      // In a cell of even size this takes the upper left of the four middle pixels: a 10 x 10 cell
      // at 0, 0 is tested at (4, 4).
      if (image.alpha((left + right) / 2, (top + bottom) / 2) != 255) {
        throw std::runtime_error(cell + " is not opaque in its centre");
      }
    }
  }
}

}  // namespace

const std::vector<Family>& families() {
  // Built once and never changed, so the pointers findFamily returns stay valid until the program
  // ends.
  static const std::vector<Family> kFamilies = {
      {"velmir", velmirPictures},
      {"zinko", zinkoPictures},
      {"velmir-icons", velmirIcons},
      {"zinko-icons", zinkoIcons},
  };
  return kFamilies;
}

const Family* findFamily(const std::string& name) {
  for (const Family& f : families()) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

Surface renderPicture(const Picture& picture) {
  Surface surface = makeSurface(picture.width, picture.height);
  {
    Context cr = makeContext(surface.get());
    picture.draw(cr.get());
    // An error stays set in a cairo context, so one look after drawing catches a failure in any
    // earlier call.
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
      throw std::runtime_error(
          picture.path + ": drawing failed: " + cairo_status_to_string(cairo_status(cr.get())));
    }
  }
  cairo_surface_flush(surface.get());
  return surface;
}

// Calls family.pictures() here and again in checkFamily, so the function must give the same list
// each time.
void writeFamily(const Family& family, const std::string& outDir) {
  for (const Picture& picture : family.pictures()) {
    const std::string file = outDir + "/" + picture.path;
    const std::string dir = directoryOf(file);
    if (!dir.empty()) makeDirectories(dir);
    if (picture.format == Format::Svg) {
      writeTextFile(file, renderSvg(picture.width, picture.height, picture.draw));
      continue;
    }
    Surface surface = renderPicture(picture);
    writePng(surface.get(), file);
  }
  checkFamily(family, outDir);
}

void checkFamily(const Family& family, const std::string& dir) {
  for (const Picture& picture : family.pictures()) {
    const std::string file = dir + "/" + picture.path;
    if (picture.format == Format::Svg) {
      checkSvgFile(file, picture.width, picture.height);
      continue;
    }
    // Must come before checkCells, which walks the image in steps taken from the picture's
    // declared size.
    expectRgbaPng(file, static_cast<std::uint32_t>(picture.width),
                  static_cast<std::uint32_t>(picture.height));
    checkCells(picture, loadRgba(file), file);
  }
}

}  // namespace art
