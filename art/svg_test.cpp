/*
 * Tests the SVG helpers on hand-written text and on real cairo output. Two tables of cases feed
 * renumberSurfaceIds and checkSvgText, each through a parameterised test that takes one case at a
 * time. Between them, two tests render real drawings: one for repeatable bytes, one for the
 * refusal of bitmaps.
 */
#include "art/svg.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "art/draw_util.h"
#include "art/icons.h"

namespace art {
namespace {

// The name becomes part of the test's name, so it must be unique in its table and hold only
// letters, digits and underscores.
struct RenumberCase {
  const char* name;
  const char* input;
  const char* expected;
};

class RenumberTest : public ::testing::TestWithParam<RenumberCase> {};

TEST_P(RenumberTest, NumbersSurfacesInOrderOfAppearance) {
  EXPECT_EQ(renumberSurfaceIds(GetParam().input), GetParam().expected);
}

// In references_follow_their_ids the link to surface4 comes before the element it names, yet both
// must become 2. The input numbers 1, 12, 1 show that digits are read as a whole, and surface30 at
// the very end covers text that stops right after the number.
INSTANTIATE_TEST_SUITE_P(
    Texts, RenumberTest,
    ::testing::Values(
        RenumberCase{"one_group", "<g id=\"surface57\">x</g>", "<g id=\"surface1\">x</g>"},
        RenumberCase{"references_follow_their_ids",
                     "<g id=\"surface9\"/><use xlink:href=\"#surface4\"/><g id=\"surface4\"/>",
                     "<g id=\"surface1\"/><use xlink:href=\"#surface2\"/><g id=\"surface2\"/>"},
        RenumberCase{"numbers_are_whole", "surface1 surface12 surface1",
                     "surface1 surface2 surface1"},
        RenumberCase{"at_the_very_end", "<g>surface30", "<g>surface1"},
        RenumberCase{"the_word_alone_stays", "a surface, surfaces", "a surface, surfaces"},
        RenumberCase{"nothing_to_renumber", "<path d=\"M 1 2\"/>", "<path d=\"M 1 2\"/>"}),
    [](const ::testing::TestParamInfo<RenumberCase>& info) {
      return std::string(info.param.name);
    });

// cairo numbers its surfaces across the whole process, so a document drawn after other
// surfaces were made must still come out byte for byte the same.
TEST(RenderSvg, GivesTheSameBytesWhateverWasDrawnBefore) {
  auto draw = [](cairo_t* cr) { drawZinkoIcon(cr, kIconSvgSize); };
  const std::string first = renderSvg(kIconSvgSize, kIconSvgSize, draw);
  // The surfaces are thrown away at once; making them is enough to move cairo's counter on between
  // the two renders.
  for (int i = 0; i < 5; ++i) makeSurface(4, 4);
  const std::string second = renderSvg(kIconSvgSize, kIconSvgSize, draw);
  EXPECT_EQ(first, second);
  // Equal bytes alone would not show that numbering starts at 1, so the name is checked as well.
  EXPECT_NE(first.find("id=\"surface1\""), std::string::npos);
  EXPECT_NO_THROW(checkSvgText(first, kIconSvgSize, kIconSvgSize, "zinko.svg"));
}

// An operator plain SVG lacks makes cairo embed a bitmap, which the check must refuse.
TEST(RenderSvg, BitmapFallbackIsRejected) {
  const std::string svg = renderSvg(32, 32, [](cairo_t* cr) {
    cairo_rectangle(cr, 4, 4, 20, 20);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_fill(cr);
    // The second rectangle overlaps the first from 10 to 24 in both directions, so the operator
    // has something to combine.
    cairo_set_operator(cr, CAIRO_OPERATOR_XOR);
    cairo_rectangle(cr, 10, 10, 20, 20);
    cairo_fill(cr);
  });
  // Makes sure cairo really embedded a bitmap. Without this, the exception expected below could
  // come from some other check.
  EXPECT_NE(svg.find("<image"), std::string::npos);
  EXPECT_THROW(checkSvgText(svg, 32, 32, "fallback.svg"), std::runtime_error);
}

// The text is a std::string because the cases are joined from the parts below.
struct DocumentCase {
  const char* name;
  std::string text;
  bool accepted;
};

// kHead, kRoot, kBody and kEnd joined in that order make a valid 20 x 10 document, and most of the
// refused cases change or drop one part of it.
const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
const std::string kRoot =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20px\" height=\"10px\" "
    "viewBox=\"0 0 20 10\" version=\"1.1\">\n";
// The quoted '>' in the title must not end the path tag early.
const std::string kBody = "<g id=\"surface1\">\n<path d=\"M 1 1 L 5 5\" title=\"a > b\"/>\n</g>\n";
const std::string kEnd = "</svg>\n";

class SvgDocumentTest : public ::testing::TestWithParam<DocumentCase> {};

// Refusal must come as std::runtime_error; an exception of an unrelated type fails the test. The
// size is fixed at 20 x 10, so the size cases vary the document instead.
TEST_P(SvgDocumentTest, AcceptsOnlyAWholeVectorDocumentOfTheSize) {
  const DocumentCase& c = GetParam();
  if (c.accepted) {
    EXPECT_NO_THROW(checkSvgText(c.text, 20, 10, c.name));
  } else {
    EXPECT_THROW(checkSvgText(c.text, 20, 10, c.name), std::runtime_error);
  }
}

// The refused cases stop at different checks. points_not_pixels has the right numbers and viewBox
// but the wrong unit, and embedded_bitmap is otherwise whole. misnested does hold a path, so it
// gets as far as the tag stack, where </defs> meets an open <g>; second_root also gets that far
// and fails because the first root has closed.
INSTANTIATE_TEST_SUITE_P(
    Documents, SvgDocumentTest,
    ::testing::Values(
        DocumentCase{"whole", kHead + kRoot + kBody + kEnd, true},
        DocumentCase{"comment_holding_tags", kHead + "<!-- <g> -->" + kRoot + kBody + kEnd, true},
        DocumentCase{"no_declaration", kRoot + kBody + kEnd, false},
        DocumentCase{"cut_short", kHead + kRoot + kBody, false},
        DocumentCase{"cut_inside_a_tag", kHead + kRoot + "<g id=\"surface1\"", false},
        DocumentCase{"misnested", kHead + kRoot + "<g><path d=\"M 1 1\"/></defs></g>" + kEnd,
                     false},
        DocumentCase{"second_root", kHead + kRoot + kBody + kEnd + "<svg></svg>", false},
        DocumentCase{
            "other_width",
            kHead + "<svg width=\"21px\" height=\"10px\" viewBox=\"0 0 21 10\">" + kBody + kEnd,
            false},
        DocumentCase{
            "points_not_pixels",
            kHead + "<svg width=\"20pt\" height=\"10pt\" viewBox=\"0 0 20 10\">" + kBody + kEnd,
            false},
        DocumentCase{"embedded_bitmap",
                     kHead + kRoot + kBody + "<image width=\"2\" height=\"2\"/>\n" + kEnd, false},
        DocumentCase{"empty_drawing", kHead + kRoot + "<g id=\"surface1\">\n</g>\n" + kEnd, false}),
    [](const ::testing::TestParamInfo<DocumentCase>& info) {
      return std::string(info.param.name);
    });

}  // namespace
}  // namespace art
