#!/bin/sh
# BRISEL self-update: checks and stages the downloaded archive beside the install tree, waits
# for the running program's permission and exit, swaps the trees with a backup, starts the new
# program (shown, or at window close once unseen, which only acknowledges and ends) and waits
# for its acknowledgement; the backup goes only then, and without one the old tree comes back.
# The program fills in the values below; each text value is single-quoted.
umask 077
export PATH=/usr/bin:/bin:/usr/sbin:/sbin

PID=@PID@
ARCHIVE=@ARCHIVE@
APP=@APP@
STATE=@STATE@
LOG=@LOG@
REOPEN=@REOPEN@
REQUIRE_GO=@GO@
LANGUAGE=@LANG@
EXPECTED_VERSION=@VERSION@
EXPECTED_BUILD=@BUILD@
NONCE=@NONCE@
ACK_POLLS=@ACK_POLLS@

WORK=
SWAPPED=0
PARENT=$(dirname -- "$APP")
STATE_DIR=$(dirname -- "$STATE")

mkdir -p -- "$(dirname -- "$LOG")" "$STATE_DIR" || exit 1
exec >>"$LOG" 2>&1
printf '\nBRISEL update %s -> %s\n' "$(date -u '+%Y-%m-%dT%H:%M:%SZ')" "$APP"

set_state() {
    printf '%s\n%s\n' "$1" "$2" >"$STATE.tmp" && mv -f -- "$STATE.tmp" "$STATE"
}

reason() {
    case "$LANGUAGE:$1" in
    pt:mount) echo "Não foi possível abrir o pacote baixado. Baixe novamente." ;;
    ja:mount) echo "ダウンロードしたパッケージを開けません。再ダウンロードしてください。" ;;
    *:mount) echo "Could not open the downloaded package. Download it again." ;;
    pt:signature) echo "O pacote não contém um BRISEL válido." ;;
    ja:signature) echo "パッケージに有効なBRISELが含まれていません。" ;;
    *:signature) echo "The package does not hold a valid BRISEL." ;;
    pt:architecture) echo "Este pacote não contém uma versão para o processador deste computador." ;;
    ja:architecture) echo "このパッケージには、このコンピュータのプロセッサ用のバージョンが含まれていません。" ;;
    *:architecture) echo "This package has no version for this computer's processor." ;;
    pt:permission) echo "Sem permissão para instalar nesta pasta. Mova o BRISEL para uma pasta da sua conta e tente novamente." ;;
    ja:permission) echo "このフォルダに書き込めません。BRISELをユーザのフォルダに移動して再試行してください。" ;;
    *:permission) echo "Cannot write to this folder. Move BRISEL to a folder of your own and retry." ;;
    pt:copy) echo "Falha ao preparar o aplicativo. Confira o espaço livre e a permissão da pasta." ;;
    ja:copy) echo "アプリを準備できません。空き容量とフォルダ権限を確認してください。" ;;
    *:copy) echo "Could not stage the application. Check free space and folder permissions." ;;
    pt:version) echo "O aplicativo do pacote não corresponde à versão anunciada." ;;
    ja:version) echo "パッケージ内のバージョンが配信情報と一致しません。" ;;
    *:version) echo "The packaged application does not match the announced version." ;;
    pt:quit) echo "O BRISEL não encerrou a tempo. Feche as outras janelas e tente novamente." ;;
    ja:quit) echo "BRISELが終了しませんでした。他のウィンドウを閉じて再試行してください。" ;;
    *:quit) echo "BRISEL did not quit in time. Close its other windows and retry." ;;
    pt:swap) echo "Não foi possível substituir o aplicativo. A versão anterior foi preservada." ;;
    ja:swap) echo "アプリを置き換えられません。以前のバージョンは保持されています。" ;;
    *:swap) echo "Could not replace the application. The previous version was preserved." ;;
    pt:start) echo "A nova versão do BRISEL não iniciou. A versão anterior foi mantida." ;;
    ja:start) echo "新しいバージョンのBRISELが起動しませんでした。以前のバージョンを保持しました。" ;;
    *:start) echo "The new version of BRISEL did not start. The previous version was kept." ;;
    pt:open) echo "O BRISEL não reabriu. Abra o aplicativo pelo menu do sistema." ;;
    ja:open) echo "BRISELを再起動できません。システムのメニューから開いてください。" ;;
    *:open) echo "BRISEL could not be reopened. Open it from the system menu." ;;
    esac
}

# The program, started again: the new one with the acknowledgement arguments, or after a
# rollback the previous one without them.
launch() {
    setsid -f "$APP/bin/BRISEL" "$@" </dev/null >/dev/null 2>&1
}

rollback() {
    [ "$SWAPPED" = 1 ] && [ -n "$WORK" ] && [ -d "$WORK/previous" ] || return 0
    if [ -e "$APP" ] || [ -L "$APP" ]; then
        mv -- "$APP" "$WORK/failed" || { echo "Cannot retain failed tree; backup: $WORK"; return 1; }
    fi
    mv -- "$WORK/previous" "$APP" || { echo "Cannot restore previous tree; backup: $WORK"; return 1; }
    rm -f -- "$WORK/swap"
    SWAPPED=0
    if [ "$REOPEN" != 0 ]; then launch @ARGS@; fi
    return 0
}

alert() {
    command -v notify-send >/dev/null 2>&1 || return 0
    notify-send -u critical -a BRISEL -- BRISEL "$1

$2" || true
}

fail() {
    rollback || true
    WHY=$(reason "$1")
    printf 'ERROR %s: %s\n' "$1" "$WHY"
    set_state ERROR "$WHY ($1). $LOG"
    if { [ "$SWAPPED" = 1 ] || ! kill -0 "$PID" 2>/dev/null; } && [ "$REOPEN" != 0 ]; then
        alert "$WHY" "$LOG"
    fi
    exit 1
}

cleanup() {
    if [ -n "$WORK" ] && [ -d "$WORK/previous" ]; then
        if [ ! -e "$APP" ] && [ ! -L "$APP" ]; then
            mv -- "$WORK/previous" "$APP" || { echo "Backup retained: $WORK"; return; }
        fi
        if [ -d "$WORK/previous" ] && [ "$(head -n 1 "$STATE" 2>/dev/null)" != DONE ]; then
            echo "Backup retained: $WORK"
            return
        fi
    fi
    if [ -n "$WORK" ] && [ -d "$WORK/failed" ]; then
        echo "Failed tree retained: $WORK"
        return
    fi
    if [ -n "$WORK" ] && [ -d "$WORK" ]; then rm -rf -- "$WORK"; fi
    rm -f -- "$STATE.list" "$STATE.types"
}

interrupted() {
    rollback || true
    set_state ERROR "Update interrupted. $LOG"
    exit 1
}

trap cleanup EXIT
trap interrupted HUP INT TERM

set_state CHECKING ""

# The archive holds one tree "BRISEL/" of directories and regular files only: no absolute
# names, no "..", no links or devices.
tar -tzf "$ARCHIVE" >"$STATE.list" || fail mount
tar -tzvf "$ARCHIVE" | cut -c1 >"$STATE.types" || fail mount
[ -s "$STATE.list" ] || fail mount
[ "$(wc -l <"$STATE.list")" = "$(wc -l <"$STATE.types")" ] || fail signature
if grep -qv '^[-d]$' "$STATE.types"; then
    echo "Archive holds entries that are neither files nor directories"
    fail signature
fi
while IFS= read -r NAME; do
    case "$NAME" in
    /*) echo "Absolute name in archive: $NAME"; fail signature ;;
    esac
    case "/$NAME/" in
    */../*) echo "Parent reference in archive: $NAME"; fail signature ;;
    esac
    case "$NAME" in
    BRISEL | BRISEL/*) ;;
    *) echo "Name outside BRISEL/ in archive: $NAME"; fail signature ;;
    esac
done <"$STATE.list"

if [ ! -d "$PARENT" ]; then mkdir -p -- "$PARENT" || fail permission; fi
[ -w "$PARENT" ] || fail permission
[ -L "$APP" ] && fail permission
if [ -e "$APP" ]; then
    [ -f "$APP/bin/BRISEL" ] && [ -x "$APP/bin/BRISEL" ] || fail signature
    if [ -f "$APP/share/brisel/release.json" ]; then
        OLD_APP=$(sed -n 's/.*"app"[[:space:]]*:[[:space:]]*"\([^"]*\)".*/\1/p' "$APP/share/brisel/release.json" | head -n 1)
        [ "$OLD_APP" = com.velmar.brisel ] || fail signature
    fi
fi

WORK=$(mktemp -d "$PARENT/.brisel-update.XXXXXX") || { WORK=; fail permission; }
tar -xzf "$ARCHIVE" -C "$WORK" --no-same-owner || fail copy
NEW="$WORK/BRISEL"
[ -d "$NEW" ] && [ ! -L "$NEW" ] || fail signature
for LINKED in "$NEW/bin" "$NEW/bin/BRISEL" "$NEW/share" "$NEW/share/brisel" "$NEW/share/brisel/release.json"; do
    [ -L "$LINKED" ] && fail signature
done
[ -f "$NEW/bin/BRISEL" ] && [ -x "$NEW/bin/BRISEL" ] || fail signature
RELEASE="$NEW/share/brisel/release.json"
[ -f "$RELEASE" ] || fail version

field() {
    sed -n "s/.*\"$1\"[[:space:]]*:[[:space:]]*\"\\{0,1\\}\\([^\",}]*\\)\"\\{0,1\\}.*/\\1/p" "$RELEASE" | head -n 1
}
[ "$(field app)" = com.velmar.brisel ] || fail version
VERSION=$(field version)
BUILD=$(field build)
if [ -n "$EXPECTED_VERSION" ]; then
    [ "$VERSION" = "$EXPECTED_VERSION" ] && [ "$BUILD" = "$EXPECTED_BUILD" ] || fail version
fi
[ "$(field arch)" = "$(uname -m)" ] || fail architecture

set_state READY "$APP"

if [ "$REQUIRE_GO" = 1 ]; then
    TRIES=0
    while [ ! -e "$STATE.go" ]; do
        [ -e "$STATE.cancel" ] && exit 1
        TRIES=$((TRIES + 1))
        [ "$TRIES" -ge 240 ] && fail quit
        sleep 0.5
    done
    [ "$(cat -- "$STATE.go")" = "$NONCE" ] || fail quit
fi

TRIES=0
while kill -0 "$PID" 2>/dev/null; do
    TRIES=$((TRIES + 1))
    [ "$TRIES" -ge 240 ] && fail quit
    sleep 0.5
done

# The swap's record beside the backup, until the new version acknowledges: a later start that
# finds it while this script no longer runs (killed, logged out, powered off) puts the backup
# back. Lines: this script's process, the boot, this script's path, the install tree.
BOOT=$(cat /proc/sys/kernel/random/boot_id 2>/dev/null)
printf '%s\n%s\n%s\n%s\n' "$$" "$BOOT" "$0" "$APP" >"$WORK/swap.tmp" || fail swap
mv -f -- "$WORK/swap.tmp" "$WORK/swap" || fail swap

SWAPPED=1
if [ -e "$APP" ]; then
    mv -- "$APP" "$WORK/previous" || { SWAPPED=0; fail swap; }
fi
if ! mv -- "$NEW" "$APP"; then
    if [ -d "$WORK/previous" ]; then mv -- "$WORK/previous" "$APP"; fi
    [ -d "$WORK/previous" ] && WORK=
    [ -n "$WORK" ] && rm -f -- "$WORK/swap"
    SWAPPED=0
    fail swap
fi

# The new version must start and acknowledge before the backup may go. At window close it
# starts once unseen ("--brisel-update-probe": acknowledge, then end), so a version that never
# acknowledges is rolled back before the user's next start.
if [ "$REOPEN" = 1 ]; then
    launch --brisel-update-ack "$STATE_DIR" --brisel-update-nonce "$NONCE" @ARGS@ || fail open
    NOT_STARTED=open
else
    QT_QPA_PLATFORM=offscreen setsid -f "$APP/bin/BRISEL" --brisel-update-ack "$STATE_DIR" \
        --brisel-update-nonce "$NONCE" --brisel-update-probe </dev/null >/dev/null 2>&1 || fail start
    NOT_STARTED=start
fi
TRIES=0
while [ ! -e "$STATE.launched" ]; do
    TRIES=$((TRIES + 1))
    [ "$TRIES" -ge "$ACK_POLLS" ] && fail "$NOT_STARTED"
    sleep 0.5
done
[ "$(cat -- "$STATE.launched")" = "$NONCE" ] || fail "$NOT_STARTED"
rm -f -- "$WORK/swap" || fail "$NOT_STARTED"

set_state DONE "$VERSION ($BUILD): $APP"
printf 'DONE %s (%s): %s\n' "$VERSION" "$BUILD" "$APP"
