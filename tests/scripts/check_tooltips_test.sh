#!/usr/bin/env bash
# The tool-tip check over a small tree of its own: tool tips of own texts, literals and escaped
# server texts pass; a server text read from the answer, the typed page or a screen's label
# lookup fails and is named with its line, also as one side of a `?:` or a `+`, and over
# several lines; comments and string literals that only look like a call pass.
# Usage: check_tooltips_test.sh <path of scripts/check_tooltips.sh>
set -euo pipefail
check=${1:?path of check_tooltips.sh}
tree=$(mktemp -d "${TMPDIR:-/tmp}/check-tooltips.XXXXXX")
trap 'rm -rf "$tree"' EXIT
failures=0

mkdir -p "$tree/app/screens/demo"
cat >"$tree/app/screens/demo/demo.cpp" <<'CPP'
// button->setToolTip(label("comment"));
/* button->setToolTip(kjson::str(kjson::at(row, "tip"))); */
void buildDemo()
{
    button->setToolTip(S::t(QStringLiteral("common_close")));
    button->setToolTip(QStringLiteral("label(\"x\") c(1)"));
    button->setToolTip(c("close").toHtmlEscaped());
    button->setToolTip(open ? c("hide").toHtmlEscaped() : c("show").toHtmlEscaped());
    button->setToolTip((label("a") + QStringLiteral(" · ") + label("b")).toHtmlEscaped());
    button->setToolTip(Qt::convertFromPlainText(kjson::str(kjson::at(row, "tip"))));
    button->setToolTip(m_page->title.toHtmlEscaped());
    button->setToolTip(tip);
    button->setToolTip(KIcons::label(name));
    button->setToolTip(shown ? S::t(QStringLiteral("a")) : QString());
}
CPP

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

expect pass "own texts, literals, escaped server texts, comments"
cp "$tree/app/screens/demo/demo.cpp" "$tree/clean.cpp"
for code in 'b->setToolTip(kjson::str(kjson::at(row, "tip")));' \
            'b->setToolTip(m_page->downloadLabel);' \
            'b->setToolTip(m_page.note);' \
            'b->setToolTip(c(QStringLiteral("unlink")));' \
            'b->setToolTip(label("drafts", QString()));' \
            'b->setToolTip(screen.t()("close"));' \
            'b->setToolTip(open ? c("hide") : c("show").toHtmlEscaped());' \
            'b->setToolTip(open ? S::t(QStringLiteral("x")) : label("back"));' \
            'b->setToolTip(label("a").toHtmlEscaped() + label("b"));' \
            'b->setToolTip(' ; do
    if [ "$code" = 'b->setToolTip(' ]; then
        code=$'b->setToolTip(\n        kjson::text(row, "tip"));'
    fi
    { cat "$tree/clean.cpp"; echo "void added() { $code }"; } >"$tree/app/screens/demo/demo.cpp"
    expect fail "$code" "app/screens/demo/demo.cpp:16: tool tip of a server text not escaped"
done
cp "$tree/clean.cpp" "$tree/app/screens/demo/demo.cpp"
expect pass "restored"

[ $failures -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
