# The installed layout and the CMake package, included by the top-level
# CMakeLists.txt after the vexa target exists:
#   bin/vexa, bin/vexa-view
#   share/vexa/codetemplates/   the code templates (found by the binary:
#                               beside it first, then ../share/vexa)
#   share/vexa/library/         the library of ready-made features (VEXA_HOME)
#   share/vexa/view/            the page template of vexa-view (found the
#                               same way)
#   lib/cmake/vexa/             vexaConfig.cmake, its version file, the
#                               imported targets vexa::vexa and
#                               vexa::vexa-view and the module with
#                               vexa_add_product
#   share/doc/vexa/copyright    the copyright file of the package
# A build tree is a package too (-Dvexa_DIR=<build>), and a checkout added
# with add_subdirectory offers vexa_add_product with the vexa it builds.
include(CMakePackageConfigHelpers)

set(VEXA_INSTALL_DATADIR share/vexa)
set(VEXA_INSTALL_CMAKEDIR lib/cmake/vexa)

# A checkout inside another project installs nothing of its own unless
# asked (-DVEXA_INSTALL=ON): it is a tool of that project's build.
option(VEXA_INSTALL "Install vexa with cmake --install" ${PROJECT_IS_TOP_LEVEL})
if(VEXA_INSTALL)
  install(TARGETS vexa vexa-view EXPORT vexaTargets RUNTIME DESTINATION bin)
  install(DIRECTORY codetemplates library view DESTINATION ${VEXA_INSTALL_DATADIR})
  install(EXPORT vexaTargets NAMESPACE vexa:: DESTINATION ${VEXA_INSTALL_CMAKEDIR})
  # Where a Debian package keeps its copyright file.
  install(FILES packaging/copyright DESTINATION share/doc/vexa)
else()
  install(TARGETS vexa vexa-view EXPORT vexaTargets RUNTIME DESTINATION bin EXCLUDE_FROM_ALL COMPONENT vexa)
endif()

configure_package_config_file(cmake/vexaConfig.cmake.in ${PROJECT_BINARY_DIR}/package/vexaConfig.cmake
  INSTALL_DESTINATION ${VEXA_INSTALL_CMAKEDIR}
  PATH_VARS VEXA_INSTALL_DATADIR VEXA_INSTALL_CMAKEDIR)
# vexa is a tool of the host: a build for any target (a 32-bit one, a
# cross build) may use it, so the version file asks nothing of the
# target's architecture.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/vexaConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
if(VEXA_INSTALL)
  install(FILES ${PROJECT_BINARY_DIR}/package/vexaConfig.cmake ${PROJECT_BINARY_DIR}/vexaConfigVersion.cmake
                cmake/VexaAddProduct.cmake cmake/vexa_compose.cmake cmake/vexa_source_unit.cmake
                cmake/vexa_quiet_run.cmake
          DESTINATION ${VEXA_INSTALL_CMAKEDIR})
endif()

# The build tree as a package: the binaries built here, the module, the
# library and the page template of the tree.
export(EXPORT vexaTargets NAMESPACE vexa:: FILE ${PROJECT_BINARY_DIR}/vexaTargets.cmake)
file(WRITE ${PROJECT_BINARY_DIR}/vexaConfig.cmake
"# vexa's build tree as a CMake package (written by the configuration).
include(\"\${CMAKE_CURRENT_LIST_DIR}/vexaTargets.cmake\")
set(vexa_LIBRARY_DIR \"${PROJECT_SOURCE_DIR}/library\")
set_property(GLOBAL PROPERTY VEXA_LIBRARY_DIR \"\${vexa_LIBRARY_DIR}\")
set_property(GLOBAL PROPERTY VEXA_VIEW_TEMPLATE \"${PROJECT_SOURCE_DIR}/view/collaboration.html\")
include(\"${PROJECT_SOURCE_DIR}/cmake/VexaAddProduct.cmake\")
")

# A checkout added with add_subdirectory.
set_property(GLOBAL PROPERTY VEXA_LIBRARY_DIR ${PROJECT_SOURCE_DIR}/library)
set_property(GLOBAL PROPERTY VEXA_VIEW_TEMPLATE ${PROJECT_SOURCE_DIR}/view/collaboration.html)
include(${PROJECT_SOURCE_DIR}/cmake/VexaAddProduct.cmake)

# cpack -G DEB: the same layout under /usr (binary stripped).
if(NOT PROJECT_IS_TOP_LEVEL)
  return()
endif()
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_NAME vexa)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "vexa")
set(CPACK_PACKAGE_CONTACT "vexa developers <vexa@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Compiler for feature-oriented C++ product lines")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The shared libraries the binaries need, and their versions, are read
# from the binaries by dpkg-shlibdeps (package dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
