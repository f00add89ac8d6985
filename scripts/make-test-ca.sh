#!/usr/bin/env bash
# Makes a throw-away certificate authority and a server certificate for the loopback hosts of the
# test and demo profiles, plus a second, untrusted authority with its own server certificate.
set -euo pipefail
out=$1
mkdir -p "$out"
cd "$out"
umask 077
names="DNS:localhost,DNS:*.localhost,DNS:vorn.localhost,DNS:*.vorn.localhost,DNS:*.wechat.localhost,DNS:*.weibo.localhost,DNS:*.apple.localhost,IP:127.0.0.1,IP:::1"
make_authority() {  # prefix, common name
  openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -subj "/CN=$2" \
    -keyout "$1-ca.key" -out "$1-ca.pem" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
}
make_server() {  # prefix
  openssl req -newkey rsa:2048 -nodes -subj "/CN=vorn.localhost" -keyout "$1-server.key" -out "$1-server.csr" 2>/dev/null
  printf 'subjectAltName=%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' "$names" > "$1-server.ext"
  openssl x509 -req -in "$1-server.csr" -CA "$1-ca.pem" -CAkey "$1-ca.key" -CAcreateserial -days 3650 \
    -extfile "$1-server.ext" -out "$1-server.pem" 2>/dev/null
  rm -f "$1-server.csr" "$1-server.ext"
}
make_authority test "Vorn test CA"
make_server test
make_authority untrusted "Untrusted test CA"
make_server untrusted
chmod 644 test-ca.pem
