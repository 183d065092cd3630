// The finished picture of a map as SVG.
#include "core/maps/map_svg_export.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/common/core_error.h"
#include "core/maps/map_repository.h"
#include "core/store/repository_support.h"
#include "core/text/file_name.h"
#include "core/text/js_number.h"

namespace lk::maps {
namespace {

using store::detail::stringOf;

// Every coordinate, size and offset written into the markup goes through this one number
// formatter.
std::string num(double v) { return text::formatJsNumber(v); }

// A style value when it is a text, else the fallback (escaped either way).
std::string styleText(const Json& style, const char* key, const char* fallback) {
  // An empty string counts as missing, so {"color": ""} yields the fallback; the chosen text is
  // escaped whichever source it came from.
  const auto it = style.find(key);
  return escapeXml(it != style.end() && it->is_string() && !it->get<std::string>().empty() ? it->get<std::string>() : fallback);
}

// Builds an SVG points list in which each well-formed [x, y] pair becomes "x,y", separated by
// single spaces. Malformed pairs are skipped, so [[1,2],[3,"a"],[5,6]] gives "1,2 5,6", and no
// valid pair gives "".
std::string pointList(const Json& coords) {
  std::string out;
  for (const auto& p : coords) {
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) continue;
    if (!out.empty()) out += ' ';
    out += num(p[0].get<double>()) + "," + num(p[1].get<double>());
  }
  return out;
}

}  // namespace

// Replaces the five XML-special characters with entities and drops the other control bytes. Bytes
// at 0x80 and above pass through unchanged, so multi-byte UTF-8 text stays intact. For example,
// a<b & "c" becomes a&lt;b &amp; &quot;c&quot;.
std::string escapeXml(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default:
        // Control characters other than tab and line breaks are not allowed in XML at all.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') break;
        out += c;
    }
  }
  return out;
}

Json buildExportSvg(store::Store& store, const std::string& worldId, const std::string& mapId, bool watermark,
                    const std::string& imageHref) {
  MapRepository maps(store);
  auto map = maps.getMap(worldId, mapId);
  // A map that is not in this world stops the export before any image or layer is read.
  if (!map) throw CoreError(kMapNotFound, "没有找到这张地图，它可能已被删除，或不属于当前世界。");
  const Json base = map->value("baseLayer", Json::object());
  // Only a blob the page holds or an image data address goes into the picture; anything else is
  // replaced by the stored image.
  std::string href = imageHref.rfind("blob:", 0) == 0 || imageHref.rfind("data:image/", 0) == 0 ? imageHref : "";
  // An empty or rejected href falls back to the dataUrl of the base layer's asset. A missing asset
  // or an empty dataUrl leaves href empty, which raises the error below.
  if (href.empty()) {
    auto asset = maps.getAsset(worldId, stringOf(base, "assetId"));
    if (asset) href = stringOf(*asset, "dataUrl");
  }
  if (href.empty()) throw CoreError("MAP_IMAGE_MISSING", "地图图片加载失败，无法导出成品图。");
  // Clamping each side to at least 1 keeps the area positive for the division on the next line and
  // keeps the viewBox non-degenerate.
  const double W = std::max(1.0, base.value("width", 1.0)), H = std::max(1.0, base.value("height", 1.0));
  // The scale caps the pixel area at kMaxExportPixels and keeps the aspect ratio. An 8000 by 6000
  // map has 48e6 pixels, so s = sqrt(0.5) ≈ 0.7071, which gives 5657 by 4243 on the next line.
  // Maps at or under the limit keep s = 1.
  const double s = W * H > kMaxExportPixels ? std::sqrt(kMaxExportPixels / (W * H)) : 1.0;
  const double outW = std::max(1.0, std::round(W * s)), outH = std::max(1.0, std::round(H * s));

  std::set<std::string> visible;
  for (const auto& l : maps.listLayers(worldId, mapId)) {
    // A layer without a visible flag counts as visible.
    if (l.value("visible", true) == true) visible.insert(stringOf(l, "id"));
  }
  // The viewBox stays in map units W by H while width and height carry the output pixel size.
  // Every feature below is therefore written in map coordinates, and the viewer does the scaling.
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(outW) + "\" height=\"" + num(outH) +
                    "\" viewBox=\"0 0 " + num(W) + " " + num(H) + "\">";
  svg += "<rect width=\"" + num(W) + "\" height=\"" + num(H) + "\" fill=\"#fffdf8\"/>";
  // Setting preserveAspectRatio to none stretches the image to exactly W by H, so it lines up with
  // the feature coordinate frame.
  svg += "<image href=\"" + escapeXml(href) + "\" x=\"0\" y=\"0\" width=\"" + num(W) + "\" height=\"" + num(H) +
         "\" preserveAspectRatio=\"none\"/>";
  // Labels are collected separately and appended after all shapes, so each name is painted above
  // every feature, not only above the features drawn before it.
  std::string labels;
  for (const auto& f : maps.listFeatures(worldId, mapId)) {
    // Features on hidden layers, or on layers not returned by listLayers, are skipped entirely.
    if (!visible.count(stringOf(f, "layerId"))) continue;
    const Json style = f.value("style", Json::object());
    const std::string color = styleText(style, "color", "#6f8177");
    const std::string fill = styleText(style, "fillColor", "rgba(125, 143, 132, .24)");
    const double stroke = style.value("strokeWidth", Json(2)).is_number() ? style["strokeWidth"].get<double>() : 2;
    const Json geometry = f.value("geometry", Json::object());
    const Json coords = geometry.value("coordinates", Json::array());
    const std::string type = stringOf(f, "featureType");
    Json first;
    // Points become radius-8 circles in the fill colour, lines become unfilled polylines in the
    // stroke colour, and polygons use only their first ring. Any other type or shape draws
    // nothing.
    if (type == "point" && coords.is_array() && coords.size() == 2 && coords[0].is_number() && coords[1].is_number()) {
      first = coords;
      svg += "<circle cx=\"" + num(coords[0].get<double>()) + "\" cy=\"" + num(coords[1].get<double>()) +
             "\" r=\"8\" fill=\"" + fill + "\" stroke=\"#fffdf8\" stroke-width=\"3\"/>";
    } else if (type == "line" && coords.is_array() && !coords.empty()) {
      first = coords[0];
      svg += "<polyline points=\"" + pointList(coords) + "\" fill=\"none\" stroke=\"" + color + "\" stroke-width=\"" +
             num(stroke) + "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>";
    } else if (type == "polygon" && coords.is_array() && !coords.empty() && coords[0].is_array() && !coords[0].empty()) {
      first = coords[0][0];
      svg += "<polygon points=\"" + pointList(coords[0]) + "\" fill=\"" + fill + "\" stroke=\"" + color +
             "\" stroke-width=\"" + num(stroke) + "\"/>";
    }
    // The label anchors at the first coordinate. A feature of unknown type, or one whose first
    // point is malformed, gets no label, even though its line or polygon may already have been
    // drawn.
    if (!first.is_array() || first.size() != 2 || !first[0].is_number() || !first[1].is_number()) continue;
    // The +8 and -8 offsets place the text up and to the right of the anchor, clear of the
    // radius-8 point circle.
    labels += "<text x=\"" + num(first[0].get<double>() + 8) + "\" y=\"" + num(first[1].get<double>() - 8) +
              "\" font-size=\"18\" font-weight=\"700\" fill=\"#36423c\" stroke=\"#fffdf8\" stroke-width=\"4\" "
              "paint-order=\"stroke\">" + escapeXml(stringOf(f, "name")) + "</text>";
  }
  svg += labels;
  if (watermark) {
    // The font size grows with the shorter side but never drops below 18, and the margin G is 1.25
    // F but at least 22. For a 2000 by 2000 map, F = 36 and G = 45, so the text ends at x = y =
    // 1955 and the backing rect spans x 1467.2 to 1965.8 and y 1910 to 1976.6.
    const double F = std::max(18.0, std::round(0.018 * std::min(W, H)));
    const double G = std::max(22.0, std::round(1.25 * F));
    svg += "<g opacity=\"0.52\"><rect x=\"" + num(W - G - 12.8 * F - 0.75 * F) + "\" y=\"" + num(H - G - 1.25 * F) +
           "\" width=\"" + num(13.85 * F) + "\" height=\"" + num(1.85 * F) + "\" rx=\"" + num(0.45 * F) +
           "\" fill=\"#fffdf8\" opacity=\"0.68\"/><text x=\"" + num(W - G) + "\" y=\"" + num(H - G) +
           "\" text-anchor=\"end\" font-size=\"" + num(F) +
           "\" font-weight=\"600\" fill=\"#4f5d55\" stroke=\"#fffdf8\" stroke-width=\"3\" paint-order=\"stroke\" "
           "font-family=\"Microsoft YaHei, PingFang SC, Noto Sans CJK SC, sans-serif\">砚屿 · 世界观创作工具</text></g>";
  }
  svg += "</svg>";
  // The width and height fields are in map units, while outWidth and outHeight are the pixel size
  // the page should rasterise to.
  return Json{{"svg", svg},
              {"width", W},
              {"height", H},
              {"outWidth", outW},
              {"outHeight", outH},
              {"fileName", text::sanitizeFileName(stringOf(*map, "name"), "map") + "-map-image.png"}};
}

}  // namespace lk::maps
