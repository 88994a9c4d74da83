# cmake -DSOURCE=<content folder> -DMADE=<generated folder> -DRUN=<working folder>
#       -DKEPT=<folder for changed files> -P LayOut.cmake
# Lays the content into the game's working folder as the build makes it: the
# hand-written files of SOURCE (Tarvo.cfg, Resource/) and the generators'
# files in MADE. It runs at every build, so a file of the working folder that
# differs from what the build makes is laid again whatever its time (one
# changed after it was laid is newer than its source, and the distribution
# would carry it); a file that matches is left untouched. The changed file is
# moved below KEPT first, under its own path (with .1, .2, ... when one is
# there already): a script saved by the editor in the working folder is an
# author's work and must not be lost to a build. What the programs write
# there (logs, saves, the editor's settings) is no file of the build and is
# left alone, as are files the build does not make.
cmake_minimum_required(VERSION 3.25)
foreach(v SOURCE MADE RUN KEPT)
  if("${${v}}" STREQUAL "")
    message(FATAL_ERROR "LayOut.cmake: ${v} is not given")
  endif()
  if(NOT v STREQUAL "KEPT" AND NOT IS_DIRECTORY "${${v}}")
    message(FATAL_ERROR "LayOut.cmake: ${v} \"${${v}}\" is not a folder")
  endif()
endforeach()

file(GLOB_RECURSE hand LIST_DIRECTORIES false RELATIVE ${SOURCE} ${SOURCE}/Tarvo.cfg ${SOURCE}/Resource/*)
file(GLOB_RECURSE made LIST_DIRECTORIES false RELATIVE ${MADE} ${MADE}/*)

foreach(kind SOURCE MADE)
  set(from ${${kind}})
  if(kind STREQUAL "SOURCE")
    set(files ${hand})
  else()
    set(files ${made})
  endif()
  foreach(f ${files})
    set(to ${RUN}/${f})
    if(IS_SYMLINK ${to})
      # Written through, a link would change what it leads to.
      file(REMOVE ${to})
      message(STATUS "${to} was a link: laid again as a file")
    elseif(EXISTS ${to})
      file(SIZE ${from}/${f} a)
      file(SIZE ${to} b)
      if(a EQUAL b)
        file(SHA256 ${from}/${f} a)
        file(SHA256 ${to} b)
        if(a STREQUAL b)
          continue()
        endif()
      endif()
      set(keep ${KEPT}/${f})
      set(n 1)
      while(EXISTS ${keep} OR IS_SYMLINK ${keep})
        set(keep ${KEPT}/${f}.${n})
        math(EXPR n "${n} + 1")
      endwhile()
      get_filename_component(d ${keep} DIRECTORY)
      file(MAKE_DIRECTORY ${d})
      file(RENAME ${to} ${keep})
      message(STATUS "${to} differed from what the build makes: laid again, the changed one kept as ${keep}")
    endif()
    get_filename_component(d ${to} DIRECTORY)
    file(MAKE_DIRECTORY ${d})
    file(COPY_FILE ${from}/${f} ${to})
  endforeach()
endforeach()
