# Run with cmake -P: fails when a source file includes from a layer above its own, or when
# SDL shows up outside the desktop backend.
#
# The layers, top to bottom, and what each folder may include besides itself:
#   programs/            app/, render/, furniture/, platform/ (any folder)
#   tools/               programs/common/, furniture/ (the formats of the files it makes),
#                        platform/kit/, platform/files/
#   app/                 render/, furniture/, platform/kit/
#   furniture/           render/, platform/kit/
#   render/              platform/kit/kit.h alone: it only draws, so nothing of the
#                        furniture (the legend and the bar are the event loop's to draw),
#                        and of the kit only its public header, not the backends' side
#                        (kit_state.h) nor the kit's own files
#   platform/<backend>/  platform/kit/, platform/files/
#   platform/kit/        nothing
#   platform/files/      nothing
# The tools are programs too, run by the build (psf2rk is installed as well): they stand
# beside the programs, keep their command-line conventions (programs/common/) and draw
# nothing. The glyph file's format is furniture's, which reads it (glyph_format.h), and
# psf2rk writes it: the tool takes the format from there rather than keep a copy of it.
# platform/files/ makes files whole and writes indexed PNGs for the backends
# and the tools; it knows nothing of the kit's machine, so anything may stand on it.
# tests/, bench/ and fuzz/ stand outside the layers and may include anything.
#
# SDL: no source outside platform/sdl/ includes an SDL header, no target other than
# piechart_sdl links SDL or takes its include path, and piechart_sdl keeps SDL private.
#   -DSOURCE_DIR=  the tree to scan
#   -DBINARY_DIR=  this build (skipped, as is every other build folder)
#   -DLINKS=       target_links.txt, written at the end of the configure step; without it
#                  (and without platform/sdl/ in the tree) the SDL checks are left out

set(failures "")

file(GLOB entries LIST_DIRECTORIES true ${SOURCE_DIR}/*)
set(sources "")
foreach(entry IN LISTS entries)
  get_filename_component(name ${entry} NAME)
  if(name MATCHES "^\\." OR EXISTS ${entry}/CMakeCache.txt OR entry STREQUAL BINARY_DIR)
    continue()
  endif()
  if(IS_DIRECTORY ${entry})
    file(GLOB_RECURSE found ${entry}/*.h ${entry}/*.hpp ${entry}/*.hh ${entry}/*.inl
                            ${entry}/*.c ${entry}/*.cc ${entry}/*.cpp ${entry}/*.cxx)
    # The check's own trees that break the rule on purpose.
    list(FILTER found EXCLUDE REGEX "^${SOURCE_DIR}/tests/layers/wrong_way/")
    list(APPEND sources ${found})
  endif()
endforeach()

# The folder a source belongs to, as the rules above name it ("" when it has no rules).
function(layer_of relative out)
  if(relative MATCHES "^platform/([^/]+)/")
    set(${out} "platform/${CMAKE_MATCH_1}" PARENT_SCOPE)
  elseif(relative MATCHES "^programs/common/")
    set(${out} "programs/common" PARENT_SCOPE)
  elseif(relative MATCHES "^(programs|tools|app|render|furniture)/")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# Whether a source in layer `from` may include a header in layer `to`. programs/common/
# is a part of programs/ that the tools may include too.
function(may_include from to out)
  if(from STREQUAL "programs/common")
    set(from "programs")
  endif()
  set(ok FALSE)
  if(from STREQUAL to OR to STREQUAL "platform/kit")
    set(ok TRUE)
  elseif(from STREQUAL "programs")
    if(to MATCHES "^(programs/common|app|render|furniture|platform/.*)$")
      set(ok TRUE)
    endif()
  elseif(from STREQUAL "tools")
    if(to MATCHES "^(programs/common|furniture|platform/files)$")
      set(ok TRUE)
    endif()
  elseif(from MATCHES "^platform/" AND to STREQUAL "platform/files")
    set(ok TRUE)
  elseif(from STREQUAL "app")
    if(to MATCHES "^(render|furniture)$")
      set(ok TRUE)
    endif()
  elseif(from STREQUAL "furniture")
    if(to STREQUAL "render")
      set(ok TRUE)
    endif()
  endif()
  if(from MATCHES "^platform/(kit|files)$" AND NOT to STREQUAL from)
    set(ok FALSE)
  endif()
  set(${out} ${ok} PARENT_SCOPE)
endfunction()

set(project_regex "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
set(sdl_regex "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*/)?SDL[^/>\"]*[>\"]")
set(checked 0)
set(backend_includes 0)
foreach(source IN LISTS sources)
  file(RELATIVE_PATH relative ${SOURCE_DIR} ${source})
  layer_of(${relative} from)
  if(NOT from STREQUAL "")
    file(STRINGS ${source} lines REGEX "${project_regex}")
    foreach(line IN LISTS lines)
      string(REGEX MATCH "${project_regex}" hit "${line}")
      set(header ${CMAKE_MATCH_1})
      if(NOT header MATCHES "/")
        continue()  # beside the source itself
      endif()
      layer_of(${header} to)
      if(to STREQUAL "")
        list(APPEND failures "${relative} includes ${header}, which belongs to no layer")
        continue()
      endif()
      math(EXPR checked "${checked} + 1")
      may_include(${from} ${to} ok)
      if(NOT ok)
        list(APPEND failures "${relative} (${from}/) includes ${header} (${to}/)")
      elseif(from STREQUAL "render" AND to STREQUAL "platform/kit" AND
             NOT header STREQUAL "platform/kit/kit.h")
        list(APPEND failures "${relative} (render/) includes ${header}: only platform/kit/kit.h")
      endif()
    endforeach()
  endif()

  file(STRINGS ${source} hits REGEX "${sdl_regex}")
  if(hits)
    if(relative MATCHES "^platform/sdl/")
      math(EXPR backend_includes "${backend_includes} + 1")
    else()
      list(APPEND failures "${relative} includes SDL: ${hits}")
    endif()
  endif()
endforeach()
# The scan must see includes to check, or it proves nothing.
if(checked EQUAL 0)
  list(APPEND failures "no include between layers found: the scan is broken")
endif()

if(EXISTS ${SOURCE_DIR}/platform/sdl AND DEFINED LINKS)
  if(backend_includes EQUAL 0)
    list(APPEND failures "no SDL include found in platform/sdl/: the scan is broken")
  endif()
  if(NOT EXISTS ${LINKS})
    list(APPEND failures "${LINKS} is missing: configure the project again")
  else()
    file(STRINGS ${LINKS} lines)
    set(backend_links 0)
    foreach(line IN LISTS lines)
      string(REPLACE "|" ";" fields "${line}")
      list(GET fields 0 target)
      list(GET fields 1 property)
      list(GET fields 2 value)
      if(NOT value MATCHES "SDL2")
        continue()
      endif()
      if(NOT target STREQUAL "piechart_sdl")
        list(APPEND failures "${target} has SDL in ${property}: ${value}")
      elseif(property STREQUAL "LINK_LIBRARIES")
        math(EXPR backend_links "${backend_links} + 1")
      elseif(property STREQUAL "INTERFACE_LINK_LIBRARIES")
        # A static library's private dependency is passed on for linking only.
        string(REGEX REPLACE "\\$<LINK_ONLY:[^>]*>" "" rest "${value}")
        if(rest MATCHES "SDL2")
          list(APPEND failures "piechart_sdl passes SDL on to its users: ${value}")
        endif()
      else()
        list(APPEND failures "piechart_sdl passes SDL on to its users in ${property}: ${value}")
      endif()
    endforeach()
    if(backend_links EQUAL 0)
      list(APPEND failures "piechart_sdl does not link SDL: the record is broken")
    endif()
  endif()
endif()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "Includes against the layers:\n  ${text}")
endif()
list(LENGTH sources count)
message(STATUS "Every include keeps to the layers (${count} sources, ${checked} includes checked)")
