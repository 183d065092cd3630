// Content types of the interface's files, by extension.
#pragma once

#include <string>
#include <string_view>

namespace lk::server {

// "text/javascript" for scripts, "application/wasm", fonts, images...; octet-stream when unknown.
std::string contentTypeFor(std::string_view path);

}  // namespace lk::server
