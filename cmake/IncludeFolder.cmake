# Include folders. Nothing makes the project root an include folder: each library
# exposes its own folder and passes on only those of the libraries it links, so an
# include against the direction of the dependencies (standin/ or cli/ including
# effect/, render/ including anything of a host) fails to compile.
# speklor_include_folder(<library> <folder>) gives <library> the staging folder
# build/include/<folder>, which holds a single symbolic link <folder> -> the source
# folder; `#include "<folder>/Name.h"` then finds the file there, and nothing else
# of the tree is reachable through it. <folder> is relative to the source root, the
# folder above this file's, so a build of a part of the tree (the AArch64 check of
# render/) stages the same folders. A nested <folder> (cli/images) is written out in
# full in the include, so a folder's includes name the part they come from.
function(speklor_include_folder library folder)
  get_filename_component(root ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/.. ABSOLUTE)
  set(stage ${PROJECT_BINARY_DIR}/include/${folder})
  get_filename_component(parent ${stage}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${root}/${folder} ${stage}/${folder} SYMBOLIC)
  get_target_property(type ${library} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${library} INTERFACE ${stage})
  else()
    target_include_directories(${library} PUBLIC ${stage})
  endif()
endfunction()
