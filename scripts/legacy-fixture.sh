#!/bin/sh
# Lays out what a former sandboxed (Flatpak) installation of BRISEL leaves in a home folder:
# its preferences (interface language Portuguese) and a support folder with two files.
# usage: scripts/legacy-fixture.sh <home>
# Try it with a throw-away home (see README, "A former installation").
set -eu
if [ $# -ne 1 ] || [ -z "$1" ]; then
    echo "usage: $0 <home>" >&2
    exit 2
fi
container="$1/.var/app/com.velmar.brisel"
umask 077
mkdir -p "$container/config" "$container/data/VELMAR/BRISEL/notes"
cat > "$container/config/com.velmar.brisel.json" <<'JSON'
{
  "BRISEL::brisel_lang": "pt",
  "BRISEL::brisel_text_scale": 1.1,
  "BRISEL::recent_searches": ["forno 3", "pedido 42"],
  "other.app.setting": true
}
JSON
printf 'Anotações do turno da manhã\n' > "$container/data/VELMAR/BRISEL/notes/turno.txt"
printf '{"last_workspace":"core"}\n' > "$container/data/VELMAR/BRISEL/workspace-hint.json"
echo "former installation laid out in $container"
