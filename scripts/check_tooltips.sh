#!/usr/bin/env bash
# Refuses a tool tip that shows a server text unescaped. Qt reads a tool tip as rich text as soon
# as it looks like markup, so a label such as "<img src=…>" from an answer would render (and
# fetch); a server text goes in escaped (`.toHtmlEscaped()` or `Qt::convertFromPlainText(…)`).
# A `setToolTip(…)` argument reads a server text when it names an answer reader (`kjson::…`),
# the typed answer (`m_page->…`,
# `m_page.…`) or a screen's lookup of the labels its answer carries (`c(…)`, `label(…)`,
# `t()(…)`, the names the screens give those lookups; a new one is added below). The argument
# is split at its top-level `?`, `:` and `+`, and every part that reads a server text must end
# in `.toHtmlEscaped()` or be a `Qt::convertFromPlainText(…)`. Comments and string literals
# are ignored.
# Usage: scripts/check_tooltips.sh [tree]   (default: this checkout). Exit 1 with one line per
# tool tip when any is found.
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
[ -d "$root/app" ] || { echo "check_tooltips: no app/ folder in $root" >&2; exit 2; }

cd "$root"
find app -type f \( -name '*.cpp' -o -name '*.h' \) | sort | perl -e '
    use strict; use warnings;
    my $server = qr{kjson::\w
                  | \bm_page\s*(?:->|\.)
                  | (?<![\w:.>])(?:c|label)\s*\(
                  | \bt\s*\(\s*\)\s*\(}x;
    my $bad = 0;
    while (my $path = <STDIN>) {
        chomp $path;
        open(my $f, "<", $path) or die "$path: $!";
        my $src = do { local $/; <$f> };
        my @lines = split /\n/, $src;
        # Blank comments and string literals, keeping the lines and the quotes.
        $src =~ s{(//[^\n]*)|(/\*.*?\*/)|((?:u8|u|U|L)?R"([^(\s"]*)\(.*?\)\4")|((?:u8|u|U|L)?"(?:[^"\\\n]|\\.)*")|(\x27(?:[^\x27\\\n]|\\.)*\x27)}{
            my $t = $&; my $keep = defined $1 || defined $2 ? "" : "\"\"";
            $keep . ("\n" x (() = $t =~ /\n/g))
        }gse;
        while ($src =~ m{\bsetToolTip\s*\(}g) {
            my $start = pos($src);
            my ($depth, $i, $from, @parts) = (1, $start, $start);
            while ($i < length($src) && $depth > 0) {
                my $ch = substr($src, $i, 1);
                if ($ch =~ /[([{]/) { $depth++; }
                elsif ($ch =~ /[)\]}]/) { $depth--; }
                elsif ($depth == 1 && ($ch eq "?" || $ch eq "+" ||
                       ($ch eq ":" && substr($src, $i - 1, 1) ne ":" && substr($src, $i + 1, 1) ne ":"))) {
                    push @parts, substr($src, $from, $i - $from); $from = $i + 1;
                }
                $i++;
            }
            push @parts, substr($src, $from, $i - 1 - $from);
            for my $part (@parts) {
                next unless $part =~ $server;
                (my $p = $part) =~ s/^\s+|\s+$//g;
                next if $p =~ /\.toHtmlEscaped\s*\(\s*\)$/s || $p =~ /^Qt::convertFromPlainText\s*\(/;
                my $line = 1 + (() = substr($src, 0, $start) =~ /\n/g);
                (my $shown = $lines[$line - 1] // "") =~ s/^\s+|\s+$//g;
                print "$path:$line: tool tip of a server text not escaped: $shown\n";
                $bad++;
                last;
            }
        }
    }
    if ($bad) {
        print STDERR "check_tooltips: $bad tool tip(s) show a server text as markup; escape it (.toHtmlEscaped())\n";
        exit 1;
    }
'
