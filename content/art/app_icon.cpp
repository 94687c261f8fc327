#include "content/art/app_icon.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/art/canvas.h"
#include "content/ui/ui_builder.h"

namespace content {

engine::Image DrawAppIcon(int size) {
  using namespace content::ui;
  Canvas canvas(size, size);
  // Designed on a 64-unit grid, y up.
  const float u = float(size) / 64.0f;
  auto at = [u](float x, float y) { return Vec2(x * u, y * u); };
  // Thin strokes would fade to nothing at 16 px.
  auto stroke = [u](float units) { return std::max(units * u, 1.0f); };

  // Tile with a soft drop shadow, pink at the top going lilac at the bottom.
  canvas.FillRoundedRect(at(4.5f, 3.5f), at(59.5f, 58), 12 * u, Color(0.23f, 0.16f, 0.30f, 0.16f));
  // Coverage from the tile's distance field, so the gradient and the antialiased edge agree.
  const Vec2 tileMin = at(4, 5), tileMax = at(60, 60);
  const Vec2 centre = (tileMin + tileMax) * 0.5f, half = (tileMax - tileMin) * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const Vec2 p(float(x) + 0.5f, float(y) + 0.5f);
      const float coverage = std::clamp(0.5f - SdRoundedBox(p, centre, half, 12 * u), 0.0f, 1.0f);
      if (coverage <= 0.0f) continue;
      const float t = std::clamp((p.y - tileMin.y) / (tileMax.y - tileMin.y), 0.0f, 1.0f);
      canvas.Blend(x, y, Color::Lerp(palette::lilac, palette::pink, t), coverage);
    }

  // The top: neckline dip, shoulders, short sleeves, straight body.
  const std::vector<Vec2> top = {at(26, 45),     at(29, 42.5), at(32, 41.5), at(35, 42.5),
                                 at(38, 45),     at(50, 41),   at(57.5, 32), at(51.5, 27.5),
                                 at(46.5, 32),   at(46.5, 11), at(17.5, 11), at(17.5, 32),
                                 at(12.5, 27.5), at(6.5, 32),  at(14, 41)};
  canvas.FillPolygon(top, palette::cream);
  canvas.Polyline(top, stroke(1.6f), palette::ink, true);

  // Hanger hook above the neckline: a stem and most of a circle opening to the lower left.
  std::vector<Vec2> hook = {at(32, 42.5), at(32, 49)};
  for (int i = 0; i <= 12; ++i) {
    const float a = -1.5708f + 4.4f * float(i) / 12.0f;
    hook.push_back(at(32 + 3.6f * std::cos(a), 52.6f + 3.6f * std::sin(a)));
  }
  canvas.Polyline(hook, stroke(2.2f), palette::ink);

  // Details only where they stay apart from each other: a pocket, a running stitch across the
  // hem (a remade garment, not a bought one) and the shop's VIP glint.
  if (size >= 32) {
    canvas.FillRoundedRect(at(34, 24), at(41, 31), 1.5f * u, palette::mint);
    canvas.Polyline(std::vector<Vec2>{at(34, 31), at(34, 24), at(41, 24), at(41, 31)}, stroke(1.0f),
                    palette::ink);
  }
  if (size >= 128)
    for (float x = 21.0f; x < 43.5f; x += 4.0f)
      canvas.Line(at(x, 16), at(x + 2.2f, 16), stroke(1.2f), palette::iconPink);
  if (size >= 24) {
    const Vec2 c = at(51, 51);
    const float r = 5.0f * u, w = 1.4f * u;
    canvas.FillPolygon(
        std::vector<Vec2>{c + Vec2(0, r), c + Vec2(w, w), c + Vec2(r, 0), c + Vec2(w, -w),
                          c + Vec2(0, -r), c + Vec2(-w, -w), c + Vec2(-r, 0), c + Vec2(-w, w)},
        palette::cream);
  }
  return canvas.ToImage();
}

}  // namespace content
