#!/usr/bin/env bash
# The colour-literal check over a small tree of its own: a clean tree passes; a QColor(0x…),
# a "#RRGGBB" or "#RGB" in a string, an rgba() in a style sheet, a named QColor{0x…} constant,
# a QColor of decimal numbers, a QColor::fromRgb/fromRgba/fromRgbF or qRgba of numbers, a hex
# colour given to an area's own argb(…) or to QRgb(…) (also either side of "?:"), and a QRgb
# constant, array, member or default argument of a hex colour in a screen file fails and is
# named with its line; comments, allowed paths, "#" texts that are no colours, masks beside a
# bit operator, hex numbers that are no QRgb and colours computed from variables pass. The
# theme and an area's palette and style headers pass by name without being listed (a TV kit's
# and the viewers' too); a palette header outside an area does not, nor a TV kit's source
# beside its style header.
# Usage: check_colors_test.sh <path of scripts/check_colors.sh>
set -euo pipefail
check=${1:?path of check_colors.sh}
tree=$(mktemp -d "${TMPDIR:-/tmp}/check-colors.XXXXXX")
trap 'rm -rf "$tree"' EXIT
failures=0

mkdir -p "$tree/app/screens/demo/parts" "$tree/app/ui/theme" "$tree/app/kits/tv_frame" \
    "$tree/app/kits/tv_boards" "$tree/app/kits/demo_kit" "$tree/app/dadi" "$tree/app/kits/login" \
    "$tree/app/ui/blocks" "$tree/scripts"
printf '# exceptions\napp/kits/login/marks.cpp\n' >"$tree/scripts/color-check-allow.txt"
cat >"$tree/app/screens/demo/demo.cpp" <<'CPP'
#include "ui/theme/roles.h"
// A comment may name #123456 and QColor(0x123456).
/* So may a block: rgba(1, 2, 3, 4) */
void paintDemo()
{
    const QColor ink = KRole::kText;
    const QString css = QStringLiteral("color: " KCSS_TEXT_MUTED "; border: 1px solid " KCSS_BORDER ";");
    const QString entity = QStringLiteral("&#039; #1003 #ticket");
    const int order = 0x123456;
    const QColor mixed = QColor::fromRgbF(ink.redF() * 0.7, ink.greenF(), ink.blueF());
    const QColor parsed = QColor::fromRgb(QRgb(0xFF000000u | order));
    const QRgb mask = qRgba(0, 0, 0, order / 3);
    const QRgb opaque = (QRgb(order) & 0x00FFFFFFu) | 0xFF000000u;
    const QRgb faded = argb(order & 0xFFFFFF);
    const quint32 seed = 0x811C9DC5u;
    const QColor picked = rgb(kPaletteOf(kTones, word, kFallbackTone));
}
CPP
cat >"$tree/app/ui/theme/roles.h" <<'CPP'
#define KCSS_TEXT "#0F172A"
CPP
echo 'inline constexpr QRgb kFrameInk = 0xFF123456;' >"$tree/app/kits/tv_frame/frame_style.h"
echo 'constexpr QColor kDemoInk{0x12, 0x34, 0x56};' >"$tree/app/screens/demo/demo_style.h"
echo 'constexpr QColor kPartInk{0x12, 0x34, 0x56};' >"$tree/app/screens/demo/parts/demo_palette.h"
echo 'constexpr QColor kKitInk{0x12, 0x34, 0x56};' >"$tree/app/kits/demo_kit/kit_palette.h"
echo 'constexpr QColor kFloorInk{0x12, 0x34, 0x56};' >"$tree/app/dadi/floor_style.h"
echo 'constexpr QColor kBoardInk{0x12, 0x34, 0x56};' >"$tree/app/kits/tv_boards/boards_style.h"
mkdir -p "$tree/app/viewers/cad3d"
echo 'inline constexpr QRgb kPaper = 0xFFFFFFFF;' >"$tree/app/viewers/cad3d/cad_palette.h"
echo 'const QColor k = QColor(0x123456);' >"$tree/app/kits/login/marks.cpp"

expect() { # expect <pass|fail> <what> [text that the output must hold]
    local want=$1 what=$2 needle=${3:-} out rc=0
    out=$(bash "$check" "$tree" 2>&1) || rc=$?
    if { [ "$want" = pass ] && [ $rc -ne 0 ]; } || { [ "$want" = fail ] && [ $rc -ne 1 ]; }; then
        echo "FAIL: $what: exit $rc"; echo "$out"; failures=$((failures + 1)); return
    fi
    if [ -n "$needle" ] && ! grep -qF -- "$needle" <<<"$out"; then
        echo "FAIL: $what: output lacks '$needle'"; echo "$out"; failures=$((failures + 1)); return
    fi
    echo "ok: $what"
}

expect pass "clean tree, comments, allowed files"
cp "$tree/app/screens/demo/demo.cpp" "$tree/clean.cpp"
for case in 'p.fillRect(r, QColor(0x123456));|QColor(0x123456' \
            'p.fillRect(r, QColor{0x12, 0x34, 0x56});|QColor{0x12' \
            'constexpr QColor kLocal{0x12, 0x34, 0x56};|QColor kLocal{0x12' \
            'label->setStyleSheet(QStringLiteral("color: #123456;"));|#123456' \
            'label->setStyleSheet("background:#fff");|#fff' \
            'QColor c(u"#FF123456"_s);|#FF123456' \
            'label->setStyleSheet(QStringLiteral(R"(QLabel { color: #abcdef; })"));|#abcdef' \
            'label->setStyleSheet("background: rgba(0, 0, 0, 0.5);");|rgba(' \
            'shadow->setColor(QColor(0, 0, 0, 51));|QColor(0, 0, 0, 51)' \
            'QColor grid(255, 255, 255);|QColor grid(255, 255, 255)' \
            'p.setPen(QColor::fromRgb(0x64748B));|QColor::fromRgb(0x64748B)' \
            'const QColor k = QColor::fromRgba(QRgb(0xFF1877F2u));|QColor::fromRgba(QRgb(0xFF1877F2u)' \
            'p.setBrush(QColor::fromRgbF(0.2, 0.4, 0.6));|QColor::fromRgbF(0.2, 0.4, 0.6)' \
            'row[0] = qRgba(12, 34, 56, 255);|qRgba(12, 34, 56, 255)' \
            'p.setPen(tgc::argb(0xFF0F172A));|0xFF0F172A' \
            'm.dot(x, y, argb(on ? 0xFFE27A : 0xFF8A3D));|0xFFE27A' \
            'bg = QColor::fromRgba(dark ? 0xFF083344 : kFill);|0xFF083344' \
            'auto pair = std::pair{QRgb(0xFF64748Bu), 1};|0xFF64748Bu' \
            'constexpr QRgb kLocal = 0xFF123456;|0xFF123456' \
            'const QRgb ink = on ? kOn : 0xD8D2EA;|0xD8D2EA' \
            'static constexpr QRgb kSeries[2] = {kFirst, 0xFFD95926};|0xFFD95926' \
            'constexpr std::array<QRgb, 2> kPair{0xFF7DD3FC, 0xFFFCD34D};|0xFF7DD3FC' \
            'struct Sprite { QRgb tint = 0xFFFFFFFF; };|0xFFFFFFFF' \
            'void spr(double x, QRgb tint = 0xFFFFFFFF);|0xFFFFFFFF'; do
    code=${case%|*}
    needle=${case##*|}
    { cat "$tree/clean.cpp"; echo "void added() { $code }"; } >"$tree/app/screens/demo/demo.cpp"
    at=$(($(wc -l <"$tree/clean.cpp") + 1))
    expect fail "$code" "app/screens/demo/demo.cpp:$at: colour literal $needle"
done
cp "$tree/clean.cpp" "$tree/app/screens/demo/demo.cpp"
expect pass "restored"

# The names pass in an area folder only, and only as headers of those names; the TV kits are
# areas like any other.
for path in app/ui/blocks/loose_palette.h app/screens/demo/demo_palette.cpp \
            app/screens/demo/palette.h app/loose_style.h app/kits/tv_frame/frame.cpp \
            app/kits/tv_boards/board.cpp app/viewers/cad3d/cad_views.cpp; do
    echo 'constexpr QColor kInk{0x12, 0x34, 0x56};' >"$tree/$path"
    expect fail "literal in $path" "$path:1: colour literal"
    rm "$tree/$path"
done
expect pass "restored again"

[ $failures -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
