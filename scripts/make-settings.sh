#!/usr/bin/env bash
# Writes a fresh production settings file for a maker's own servers, e.g. a staging server:
# the hosts from the arguments, every id and key drawn at random (the RSA pair of the checked
# lengths included). The file is readable by its owner only and must lie outside the repository.
#
#   scripts/make-settings.sh [options] DOMAIN OUTPUT
#     DOMAIN   the maker's domain: the API (api.), page (www.), forum (bbs.) and probe (probe.)
#              hosts lie under it, and the login cookies are set for .DOMAIN
#     OUTPUT   the settings file to write (it must not exist yet)
#   options:
#     --http-port N          port of the plain-HTTP hosts (page, forum); default 80
#     --https-port N         port of the HTTPS hosts (API, probe); default 443
#     --wechat-host HOST     host of WeChat's token service     } default: the loopback stand-in's
#     --weibo-host HOST      host of Weibo's redirect page      } (api.wechat.localhost, ...) at the
#     --receipt-host HOST    host of the receipt verification   } HTTPS port
#     --reachability-host H  public host watched for reachability; default www.DOMAIN
#     --ca FILE              CA certificate (PEM) the client trusts instead of the system's store
#
# Then: cmake -S . -B build -DVORN_PRODUCTION_SETTINGS=OUTPUT (see README.md, "Production build").
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"

usage() { sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//' >&2; exit "${1:-2}"; }

http_port="" https_port="" wechat="" weibo="" receipt="" reachability="" ca=""
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --http-port) http_port=${2:?}; shift 2 ;;
    --https-port) https_port=${2:?}; shift 2 ;;
    --wechat-host) wechat=${2:?}; shift 2 ;;
    --weibo-host) weibo=${2:?}; shift 2 ;;
    --receipt-host) receipt=${2:?}; shift 2 ;;
    --reachability-host) reachability=${2:?}; shift 2 ;;
    --ca) ca=${2:?}; shift 2 ;;
    -h|--help) usage 0 ;;
    -*) echo "make-settings: unknown option $1" >&2; usage ;;
    *) args+=("$1"); shift ;;
  esac
done
[ ${#args[@]} -eq 2 ] || usage
domain=${args[0]}
output=${args[1]}

for port in "$http_port" "$https_port"; do
  [[ -z "$port" || "$port" =~ ^[0-9]+$ ]] || { echo "make-settings: a port is a decimal number" >&2; exit 2; }
done
if [ -e "$output" ]; then
  echo "make-settings: $output exists already; a settings file is made fresh, never overwritten" >&2
  exit 1
fi
out_dir=$(cd "$(dirname "$output")" && pwd)
output="$out_dir/$(basename "$output")"
case "$output/" in
  "$repo"/*) echo "make-settings: the settings file must lie outside the repository" >&2; exit 1 ;;
esac
if [ -n "$ca" ]; then
  ca="$(cd "$(dirname "$ca")" && pwd)/$(basename "$ca")"
fi

umask 077
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake -DOUTPUT="$output" -DWORK_DIR="$work" -DDOMAIN="$domain" -DHTTP_PORT="$http_port" -DHTTPS_PORT="$https_port" \
  -DWECHAT_HOST="$wechat" -DWEIBO_HOST="$weibo" -DRECEIPT_HOST="$receipt" -DREACHABILITY_HOST="$reachability" \
  -DCA_FILE="$ca" -P "$repo/cmake/MakeSettings.cmake"
echo "make-settings: wrote $output"
