#!/usr/bin/env bash
# Renders the app's icon from prophet12-ostrel.svg at the sizes the package installs. The PNG files
# are committed, so the build needs no SVG renderer; run this after changing the drawing
# (rsvg-convert comes with Debian's librsvg2-bin).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
for size in 48 128 256; do
    tmp="$(mktemp "$here/.render.XXXXXX")"
    rsvg-convert -w "$size" -h "$size" "$here/prophet12-ostrel.svg" -o "$tmp"
    chmod 644 "$tmp"
    mv "$tmp" "$here/prophet12-ostrel-$size.png"
done
