# cmake -DSRC=... -DDST=... -P CopyIfAbsent.cmake
# Lays a default file into the working folder unless one is there already:
# the programs rewrite such files (the editor's settings), and a build must
# not take back what the user chose. An existing file is only touched, so the
# build sees it as up to date.
if(EXISTS ${DST})
  file(TOUCH_NOCREATE ${DST})
else()
  configure_file(${SRC} ${DST} COPYONLY)
endif()
