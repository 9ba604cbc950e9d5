#!/usr/bin/env bash
# scripts/run-program on a new user's empty folders: the sample job is
# copied into the data folder and recorded as the last job, the program is
# started with its arguments, and a second run leaves the user's files alone.
#
#   test_run_program.sh RUN_PROGRAM MAKE_SAMPLE_JOB STAGED_INSTALL_FOLDER
set -euo pipefail
run_program="$1"; tool="$2"; install="$3"

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$tmp/bin"
ln -s "$tool" "$tmp/bin/make-sample-job"
cat > "$tmp/bin/vlxwin32" <<'PROGRAM'
#!/bin/sh
echo "started $*" > "$VLX_TEST_STARTED"
PROGRAM
chmod +x "$tmp/bin/vlxwin32"

export VLXWIN32_HOME="$install"
export VLXWIN32_DATA="$tmp/my data.d/vlxdata"   # a blank and a dot, as users have
export XDG_CONFIG_HOME="$tmp/config"
export QT_QPA_PLATFORM=offscreen
export VLX_TEST_STARTED="$tmp/started"
settings="$XDG_CONFIG_HOME/vlxwin32/vlxwin32.cfg"
job="$VLXWIN32_DATA/sample/sample.vlx"

"$run_program" "$tmp/bin/vlxwin32" -a "two words"
[ "$(cat "$VLX_TEST_STARTED")" = "started -a two words" ] || fail "program not started with its arguments"
cmp -s "$job" "$install/sample/sample.vlx" || fail "sample job not copied"
[ "$(wc -l < "$settings")" -eq 362 ] || fail "settings file not complete"
[ "$(sed -n 325p "$settings")" = "$VLXWIN32_DATA/sample" ] || fail "last job folder: $(sed -n 325p "$settings")"
[ "$(sed -n 326p "$settings")" = "sample" ] || fail "last job name: $(sed -n 326p "$settings")"
# Apart from the last job, the defaults of the install folder.
diff <(sed '325,326d' "$settings") <(sed '325,326d' "$install/vlxwin32.cfg") >/dev/null ||
  fail "settings differ from the defaults"

# Later runs: the user's settings and jobs stay as they are.
echo "user's settings" > "$settings"
echo "user's job" > "$job"
rm -f "$VLX_TEST_STARTED"
"$run_program" "$tmp/bin/vlxwin32"
[ -f "$VLX_TEST_STARTED" ] || fail "program not started the second time"
[ "$(cat "$settings")" = "user's settings" ] || fail "settings file overwritten"
[ "$(cat "$job")" = "user's job" ] || fail "job overwritten"

# Without the tool beside the program it still starts.
rm "$tmp/bin/make-sample-job" "$settings"
rm -f "$VLX_TEST_STARTED"
"$run_program" "$tmp/bin/vlxwin32"
[ -f "$VLX_TEST_STARTED" ] || fail "program not started without the tool"
[ ! -e "$settings" ] || fail "settings written without the tool"
echo "run-program first run: ok"
