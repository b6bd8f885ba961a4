// Scalable pictures: the same drawing code as the PNG files, written through cairo's SVG
// surface, and the checks the build runs on what was written.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>

namespace art {

// Draws onto an SVG document of width x height pixels and returns its text. cairo names the
// document's outer group after a counter shared by every surface the process has made; those
// names are renumbered, so the same drawing always gives the same bytes.
std::string renderSvg(int width, int height, const std::function<void(cairo_t*)>& draw);

// Renumbers every "surfaceN" name 1, 2, ... in order of first appearance.
std::string renumberSurfaceIds(const std::string& svg);

// Throws, naming `name`, unless the text is one whole SVG document of width x height pixels with
// balanced elements, drawn in vectors only: cairo embeds a bitmap for anything SVG cannot
// express, which would no longer scale.
void checkSvgText(const std::string& svg, int width, int height, const std::string& name);

// Reads a file and puts it through checkSvgText.
void checkSvgFile(const std::string& path, int width, int height);

// Writes text to a file as it is; throws on failure.
void writeTextFile(const std::string& path, const std::string& text);

}  // namespace art
