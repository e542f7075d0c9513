# Compiler policy for every target of the project, in one place.
#
# The product is bit-exact output: the alpha bytes depend on every 32-bit float
# rounding happening in the written order. So:
#  - -ffp-contract=off: GCC otherwise fuses a*b+c into one FMA (even separate
#    mul/add intrinsics inside AVX2/FMA code), which rounds once instead of twice.
#  - never -ffast-math (nor any of its parts): it reorders, flushes denormals and
#    assumes no NaN, all of which change bytes.
# Vector code gets its instruction set per function (target attributes), never
# per file or globally, so no baseline caller can end up with AVX2 instructions.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-ffp-contract=off -fno-fast-math -Wall -Wextra)

if(CMAKE_CXX_FLAGS MATCHES "fast-math" OR CMAKE_CXX_FLAGS_RELEASE MATCHES "Ofast")
  message(FATAL_ERROR "fast-math breaks the bit-exact output; remove it from the flags")
endif()

option(SPEKLOR_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(SPEKLOR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

option(SPEKLOR_TSAN "Build with ThreadSanitizer" OFF)
if(SPEKLOR_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Fuzz builds instrument every object for coverage; the fuzz targets add the driver.
if(SPEKLOR_BUILD_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
