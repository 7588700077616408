#!/usr/bin/env bash
# The Debian package, unpacked into a scratch root, used by an ordinary user.
#
#   install_test.sh DEB_FOLDER BUILD_BIN SAMPLES
#
# The installed nestcli runs on a page; the installed nestview starts
# offscreen on a page as the user "nobody" (a scratch home of its own),
# runs the line analysis (the installed pairscan reports what it showed and
# closes) and adds an excluded tag. Afterwards nothing in the installed
# folders may have changed, the hand-over file's private folder must be gone,
# the user's list must hold the new tag and be the one nestcli and pairscan
# read, and a start that changes nothing must write nothing.
#
# Exit 77 (skipped) when the test cannot switch to an ordinary user.
set -u
deb=$(ls "$1"/quillon_*.deb 2>/dev/null | head -1)
bin=$2
samples=$3

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: the test must run as root to start the programs as the ordinary user nobody"
  exit 77
fi
if ! command -v setpriv >/dev/null; then
  echo "SKIP: setpriv (util-linux) is missing, so the programs cannot be started as an ordinary user"
  exit 77
fi
if ! setpriv --reuid=nobody --regid=nogroup --clear-groups true 2>/dev/null; then
  echo "SKIP: this machine does not let root switch to the user nobody (setpriv failed)"
  exit 77
fi

if [ -z "$deb" ]; then
  echo "FAIL: no quillon_*.deb in $1 (the package_deb test builds it)"
  exit 1
fi

pass=0 fail=0
ok() { pass=$((pass + 1)); }
bad() { fail=$((fail + 1)); echo "FAIL: $*"; }
check() { # description, command...
  local what=$1; shift
  if "$@"; then ok; else bad "$what"; fi
}

scratch=$(mktemp -d /tmp/quillon-install.XXXXXX)
[ -n "${KEEP_SCRATCH:-}" ] || trap 'rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
root=$scratch/root
home=$scratch/home
mkdir -p "$root" "$home/pages" "$home/tmp" "$home/run"
chmod 700 "$home/run"
dpkg-deb -x "$deb" "$root" || { echo "FAIL: dpkg-deb -x $deb"; exit 1; }
cp "$samples/sample.htm" "$home/pages/page.htm"
chown -R nobody:nogroup "$home"

prog=$(dirname "$(readlink -f "$root/usr/bin/nestview")")
for f in usr/bin/nestview usr/bin/pairscan usr/bin/nestcli usr/lib/*/quillon/libnkf32.so \
         usr/lib/*/quillon/ignore.trm usr/lib/*/quillon/nestview.chm \
         usr/share/applications/net.orivant.nestview.desktop usr/share/man/man1/nestcli.1.gz \
         usr/share/icons/hicolor/48x48/apps/nestview.png usr/share/metainfo/net.orivant.nestview.metainfo.xml; do
  check "installed: $f" compgen -G "$root/$f" >/dev/null
done

# Menu entries and AppStream data as their validators see them.
if command -v desktop-file-validate >/dev/null; then
  for f in "$root"/usr/share/applications/*.desktop; do
    check "$(basename "$f") is valid: $(desktop-file-validate "$f" 2>&1)" desktop-file-validate "$f"
  done
  check "nestview is offered for HTML files" grep -qx 'MimeType=text/html;application/xhtml+xml;' \
    "$root/usr/share/applications/net.orivant.nestview.desktop"
else
  echo "NOTE: desktop-file-validate (desktop-file-utils) is missing; the menu entries were not validated"
fi
if command -v appstreamcli >/dev/null; then
  check "the AppStream data is valid" appstreamcli validate --no-net \
    "$root/usr/share/metainfo/net.orivant.nestview.metainfo.xml" >/dev/null
else
  echo "NOTE: appstreamcli (appstream) is missing; the AppStream data was not validated"
fi

# Everything installed, with size, time and mode: nothing may change it.
manifest() { (cd "$root" && find . -printf '%p %s %T@ %m %u\n' | sort); }
manifest > "$scratch/before"

as_user() { # runs a command as nobody in its scratch home, offscreen, without LD_LIBRARY_PATH
  setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env -i PATH=/usr/bin:/bin HOME="$home" TMPDIR="$home/tmp" XDG_RUNTIME_DIR="$home/run" \
    QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 \
    "$@"
}

# ---- the installed nestcli finds its library and its list
check "nestcli links the installed libnkf32" \
  bash -c "ldd '$prog/nestcli' | grep -q '=> $prog/libnkf32.so'"
as_user "$root/usr/bin/nestcli" lines --sjis "$home/pages/page.htm" > "$scratch/cli.out" 2> "$scratch/cli.err"
check "installed nestcli runs as nobody: $(cat "$scratch/cli.err")" test -s "$scratch/cli.out"
"$bin/nestcli" lines --sjis --ignore "$prog/ignore.trm" "$samples/sample.htm" > "$scratch/expected.out"
check "nestcli reads the installed list" cmp -s "$scratch/cli.out" "$scratch/expected.out"
as_user "$root/usr/bin/nestcli" version-info "$root/usr/bin/nestview" > "$scratch/version.out"
check "the stripped nestview keeps its version block" grep -qx 'VersionText=1.2.0.49' "$scratch/version.out"

# ---- nestview as nobody: a start that changes nothing writes nothing
as_user timeout 120 "$root/usr/bin/nestview" --open "$home/pages/page.htm" --quit-after-load \
  > "$scratch/start.out" 2>&1
status=$?
check "nestview started and ended as nobody (status $status: $(tail -3 "$scratch/start.out"))" test $status -eq 0
check "a start without changes makes no user list" test ! -e "$home/.local/share/Quillon/ignore.trm"

# ---- the line analysis and an excluded-tag edit
report=$home/report.txt
as_user env PAIRSCAN_REPORT="$report" timeout 120 "$root/usr/bin/nestview" \
  --open "$home/pages/page.htm" --line-analysis --add-tag td --quit-after-load > "$scratch/run.out" 2>&1
status=$?
check "nestview ran the line analysis and the edit as nobody (status $status: $(tail -3 "$scratch/run.out"))" \
  test $status -eq 0
check "no failure was reported: $(cat "$scratch/run.out")" bash -c "! grep -q 'できません' '$scratch/run.out'"
check "pairscan showed the indented page" grep -q '^Totalcount: 全[1-9][0-9]* 件中' "$report"
check "pairscan marked the unclosed TD" grep -q '子は？.*<td>' "$report"
check "the hand-over file's private folder is gone" test -z "$(ls -A "$home/tmp")"
user_list=$home/.local/share/Quillon/ignore.trm
check "the edit went to the user's list" test -f "$user_list"
expected_list=$(sort -f <(tr -d '\r' < "$prog/ignore.trm") <(echo TD) | tr '\n' ' ')
check "the user's list is the installed one plus TD" \
  test "$(tr -d '\r' < "$user_list" | sort -f | tr '\n' ' ')" = "$expected_list"

# ---- the user's list is the one the other programs read now
as_user "$root/usr/bin/nestcli" lines "$home/pages/page.htm" > "$scratch/cli2.out"
"$bin/nestcli" lines --ignore "$user_list" "$samples/sample.htm" > "$scratch/expected2.out"
check "nestcli reads the user's list" cmp -s "$scratch/cli2.out" "$scratch/expected2.out"
check "the TD entry changes the indentation" bash -c "! cmp -s '$scratch/cli2.out' '$scratch/expected.out'"
rm -f "$report"
"$bin/nestcli" lines --ignore "$prog/ignore.trm" "$samples/sample.htm" > "$home/indented.txt"
as_user env PAIRSCAN_REPORT="$report" timeout 60 "$root/usr/bin/pairscan" "$home/indented.txt" > /dev/null 2>&1
check "pairscan reads the user's list (TD no longer marked)" \
  bash -c "test -s '$report' && ! grep -q '子は？.*<td>' '$report'"

# ---- again without changes: the user's list is not rewritten
stamp=$(stat -c '%Y.%i' "$user_list")
sleep 1
as_user timeout 120 "$root/usr/bin/nestview" --open "$home/pages/page.htm" --quit-after-load > /dev/null 2>&1
check "an unchanged list is not rewritten" test "$(stat -c '%Y.%i' "$user_list")" = "$stamp"

manifest > "$scratch/after"
check "nothing was written into the installed folders: $(diff "$scratch/before" "$scratch/after" | head -5)" \
  cmp -s "$scratch/before" "$scratch/after"

echo "package install: $pass passed, $fail failed"
[ "$fail" -eq 0 ]
