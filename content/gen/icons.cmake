# The programs' icons, painted at build time and laid beside them in the working folder
# (the installer's desktop entries show them): Marzolet.png and Vostrel.png.
find_package(PNG REQUIRED)
add_executable(mz_gen_icons
  ${CMAKE_CURRENT_SOURCE_DIR}/tools/GenIcons.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/tools/ArtCanvas.cpp)
target_link_libraries(mz_gen_icons PRIVATE mz_contentgen platform_d3dx PNG::PNG)
set(mz_icon_outputs ${MZ_MADE_DIR}/Marzolet.png ${MZ_MADE_DIR}/Vostrel.png)
add_custom_command(OUTPUT ${mz_icon_outputs}
  COMMAND mz_gen_icons ${MZ_MADE_DIR}
  DEPENDS mz_gen_icons
  COMMENT "Painting the programs' icons")
list(APPEND mz_content_outputs ${mz_icon_outputs})
