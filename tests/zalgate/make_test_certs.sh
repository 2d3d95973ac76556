#!/usr/bin/env bash
# Certificates for the TLS tests, made fresh in DIR: two CAs, and the
# broker's certificate for 127.0.0.1 signed by the first.
#   trusted-ca.pem   signed broker.pem
#   other-ca.pem     signed nothing the broker shows
#   broker.pem, broker.key
set -euo pipefail
dir=$1
cd "$dir"
ca() {
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 \
    -subj "/CN=$1" -keyout "$1.key" -out "$1.pem" 2>/dev/null
}
ca trusted-ca
ca other-ca
openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj /CN=127.0.0.1 \
  -keyout broker.key -out broker.csr 2>/dev/null
printf 'subjectAltName=IP:127.0.0.1\n' >broker.ext
openssl x509 -req -in broker.csr -CA trusted-ca.pem -CAkey trusted-ca.key -CAcreateserial -days 2 \
  -extfile broker.ext -out broker.pem 2>/dev/null
