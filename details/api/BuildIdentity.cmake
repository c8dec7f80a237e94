# cmake -DROOT=DIR -DLIST=FILE -DCOMPILER=TEXT -DOUTPUT=HEADER -P BuildIdentity.cmake
#
# Writes HEADER with the identity of one build of the rooms that the program and the
# details module both carry: a hash of the compiler's name and version and of every file
# that LIST names (one a line, relative to ROOT), names and contents. The header is only
# rewritten when the identity changes, so that what includes it is not rebuilt for nothing.
foreach(variable ROOT LIST COMPILER OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "BuildIdentity.cmake needs -D${variable}=")
  endif()
endforeach()

file(STRINGS "${LIST}" files)
set(text "${COMPILER}\n")
foreach(file IN LISTS files)
  if(NOT EXISTS "${ROOT}/${file}")
    message(FATAL_ERROR "no ${ROOT}/${file} for the build identity")
  endif()
  file(SHA256 "${ROOT}/${file}" hash)
  string(APPEND text "${file} ${hash}\n")
endforeach()
string(SHA256 identity "${text}")
string(SUBSTRING "${identity}" 0 16 identity)

file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT "#pragma once
// Made by details/api/BuildIdentity.cmake: the sources of the rooms that the program and the
// details module both carry, as this build compiled them.

#include <cstdint>

namespace details {
inline constexpr std::uint64_t kDetailsBuildIdentity = 0x${identity}u;
}  // namespace details
" @ONLY)
