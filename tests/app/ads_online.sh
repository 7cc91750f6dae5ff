#!/usr/bin/env bash
# A headless autopilot run pointed at a loopback nginx over https: the game
# fetches its advertisement settings, stores and applies them, and the
# trip's game-complete event shows the cross-promotion picture the settings
# send it to.
set -euo pipefail
bin=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
# nginx's workers may run as another user: everything served is world-readable,
# parents included, so the served folder lives under /tmp, not the build tree.
www=$(mktemp -d /tmp/busline-ads-www.XXXXXX)
trap 'rm -rf "$www"' EXIT
mkdir -p "$www/advertisement_settings" "$www/icons"
chmod 755 "$work" "$www" "$www/advertisement_settings" "$www/icons"
nginx=$(command -v nginx || echo /usr/sbin/nginx)
[ -x "$nginx" ] || { echo "nginx is missing (scripts/install-deps installs nginx-light)"; exit 1; }

openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=127.0.0.1 \
    -addext subjectAltName=IP:127.0.0.1 -keyout "$work/key.pem" -out "$work/cert.pem" > /dev/null 2>&1
chmod 644 "$work/key.pem" "$work/cert.pem"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
url="https://127.0.0.1:$port/"
cat > "$work/nginx.conf" <<CONF
daemon off;
pid $work/nginx.pid;
error_log $work/error.log;
events { worker_connections 64; }
http {
  access_log $work/access.log;
  client_body_temp_path $work/body;
  server {
    listen 127.0.0.1:$port ssl;
    ssl_certificate $work/cert.pem;
    ssl_certificate_key $work/key.pem;
    root $www;
  }
}
CONF

# The game-complete event goes to the icon alone.
cat > "$www/advertisement_settings/com.busline.game.xml" <<XML
<LoopbackServer>
  <ApplicationBrandName Value="busline"/>
  <AdvertisementIcons>
    <DelayPerAd Value="5"/>
    <Icons><Promo><Icon Value="${url}icons/promo.png"/><PlayStoreURL Value="https://store.example.org/promo"/></Promo></Icons>
  </AdvertisementIcons>
  <Advertisement Name="GameComplete"><SkipCount>0</SkipCount>
    <AdvertisementType Name="IconAd"><Percentage>100</Percentage></AdvertisementType>
  </Advertisement>
</LoopbackServer>
XML
cat > "$www/advertisement_settings/ApplicationBrands.xml" <<XML
<Brands><Brand Name="busline"><MoreAppURL_Android Value="https://store.example.org/more"/></Brand></Brands>
XML
python3 - "$www/icons/promo.png" <<'PY'
import struct, sys, zlib
w, h = 96, 64
raw = b"".join(b"\0" + b"".join(bytes([(x * 2) % 256, (y * 4) % 256, 160, 255]) for x in range(w)) for y in range(h))
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")
open(sys.argv[1], "wb").write(png)
PY
chmod 644 "$www"/advertisement_settings/* "$www"/icons/*

"$nginx" -p "$work/" -c "$work/nginx.conf" -e "$work/error.log" &
server=$!
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null || true; rm -rf "$www"' EXIT
for _ in $(seq 100); do
    python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 0.2)" 2>/dev/null && break
    sleep 0.05
done

"$bin" --headless --fast --autopilot --levels 2 --seed 1 --data-dir "$work/data" --log "$work/run.log" \
    --ads-server "$url" --ca-file "$work/cert.pem" 2> "$work/run.err"

# In this order: the refresh, the settings applied, the stored copy, the
# networks started, then the trip's end showing the picture.
last=0
for line in "Requesting For Online File" "Tring To Read From ${url}advertisement_settings/com.busline.game.xml" \
            "Failure Stack Will Be" "File written." "Found Brand" "All Ads Are Loaded" "GameComplete on passenger drop" "Showing Icon Ads" \
            "Icon Ad Handler Start" "Done Icon From URL ${url}icons/promo.png"; do
    at=$(grep -n -F -- "$line" "$work/run.log" | awk -F: -v after="$last" '$1 > after { print $1; exit }')
    [ -n "$at" ] || { echo "missing \"$line\" after line $last"; exit 1; }
    last=$at
done
cmp "$work/data/com.busline.game.xml" "$www/advertisement_settings/com.busline.game.xml" || { echo "the stored copy differs"; exit 1; }
ls "$work"/data/cache/icons/*.png > /dev/null || { echo "the picture is not cached"; exit 1; }
if grep -q "LoopbackServer" "$work/run.log"; then echo "the document's text reached the log"; exit 1; fi
grep -q "GET /advertisement_settings/com.busline.game.xml" "$work/access.log"
echo "online advertising settings applied and the cross-promotion shown"
