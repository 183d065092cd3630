// The injected bridge script.
#include "host/bridge_script.h"

#include "core/text/json.h"

namespace lk::host {

std::string bridgeScript(const std::string& siteOrigin) {
  // Each value spliced into the script is serialised as a JSON string, which is also a valid
  // JavaScript literal, so quotes or backslashes in it stay inside the literal.
  const std::string origin = Json(siteOrigin).dump();
  const std::string channel = Json(kBridgeChannel).dump();
  const std::string closeEvent = Json(kCloseEvent).dump();
  // The script returns early when the message channel is absent or the global already exists, so a
  // second injection does nothing. The global is frozen, non-writable and non-configurable, so
  // page code cannot replace invoke. A press whose event.detail is 2 sends the maximise toggle;
  // any other left press starts the drag. Errors from those two calls are swallowed.
  return R"JS((() => {
  'use strict';
  const handlers = window.webkit && window.webkit.messageHandlers;
  const channel = handlers && handlers[)JS" + channel + R"JS(];
  if (!channel || window.__LOREKEEP_DESKTOP__) return;
  const post = channel.postMessage.bind(channel);
  const invoke = (command, args) =>
    post({ command: String(command), args: args === undefined ? {} : args }).catch((reason) => {
      throw new Error(typeof reason === 'string' ? reason : (reason && reason.message) || String(reason));
    });
  const prepareClose = async () => {
    const pending = [];
    window.dispatchEvent(new CustomEvent()JS" + closeEvent + R"JS(, {
      detail: { waitUntil: (p) => { pending.push(Promise.resolve(p)); } },
    }));
    await Promise.allSettled(pending);
    return pending.length;
  };
  Object.defineProperty(window, '__LOREKEEP_DESKTOP__', {
    value: Object.freeze({ invoke, siteOrigin: )JS" + origin + R"JS(, platform: 'linux', prepareClose }),
    enumerable: false, configurable: false, writable: false,
  });
  // Elements that carry the drag-region attribute move the window; a double press toggles maximise.
  // Only the element itself counts, so buttons and fields inside a bar keep working.
  document.addEventListener('mousedown', (event) => {
    const target = event.target;
    if (event.button !== 0 || !(target instanceof Element) || !target.hasAttribute('data-lk-drag-region')) return;
    event.preventDefault();
    const command = event.detail === 2 ? 'plugin:window|internal_toggle_maximize' : 'plugin:window|start_dragging';
    invoke(command).catch(() => {});
  }, true);
})();
)JS";
}

// Returns -1 when the bridge global is absent. Otherwise it returns the number of promises
// listeners handed to waitUntil, counted only after all of them have settled, whether fulfilled or
// rejected.
std::string closeHookCall() {
  return "const d = globalThis.__LOREKEEP_DESKTOP__; return d ? await d.prepareClose() : -1;";
}

}  // namespace lk::host
