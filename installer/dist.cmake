# cmake -DRUN_DIR=... -DDIST_DIR=... -DHEAD=... -DREADME=... -DEDITOR_SETTINGS=... -DPICTURE=... -P dist.cmake
# Copies the distributable files of the game's working folder into
# DIST_DIR/Orbisel and writes DIST_DIR/installer.cfg: HEAD (picture,
# description, base folder, the first files) followed by a File line for every
# other file, and PICTURE beside it. Player data (logs, replays, rankings,
# editor settings) stays out; the editor's default settings EDITOR_SETTINGS go
# in instead. Each copy keeps its original's time and is made again at the
# next build when its time differs (a copy changed since is laid again).
set(base ${DIST_DIR}/Orbisel)
file(MAKE_DIRECTORY ${base})

# Files named in the head come first, in its order: File 1 is the game program.
file(STRINGS ${HEAD} head_files REGEX "^%File[ \t]")
set(listed)
foreach(line ${head_files})
  string(REGEX REPLACE "^%File[ \t]+([^ \t#]*).*" "\\1" f "${line}")
  string(REPLACE "\\" "/" f "${f}")
  list(APPEND listed ${f})
  if(NOT EXISTS ${RUN_DIR}/${f})
    message(WARNING "dist: ${f} is not in ${RUN_DIR} yet; an install from build/dist stops at it")
  endif()
endforeach()

file(GLOB_RECURSE run_files LIST_DIRECTORIES false RELATIVE ${RUN_DIR} ${RUN_DIR}/*)
list(SORT run_files)
set(wanted)
foreach(f ${run_files})
  if(f MATCHES "\\.log$" OR f STREQUAL "Vostrel.cfg")
    continue()
  endif()
  if(f MATCHES "^SaveData/" AND NOT f STREQUAL "SaveData/DemoData.rnk")
    continue()
  endif()
  if(f MATCHES "[ \t]")
    message(FATAL_ERROR "dist: \"${f}\" has a blank, which installer.cfg cannot list")
  endif()
  list(APPEND wanted ${f})
endforeach()

foreach(f ${wanted})
  get_filename_component(d ${f} DIRECTORY)
  file(COPY ${RUN_DIR}/${f} DESTINATION ${base}/${d})
endforeach()

# The game writes its rankings into these folders but does not make them; an
# empty file keeps each one in the list of files to install.
foreach(d Zounds Sayuki Misaki Hitomi UserData)
  set(keep ${base}/SaveData/${d}/.keep)
  set(size 1)
  if(EXISTS ${keep})
    file(SIZE ${keep} size)
  endif()
  if(NOT size EQUAL 0)
    file(WRITE ${keep} "")
  endif()
  list(APPEND wanted SaveData/${d}/.keep)
endforeach()

file(COPY ${PICTURE} DESTINATION ${DIST_DIR})
file(COPY ${README} DESTINATION ${base}/readme)
list(APPEND wanted readme/index.html)
file(COPY ${EDITOR_SETTINGS} DESTINATION ${base})
list(APPEND wanted Vostrel.cfg)

# Files of an earlier layout that the working folder no longer has.
file(GLOB_RECURSE dist_files LIST_DIRECTORIES false RELATIVE ${base} ${base}/*)
foreach(f ${dist_files})
  list(FIND wanted ${f} at)
  if(at EQUAL -1)
    file(REMOVE ${base}/${f})
  endif()
endforeach()

# Vostrel right after the head's files, then the rest in name order.
set(rest)
list(FIND wanted Vostrel at)
if(NOT at EQUAL -1)
  list(APPEND rest Vostrel)
endif()
foreach(f ${wanted})
  list(FIND listed ${f} at)
  if(at EQUAL -1 AND NOT f STREQUAL "Vostrel")
    list(APPEND rest ${f})
  endif()
endforeach()

configure_file(${HEAD} ${DIST_DIR}/installer.cfg.new COPYONLY)
set(lines "")
foreach(f ${rest})
  string(REPLACE "/" "\\" w "${f}")
  string(APPEND lines "%File ${w}\n")
endforeach()
file(APPEND ${DIST_DIR}/installer.cfg.new "${lines}")
file(COPY_FILE ${DIST_DIR}/installer.cfg.new ${DIST_DIR}/installer.cfg ONLY_IF_DIFFERENT)
file(REMOVE ${DIST_DIR}/installer.cfg.new)
