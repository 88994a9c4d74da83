# Pictures and meshes of the demo set, made at build time from the resource
# scripts (which lay the atlases out) by mz_gen_art:
#   Resource/Art/**.png   atlases and pictures
#   Resource/Model/*.x    ships, enemies, bosses, skies, tiles
find_package(PNG REQUIRED)
add_executable(mz_gen_art
  ${CMAKE_CURRENT_SOURCE_DIR}/tools/GenArt.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/tools/ArtCanvas.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/tools/ArtPaint.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/tools/ArtPictures.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/tools/ArtModels.cpp)
target_link_libraries(mz_gen_art PRIVATE mz_contentgen platform_d3dx PNG::PNG)

file(GLOB_RECURSE mz_art_scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/Resource/*.cfg)
# The generator names no outputs: a stamp stands for them.
set(mz_art_stamp ${CMAKE_CURRENT_BINARY_DIR}/art.made)
add_custom_command(OUTPUT ${mz_art_stamp}
  COMMAND mz_gen_art ${CMAKE_CURRENT_SOURCE_DIR}/Resource ${MZ_MADE_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${mz_art_stamp}
  DEPENDS mz_gen_art ${mz_art_scripts}
  COMMENT "Generating the pictures and meshes of the resource scripts")
list(APPEND mz_content_outputs ${mz_art_stamp})
