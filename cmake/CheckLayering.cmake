# Checks that the library folders of a source tree include only down the
# chain: a folder may include itself and the folders below it, document/ may
# also include the parser's vocabulary (a parser/ header that reaches nothing
# of document/), and only platform/ includes Qt. Prints one line per fault,
# file and line first, and fails when there is any.
#
#   cmake -DROOT=<tree> -P CheckLayering.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED ROOT)
  message(FATAL_ERROR "ROOT, the tree to check, is not set")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

# Highest first.
set(Chain launcher viewer parser document images support platform)

# The include lines of a file (from ROOT) as "number|header", the header with
# its quotes or angle brackets.
function(include_lines file out)
  file(READ "${ROOT}/${file}" text)
  # Characters that would break the split into a list of lines; no header
  # name contains them.
  string(REPLACE ";" "_" text "${text}")
  string(REPLACE "[" "_" text "${text}")
  string(REPLACE "]" "_" text "${text}")
  string(REPLACE "\\" "_" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(found "")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"][^>\"]*[>\"])")
      list(APPEND found "${number}|${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The file (from ROOT) that an include of `file` names: a name that begins
# with a folder of the chain is from ROOT, another quoted name is from the
# including file's folder. Empty when it is neither (the standard library,
# the toolkit, other libraries).
function(included_file file header out)
  string(LENGTH "${header}" length)
  math(EXPR length "${length} - 2")
  string(SUBSTRING "${header}" 1 ${length} name)
  string(REGEX MATCH "^[^/]+" first "${name}")
  if(first IN_LIST Chain)
    set(path "${name}")
  elseif(header MATCHES "^\"")
    get_filename_component(dir "${file}" DIRECTORY)
    cmake_path(APPEND dir "${name}" OUTPUT_VARIABLE path)
    cmake_path(NORMAL_PATH path)
  else()
    set(path "")
  endif()
  string(REGEX MATCH "^[^/]+" first "${path}")
  if(NOT first IN_LIST Chain)
    set(path "")
  endif()
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

# Empty when the parser header is vocabulary; otherwise which header of
# parser/ includes what of document/.
function(vocabulary_breach header out)
  set(todo "${header}")
  set(seen "")
  while(todo)
    list(POP_FRONT todo current)
    if(current IN_LIST seen OR NOT EXISTS "${ROOT}/${current}")
      continue()
    endif()
    list(APPEND seen "${current}")
    include_lines("${current}" includes)
    foreach(entry IN LISTS includes)
      string(REGEX REPLACE "^[0-9]+\\|" "" included "${entry}")
      included_file("${current}" "${included}" target)
      if(target MATCHES "^document/")
        set(${out} "${current} includes ${target}" PARENT_SCOPE)
        return()
      elseif(target MATCHES "^parser/")
        list(APPEND todo "${target}")
      endif()
    endforeach()
  endwhile()
  set(${out} "" PARENT_SCOPE)
endfunction()

set(faults 0)
foreach(folder IN LISTS Chain)
  list(FIND Chain "${folder}" rank)
  file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  list(SORT files)
  foreach(file IN LISTS files)
    include_lines("${file}" includes)
    foreach(entry IN LISTS includes)
      string(REGEX MATCH "^[0-9]+" number "${entry}")
      string(REGEX REPLACE "^[0-9]+\\|" "" header "${entry}")
      set(fault "")
      if(NOT folder STREQUAL "platform" AND header MATCHES "^[<\"](Q|qt)")
        set(fault "${folder}/ includes Qt's ${header}, which only platform/ may")
      else()
        included_file("${file}" "${header}" target)
        string(REGEX MATCH "^[^/]+" target_folder "${target}")
        list(FIND Chain "${target_folder}" target_rank)
        if(target AND target_rank LESS rank)
          if(folder STREQUAL "document" AND target_folder STREQUAL "parser")
            vocabulary_breach("${target}" breach)
            if(breach)
              set(fault "document/ includes ${target}, which is not the parser's vocabulary: ${breach}")
            endif()
          else()
            set(fault "${folder}/ includes ${target}, above it")
          endif()
        endif()
      endif()
      if(fault)
        message(NOTICE "${file}:${number}: ${fault}")
        math(EXPR faults "${faults} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) break the layering")
endif()
message(STATUS "Includes go down the chain")
