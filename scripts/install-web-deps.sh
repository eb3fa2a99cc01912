#!/usr/bin/env bash
# Installs what the browser build needs and prints the folder of its libraries:
# - Debian's emscripten and chromium (the page test's browser);
# - npm, when the machine's node has none (Debian's nodejs does not bundle it): the page test
#   installs its browser driver with it;
# - Bullet, Recast/Detour, SQLite and Dear ImGui compiled for WebAssembly from their Debian source
#   packages, at the versions of the native -dev packages, into a cache folder outside the clone
#   named by those libraries and versions, so that a second run (or a fresh clone on the same
#   machine) reuses it: $THRONE_WEB_DEPS, else ${XDG_CACHE_HOME:-~/.cache}/throne-web/<key>, with
#   the link ${XDG_CACHE_HOME:-~/.cache}/throne-web/current pointing at the last one built. The
#   key reads like "bullet-3.24+dfsg-2_recastnavigation-1.5.1+git20210215.e75adf8-1_..._emcc-3.1.6_r3";
# - GLM and nlohmann::json are header-only: the native packages' headers are linked in.
# Source packages are enabled by deriving deb-src entries from the machine's own Debian sources and
# fetched with apt-get source, which checks each file against the hashes of the archive's signed
# index (dpkg-source then checks the tarballs against the .dsc); a package that cannot be had
# stops the script with the reason: there is no build without any of these libraries.
# Everything but the last line (the folder) goes to stderr.
set -euo pipefail
cd "$(dirname "$0")/.."
exec 3>&1 1>&2

sudo_cmd=()
[ "$(id -u)" = 0 ] || sudo_cmd=(sudo)
apt() { "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive "$@"; }

# The native build's packages first: their versions pin the web build's libraries.
scripts/install-deps.sh
packages=(
  emscripten node-acorn binaryen   # compiler (acorn: its JavaScript optimiser)
  chromium                         # the page test's browser
  dpkg-dev                         # apt-get source unpacks with dpkg-source
  libimgui-dev                     # Dear ImGui's native version (the player's UI)
  tcl                              # SQLite's source tree generates its amalgamation with tclsh
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  apt apt-get update -qq
  apt apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Debian's own nodejs finds acorn in /usr/share/nodejs; another build of node is told there.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

# Source package name and version of the package a native -dev package was built from.
source_of() { dpkg-query -W -f='${source:Package}=${source:Version}' "$1"; }
sources=(
  "$(source_of libbullet-dev)"
  "$(source_of librecast-dev)"
  "$(source_of libsqlite3-dev)"
  "$(source_of libimgui-dev)"
)
emcc_version=$(emcc -dumpversion)
# The folder's name: each library and its version, the compiler's, and the recipe's (raise it when
# this script builds the libraries otherwise). Anything but letters, digits and .+- becomes '_'.
key=$(printf '%s_' "${sources[@]/=/-}" "emcc-$emcc_version" | sed 's/[^A-Za-z0-9.+-]/_/g')r3
cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/throne-web"
prefix="${THRONE_WEB_DEPS:-$cache_root/$key}"

if [ -f "$prefix/.complete" ]; then
  echo "Web libraries up to date in $prefix"
  echo "$prefix" >&3
  exit 0
fi

# deb-src entries beside every enabled Debian deb entry (deb822 .sources and one-line .list).
derived=/etc/apt/sources.list.d/throne-web-src.sources
if ! apt-cache showsrc "${sources[0]%%=*}" 2>/dev/null | grep -q '^Package:'; then
  echo "Enabling Debian source packages in $derived"
  python3 - "$derived" <<'EOF' | apt tee "$derived" >/dev/null
import glob, re, sys
derived = sys.argv[1]
debian = re.compile(r"/debian(-security)?/?$")
stanzas = []
for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
    if path == derived:
        continue
    for block in re.split(r"\n\s*\n", open(path).read()):
        fields = {}
        for line in block.splitlines():
            if line.startswith("#") or ":" not in line or line[0].isspace():
                continue
            name, value = line.split(":", 1)
            fields[name.strip()] = value.strip()
        if "deb" not in fields.get("Types", "").split() or fields.get("Enabled", "yes") == "no":
            continue
        if not any(debian.search(u) for u in fields.get("URIs", "").split()):
            continue
        fields["Types"] = "deb-src"
        stanzas.append("\n".join(f"{k}: {v}" for k, v in fields.items()))
for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
    try:
        lines = open(path).read().splitlines()
    except FileNotFoundError:
        continue
    for line in lines:
        m = re.match(r"^deb\s+(\[[^\]]*\]\s+)?(\S+)\s+(\S+)\s+(.+)$", line.strip())
        if not m or not debian.search(m.group(2)):
            continue
        options = m.group(1) or ""
        stanza = {"Types": "deb-src", "URIs": m.group(2), "Suites": m.group(3),
                  "Components": m.group(4)}
        signed = re.search(r"signed-by=(\S+?)[\s\]]", options)
        if signed:
            stanza["Signed-By"] = signed.group(1)
        stanzas.append("\n".join(f"{k}: {v}" for k, v in stanza.items()))
if not stanzas:
    sys.exit("no Debian deb entry found in the apt sources to derive deb-src entries from")
print("\n\n".join(stanzas))
EOF
  apt apt-get update -qq
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/throne-web-deps.XXXXXX")
trap 'rm -rf "$work"' EXIT
staging="$prefix.partial"
rm -rf "$staging"
mkdir -p "$staging/include" "$staging/lib" "$work/src"
for source in "${sources[@]}"; do
  if ! (cd "$work/src" && apt-get source -qq "$source" >"$work/fetch.log" 2>&1); then
    grep -v 'unsandboxed as root' "$work/fetch.log" || true
    echo "install-web-deps.sh: the Debian source package $source could not be fetched and checked" \
         "(apt-get source, from the deb-src entries in $derived); the web build needs it: enable" \
         "Debian source packages for this machine's release, or set THRONE_WEB_DEPS to a folder" \
         "of libraries built by this script"
    exit 1
  fi
done
src() { find "$work/src" -mindepth 1 -maxdepth 1 -type d -name "$1-*" | head -n1; }
jobs="${THRONE_JOBS:-$(nproc)}"
flags=(-O2 -fexceptions)

echo "Building Bullet for WebAssembly"
emcmake cmake -S "$(src bullet)" -B "$work/bullet" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$staging" -DCMAKE_C_FLAGS="${flags[*]}" -DCMAKE_CXX_FLAGS="${flags[*]}" \
  -DBUILD_SHARED_LIBS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
  -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
  -DINSTALL_LIBS=ON -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF >/dev/null
cmake --build "$work/bullet" -j "$jobs" --target LinearMath BulletCollision BulletDynamics >/dev/null
for lib in LinearMath BulletCollision BulletDynamics; do
  find "$work/bullet" -name "lib$lib.a" -exec cp {} "$staging/lib/" \;
done
# The headers as Debian installs them: include/bullet/<the tree below src/>.
(cd "$(src bullet)/src" && find . -name '*.h' -exec install -D -m 644 {} "$staging/include/bullet/{}" \;)

echo "Building Recast/Detour for WebAssembly"
emcmake cmake -S "$(src recastnavigation)" -B "$work/recast" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$staging" -DCMAKE_CXX_FLAGS="${flags[*]}" -DBUILD_SHARED_LIBS=OFF \
  -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF >/dev/null
cmake --build "$work/recast" -j "$jobs" --target Recast Detour DetourCrowd >/dev/null
for lib in Recast Detour DetourCrowd; do
  find "$work/recast" -name "lib$lib.a" -exec cp {} "$staging/lib/" \;
done
mkdir -p "$staging/include/recastnavigation"
for dir in Recast Detour DetourCrowd; do
  cp "$(src recastnavigation)/$dir/Include/"*.h "$staging/include/recastnavigation/"
done

echo "Building SQLite for WebAssembly"
sqlite_src=$(src sqlite3)
mkdir -p "$work/sqlite"
(cd "$work/sqlite" && "$sqlite_src/configure" --disable-tcl >/dev/null && make -s sqlite3.c >/dev/null)
# One thread (no pthreads in the web build); no extension loading (no dlopen).
emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$work/sqlite/sqlite3.c" \
  -o "$work/sqlite/sqlite3.o"
emar rcs "$staging/lib/libsqlite3.a" "$work/sqlite/sqlite3.o"
cp "$work/sqlite/sqlite3.h" "$work/sqlite/sqlite3ext.h" "$staging/include/"

echo "Building Dear ImGui for WebAssembly"
imgui_src=$(src imgui)
mkdir -p "$work/imgui" "$staging/include/imgui/backends"
imgui_objects=()
for file in imgui imgui_draw imgui_tables imgui_widgets imgui_demo misc/cpp/imgui_stdlib \
            backends/imgui_impl_glfw backends/imgui_impl_opengl3; do
  object="$work/imgui/$(basename "$file").o"
  em++ -O2 -fexceptions -I"$imgui_src" -isystem /usr/include/stb \
    -c "$imgui_src/$file.cpp" -o "$object"
  imgui_objects+=("$object")
done
emar rcs "$staging/lib/libimgui.a" "${imgui_objects[@]}"
cp "$imgui_src"/*.h "$imgui_src/misc/cpp/imgui_stdlib.h" "$staging/include/imgui/"
cp "$imgui_src/backends/imgui_impl_glfw.h" "$imgui_src/backends/imgui_impl_opengl3.h" \
   "$imgui_src/backends/imgui_impl_opengl3_loader.h" "$staging/include/imgui/backends/"

# Header-only libraries from the native packages.
for dir in glm nlohmann stb; do
  [ -d "/usr/include/$dir" ] && ln -sfn "/usr/include/$dir" "$staging/include/$dir"
done

printf '%s\n' "emcc=$emcc_version" "${sources[@]}" >"$staging/VERSIONS"
touch "$staging/.complete"
rm -rf "$prefix"
mv "$staging" "$prefix"
if [ -z "${THRONE_WEB_DEPS:-}" ]; then ln -sfn "$prefix" "$cache_root/current"; fi
echo "Web libraries built in $prefix"
echo "$prefix" >&3
