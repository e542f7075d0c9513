# The whole project for 64-bit ARM Linux: the cross compiler of aarch64-linux-gnu.cmake
# against a Debian 12 arm64 root made by scripts/aarch64-sysroot, which holds the arm64
# OpenImageIO, libpng, CLI11 and the frei0r header that the program and the package need
# (Debian's multiarch would swap this machine's amd64 OpenImageIO and MLT out for them).
#   -DSPEKLOR_AARCH64_SYSROOT=DIR   (the aarch64 preset: build/aarch64-sysroot)
include(${CMAKE_CURRENT_LIST_DIR}/aarch64-linux-gnu.cmake)

if(NOT SPEKLOR_AARCH64_SYSROOT)
  set(SPEKLOR_AARCH64_SYSROOT ${CMAKE_CURRENT_LIST_DIR}/../build/aarch64-sysroot)
endif()
get_filename_component(SPEKLOR_AARCH64_SYSROOT ${SPEKLOR_AARCH64_SYSROOT} ABSOLUTE)
if(NOT EXISTS ${SPEKLOR_AARCH64_SYSROOT}/usr/include/OpenImageIO)
  message(FATAL_ERROR "No arm64 root in ${SPEKLOR_AARCH64_SYSROOT}: scripts/aarch64-sysroot makes it")
endif()
# The compiler checks configure projects of their own, which read this file without the
# cache: they would otherwise build against the default root.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SPEKLOR_AARCH64_SYSROOT)

set(CMAKE_SYSROOT ${SPEKLOR_AARCH64_SYSROOT})
# Only the root's headers and libraries, not the cross compiler's own copy of the C
# library beside them.
set(CMAKE_FIND_ROOT_PATH ${SPEKLOR_AARCH64_SYSROOT})
# pkg-config (OpenImageIO, libpng) reads only the root's .pc files and prefixes their
# -I and -L with it.
set(ENV{PKG_CONFIG_LIBDIR} "${SPEKLOR_AARCH64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${SPEKLOR_AARCH64_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${SPEKLOR_AARCH64_SYSROOT})
unset(ENV{PKG_CONFIG_PATH})
# The programs run under qemu with the root's libraries (OpenImageIO's among them).
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L ${SPEKLOR_AARCH64_SYSROOT})
