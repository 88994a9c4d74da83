# cmake -DPICTURE=<png> -DSOURCE=<cpp> -P EmbedIcon.cmake
# Writes the picture's bytes as the program's icon (platform/ui/ProgramIcon.h).
file(READ ${PICTURE} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
get_filename_component(name ${PICTURE} NAME)
file(WRITE ${SOURCE} "// ${name}, painted by mz_gen_icons, built into the program.\n"
  "#include \"platform/ui/ProgramIcon.h\"\n\n"
  "const unsigned char g_programIcon[] = {\n${bytes}};\n"
  "const size_t g_programIconSize = sizeof g_programIcon;\n")
