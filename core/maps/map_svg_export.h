// The finished picture of a map as SVG: the base image, the features of the visible layers with their
// labels, and the optional light watermark. The page rasterises it to PNG.
#pragma once

#include <string>

#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::maps {

// Pixels of the largest PNG the page makes; larger maps are scaled down to it.
inline constexpr double kMaxExportPixels = 24e6;

// {svg, width, height, outWidth, outHeight, fileName "{safe}-map-image.png"}. The image is referenced
// by the data address given (the page passes the blob it already shows, or the core's data address
// when empty). Every attribute and text is escaped. MAP_NOT_FOUND for a map not of the world;
// MAP_IMAGE_MISSING "地图图片加载失败，无法导出成品图。" without its image.
Json buildExportSvg(store::Store& store, const std::string& worldId, const std::string& mapId, bool watermark,
                    const std::string& imageHref);

// Text escaped for an XML attribute or text node.
std::string escapeXml(const std::string& text);

}  // namespace lk::maps
