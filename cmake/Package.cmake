# The Debian package, made by CPack from whatever `cmake --install` installs, with
# /usr as its prefix: scripts/package builds it as speklor_<version>_<arch>.deb. Its
# dependencies are computed from the installed binaries (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME speklor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${SPEKLOR_PUBLISHER}")
set(CPACK_PACKAGE_CONTACT "Speklor developers <speklor@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
file(READ ${PROJECT_SOURCE_DIR}/packaging/debian/description CPACK_PACKAGE_DESCRIPTION)
string(STRIP "${CPACK_PACKAGE_DESCRIPTION}" CPACK_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Python module is built for Debian's Python 3.11 and imports numpy; dpkg-shlibdeps
# sees neither (the interpreter's symbols come from the process that loads it).
if(SPEKLOR_PYTHON_MODULE)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "python3 (>= 3.11), python3 (<< 3.12), python3-numpy")
endif()
# slurm-client: sbatch, which speklor-slurm submits with.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "ffmpeg, melt, gstreamer1.0-plugins-bad, kdenlive, shotcut, slurm-client")

# What Debian wants under /usr/share/doc/<package>: the copyright, a changelog of this
# release (gzipped, as a native package carries it) and the README, with the docs/
# folder beside it (as in the tree, so the README's links to it hold), once there is one.
# The changelog is dated when it is installed, never when the tree was configured:
# scripts/package sets SOURCE_DATE_EPOCH for the pack, and a build folder configured at
# another time packs to the same bytes. It is written straight into the installed tree,
# so two installs of one build folder at once (the tests do that) share no file.
find_program(SPEKLOR_GZIP gzip REQUIRED)
install(CODE "
  set(PROJECT_VERSION \"${PROJECT_VERSION}\")
  set(CPACK_PACKAGE_CONTACT \"${CPACK_PACKAGE_CONTACT}\")
  set(doc \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/doc/speklor\")
  file(MAKE_DIRECTORY \"\${doc}\")
  string(TIMESTAMP SPEKLOR_CHANGELOG_DATE \"%a, %d %b %Y %H:%M:%S +0000\" UTC) # honours SOURCE_DATE_EPOCH
  configure_file(\"${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in\" \"\${doc}/changelog\" @ONLY)
  execute_process(COMMAND \"${SPEKLOR_GZIP}\" -9 -n -c \"\${doc}/changelog\" OUTPUT_FILE \"\${doc}/changelog.gz\"
                  COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE \"\${doc}/changelog\")")
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION share/doc/speklor)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs DESTINATION share/doc/speklor OPTIONAL)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/lintian-overrides DESTINATION share/lintian/overrides
        RENAME speklor)

# A cross build is packed for its own processor: dpkg's name for it, and its libraries'
# packages looked up in the root it was built against, whose dpkg database
# (scripts/aarch64-sysroot) lists their files there. dpkg-shlibdeps reads both from
# cpack's environment, set by the project's CPack file.
if(CMAKE_CROSSCOMPILING)
  if(NOT CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
    message(FATAL_ERROR "No Debian architecture known for ${CMAKE_SYSTEM_PROCESSOR}")
  endif()
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
      ${CMAKE_SYSROOT}/lib/aarch64-linux-gnu ${CMAKE_SYSROOT}/usr/lib/aarch64-linux-gnu)
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackCrossBuild.cmake)
  file(WRITE ${CPACK_PROJECT_CONFIG_FILE}
       "set(ENV{DEB_HOST_ARCH} ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE})\n"
       "set(ENV{DPKG_ADMINDIR} \"${CMAKE_SYSROOT}/var/lib/dpkg\")\n")
endif()

include(CPack)
