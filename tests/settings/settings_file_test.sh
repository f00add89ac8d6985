#!/usr/bin/env bash
# The production settings file end to end, without building: make-settings.sh writes a private file
# of valid values with a matching RSA pair and fresh keys each time, refuses to overwrite one or
# to write into the repository; a configure with a value of the wrong form names the field and the
# form it must have, and never shows the value.
#   settings_file_test.sh SOURCE_DIR
set -euo pipefail
repo=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
value_of() { sed -n "s/^set($1 \"\(.*\)\")$/\1/p" "$2"; }

make=("$repo/scripts/make-settings.sh" --http-port 8080 --https-port 8443 staging.example)
"${make[@]}" "$scratch/a.cmake" >/dev/null
"${make[@]}" "$scratch/b.cmake" >/dev/null

[ "$(stat -c %a "$scratch/a.cmake")" = 600 ] || fail "the settings file is readable by others"
cat > "$scratch/check.cmake" <<CHECK
include($repo/cmake/SettingsForm.cmake)
include(\${FILE})
vorn_settings_form_errors(bad)
if(bad)
  message(FATAL_ERROR "\${bad}")
endif()
CHECK
cmake -DFILE="$scratch/a.cmake" -P "$scratch/check.cmake" || fail "the made values are not of their forms"
[ "$(value_of VORN_API_HOST "$scratch/a.cmake")" = "api.staging.example:8443" ] || fail "API host"
[ "$(value_of VORN_GAME_PAGE_URL "$scratch/a.cmake")" = "http://www.staging.example:8080/server/tarnu-1.html" ] ||
  fail "game page address"

# The public key is the private key's own half.
value_of VORN_RSA_PRIVATE_KEY "$scratch/a.cmake" | base64 -d > "$scratch/private.der"
openssl pkey -inform DER -in "$scratch/private.der" -pubout -outform DER 2>/dev/null | base64 -w0 > "$scratch/derived"
[ "$(cat "$scratch/derived")" = "$(value_of VORN_RSA_PUBLIC_KEY "$scratch/a.cmake")" ] || fail "the RSA pair does not match"

for name in VORN_SIGNING_KEY VORN_RSA_PRIVATE_KEY VORN_AID VORN_WECHAT_APP_ID VORN_DEFAULT_SECRET; do
  [ "$(value_of $name "$scratch/a.cmake")" != "$(value_of $name "$scratch/b.cmake")" ] || fail "$name is the same twice"
done

"${make[@]}" "$scratch/a.cmake" 2>/dev/null && fail "an existing settings file was overwritten"
"${make[@]}" "$repo/settings/made.cmake" 2>/dev/null && fail "a settings file was written into the repository"
[ ! -e "$repo/settings/made.cmake" ] || { rm -f "$repo/settings/made.cmake"; fail "it was left in the repository"; }

# A configure with a wrong value: the field and its form are named, the value never shown.
secret=0123456789abcdefSHOWNVALUE
sed "s/^set(VORN_SIGNING_KEY .*/set(VORN_SIGNING_KEY \"$secret\")/; /^set(VORN_AID /d" "$scratch/a.cmake" > "$scratch/bad.cmake"
if cmake -S "$repo" -B "$scratch/build" -DVORN_PRODUCTION_SETTINGS="$scratch/bad.cmake" -DVORN_BENCH=OFF \
    >"$scratch/configure.log" 2>&1; then
  fail "a value of the wrong form was accepted"
fi
grep -q "VORN_SIGNING_KEY is not of its form: expected 32 lowercase hexadecimal digits" "$scratch/configure.log" ||
  fail "the wrong value's field and form are not named"
grep -q "VORN_AID is missing: expected 6 decimal digits" "$scratch/configure.log" || fail "the missing field is not named"
grep -q "SHOWNVALUE" "$scratch/configure.log" && fail "the configure output shows the wrong value"
grep -q "$(value_of VORN_RSA_PRIVATE_KEY "$scratch/a.cmake" | cut -c1-40)" "$scratch/configure.log" &&
  fail "the configure output shows a key"

[ $failures -eq 0 ] || { tail -20 "$scratch/configure.log" >&2; exit 1; }
echo "settings file: all checks passed"
