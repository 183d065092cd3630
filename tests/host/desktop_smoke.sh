#!/usr/bin/env bash
# Smoke test of the desktop window, run under xvfb-run by CTest: the real program, the real GTK window
# and WebKit view, checked from outside with xdotool and xprop and from inside with a page probe.
# Usage: desktop_smoke.sh path/to/lorekeep
set -uo pipefail

bin=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/lorekeep-desktop-smoke.XXXXXX")
pid=""
failures=0

cleanup() {
  if [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT

check() {  # check NAME WANT GOT
  if [[ "$2" == "$3" ]]; then
    echo "ok   $1"
  else
    echo "FAIL $1: want [$2], got [$3]"
    failures=$((failures + 1))
  fi
}

contains() {  # contains NAME NEEDLE HAYSTACK
  if [[ "$3" == *"$2"* ]]; then
    echo "ok   $1"
  else
    echo "FAIL $1: [$2] not in [$3]"
    failures=$((failures + 1))
  fi
}

# Waits for a line matching PATTERN in FILE; the bound only keeps a broken start from hanging CTest.
wait_for() {  # wait_for FILE PATTERN
  for _ in $(seq 1 240); do
    grep -q -- "$2" "$1" 2>/dev/null && return 0
    if [[ -n "$pid" ]] && ! kill -0 "$pid" 2>/dev/null; then return 1; fi
    sleep 0.5
  done
  return 1
}

free_port() {
  local p
  for _ in $(seq 1 50); do
    p=$((20000 + RANDOM % 40000))
    (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null || { echo "$p"; return; }
  done
  echo 0
}

# An isolated user: its own config (with a download folder), cache and data; no accessibility bus.
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/share"
export NO_AT_BRIDGE=1
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$work/downloads"
echo "XDG_DOWNLOAD_DIR=\"$work/downloads\"" > "$XDG_CONFIG_HOME/user-dirs.dirs"
echo "older" > "$work/downloads/smoke.txt"
export LOREKEEP_SITE_ORIGIN=https://site.test
cat > "$work/opener.sh" <<OPENER
#!/bin/sh
printf '%s\n' "\$1" >> "$work/opened.log"
OPENER
chmod +x "$work/opener.sh"
export LOREKEEP_OPENER="$work/opener.sh"
touch "$work/opened.log"

echo "# configuration and menu without a display"
dump=$(env -u DISPLAY -u WAYLAND_DISPLAY "$bin" desktop --dump-config --data-dir "$work/data")
check "dump-config exit" 0 $?
contains "dump-config size" '"width": 1440' "$dump"
contains "dump-config minimum" '"minWidth": 1024' "$dump"
contains "dump-config scope from the site setting" '"https://site.test"' "$dump"
menu=$(env -u DISPLAY -u WAYLAND_DISPLAY "$bin" desktop --dump-menu)
contains "dump-menu quit item" '"退出砚屿"' "$menu"
err=$(LOREKEEP_SITE_ORIGIN=http://site.test "$bin" desktop --dump-config 2>&1 >/dev/null)
check "bad site origin exit" 101 $?
contains "bad site origin names the product" "砚屿" "$err"
err=$(env -u DISPLAY -u WAYLAND_DISPLAY "$bin" desktop --data-dir "$work/data" 2>&1 >/dev/null)
check "no display exit" 5 $?
contains "no display names the product" "砚屿" "$err"

echo "# the default command serves when there is no display"
env -u DISPLAY -u WAYLAND_DISPLAY "$bin" --port 0 --no-open --data-dir "$work/data" > "$work/serve.log" 2>&1 &
pid=$!
wait_for "$work/serve.log" "serving on" && echo "ok   default without display serves" || {
  echo "FAIL default without display serves"; failures=$((failures + 1)); }
kill -TERM "$pid"; wait "$pid"; pid=""

port=$(free_port)
cat > "$work/probe1.js" <<'PROBE'
const d = window.__LOREKEEP_DESKTOP__;
const refusal = async (command, args) => {
  try { await d.invoke(command, args); return 'answered'; } catch (e) { return e.message; }
};
const out = {};
out.flag = typeof d;
out.version = await d.invoke('plugin:app|version');
out.siteOrigin = d.siteOrigin;
await d.invoke('plugin:opener|open_url', { url: 'https://site.test/guide' });
out.lookalike = await refusal('plugin:opener|open_url', { url: 'https://site.test.evil.test/' });
out.mailto = await refusal('plugin:opener|open_url', { url: 'mailto:a@site.test' });
out.unknown = await refusal('plugin:app|name', {});
// The page keeps the start address's token in its storage and sends it as a header; the server
// takes no cookie.
const api = () => fetch('/rpc/_catalogue', { headers: { 'X-Lorekeep-Token': localStorage.getItem('lorekeep:session-token') ?? '' } });
out.cookieOnly = (await fetch('/rpc/_catalogue')).status;
out.api = (await api()).status;
// The interface's own link handling, through the real DesktopRuntimeService.
for (let i = 0; i < 100 && !document.documentElement.classList.contains('lk-desktop-runtime'); i++) {
  await new Promise((r) => setTimeout(r, 50));
}
out.rootClass = document.documentElement.className;
const link = document.createElement('a');
link.href = 'https://site.test/from-link';
document.body.append(link);
link.click();
out.stayed = location.origin === window.origin;
// What must survive a restart, and what the page writes while the window closes.
localStorage.setItem('lorekeep:smoke', 'kept');
document.addEventListener('visibilitychange', () => localStorage.setItem('lorekeep:smoke-hidden', document.visibilityState));
window.addEventListener('lorekeep:desktop-close', (e) => e.detail.waitUntil(
  api().then((r) => localStorage.setItem('lorekeep:smoke-closed', String(r.status)))));
// An export-like download: a blob whose address is revoked at once.
const blob = new Blob(['砚屿 smoke'], { type: 'text/plain' });
const href = URL.createObjectURL(blob);
const save = document.createElement('a');
save.href = href;
save.download = 'smoke.txt';
document.body.append(save);
save.click();
URL.revokeObjectURL(href);
return out;
PROBE

echo "# first start: the default command opens the window"
LOREKEEP_DESKTOP_PROBE="$work/probe1.js" "$bin" --port "$port" --data-dir "$work/data" > "$work/run1.log" 2> "$work/run1.err" &
pid=$!
if wait_for "$work/run1.log" "\[DesktopHost\] probe"; then
  probe=$(grep "\[DesktopHost\] probe" "$work/run1.log")
  contains "presence flag" '"flag":"object"' "$probe"
  contains "version bridge" '"version":"0.3.174"' "$probe"
  contains "site origin reaches the page" '"siteOrigin":"https://site.test"' "$probe"
  contains "look-alike refused" '"lookalike":"url not allowed by the scope: https://site.test.evil.test/"' "$probe"
  contains "mailto refused" '"mailto":"url not allowed by the scope: mailto:a@site.test"' "$probe"
  contains "other commands refused" '"unknown":"command plugin:app|name not allowed"' "$probe"
  contains "token from the start address kept by the page" '"api":200' "$probe"
  contains "no cookie opens the API" '"cookieOnly":401' "$probe"
  contains "desktop root class" 'lk-desktop-runtime' "$probe"
  contains "external link stays out of the view" '"stayed":true' "$probe"
else
  echo "FAIL the probe did not answer"; failures=$((failures + 1))
fi

win=$(xdotool search --onlyvisible --name '^砚屿$' | head -1)
check "one visible window titled 砚屿" 1 "$(xdotool search --onlyvisible --name '^砚屿$' | wc -l)"
geometry=$(xdotool getwindowgeometry "$win")
contains "size 1440x900" "Geometry: 1440x900" "$geometry"
read -r sw sh < <(xdotool getdisplaygeometry)
contains "centred" "Position: $(((sw - 1440) / 2)),$(((sh - 900) / 2))" "$geometry"
hints=$(xprop -id "$win" WM_NORMAL_HINTS)
contains "minimum size hint" "minimum size: 1024 by 680" "$hints"
if [[ "$hints" == *"maximum size"* ]]; then echo "FAIL no maximum size: $hints"; failures=$((failures + 1)); else echo "ok   no maximum size"; fi
check "window role" 'WM_WINDOW_ROLE(STRING) = "main"' "$(xprop -id "$win" WM_WINDOW_ROLE)"

wait_for "$work/run1.err" "download saved" || true
check "download saved beside an older file" "砚屿 smoke" "$(cat "$work/downloads/smoke (1).txt" 2>/dev/null)"
check "older file untouched" "older" "$(cat "$work/downloads/smoke.txt")"
wait_for "$work/opened.log" "site.test/from-link" || true
check "opener got exactly the scoped addresses" $'https://site.test/guide\nhttps://site.test/from-link' "$(cat "$work/opened.log")"

kill -TERM "$pid"; wait "$pid"
check "first run exit" 0 $?
pid=""
contains "server stopped after the window" "砚屿 stopped" "$(cat "$work/run1.log")"

echo "# second start: same origin, same web data folder"
cat > "$work/probe2.js" <<'PROBE'
return {
  kept: localStorage.getItem('lorekeep:smoke'),
  hidden: localStorage.getItem('lorekeep:smoke-hidden'),
  closed: localStorage.getItem('lorekeep:smoke-closed'),
};
PROBE
LOREKEEP_DESKTOP_PROBE="$work/probe2.js" "$bin" desktop --port "$port" --data-dir "$work/data" > "$work/run2.log" 2> "$work/run2.err" &
pid=$!
if wait_for "$work/run2.log" "\[DesktopHost\] probe"; then
  probe=$(grep "\[DesktopHost\] probe" "$work/run2.log")
  contains "local storage survives a restart" '"kept":"kept"' "$probe"
  contains "closing hid the page first" '"hidden":"hidden"' "$probe"
  contains "close listeners finished their writes" '"closed":"200"' "$probe"
else
  echo "FAIL the second probe did not answer"; failures=$((failures + 1))
fi
kill -TERM "$pid"; wait "$pid"
check "second run exit" 0 $?
pid=""

echo "# third start: the print window prints the world dossier to a PDF file"
cat > "$work/probe3.js" <<'PROBE'
const token = localStorage.getItem('lorekeep:session-token') ?? '';
const post = async (path, body) => {
  const r = await fetch(path, { method: 'POST', headers: { 'Content-Type': 'application/json', 'X-Lorekeep-Token': token }, body: JSON.stringify(body) });
  return (await r.json()).result;
};
const world = await post('/rpc/worldLibrary.createWorld', { input: { name: '雾港群岛' } });
const modules = await post('/rpc/moduleRepository.listByWorld', { worldId: world.id });
const people = modules.find((m) => m.name === '人物') ?? modules[0];
await post('/rpc/entryRepository.create', { entry: { id: 'e_smoke', worldId: world.id, moduleId: people.id, title: '林雾',
  summary: '守望灯塔的人', notes: '', tags: [], fieldValues: {}, createdAt: '2026-03-01T08:00:00.000Z', updatedAt: '2026-03-01T08:00:00.000Z' } });
const ticket = await post(`/rpc/readable-documents/${world.id}/print-page`, { mobile: false });
const out = { address: ticket.address };
// Only our print pages open a window: an external address goes to the system browser through the
// bridge, another page of ours gets none.
window.open('https://site.test/popup');
out.ownPage = window.open('/app') === null;
const win = window.open(ticket.address);
out.opened = win !== null;
if (win) win.opener = null;
return out;
PROBE
: > "$work/opened.log"
LOREKEEP_DESKTOP_PRINT_TO="$work/dossier.pdf" LOREKEEP_DESKTOP_PROBE="$work/probe3.js" "$bin" desktop --port "$port" --data-dir "$work/data" > "$work/run3.log" 2> "$work/run3.err" &
pid=$!
if wait_for "$work/run3.log" "\[DesktopHost\] probe"; then
  probe=$(grep "\[DesktopHost\] probe" "$work/run3.log")
  contains "print page kept under a random id" '"address":"/print-pages/' "$probe"
  contains "another page of ours opens no window" '"ownPage":true' "$probe"
  contains "the print page opens a window" '"opened":true' "$probe"
else
  echo "FAIL the third probe did not answer"; failures=$((failures + 1))
fi
if wait_for "$work/run3.log" "\[DesktopHost\] printed:"; then
  echo "ok   the print window printed by itself"
  check "print window titled with the page name" 1 "$(xdotool search --onlyvisible --name '^雾港群岛-world-document.pdf$' | wc -l)"
  # The CJK font's text layer names some ideographs by their Kangxi radical code points (人 as ⼈);
  # NFKC folds them back.
  text=$(pdftotext -enc UTF-8 "$work/dossier.pdf" - 2>&1 | python3 -c 'import sys, unicodedata; print(unicodedata.normalize("NFKC", sys.stdin.read()))')
  contains "PDF holds the world name" "雾港群岛" "$text"
  contains "PDF holds a module heading" "人物" "$text"
  contains "PDF holds the entry" "林雾" "$text"
  if [[ "$text" == *"保存为 PDF"* ]]; then echo "FAIL the toolbar was printed"; failures=$((failures + 1)); else echo "ok   the toolbar is not printed"; fi
else
  echo "FAIL the print window did not print"; failures=$((failures + 1))
fi
check "windows: the main one and the print page" 2 "$(xdotool search --onlyvisible --name '.' | wc -l)"
# The system browser is started without waiting for it: under load its line comes a moment later.
wait_for "$work/opened.log" "site.test/popup" || true
check "the external address went to the system browser, nothing else" "https://site.test/popup" "$(cat "$work/opened.log")"
kill -TERM "$pid"; wait "$pid"
check "third run exit" 0 $?
pid=""

echo "# fourth start: without the hook, the print request shows GTK's print dialog"
cat > "$work/probe4.js" <<'PROBE'
const token = localStorage.getItem('lorekeep:session-token') ?? '';
const post = async (path, body) => {
  const r = await fetch(path, { method: 'POST', headers: { 'Content-Type': 'application/json', 'X-Lorekeep-Token': token }, body: JSON.stringify(body) });
  return (await r.json()).result;
};
const worlds = await post('/rpc/worldRepository.listWorlds', {});
const ticket = await post(`/rpc/readable-documents/${worlds[0].id}/print-page`, { mobile: false });
return { opened: window.open(ticket.address) !== null };
PROBE
LOREKEEP_DESKTOP_PROBE="$work/probe4.js" "$bin" desktop --port "$port" --data-dir "$work/data" > "$work/run4.log" 2> "$work/run4.err" &
pid=$!
dialog=""
if wait_for "$work/run4.log" "\[DesktopHost\] probe"; then
  contains "the print page opens a window" '"opened":true' "$(grep "\[DesktopHost\] probe" "$work/run4.log")"
  for _ in $(seq 1 60); do
    dialog=$(xdotool search --onlyvisible --name '^(Print|打印)$' 2>/dev/null | head -1)
    [[ -n "$dialog" ]] && break
    sleep 0.5
  done
fi
if [[ -n "$dialog" ]]; then echo "ok   the print dialog is shown"; else echo "FAIL no print dialog"; failures=$((failures + 1)); fi
# Told to stop while the dialog is open, the program cancels it and closes in order (bounded: a
# dialog left running would keep it alive).
kill -TERM "$pid"
for _ in $(seq 1 40); do kill -0 "$pid" 2>/dev/null || break; sleep 0.5; done
if kill -0 "$pid" 2>/dev/null; then echo "FAIL still running with the dialog open"; failures=$((failures + 1)); kill -KILL "$pid"; fi
wait "$pid"
check "fourth run exit with the dialog open" 0 $?
pid=""
contains "server stopped after the dialog" "砚屿 stopped" "$(cat "$work/run4.log")"

if ((failures > 0)); then
  echo "--- run1.log"; cat "$work/run1.log"; echo "--- run1.err"; cat "$work/run1.err"
  echo "--- run2.log"; cat "$work/run2.log" 2>/dev/null; echo "--- run2.err"; cat "$work/run2.err" 2>/dev/null
  echo "--- run3.log"; cat "$work/run3.log" 2>/dev/null; echo "--- run3.err"; cat "$work/run3.err" 2>/dev/null
  echo "--- run4.log"; cat "$work/run4.log" 2>/dev/null; echo "--- run4.err"; cat "$work/run4.err" 2>/dev/null
  echo "$failures check(s) failed"
  exit 1
fi
echo "all desktop smoke checks passed"
