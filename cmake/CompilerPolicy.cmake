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
# The tree builds warning-free with every compiler and preset; the presets keep it so.
option(SPEKLOR_WERROR "treat warnings as errors" OFF)
if(SPEKLOR_WERROR)
  add_compile_options(-Werror)
endif()

# Flags that would undo the above. A later flag wins over ours, so none may come from
# anywhere a target's flags are taken from: the flag variables of every language and
# every configuration (CFLAGS, CXXFLAGS and LDFLAGS end up there), a folder's own value
# of them, folder and target options, and a source's options. Link flags count too:
# linking with fast-math adds start-up code that flushes denormals for the process.
# (A found package's targets are visible only in the folder that found it, so what
# they pass on is not checked here.)
set(SPEKLOR_FLOAT_BREAKING_FLAGS
    "-ffast-math|-Ofast|-funsafe-math-optimizations|-fassociative-math|-freciprocal-math|-ffinite-math-only|-fno-signed-zeros|-ffp-contract=(fast|on)")

function(speklor_refuse_float_breaking where value)
  if(value MATCHES "${SPEKLOR_FLOAT_BREAKING_FLAGS}")
    message(FATAL_ERROR "${where} holds ${CMAKE_MATCH_0}, which breaks the bit-exact output; remove it")
  endif()
endfunction()

function(speklor_check_float_flags_in directory)
  set(configs DEBUG RELEASE RELWITHDEBINFO MINSIZEREL ${CMAKE_CONFIGURATION_TYPES} ${CMAKE_BUILD_TYPE})
  list(TRANSFORM configs TOUPPER)
  list(REMOVE_DUPLICATES configs)
  set(variables)
  foreach(kind C CXX ASM EXE_LINKER SHARED_LINKER MODULE_LINKER)
    set(name CMAKE_${kind}_FLAGS)
    list(APPEND variables ${name})
    foreach(config ${configs})
      list(APPEND variables ${name}_${config})
    endforeach()
  endforeach()
  foreach(variable ${variables})
    get_directory_property(value DIRECTORY ${directory} DEFINITION ${variable})
    speklor_refuse_float_breaking("${variable} (in ${directory})" "${value}")
  endforeach()
  foreach(property COMPILE_OPTIONS LINK_OPTIONS)
    get_directory_property(value DIRECTORY ${directory} ${property})
    speklor_refuse_float_breaking("${property} of ${directory}" "${value}")
  endforeach()

  get_directory_property(targets DIRECTORY ${directory} BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    foreach(property COMPILE_OPTIONS INTERFACE_COMPILE_OPTIONS COMPILE_FLAGS LINK_OPTIONS
                     INTERFACE_LINK_OPTIONS LINK_FLAGS LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(value ${target} ${property})
      if(value)
        speklor_refuse_float_breaking("${property} of ${target}" "${value}")
      endif()
    endforeach()
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY" AND NOT type STREQUAL "UTILITY")
      get_target_property(sources ${target} SOURCES)
      get_target_property(target_folder ${target} SOURCE_DIR)
      foreach(source ${sources})
        if(source MATCHES "^\\$<")
          continue()
        endif()
        # A relative name would be taken from this folder, not the target's.
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${target_folder})
        foreach(property COMPILE_OPTIONS COMPILE_FLAGS)
          get_source_file_property(value ${source} TARGET_DIRECTORY ${target} ${property})
          if(value)
            speklor_refuse_float_breaking("${property} of ${source} in ${target}" "${value}")
          endif()
        endforeach()
      endforeach()
    endif()
  endforeach()
  get_directory_property(subdirectories DIRECTORY ${directory} SUBDIRECTORIES)
  foreach(subdirectory ${subdirectories})
    speklor_check_float_flags_in(${subdirectory})
  endforeach()
endfunction()

# Once every folder has been read, so that every target and its options exist.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL speklor_check_float_flags_in ${CMAKE_SOURCE_DIR})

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
