#!/usr/bin/env bash
# Counts what should go one way in app/ (each count's rule is written above its pipeline):
#   frames    files that put a page bar together with a page scroll or a stacked body by hand
#             instead of kScreenFrame
#   tiles     key-figure tile widgets beside KKpiTile
#   chips     chip, pill and badge widgets that paint themselves instead of KChipStyle's painter
#   tones     functions and tables that map a word to a colour without a KToneMap
#   fonts     font sizes written as a number where a type role or a named constant goes
#   colours   colour-check exemptions: allow-list entries and folder rules besides the theme
#   headers   areas whose headers others include beyond the face and one model header
#   long      functions of more than 200 lines
# Usage: scripts/component_counts.sh [-l] [name…]   (-l lists what each count counts; no name:
# every count). Prints "<name> <count>" per count. Reads the checkout it sits in.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
list=0
if [ "${1:-}" = -l ]; then list=1; shift; fi
names=("$@")
[ ${#names[@]} -gt 0 ] || names=(frames tiles chips tones fonts colours headers long)

sources() { git ls-files 'app/*.cpp' 'app/*.h' 'app/*.inc'; }

frames() {
    # A file that makes a page bar and a page scroll or a stacked body, without the frame.
    for f in $(git grep -lE 'kPageBar\(|new KAppBar\(' -- app ':!app/ui/runtime' ':!app/ui/kit'); do
        grep -q 'kScreenFrame(' "$f" && continue
        grep -qE 'kPageScroll\(|QStackedWidget|QStackedLayout' "$f" && echo "$f"
    done
}

tiles() {
    git grep -nE 'class \w*(Kpi|KeyFigure|FigureTile)\w*\b[^;]*:\s*public\s+(QWidget|QFrame|KTappable|QAbstractButton)' -- app |
        grep -vE 'class (KKpiTile|KKpiGrid)\b|class \w*(Strip|Tiles|Dialog|Grid|Row)\b' || true
}

chips() {
    # A widget named for a chip, pill or badge outside the kit that paints itself without the
    # chip painter (kPaintChip, a KChipStyle, KChipLabel or KChipButton).
    git grep -nE 'class \w*(Chip|Pill|Badge)\w*\b[^;]*:\s*public\s+(QWidget|QFrame|KTappable|QAbstractButton|QLabel)' -- app ':!app/ui/kit' ':!app/ui/theme' |
        while IFS=: read -r f line rest; do
            cls=$(sed -E 's/.*class (\w+).*/\1/' <<<"$rest")
            cpp=${f%.*}.cpp
            [ -f "$cpp" ] || cpp=$f
            grep -qE "$cls::paintEvent|void paintEvent" "$f" "$cpp" || continue
            body=$(perl -0ne "print \$1 if /(class $cls\\b.*?\\n\\};)/s" "$f"; perl -0ne "print \$& while /^\\S[^\\n]*\\b$cls::paintEvent.*?\\n\\}/smg" "$cpp")
            grep -q paintEvent <<<"$body" || continue
            grep -qE 'kPaintChip|KChipStyle|KChipLabel|KChipButton' <<<"$body" || echo "$f:$line: $cls"
        done
}

tones() {
    # A function of a text (a word) that returns a colour, or a type named for a tone (a set of
    # a tone's colours) that it builds from colours, and compares the text with two or more
    # words, reading no tone map; or a table from words to colours written with its entries (an
    # empty hash filled at run time, a cache of parsed colour texts, maps no word).
    sources | xargs perl -e '
        for my $path (@ARGV) {
            open(my $f, "<", $path) or next;
            my @l = <$f>;
            for (my $i = 0; $i < @l; $i++) {
                my $h = $l[$i];
                if ($h =~ /(?:QHash|QMap|std::map|std::unordered_map)<\s*(?:QString|QStringView|QLatin1String|const char\s*\*)\s*,\s*(?:QColor|QRgb|KToneColors)\b/
                    || $h =~ /(?:static\s+)?const\s+QList<std::pair<QString,\s*(?:QColor|QRgb)>>\s+\w+\s*\{/) {
                    next if $h =~ />\s+\w+\s*;\s*$/;
                    print "$path:", $i + 1, ": table\n";
                    next;
                }
                next unless $h =~ /^\s{0,4}(?:\[\[nodiscard\]\]\s*)?(?:static\s+|inline\s+|constexpr\s+)*(?:QColor|QRgb|KToneColors|std::pair<QColor,\s*QColor>|((?:\w+::)*\w*Tone(?:s|Set)?))\s+([\w:]+)\s*\(/;
                my ($toned, $name) = ($1, $2);
                my ($j, $sig) = ($i, $h);
                while ($sig !~ /\)/ && $j + 1 < @l) { $sig .= $l[++$j]; }
                next unless $sig =~ /\(([^)]*)\)/ && $1 =~ /QString|QStringView|QLatin1String|const char \*/;
                next if $sig =~ /\)\s*(?:const\s*)?;/;
                my ($depth, $body, $open) = (0, "", 0);
                for (my $k = $j; $k < @l; $k++) {
                    $body .= $l[$k];
                    for my $c (split //, $l[$k]) { $c eq "{" ? ($depth++, $open = 1) : $c eq "}" ? $depth-- : 0; }
                    last if $open && $depth <= 0;
                }
                my $words = () = $body =~ /(?:==|!=|compare|startsWith|contains|equals)\s*\(?\s*(?:QStringLiteral\(|QLatin1String\(|QStringView\()?\s*u?"[A-Za-z_ -]+"/g;
                next if $words < 2 || $body =~ /kToneOf|kToneKind|KToneKind::|Tones?\w*\s*\.of\(|Tones?\w*\(\)\.of\(/;
                next if defined $toned && $body !~ /argb|\bq?[rR]gba?\(|QColor|KTone::|KRole::|0x[0-9A-Fa-f]{6}/;
                print "$path:", $i + 1, ": $name\n";
            }
        }' | sort -u
}

fonts() {
    # A number given as a font size: to a font maker (…Font(, font(, fontOf(, KKitStyle::font(,
    # ofPixelSize), to setPixelSize/setPointSize (also as either side of "?:"), as KKitLabel's
    # or kKitText's size, to a text style maker (ts's first argument, also either side of "?:";
    # dxTs's and dxMono's after their optional family list), KTheme::px(<number>) for a font, or
    # "font-size:<n>px" in a style sheet. The theme's scale steps and HTML written for mail and a
    # browser page are not widgets' fonts.
    git grep -nP '\b(?:\w*Font|font|fontOf|ofPixelSize|KKitStyle::font)\(\s*(?:qRound\()?\d+(?:\.\d+)?\s*[,)]|set(?:PixelSize|PointSizeF?)\((?:[^;]*\?\s*)?(?:qRound\()?\d|new KKitLabel\([^;]*?,\s*\d+(?:\.\d+)?\s*,\s*(?:QFont|\w+\s*\?)|kKitText\((?:[^,;()]|\([^()]*\))+,\s*\d+(?:\.\d+)?\s*,|(?:setPixelSize|font-size:%1px)[^;]*KTheme::px\(\d|KTheme::px\(\d+\)\)\s*;|font-size:\s*\d+px|\b(?:dxTs|dxMono)\((?:[^,()]+,\s*)?\d+(?:\.\d+)?\s*,|\bts\(\s*(?:[\w.]+\s*\?\s*)?\d+(?:\.\d+)?\s*[,:]' -- app \
        ':!app/ui/theme' ':!app/kits/mail/signature_screen.cpp' ':!app/kits/mail/kit_palette.h' \
        ':!app/desktop/desktop_sso_loopback.cpp' |
        grep -vP '\b(?:barFont|weightFont)\(\s*[1-9]00\b|\bfontOf\(\d\)' || true
}

colours() {
    grep -vE '^\s*(#|$)' scripts/color-check-allow.txt || true
    grep -oE 'next FILE if \$path =~ m\{\^app/[^}]*\}' scripts/check_colors.sh | grep -v 'ui/theme/}' | grep -v '_(?:palette|style)' || true
}

headers() {
    # For each area (screens/<x>, kits/<x>, dadi), the headers of it that files outside it
    # include, the shell's area.h aside; more than its face and one model header is counted.
    sources | xargs perl -ne '
        sub area { my $p = shift; return $1 if $p =~ m{^((?:screens|kits)/[^/]+)/}; return "dadi" if $p =~ m{^dadi/}; return ""; }
        if (/^\s*#\s*include\s+"([^"]+)"/) {
            my $inc = $1; (my $file = $ARGV) =~ s{^app/}{};
            my ($own, $other) = (area($file), area($inc));
            next if $other eq "" || $other eq $own;
            next if $inc eq "$other/area.h" && $file =~ m{^shell/};
            $seen{$other}{$inc} = 1;
        }
        END {
            for my $a (sort keys %seen) {
                (my $name = $a) =~ s{.*/}{};
                my @h = sort keys %{$seen{$a}};
                my @model = grep { m{^\Q$a\E/model/} } @h;
                my @face = grep { $_ eq "$a/$name.h" } @h;
                my @other = grep { $_ ne "$a/$name.h" && !m{^\Q$a\E/model/} } @h;
                my $extra = @other + (@model > 1 ? @model - 1 : 0);
                print "$a: ", scalar(@h), " shown (", join(" ", @h), ")\n" if $extra > 0;
            }
        }'
}

long() {
    # A function body from a "{" alone on its line to the "}" alone at the same indent
    # (clang-format puts a function's braces so; at most one level of class or namespace indent).
    sources | xargs perl -ne '
        if (/^( {0,4})\{\s*$/ && !defined $start) { ($start, $indent) = ($., $1); $head = $last{length $1} // ""; }
        elsif (defined $start && /^\Q$indent\E\}\s*;?\s*$/) {
            my $n = $. - $start - 1;
            (my $name = $head) =~ s/^\s+|\s+$//g;
            print "$ARGV:$start: $n lines: $name\n" if $n > 200;
            undef $start;
        }
        $last{length $1} = $_ if !defined $start && /^( {0,4})[A-Za-z_~\[]/;
        if (eof) { close ARGV; undef $start; %last = (); }'
}

for name in "${names[@]}"; do
    declare -F "$name" >/dev/null || { echo "component_counts: no count named $name" >&2; exit 2; }
    out=$("$name" || true)
    count=$(printf '%s' "$out" | grep -c . || true)
    echo "$name $count"
    if [ $list = 1 ] && [ -n "$out" ]; then printf '%s\n' "$out" | sed 's/^/  /'; fi
done
