# Installs the build tree BUILD into PREFIX, made afresh, and checks the files
# that users of the installed tree rely on: the programs, the library with its
# headers and CMake package, the sample disc, desktop entries, icons and
# manual pages; and that no header that needs Qt went with the library.
file(REMOVE_RECURSE ${PREFIX})
set(config_args)
if(CONFIG)
  set(config_args --config ${CONFIG})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} ${config_args}
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}):\n${errors}")
endif()

set(icons ${DATADIR}/icons/hicolor)
set(expected
  ${BINDIR}/velmora ${BINDIR}/vesk
  ${LIBDIR}/libvelmora_viewer.a ${LIBDIR}/libvelmora_parser.a ${LIBDIR}/libvelmora_vocabulary.a
  ${LIBDIR}/libvelmora_document.a ${LIBDIR}/libvelmora_images.a ${LIBDIR}/libvelmora_support.a
  ${LIBDIR}/libvelmora_platform.a
  ${LIBDIR}/cmake/Velmora/VelmoraConfig.cmake ${LIBDIR}/cmake/Velmora/VelmoraConfigVersion.cmake
  ${LIBDIR}/cmake/Velmora/VelmoraTargets.cmake
  ${INCLUDEDIR}/velmora/viewer/HTMLVesk.h ${INCLUDEDIR}/velmora/platform/Forms.h
  ${INCLUDEDIR}/velmora/parser/VeskVocab.h ${INCLUDEDIR}/velmora/document/VeskSubs.h
  ${DATADIR}/velmora/disc/Data/fon.bmp ${DATADIR}/velmora/disc/Help/help.htm
  ${DATADIR}/velmora/disc/Setup/install.sh
  ${DATADIR}/applications/velmora.desktop
  ${MANDIR}/man1/velmora.1 ${MANDIR}/man1/vesk.1)
# The headers that include Qt stay out.
set(absent
  ${INCLUDEDIR}/velmora/platform/Widget.h ${INCLUDEDIR}/velmora/platform/QtBridge.h
  ${INCLUDEDIR}/velmora/platform/PostedMessage.h ${INCLUDEDIR}/velmora/platform/FontEngine.h)
set(view_files ${BINDIR}/velmora-view ${DATADIR}/applications/velmora-view.desktop ${MANDIR}/man1/velmora-view.1)
# The page viewer's files come with its program, and only with it.
if(VIEW)
  list(APPEND expected ${view_files})
else()
  list(APPEND absent ${view_files})
endif()

set(faults)
foreach(size 16 32 48 64 128 256)
  set(names velmora.png)
  if(VIEW)
    list(APPEND names velmora-view.png)
  endif()
  foreach(name IN LISTS names)
    set(icon ${PREFIX}/${icons}/${size}x${size}/apps/${name})
    if(NOT EXISTS ${icon})
      list(APPEND faults "missing: ${icon}")
      continue()
    endif()
    # A PNG's width and height are the first fields of its header chunk.
    file(READ ${icon} header OFFSET 16 LIMIT 8 HEX)
    string(SUBSTRING "${header}" 0 8 width)
    string(SUBSTRING "${header}" 8 8 height)
    math(EXPR width "0x${width}")
    math(EXPR height "0x${height}")
    if(NOT width EQUAL size OR NOT height EQUAL size)
      list(APPEND faults "not ${size} x ${size} but ${width} x ${height}: ${icon}")
    endif()
  endforeach()
endforeach()

foreach(file IN LISTS expected)
  if(NOT EXISTS ${PREFIX}/${file})
    list(APPEND faults "missing: ${PREFIX}/${file}")
  endif()
endforeach()
foreach(file IN LISTS absent)
  if(EXISTS ${PREFIX}/${file})
    list(APPEND faults "installed, but should not be: ${PREFIX}/${file}")
  endif()
endforeach()
execute_process(COMMAND test -x ${PREFIX}/${DATADIR}/velmora/disc/Setup/install.sh RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  list(APPEND faults "the disc's Setup/install.sh lost its executable bit")
endif()
file(GLOB_RECURSE headers ${PREFIX}/${INCLUDEDIR}/velmora/*.h)
foreach(header IN LISTS headers)
  file(STRINGS ${header} qt REGEX "^[ \t]*#[ \t]*include[ \t]*<Q")
  if(qt)
    list(APPEND faults "an installed header includes Qt: ${header}: ${qt}")
  endif()
endforeach()

if(faults)
  list(JOIN faults "\n" report)
  message(FATAL_ERROR "${report}")
endif()
