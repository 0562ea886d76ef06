# Builds the example EXAMPLE (docs/example) against the tree installed in
# PREFIX as another program would, through find_package(Velmora), and checks
# that no Qt include path reached its compile line; compiles every installed
# header on the same terms; and runs the example on the installed disc's help
# page until the page is shown.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(build ${WORK}/build)
set(disc ${PREFIX}/${DATADIR}/velmora/disc)

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}):\n${out}\n${err}")
  endif()
  set(run_out "${out}" PARENT_SCOPE)
endfunction()

run("configuring the example"
    ${CMAKE_COMMAND} -S ${EXAMPLE} -B ${build} -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX}
    -DCMAKE_PREFIX_PATH=${PREFIX} -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DCMAKE_BUILD_TYPE=Release)
file(STRINGS ${build}/CMakeCache.txt found REGEX "^Velmora_DIR:")
file(REAL_PATH ${PREFIX}/${LIBDIR}/cmake/Velmora package)
if(NOT found MATCHES "=${package}$")
  message(FATAL_ERROR "the example found another Velmora: ${found}")
endif()
run("building the example" ${CMAKE_COMMAND} --build ${build})

# The example includes no Qt header, and the package hands it no Qt include
# path: Qt is only linked, through the static platform library.
file(READ ${build}/compile_commands.json commands)
if(NOT commands MATCHES "embed\\.cpp")
  message(FATAL_ERROR "no compile line for embed.cpp:\n${commands}")
endif()
string(TOLOWER "${commands}" lower)
if(lower MATCHES "qt[56]|qtcore|qtwidgets")
  message(FATAL_ERROR "a Qt include path reached the example's compile line:\n${commands}")
endif()

# Every installed header compiles with nothing but the installed include folder.
file(GLOB_RECURSE headers RELATIVE ${PREFIX}/${INCLUDEDIR}/velmora ${PREFIX}/${INCLUDEDIR}/velmora/*.h)
set(all "")
foreach(header IN LISTS headers)
  string(APPEND all "#include \"${header}\"\n")
endforeach()
file(WRITE ${WORK}/AllHeaders.cpp "${all}")
run("compiling every installed header without Qt"
    ${CXX} -std=c++20 -fsyntax-only -Wall -Wextra -I${PREFIX}/${INCLUDEDIR}/velmora ${WORK}/AllHeaders.cpp)

run("the example on the installed help page"
    timeout 120 ${build}/embed --disc ${disc} --quit-after-load ${disc}/Help/help.htm)
# The page's pictures are shown: the example turns them on.
if(NOT run_out MATCHES "^shown: \"Velmora - Help\", [0-9]+ pixels high, [1-9][0-9]* pictures\n$")
  message(FATAL_ERROR "the example did not show the help page with its pictures:\n${run_out}")
endif()
