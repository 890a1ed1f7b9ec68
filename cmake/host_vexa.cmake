# vexa as a tool of another project's build: included by the top-level
# CMakeLists.txt when vexa's checkout is added to a project with
# add_subdirectory or FetchContent. The project's compiler may build for
# another machine (a toolchain file), and vexa runs on this one, while the
# project configures and while it builds; so vexa is not built with the
# project's compiler. It is either
#   - the binary VEXA_EXECUTABLE names (a vexa built for this machine), or
#   - built here, once, for this machine, in <build>/vexa-host, with the
#     host's compiler (the project's own when it does not cross-compile)
#     and the build's parallelism (CMAKE_BUILD_PARALLEL_LEVEL, else every
#     core), while the project configures; a later configuration brings it
#     up to date, and an edited source of vexa makes CMake configure again.
# Either way vexa::vexa and vexa::vexa-view are imported executables, and
# vexa_add_product is offered.
include_guard(GLOBAL)

set(VEXA_EXECUTABLE "" CACHE FILEPATH "A vexa built for this machine to compose with; empty: vexa is built for this machine from the checkout")

if(VEXA_EXECUTABLE)
  set(vexa_host_binary "${VEXA_EXECUTABLE}")
  get_filename_component(vexa_host_folder "${VEXA_EXECUTABLE}" DIRECTORY)
  set(vexa_host_view "${vexa_host_folder}/vexa-view")
else()
  set(vexa_host "${CMAKE_BINARY_DIR}/vexa-host")
  set(vexa_host_binary "${vexa_host}/vexa")
  set(vexa_host_view "${vexa_host}/vexa-view")
  # A generator of one configuration, so that the binary is where it is
  # looked for.
  set(generator "${CMAKE_GENERATOR}")
  if(generator MATCHES "^Ninja")
    set(generator Ninja)
  endif()
  set(configure_arguments -S "${PROJECT_SOURCE_DIR}" -B "${vexa_host}" -G "${generator}"
      "-DCMAKE_MAKE_PROGRAM=${CMAKE_MAKE_PROGRAM}"
      -DCMAKE_BUILD_TYPE=Release -DVEXA_BUILD_TESTS=OFF -DVEXA_BENCHMARKS=OFF -DVEXA_INSTALL=OFF)
  # Without a cross build the project's compiler serves; a cross build's
  # host compiler is the one the environment gives (VEXA_HOST_CXX_COMPILER
  # to choose another), never the toolchain file's.
  set(VEXA_HOST_CXX_COMPILER "" CACHE FILEPATH "The compiler that builds vexa for this machine in a cross build")
  set(environment ${CMAKE_COMMAND} -E env --unset=CMAKE_TOOLCHAIN_FILE)
  if(NOT CMAKE_CROSSCOMPILING)
    list(APPEND configure_arguments "-DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}")
  elseif(VEXA_HOST_CXX_COMPILER)
    list(APPEND configure_arguments "-DCMAKE_CXX_COMPILER=${VEXA_HOST_CXX_COMPILER}")
  else()
    list(APPEND environment --unset=CXX --unset=CC --unset=CXXFLAGS --unset=LDFLAGS)
  endif()
  set(build_arguments --build "${vexa_host}" --config Release --target vexa vexa-view)
  if(NOT DEFINED ENV{CMAKE_BUILD_PARALLEL_LEVEL})
    cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
    list(APPEND build_arguments --parallel ${cores})
  endif()
  if(NOT EXISTS "${vexa_host}/CMakeCache.txt")
    message(STATUS "vexa: building vexa for this machine in ${vexa_host}")
    execute_process(COMMAND ${environment} ${CMAKE_COMMAND} ${configure_arguments}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "vexa: configuring the host build of vexa in ${vexa_host} failed:\n${log}")
    endif()
  endif()
  execute_process(COMMAND ${environment} ${CMAKE_COMMAND} ${build_arguments}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "vexa: building vexa for this machine in ${vexa_host} failed:\n${log}")
  endif()
  # An edited source of vexa, a template or a library file: configure
  # again, which builds vexa anew.
  file(GLOB_RECURSE vexa_host_inputs CONFIGURE_DEPENDS
       "${PROJECT_SOURCE_DIR}/src/*" "${PROJECT_SOURCE_DIR}/codetemplates/*" "${PROJECT_SOURCE_DIR}/view/*")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${vexa_host_inputs} "${PROJECT_SOURCE_DIR}/CMakeLists.txt")
endif()

add_executable(vexa::vexa IMPORTED GLOBAL)
set_target_properties(vexa::vexa PROPERTIES IMPORTED_LOCATION "${vexa_host_binary}")
if(EXISTS "${vexa_host_view}")
  add_executable(vexa::vexa-view IMPORTED GLOBAL)
  set_target_properties(vexa::vexa-view PROPERTIES IMPORTED_LOCATION "${vexa_host_view}")
endif()

set_property(GLOBAL PROPERTY VEXA_LIBRARY_DIR ${PROJECT_SOURCE_DIR}/library)
set_property(GLOBAL PROPERTY VEXA_VIEW_TEMPLATE ${PROJECT_SOURCE_DIR}/view/collaboration.html)
include(${PROJECT_SOURCE_DIR}/cmake/VexaAddProduct.cmake)
