#!/usr/bin/env bash
# The Windows zip a player downloads: one folder with the stripped program, SDL's DLLs, the
# licences and a README with CR LF line ends; unpacked under a path with a blank and a non-ASCII
# letter the program answers "-version" under Wine; the program file carries the window icon's
# picture from 16 to 256 pixels, its version details and a manifest.
# Given the Windows build directory and the Wine program; run by scripts/test-windows.
source "$(dirname "$0")/../install/lib.sh"
require_tools wrestool x86_64-w64-mingw32-objdump python3
wine=${2:?wine program}
top=$(cd "$(dirname "$0")/../.." && pwd)
name=ostrelind-setup-3.1.0-win64
zip=$INSTALL_BUILD/package/$name.zip
[ -f "$zip" ] || fail "$zip was not made"

# The archive's entries: one folder and exactly these files in it.
zip_names='import sys, zipfile; print("\n".join(zipfile.ZipFile(sys.argv[1]).namelist()))'
entries=$(python3 -c "$zip_names" "$zip" | grep -v '/$' | LC_ALL=C sort)
expected=$(printf "$name/%s\n" LICENSE-SDL2.txt LICENSE-SDL2_net.txt LICENSE-Terminus.txt \
    LICENSE-VGA.txt README.txt SDL2.dll SDL2_net.dll ostrelind-setup.exe | LC_ALL=C sort)
if [ "$entries" != "$expected" ]; then
    diff <(echo "$expected") <(echo "$entries") >&2 || true
    fail "the zip's files differ from the expected ones (- expected, + zipped)"
fi

place="$INSTALL_WORK/Spiele für alle"
mkdir -p "$place"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
    "$zip" "$place"
folder=$place/$name

# The README: every line ends CR LF, and it says where to unzip and where settings go.
python3 - "$folder/README.txt" <<'PY' || fail "README.txt has a line without CR LF"
import sys
text = open(sys.argv[1], "rb").read()
assert text.endswith(b"\r\n") and text.count(b"\n") == text.count(b"\r\n")
PY
for phrase in "ostrelind-doom.exe" "%APPDATA%\\ostrelind-doom\\"; do
    grep -qF "$phrase" "$folder/README.txt" || fail "README.txt does not name $phrase"
done
# The licences are the fonts' and the libraries' own texts.
cmp -s "$folder/LICENSE-VGA.txt" "$top/data/LICENSE-VGA.txt" || fail "LICENSE-VGA.txt differs"
cmp -s "$folder/LICENSE-Terminus.txt" "$top/data/LICENSE-Terminus.txt" ||
    fail "LICENSE-Terminus.txt differs"
for library in SDL2 SDL2_net; do
    source_licence=$(ls "$INSTALL_BUILD"/deps/src/"$library"-*/LICENSE.txt | head -n 1)
    cmp -s "$folder/LICENSE-$library.txt" "$source_licence" ||
        fail "LICENSE-$library.txt is not $source_licence"
done

# Stripped, with the debug information kept beside the build.
exe=$folder/ostrelind-setup.exe
! x86_64-w64-mingw32-objdump -h "$exe" | grep -q '\.debug_' || fail "the program has debug sections"
x86_64-w64-mingw32-objdump -h "$INSTALL_BUILD/ostrelind-setup.exe.debug" |
    grep -q '\.debug_info' || fail "no debug information beside the build"

# Wine maps Unix file names to Windows ones through the locale's character set: a UTF-8 one, or
# the folder's name has no Windows form.
version=$(cd "$folder" && LC_ALL=C.UTF-8 timeout 60 "$wine" ./ostrelind-setup.exe -version \
    2>/dev/null | tr -d '\r') || true
[ "$version" = "Ostrelind Doom 3.1.0" ] || fail "ostrelind-setup.exe -version printed '$version'"

# Resources: one icon group (14), one version (16) and one manifest (24).
resources=$(wrestool -l "$exe")
for type in 14 16 24; do
    [ "$(grep -c -- "--type=$type " <<<"$resources")" = 1 ] ||
        fail "not one resource of type $type: $resources"
done
work=$INSTALL_WORK/resources
mkdir -p "$work"
wrestool -x -t14 "$exe" >"$work/icon.ico"
python3 "$top/tests/install/icon_check.py" "$top/data/icon.cpp" --ico "$work/icon.ico" \
    16 24 32 48 64 128 256 || fail "the program's icon is not the window icon's picture"
wrestool -x --raw -t16 "$exe" >"$work/version.bin"
python3 - "$work/version.bin" <<'PY' || fail "the version resource is wrong"
import re, struct, sys
data = open(sys.argv[1], "rb").read()
at = data.index(struct.pack("<I", 0xFEEF04BD))
file_ms, file_ls, product_ms, product_ls = struct.unpack("<4I", data[at + 8:at + 24])
assert (file_ms, file_ls, product_ms, product_ls) == (0x30001, 0, 0x30001, 0), "numbers"
text = data.decode("utf-16-le", "replace")
for key, value in (("FileVersion", "3.1.0"), ("ProductVersion", "3.1.0"),
                   ("ProductName", "Ostrelind Doom"), ("FileDescription", "Ostrelind Doom Setup"),
                   ("OriginalFilename", "ostrelind-setup.exe")):
    assert re.search(re.escape(key) + "\0+" + re.escape(value) + "\0", text), key
PY
wrestool -x --raw -t24 "$exe" >"$work/manifest.xml"
python3 - "$work/manifest.xml" <<'PY' || fail "the manifest lacks a declaration"
import sys
import xml.etree.ElementTree as tree
root = tree.parse(sys.argv[1]).getroot()
def values(name):
    return [e.text for e in root.iter() if e.tag.endswith("}" + name)]
assert values("dpiAware") == ["true"] and values("dpiAwareness") == ["system"], "DPI"
assert values("longPathAware") == ["true"], "long paths"
ids = {e.get("Id") for e in root.iter() if e.tag.endswith("}supportedOS")}
assert "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}" in ids and len(ids) == 4, "Windows versions"
levels = [e.get("level") for e in root.iter() if e.tag.endswith("}requestedExecutionLevel")]
assert levels == ["asInvoker"], "execution level"
PY
echo "windows zip: ok"
