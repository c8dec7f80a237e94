#!/usr/bin/env bash
# start_libraries.sh PROGRAM: the program starts without the libraries that only Print,
# help and the comparison details need later (the print service's client, Qt's print
# support and network; Qt Charts and Qt's OpenGL libraries), so that start-up does not pay
# for them; printing loads the print service's library itself, and the details window is
# a module loaded at its first use.
set -u
needed=$(readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[[ -n "$needed" ]] || { echo "FAIL cannot read the libraries of $1"; exit 1; }
fail=0
for library in libcups libQt6PrintSupport libQt6Network; do
    if grep -q "^$library" <<<"$needed"; then
        echo "FAIL $1 needs $library at start"; fail=1
    else
        echo "ok   no $library at start"
    fi
done
# Nothing the program maps at start, directly or through another library, is Qt Charts or
# Qt's OpenGL (libQt6OpenGL, libQt6OpenGLWidgets).
mapped=$(ldd "$1" | awk '{print $1}')
[[ -n "$mapped" ]] || { echo "FAIL cannot list what $1 maps"; exit 1; }
for library in libQt6Charts libQt6OpenGL; do
    if grep -q "^$library" <<<"$mapped"; then
        echo "FAIL $1 maps $library at start: $(grep "^$library" <<<"$mapped" | tr '\n' ' ')"; fail=1
    else
        echo "ok   no $library at start, directly or indirectly"
    fi
done
exit $fail
