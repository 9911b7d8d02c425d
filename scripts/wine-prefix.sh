#!/usr/bin/env bash
# Sourced by the scripts that run Windows programs: makes the project's private
# Wine prefix once, and keeps one wineserver running while the caller works
# (each Wine start then takes a fraction of a second instead of seconds).
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export WINEPREFIX=${WINEPREFIX:-$(cd "$here/.." && pwd)/build/wineprefix}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win32

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  wineboot --init </dev/null >/dev/null 2>&1
  wineserver -w
  # A crashing test must fail, not wait for someone to close a dialog.
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f </dev/null >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f </dev/null >/dev/null 2>&1
  wineserver -w
fi

# The server must not inherit our pipes, or whatever reads them never ends.
# It daemonises itself once it is ready, so later Wine starts find it. One
# may be running already for this prefix (left by an earlier script or run
# by hand): it then refuses to start a second and exits 2, which is no error.
setsid wineserver -p </dev/null >/dev/null 2>&1 || true
stop_wineserver() { wineserver -k </dev/null >/dev/null 2>&1 || true; }
# Wine's service processes start with the first program and then live as long
# as the server: start them now, so they don't inherit a test runner's pipes.
wine cmd /c exit </dev/null >/dev/null 2>&1 || true
