# The conversations: content/talk/*.talk (steps, balloon set-ups and dialogue,
# UTF-8) are checked and turned into C++ step tables with code page 932 lines,
# compiled into the game library. A file that fails the check fails the build.
add_executable(mz_gen_talk ${CMAKE_CURRENT_SOURCE_DIR}/tools/GenTalk.cpp)
target_link_libraries(mz_gen_talk PRIVATE mz_contentgen platform_d3dx)

set(mz_talk_gen ${CMAKE_BINARY_DIR}/gen)
# Hitomi's class first: her scenarios in the stage files run its shared steps.
set(mz_talk_inputs ${CMAKE_CURRENT_SOURCE_DIR}/talk/Hitomi.talk)
set(mz_talk_sources ${mz_talk_gen}/game/talk/TalkHitomi.cpp)
foreach(n 1 2 3 4 5 6)
  list(APPEND mz_talk_inputs ${CMAKE_CURRENT_SOURCE_DIR}/talk/Stage${n}.talk)
  list(APPEND mz_talk_sources ${mz_talk_gen}/game/talk/stage${n}/TalkStage${n}.cpp)
endforeach()

# Lines are measured with the balloon font the common resource script sets up.
set(mz_talk_font_script ${CMAKE_CURRENT_SOURCE_DIR}/Resource/Common/StageCommon.cfg)
set(mz_talk_font_args)
set(mz_talk_font_depends)
if(EXISTS ${mz_talk_font_script})
  set(mz_talk_font_args --font-script ${mz_talk_font_script})
  set(mz_talk_font_depends ${mz_talk_font_script})
endif()

add_custom_command(OUTPUT ${mz_talk_gen}/game/talk/TalkScriptsGen.h ${mz_talk_sources}
  COMMAND mz_gen_talk ${mz_talk_gen} ${mz_talk_font_args} ${mz_talk_inputs}
  DEPENDS mz_gen_talk ${mz_talk_inputs} ${mz_talk_font_depends}
  COMMENT "Checking the conversations and making their step tables"
  VERBATIM)
add_custom_target(talk_tables DEPENDS ${mz_talk_gen}/game/talk/TalkScriptsGen.h ${mz_talk_sources})

if(TARGET game)
  target_sources(game PRIVATE ${mz_talk_sources})
  target_include_directories(game PUBLIC ${mz_talk_gen})
  add_dependencies(game talk_tables)
endif()
