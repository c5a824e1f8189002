#!/usr/bin/env bash
# Refuses colour literals in the application's C++ sources: "#RGB", "#RRGGBB" and "#AARRGGBB"
# or "rgb(…)"/"rgba(…)" inside string literals, and in code QColor(0x…)/QColor{0x…} (also as a
# named constant), QColor(r, g, b[, a]) of numbers, QColor::fromRgb/fromRgba/fromRgbF of a number
# or of numbers, qRgb/qRgba (or any call named …argb, …rgb, …rgba) of numbers, a hex number of
# six or eight digits anywhere in the arguments of such a call (QRgb(…), an area's own argb(…),
# either side of "?:") and in the initialiser of a QRgb or an array of them (a constant, a
# member, a default argument); a hex number beside a bit operator is a mask and a colour
# computed from variables passes. Colours come from the roles and tones of
# app/ui/theme/roles.h or from an area's style header.
# Allowed to hold literals, by name: the theme (app/ui/theme/) and an area's palette and style
# headers (<area>/…/<name>_palette.h or <name>_style.h in app/screens/<area>/, app/kits/<kit>/,
# app/dadi/, app/viewers/, app/shell/ or app/desktop/), so a new area adds its own without
# editing a list; any other file would be listed in scripts/color-check-allow.txt (paths or
# folders, relative to the tree; none is today). Comments are ignored.
# Usage: scripts/check_colors.sh [tree]   (default: this checkout). Exit 1 with one line per
# literal when any is found.
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
allow="$root/scripts/color-check-allow.txt"
[ -d "$root/app" ] || { echo "check_colors: no app/ folder in $root" >&2; exit 2; }

cd "$root"
find app -type f \( -name '*.cpp' -o -name '*.h' \) | sort | perl -e '
    use strict; use warnings;
    my @allow;
    if (open(my $a, "<", $ARGV[0])) {
        while (<$a>) { s/#.*//; s/^\s+|\s+$//g; push @allow, $_ if length; }
    }
    my $bad = 0;
    # A number as C++ writes it: 51, 0x33, 0.5, 0.5f, 0xFF000000u.
    my $n = qr{(?:0x[0-9A-Fa-f]+|\d+(?:\.\d*)?)[uUfF]?};
    my $parts = qr{\s*$n\s*,\s*$n\s*,\s*$n\s*(?:,\s*$n\s*)?};
    my $colour = qr{QColor(?:\s+\w+)?\s*[({]\s*(?:0x[0-9A-Fa-f]+|$parts[)}])
                  | QColor::fromRgba?F?\s*\(\s*(?:QRgb\s*\(\s*)?0x[0-9A-Fa-f]+[uU]?\s*\)
                  | QColor::fromRgba?F?\s*\($parts\)
                  | \b\w*(?:[aA]rgb|[rR]gba?)\s*[(\{]$parts[)\}]}x;
    # Where a hex number of six or eight digits is a colour unless a bit operator stands beside
    # it (a mask): in the arguments of a call whose name ends in argb, rgb or rgba (QRgb(…), the
    # argb(…) helper of an area), and in the initialiser of a QRgb or of an array of them.
    my @within = (qr{\b\w*(?:[aA]rgb|[rR]gba?)\s*(\((?:[^()]++|(?1))*\))},
                  qr{\b\w*(?:[aA]rgb|[rR]gba?)\s*(\{[^{};]*\})},
                  qr{\bQRgb\s*(?:,\s*\w+\s*>\s*|\s+)(?:const\s+)?\w+\s*(?:\[[^\]]*\]\s*)?(?:=|\{)([^;]*)});
    my $hex = qr{([&|^~<>]\s*)?\b(0x(?:[0-9A-Fa-f]{8}|[0-9A-Fa-f]{6})[uU]?)\b(?!\s*[&|^<>])};
    FILE: while (my $path = <STDIN>) {
        chomp $path;
        next FILE if $path =~ m{^app/ui/theme/};
        next FILE if $path =~ m{^app/(?:screens/[^/]+|kits/[^/]+|dadi|viewers|shell|desktop)/(?:.*/)?[^/]+_(?:palette|style)\.h$};
        for my $p (@allow) { next FILE if $path eq $p || index($path, $p =~ m{/$} ? $p : "$p/") == 0; }
        open(my $f, "<", $path) or die "$path: $!";
        my $src = do { local $/; <$f> };
        my $line = 1;
        my $report = sub { print "$path:$_[0]: colour literal $_[1]\n"; $bad++; };
        while ($src =~ m{\G(?:
                 (//[^\n]*)
               | (/\*.*?\*/)
               | ((?:u8|u|U|L)?R"([^(\s"]*)\((.*?)\)\4")
               | ((?:u8|u|U|L)?"(?:[^"\\\n]|\\.)*")
               | (\x27(?:[^\x27\\\n]|\\.)*\x27)
               | ([^/"\x27]+|.)
               )}gsx) {
            my $tok = $&;
            if (defined $3 || defined $6) {
                my $body = defined $3 ? $5 : $6;
                while ($body =~ m{(?<![&|\w])(\#(?:[0-9A-Fa-f]{8}|[0-9A-Fa-f]{6}|[0-9A-Fa-f]{3}))(?![0-9A-Za-z_])|\b(rgba?\()}g) {
                    my ($lit, $from) = (defined $1 ? $1 : $2, $-[0]);
                    my $at = $line + (() = substr($body, 0, $from) =~ /\n/g);
                    $report->($at, $lit);
                }
            } elsif (defined $8) {
                my %hits; # by offset in the token: a literal is named once
                while ($tok =~ m!$colour!g) { $hits{$-[0]} = [$+[0], $&]; }
                for my $where (@within) {
                    while ($tok =~ m!$where!g) {
                        my ($args, $start) = ($1, $-[1]);
                        while ($args =~ m!$hex!g) {
                            my $at = $start + $-[2];
                            next if defined $1 || grep { $_ <= $at && $at < $hits{$_}[0] } keys %hits;
                            $hits{$at} = [$at + length $2, $2];
                        }
                    }
                }
                for my $from (sort { $a <=> $b } keys %hits) {
                    my $at = $line + (() = substr($tok, 0, $from) =~ /\n/g);
                    $report->($at, $hits{$from}[1]);
                }
            }
            $line += () = $tok =~ /\n/g;
        }
    }
    if ($bad) {
        print STDERR "check_colors: $bad colour literal(s); use the roles and tones of app/ui/theme/roles.h or the area style header\n";
        exit 1;
    }
' "$allow"
