# What the scripts of .ci/ share. Each sources it first, from the repository's top, where every
# script runs: source .ci/common.sh

ci_folder=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Runs a command that the README or a page of docs/ gives a user, after checking that it stands
# there word for word (.ci/documented-command says how the two are compared), so that what CI
# runs and what the documents say cannot drift apart. Variables may be set before the command.
documented() {
  python3 "$ci_folder/documented-command" "$@" >/dev/null || exit 1
  env "$@"
}

# Says why a check failed, on standard error, and ends the script.
fail() {
  echo "$*" >&2
  exit 1
}

# Makes a temporary work folder, $work, removed when the script ends however it ends.
make_work_folder() {
  work=$(mktemp -d)
  # shellcheck disable=SC2064 # the folder's name is fixed now
  trap "rm -rf '$work'" EXIT
}

# Fails unless the file holds the demo's whole output, all 31 bytes; `what` names the demo.
check_demo_output() {
  local output=$1 what=$2
  printf '3 \n2 \n5 \n1 \n4 \n\n1 \n2 \n3 \n4 \n5 \n' | cmp - "$output" || fail "$what does not write its 31 bytes"
}

# Prints, one a line, the files that every install of the library and the demo holds under its
# prefix, whatever made it: the demo and its man page, the public headers, the CMake package and
# the pkg-config file. The argument is the library folder under the prefix.
installed_files() {
  local libdir=$1
  printf '%s\n' bin/tris-demo share/man/man1/tris-demo.1.gz include/tris/{export,tris,utils,version}.h \
    "$libdir"/cmake/tris/{trisConfig,trisConfigVersion}.cmake "$libdir/pkgconfig/tris.pc"
}
