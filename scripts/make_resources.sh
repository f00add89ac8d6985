#!/usr/bin/env bash
# Draws the application bundle's artwork into resources/ (ImageMagick 6). All of it is original:
# flat shapes and text. Images are made at twice their size in points ("name@2x.png"), which the
# bundle prefers. Run it again after changing a drawing; the PNGs are committed.
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/resources"
mkdir -p "$out/hud"

cjk=Noto-Sans-CJK-SC
cjk_bold=Noto-Sans-CJK-SC-Bold
latin_bold=DejaVu-Sans-Bold

ink="#666667"       # icons on white panels
brand="#1f58cd"     # the login button's blue
green="#2aae67"
qq_blue="#1d9bf0"
weibo_red="#e6352b"
guest_orange="#f08a24"
dark="#181418"      # the header strip

# Writes an RGBA PNG (white-on-clear art would otherwise lose its alpha) without metadata.
png() { # name canvas-and-draw-args...
    local name="$1"; shift
    convert "$@" -strip -define png:compression-level=9 "PNG32:$out/$name"
}

# A rounded button with a centred title.
button() { # name w h fill text [font] [pointsize]
    local name="$1" w="$2" h="$3" fill="$4" text="$5" font="${6:-$cjk_bold}" size="${7:-$(( $3 * 2 / 5 ))}"
    local r=$(( h / 4 ))
    png "$name@2x.png" -size "${w}x${h}" xc:none -fill "$fill" \
        -draw "roundrectangle 0,0 $((w - 1)),$((h - 1)) $r,$r" \
        -font "$font" -pointsize "$size" -fill white -gravity center -annotate +0+0 "$text"
}

# A filled circle with a glyph in it.
disc() { # name size fill glyph [font]
    local name="$1" s="$2" fill="$3" glyph="$4" font="${5:-$cjk_bold}"
    png "$name@2x.png" -size "${s}x${s}" xc:none -fill "$fill" \
        -draw "circle $((s / 2)),$((s / 2)) $((s / 2)),1" \
        -font "$font" -pointsize $(( s / 2 )) -fill white -gravity center -annotate +0+0 "$glyph"
}

# A line drawing in one colour on a transparent square.
glyph() { # name size colour draw...
    local name="$1" s="$2" colour="$3"; shift 3
    png "$name@2x.png" -size "${s}x${s}" xc:none -stroke "$colour" -strokewidth 4 -fill none "$@"
}

# Header bar (28 pt) and share sheet (40 pt) buttons, light on the dark strip.
glyph h5_back 56 white -draw "polyline 36,10 18,28 36,46"
glyph h5_refresh 56 white -draw "arc 10,10 46,46 -60,250" -fill white -draw "polygon 40,6 48,20 34,20"
glyph h5_share 80 white -fill white -draw "circle 58,18 58,10" -draw "circle 22,40 22,32" \
    -draw "circle 58,62 58,54" -fill none -draw "line 58,18 22,40" -draw "line 22,40 58,62"

# Share sheet targets (60 pt) and its close button (40 pt).
disc s_wx 120 "$green" "微"
disc s_pyq 120 "#39b54a" "圈"
disc s_qq 120 "$qq_blue" "Q" "$latin_bold"
disc s_wb 120 "$weibo_red" "博"
glyph s_close 80 white -draw "circle 40,40 40,4" -draw "line 26,26 54,54" -draw "line 54,26 26,54"

# The picture shared when the page gives none.
png user_logo@2x.png -size 120x120 xc:"$dark" -fill "$brand" -draw "roundrectangle 10,10 109,109 20,20" \
    -font "$cjk_bold" -pointsize 44 -fill white -gravity center -annotate +0+0 "沃恩"

# Delete button of the account drop-down (20 pt) and the panels' close button.
glyph close 40 "#9a9a9c" -draw "line 10,10 30,30" -draw "line 30,10 10,30"

# Icons of the loading HUD.
glyph hud/error 74 white -strokewidth 6 -draw "circle 37,37 37,6" -draw "line 25,25 49,49" -draw "line 49,25 25,49"
glyph hud/success 74 white -strokewidth 6 -draw "circle 37,37 37,6" -draw "polyline 22,38 33,49 53,27"

# Login panels: back button, logo, start-screen buttons, other-ways buttons.
glyph loginback 48 "$ink" -draw "polyline 30,8 14,24 30,40"
png logiMain_logo@2x.png -size 300x64 xc:none -font "$cjk_bold" -pointsize 44 -fill "$brand" \
    -gravity center -annotate +0+0 "沃恩网"
button logiMain_wxBtn 244 104 "$green" "微信登录"
button logiMain_qqBtn 244 104 "$qq_blue" "QQ登录"
png logiMain_other@2x.png -size 174x48 xc:none -fill "#00000066" -draw "roundrectangle 0,0 173,47 24,24" \
    -font "$cjk" -pointsize 22 -fill white -gravity center -annotate +0+0 "其他方式 ›"
button ot_fast_login 488 124 "$guest_orange" "游客登录"
button ot_mobile_login 488 124 "$green" "手机号登录"
button ot_vorn_login 488 124 "$brand" "沃恩账号登录"

# Log-in-again panel: icon buttons over their titles (45 pt), the drop-down arrow.
disc login_icon_zh 90 "$brand" "账"
disc login_icon_wx 90 "$green" "微"
disc login_icon_qq 90 "$qq_blue" "Q" "$latin_bold"
glyph login_icon_select 46 "$ink" -fill "$ink" -draw "polygon 10,16 36,16 23,32"

# Field icons (22.7 pt): person, lock, phone, code, and the password eye (shown / hidden).
person=(-draw "circle 23,15 23,7" -draw "arc 7,27 39,59 180,360")
lock=(-draw "rectangle 9,21 37,41" -draw "arc 14,6 32,30 180,360" -draw "line 23,28 23,34")
glyph login_user_icon 46 "$ink" "${person[@]}"
glyph fastlogin_user_icon 46 "$brand" "${person[@]}"
glyph login_pwd_icon 46 "$ink" "${lock[@]}"
glyph fastlogin_pwd_icon 46 "$brand" "${lock[@]}"
glyph login_mobile_icon 46 "$ink" -draw "roundrectangle 12,4 34,42 4,4" -draw "line 20,36 26,36"
glyph login_vcode_icon 46 "$ink" -draw "polygon 23,4 40,10 40,24 23,42 6,24 6,10" -draw "polyline 15,23 21,29 31,17"
eye=(-draw "arc 4,10 42,52 200,340" -draw "arc 4,-6 42,36 20,160")
glyph pwd_right_icon_s 46 "$ink" "${eye[@]}" -fill "$ink" -draw "circle 23,23 23,17"
glyph pwd_right_icon_n 46 "$ink" "${eye[@]}" -draw "line 8,38 38,8"

# Start-screen background (full screen, a JPEG as the start screen asks for).
convert -size 750x1334 gradient:"#2b3f8f"-"$dark" -fill "#ffffff14" \
    -draw "circle 120,260 120,40" -draw "circle 640,980 640,700" \
    -font "$cjk_bold" -pointsize 96 -fill white -gravity north -annotate +0+300 "铁壁小将" \
    -strip -quality 70 "$out/loginMain_bj@2x.jpg"

# Launch images, one per screen size and orientation listed in Info.json.
launch() { # name w h
    local name="$1" w="$2" h="$3"
    png "$name@2x.png" -size "${w}x${h}" xc:"$dark" -fill "$brand" \
        -draw "roundrectangle $((w / 2 - 90)),$((h / 2 - 150)) $((w / 2 + 90)),$((h / 2 + 30)) 36,36" \
        -font "$cjk_bold" -pointsize 64 -fill white -gravity center -annotate +0-60 "沃恩" \
        -font "$cjk" -pointsize 40 -annotate +0+110 "铁壁小将" -colors 16
}
launch LaunchImage-480h 640 960
launch LaunchImage-568h 640 1136
launch LaunchImage-667h 750 1334
launch LaunchImage-736h 828 1472
launch LaunchImage-667h-Landscape 1334 750

# The installed client's icon (desktop/, not part of the bundle): an orange diamond on the brand blue.
mkdir -p "$out/desktop"
for size in 48 128 256; do
    m=$(( size / 16 )) e=$(( size - size / 16 - 1 )) r=$(( size * 22 / 100 )) c=$(( size / 2 ))
    png "desktop/vorn-tarnu-$size.png" -size "${size}x${size}" xc:none \
        -fill "$brand" -draw "roundrectangle $m,$m $e,$e $r,$r" \
        -fill "$guest_orange" -draw "polygon $c,$(( size * 22 / 100 )) $(( size * 76 / 100 )),$c $c,$(( size * 78 / 100 )) $(( size * 24 / 100 )),$c" \
        -fill white -draw "circle $c,$c $c,$(( size * 38 / 100 ))"
done

echo "resources: drawn into $out"
