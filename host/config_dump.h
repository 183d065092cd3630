// The host configuration and the application menu as JSON, for `lorekeep desktop --dump-config`
// and `--dump-menu`: the settings can be read and checked without a display.
#pragma once

#include <vector>

#include "core/text/json.h"
#include "host/host_config.h"
#include "host/menu_model.h"

namespace lk::host {

Json configToJson(const HostConfig& config);
Json menuToJson(const std::vector<Submenu>& menu);

}  // namespace lk::host
