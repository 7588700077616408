#!/usr/bin/env bash
# End-to-end checks of nestcli on small fixtures: exact bytes, exit codes, messages.
set -u
cli=$1
samples=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
pass=0 fail=0
ok() { pass=$((pass + 1)); }
bad() { fail=$((fail + 1)); echo "FAIL: $*"; }
expect_bytes() { # name, expected (printf format), actual file
  if [ "$(printf "$2" | od -An -c)" = "$(od -An -c <"$3")" ]; then ok; else bad "$1"; od -c "$3" | head; fi
}

printf '<html><body><br/>Hi</body></html>' > ex.htm
printf '' > empty.trm
"$cli" structure ex.htm --ignore empty.trm > out.txt
expect_bytes structure '\r\n<html>\r\n  <body>\r\n    <br/>Hi\r\n  </body>\r\n</html>' out.txt
"$cli" lines ex.htm --ignore empty.trm > out.txt
expect_bytes lines '<html>\r\n  <body>\r\n    <br/>Hi\r\n  </body>\r\n</html>\r\n' out.txt
"$cli" tree ex.htm --ignore empty.trm > out.txt
expect_bytes tree '0\t<html>\n1\t <body>\n2\t <br/>Hi\n1\t </body>\n0\t</html>\n' out.txt

# The excluded list changes the indentation.
printf 'BR\r\n' > br.trm
printf '<p><br><i>' > br.htm
"$cli" lines br.htm --ignore br.trm > out.txt
expect_bytes "ignore list" '<p>\r\n  <br>\r\n  <i>\r\n' out.txt

# Trace lines are appended, one per traced position.
"$cli" structure ex.htm --ignore empty.trm --trace run.log > /dev/null
"$cli" structure ex.htm --ignore empty.trm --trace run.log > /dev/null
[ "$(wc -l < run.log)" -eq 64 ] && [ "$(head -c 12 run.log)" = "$(printf 'cntm=3 i=1\r\n')" ] && ok || bad trace

# Saving: atomically to a file, identical twice.
printf '<div>\n<pre>\n  keep\n</pre>   \n</div>' > pre.htm
"$cli" save pre.htm --ignore empty.trm -o saved.htm && "$cli" save pre.htm --ignore empty.trm > saved2.htm
expect_bytes save '<div>\r\n  <pre>\r\n  keep\r\n  </pre>   \r\n</div>\r\n' saved.htm
cmp -s saved.htm saved2.htm && ok || bad "save twice"
ls -a | grep -q '^\.saved' && bad "temporary file left" || ok

# The pair check: marks and exit status 1.
printf '<a>\r\n  </a>\r\n<b>\r\n</b>\r\n' > ind.txt
"$cli" check ind.txt --ignore empty.trm --utf8 > out.txt; rc=$?
[ $rc -eq 1 ] && ok || bad "check exit $rc"
expect_bytes check '1\t子は？\t\t<a>\n2\t\t親は？\t  </a>\n3\t\t\t<b>\n4\t\t\t</b>\n' out.txt
"$cli" check ind.txt --ignore empty.trm > out.txt
grep -q "$(printf '\x8eq\x82\xcd\x81H')" out.txt && ok || bad "check writes Shift-JIS by default"
printf '<a>\r\n</a>\r\n' > good.txt
"$cli" check good.txt --ignore empty.trm > /dev/null && ok || bad "clean check exit"

# Failures: exit 2 and the system's texts.
err() { "$cli" "$@" > /dev/null 2> err.txt; echo $?; }
[ "$(err structure missing.htm)" = 2 ] && grep -q 'を握っていませんか' err.txt && ok || bad "missing file"
printf '' > empty.htm
[ "$(err structure empty.htm)" = 2 ] && grep -q 'ファイルの末尾以降を読み込みました' err.txt && ok || bad "empty file"
printf '\x01\x02binary' > bin.dat
[ "$(err lines bin.dat)" = 2 ] && grep -q 'bin.datはテキストファイルではないのでは？' err.txt && ok || bad "not text"
[ "$(err check missing.txt)" = 2 ] && grep -q 'は開けません' err.txt && ok || bad "check missing"
[ "$(err frobnicate ex.htm)" = 2 ] && grep -q '使い方' err.txt && ok || bad "usage"
[ "$(err structure ex.htm --ignore nope.trm)" = 2 ] && grep -q 'nope.trm は開けません' err.txt && ok || bad "missing list"
"$cli" --help | grep -q -- '--trace' && ok || bad help

# Deep pages: the indented text is streamed with its blanks made on the way;
# a reader that stops early ends the tool at once and quietly.
awk 'BEGIN { for (i = 0; i < 5000; i++) printf "<a>"; }' > deep.htm
"$cli" structure deep.htm --ignore empty.trm 2> err.txt | head -c 1000 > /dev/null
[ ! -s err.txt ] && ok || bad "closed pipe gives a message: $(cat err.txt)"
[ "$("$cli" structure deep.htm --ignore empty.trm | wc -c)" = $((5000 * 5 + 5000 * 4999)) ] && ok || bad "deep structure length"
[ "$("$cli" lines deep.htm --ignore empty.trm | tail -c 7 | od -An -c | tr -d ' ')" = '<a>\r\n' ] && ok || bad "deep lines"

# XHTML and hand-written tags come back as they were written.
printf '<p>a<br/>b<img\r\n src="x.png"></p>\r\n<pre>\r\nif (a<b) x("<i>");\r\n</pre>' > x.htm
printf 'BR\r\nIMG\r\n' > void.trm
"$cli" save x.htm --ignore void.trm > out.txt
expect_bytes "save keeps /> and raw content" '<p>a\r\n  <br/>b\r\n  <img src="x.png">\r\n</p>\r\n<pre>\r\nif (a<b) x("<i>");\r\n</pre>\r\n' out.txt

# A save that cannot be written leaves nothing behind.
mkdir ro && chmod 555 ro
if [ "$(id -u)" != 0 ]; then
  [ "$(err save x.htm --ignore void.trm -o ro/s.htm)" = 2 ] && grep -q 'を作成できません' err.txt && ok || bad "save into a read-only folder"
  [ -z "$(ls -A ro)" ] && ok || bad "save left a file behind"
fi

# The shipped sample goes through every command.
for c in structure lines tree save; do
  "$cli" $c "$samples/sample.htm" --ignore "$samples/ignore.trm" --utf8 > out.txt && [ -s out.txt ] && ok || bad "sample $c"
done
grep -q '日本語' out.txt && ok || bad "sample Japanese text"

echo "$pass passed, $fail failed"
[ $fail -eq 0 ]
