#!/bin/bash
# The configuration dialog end to end: the real saver started with /c under Xvfb, driven with
# xdotool keys and clicks, checked through the settings file it writes.
#   config_dialog_e2e.sh <saver executable> <output folder>
set -u
exe=$(realpath "$1")
out=$(realpath -m "$2")
title='^Gravemoor 3D Screensaver Konfiguration$'

for tool in xvfb-run xdotool import; do
    if ! command -v $tool > /dev/null; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

# A display of our own. Two servers started at the same moment may pick the same number, so the
# search starts at a random one, and a run whose server did not come up is tried again.
if [ -z "${GRAVEMOOR_E2E_INNER:-}" ]; then
    rm -rf "$out"
    mkdir -p "$out"
    marker="$out/.display-up"
    for attempt in 1 2 3 4; do
        rm -f "$marker"
        GRAVEMOOR_E2E_INNER="$marker" xvfb-run -a -n $((100 + RANDOM % 20000)) \
            -s "-screen 0 1024x768x24 -nolisten tcp -noreset" "$0" "$@"
        rc=$?
        [ -e "$marker" ] && exit $rc
        sleep $attempt
    done
    echo "no X server could be started"
    exit 1
fi
touch "$GRAVEMOOR_E2E_INNER"

export NO_AT_BRIDGE=1  # no accessibility bus under Xvfb
# The cases drive the German dialog, whatever the machine's locale.
unset LC_ALL LC_MESSAGES
export LANG=de_DE.UTF-8
failures=0
case_name=
pid=
window=

fail() {
    echo "FAIL [$case_name]: $*"
    failures=$((failures + 1))
}

# A case of its own: private settings and runtime folders, and its own working folder.
fresh_case() {
    case_name=$1
    local dir="$out/$case_name"
    mkdir -p "$dir/config" "$dir/run"
    chmod 700 "$dir/run"
    export XDG_CONFIG_HOME="$dir/config" XDG_RUNTIME_DIR="$dir/run"
    settings="$XDG_CONFIG_HOME/gravemoor/registry.reg"
    cd "$dir" || exit 1
}

start_dialog() {
    "$exe" /c "$@" > stdout.txt 2> stderr.txt &
    pid=$!
    window=
    for _ in $(seq 1 200); do
        window=$(xdotool search --name "$title" 2> /dev/null | head -1)
        [ -n "$window" ] && break
        if ! kill -0 $pid 2> /dev/null; then
            break
        fi
        sleep 0.1
    done
    if [ -z "$window" ]; then
        fail "no window titled with the configuration caption appeared"
        cat stderr.txt
        stop_dialog
        return 1
    fi
    # The window is mapped and drawn once it has the focus.
    xdotool windowfocus --sync "$window" 2> /dev/null
    sleep 0.3
    return 0
}

keys() {
    xdotool key --delay 80 "$@"
}

# Waits for the dialog to end by itself; its exit status is in $status.
wait_dialog() {
    status=
    for _ in $(seq 1 100); do
        if ! kill -0 $pid 2> /dev/null; then
            wait $pid
            status=$?
            return 0
        fi
        sleep 0.1
    done
    fail "the dialog did not close"
    stop_dialog
    return 1
}

stop_dialog() {
    if [ -n "$pid" ] && kill -0 $pid 2> /dev/null; then
        kill $pid
        wait $pid 2> /dev/null
    fi
    pid=
}

# The value `name` of the settings file as a decimal number; empty when it is not there.
value() {
    local hex
    hex=$(grep -i "^\"$1\"=dword:" "$settings" 2> /dev/null | head -1 | sed 's/.*=dword://' | tr -d '\r')
    [ -n "$hex" ] && echo $((16#$hex))
}

expect_value() {
    local got
    got=$(value "$1")
    if [ "$got" != "$2" ]; then
        fail "$1 is '${got}', expected '$2'"
    fi
}

value_count() {
    local n
    n=$(grep -c '=dword:' "$settings" 2> /dev/null)
    echo "${n:-0}"
}

# The settings the shipped defaults give, as OK writes them (booleans 2/1), except the mode,
# which the display decides.
expect_defaults() {
    expect_value ShowFPS 1
    expect_value ExitOnMouseMove 1
    expect_value ShowTime 2
    expect_value Music 2
    expect_value SFX 2
    expect_value MusicVolume 75
    expect_value UseDesktopSettings 2
    expect_value DigClock_24H 2
    expect_value GmCntrl 100
    expect_value UPS 2
}

write_settings() {
    mkdir -p "$(dirname "$settings")"
    printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Velkaro Studio\\Gravemoor 3D Screensaver]\r\n' > "$settings"
    local pair
    for pair in "$@"; do
        printf '"%s"=dword:%08x\r\n' "${pair%%=*}" "${pair#*=}" >> "$settings"
    done
}

# --- The dialog appears; Enter is OK and writes every value. ---
fresh_case enter_writes_all
if start_dialog; then
    import -window root "$out/config_dialog.png"
    keys Return
    wait_dialog && [ "$status" != 0 ] && fail "exit status $status after OK"
    count=$(value_count)
    [ "$count" = 14 ] || fail "$count values written, expected 14"
    expect_defaults
    for name in Width Height BitCount; do
        [ -n "$(value $name)" ] || fail "$name missing"
    done
    cp "$settings" "$out/first_run.reg"
fi

# --- OK in a second run writes the same file. ---
if [ -f "$out/first_run.reg" ] && start_dialog; then
    keys Return
    wait_dialog
    cmp -s "$settings" "$out/first_run.reg" || fail "the second OK wrote a different file"
fi

# --- Escape is Cancel and leaves the file as it was. ---
fresh_case escape_keeps_file
write_settings ShowFPS=2 MusicVolume=40 GmCntrl=150
cp "$settings" before.reg
if start_dialog; then
    keys Tab Right Tab space Escape
    wait_dialog
    cmp -s "$settings" before.reg || fail "Escape changed the settings file"
fi

# --- A click on "FPS anzeigen", then OK. ---
fresh_case click_show_fps
if start_dialog; then
    eval "$(xdotool getwindowgeometry --shell "$window")"
    # The check box heads the options group at the right-hand edge, under the picture.
    xdotool mousemove --sync $((X + WIDTH - 140)) $((Y + 241)) click 1
    sleep 0.3
    import -window root "$out/after_fps_click.png"
    keys Return
    wait_dialog
    expect_value ShowFPS 2
fi

# --- Page keys on the volume slider move it by the page step of 10 (Page Up towards the left
# end, as on a track bar); End reaches the top of the range. ---
for page in "Next 85" "Prior 65" "End 100"; do
    set -- $page
    fresh_case "volume_page_$1"
    if start_dialog; then
        keys Tab "$1" Return
        wait_dialog
        expect_value MusicVolume "$2"
    fi
done

# --- Arrow keys on either slider, then OK: what the slider shows is stored. ---
fresh_case volume_arrows
if start_dialog; then
    keys Tab Right Right Right Left Return
    wait_dialog
    expect_value MusicVolume 77
fi
fresh_case gamma_arrows
if start_dialog; then
    keys Tab Tab Tab Tab Left Left Return
    wait_dialog
    expect_value GmCntrl 98
    expect_value MusicVolume 75
fi

# --- Restore Defaults, then OK. ---
fresh_case restore_defaults
write_settings ShowFPS=2 ExitOnMouseMove=2 ShowTime=1 Music=1 SFX=1 MusicVolume=20 UseDesktopSettings=1 \
    DigClock_24H=1 GmCntrl=180 UPS=1
if start_dialog; then
    # Backwards from the first control: Cancel, OK, Restore Defaults; then forwards to OK.
    keys shift+Tab shift+Tab shift+Tab Return Tab Return
    wait_dialog
    expect_defaults
fi

# --- The About box opens over the dialog; Escape closes it, then the dialog. ---
fresh_case about_box
if start_dialog; then
    # Backwards from the first control: Cancel, OK, Restore Defaults, About.
    keys shift+Tab shift+Tab shift+Tab shift+Tab Return
    about=
    for _ in $(seq 1 50); do
        about=$(xdotool search --name '^Über$' 2> /dev/null | head -1)
        [ -n "$about" ] && break
        sleep 0.1
    done
    if [ -z "$about" ]; then
        fail "no About box"
    else
        sleep 0.3
        import -window root "$out/about_box.png"
        keys Escape
        sleep 0.5
        [ -z "$(xdotool search --name '^Über$' 2> /dev/null)" ] || fail "Escape left the About box open"
        kill -0 $pid 2> /dev/null || fail "closing the About box ended the dialog"
    fi
    keys Escape
    wait_dialog
    [ "$(value_count)" = 0 ] || fail "Cancel after the About box wrote settings"
fi

# --- SIGTERM with the About box open ends the box and the dialog as Cancel does. ---
fresh_case about_box_sigterm
if start_dialog; then
    keys shift+Tab shift+Tab shift+Tab shift+Tab Return
    about=
    for _ in $(seq 1 50); do
        about=$(xdotool search --name '^Über$' 2> /dev/null | head -1)
        [ -n "$about" ] && break
        sleep 0.1
    done
    if [ -z "$about" ]; then
        fail "no About box"
        stop_dialog
    else
        kill -TERM $pid
        wait_dialog && { [ "$status" = 0 ] || fail "exit status $status after SIGTERM"; }
        [ "$(value_count)" = 0 ] || fail "SIGTERM wrote settings"
    fi
fi

# --- Odd stored values: zeros keep the defaults, beyond-range values stay unless moved. ---
fresh_case odd_values
write_settings ShowFPS=0 ShowTime=0 Music=7 MusicVolume=500 GmCntrl=255 Width=1234 Height=567 BitCount=24 FSAA=5
if start_dialog --log; then
    import -window root "$out/odd_values.png"
    keys Return
    wait_dialog
    expect_value ShowFPS 1
    expect_value ShowTime 2
    expect_value Music 2
    expect_value MusicVolume 500
    expect_value GmCntrl 255
    # The display's modes replace one it has not got, once the adapters are enumerated.
    if grep -q "Enumerate Device List complete" Config_Log.txt; then
        [ "$(value Width)" != 1234 ] || fail "a mode the display has not got was written back"
    else
        echo "note [$case_name]: no device enumeration in Config mode, the stored mode stays"
    fi
fi

# --- While the dialog is open, a saver or a second dialog ends at once. ---
fresh_case second_instance
if start_dialog; then
    for mode in /s /c; do
        timeout 10 "$exe" $mode > second.txt 2>&1
        code=$?
        [ $code = 124 ] && fail "$mode did not end while the dialog was open"
        [ $code = 0 ] || fail "$mode ended with status $code"
    done
    [ "$(xdotool search --name "$title" 2> /dev/null | wc -l)" = 1 ] || fail "more than one dialog window"
    kill -0 $pid 2> /dev/null || fail "the open dialog went away"
    keys Escape
    wait_dialog
fi

# --- Without a display /c says so and fails. ---
fresh_case no_display
DISPLAY= WAYLAND_DISPLAY= timeout 10 "$exe" /c > stdout.txt 2> stderr.txt
code=$?
[ $code = 1 ] || fail "exit status $code without a display, expected 1"
grep -qx "gravemoor: the configuration dialog needs a display" stderr.txt ||
    fail "no message about the missing display: $(cat stderr.txt)"

echo "screenshots in $out"
if [ $failures -gt 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "all dialog cases passed"
