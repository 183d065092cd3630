// Map base images: the accepted types, the size bound, type sniffing, the content hash that stores an
// image once per world, and base64 for the data address the asset record keeps.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lk::maps {

// 15 MiB: the largest base image a map accepts.
inline constexpr std::size_t kMaxImageBytes = 15u * 1024u * 1024u;
inline constexpr const char* kTypeRefused = "仅支持 PNG / JPG / WEBP 图片。";
inline constexpr const char* kTooLarge = "底图过大。当前版本建议上传 15MB 以内的图片，避免 IndexedDB 写入失败。";

// True for image/png, image/jpeg and image/webp.
bool acceptedImageType(std::string_view mimeType);
// The type the bytes' magic numbers show, or nullopt when they are none of the three.
std::optional<std::string> sniffImageType(std::string_view bytes);
// Lower-case hex SHA-256 of the bytes.
std::string sha256Hex(std::string_view bytes);
std::string base64Encode(std::string_view bytes);
// nullopt when the text is not base64 (padding and line breaks tolerated).
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace lk::maps
