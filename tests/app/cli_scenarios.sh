#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The command line end to end inside with-desktop.sh, first with no Binzo running (the command
# opens the store itself), then asking the running app; and the Start at login switch:
#   cli_scenarios.sh BINZO
set -euo pipefail
source "$(dirname "$0")/../harness/scenario-lib.sh"

binzo=$1
work=$(mktemp -d)
log=$work/app.log
app=
db=$XDG_DATA_HOME/binzo/binzo.sqlite3
prefs=$XDG_CONFIG_HOME/binzo/preferences.json
token=ghp_0123456789abcdefghijABCDEFGHIJ012345

uses() { sqlite3 -readonly "$db" "SELECT useCount FROM Entry WHERE label = '$1'"; }
fingerprint() { sqlite3 -readonly "$db" "SELECT * FROM Binzo; SELECT * FROM Entry" | md5sum; }

# check EXIT_CODE TEXT_ON_STDERR COMMAND...: runs a command and checks how it ended.
check() {
  local want=$1 says=$2 got=0
  shift 2
  "$@" >"$work/out" 2>"$work/err" </dev/null || got=$?
  ((got == want)) || fail "'$*' exited $got, not $want: $(cat "$work/err")"
  [[ -z $says ]] || grep -qF -- "$says" "$work/err" || fail "'$*' did not say '$says': $(cat "$work/err")"
}
add() { printf '%s\n' "$3" | "$binzo" add --binzo "$1" --label "$2" >/dev/null 2>&1; }

# The same table either way; MODE names the entries so the second round starts clean.
command_table() {
  local mode=$1
  add Personal "Phone $mode" "+41 79 555 01 23" || fail "add Phone $mode"
  add "API Keys" "Token $mode" "$token" || fail "add Token $mode"
  [[ $("$binzo" list --json | jq -r ".[] | select(.label == \"Token $mode\") | .isSensitive") == true ]] ||
    fail "a recognised token was not stored sensitive"
  check 0 "" "$binzo" list
  check 1 "no binzo is named" "$binzo" list --binzo Travel
  check 1 "no binzo is named" sh -c "echo x | '$binzo' add --binzo Travel --label X"
  check 2 "already holds" sh -c "echo x | '$binzo' add --binzo Personal --label 'phone $mode'"
  check 2 "value (read from standard input) is empty" sh -c ": | '$binzo' add --binzo Bank --label E"
  check 2 "--label is required" "$binzo" add --binzo Bank
  check 1 "no entry is labelled" "$binzo" copy "Fax $mode"
  check 2 "add --reveal" "$binzo" get "token $mode"
  check 0 "" "$binzo" get "token $mode" --reveal
  [[ $(cat "$work/out") == "$token" ]] || fail "get --reveal printed $(cat "$work/out")"
  check 2 "not a usable export" sh -c "echo '{}' > '$work/bad.json'; '$binzo' import '$work/bad.json'"
  check 2 "cannot read" "$binzo" import "$work/missing.json"

  local before
  before=$(uses "Phone $mode")
  check 0 "Copied Phone $mode" "$binzo" copy "phone $mode"
  wait_until 20 clipboard_is "+41 79 555 01 23" || fail "copy left '$(clipboard)' on the clipboard"
  (($(uses "Phone $mode") == before + 1)) || fail "copy did not count the use"
  sleep 0.5
  clipboard_is "+41 79 555 01 23" || fail "the copied value did not outlive the command"
}

step "no Binzo running: the command opens the store, copy keeps the clipboard itself"
command_table alone
jq '. + {"binzo.clipboardClearSeconds": 1}' "$prefs" >"$work/prefs" && cp "$work/prefs" "$prefs"
check 0 "Copied Token alone" "$binzo" copy "token alone"
wait_until 20 clipboard_is "$token" || fail "the secret was not copied"
timeout 2 xclip -o -selection clipboard -t TARGETS | grep -q x-kde-passwordManagerHint ||
  fail "the secret was copied without its mark for clipboard managers"
wait_until 40 clipboard_empty || fail "the secret stayed on the clipboard after its second"

step "export and import through files: a wrong passphrase and a cut file change nothing"
exec 3<<<"correct horse battery"
check 0 "1 sensitive value encrypted" "$binzo" export "$work/all.binzo" --with-secrets --passphrase-fd 3
! grep -qa "$token" "$work/all.binzo" || fail "the secret is readable in the encrypted export"
[[ $(stat -c %a "$work/all.binzo") == 600 ]] || fail "the export is readable by others"
check 0 "left out" "$binzo" export "$work/plain.json"
! grep -q "$token" "$work/plain.json" || fail "a plain export holds a secret"
jq -e '.version == 1 and (.entries | length) == 2' "$work/plain.json" >/dev/null || fail "plain export"
before=$(fingerprint)
head -c 300 "$work/all.binzo" >"$work/cut.binzo"
exec 3<<<"correct horse battery"
check 2 "is damaged; nothing was imported" "$binzo" import "$work/cut.binzo" --passphrase-fd 3
exec 3<<<"wrong horse battery"
check 2 "wrong passphrase" "$binzo" import "$work/all.binzo" --passphrase-fd 3
check 2 "no passphrase" setsid -w "$binzo" import "$work/all.binzo"
[[ $(fingerprint) == "$before" ]] || fail "a refused import changed the store"
mv "$XDG_DATA_HOME/binzo" "$work/old-data"
exec 3<<<"correct horse battery"
check 0 "" "$binzo" import "$work/all.binzo" --passphrase-fd 3
grep -q "added 3 binzos and 2 entries" "$work/out" || fail "import reported: $(cat "$work/out")"
[[ $(fingerprint) == "$before" ]] || fail "export then import into an empty store changed the store"
[[ $("$binzo" get "token alone" --reveal) == "$token" ]] || fail "the secret did not come back"
exec 3<<<"correct horse battery"
check 0 "" "$binzo" import "$work/all.binzo" --passphrase-fd 3
grep -q "added 0 binzos and 0 entries" "$work/out" || fail "a second import added: $(cat "$work/out")"

step "Binzo running: commands ask it, and its panel sees what they did"
jq '. + {"binzo.hasOnboarded": true}' "$prefs" >"$work/prefs" && cp "$work/prefs" "$prefs"
: >"$log"
start_app
command_table app
add Personal Quokka "quokka at the door" || fail "add Quokka"
show_panel
xdotool type --delay 20 quokka
sleep 0.3
xdotool key Return
wait_until 30 clipboard_is "quokka at the door" ||
  fail "the panel does not know the entry a command added"

step "Start Binzo at login writes and removes the autostart entry"
entry=$XDG_CONFIG_HOME/autostart/binzo.desktop
for _ in 1 2 3; do
  tray_click 3 Down Down Return
  wait_until 20 shown 'Binzo Settings' && break
  xdotool key Escape
done
shown 'Binzo Settings' || fail "Settings… did not open the settings window"
geometry 'Binzo Settings'
[[ ! -e $entry ]] || fail "start at login is on by default"
xdotool mousemove $((X + 443)) $((Y + 439)) click 1
wait_until 20 test -e "$entry" || fail "the switch wrote no autostart entry"
grep -qxF "Exec=$binzo" "$entry" || fail "the entry does not start this binary: $(cat "$entry")"
desktop-file-validate "$entry" || fail "the autostart entry is not a valid desktop entry"
xdotool mousemove $((X + 443)) $((Y + 439)) click 1
wait_until 20 test ! -e "$entry" || fail "the switch did not remove the autostart entry"

stop_app
rm -rf "$work"
echo "cli scenarios passed"
