# Graphics content made at build time: X meshes (text, binary and compressed
# forms), images and font sheets for the sprite, text and mesh tests and the
# demo set. The writers are a small library the tests use as well.
find_package(ZLIB REQUIRED)
add_library(mz_contentgen STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/tools/XWriter.cpp)
target_link_libraries(mz_contentgen PUBLIC ZLIB::ZLIB)

find_package(PNG REQUIRED)
add_executable(mz_gen_graphics2 ${CMAKE_CURRENT_SOURCE_DIR}/tools/GenGraphics2.cpp)
target_link_libraries(mz_gen_graphics2 PRIVATE mz_contentgen platform_d3dx PNG::PNG)
set(mz_graphics2_outputs)
foreach(f Mesh/Sphere.x Mesh/Ship.x Mesh/L2Ship.x Mesh/Tile.x Mesh/Box.x
          Texture/Sphere.png Texture/ShipSkin.png Texture/Tile.png Texture/BoxSkin.png
          Font/Letters.png Font/Small.png)
  list(APPEND mz_graphics2_outputs ${MZ_MADE_DIR}/Resource/Media/${f})
endforeach()
add_custom_command(OUTPUT ${mz_graphics2_outputs}
  COMMAND mz_gen_graphics2 ${MZ_MADE_DIR}
  DEPENDS mz_gen_graphics2
  COMMENT "Generating meshes, textures and font sheets")
list(APPEND mz_content_outputs ${mz_graphics2_outputs})
