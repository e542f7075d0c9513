# speklor_plugin_binary(<target> <SHARED | MODULE>
#   OUTPUT_NAME <name> SUFFIX <.ext> DIRECTORY <folder>
#   [VERSION_SCRIPT <file.map>]   exports on ELF
#   [DEF_FILE <file.def>]         exports on Windows
#   LINK <libraries>...)
#
# A binary a host loads: the module, the frei0r filter, the OpenFX plug-in. Each gets
# the same link rules, so that none can drift from the others:
#  - it exports its entry points and nothing else: a version script on ELF, a .def on
#    Windows, and hidden visibility for it and every library it names, so that only
#    what is marked for export is. (Not project-wide: the command-line program's
#    handlers must stay visible to the libraries that call them.)
#  - every symbol it uses is resolved when it is linked, not when a host loads it;
#  - on Windows it carries its own C and C++ runtime, since hosts ship none of ours;
#  - it links with the float policy too: with link-time optimisation the code is
#    generated at the link, and every object it is made of was compiled with it.
function(speklor_plugin_binary target type)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "OUTPUT_NAME;SUFFIX;DIRECTORY;VERSION_SCRIPT;DEF_FILE" "LINK")
  add_library(${target} ${type})
  target_link_libraries(${target} PRIVATE ${arg_LINK})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${arg_OUTPUT_NAME} PREFIX "" SUFFIX ${arg_SUFFIX}
    LIBRARY_OUTPUT_DIRECTORY ${arg_DIRECTORY}
    RUNTIME_OUTPUT_DIRECTORY ${arg_DIRECTORY})

  if(WIN32)
    if(NOT arg_DEF_FILE)
      message(FATAL_ERROR "${target}: a plug-in binary needs a DEF_FILE on Windows")
    endif()
    target_sources(${target} PRIVATE ${arg_DEF_FILE})
    # (A DLL is never linked with a symbol open.)
    target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
  else()
    if(NOT arg_VERSION_SCRIPT)
      message(FATAL_ERROR "${target}: a plug-in binary needs a VERSION_SCRIPT")
    endif()
    target_link_options(${target} PRIVATE -Wl,--version-script=${arg_VERSION_SCRIPT})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${arg_VERSION_SCRIPT})
    # Clang's sanitizer runtimes are only linked into executables, so a sanitized clang
    # build leaves their symbols open on purpose.
    if(NOT ((SPEKLOR_SANITIZE OR SPEKLOR_TSAN) AND CMAKE_CXX_COMPILER_ID MATCHES "Clang"))
      target_link_options(${target} PRIVATE -Wl,--no-undefined)
    endif()
  endif()

  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_options(${target} PRIVATE -ffp-contract=off)
  foreach(library ${arg_LINK})
    if(TARGET ${library})
      get_target_property(type_of ${library} TYPE)
      if(type_of STREQUAL "INTERFACE_LIBRARY")
        continue()
      endif()
      set_target_properties(${library} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
      get_target_property(options ${library} COMPILE_OPTIONS)
      if(NOT "-ffp-contract=off" IN_LIST options)
        message(FATAL_ERROR "${target} links ${library}, which is not compiled with -ffp-contract=off")
      endif()
    endif()
  endforeach()
endfunction()
