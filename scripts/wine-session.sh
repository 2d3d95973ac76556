# shellcheck shell=bash
# Sourced by scripts/test-windows.sh and scripts/screenshots.sh: the Windows
# build's configure step, and a wine session for its programs (a virtual
# display, the wine prefix, the native module simulator on 127.0.0.1).
# The caller defines fail() and calls wine_session_stop when it ends.

wine_session_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
wine_display_pid='' sim_pid='' sim_port='' alarm_port=''

# Wine's 64-bit loader, called directly for the 64-bit prefix: Debian's
# `wine` wrapper starts the 32-bit loader whenever wine32 is installed, and
# that fails on a kernel that runs no 32-bit programs. The 64-bit loader
# starts the 32-bit one itself for an i686 program.
WINELOADER=$(command -v wine64 || echo /usr/lib/wine/wine64)
export WINELOADER
winepath() { "$WINELOADER" winepath "$@" | tr -d '\r'; }

# Whether this machine's kernel runs 32-bit x86 programs, asked of the i386
# dynamic loader that wine32 brings, within a time-out so that the probe
# cannot hang. ZAL_32BIT_PROBE stands in for the probe command. Answers yes
# or no; fails when the loader is missing (wine32 is not installed).
runs_32bit_programs() {
  local status=0
  # shellcheck disable=SC2086
  timeout 10 ${ZAL_32BIT_PROBE:-/lib/ld-linux.so.2 --version} >/dev/null 2>&1 || status=$?
  case $status in
    0) echo yes ;;
    127) fail "no 32-bit loader to probe with (package wine32:i386)" ;;
    *) echo no ;;  # 126: "Exec format error"; 124: the probe hung
  esac
}

# Configures the Windows build of one architecture; warnings are errors
# with CI=true, as in the Linux builds, and like the Linux test builds each
# target's files are compiled a few at a time as one, with line tables only.
windows_configure() { # arch, build folder
  local werror=OFF
  [ "${CI:-}" = true ] && werror=ON
  timeout 300 cmake -S "$wine_session_root" -B "$2" \
    --toolchain "$wine_session_root/cmake/mingw-w64-$1.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZAL_WERROR=$werror -DCMAKE_UNITY_BUILD=ON \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null
}

# Starts Xvfb and the wine prefix `folder`/wineprefix for the session.
wine_session_start() { # folder
  local folder=$1 fifo display_number key
  export WINEPREFIX=$folder/wineprefix WINEDEBUG=-all
  # No Mono or Gecko installers: they would wait for a user.
  export WINEDLLOVERRIDES="mscoree=;mshtml="
  mkdir -p "$folder"
  # The dialogs are real windows: one virtual display for the whole wine
  # session, at 96 DPI, its number told by the server itself.
  fifo=$folder/xvfb-display
  rm -f "$fifo"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  wine_display_pid=$!
  read -r -t 30 display_number <"$fifo" || fail "Xvfb did not start"
  rm -f "$fifo"
  export DISPLAY=:$display_number

  echo "== Wine prefix $WINEPREFIX (the first start takes a while)"
  timeout 300 "$WINELOADER" wineboot --init >/dev/null 2>&1 || fail "wine could not start its prefix"
  # Every window inside one virtual desktop: without a window manager, wine
  # waits on X11 for focus changes (about 2 s for each closed message box).
  for key in 'HKCU\Software\Wine\Explorer /v Desktop /d Default' \
             'HKCU\Software\Wine\Explorer\Desktops /v Default /d 1280x1024'; do
    # shellcheck disable=SC2086
    timeout 60 "$WINELOADER" reg add $key /f >/dev/null 2>&1 || fail "wine could not set up its virtual desktop"
  done
  # A new prefix's desktop started before these settings existed.
  wine_session_restart
}

# Ends the wine session's programs; the next wine program starts it afresh,
# with the settings written meanwhile.
wine_session_restart() {
  timeout 30 wineserver -k 2>/dev/null || true
  timeout 30 wineserver -w 2>/dev/null || true
}

# The Chinese texts in the CJK font of fonts-wqy-microhei instead of boxes
# (docs/windows.md): the dialogs' Latin fonts link to it, and it replaces
# SimSun, which a Chinese locale puts behind "MS Shell Dlg".
wine_link_cjk_font() {
  local face
  for face in Tahoma "MS Shell Dlg" "MS Shell Dlg 2"; do
    timeout 60 "$WINELOADER" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
      /v "$face" /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f >/dev/null 2>&1 ||
      fail "wine could not link the CJK font"
  done
  # The fields of wine's address control take the face of MS Sans Serif,
  # not the dialog's: the dialog's font here too.
  timeout 60 "$WINELOADER" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
    /v "MS Sans Serif" /d SimSun /f >/dev/null 2>&1 || fail "wine could not substitute MS Sans Serif"
  # The names reach wine as UTF-8 only in a UTF-8 locale.
  for face in SimSun 宋体 NSimSun 新宋体; do
    env LC_ALL=C.UTF-8 timeout 60 "$WINELOADER" reg add 'HKCU\Software\Wine\Fonts\Replacements' \
      /v "$face" /d 'WenQuanYi Micro Hei' /f >/dev/null 2>&1 || fail "wine could not replace $face"
  done
  wine_session_restart
}

# A UDP port below the ephemeral range that nothing holds, for the simulator's alarms.
free_udp_port() {
  local candidate
  for _ in $(seq 50); do
    candidate=$((20000 + RANDOM % 12000))
    if command -v ss >/dev/null && [ -n "$(ss -Hlun "( sport = :$candidate )")" ]; then continue; fi
    echo "$candidate"
    return 0
  done
  return 1
}

# Starts the native simulator on 127.0.0.1, a TCP port of its choosing, its
# alarms to a free UDP port; sets sim_pid, sim_port and alarm_port.
start_simulator() { # program, log file, further simulator options...
  local program=$1 log=$2
  shift 2
  alarm_port=$(free_udp_port) || fail "no free UDP port for the simulator's alarms"
  "$program" --port 0 --bind 127.0.0.1 --alarm-port "$alarm_port" "$@" >"$log" 2>&1 &
  sim_pid=$!
  sim_port=
  for _ in $(seq 100); do
    sim_port=$(sed -n 's/^m360sim listening on 127\.0\.0\.1:\([0-9]*\),.*/\1/p' "$log")
    [ -n "$sim_port" ] && break
    kill -0 "$sim_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$sim_port" ] || { cat "$log" >&2; fail "the simulator did not start"; }
  echo "== Simulator on 127.0.0.1:$sim_port, alarms to 127.0.0.1:$alarm_port"
}

stop_simulator() {
  if [ -n "$sim_pid" ]; then
    kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
    sim_pid=
  fi
  return 0
}

wine_session_stop() {
  stop_simulator
  if [ -n "${WINEPREFIX:-}" ]; then
    timeout 30 wineserver -k 2>/dev/null || true
  fi
  if [ -n "$wine_display_pid" ]; then
    kill "$wine_display_pid" 2>/dev/null || true
    wine_display_pid=
  fi
  return 0
}
