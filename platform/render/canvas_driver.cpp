#include "platform/render/canvas_driver.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/frame/state.h"
#include "platform/render/clip.h"
#include "platform/render/renderer_setup.h"

namespace platform::detail {

namespace {

// Whether the texture runs across the window's axes over the triangle (a picture turned), rather
// than along them (upright, scaled or mirrored).
bool turnedMapping(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
  const double x1 = b.position.x - a.position.x, y1 = b.position.y - a.position.y;
  const double x2 = c.position.x - a.position.x, y2 = c.position.y - a.position.y;
  const double u1 = b.tex_coord.x - a.tex_coord.x, v1 = b.tex_coord.y - a.tex_coord.y;
  const double u2 = c.tex_coord.x - a.tex_coord.x, v2 = c.tex_coord.y - a.tex_coord.y;
  const double det = x1 * y2 - x2 * y1;
  if (det == 0) return false;
  // How the texture place changes along x and along y.
  const double uX = (u1 * y2 - u2 * y1) / det, uY = (x1 * u2 - x2 * u1) / det;
  const double vX = (v1 * y2 - v2 * y1) / det, vY = (x1 * v2 - x2 * v1) / det;
  const double across = std::abs(uY) + std::abs(vX);
  return across > 1e-6 * (across + std::abs(uX) + std::abs(vY));
}

// Whether the texture runs the window's way from one corner to the opposite one (not mirrored,
// not turned).
bool uprightMapping(const SDL_Vertex& a, const SDL_Vertex& c) {
  return (c.position.x - a.position.x) * (c.tex_coord.x - a.tex_coord.x) > 0 &&
         (c.position.y - a.position.y) * (c.tex_coord.y - a.tex_coord.y) > 0;
}

// The smallest upright rectangle around the corners.
struct Bounds {
  float left, top, right, bottom;
};
Bounds boundsOf(const SDL_Vertex* corners, int count) {
  Bounds b{corners[0].position.x, corners[0].position.y, corners[0].position.x,
           corners[0].position.y};
  for (int i = 1; i < count; ++i) {
    b.left = std::min(b.left, corners[i].position.x);
    b.right = std::max(b.right, corners[i].position.x);
    b.top = std::min(b.top, corners[i].position.y);
    b.bottom = std::max(b.bottom, corners[i].position.y);
  }
  return b;
}

}  // namespace

TCanvasDriver::Batch& TCanvasDriver::begin(SDL_Texture* texture, SDL_BlendMode blend) {
  if (open_ && batches_.back().texture == texture && batches_.back().blend == blend)
    return batches_.back();
  Batch& batch = batches_.emplace_back();
  batch.texture = texture;
  batch.blend = blend;
  batch.firstVertex = static_cast<int>(vertices_.size());
  batch.firstIndex = static_cast<int>(indices_.size());
  open_ = true;
  return batch;
}

void TCanvasDriver::end() {
  if (!batching_) open_ = false;
}

void TCanvasDriver::setWindow(float width, float height, bool cutAtEdges) {
  width_ = width;
  height_ = height;
  cutAtEdges_ = cutAtEdges;
}

bool TCanvasDriver::needsCutting(const SDL_Vertex* corners, int count) const {
  if (width_ <= 0 || height_ <= 0) return false;
  const auto [left, top, right, bottom] = boundsOf(corners, count);
  // Far beyond the window: one window's size past any side.
  if (left < -width_ || right > 2 * width_ || top < -height_ || bottom > 2 * height_) return true;
  return cutAtEdges_ && (left < 0 || top < 0 || right > width_ || bottom > height_);
}

float TCanvasDriver::softwareSide(SDL_Texture* texture) const {
  // SDL's software renderer finds each pixel's place in the texture through a 32-bit product of
  // the triangle's area (in half pixels of the window: eight times its area in pixels) and a
  // place in the texture. A large triangle on a large texture overflows it and samples far from
  // its picture. Such a shape is cut on a grid of square cells small enough that no piece comes
  // near: a triangle inside a cell covers at most half of it, and half of the range is spared.
  int textureWidth = 0, textureHeight = 0;
  if (!cutAtEdges_ || !texture ||
      SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight) != 0)
    return 0;
  const SDL_FPoint renderScale = detail::renderScale();
  const double scale =
      std::max({1.0, static_cast<double>(renderScale.x), static_cast<double>(renderScale.y)});
  return static_cast<float>(
      std::sqrt(std::ldexp(1.0, 28) / std::max({textureWidth, textureHeight, 1})) / scale);
}

float TCanvasDriver::softwareCell(SDL_Texture* texture, const SDL_Vertex* corners,
                                  const int* triangles, int triangleCount) const {
  // Upright pictures are left whole: SDL copies an upright rectangle as a block, without that
  // product.
  const double side = softwareSide(texture);
  if (side <= 0) return 0;
  for (int t = 0; t < triangleCount; ++t) {
    const SDL_Vertex &a = corners[triangles[3 * t]], &b = corners[triangles[3 * t + 1]],
                     &c = corners[triangles[3 * t + 2]];
    const double twiceArea =
        std::abs(static_cast<double>(b.position.x - a.position.x) * (c.position.y - a.position.y) -
                 static_cast<double>(b.position.y - a.position.y) * (c.position.x - a.position.x));
    if (twiceArea > side * side && turnedMapping(a, b, c)) return static_cast<float>(side);
  }
  return 0;
}

bool TCanvasDriver::addAlongAxes(Batch& batch, SDL_Texture* texture, const SDL_Vertex corners[4]) {
  // Two window x and two y, and each of the texture's axes following one of the window's.
  const SDL_Vertex& c0 = corners[0];
  int acrossX = -1, acrossY = -1;  // a corner with the other x, one with the other y
  for (int i = 1; i < 4; ++i) {
    if (corners[i].position.x != c0.position.x) acrossX = i;
    if (corners[i].position.y != c0.position.y) acrossY = i;
  }
  if (acrossX < 0 || acrossY < 0) return false;
  const SDL_Vertex &cx = corners[acrossX], &cy = corners[acrossY];
  // Whether u follows x (and v y), or u follows y (and v x: turned by a quarter).
  const auto place = [](const SDL_Vertex& v, int axis) {
    return axis == 0 ? v.tex_coord.x : v.tex_coord.y;
  };
  int uvOfX = -1;
  for (int axis = 0; axis < 2 && uvOfX < 0; ++axis) {
    bool fits = true;
    for (int i = 0; i < 4 && fits; ++i) {
      const SDL_Vertex& c = corners[i];
      const SDL_Vertex& sameX = c.position.x == c0.position.x ? c0 : cx;
      const SDL_Vertex& sameY = c.position.y == c0.position.y ? c0 : cy;
      fits = (c.position.x == c0.position.x || c.position.x == cx.position.x) &&
             (c.position.y == c0.position.y || c.position.y == cy.position.y) &&
             place(c, axis) == place(sameX, axis) && place(c, 1 - axis) == place(sameY, 1 - axis);
    }
    if (fits) uvOfX = axis;
  }
  if (uvOfX < 0) return false;
  int textureWidth = 0, textureHeight = 0;
  if (SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight) != 0) return false;
  const double texels[2] = {static_cast<double>(textureWidth), static_cast<double>(textureHeight)};
  const auto run = [&](float p0, const SDL_Vertex& a, float p1, const SDL_Vertex& b, int axis) {
    const double t0 = place(a, axis) * texels[axis], t1 = place(b, axis) * texels[axis];
    return p0 < p1 ? detail::AxisRun{p0, p1, t0, t1} : detail::AxisRun{p1, p0, t1, t0};
  };
  const double side = softwareSide(texture);
  xPieces_.clear();
  yPieces_.clear();
  detail::cutAxis(run(c0.position.x, c0, cx.position.x, cx, uvOfX), 0, width_, side, xPieces_);
  detail::cutAxis(run(c0.position.y, c0, cy.position.y, cy, 1 - uvOfX), 0, height_, side, yPieces_);
  // A texel boundary a little inside, so that SDL, taking the texel below each place, takes the
  // one that begins there whatever the float's rounding.
  const auto texture01 = [&](double at, int axis) {
    return static_cast<float>((at == std::floor(at) ? at + 1.0 / 64 : at) / texels[axis]);
  };
  for (const detail::AxisPiece& y : yPieces_)
    for (const detail::AxisPiece& x : xPieces_) {
      SDL_Vertex v[4];
      const double px[4] = {x.from, x.to, x.to, x.from}, py[4] = {y.from, y.from, y.to, y.to};
      const double ax[4] = {x.atFrom, x.atTo, x.atTo, x.atFrom},
                   ay[4] = {y.atFrom, y.atFrom, y.atTo, y.atTo};
      for (int i = 0; i < 4; ++i) {
        v[i] = SDL_Vertex{{static_cast<float>(px[i]), static_cast<float>(py[i])}, c0.color, {}};
        const float u = texture01(uvOfX == 0 ? ax[i] : ay[i], 0),
                    w = texture01(uvOfX == 0 ? ay[i] : ax[i], 1);
        v[i].tex_coord = {u, w};
      }
      // Two triangles sharing no corner by number: SDL would take two that do for a rectangle
      // and copy it as a block, from whole texels that are not these.
      const int first = static_cast<int>(vertices_.size()) - batch.firstVertex;
      vertices_.insert(vertices_.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
      for (int i = 0; i < 6; ++i) indices_.push_back(first + i);
      batch.vertexCount += 6;
      batch.indexCount += 6;
    }
  return true;
}

namespace {

// SDL's software renderer keeps a whole texel's place at each corner of a triangle (it drops the
// fraction), so a corner cut inside a texel reads as on that texel's edge, and a piece of a turned
// picture shows its texels up to one off: a shift that shows once a texel covers several of the
// window's pixels. From this many window pixels a texel, a turned picture is drawn in pieces of
// one texel each, every corner of which reads that texel's middle.
constexpr double kTexelPiecesFrom = 4;
// Beyond this many texels in the window the pieces would cost more than a frame: such a picture
// keeps to the cells (a texel of it then covers at most a few pixels anyway).
constexpr double kMostTexelPieces = 1 << 17;

// The affine map of a triangle from texture places (in texels) to window places.
struct TexelMap {
  double x0, y0, u0, v0;
  double xu, xv, yu, yv;  // how x and y change along u and along v
  double ux, uy, vx, vy;  // and back: how u and v change along x and along y

  SDL_FPoint at(double u, double v) const {
    return {static_cast<float>(x0 + xu * (u - u0) + xv * (v - v0)),
            static_cast<float>(y0 + yu * (u - u0) + yv * (v - v0))};
  }
  std::pair<double, double> texelAt(double x, double y) const {
    return {u0 + ux * (x - x0) + uy * (y - y0), v0 + vx * (x - x0) + vy * (y - y0)};
  }
};

std::optional<TexelMap> texelMapOf(const SDL_Vertex* t, double width, double height) {
  const double u0 = t[0].tex_coord.x * width, v0 = t[0].tex_coord.y * height;
  const double du1 = t[1].tex_coord.x * width - u0, dv1 = t[1].tex_coord.y * height - v0;
  const double du2 = t[2].tex_coord.x * width - u0, dv2 = t[2].tex_coord.y * height - v0;
  const double dx1 = t[1].position.x - t[0].position.x, dy1 = t[1].position.y - t[0].position.y;
  const double dx2 = t[2].position.x - t[0].position.x, dy2 = t[2].position.y - t[0].position.y;
  const double texelDet = du1 * dv2 - du2 * dv1, windowDet = dx1 * dy2 - dx2 * dy1;
  if (texelDet == 0 || windowDet == 0 || !std::isfinite(texelDet) || !std::isfinite(windowDet))
    return std::nullopt;
  TexelMap m{t[0].position.x, t[0].position.y, u0, v0, 0, 0, 0, 0, 0, 0, 0, 0};
  m.xu = (dx1 * dv2 - dx2 * dv1) / texelDet;
  m.xv = (dx2 * du1 - dx1 * du2) / texelDet;
  m.yu = (dy1 * dv2 - dy2 * dv1) / texelDet;
  m.yv = (dy2 * du1 - dy1 * du2) / texelDet;
  m.ux = (du1 * dy2 - du2 * dy1) / windowDet;
  m.uy = (du2 * dx1 - du1 * dx2) / windowDet;
  m.vx = (dv1 * dy2 - dv2 * dy1) / windowDet;
  m.vy = (dv2 * dx1 - dv1 * dx2) / windowDet;
  return m;
}

}  // namespace

bool TCanvasDriver::addTexelPieces(Batch& batch, SDL_Texture* texture, const SDL_Vertex* corners,
                                   const int* triangles, int triangleCount) {
  int textureWidth = 0, textureHeight = 0;
  if (!cutAtEdges_ || !texture || triangleCount < 1 ||
      SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight) != 0)
    return false;
  const SDL_Vertex first[3] = {corners[triangles[0]], corners[triangles[1]], corners[triangles[2]]};
  if (!turnedMapping(first[0], first[1], first[2])) return false;
  const std::optional<TexelMap> firstMap = texelMapOf(first, textureWidth, textureHeight);
  if (!firstMap) return false;
  const SDL_FPoint renderScale = detail::renderScale();
  const double scale = std::min(renderScale.x, renderScale.y);
  const double alongU = std::hypot(firstMap->xu, firstMap->yu) * scale;
  const double alongV = std::hypot(firstMap->xv, firstMap->yv) * scale;
  // The corners' float places make an exact enlargement come out a hair short of it.
  constexpr double kRounding = 1e-4;
  if (!(std::min(alongU, alongV) >= kTexelPiecesFrom - kRounding)) return false;
  // The texels that may show: those around the window's corners taken back to the texture.
  double fromU = HUGE_VAL, toU = -HUGE_VAL, fromV = HUGE_VAL, toV = -HUGE_VAL;
  for (const auto& [x, y] :
       {std::pair{0.0, 0.0}, {width_, 0.0}, {width_, height_}, {0.0, height_}}) {
    const auto [u, v] = firstMap->texelAt(x, y);
    fromU = std::min(fromU, u), toU = std::max(toU, u);
    fromV = std::min(fromV, v), toV = std::max(toV, v);
  }
  fromU = std::max(std::floor(fromU), 0.0), toU = std::min(std::ceil(toU), double(textureWidth));
  fromV = std::max(std::floor(fromV), 0.0), toV = std::min(std::ceil(toV), double(textureHeight));
  if (!(fromU < toU && fromV < toV)) return true;  // nothing of it in the window
  if ((toU - fromU) * (toV - fromV) * triangleCount > kMostTexelPieces) return false;
  // A texel much enlarged still makes pieces too large for SDL's arithmetic: cut in cells too.
  const auto cell = static_cast<float>(softwareSide(texture));
  for (int t = 0; t < triangleCount; ++t) {
    const SDL_Vertex triangle[3] = {corners[triangles[3 * t]], corners[triangles[3 * t + 1]],
                                    corners[triangles[3 * t + 2]]};
    const std::optional<TexelMap> map = texelMapOf(triangle, textureWidth, textureHeight);
    if (!map) continue;
    // The triangle in the texture, its places in texels standing as its corners' positions.
    SDL_Vertex inTexels[3];
    float lowU = HUGE_VALF, highU = -HUGE_VALF, lowV = HUGE_VALF, highV = -HUGE_VALF;
    for (int i = 0; i < 3; ++i) {
      inTexels[i] = triangle[i];
      inTexels[i].position = {triangle[i].tex_coord.x * textureWidth,
                              triangle[i].tex_coord.y * textureHeight};
      lowU = std::min(lowU, inTexels[i].position.x),
      highU = std::max(highU, inTexels[i].position.x);
      lowV = std::min(lowV, inTexels[i].position.y),
      highV = std::max(highV, inTexels[i].position.y);
    }
    const int firstU = static_cast<int>(std::max<double>(fromU, std::floor(lowU)));
    const int lastU = static_cast<int>(std::min<double>(toU, std::ceil(highU)));
    const int firstV = static_cast<int>(std::max<double>(fromV, std::floor(lowV)));
    const int lastV = static_cast<int>(std::min<double>(toV, std::ceil(highV)));
    for (int v = firstV; v < lastV; ++v)
      for (int u = firstU; u < lastU; ++u) {
        SDL_Vertex texel[detail::kMaxClippedCorners];
        const int count = detail::clipTriangle(
            inTexels, detail::ClipSides{float(u), float(v), float(u + 1), float(v + 1)}, texel);
        const SDL_FPoint middle{(u + 0.5f) / textureWidth, (v + 0.5f) / textureHeight};
        for (int i = 0; i < count; ++i) {
          texel[i].position = map->at(texel[i].position.x, texel[i].position.y);
          texel[i].tex_coord = middle;
        }
        for (int i = 1; i + 1 < count; ++i) {
          const SDL_Vertex piece[3] = {texel[0], texel[i], texel[i + 1]};
          addCut(batch, piece, cell);
        }
      }
  }
  return true;
}

void TCanvasDriver::addPiece(Batch& batch, const SDL_Vertex triangle[3],
                             const detail::ClipSides& sides) {
  SDL_Vertex cut[detail::kMaxClippedCorners];
  const int count = detail::clipTriangle(triangle, sides, cut);
  if (count < 3) return;  // nothing of it is seen
  const int first = static_cast<int>(vertices_.size()) - batch.firstVertex;
  vertices_.insert(vertices_.end(), cut, cut + count);
  batch.vertexCount += count;
  for (int i = 1; i + 1 < count; ++i) {
    indices_.insert(indices_.end(), {first, first + i, first + i + 1});
    batch.indexCount += 3;
  }
}

void TCanvasDriver::addCut(Batch& batch, const SDL_Vertex triangle[3], float cell) {
  if (cell <= 0) {
    addPiece(batch, triangle, detail::ClipSides{0, 0, width_, height_});
    return;
  }
  // Bounded by the window whatever the triangle's coordinates, so that the cells are few.
  const Bounds around = boundsOf(triangle, 3);
  const float left = std::clamp(around.left, 0.0f, width_),
              top = std::clamp(around.top, 0.0f, height_);
  const float right = std::clamp(around.right, 0.0f, width_),
              bottom = std::clamp(around.bottom, 0.0f, height_);
  if (!(left < right && top < bottom)) return;  // outside, or not a number
  // Every cell's sides are worked out the same way, so neighbours share them exactly.
  const auto side = [&](int n, float end) { return std::min(static_cast<float>(n) * cell, end); };
  for (int row = static_cast<int>(top / cell); side(row, height_) < bottom; ++row)
    for (int column = static_cast<int>(left / cell); side(column, width_) < right; ++column)
      addPiece(batch, triangle,
               detail::ClipSides{side(column, width_), side(row, height_), side(column + 1, width_),
                                 side(row + 1, height_)});
}

void TCanvasDriver::add(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex* corners,
                        int count, const int* triangles, int triangleCount) {
  Batch& batch = begin(texture, blend);
  // On the software renderer, a picture along the window's axes is left to SDL's block copy
  // only while it is upright and whole in the window: SDL takes the pieces of one cut at the
  // window's edge for triangles, and copies mirrored or turned blocks wrongly.
  if (cutAtEdges_ && texture && count == 4 && triangleCount == 2 &&
      (needsCutting(corners, count) || !uprightMapping(corners[0], corners[2])) &&
      addAlongAxes(batch, texture, corners)) {
    end();
    return;
  }
  if (addTexelPieces(batch, texture, corners, triangles, triangleCount)) {
    end();
    return;
  }
  const float cell = softwareCell(texture, corners, triangles, triangleCount);
  if (cell > 0 || needsCutting(corners, count)) {
    for (int t = 0; t < triangleCount; ++t) {
      const SDL_Vertex triangle[3] = {corners[triangles[3 * t]], corners[triangles[3 * t + 1]],
                                      corners[triangles[3 * t + 2]]};
      addCut(batch, triangle, cell);
    }
  } else {
    const int first = static_cast<int>(vertices_.size()) - batch.firstVertex;
    vertices_.insert(vertices_.end(), corners, corners + count);
    for (int i = 0; i < 3 * triangleCount; ++i) indices_.push_back(first + triangles[i]);
    batch.vertexCount += count;
    batch.indexCount += 3 * triangleCount;
  }
  end();
}

void TCanvasDriver::quad(SDL_Texture* texture, SDL_BlendMode blend, const SDL_FPoint corners[4],
                         const SDL_FPoint uv[4], SDL_Color colour) {
  if (plainShade_ && !texture && blend == SDL_BLENDMODE_MOD && corners[0].y == corners[1].y &&
      corners[1].x == corners[2].x && corners[2].y == corners[3].y &&
      corners[3].x == corners[0].x) {
    const float left = std::min(corners[0].x, corners[2].x),
                top = std::min(corners[0].y, corners[2].y);
    Batch& fill = batches_.emplace_back();
    fill.shadedFill = true;
    fill.fillRect = SDL_FRect{left, top, std::abs(corners[2].x - corners[0].x),
                              std::abs(corners[2].y - corners[0].y)};
    fill.fillColour = colour;
    open_ = false;
    return;
  }
  SDL_Vertex vertices[4];
  for (int i = 0; i < 4; ++i) vertices[i] = SDL_Vertex{corners[i], colour, uv[i]};
  static constexpr int kTriangles[6] = {0, 1, 2, 0, 2, 3};
  add(texture, blend, vertices, 4, kTriangles, 2);
}

void TCanvasDriver::fan(SDL_Texture* texture, SDL_BlendMode blend, const SDL_FPoint* points,
                        int count, SDL_FPoint uv, SDL_Color colour) {
  if (count < 3) return;
  fanVertices_.clear();
  fanTriangles_.clear();
  for (int i = 0; i < count; ++i) fanVertices_.push_back(SDL_Vertex{points[i], colour, uv});
  for (int i = 1; i + 1 < count; ++i) fanTriangles_.insert(fanTriangles_.end(), {0, i, i + 1});
  add(texture, blend, fanVertices_.data(), count, fanTriangles_.data(), count - 2);
}

void TCanvasDriver::clear() {
  batches_.emplace_back().clear = true;
  open_ = false;
}

void TCanvasDriver::flush() {
  if (batches_.empty()) return;
  if (SDL_Renderer* renderer = detail::display().renderer; renderer && !detail::display().lost) {
    frameScaler().beginDrawing();
    for (const Batch& batch : batches_) {
      if (batch.clear) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        continue;
      }
      if (batch.shadedFill) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_MOD);
        SDL_SetRenderDrawColor(renderer, batch.fillColour.r, batch.fillColour.g, batch.fillColour.b,
                               255);
        SDL_RenderFillRectF(renderer, &batch.fillRect);
        ++renderCalls_;
        continue;
      }
      if (batch.texture)
        SDL_SetTextureBlendMode(batch.texture, batch.blend);
      else
        SDL_SetRenderDrawBlendMode(renderer, batch.blend);  // untextured triangles blend so
      SDL_RenderGeometry(renderer, batch.texture, vertices_.data() + batch.firstVertex,
                         batch.vertexCount, indices_.data() + batch.firstIndex, batch.indexCount);
      ++renderCalls_;
    }
    rendered_ = true;
  }
  discard();
}

void TCanvasDriver::discard() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  open_ = false;
}

}  // namespace platform::detail
