/*
 * Runs a drawing callback on cairo's SVG surface, collects the document in a string, and checks
 * such documents. renderSvg gathers the output through appendToString and returns it with its
 * surface names renumbered. checkSvgFile reads a file for checkSvgText, which looks for required
 * and forbidden pieces of text before checkElements follows the tags with a stack. That last step
 * checks how tags nest, not the whole XML grammar. Failures are thrown as std::runtime_error.
 */
#include "art/svg.h"

#include <cairo-svg.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <vector>

#include "art/draw_util.h"

namespace art {

namespace {

// cairo hands over the document in pieces of a given length, so each is appended. The closure is
// the string itself, which must outlive the surface.
cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Near the end of the text the shorter remainder compares unequal, so no separate length check is
// needed. The position must not lie past the end.
bool startsWith(const std::string& text, std::size_t at, const std::string& prefix) {
  return text.compare(at, prefix.size(), prefix) == 0;
}

// Every element opened is closed, in order, and the first one is <svg>. Processing
// instructions, comments and character data are skipped; quoted attribute values may hold '>'.
void checkElements(const std::string& svg, const std::string& name) {
  // Names of the elements still open, innermost last. The root's name is kept apart, because it
  // must still be known after the root has closed.
  std::vector<std::string> open;
  std::string root;
  std::size_t at = 0;
  while ((at = svg.find('<', at)) != std::string::npos) {
    if (startsWith(svg, at, "<?") || startsWith(svg, at, "<!--")) {
      const std::string close = startsWith(svg, at, "<?") ? "?>" : "-->";
      const std::size_t end = svg.find(close, at);
      if (end == std::string::npos) throw std::runtime_error(name + ": unterminated markup");
      // Jumps past the whole comment or instruction, so a tag inside it, as in "<!-- <g> -->",
      // never reaches the stack.
      at = end + close.size();
      continue;
    }
    std::size_t end = at + 1;
    char quote = 0;
    // Remembers which quote character opened a value, and only the same one closes it. In title="a
    // > b" the first '>' is therefore passed over.
    while (end < svg.size() && (quote != 0 || svg[end] != '>')) {
      if (quote == 0 && (svg[end] == '"' || svg[end] == '\'')) {
        quote = svg[end];
      } else if (svg[end] == quote) {
        quote = 0;
      }
      ++end;
    }
    if (end == svg.size()) throw std::runtime_error(name + ": unterminated tag");
    const bool closing = svg[at + 1] == '/';
    const bool empty = svg[end - 1] == '/';
    // The name starts after "<" or "</" and ends at white space, a slash or the end of the tag, so
    // "<use/>" gives "use".
    std::size_t nameEnd = at + (closing ? 2 : 1);
    while (nameEnd < end && !std::isspace(static_cast<unsigned char>(svg[nameEnd])) &&
           svg[nameEnd] != '/') {
      ++nameEnd;
    }
    const std::string tag = svg.substr(at + (closing ? 2 : 1), nameEnd - at - (closing ? 2 : 1));
    if (tag.empty()) throw std::runtime_error(name + ": tag without a name");
    if (closing) {
      // Only the innermost open element may close: with <g> on top of the stack, </defs> is
      // refused.
      if (open.empty() || open.back() != tag) {
        throw std::runtime_error(name + ": </" + tag + "> closes nothing open");
      }
      open.pop_back();
    } else {
      if (root.empty()) {
        root = tag;
      } else if (open.empty()) {
        throw std::runtime_error(name + ": more than one root element");
      }
      // A self-closing element has no closing tag to wait for.
      if (!empty) open.push_back(tag);
    }
    at = end + 1;
  }
  // Text without any element leaves the root empty and fails here too.
  if (root != "svg") throw std::runtime_error(name + ": the root element is not <svg>");
  if (!open.empty()) throw std::runtime_error(name + ": <" + open.back() + "> is never closed");
}

}  // namespace

std::string renderSvg(int width, int height, const std::function<void(cairo_t*)>& draw) {
  // Declared before the surface, so it is destroyed after it and remains valid while cairo can
  // still write.
  std::string text;
  Surface surface{cairo_svg_surface_create_for_stream(appendToString, &text, width, height)};
  cairo_svg_surface_restrict_to_version(surface.get(), CAIRO_SVG_VERSION_1_1);
  // checkSvgText looks for sizes in px, such as width="20px".
  cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_PX);
  {
    Context cr = makeContext(surface.get());
    draw(cr.get());
    // A cairo context keeps its first error, so one look after the callback covers the whole
    // drawing.
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
      throw std::runtime_error(std::string("SVG drawing failed: ") +
                               cairo_status_to_string(cairo_status(cr.get())));
    }
  }
  // Finishing makes cairo write out the rest of the document. Before this the text may be
  // incomplete, and the status check below would miss late write errors.
  cairo_surface_finish(surface.get());
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(std::string("SVG writing failed: ") +
                             cairo_status_to_string(cairo_surface_status(surface.get())));
  }
  return renumberSurfaceIds(text);
}

std::string renumberSurfaceIds(const std::string& svg) {
  static const std::string kPrefix = "surface";
  std::map<std::string, int> numbers;
  std::string out;
  std::size_t from = 0;
  std::size_t at = 0;
  while ((at = svg.find(kPrefix, from)) != std::string::npos) {
    // Takes the whole run of digits, so "surface12" is not mistaken for "surface1" followed by a
    // 2.
    std::size_t digits = at + kPrefix.size();
    while (digits < svg.size() && std::isdigit(static_cast<unsigned char>(svg[digits]))) ++digits;
    out.append(svg, from, at + kPrefix.size() - from);
    const std::string old = svg.substr(at + kPrefix.size(), digits - at - kPrefix.size());
    if (!old.empty()) {
      // emplace keeps an existing entry, so a repeated name gets its first number again: 9, 4, 9
      // become 1, 2, 1.
      const auto [entry, added] = numbers.emplace(old, static_cast<int>(numbers.size()) + 1);
      out += std::to_string(entry->second);
    }
    from = digits;
  }
  out.append(svg, from);
  return out;
}

void checkSvgText(const std::string& svg, int width, int height, const std::string& name) {
  if (!svg.starts_with("<?xml ")) throw std::runtime_error(name + ": no XML declaration");
  const std::size_t svgTag = svg.find("<svg ");
  // If no tag was found, this search starts at npos and finds nothing either, so the test below
  // covers both.
  const std::size_t svgTagEnd = svg.find('>', svgTag);
  if (svgTag == std::string::npos || svgTagEnd == std::string::npos) {
    throw std::runtime_error(name + ": no <svg> element");
  }
  // The size is looked for in the opening tag alone, so a matching width on an inner element does
  // not count.
  const std::string tag = svg.substr(svgTag, svgTagEnd - svgTag);
  const std::string w = std::to_string(width);
  const std::string h = std::to_string(height);
  for (const std::string& attribute :
       {"width=\"" + w + "px\"", "height=\"" + h + "px\"", "viewBox=\"0 0 " + w + " " + h + "\""}) {
    if (tag.find(attribute) == std::string::npos) {
      throw std::runtime_error(name + ": the <svg> element lacks " + attribute);
    }
  }
  if (svg.find("<image") != std::string::npos) {
    throw std::runtime_error(name + ": holds an embedded bitmap");
  }
  if (svg.find("<path") == std::string::npos) throw std::runtime_error(name + ": draws nothing");
  checkElements(svg, name);
}

void checkSvgFile(const std::string& path, int width, int height) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot be opened");
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  checkSvgText(text, width, height, path);
}

void writeTextFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closing flushes what is still buffered, so checking the stream afterwards also catches a write
  // that fails late, as well as a failed open.
  out.close();
  if (!out) throw std::runtime_error(path + ": cannot be written");
}

}  // namespace art
