#!/usr/bin/env bash
# The soak over a network drive: one folder served by a loopback sshd (a free port, a host key
# and a client key made for the current user in a new temporary folder, the client checking the
# host key), mounted twice with sshfs as two separate network mounts. First a probe measures what
# the two mounts guarantee each other (renames over an existing file, host file locks, how soon
# one mount sees another's change); then bench/soak.sh runs with its workstations split between
# the mounts. Both mounts are unmounted and sshd stopped at the end, whatever happens.
# Usage: bench/soak_sshfs.sh [WORKSTATIONS] [MINUTES] [SSHFS OPTIONS]
#   (default 8, 10, and the options a site sharing LAUNCHR's folder needs, see below; 0 minutes
#   runs the probe alone)
# Needs sshd, sshfs (Debian openssh-server, sshfs), FUSE and python3 for the probe; the build's
# end-to-end test programs for the probe of menu maintenance on two workstations.
#
# What two mounts guarantee each other (as the probe found them with OpenSSH 9.2 and sshfs 3.7):
# - A rename over an existing file is atomic with OpenSSH's posix-rename extension, which sshfs
#   uses by itself: the other mount never finds the file missing or cut. A server without it
#   refuses such renames; LAUNCHR then keeps each old file whole and says it was not saved
#   ("Unable to write the launch file"), so nothing can be launched. workaround=rename makes them
#   work there, but not atomically: the other mount now and then finds the file missing.
# - Host file locks (fcntl and flock) are shared by the programs on one mount, never between two
#   mounts, whatever the options: LAUNCHR's menu record lock and its notice that menu maintenance
#   is open elsewhere guard only the workstations on the same mount.
# - A file opened after a change sees it within milliseconds, with sshfs's defaults too. A file
#   held open does not: with the defaults a record rewritten in place on the other mount stays old
#   for as long as the file is open, and an appended one shows after up to 20 s (sshfs's attribute
#   cache). LAUNCHR holds its menu file open all session, so the options used here turn the
#   caches off (dir_cache=no, zero kernel timeouts) and read through them (direct_io). Pass "" as
#   the third argument for sshfs's defaults.
# - sshfs writes behind: with the server's disk full a write of a record still succeeds, and only
#   fsync or close fails (EIO), the record never stored. LAUNCHR commits its record writes and
#   checks the close, so such a failure is told as on a local disk (sshfs_sync would make the
#   write itself fail).
set -u
cd "$(dirname "$0")/.."
stations=${1:-8}
minutes=${2:-10}
options=${3-dir_cache=no,attr_timeout=0,entry_timeout=0,negative_timeout=0,direct_io}
for tool in sshd sshfs ssh-keygen fusermount3 python3; do
  command -v "$tool" >/dev/null || [ -x "/usr/sbin/$tool" ] || {
    echo "no $tool: apt-get install openssh-server sshfs fuse3 python3" >&2
    exit 1
  }
done
sshd=$(command -v sshd || echo /usr/sbin/sshd)
work=$(mktemp -d "${TMPDIR:-/tmp}/lnr-sshfs.XXXXXX")
keys=$work/ssh
mkdir -m 700 "$keys" "$work/share" "$work/share/c" "$work/share/probe" "$work/m1" "$work/m2"
user=$(id -un)
sshd_pid=
finish() {
  for m in "$work/m1" "$work/m2"; do mountpoint -q "$m" && fusermount3 -u "$m"; done
  [ -n "$sshd_pid" ] && kill "$sshd_pid" 2>/dev/null && wait "$sshd_pid" 2>/dev/null
  rm -rf "$keys"  # the keys served this run only
}
trap finish EXIT

ssh-keygen -q -t ed25519 -N '' -C lnr-soak-host -f "$keys/host_key"
ssh-keygen -q -t ed25519 -N '' -C lnr-soak-client -f "$keys/client_key"
cp "$keys/client_key.pub" "$keys/authorized_keys"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
echo "[127.0.0.1]:$port $(cut -d' ' -f1,2 "$keys/host_key.pub")" >"$keys/known_hosts"
cat >"$keys/sshd_config" <<EOF
ListenAddress 127.0.0.1
Port $port
HostKey $keys/host_key
PidFile none
AuthorizedKeysFile $keys/authorized_keys
AllowUsers $user
PubkeyAuthentication yes
PasswordAuthentication no
KbdInteractiveAuthentication no
PermitRootLogin prohibit-password
UsePAM no
StrictModes no
Subsystem sftp internal-sftp
EOF
# sshd run by root wants its privilege separation folder.
[ "$(id -u)" = 0 ] && mkdir -p /run/sshd
"$sshd" -D -e -f "$keys/sshd_config" 2>"$work/sshd.log" &
sshd_pid=$!
for _ in $(seq 50); do
  python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 0.2)" 2>/dev/null && break
  sleep 0.1
done
for m in m1 m2; do
  sshfs -p "$port" -o "IdentityFile=$keys/client_key,IdentitiesOnly=yes,BatchMode=yes" \
    -o "UserKnownHostsFile=$keys/known_hosts,StrictHostKeyChecking=yes" \
    ${options:+-o "$options"} "$user@127.0.0.1:$work/share" "$work/$m" ||
    { echo "sshfs could not mount $m; sshd said:" >&2; cat "$work/sshd.log" >&2; exit 1; }
done
echo "sshfs options: ${options:-(defaults)}"

# The probe: what one mount guarantees the other.
cat >"$work/probe.py" <<'PROBE'
import errno, fcntl, os, subprocess, sys, time
m1, m2 = sys.argv[1] + "/probe", sys.argv[2] + "/probe"

def put(folder, name, data):
    with open(f"{folder}/{name}", "wb") as f:
        f.write(data)

def read(folder, name):
    try:
        with open(f"{folder}/{name}", "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None

def seen_after(check, limit=30.0):
    start = time.monotonic()
    while time.monotonic() - start < limit:
        if check():
            return f"{(time.monotonic() - start) * 1000:.0f} ms"
        time.sleep(0.005)
    return f"not within {limit:.0f} s"

# Renames over an existing file, read all the while from the other mount.
put(m1, "whole", b"0" * 4096)
read(m2, "whole")
reader = subprocess.Popen([sys.executable, "-c", f"""
import time
missing = torn = reads = 0
end = time.monotonic() + 5
while time.monotonic() < end:
    try:
        data = open("{m2}/whole", "rb").read()
    except FileNotFoundError:
        missing += 1
        continue
    reads += 1
    if len(data) != 4096 or len(set(data)) != 1:
        torn += 1
print(reads, missing, torn)
"""], stdout=subprocess.PIPE, text=True)
renames = 0
end = time.monotonic() + 5
while time.monotonic() < end:
    renames += 1
    put(m1, ".whole.new", bytes([48 + renames % 10]) * 4096)
    os.rename(f"{m1}/.whole.new", f"{m1}/whole")
reads, missing, torn = reader.communicate()[0].split()
print(f"rename over an existing file: {renames} renames on one mount; the other read the file "
      f"{reads} times: missing {missing}, torn {torn}")

# Host file locks: an fcntl record lock and a folder flock held on one mount.
put(m1, "locked", b"x" * 64)
holder = subprocess.Popen([sys.executable, "-c", f"""
import fcntl, os, sys
f = open("{m1}/locked", "r+b")
fcntl.lockf(f, fcntl.LOCK_EX, 16, 0)
d = os.open("{m1}", os.O_RDONLY)
fcntl.flock(d, fcntl.LOCK_EX)
print("held", flush=True)
sys.stdin.read()
"""], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
holder.stdout.readline()

def try_lock(folder):
    with open(f"{folder}/locked", "r+b") as f:
        try:
            fcntl.lockf(f, fcntl.LOCK_EX | fcntl.LOCK_NB, 16, 0)
            return "granted (not shared)"
        except OSError as e:
            return "refused (shared)" if e.errno in (errno.EAGAIN, errno.EACCES) else str(e)

def try_flock(folder):
    d = os.open(folder, os.O_RDONLY)
    try:
        fcntl.flock(d, fcntl.LOCK_EX | fcntl.LOCK_NB)
        return "granted (not shared)"
    except OSError as e:
        return "refused (shared)" if e.errno == errno.EWOULDBLOCK else str(e)
    finally:
        os.close(d)

print(f"fcntl record lock held on one mount: another process on the same mount "
      f"{try_lock(m1)}, on the other mount {try_lock(m2)}")
print(f"flock of the folder held on one mount: another process on the same mount "
      f"{try_flock(m1)}, on the other mount {try_flock(m2)}")
holder.communicate("")

# How soon the other mount sees a change: a new file, a file replaced whole by a rename, a file
# grown in place (records appended), a record rewritten in place, a file deleted.
read(m2, "new")
put(m1, "new", b"new")
print("a new file seen on the other mount after", seen_after(lambda: read(m2, "new") == b"new"))
put(m1, "replaced", b"a" * 100)
seen_after(lambda: read(m2, "replaced") == b"a" * 100)
put(m1, ".replaced.new", b"b" * 200)
os.rename(f"{m1}/.replaced.new", f"{m1}/replaced")
print("a file replaced by a rename seen whole after",
      seen_after(lambda: read(m2, "replaced") == b"b" * 200),
      "; what the other mount read at first:", len(read(m2, "replaced") or b""), "bytes")
put(m1, "grown", b"r" * 82)
seen_after(lambda: read(m2, "grown") == b"r" * 82)
with open(f"{m1}/grown", "ab") as f:
    f.write(b"s" * 82)
first = read(m2, "grown")
print("a record appended in place seen after",
      seen_after(lambda: read(m2, "grown") == b"r" * 82 + b"s" * 82),
      "; what the other mount read at first:", len(first or b""), "bytes")
with open(f"{m1}/grown", "r+b") as f:
    f.write(b"t" * 82)
print("a record rewritten in place seen after",
      seen_after(lambda: (read(m2, "grown") or b"")[:82] == b"t" * 82))
# The same through a handle the other mount opened before the change, as LAUNCHR holds its menu
# file open and reads its records by offset.
put(m1, "held", b"r" * 82)
seen_after(lambda: read(m2, "held") == b"r" * 82)
held = os.open(f"{m2}/held", os.O_RDONLY)
os.pread(held, 82, 0)
with open(f"{m1}/held", "r+b") as f:
    f.write(b"t" * 82)
print("through a handle held open: a record rewritten in place seen after",
      seen_after(lambda: os.pread(held, 82, 0) == b"t" * 82))
with open(f"{m1}/held", "ab") as f:
    f.write(b"s" * 82)
print("through a handle held open: a record appended seen after",
      seen_after(lambda: os.fstat(held).st_size == 164 and os.pread(held, 82, 82) == b"s" * 82))
os.close(held)
os.unlink(f"{m1}/new")
print("a deleted file gone on the other mount after", seen_after(lambda: read(m2, "new") is None))
PROBE
python3 "$work/probe.py" "$work/m1" "$work/m2"

# LAUNCHR's own use of the host locks across the mounts: menu maintenance open on a workstation of
# one mount, then opened on a workstation of the other (the two PCs of the end-to-end test
# maint_two_pcs); the second is told that maintenance is open elsewhere only if the lock is shared.
read -r -a builds <<<"${SOAK_BUILDS:-build/default build/asan}"
programs=${builds[0]}/tests/e2e-programs
if [ -x "${builds[0]}/bin/lnrpc" ] && [ -x "$programs/waitfile" ]; then
  m=$work/share/maint
  mkdir -p "$m/c" "$m/d" "$work/home"
  cp -p "$programs"/* "$m/d/"
  pc() { HOME=$work/home XDG_DATA_HOME=$work/home/.local/share "${builds[0]}/bin/lnrpc" --headless "$@"; }
  pc --drive "C=$m/c" --script /dev/null >/dev/null 2>&1
  pc --drive "C=$work/m1/maint/c" --drive "D=$m/d" --node 01 \
    --script tests/e2e/scripts/maint_two_pcs_a.lnr >"$work/maint01.txt" 2>&1 &
  first=$!
  pc --drive "C=$work/m2/maint/c" --drive "D=$m/d" --node 02 \
    --script tests/e2e/scripts/maint_two_pcs_b.lnr >"$work/maint02.txt" 2>&1
  told=$?
  [ -e "$m/d/BDONE" ] || echo "NOT SEEN" >"$m/d/BDONE"  # lets workstation 01 finish
  wait "$first"
  echo "menu maintenance open on one mount, opened on the other: told it is open elsewhere:" \
    "$([ "$told" = 0 ] && echo yes || echo "no ($(head -n 1 "$work/maint02.txt"))")"
fi

# The soak itself, its workstations taking turns of two over the mounts (none for 0 minutes).
[ "$minutes" = 0 ] && exit 0
SOAK_VIEWS="$work/m1/c $work/m2/c" bash bench/soak.sh "$stations" "$minutes" "$work/share"
