# cmake -DSOURCE=<content folder> -DMADE=<generated folder> -DRUN=<working folder>
#       -DKEPT=<folder for changed files> -DLAID=<record file> -P LayOut.cmake
# Lays the content into the game's working folder as the build makes it: the
# hand-written files of SOURCE (Tarvo.cfg, Resource/) and the generators'
# files in MADE. It runs at every build, so a file of the working folder that
# differs from what the build makes is laid again whatever its time (one
# changed after it was laid is newer than its source, and the distribution
# would carry it); a file that matches is left untouched. A file that still
# holds what was laid last time (LAID records it) is only out of date and is
# replaced; one changed since is moved below KEPT first, under its own path
# (with .1, .2, ... when one is there already): a script saved by the editor
# in the working folder is an author's work and must not be lost to a build.
# What the programs write there (logs, saves, the editor's settings) is no
# file of the build and is left alone, as are files the build does not make.
cmake_minimum_required(VERSION 3.25)
foreach(v SOURCE MADE RUN KEPT LAID)
  if("${${v}}" STREQUAL "")
    message(FATAL_ERROR "LayOut.cmake: ${v} is not given")
  endif()
  if(NOT v MATCHES "^(KEPT|LAID)$" AND NOT IS_DIRECTORY "${${v}}")
    message(FATAL_ERROR "LayOut.cmake: ${v} \"${${v}}\" is not a folder")
  endif()
endforeach()

# What the last run laid: a SHA-256 and a path a line. Without the record
# (a tree laid before it was kept) every differing file counts as changed.
if(EXISTS ${LAID})
  file(STRINGS ${LAID} lines)
  foreach(line ${lines})
    string(SUBSTRING "${line}" 0 64 sum)
    string(SUBSTRING "${line}" 65 -1 f)
    string(MD5 key "${f}")
    set(laid_${key} ${sum})
  endforeach()
endif()
set(record "")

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
    file(SHA256 ${from}/${f} want)
    string(APPEND record "${want} ${f}\n")
    if(IS_SYMLINK ${to})
      # Written through, a link would change what it leads to.
      file(REMOVE ${to})
      message(STATUS "${to} was a link: laid again as a file")
    elseif(EXISTS ${to})
      file(SHA256 ${to} have)
      if(have STREQUAL want)
        continue()
      endif()
      string(MD5 key "${f}")
      if(have STREQUAL "${laid_${key}}")
        # Its source has changed since it was laid.
        file(REMOVE ${to})
      else()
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
    endif()
    get_filename_component(d ${to} DIRECTORY)
    file(MAKE_DIRECTORY ${d})
    file(COPY_FILE ${from}/${f} ${to})
  endforeach()
endforeach()
# Written last: a run cut short leaves the old record, so what it had not yet
# laid still counts as out of date, not as changed.
get_filename_component(d ${LAID} DIRECTORY)
file(MAKE_DIRECTORY ${d})
file(WRITE ${LAID} "${record}")
