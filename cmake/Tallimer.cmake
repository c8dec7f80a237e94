# Flags every target of the project shares, and the helpers that add tests.
include_guard(GLOBAL)

add_library(tallimer_common INTERFACE)
target_compile_features(tallimer_common INTERFACE cxx_std_20)
target_compile_options(tallimer_common INTERFACE
  -Wall -Wextra -Wpedantic
  # The money arithmetic is defined step by step in 80-bit extended precision:
  # no fused multiply-adds and no value-changing optimisations may alter it.
  -ffp-contract=off -fno-fast-math)
target_compile_definitions(tallimer_common INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_URL_CAST_FROM_STRING QT_NO_CAST_FROM_BYTEARRAY)

# Optimised builds (and so the package) are hardened as Debian builds its own: fortified
# libc calls, a stack protector, stack clash and control-flow protection, and relocations
# made read-only before the program starts (full RELRO). On the common target, so that the
# tests run what ships. Every program is position-independent.
set_property(TARGET tallimer_common PROPERTY INTERFACE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
set(tallimer_optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
target_compile_options(tallimer_common INTERFACE
  "$<${tallimer_optimised}:-fstack-protector-strong;-fstack-clash-protection>")
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64|i.86")
  target_compile_options(tallimer_common INTERFACE "$<${tallimer_optimised}:-fcf-protection>")
endif()
if(NOT TALLIMER_SANITIZE)
  # AddressSanitizer checks the plain libc calls; fortified ones would slip past it.
  target_compile_options(tallimer_common INTERFACE "$<${tallimer_optimised}:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()
target_link_options(tallimer_common INTERFACE "$<${tallimer_optimised}:LINKER:-z,relro,-z,now>")

if(TALLIMER_SANITIZE)
  target_compile_options(tallimer_common INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(tallimer_common INTERFACE -fsanitize=address,undefined)
endif()

# tallimer_add_gtest(NAME SOURCES... LIBS...): a GoogleTest suite for pure code.
function(tallimer_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} tallimer_common GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS "unit" ENVIRONMENT "LC_ALL=C.UTF-8")
endfunction()

# tallimer_add_qttest(NAME SOURCES... LIBS...): a QtTest suite for widgets. Its main sets
# up the environment it assumes (testsupport/WidgetTestEnvironment.h): Qt's offscreen
# platform, so that it needs no display of the person who runs it, and fixed regional
# settings and screen density, so that it gives the same result by hand as under ctest.
function(tallimer_add_qttest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} tallimer_widget_test_support tallimer_common)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS "widget")
endfunction()

# tallimer_define_installed_path(TARGET MACRO DIR [FILE]): tells TARGET where DIR (an install
# folder such as ${CMAKE_INSTALL_LIBDIR}/tallimer) and FILE in it (a name, which may be a
# generator expression) are installed. Relative to the program's folder as MACRO_FROM_BINDIR,
# so that an install under any prefix (cmake --install --prefix, an unpacked package) finds
# its own; only an absolute folder fixes the path at configure time, as MACRO.
function(tallimer_define_installed_path target macro dir)
  set(file "${ARGV3}")
  if(IS_ABSOLUTE "${dir}" OR IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}")
    if(IS_ABSOLUTE "${dir}")
      set(path "${dir}")
    else()
      set(path "${CMAKE_INSTALL_PREFIX}/${dir}")
    endif()
    set(name ${macro})
  else()
    # Two relative folders: the same path between them under every prefix.
    file(RELATIVE_PATH path "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${dir}")
    if(path STREQUAL "")
      set(path ".")
    endif()
    set(name ${macro}_FROM_BINDIR)
  endif()
  if(NOT file STREQUAL "")
    string(APPEND path "/${file}")
  endif()
  target_compile_definitions(${target} PRIVATE ${name}="${path}")
endfunction()
