# Installing the viewer control as a library: each folder's static library
# goes into the export set VelmoraTargets under its folder's name (velmora_viewer
# is Velmora::viewer), its public headers into include/velmora/<folder>/, and
# velmora_install_package() writes the CMake package that find_package(Velmora)
# reads.
include(CMakePackageConfigHelpers)

set(VELMORA_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/velmora)
set(VELMORA_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Velmora)
set(VELMORA_INSTALL_DISC ${CMAKE_INSTALL_DATADIR}/velmora/disc)
# Headers are named from the tree's root ("viewer/HTMLVesk.h"), in the source
# tree and below include/velmora alike.
set(VELMORA_INCLUDE_DIRS
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}> $<INSTALL_INTERFACE:${VELMORA_INSTALL_INCLUDEDIR}>)

# velmora_install_library(TARGET NAME [HEADERS_OF FOLDER [PRIVATE_HEADERS H...]])
# installs the library TARGET as Velmora::NAME (with the alias of that name in
# the build tree, for programs built beside it). With HEADERS_OF, the folder's
# headers go with it, except PRIVATE_HEADERS: those that include Qt, which no
# user of the control may need.
function(velmora_install_library target name)
  cmake_parse_arguments(ARG "" "HEADERS_OF" "PRIVATE_HEADERS" ${ARGN})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name})
  add_library(Velmora::${name} ALIAS ${target})
  install(TARGETS ${target} EXPORT VelmoraTargets
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
  if(ARG_HEADERS_OF)
    file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${ARG_HEADERS_OF}/*.h)
    foreach(private IN LISTS ARG_PRIVATE_HEADERS)
      list(REMOVE_ITEM headers ${PROJECT_SOURCE_DIR}/${ARG_HEADERS_OF}/${private})
    endforeach()
    install(FILES ${headers} DESTINATION ${VELMORA_INSTALL_INCLUDEDIR}/${ARG_HEADERS_OF})
  endif()
endfunction()

# The package: the exported targets, the configuration file that finds Qt and
# the picture libraries for them (the static platform library links Qt, the
# images library libjpeg and libspng), and its version.
function(velmora_install_package)
  install(EXPORT VelmoraTargets NAMESPACE Velmora:: FILE VelmoraTargets.cmake
          DESTINATION ${VELMORA_INSTALL_CMAKEDIR})
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/VelmoraConfig.cmake.in
                                ${PROJECT_BINARY_DIR}/VelmoraConfig.cmake
                                INSTALL_DESTINATION ${VELMORA_INSTALL_CMAKEDIR})
  # Before 1.0 a minor version may change the control's interface.
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/VelmoraConfigVersion.cmake
                                   COMPATIBILITY SameMinorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/VelmoraConfig.cmake ${PROJECT_BINARY_DIR}/VelmoraConfigVersion.cmake
          DESTINATION ${VELMORA_INSTALL_CMAKEDIR})
endfunction()
